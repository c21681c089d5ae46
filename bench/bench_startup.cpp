// Start-up time: from process start to the main window shown, against a
// baseline program that shows an empty window holding a web view. Both run
// as fresh processes of this binary, in turn, and the medians are compared.
//   bench_startup [runs]
#include "application.h"
#include "bench_support.h"
#include "main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace {

// Reports the first exposure of a window on stdout and ends the process.
class ShownReporter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            std::puts("shown");
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};

int RunChild(int argc, char* argv[], bool baseline) {
    QApplication app(argc, argv);
    InitApplication(app);
    ShownReporter reporter;
    QTemporaryDir temp;
    std::unique_ptr<QWidget> window;
    if (baseline) {
        auto* main = new QMainWindow;
        main->setCentralWidget(new QWebEngineView);
        main->resize(653, 390);
        window.reset(main);
    } else {
        window = std::make_unique<TForm_Main>(BenchSettings(temp));
    }
    window->winId();
    window->windowHandle()->installEventFilter(&reporter);
    window->show();
    return app.exec();
}

double TimeOneStart(const QString& self, const QString& mode) {
    QProcess child;
    QElapsedTimer timer;
    timer.start();
    child.start(self, {"--child", mode});
    child.waitForReadyRead(30000);
    const double ms = timer.nsecsElapsed() / 1e6;
    child.waitForFinished(30000);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string(argv[1]) == "--child") return RunChild(argc, argv, std::string(argv[2]) == "baseline");
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 9;
    const QString self = QCoreApplication::applicationFilePath();
    TimeOneStart(self, "app");  // warm the file cache
    TimeOneStart(self, "baseline");
    std::vector<double> program, baseline, ratios;
    for (int i = 0; i < runs; ++i) {
        program.push_back(TimeOneStart(self, "app"));
        baseline.push_back(TimeOneStart(self, "baseline"));
        ratios.push_back(program.back() / baseline.back());
    }
    std::printf("start-up to window shown, median of %d: program %.1f ms, baseline %.1f ms, ratio %.2f\n", runs,
                Median(program), Median(baseline), Median(ratios));
    return 0;
}
