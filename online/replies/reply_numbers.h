#pragma once
// The numbers the start-up workers read from the server's replies. They use
// only the standard library and Qt Core, so that the fuzzers build them alone.
#include <QByteArray>

#include <optional>
#include <string>

// "ver" of a version INI as a number: -1.0 when it is empty or not a number.
double VersionFromText(const std::string& text);

// A count body as a 32-bit integer: leading blanks and a sign are taken,
// anything else (a trailing line break too), an empty body or a value out of
// range is not.
std::optional<qint32> CountFromText(const QByteArray& body);
