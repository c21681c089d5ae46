#pragma once
#include <QString>

// The MD5 digest of a file as 32 lower-case hex digits, read in one pass over
// a read-only mapping. A file that cannot be opened or mapped gives the digest
// of empty input.
QString Md5OfFile(const QString& path);
