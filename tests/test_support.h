#pragma once
// Shared test fixtures: the application set up as the program sets it up,
// boxes captured instead of shown, and URLs captured instead of opened.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <optional>

#include "application.h"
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
    return (!window.Online->GetNewThread || window.Online->GetNewThread->isFinished()) &&
           (!window.Online->GetCountThread || window.Online->GetCountThread->isFinished());
}

// The main window's news timer, found as the form finds it, by its name.
template <typename Online>
QTimer* NewsTimer(Online& online) {
    return online.template findChild<QTimer*>(QStringLiteral("Timer_OpenNews"));
}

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
