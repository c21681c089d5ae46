#pragma once
// Shared set-up of the benchmark programs: drawn offscreen unless told
// otherwise, windows whose online checks are refused at once on loopback, so
// that no benchmark waits for or talks to the network, and the median.
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "settings.h"

inline void UseOffscreenUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline AppSettings BenchSettings(const QTemporaryDir& temp) {
    AppSettings settings = BuiltInSettings();
    settings.serverUrl = QStringLiteral("http://127.0.0.1:9/");
    settings.counterUrl = QStringLiteral("http://127.0.0.1:9/count?ff=");
    settings.tempDir = temp.path() + '/';
    return settings;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
