/*
 * Turns a JPG resource into an image by writing it to a file at the given path, decoding that
 * file, and then removing it, all while holding the temp-copy lock of the file's folder.
 */
#include "res_picture.h"

#include "content_access.h"
#include "folders.h"
#include "message_boxes.h"

#include <QFile>
#include <QImageReader>

QImage LoadResPicture(const QByteArray& name, const QString& path, QString* error) {
    const TempCopyLock lock(folders::FolderOf(path));
    QString writeError;
    // An empty write error means the resource was not found, so the message names the resource;
    // otherwise it reports why the file could not be created.
    if (!ExtractResToFile(name, "jpg", path, &writeError)) {
        *error = writeError.isEmpty()
                     ? QStringLiteral("找不到图片资源 \"%1\"，无法写到 \"%2\"。").arg(QString::fromLatin1(name), path)
                     : CannotCreateFileText(path, writeError);
        return {};
    }
    QImageReader reader(path);  // the ".jpg" name picks the JPEG decoder
    const QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("无法读取图片 \"%1\"。%2").arg(path, reader.errorString());
        return {};
    }
    // The copy is removed only after a successful decode, because the decoded image no longer
    // needs the file.
    QFile::remove(path);
    return image;
}
