// The GBK codec and SplitString on arbitrary bytes: decoding always gives
// valid UTF-8, valid GBK comes back byte for byte, and the pieces of a split,
// joined again by the separator, give the text as GBK can carry it.
#include "content_access.h"
#include "fuzz_check.h"
#include "gbk.h"
#include "qt_gbk.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

bool IsBlank(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0x20) return false;
    return true;
}

void CheckCodec(std::string_view data) {
    const std::string utf8 = gbk::ToUtf8(data);
    FUZZ_CHECK(IsValidUtf8(utf8));
    bool exact = false;
    const std::string back = gbk::FromUtf8(utf8, &exact);
    if (utf8.find("\xEF\xBF\xBD") == std::string::npos) {
        FUZZ_CHECK(exact);
        FUZZ_CHECK(back == data);
    }
    // The same bytes taken as UTF-8 encode without failing.
    gbk::FromUtf8(data, &exact);
}

// A single-byte separator, as every caller passes; not "?", which stands for
// what GBK cannot carry.
QByteArray SeparatorFor(std::string_view data) {
    const char c = data.empty() ? ',' : data[0];
    return c > 0x20 && c < 0x7F && c != '?' ? QByteArray(1, c) : QByteArray(",");
}

void CheckSplit(std::string_view data) {
    const QString text = DecodeGbk(QByteArray(data.data(), static_cast<qsizetype>(data.size())));
    const QByteArray separator = SeparatorFor(data);
    const QChar sep = QLatin1Char(separator[0]);
    const QList<QByteArray> pieces = SplitString(text, separator);

    const QString carried = DecodeGbk(EncodeGbk(text));
    const qsizetype last = carried.lastIndexOf(sep);
    const QString expected = IsBlank(carried.mid(last + 1)) ? carried.left(qMax<qsizetype>(last, 0)) : carried;
    QStringList decoded;
    for (const QByteArray& piece : pieces) {
        decoded.append(DecodeGbk(piece));
        FUZZ_CHECK(!decoded.last().contains(sep));
    }
    FUZZ_CHECK(decoded.join(sep) == expected);
    FUZZ_CHECK(pieces.size() <= text.count(sep) + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    CheckCodec(data);
    CheckSplit(data);
    return 0;
}
