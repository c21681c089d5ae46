// The start-up checks against a server of the test's own: the version check's
// texts and links, the usage count, the mended unwritable program folder, and
// the news page in the embedded browser.
#include "http_test_server.h"
#include "link_label.h"
#include "main.h"
#include "main_online.h"
#include "news_browser.h"
#include "qt_gbk.h"
#include "tqclass_thread.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <mutex>

#include <unistd.h>
#include <vector>

namespace {

// kVersion starts status panel 0 in every outcome. kChecking is that prefix plus the text the
// panel shows while a version request is still running.
const QString kVersion = QStringLiteral("  版本:V1.0");
const QString kChecking = kVersion + QStringLiteral(" 正在检测新版本.....");
// These are the captions StatusLinks searches for on the status bar. A newer version brings one
// link of each; every other outcome brings none.
const QString kManual = QStringLiteral("手动下载");
const QString kAutomatic = QStringLiteral("自动下载");
// One bound serves every wait on the start-up workers, the news timer and the web engine. cleanup
// passes the same bound to CleanupWindowTest.
constexpr int kWorkerWaitMs = 15000;

// A canned HTTP answer that defaults to a 200 plain-text reply, so {200, "1234"} needs only status
// and body. Q_DECLARE_METATYPE below lets it travel in QTest data columns.
struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain";
};

// A route that gives its replies in turn, the last one for ever, and records
// its requests (Set starts the record anew). A reply may wait for the test to open the server's gate.
class Route {
public:
    // Replaces the reply list and clears the record, so Hits counts only requests made since the
    // last call. With gated set, each later request waits in Serve for the test to call Open.
    void Set(std::vector<Reply> replies, bool gated = false) {
        const std::lock_guard lock(mutex_);
        replies_ = std::move(replies);
        gated_ = gated;
        targets_.clear();
    }
    // Serve runs on the HTTP server's threads while the test polls from its own, so every reader
    // takes the same lock.
    int Hits() const {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(targets_.size());
    }
    // Returns the request target (path and query) of the i-th request, counting from 0. at()
    // throws for an index at or past Hits().
    QByteArray Target(int i) const {
        const std::lock_guard lock(mutex_);
        return targets_.at(i);
    }
    // Records the target and picks the reply under the lock, then waits outside it. Hits stays
    // readable while a gated request is held.
    void Serve(TestHttpServer& server, const httplib::Request& req, httplib::Response& res) {
        Reply reply;
        bool gated = false;
        int hit = 0;
        {
            const std::lock_guard lock(mutex_);
            targets_.push_back(QByteArray::fromStdString(req.target));
            hit = static_cast<int>(targets_.size());
            // Request n (hit counts from 1) gets reply n-1, and every request past the list gets
            // the last one. With two replies, hits 1, 2 and 3 get replies 0, 1 and 1. An empty
            // list gives 404.
            reply = replies_.empty() ? Reply{404, {}, "text/plain"}
                                     : replies_[std::min(replies_.size(), size_t(hit)) - 1];
            gated = gated_;
        }
        // The held request goes on only after server_->Open(). Each attempt of a retrying check
        // can therefore be watched on its own.
        if (gated) server.StallUntilOpened(hit);
        res.status = reply.status;
        // Every 3xx reply points at /moved. That route's hit count shows whether the client
        // followed the redirect, and the tests expect it to stay at zero.
        if (reply.status / 100 == 3) res.set_header("Location", "/moved");
        res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
    }

private:
    // The lock is mutable so that the const readers Hits and Target can take it.
    mutable std::mutex mutex_;
    std::vector<Reply> replies_;
    std::vector<QByteArray> targets_;
    bool gated_ = false;
};

// Builds a [ver] section header with a CRLF, followed by the caller's key=value lines, which must
// bring their own CRLFs.
QByteArray VersionIni(const QByteArray& keys) { return "[ver]\r\n" + keys; }

}  // namespace

Q_DECLARE_METATYPE(Reply)

class OnlineTest : public WindowTestBase<TForm_Main> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void versionCheckOutcomes_data();
    void versionCheckOutcomes();
    void unreachableServerEndsWithTheVersionAlone();
    void checkingTextWhileEachAttemptRuns();
    void windowDestroyedWhileItsChecksRun();
    void usageCount_data();
    void usageCount();
    void downloadLinks_data();
    void downloadLinks();
    void unwritableProgramFolderFallsBackToTheTempFolder_data();
    void unwritableProgramFolderFallsBackToTheTempFolder();
    void linkAtTheCopysPathIsNotFollowed_data();
    void linkAtTheCopysPathIsNotFollowed();
    void newsTimerIgnoresNonWebAddresses_data();
    void newsTimerIgnoresNonWebAddresses();
    void newsPageLoadsSilently();

