// The main window on a real X server of the test's own, with no window
// manager: it opens at the centre of the desktop, and it stays one native
// window while the news pane starts its web engine. The offscreen platform
// has no native windows to lose, so these cases need Xvfb.
#include "main.h"
#include "main_online.h"
#include "news_browser.h"
#include "test_support.h"

#include <QScreen>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An Xvfb started before the application, on a display number it picks
// itself (-displayfd); DISPLAY and the xcb platform are set for Qt.
class PrivateXServer {
public:
    PrivateXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the number and its line end apart, and ends if the
        // pipe is closed before the second write: read up to the line end.
        QByteArray number;
        char c = 0;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.isEmpty()) return;  // Xvfb is missing or did not start
        display_ = ":" + number;
        qputenv("DISPLAY", display_);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    ~PrivateXServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    bool Running() const { return !display_.isEmpty(); }

private:
    pid_t pid_ = -1;
    QByteArray display_;
};

PrivateXServer* xServer = nullptr;

}  // namespace

class NativeWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        if (!xServer->Running()) QSKIP("Xvfb could not be started: these cases need a real X server");
    }

    void opensAtTheCentreOfTheDesktop() {
        QTemporaryDir temp;
        TForm_Main window(TestSettings(temp.path()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint desktopCentre = window.screen()->availableGeometry().center();
        const QPoint offset = window.frameGeometry().center() - desktopCentre;
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("window centre off by %1,%2").arg(offset.x()).arg(offset.y())));
    }

    // The news page loads about a second after start-up; the window the user
    // sees must not be destroyed and made anew for the engine's surface.
    void staysOneNativeWindowWhileTheNewsPageLoads() {
        if (!NewsBrowser::EngineCanRun()) QSKIP("the web engine cannot run here");
        QTemporaryDir temp;
        TForm_Main window(TestSettings(temp.path()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const WId shown = window.winId();
        QWindow* handle = window.windowHandle();

        window.Online->NewsAddressRead(QStringLiteral("http://127.0.0.1:9/"));  // refused: the engine shows its error page
        window.Online->Timer_OpenNewsTimer();
        QVERIFY(window.WB_Kvr->View());
        QSignalSpy finished(window.WB_Kvr->View(), &QWebEngineView::loadFinished);
        QVERIFY(finished.wait(30000));
        QTest::qWait(200);  // the engine's view is shown once its first frame is ready

        QCOMPARE(window.windowHandle(), handle);
        QCOMPARE(window.winId(), shown);
        QVERIFY(window.isVisible());
    }
};

int main(int argc, char** argv) {
    PrivateXServer server;
    xServer = &server;
    QApplication app(argc, argv);
    InitApplication(app);
    NativeWindowTest test;
    const int failures = QTest::qExec(&test, argc, argv);
    QTest::qWait(300);  // let the start-up workers of the last window free themselves
    return failures;
}

#include "test_native_window.moc"
