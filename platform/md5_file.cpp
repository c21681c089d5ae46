/*
 * Computes the lowercase hex MD5 digest of a file's bytes, reading them through a memory map.
 */
#include "md5_file.h"

#include <QCryptographicHash>
#include <QFile>

QString Md5OfFile(const QString& path) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    QFile file(path);
    // A file that cannot be opened, is empty or cannot be mapped adds no data, so the result is
    // the digest of zero bytes.
    if (file.open(QIODevice::ReadOnly) && file.size() > 0) {
        if (const uchar* bytes = file.map(0, file.size())) {
            hash.addData(QByteArrayView(bytes, file.size()));
            file.unmap(const_cast<uchar*>(bytes));
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}