private:
    void StartWindow(const QString& programFolder = {});
    void WaitForWorkers();
    QString Panel(int panel) const { return window_->StatusBar1->PanelText(panel); }
    void ServeNewer(const QByteArray& extraKeys);

    TestHttpServer* server_ = nullptr;
    Route version_;
    Route count_;
    Route news_;
    Route moved_;
    QString serverUrl_;
};

// Every test row gets a fresh server and emptied routes, so replies and hit counts never carry
// over from one row to the next. An emptied route answers 404 until the test calls Set.
void OnlineTest::init() {
    InitWindowTest();
    version_.Set({});
    count_.Set({});
    news_.Set({});
    moved_.Set({});
    server_ = new TestHttpServer;
    // Each handler holds its Route by reference. The Routes are members of the test object and
    // outlive the server, which cleanup deletes.
    const auto route = [this](const char* path, Route& r) {
        server_->server().Get(path, [this, &r](const httplib::Request& req, httplib::Response& res) {
            r.Serve(*server_, req, res);
        });
    };
    route("/tq_ver.ini", version_);
    route("/count.php", count_);
    route("/news.html", news_);
    route("/moved", moved_);
    // serverUrl_ is reset on each init because unreachableServerEndsWithTheVersionAlone overwrites
    // it with a refused address.
    serverUrl_ = server_->Url("/");
}

void OnlineTest::cleanup() {
    // The window side is torn down, with the same worker bound, before the server it may still be
    // talking to is deleted.
    CleanupWindowTest(kWorkerWaitMs);
    delete server_;
}

void OnlineTest::StartWindow(const QString& programFolder) {
    AppSettings settings = WindowSettings(programFolder);
    settings.serverUrl = serverUrl_;
    // The counter address ends in "ff=", and the program appends a number to it; usageCount checks
    // that number's form.
    settings.counterUrl = server_->Url("/count.php?id=154534&tq&ff=");
    ShowWindow(settings);
}

void OnlineTest::WaitForWorkers() {
    // QVERIFY2 returns only from this helper on failure, and the calling test then runs on.
    QVERIFY2(AwaitWorkers(*window_, kWorkerWaitMs), "start-up workers still running");
}

void OnlineTest::ServeNewer(const QByteArray& extraKeys) {
    // Serves version 1.1, newer than the program's 1.0, with an update time and any extra keys
    // such as url or newsurl.
    version_.Set({{200, VersionIni("ver=1.1\r\nupdatetime=2024-05-01\r\n" + extraKeys)}});
}

