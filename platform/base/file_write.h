#pragma once
// Whole-file writes: each leaves either the whole new file or, on failure,
// nothing of it, and reports the system's reason. Never throws.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Writes bytes to a new file at path with exactly the permissions mode:
// whatever is at path (a link too) is removed first, and the file is created
// there anew, never through a link; a link planted in between makes it fail.
// False, with the system's reason in writeError when given, when a step
// fails; a file half written is removed again. Never throws.
bool WriteNewFileBytes(const QString& path, const QByteArray& bytes, QString* writeError = nullptr,
                       mode_t mode = 0600);

// Writes bytes to a fresh file of its owner's beside path, with the
// permissions mode, and renames it over path (a link there is replaced), so
// path holds either the file it held or all of bytes, and a reader that opened
// the earlier file keeps it whole. Each writer has a file of its own, so two
// never mix. False, with the system's reason in writeError when given, when a
// step fails; the fresh file is then removed. Never throws.
bool ReplaceFileBytes(const QString& path, const QByteArray& bytes, QString* writeError = nullptr,
                      mode_t mode = 0600);
