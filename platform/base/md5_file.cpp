#include "md5_file.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <unistd.h>

namespace {

// Read as md5sum reads: one buffer, small enough to stay in the CPU cache
// while it is hashed. Hashing the page cache through a mapping is slower.
constexpr size_t kBlockBytes = 64 * 1024;

// OpenSSL's MD5 (libcurl has loaded libcrypto already) is a little faster
// than Qt's. Where OpenSSL offers none (a configuration with the FIPS
// provider alone), Qt's serves.
class Md5 {
public:
    Md5() : context_(EVP_MD_CTX_new()) {
        if (context_ && EVP_DigestInit_ex(context_, EVP_md5(), nullptr) == 1) return;
        EVP_MD_CTX_free(context_);
        context_ = nullptr;
        ERR_clear_error();
    }
    ~Md5() { EVP_MD_CTX_free(context_); }
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    void Add(const char* bytes, size_t size) {
        if (context_)
            EVP_DigestUpdate(context_, bytes, size);
        else
            qt_.addData(QByteArrayView(bytes, qsizetype(size)));
    }

    QString Hex() {
        if (!context_) return QString::fromLatin1(qt_.result().toHex());
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(context_, digest, &length);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), length).toHex());
    }

private:
    EVP_MD_CTX* context_;
    QCryptographicHash qt_{QCryptographicHash::Md5};
};

// Hashes what fd holds from its start to its end; false where a read fails.
bool AddFile(int fd, Md5& md5) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBlockBytes);
    for (;;) {
        const ssize_t got = read(fd, buffer.get(), kBlockBytes);
        if (got == 0) return true;
        if (got > 0)
            md5.Add(buffer.get(), size_t(got));
        else if (errno != EINTR)
            return false;
    }
}

}  // namespace

QString Md5OfFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        Md5 md5;
        const bool whole = AddFile(fd, md5);
        close(fd);
        if (whole) return md5.Hex();
    }
    return Md5().Hex();
}
