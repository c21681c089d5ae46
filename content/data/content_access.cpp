#include "content_access.h"

#include "folders.h"
#include "qt_gbk.h"
#include "resource_index.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

bool ExtractResToFile(const QByteArray& name, const QByteArray& kind, const QString& path,
                      QString* writeError) {
    const auto bytes = resources::Find(kind, name);
    return bytes && WriteFileBytes(path, *bytes, writeError);
}

TableCopy::TableCopy(const QByteArray& name, const QString& path)
    : path_(path), made_(ExtractResToFile(name, "ini", path)), ini_(folders::LocalPath(path)) {}

void TableCopy::Remove() const { QFile::remove(path_); }

TableContents ReadTableContents(const ProfileFile& table) {
    TableContents contents;
    for (const std::string& section : table.ReadSections()) {
        QList<QByteArray> keys;
        QList<QByteArray> values;
        for (const std::string& key : table.ReadSection(section)) {
            keys.append(QByteArray::fromStdString(key));
            values.append(QByteArray::fromStdString(table.ReadString(section, key, "")));
        }
        contents.sections.append(QByteArray::fromStdString(section));
        contents.keys.append(keys);
        contents.values.append(values);
    }
    return contents;
}

namespace {

bool SystemFailure(int error, QString* writeError) {
    if (writeError) *writeError = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

// Writes all bytes to fd and closes it; 0, or the system's error.
int WriteAllAndClose(int fd, const QByteArray& bytes) {
    int error = 0;
    for (qsizetype written = 0; written < bytes.size() && error == 0;) {
        const ssize_t n = write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0) written += n;
        else if (n == 0) error = EIO;
        else if (errno != EINTR) error = errno;
    }
    if (close(fd) != 0 && error == 0) error = errno;
    return error;
}

// Opens path with flags and writes all bytes. A file half written is removed
// again: a part would pass for a copy, and on a full disk it keeps the room.
bool WriteWhole(const QByteArray& path, int flags, mode_t mode, const QByteArray& bytes, QString* writeError) {
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, mode);
    if (fd < 0) return SystemFailure(errno, writeError);
    if (const int error = WriteAllAndClose(fd, bytes)) {
        unlink(path.constData());
        return SystemFailure(error, writeError);
    }
    return true;
}

}  // namespace

bool WriteFileBytes(const QString& path, const QByteArray& bytes, QString* writeError) {
    return WriteWhole(QFile::encodeName(path), O_TRUNC, 0666, bytes, writeError);
}

bool WriteNewFileBytes(const QString& path, const QByteArray& bytes, QString* writeError) {
    const QByteArray local = QFile::encodeName(path);
    if (unlink(local.constData()) != 0 && errno != ENOENT) return SystemFailure(errno, writeError);
    return WriteWhole(local, O_EXCL | O_NOFOLLOW, 0600, bytes, writeError);
}

bool ReplaceFileBytes(const QString& path, const QByteArray& bytes, QString* writeError) {
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return SystemFailure(errno, writeError);
    int error = WriteAllAndClose(fd, bytes);
    if (error == 0 && rename(temp.constData(), QFile::encodeName(path).constData()) != 0) error = errno;
    if (error != 0) {
        unlink(temp.constData());
        return SystemFailure(error, writeError);
    }
    return true;
}

QList<QByteArray> SplitLines(const QByteArray& text) {
    QList<QByteArray> lines;
    // A zero byte ends the text.
    const qsizetype end = text.contains('\0') ? text.indexOf('\0') : text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const char c = text.at(i);
        if (c != '\r' && c != '\n') continue;
        lines.append(text.mid(start, i - start));
        if (c == '\r' && i + 1 < end && text.at(i + 1) == '\n') ++i;
        start = i + 1;
    }
    if (start < end) lines.append(text.mid(start, end - start));
    return lines;
}

QList<QByteArray> LoadResText(const QByteArray& name, const QByteArray& kind) {
    const auto bytes = resources::Find(kind, name);
    return bytes ? SplitLines(*bytes) : QList<QByteArray>();
}

namespace {

bool IsBlankRemainder(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0x20) return false;
    return true;
}

}  // namespace

QList<QByteArray> SplitString(const QString& text, const QByteArray& separator) {
    QList<QByteArray> pieces;
    const QString sep = DecodeGbk(separator);
    QString rest = text;
    if (!sep.isEmpty()) {
        // The separator is searched among characters, so it never matches inside a double-byte one.
        for (qsizetype at = rest.indexOf(sep); at >= 0; at = rest.indexOf(sep)) {
            pieces.append(EncodeGbk(rest.left(at)));
            rest.remove(0, at + sep.size());
        }
    }
    if (!IsBlankRemainder(rest)) pieces.append(EncodeGbk(rest));
    return pieces;
}
