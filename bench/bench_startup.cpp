// Start-up time: from process start to the main window shown with its news
// pane holding a loaded page, against a baseline program that shows a bare
// window holding a web view and loads the same page into it. Both load right
// after the show, from a server of this benchmark on 127.0.0.1. They run as
// fresh processes of this binary, in turn, and the medians are compared; the
// time to the first exposure of the window is given beside it.
//   bench_startup [runs]
#include "application.h"
#include "http_test_server.h"
#include "main.h"
#include "news_browser.h"

#include "bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace {

// Reports the window's first exposure and then the page loaded on stdout,
// and ends the process once both have happened. It watches every top-level
// native window of the process: a window that Qt makes anew for the web view
// (as a bare window holding one gets) counts as well.
class ReadyReporter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && !shown_ && window && window->isTopLevel() && window->isExposed()) {
            shown_ = true;
            Report("shown");
        }
        return false;
    }
    void PageLoaded(bool ok) {
        if (!ok) std::_Exit(1);
        loaded_ = true;
        Report(nullptr);
    }

private:
    void Report(const char* line) {
        if (line) std::puts(line);
        if (shown_ && loaded_) std::puts("ready");
        std::fflush(stdout);
        if (shown_ && loaded_) std::_Exit(0);
    }
    bool shown_ = false;
    bool loaded_ = false;
};

int RunChild(int argc, char* argv[], bool baseline, const QUrl& page) {
    QApplication app(argc, argv);
    InitApplication(app);
    ReadyReporter reporter;
    QTemporaryDir temp;
    std::unique_ptr<QWidget> window;
    QWebEngineView* view = nullptr;
    if (baseline) {
        auto* main = new QMainWindow;
        view = new QWebEngineView;
        main->setCentralWidget(view);
        main->resize(653, 390);
        window.reset(main);
    } else {
        window = std::make_unique<TForm_Main>(BenchSettings(temp));
    }
    app.installEventFilter(&reporter);
    window->show();
    if (baseline) {
        view->load(page);
    } else {
        NewsBrowser* pane = static_cast<TForm_Main*>(window.get())->WB_Kvr;
        if (!pane->Navigate(page)) return 1;
        view = pane->View();
    }
    QObject::connect(view, &QWebEngineView::loadFinished, &reporter, &ReadyReporter::PageLoaded);
    return app.exec();
}

struct Start {
    double shownMs = 0;
    double readyMs = 0;
};

Start TimeOneStart(const QString& self, const QString& mode, const QString& page) {
    QProcess child;
    QElapsedTimer timer;
    Start start;
    timer.start();
    child.start(self, {"--child", mode, page});
    while (child.waitForReadyRead(30000)) {
        bool ready = false;
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            const double ms = timer.nsecsElapsed() / 1e6;
            if (line == "shown") start.shownMs = ms;
            if (line == "ready") ready = true, start.readyMs = ms;
        }
        if (ready) break;
    }
    child.waitForFinished(30000);
    if (start.readyMs == 0) std::fprintf(stderr, "%s start failed\n", qPrintable(mode));
    return start;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::string(argv[1]) == "--child")
        return RunChild(argc, argv, std::string(argv[2]) == "baseline", QUrl(QString::fromLatin1(argv[3])));
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 9;
    const QString self = QCoreApplication::applicationFilePath();
    TestHttpServer server;
    server.server().Get("/news", [](const httplib::Request&, httplib::Response& reply) {
        reply.set_content("<html><head><title>news</title></head><body>news</body></html>", "text/html");
    });
    const QString page = server.Url("/news");
    TimeOneStart(self, "app", page);  // warm the file cache
    TimeOneStart(self, "baseline", page);
    std::vector<double> programShown, baselineShown, program, baseline, ratios;
    for (int i = 0; i < runs; ++i) {
        const Start p = TimeOneStart(self, "app", page);
        const Start b = TimeOneStart(self, "baseline", page);
        programShown.push_back(p.shownMs);
        baselineShown.push_back(b.shownMs);
        program.push_back(p.readyMs);
        baseline.push_back(b.readyMs);
        ratios.push_back(p.readyMs / b.readyMs);
    }
    std::printf("start-up to window shown and page loaded, median of %d: program %.1f ms, baseline %.1f ms, "
                "ratio %.2f (window shown: program %.1f ms, baseline %.1f ms)\n",
                runs, Median(program), Median(baseline), Median(ratios), Median(programShown),
                Median(baselineShown));
    return 0;
}
