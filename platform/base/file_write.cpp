#include "file_write.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Creates path as a new file, never through a link, and writes all bytes. A
// file half written is removed again: a part would pass for a copy, and on a
// full disk it keeps the room. The mode is set on the open file, whatever the
// umask takes from it.
bool WriteWhole(const QByteArray& path, mode_t mode, const QByteArray& bytes, QString* writeError) {
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return SystemFailure(errno, writeError);
    int error = fchmod(fd, mode) != 0 ? errno : 0;
    if (error != 0) close(fd);
    else error = WriteAllAndClose(fd, bytes);
    if (error != 0) {
        unlink(path.constData());
        return SystemFailure(error, writeError);
    }
    return true;
}

}  // namespace

bool WriteNewFileBytes(const QString& path, const QByteArray& bytes, QString* writeError, mode_t mode) {
    const QByteArray local = QFile::encodeName(path);
    if (unlink(local.constData()) != 0 && errno != ENOENT) return SystemFailure(errno, writeError);
    return WriteWhole(local, mode, bytes, writeError);
}

bool ReplaceFileBytes(const QString& path, const QByteArray& bytes, QString* writeError, mode_t mode) {
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return SystemFailure(errno, writeError);
    int error = fchmod(fd, mode) != 0 ? errno : 0;
    if (error != 0) close(fd);
    else error = WriteAllAndClose(fd, bytes);
    if (error == 0 && rename(temp.constData(), QFile::encodeName(path).constData()) != 0) error = errno;
    if (error != 0) {
        unlink(temp.constData());
        return SystemFailure(error, writeError);
    }
    return true;
}
