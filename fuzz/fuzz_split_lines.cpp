// SplitLines, as LoadResText cuts a text resource, on arbitrary bytes: no
// line holds a line end, nothing but the line ends is lost, and a text ends
// at its first zero byte.
#include "content_access.h"
#include "fuzz_check.h"

#include <cstdint>

namespace {

// How many lines the text up to its first zero byte holds: one per line end
// (CR LF counts once) and one for a last line without an end.
qsizetype LineCount(const QByteArray& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') ++count;
    }
    const bool openLast = !text.isEmpty() && !text.endsWith('\r') && !text.endsWith('\n');
    return count + (openLast ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const QByteArray data(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    const QList<QByteArray> lines = SplitLines(data);
    const QByteArray text = data.left(data.indexOf('\0') < 0 ? data.size() : data.indexOf('\0'));

    QByteArray joined;
    for (const QByteArray& line : lines) {
        FUZZ_CHECK(!line.contains('\r') && !line.contains('\n') && !line.contains('\0'));
        joined += line;
    }
    FUZZ_CHECK(joined == QByteArray(text).replace('\r', "").replace('\n', ""));
    FUZZ_CHECK(lines.size() == LineCount(text));
    return 0;
}
