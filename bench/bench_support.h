#pragma once
// Shared set-up of the benchmark programs: the application as the program
// sets it up, drawn offscreen unless told otherwise; windows whose online
// checks are refused at once on loopback, so that no benchmark waits for or
// talks to the network; and the median.
#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "application.h"
#include "main.h"
#include "settings.h"

inline AppSettings BenchSettings(const QTemporaryDir& temp) {
    AppSettings settings = BuiltInSettings();
    settings.serverUrl = QStringLiteral("http://127.0.0.1:9/");
    settings.counterUrl = QStringLiteral("http://127.0.0.1:9/count?ff=");
    settings.tempDir = temp.path() + '/';
    return settings;
}

class BenchApplication : public QApplication {
public:
    BenchApplication(int& argc, char** argv) : QApplication(OffscreenUnlessSet(argc), argv) {
        InitApplication(*this);
    }

private:
    // Passes argc through, once the platform is chosen: before the application exists.
    static int& OffscreenUnlessSet(int& argc) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

// The preamble of a benchmark of the main window or of what it opens: the
// application, and the main window with a temp folder of its own.
struct MainWindowBench {
    MainWindowBench(int& argc, char** argv) : app(argc, argv), window(BenchSettings(temp)) {}
    BenchApplication app;
    QTemporaryDir temp;
    TForm_Main window;
};

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
