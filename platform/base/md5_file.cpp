#include "md5_file.h"

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

QString Md5OfFile(const QString& path) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0) {
        const auto size = static_cast<size_t>(info.st_size);
        // MAP_POPULATE has the kernel map the whole file in one go, reading
        // ahead, instead of taking a page fault at every few pages.
        void* bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (bytes != MAP_FAILED) {
            hash.addData(QByteArrayView(static_cast<const char*>(bytes), static_cast<qsizetype>(size)));
            munmap(bytes, size);
        }
    }
    if (fd >= 0) close(fd);
    return QString::fromLatin1(hash.result().toHex());
}
