/*
 * Converts between QString and GBK bytes by way of UTF-8, using the gbk routines in both
 * directions; EncodeGbk passes exact straight through to gbk::FromUtf8.
 */
#include "qt_gbk.h"

#include "gbk.h"

QString DecodeGbk(const QByteArray& gbkBytes) {
    const std::string utf8 = gbk::ToUtf8(std::string_view(gbkBytes.constData(), gbkBytes.size()));
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QByteArray EncodeGbk(const QString& text, bool* exact) {
    const QByteArray utf8 = text.toUtf8();
    const std::string bytes = gbk::FromUtf8(std::string_view(utf8.constData(), utf8.size()), exact);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