void OnlineTest::versionCheckOutcomes_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("expected");  // panel 0 after the version
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("newsUrl");
    const QString upToDate = QStringLiteral(" 已经是最新版! 欢迎使用!");
    const QString failed = QStringLiteral(" 检测新版本失败.");
    const QByteArray tail = "updatetime=2024-05-01\r\nnewsurl=http://news.test/n.html\r\n";
    const QString news = "http://news.test/n.html";
    const auto ini = [&](const QByteArray& ver) { return Reply{200, VersionIni("ver=" + ver + "\r\n" + tail)}; };
    // "1", "1.00" and "1.0" all count as equal to the running version, and any lower number counts
    // as up to date.
    QTest::newRow("1.0") << ini("1.0") << upToDate << 1 << news;
    QTest::newRow("1") << ini("1") << upToDate << 1 << news;
    QTest::newRow("1.00") << ini("1.00") << upToDate << 1 << news;
    QTest::newRow("0.9") << ini("0.9") << upToDate << 1 << news;
    QTest::newRow("-2") << ini("-2") << upToDate << 1 << news;
    // Any amount above 1.0 counts as newer, but the value is shown rounded to one decimal: 1.0001
    // shows as V1.0.
    QTest::newRow("1.0001 shows as 1.0") << ini("1.0001") << QStringLiteral(" 最新版:V1.0 (2024-05-01)") << 1 << news;
    QTest::newRow("1.25") << ini("1.25") << QStringLiteral(" 最新版:V1.25 (2024-05-01)") << 1 << news;
    // -1 is reported as a failed check while -2 is up to date, so -1 is taken differently from
    // other lower values.
    QTest::newRow("-1") << ini("-1") << failed << 1 << news;
    QTest::newRow("letters") << ini("abc") << failed << 1 << news;
    QTest::newRow("number then letters") << ini("1.1a") << failed << 1 << news;
    QTest::newRow("empty ver") << ini("") << failed << 1 << news;
    QTest::newRow("ver missing") << Reply{200, VersionIni(tail)} << failed << 1 << news;
    // Without updatetime the brackets stay empty, and without newsurl the news address stays
    // empty.
    QTest::newRow("no updatetime") << Reply{200, VersionIni("ver=1.1\r\n")} << QStringLiteral(" 最新版:V1.1 ()") << 1
                                   << QString();
    QTest::newRow("GBK update time")
        << Reply{200, VersionIni("ver=1.1\r\nupdatetime=" + EncodeGbk(QStringLiteral("2024年5月1日")) + "\r\n")}
        << QStringLiteral(" 最新版:V1.1 (2024年5月1日)") << 1 << QString();
    // "ver=1.1" appears in the body but not as a line of the [ver] section, so the check reports
    // failure.
    QTest::newRow("HTML page, status 200")
        << Reply{200, "<html><body>ver=1.1</body></html>", "text/html"} << failed << 1 << QString();
    // A 404 or a redirect yields no outcome text and one retry, two requests in all. The redirect
    // is never followed, because the test checks moved_ stays at zero hits.
    QTest::newRow("404, twice") << Reply{404, VersionIni("ver=1.1\r\n" + tail)} << QString() << 2 << QString();
    QTest::newRow("302, twice") << Reply{302, VersionIni("ver=1.1\r\n" + tail)} << QString() << 2 << QString();
}

void OnlineTest::versionCheckOutcomes() {
    QFETCH(Reply, reply);
    QFETCH(QString, expected);
    QFETCH(int, requests);
    QFETCH(QString, newsUrl);
    version_.Set({reply});
    // moved_ serves a valid newer version, so a followed redirect would change panel 0 and add
    // links.
    moved_.Set({{200, VersionIni("ver=1.1\r\n")}});
    StartWindow();
    WaitForWorkers();
    QTRY_COMPARE(Panel(0), kVersion + expected);
    QCOMPARE(version_.Hits(), requests);
    QCOMPARE(moved_.Hits(), 0);
    // Links are expected in exactly the rows whose text names a newer version.
    const bool newer = expected.contains(QStringLiteral("最新版:V"));
    QCOMPARE(StatusLinks(*window_, kManual).size(), newer ? 1 : 0);
    QCOMPARE(StatusLinks(*window_, kAutomatic).size(), newer ? 1 : 0);
    QCOMPARE(window_->Online->NewsUrl(), newsUrl);
    // The news timer is running after every outcome, failed checks and retries included.
    QVERIFY(NewsTimer(*window_->Online)->isActive());
    QVERIFY(!QFile::exists(temp_->filePath("app/tqver.ini")));
}

void OnlineTest::unreachableServerEndsWithTheVersionAlone() {
    // A refused loopback address makes every request fail, so both checks end without a reply.
    serverUrl_ = "http://127.0.0.1:9/";
    StartWindow();
    QSignalSpy fired(NewsTimer(*window_->Online), &QTimer::timeout);
    WaitForWorkers();
    QTRY_COMPARE(Panel(0), kVersion);
    QVERIFY(StatusLinks(*window_, kManual).isEmpty() && StatusLinks(*window_, kAutomatic).isEmpty());
    // The timer fires once within 3 seconds and does not run again. With no news address, the
    // browser stays unstarted and no message box appears.
    QVERIFY(fired.wait(3000));
    QCOMPARE(fired.size(), 1);
    QVERIFY(!NewsTimer(*window_->Online)->isActive());
    QVERIFY(window_->WB_Kvr->Silent());
    QVERIFY(!window_->WB_Kvr->View());  // an empty address leaves the browser alone
    QVERIFY(boxes_->boxes.isEmpty());
}

