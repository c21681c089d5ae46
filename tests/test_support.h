#pragma once
// Shared test fixtures: the application set up as the program sets it up,
// boxes captured instead of shown, and URLs captured instead of opened.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDesktopServices>
#include <QList>
#include <QListWidget>
#include <QObject>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

#include <csignal>
#include <sys/resource.h>

#include "application.h"
#include "link_label.h"
#include "message_boxes.h"
#include "settings.h"

// Runs a Qt Test class inside an application initialised like the program's.
// Afterwards it lets start-up workers of the last windows, which free
// themselves once finished, do so before the application goes.
#define TQ_TEST_MAIN(TestClass)                          \
    int main(int argc, char** argv) {                    \
        QApplication app(argc, argv);                    \
        InitApplication(app);                            \
        TestClass test;                                  \
        const int failures = QTest::qExec(&test, argc, argv); \
        QTest::qWait(300);                               \
        return failures;                                 \
    }

// Collects every box the code under test asks for.
class BoxRecorder {
public:
    BoxRecorder() {
        SetBoxPresenter([this](const BoxRequest& r) { boxes.append(r); });
    }
    ~BoxRecorder() { SetBoxPresenter({}); }
    QList<BoxRequest> boxes;
};

// Collects every http and https URL handed to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder() {
        QDesktopServices::setUrlHandler("http", this, "open");
        QDesktopServices::setUrlHandler("https", this, "open");
    }
    ~UrlRecorder() override {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// Settings for a window under test: hosts that do not exist, and a temp
// folder of the test's own.
inline AppSettings TestSettings(const QString& tempDir) {
    AppSettings s;
    s.siteUrl = "http://site.test.invalid";
    s.forumUrl = "http://forum.test.invalid/forum-1824-1.html";
    s.feedbackUrl = "http://forum.test.invalid/thread-4386989-1-1.html";
    s.serverUrl = "http://127.0.0.1:9/";
    s.counterUrl = "http://127.0.0.1:9/assets/php/app/dede/tool_count.php?id=154534&tq&ff=";
    s.tempDir = tempDir.endsWith('/') ? tempDir : tempDir + '/';
    return s;
}

// A main window of `tempDir` as a user starts it: test settings, shown.
template <typename Window>
std::unique_ptr<Window> StartWindow(const QString& tempDir) {
    auto window = std::make_unique<Window>(TestSettings(tempDir));
    window->show();
    return window;
}

// Takes a folder away while it lives, so that whatever is read or written
// there fails as in a folder never made; puts it back afterwards.
class FolderAway {
public:
    explicit FolderAway(QString path) : path_(std::move(path)), away_(path_ + QStringLiteral(".away")) {
        QDir().rename(path_, away_);
    }
    ~FolderAway() { QDir().rename(away_, path_); }
    FolderAway(const FolderAway&) = delete;
    FolderAway& operator=(const FolderAway&) = delete;

private:
    const QString path_;
    const QString away_;
};

// Whether both start-up workers of a window have ended (a finished worker frees itself).
template <typename Window>
bool WorkersDone(const Window& window) {
    return (!window.Online->GetNewThread() || window.Online->GetNewThread()->isFinished()) &&
           (!window.Online->GetCountThread() || window.Online->GetCountThread()->isFinished());
}

// Waits until both start-up workers of a window have ended; false when they
// are still running after `ms`.
template <typename Window>
bool AwaitWorkers(const Window& window, int ms) {
    return QTest::qWaitFor([&] { return WorkersDone(window); }, ms);
}

// The base of a suite whose tests each start a main window and check what its
// start-up does: it owns the window, and the temp folder, boxes and URLs of
// each test, all made afresh by InitWindowTest and gone after
// CleanupWindowTest, which the suite's init and cleanup call.
template <typename Window>
class WindowTestBase : public QObject {
protected:
    void InitWindowTest() {
        temp_.reset(new QTemporaryDir);
        boxes_.reset(new BoxRecorder);
        urls_.reset(new UrlRecorder);
    }

    // Gives the start-up workers of a window still there `workerWaitMs` to end
    // first, so that no test's workers run on into the next.
    void CleanupWindowTest(int workerWaitMs) {
        const bool ended = !window_ || AwaitWorkers(*window_, workerWaitMs);
        window_.reset();
        urls_.reset();
        boxes_.reset();
        temp_.reset();
        QVERIFY2(ended, "start-up workers still running");
    }

    // Settings for the window: its temp folder in the test's own folder, and
    // the program in `programFolder` or else in the test's "app" folder.
    AppSettings WindowSettings(const QString& programFolder = {}) const {
        AppSettings settings = TestSettings(temp_->filePath("tmp"));
        QDir(temp_->path()).mkpath("tmp");
        QDir(temp_->path()).mkpath("app");
        const QString folder = programFolder.isEmpty() ? temp_->filePath("app") : programFolder;
        settings.programPath = folder + "/tq_toolbox";
        return settings;
    }

    // Starts the window as a user starts it, in place of any earlier one.
    void ShowWindow(const AppSettings& settings) {
        window_.reset(new Window(settings));
        window_->show();
    }

    QScopedPointer<QTemporaryDir> temp_;
    QScopedPointer<BoxRecorder> boxes_;
    QScopedPointer<UrlRecorder> urls_;
    QScopedPointer<Window> window_;
};

// The links of a window's status bar that read `caption`, in the bar's order.
template <typename Window>
QList<LinkLabel*> StatusLinks(const Window& window, const QString& caption) {
    QList<LinkLabel*> found;
    for (LinkLabel* label : window.StatusBar1->template findChildren<LinkLabel*>())
        if (label->text() == caption) found.append(label);
    return found;
}

// The main window's news timer, found as the form finds it, by its name.
template <typename Online>
QTimer* NewsTimer(Online& online) {
    return online.template findChild<QTimer*>(QStringLiteral("Timer_OpenNews"));
}

// Limits the size of any file this process writes, as a nearly full disk
// would, for any user: a write past it fails with "File too large" instead of
// raising SIGXFSZ. Both are restored as it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        ignoredBefore_ = signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(bytes), before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, ignoredBefore_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    sighandler_t ignoredBefore_ = SIG_DFL;
};

// Sanitizer builds run several times slower; upper bounds on how long
// something may take are stretched by this factor there (TQ_TIME_SCALE).
inline qint64 Slack(qint64 ms) {
    const int scale = qEnvironmentVariableIntValue("TQ_TIME_SCALE");
    return ms * (scale > 1 ? scale : 1);
}

// A user's pick in a combo box: the selection moves, then the box reports the
// activation, which is what the handlers answer to.
inline void Pick(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

inline void PickText(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    Pick(combo, index);
}

// A user's pick in a list: the list reports the row change, by mouse or
// keyboard, as the pick.
inline void Pick(QListWidget* list, int row) { list->setCurrentRow(row); }
