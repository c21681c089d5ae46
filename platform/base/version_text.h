#pragma once
#include <QString>

// A version number in the format "0.0##": one to three decimals, rounded, so
// 1.0 -> "1.0", 1.25 -> "1.25", 2 -> "2.0", 1.0001 -> "1.0".
QString FormatVersion(double version);

// The status bar's version text, "  版本:V" and the version, that the online
// checks put their news after.
QString VersionStatus(const QString& version);