void OnlineTest::checkingTextWhileEachAttemptRuns() {
    // The first attempt gets a 500 and the second a newer version. Gating holds each attempt until
    // Open, so panel 0 can be read during both.
    version_.Set({{500, "busy"}, {200, VersionIni("ver=1.5\r\nupdatetime=today\r\n")}}, true);
    StartWindow();
    QTRY_COMPARE(version_.Hits(), 1);
    QTRY_COMPARE(Panel(0), kChecking);
    server_->Open();
    QTRY_COMPARE(version_.Hits(), 2);
    // Between the two attempts the checking text stays, no link appears and the news timer has not
    // yet started.
    QCOMPARE(Panel(0), kChecking);
    QVERIFY(StatusLinks(*window_, kManual).isEmpty());
    QVERIFY(!NewsTimer(*window_->Online)->isActive());
    server_->Open();
    QTRY_COMPARE(Panel(0), kVersion + QStringLiteral(" 最新版:V1.5 (today)"));
    WaitForWorkers();
    QCOMPARE(StatusLinks(*window_, kManual).size(), 1);
    // The check stops after the success; no third request follows.
    QCOMPARE(version_.Hits(), 2);
}

// The main window goes while both checks wait inside their requests. Once
// the replies come, each worker runs on to its end, hands nothing to the
// window that has gone, and frees itself.
void OnlineTest::windowDestroyedWhileItsChecksRun() {
    version_.Set({{200, VersionIni("ver=1.1\r\nupdatetime=today\r\n")}}, true);
    count_.Set({{200, "1234"}}, true);
    StartWindow();
    QTRY_COMPARE(version_.Hits(), 1);
    QTRY_COMPARE(count_.Hits(), 1);
    // A QPointer turns null when its thread object is deleted, which is how the test sees each
    // worker free itself.
    const QPointer<TThread_GetNew> check = window_->Online->GetNewThread();
    const QPointer<TThread_GetCount> count = window_->Online->GetCountThread();
    QVERIFY(check && count);
    QVERIFY(check->isRunning() && count->isRunning());
    // The window goes while both gated requests are still held, before Open lets their replies
    // through.
    window_.reset();
    server_->Open();
    QTRY_VERIFY_WITH_TIMEOUT(!check && !count, kWorkerWaitMs);
    QVERIFY(boxes_->boxes.isEmpty());
}

// A count is accepted with leading blanks, one sign and a value inside a 32-bit int. Trailing
// whitespace, letters, overflow, a second sign or a non-200 reply leave panel 2 empty and cause
// one retry.
void OnlineTest::usageCount_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("requests");
    const QString count = QStringLiteral("使用量：");
    QTest::newRow("1234") << Reply{200, "1234"} << count + "1234" << 1;
    QTest::newRow("two blanks before") << Reply{200, "  1234"} << count + "1234" << 1;
    QTest::newRow("-5") << Reply{200, "-5"} << count + "-5" << 1;
    QTest::newRow("+7") << Reply{200, "+7"} << count + "7" << 1;
    QTest::newRow("32-bit maximum") << Reply{200, "2147483647"} << count + "2147483647" << 1;
    QTest::newRow("32-bit minimum") << Reply{200, "-2147483648"} << count + "-2147483648" << 1;
    QTest::newRow("trailing line break") << Reply{200, "1234\r\n"} << QString() << 2;
    QTest::newRow("trailing blank") << Reply{200, "1234 "} << QString() << 2;
    QTest::newRow("empty") << Reply{200, ""} << QString() << 2;
    QTest::newRow("letter after") << Reply{200, "12a"} << QString() << 2;
    QTest::newRow("above 32 bits") << Reply{200, "2147483648"} << QString() << 2;
    QTest::newRow("below 32 bits") << Reply{200, "-2147483649"} << QString() << 2;
    QTest::newRow("two signs") << Reply{200, "+-5"} << QString() << 2;
    QTest::newRow("302") << Reply{302, "1234"} << QString() << 2;
    QTest::newRow("500") << Reply{500, "1234"} << QString() << 2;
}

void OnlineTest::usageCount() {
    QFETCH(Reply, reply);
    QFETCH(QString, expected);
    QFETCH(int, requests);
    count_.Set({reply});
    StartWindow();
    WaitForWorkers();
    QTRY_COMPARE(Panel(2), expected);
    QCOMPARE(count_.Hits(), requests);
    QCOMPARE(moved_.Hits(), 0);
    // Each request carries a random number of its own below 9999999.
    const QRegularExpression target("^/count\\.php\\?id=154534&tq&ff=(0|[1-9][0-9]{0,6})$");
    for (int i = 0; i < requests; ++i) {
        const auto match = target.match(QString::fromLatin1(count_.Target(i)));
        QVERIFY2(match.hasMatch(), count_.Target(i).constData());
        QVERIFY(match.captured(1).toInt() < 9999999);
    }
}

