#pragma once
#include <QString>

// The MD5 digest of a file as 32 lower-case hex digits, read from start to
// end in blocks. A file that cannot be opened or read gives the digest of
// empty input.
QString Md5OfFile(const QString& path);
