/*
 * Turns the version and count replies into numbers with std::from_chars, which ignores the locale
 * and must consume the whole text.
 */
#include "reply_numbers.h"

#include <charconv>
#include <cmath>

double VersionFromText(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Trailing text, a range error, inf or nan all give -1.0, the same as a missing key.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return -1.0;
    return value;
}

std::optional<qint32> CountFromText(const QByteArray& body) {
    const char* first = body.constData();
    const char* end = first + body.size();
    while (first != end && *first == ' ') ++first;
    // from_chars takes no leading '+', so one is skipped, but not before '-', so "+-5" fails
    // instead of reading as -5.
    if (first != end && *first == '+' && (first + 1 == end || first[1] != '-')) ++first;
    qint32 value = 0;
    const auto [stop, error] = std::from_chars(first, end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}
