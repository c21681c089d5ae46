// The version number and the usage count as the start-up workers read them,
// on arbitrary bytes. A version is -1 or a finite number that the text spells
// in full; a count is taken exactly when the text is blanks, one sign and
// decimal digits of a 32-bit value, checked here digit by digit.
#include "fuzz_check.h"
#include "reply_numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckVersion(const std::string& text) {
    const double version = VersionFromText(text);
    FUZZ_CHECK(std::isfinite(version));
    if (version == -1.0) return;
    // A number is the whole text: no blanks, no leading plus.
    FUZZ_CHECK(!text.empty() && text[0] != '+' && text.find_first_of(" \t\r\n") == std::string::npos);
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    FUZZ_CHECK(std::strtod(text.c_str(), nullptr) == version);
}

// The count the text spells, by hand, or none.
std::optional<qint32> ExpectedCount(const QByteArray& body) {
    qsizetype i = 0;
    while (i < body.size() && body[i] == ' ') ++i;
    bool negative = false;
    if (i < body.size() && body[i] == '+') ++i;
    else if (i < body.size() && body[i] == '-') negative = (++i, true);
    const qsizetype digits = i;
    qint64 value = 0;
    for (; i < body.size(); ++i) {
        if (body[i] < '0' || body[i] > '9') return std::nullopt;
        value = value * 10 + (body[i] - '0');
        if (value > qint64(1) << 32) value = qint64(1) << 32;  // out of range either way
    }
    if (digits == body.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<qint32>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    CheckVersion(text);
    const QByteArray body(text.data(), static_cast<qsizetype>(text.size()));
    FUZZ_CHECK(CountFromText(body) == ExpectedCount(body));
    return 0;
}
