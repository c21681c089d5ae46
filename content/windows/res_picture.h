#pragma once
// Pictures of JPG resources, read the way every picture reader reads them:
// through a temp copy whose ".jpg" name selects the JPEG decoder.
#include <QByteArray>
#include <QImage>
#include <QString>

// Copies the JPG resource name to path, decodes it and deletes the copy, all
// under the temp-copy lock of path's folder, which is let go on return.
// On failure gives a null image and sets error to the text for the default
// error display; whatever the failed copy or decoding left at path stays.
QImage LoadResPicture(const QByteArray& name, const QString& path, QString* error);