void OnlineTest::downloadLinks_data() {
    QTest::addColumn<QByteArray>("urlKey");
    QTest::addColumn<QList<QUrl>>("opened");
    QTest::newRow("with url") << QByteArray("url=http://dl.test/page.html\r\n")
                              << QList<QUrl>{QUrl("http://dl.test/page.html")};
    QTest::newRow("without url") << QByteArray() << QList<QUrl>{};
}

void OnlineTest::downloadLinks() {
    QFETCH(QByteArray, urlKey);
    QFETCH(QList<QUrl>, opened);
    ServeNewer(urlKey);
    StartWindow();
    WaitForWorkers();
    const QList<LinkLabel*> manual = StatusLinks(*window_, kManual);
    const QList<LinkLabel*> automatic = StatusLinks(*window_, kAutomatic);
    QCOMPARE(manual.size(), 1);
    QCOMPARE(automatic.size(), 1);
    // The links sit at fixed places on the status bar, the automatic one left of the manual one.
    QCOMPARE(manual[0]->pos(), QPoint(315, 4));
    QCOMPARE(automatic[0]->pos(), QPoint(245, 4));
    for (LinkLabel* link : {manual[0], automatic[0]}) {
        QVERIFY(link->isVisible());
        QVERIFY(link->font().underline());
        QCOMPARE(link->font().pixelSize(), 12);
        QCOMPARE(link->TextColor(), QColor(0, 0, 255));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link->size(), link->sizeHint());
        // Hovering turns the text red and leaving turns it blue again; here both are driven
        // through the label's own signals.
        emit link->mouseEntered(link);
        QCOMPARE(link->TextColor(), QColor(255, 0, 0));
        emit link->mouseLeft(link);
        QCOMPARE(link->TextColor(), QColor(0, 0, 255));
    }
    // The two links stay apart, and clear of the site link at 390.
    QVERIFY(automatic[0]->geometry().right() < manual[0]->x());
    QVERIFY(manual[0]->geometry().right() < 390);
    // The automatic link opens nothing through the desktop. The manual one opens the version
    // file's url value, and nothing when that key is absent.
    QTest::mouseClick(automatic[0], Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(urls_->urls.isEmpty());
    QTest::mouseClick(manual[0], Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(urls_->urls, opened);
}

void OnlineTest::unwritableProgramFolderFallsBackToTheTempFolder_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("program folder missing") << "missing";
    QTest::newRow("tqver.ini is a folder") << "folder";
    QTest::newRow("read-only program folder") << "read-only";
}

// Where the copy cannot be made beside the program, it is made in the temp
// folder: the check, the links and the news page work as in any other run.
void OnlineTest::unwritableProgramFolderFallsBackToTheTempFolder() {
    QFETCH(QString, fault);
    // The three faults are a program folder that does not exist, a directory sitting at
    // tqver.ini's path, and a folder without write permission.
    QString folder = temp_->filePath("app");
    if (fault == "missing") {
        folder = temp_->filePath("missing");
    } else if (fault == "folder") {
        QVERIFY(QDir().mkpath(folder + "/tqver.ini"));
    } else {
        // Root ignores the permission bits, so the read-only case would not fail to write for
        // root.
        if (geteuid() == 0) QSKIP("root writes into a read-only folder: run this as a user other than root");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    const QString news = server_->Url("/news.html");
    ServeNewer("newsurl=" + news.toLatin1() + "\r\n");
    StartWindow(folder);
    WaitForWorkers();
    // The news timer runs; stopped here, it starts no web engine in this test
    // (newsPageLoadsSilently shows the rest).
    const bool newsTimerStarted = NewsTimer(*window_->Online)->isActive();
    NewsTimer(*window_->Online)->stop();
    // Write permission is restored so the temporary folder can be removed afterwards.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QTRY_COMPARE(Panel(0), kVersion + QStringLiteral(" 最新版:V1.1 (2024-05-01)"));
    QCOMPARE(version_.Hits(), 1);
    QCOMPARE(StatusLinks(*window_, kManual).size(), 1);
    QCOMPARE(StatusLinks(*window_, kAutomatic).size(), 1);
    QCOMPARE(window_->Online->NewsUrl(), news);
    QVERIFY(newsTimerStarted);
    // The copy made in the temp folder does not remain after the check either.
    QVERIFY(!QFile::exists(temp_->filePath("tmp/tqver.ini")));
    // A directory that occupied the copy's path is left where it was.
    QCOMPARE(QFileInfo(folder + "/tqver.ini").isDir(), fault == "folder");
}

void OnlineTest::linkAtTheCopysPathIsNotFollowed_data() {
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("a link to a file") << true;
    QTest::newRow("a link to nothing") << false;
}

// Another user who can write the program's folder plants a link where the
// copy goes: the check replaces the link and leaves its target alone.
void OnlineTest::linkAtTheCopysPathIsNotFollowed() {
    QFETCH(bool, targetExists);
    const QString target = temp_->filePath("victim.txt");
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("keep me") == 7);
    }
    QVERIFY(QDir().mkpath(temp_->filePath("app")));
    // app/tqver.ini is made a symbolic link to victim.txt, which exists only in the first row.
    QVERIFY(QFile::link(target, temp_->filePath("app/tqver.ini")));
    ServeNewer({});
    StartWindow();
    WaitForWorkers();
    QTRY_COMPARE(Panel(0), kVersion + QStringLiteral(" 最新版:V1.1 (2024-05-01)"));
    QCOMPARE(version_.Hits(), 1);
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
    } else {
        QVERIFY(!QFile::exists(target));
    }
    // After the check neither the link nor any file remains at the copy's path.
    QVERIFY(!QFileInfo(temp_->filePath("app/tqver.ini")).isSymLink());
    QVERIFY(!QFileInfo::exists(temp_->filePath("app/tqver.ini")));
}

