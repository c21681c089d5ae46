// Start-up time: from process start to the main window shown with its news
// pane holding a loaded page, against a baseline program that shows a bare
// window holding a web view and loads the same page into it. Both load right
// after the show, from a server of this benchmark on 127.0.0.1. They run as
// fresh processes of this binary, in turn, and the medians are compared; the
// time to the first exposure of the window is given beside it, and the UI
// thread's CPU time until then, which a loaded machine moves far less.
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
#include <ctime>

namespace {

// The CPU time the calling thread has used so far.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Reports the window's first exposure, with the UI thread's CPU time until
// then, and the page loaded on stdout, and ends the process once both have
// happened. It watches every top-level
// native window of the process: a window that Qt makes anew for the web view
// (as a bare window holding one gets) counts as well.
class ReadyReporter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && !shown_ && window && window->isTopLevel() && window->isExposed()) {
            shown_ = true;
            std::printf("shown %.1f\n", ThreadCpuMs());
            Report();
        }
        return false;
    }
    void PageLoaded(bool ok) {
        if (!ok) std::_Exit(1);
        loaded_ = true;
        Report();
    }

private:
    void Report() {
        if (shown_ && loaded_) std::puts("ready");
        std::fflush(stdout);
        if (shown_ && loaded_) std::_Exit(0);
    }
    bool shown_ = false;
    bool loaded_ = false;
};

// The program as its entry starts it, or the baseline: a bare window with a
// web view, in an application set up the same way.
int RunChild(int argc, char* argv[], bool baseline, const QUrl& page) {
    QApplication app(argc, argv);
    std::jthread fonts = baseline ? std::jthread() : WarmFontDatabase();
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
        fonts.join();
    }
    app.installEventFilter(&reporter);
    window->show();
    if (baseline) {
        view->load(page);
    } else {
        NewsBrowser* pane = static_cast<TForm_Main*>(window.get())->WB_Kvr;
        if (!pane->Navigate(page)) {
            std::fputs("the news pane cannot load: the web engine cannot run here\n", stderr);
            return 1;
        }
        view = pane->View();
    }
    QObject::connect(view, &QWebEngineView::loadFinished, &reporter, &ReadyReporter::PageLoaded);
    return app.exec();
}

struct Start {
    double shownMs = 0;
    double readyMs = 0;
    double shownUiCpuMs = 0;  // the UI thread's CPU time until the window was shown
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
            if (line.startsWith("shown ")) {
                start.shownMs = ms;
                start.shownUiCpuMs = line.mid(6).toDouble();
            }
            if (line == "ready") ready = true, start.readyMs = ms;
        }
        if (ready) break;
    }
    child.waitForFinished(30000);
    if (start.readyMs == 0) {
        // The child's last words say why, among the web engine's chatter.
        const QList<QByteArray> said = child.readAllStandardError().trimmed().split('\n');
        std::fprintf(stderr, "%s start failed: %s\n", qPrintable(mode), said.last().constData());
    }
    return start;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::string(argv[1]) == "--child")
        return RunChild(argc, argv, std::string(argv[2]) == "baseline", QUrl(QString::fromLatin1(argv[3])));
    // As root the web engine refuses to start inside its sandbox; the tests
    // run it without, and so does this.
    if (!NewsBrowser::EngineCanRun()) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("bench_startup: run as root, so with QTWEBENGINE_DISABLE_SANDBOX=1\n", stderr);
    }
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
    std::vector<double> programShown, baselineShown, program, baseline, ratios, programCpu, baselineCpu;
    for (int i = 0; i < runs; ++i) {
        const Start p = TimeOneStart(self, "app", page);
        const Start b = TimeOneStart(self, "baseline", page);
        if (p.readyMs == 0 || b.readyMs == 0) return 1;
        programShown.push_back(p.shownMs);
        baselineShown.push_back(b.shownMs);
        program.push_back(p.readyMs);
        baseline.push_back(b.readyMs);
        ratios.push_back(p.readyMs / b.readyMs);
        programCpu.push_back(p.shownUiCpuMs);
        baselineCpu.push_back(b.shownUiCpuMs);
    }
    std::printf("start-up to window shown and page loaded, median of %d: program %.1f ms, baseline %.1f ms, "
                "ratio %.2f (window shown: program %.1f ms, baseline %.1f ms)\n",
                runs, Median(program), Median(baseline), Median(ratios), Median(programShown),
                Median(baselineShown));
    std::printf("UI thread's CPU time until the window was shown, median: program %.1f ms, baseline %.1f ms\n",
                Median(programCpu), Median(baselineCpu));
    return 0;
}
