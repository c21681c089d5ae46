#include "md5_file.h"

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// OpenSSL's MD5 (libcurl has loaded libcrypto already) is a little faster
// than Qt's over the same pages. Where OpenSSL offers none (a configuration
// with the FIPS provider alone), Qt's serves.
QString Md5Hex(QByteArrayView bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), size_t(bytes.size()), digest, &length, EVP_md5(), nullptr) == 1)
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), length).toHex());
    ERR_clear_error();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace

QString Md5OfFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0) {
        const auto size = static_cast<size_t>(info.st_size);
        // MAP_POPULATE has the kernel map the whole file in one go, reading
        // ahead, instead of taking a page fault at every few pages.
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (mapped != MAP_FAILED) {
            const QString digest = Md5Hex(QByteArrayView(static_cast<const char*>(mapped), qsizetype(size)));
            munmap(mapped, size);
            close(fd);
            return digest;
        }
    }
    if (fd >= 0) close(fd);
    return Md5Hex({});
}