void OnlineTest::newsTimerIgnoresNonWebAddresses_data() {
    QTest::addColumn<QByteArray>("newsUrl");
    QTest::newRow("file") << QByteArray("file:///etc/hostname");
    QTest::newRow("javascript") << QByteArray("javascript:alert(1)");
}

void OnlineTest::newsTimerIgnoresNonWebAddresses() {
    QFETCH(QByteArray, newsUrl);
    // Version 1.0 is up to date, yet the newsurl key is still read.
    version_.Set({{200, VersionIni("ver=1.0\r\nnewsurl=" + newsUrl + "\r\n")}});
    StartWindow();
    QSignalSpy fired(NewsTimer(*window_->Online), &QTimer::timeout);
    QVERIFY(fired.wait(kWorkerWaitMs));
    // The address is kept as served, but firing the timer starts no web engine for it.
    QCOMPARE(window_->Online->NewsUrl(), QString::fromLatin1(newsUrl));
    QVERIFY(!window_->WB_Kvr->View());
}

void OnlineTest::newsPageLoadsSilently() {
    if (!NewsBrowser::EngineCanRun()) QSKIP("the web engine cannot run here");
    // A GBK page that asks for every dialog a page can ask for and for a new
    // window; silent, each call returns at once and the script runs on.
    const QByteArray page = EncodeGbk(QStringLiteral(
        "<html><head><title>loading</title></head><body><p>欢迎使用Telbrisk工具箱：本周新闻</p><script>"
        "alert('a'); var c = confirm('b'); var p = prompt('c', 'd'); window.open('/news.html?new');"
        "document.title = 'done ' + c + ' ' + p;"
        "</script></body></html>"));
    // The charset in the Content-Type lets the engine decode the GBK bytes checked at 766.
    news_.Set({{200, page, "text/html; charset=gbk"}});
    ServeNewer("newsurl=" + server_->Url("/news.html").toLatin1() + "\r\n");
    StartWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window_->WB_Kvr->View(), kWorkerWaitMs);
    QWebEngineView* view = window_->WB_Kvr->View();
    QVERIFY(window_->WB_Kvr->Silent());
    // "false null" is what confirm and prompt returned, showing that silent dialogs answer at once
    // with a refusal.
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("done false null"), kWorkerWaitMs);
    QString text;
    view->page()->toPlainText([&text](const QString& t) { text = t; });
    QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), kWorkerWaitMs);
    QVERIFY2(text.contains(QStringLiteral("欢迎使用Telbrisk工具箱：本周新闻")), qPrintable(text));
    QCOMPARE(view->url(), QUrl(server_->Url("/news.html")));
    QTest::qWait(300);
    // After a short wait the page has been fetched once, so window.open made no second request.
    QCOMPARE(news_.Hits(), 1);  // no window was opened to fetch it again
    QVERIFY(boxes_->boxes.isEmpty());
}

TQ_TEST_MAIN(OnlineTest)
#include "test_online.moc"
