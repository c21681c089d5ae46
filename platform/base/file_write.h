#pragma once
// Whole-file writes: each leaves either the whole new file or, on failure,
// nothing of it, and reports the system's reason. Never throws.
#include <QByteArray>
#include <QString>

// Writes bytes to path, replacing any file there. False when the file cannot
// be created or fully written, with the system's reason in writeError when
// given; a file half written is removed again. Never throws.
bool WriteFileBytes(const QString& path, const QByteArray& bytes, QString* writeError = nullptr);

// Writes bytes to a new file at path, readable and writable by its owner only:
// whatever is at path (a link too) is removed first, and the file is created
// there anew, never through a link. False, with the system's reason in
// writeError when given, when either step fails; a file half written is
// removed again. Never throws.
bool WriteNewFileBytes(const QString& path, const QByteArray& bytes, QString* writeError = nullptr);

// Writes bytes to a fresh file of its owner's beside path and renames it over
// path, so path holds either the file it held or all of bytes, and a reader
// that opened the earlier file keeps it whole. Each writer has a file of its
// own, so two never mix. False, with the system's reason in writeError when
// given, when a step fails; the fresh file is then removed. Never throws.
bool ReplaceFileBytes(const QString& path, const QByteArray& bytes, QString* writeError = nullptr);
