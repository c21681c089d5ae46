#pragma once
// A small tmpfs of a test's own, mounted over a fresh folder, for the faults
// of a real filesystem: a full disk, a folder whose programs cannot run.
// Only root may mount one; elsewhere mounted() is false and the test skips.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class SmallTmpfs {
public:
    // options as mount -o takes them, e.g. "size=1m,mode=0700".
    explicit SmallTmpfs(const char* options, unsigned long flags = MS_NOSUID | MS_NODEV) {
        mounted_ = dir_.isValid() && mount("tmpfs", Path(dir_.path()), "tmpfs", flags, options) == 0;
    }
    ~SmallTmpfs() {
        if (mounted_) umount2(Path(dir_.path()), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    static constexpr const char* kCannotMount = "mounting a tmpfs is not permitted here: run as root";

    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }

    // Fills the filesystem up to `leftBytes` of free room (whole pages).
    bool Fill(qint64 leftBytes) {
        const QByteArray filler = Path(dir_.filePath("filler"));
        const int fd = open(filler, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const QByteArray chunk(64 * 1024, 'f');
        off_t size = 0;
        for (ssize_t n; (n = write(fd, chunk.constData(), size_t(chunk.size()))) > 0;) size += n;
        const bool filled = errno == ENOSPC && ftruncate(fd, size - leftBytes) == 0;
        close(fd);
        return filled && FreeBytes() == leftBytes;
    }
    void Free() { QFile::remove(dir_.filePath("filler")); }

    qint64 FreeBytes() const {
        struct statvfs vfs {};
        return statvfs(Path(dir_.path()), &vfs) == 0 ? qint64(vfs.f_bavail) * qint64(vfs.f_frsize) : -1;
    }

private:
    static QByteArray Path(const QString& path) { return QFile::encodeName(path); }

    QTemporaryDir dir_;
    bool mounted_ = false;
};
