// The update window and its download thread against a server of the test's
// own: every outcome of a pass, the stop in each phase, the files of the
// hand-off, the mended write failures, writes on a full disk, the replies
// that are no whole program, the updates refused at Start, the buttons, the
// placement, the window closed mid-download, the hand-over, an updater that
// cannot start, and one whole update through the real embedded updater.
#include "F_Update.h"
#include "folders.h"
#include "form_conventions.h"
#include "hand_off.h"
#include "http_test_server.h"
#include "link_label.h"
#include "main.h"
#include "main_online.h"
#include "process_start.h"
#include "qt_gbk.h"
#include "resource_index.h"
#include "small_tmpfs.h"
#include "tqclass_thread.h"
#include "elf_builders.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

#include <csignal>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

// The tips the update window shows in RE_Tips at the end of a pass; the tests compare Tip()
// against them word for word.
const QString kDone = QStringLiteral("下载完成!");
const QString kStopped = QStringLiteral("用户中止!");
const QString kFailed = QStringLiteral("校验数据出错 或 下载失败,请重新下载或手动下载!");
const QString kCannotUpdate = QStringLiteral("本程序无法自动更新,请手动下载新版!");
const QString kTimedOut = QStringLiteral("检测新版超时,请重试!");
const QString kVersionError = QStringLiteral("检测新版时出错,请重试!");
const QString kUpToDate = QStringLiteral("当前版本已经是最新版!");
// What panel 0 of the main window's status bar reads after a stop that cut a transfer. A stop that
// comes before any transfer leaves the panel alone.
const QString kStopStatus = QStringLiteral("  版本:V1.0  新版下载已手动中止!");
// The upper bound for every wait on a thread, a tip or a label. It must cover a sanitizer build
// too, since these waits are not stretched by Slack.
constexpr int kWaitMs = 15000;

// How the program file is served.
enum class Body {
    Whole,        // announces 1000, sends 1000
    Short,        // announces 1000, closes after 600
    NoLength,     // chunked, 1000 bytes, no length announced
    ZeroLength,   // announces 0
    NotFound,     // 404
    HeldHalfway,  // announces 1000, sends 500, waits for the gate, sends the rest
    Held999,      // announces 1000, sends 999, waits for the gate, sends the last byte
    Throttled,    // announces kThrottledBytes, sends them at 64 kB/s
    OverBound,    // announces a byte more than 512 MiB
    Partial,      // 206, announces 1000, sends 1000
};

// At 1 KiB every 16 ms (64000 bytes a second) the throttled body takes about 2.5 s. That is long
// enough for several progress steps, and far short of a megabyte.
constexpr int kThrottledBytes = 160000;

// A whole program for this machine.
QByteArray Program() { return SmallElf(1000); }

// The same program built for another machine: e_machine changed.
QByteArray ProgramForAnotherMachine() {
    // Offset 18 of an ELF header is the low byte of e_machine. Flipping one of its bits names
    // another machine and leaves the rest of the file whole.
    QByteArray bytes = Program();
    bytes[18] = char(bytes[18] ^ 0x40);
    return bytes;
}

// A program path of exactly `bytes` bytes in GBK below folder, in folders of 200.
QString PathOfLength(QString folder, int bytes) {
    // Lengths are counted in GBK, the encoding the hand-off INI uses, not in QString characters.
    const auto length = [](const QString& path) { return int(EncodeGbk(path).size()); };
    while (length(folder) + 1 + 200 + 1 + 10 < bytes) folder += '/' + QString(200, 'd');
    // Each folder step adds 201 bytes, and the loop stops once a final name of up to 211 bytes
    // would close the gap, so the last name is always 11 to 211 bytes. Example: a 40-byte folder
    // and 2048 wanted give eight steps to 1648 bytes, one more to 1849, then a name of 2048 - 1849
    // - 1 = 198 bytes.
    return folder + '/' + QString(bytes - length(folder) - 1, 'p');
}

// What the server offers; the test sets it, the server's threads read it.
class Offer {
public:
    // All three values change under one lock, so a request never sees the version of one Set with
    // the body of another.
    void Set(QByteArray versionIni, Body body, bool versionGated = false) {
        const std::lock_guard lock(mutex_);
        versionIni_ = std::move(versionIni);
        body_ = body;
        versionGated_ = versionGated;
    }
    // Each getter takes the lock and returns a copy, because the server's handler threads call
    // them while the test thread may be calling Set.
    QByteArray VersionIni() const {
        const std::lock_guard lock(mutex_);
        return versionIni_;
    }
    Body BodyKind() const {
        const std::lock_guard lock(mutex_);
        return body_;
    }
    bool VersionGated() const {
        const std::lock_guard lock(mutex_);
        return versionGated_;
    }
    void SetProgram(QByteArray program) {
        const std::lock_guard lock(mutex_);
        program_ = std::move(program);
    }
    QByteArray ProgramBytes() const {
        const std::lock_guard lock(mutex_);
        return program_;
    }

private:
    mutable std::mutex mutex_;
    QByteArray versionIni_;
    Body body_ = Body::Whole;
    bool versionGated_ = false;
    // A fresh Offer serves the 1000-byte program. init sets it again before each test, since some
    // tests serve other bytes.
    QByteArray program_ = Program();
};

// Sends bytes [from, to) of the program, or fails when the client has gone.
bool Send(httplib::DataSink& sink, const QByteArray& program, int from, int to) {
    // The result of sink.write is passed on. A content provider that returns false makes the
    // server drop the connection, which the Short and held bodies rely on.
    return sink.write(program.constData() + from, size_t(to - from));
}

// Gives only the permission bits, setuid, setgid and sticky included. It gives 0 when the path
// does not exist, so a missing file never compares equal to 0600 or 0700.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A missing or unreadable file reads as an empty array, which the tests compare with QByteArray()
// to mean "not written".
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // QVERIFY in a void helper only returns from the helper. The failure is recorded, and the
    // calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

}  // namespace

// Lets Body be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Body)

class UpdateTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function and cleanup after it, so each test gets its own
    // server, temp folder and recorders.
    void init();
    void cleanup();
    // Each _data slot supplies the rows for the slot of the same name without the suffix.
    void percentIsTruncatedInExtendedPrecision_data();
    void percentIsTruncatedInExtendedPrecision();
    void windowDeclaration();
    void passOutcomes_data();
    void passOutcomes();
    void percentShownWhileTheLastByteWaits();
    void throttledTransferMovesTheBar();
    void cutTransferShowsWhatCameUntilTheNextPassReplacesIt();
    void stopDuringTheTransfer_data();
    void stopDuringTheTransfer();
    void focusComesBackToStartAfterThePass_data();
    void focusComesBackToStartAfterThePass();
    void stopDuringTheVersionCheck_data();
    void stopDuringTheVersionCheck();
    void stopAtTheLastEventStillHandsOver();
    void stopAtOnceAfterStart();
    void handOffIniBytes_data();
    void handOffIniBytes();
    void failuresThatMustNotHandOver_data();
    void failuresThatMustNotHandOver();
    void onlyAProgramForThisMachineIsHandedOver_data();
    void onlyAProgramForThisMachineIsHandedOver();
    void startRefusesWhatCouldNotBeHandedOver_data();
    void startRefusesWhatCouldNotBeHandedOver();
    void handOverComesWhileHidden();
    void unwritableUpdaterIsReportedAndNothingStarts();
    void linksInTheTempFolderAreReplaced_data();
    void linksInTheTempFolderAreReplaced();
    void writesOnAFullDiskLeaveNoPart_data();
    void writesOnAFullDiskLeaveNoPart();
    void handOffIniIsWrittenInOneStep_data();
    void handOffIniIsWrittenInOneStep();
    void updaterThatCannotStartIsReported_data();
    void updaterThatCannotStartIsReported();
    void windowDestroyedMidDownload();
    void placementAgainstTheMainWindow();
    void linkAndCloseBox();
    void threadCreatedNotSuspendedStartsAtOnce();
    void wholeUpdateThroughTheRealUpdater();

private:
    // tempDir: a private folder of the test's own, "tmp" below its folder
    // unless given.
    void StartMainWindow(const QString& programPath = {}, const QString& tempDir = {});
    // Opens the window as the main window's update link does, and returns the global Form_Update
    // that the click made or reused.
    TForm_Update* OpenWindow();
    // The hand-over starts the updater it wrote, as the program does.
    void StartUpdatersForReal();
    // Clicks "自动下载", which the start-up check has put on the status bar.
    void ClickAutoDownloadLink();
    // Waits until the window's download thread has ended or was never made.
    void WaitForDownloadThread();
    QString Tip() const { return Form_Update->RE_Tips->toPlainText(); }
    QString Panel0() const { return main_->StatusBar1->PanelText(0); }
    // Idle is Start enabled and Stop disabled. While a stop is still pending, both are disabled.
    bool Idle() const { return Form_Update->Btn_Start->isEnabled() && !Form_Update->Btn_Stop->isEnabled(); }
    // tempDir_ always ends in '/', so plain concatenation gives a path inside it.
    QString TempPath(const QString& name) const { return tempDir_ + name; }
    // Version 1.1 is above the window's 1.0, and fileurl points at this test's /new.exe. The lines
    // end in CRLF, as the other INI replies do.
    QByteArray NewerIni() const { return "[ver]\r\nver=1.1\r\nfileurl=" + server_->Url("/new.exe").toLatin1() + "\r\n"; }

    // Made in init and deleted in cleanup, in an order that keeps the server alive while any
    // thread may still reach it.
    QTemporaryDir* temp_ = nullptr;
    TestHttpServer* server_ = nullptr;
    Offer offer_;
    BoxRecorder* boxes_ = nullptr;
    UrlRecorder* urls_ = nullptr;
    TForm_Main* main_ = nullptr;
    QString tempDir_;
    QString serverUrl_;
    // The programs passed to the StartProgram hook, in order. The tests check that it holds the
    // updater's path only after a good hand-over.
    QStringList started_;
    // How many times the EndApplication hook ran in place of ending the program.
    int ended_ = 0;
};

void UpdateTest::init() {
    // Both recorders exist before any window, so no box or URL of the test reaches the desktop.
    temp_ = new QTemporaryDir;
    boxes_ = new BoxRecorder;
    urls_ = new UrlRecorder;
    started_.clear();
    ended_ = 0;
    // Undoes SetProgram from an earlier test, since offer_ outlives each test.
    offer_.SetProgram(Program());
    server_ = new TestHttpServer;
    server_->server().Get("/ux_ver.ini", [this](const httplib::Request&, httplib::Response& res) {
        // A gated reply is held until the test calls server_->Open(), which keeps the window in
        // its version check.
        if (offer_.VersionGated()) server_->StallUntilOpened(1);
        res.set_content(offer_.VersionIni().toStdString(), "text/plain");
    });
    server_->server().Get("/new.exe", [this](const httplib::Request&, httplib::Response& res) {
        // The bytes are taken once per request, so each reply serves a single program from start
        // to end.
        const QByteArray program = offer_.ProgramBytes();
        // The server calls a content provider again and again, with offset set to the bytes sent
        // so far. The first call sends bytes up to upTo. The next call waits for the gate and then
        // sends the rest. Example: held(500) sends 500 bytes, then ten pieces of 50; held(999)
        // sends 999, then one byte.
        const auto held = [this, program](int upTo) {
            return [this, program, upTo](size_t offset, httplib::DataSink& sink) {
                if (offset == 0) return Send(sink, program, 0, upTo);
                server_->StallUntilOpened(1);
                // The rest in small pieces, each a progress event of its own.
                for (int from = upTo; from < program.size(); from += 50) {
                    if (!Send(sink, program, from, std::min(from + 50, int(program.size())))) return false;
                    // The 10 ms pause keeps the pieces apart, so the client sees them as separate
                    // reads.
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                return true;
            };
        };
        switch (offer_.BodyKind()) {
        case Body::Whole:
            res.set_content(program.toStdString(), "application/octet-stream");
            break;
        case Body::Short:
            // 1000 bytes are announced, but only the first call sends anything, and only 600
            // bytes. The next call, at offset 600, returns false and the connection closes,
            // leaving the client 400 bytes short.
            res.set_content_provider(size_t(program.size()), "application/octet-stream",
                                     [program](size_t offset, size_t, httplib::DataSink& sink) {
                                         return offset == 0 && Send(sink, program, 0, 600);
                                     });
            break;
        case Body::NoLength:
            // A chunked reply carries no Content-Length, so the window cannot know the size. That
            // row expects size label "0" and a failure.
            res.set_chunked_content_provider("application/octet-stream", [program](size_t, httplib::DataSink& sink) {
                Send(sink, program, 0, int(program.size()));
                sink.done();
                return true;
            });
            break;
        case Body::ZeroLength:
            res.set_content("", "application/octet-stream");
            break;
        case Body::NotFound:
            // A 404 carries no body. The row expects the size label to stay empty.
            res.status = 404;
            break;
        case Body::HeldHalfway:
            res.set_content_provider(size_t(program.size()), "application/octet-stream",
                                     [provide = held(500)](size_t offset, size_t, httplib::DataSink& sink) {
                                         return provide(offset, sink);
                                     });
            break;
        case Body::Throttled:
            // This body ignores offset: one call sends all of it, and the sleeps pace it.
            res.set_content_provider(size_t(kThrottledBytes), "application/octet-stream",
                                     [](size_t, size_t, httplib::DataSink& sink) {
                                         // A script, so that the finished pass is handed over.
                                         const QByteArray body = "#!/bin/sh\n#" + QByteArray(kThrottledBytes - 11, 't');
                                         constexpr int kPiece = 1024;
                                         for (int sent = 0; sent < kThrottledBytes; sent += kPiece) {
                                             const int size = std::min(kPiece, kThrottledBytes - sent);
                                             if (!sink.write(body.constData() + sent, size_t(size))) return false;
                                             std::this_thread::sleep_for(std::chrono::microseconds(16000));
                                         }
                                         return true;
                                     });
            break;
        case Body::OverBound:
            // The announced length is 536870913 bytes, one over 512 MiB, though each call sends a
            // single byte. The row expects a failure with the size label left empty, so the length
            // alone decides.
            res.set_content_provider((size_t(512) << 20) + 1, "application/octet-stream",
                                     [](size_t, size_t, httplib::DataSink& sink) { return sink.write("x", 1); });
            break;
        case Body::Partial:
            // The status is 206 with every byte sent. The row expects a failure even so, because a
            // partial reply is not taken as the whole program.
            res.status = 206;
            res.set_content(program.toStdString(), "application/octet-stream");
            break;
        case Body::Held999:
            res.set_content_provider(size_t(program.size()), "application/octet-stream",
                                     [provide = held(999)](size_t offset, size_t, httplib::DataSink& sink) {
                                         return provide(offset, sink);
                                     });
            break;
        }
    });
    // The start-up check finds a newer version, so that "自动下载" is there.
    server_->server().Get("/tq_ver.ini", [](const httplib::Request&, httplib::Response& res) {
        // The reply to the main window's start-up check. It is newer than 1.0, which puts "自动下载"
        // on the status bar, and its url is the page Lab_Url opens.
        res.set_content("[ver]\r\nver=1.1\r\nurl=http://dl.test/page.html\r\n", "text/plain");
    });
    // Kept in a member so that a test can swap in an unreachable server before StartMainWindow
    // reads it.
    serverUrl_ = server_->Url("/");
    // Every test starts with the newer version, a whole program and no gate, whatever the last
    // test served.
    offer_.Set(NewerIni(), Body::Whole);
}

void UpdateTest::cleanup() {
    if (main_) {
        // The start-up workers are waited for first, because they free themselves and must not
        // outlive the main window.
        QVERIFY2(AwaitWorkers(*main_, kWaitMs), "start-up workers still running");
        if (Form_Update) {
            // Stopping the timer keeps a hand-over that is due from firing during teardown.
            Form_Update->Timer1->stop();
            // Opening the gate lets any held reply end, so the download thread can finish before
            // the window is deleted.
            server_->Open();
            WaitForDownloadThread();
        }
    }
    // Deleting the main window must take the update window with it. The QVERIFY below checks that
    // Form_Update is null afterwards.
    delete main_;
    main_ = nullptr;
    QVERIFY(!Form_Update);
    // The server goes only after every client thread has ended.
    delete server_;
    delete urls_;
    delete boxes_;
    delete temp_;
}

void UpdateTest::StartMainWindow(const QString& programPath, const QString& tempDir) {
    // The default temp folder is "tmp" below the test's folder, with a '/' added. A given folder,
    // such as a small disk's mount point, is passed with its '/' already on.
    tempDir_ = tempDir.isEmpty() ? temp_->filePath("tmp") + '/' : tempDir;
    QVERIFY(QDir().mkpath(tempDir_));
    // Owner-only access, 0700. Start refuses a temp folder that others may open, as the "temp
    // folder open to others" row shows.
    QVERIFY(QFile::setPermissions(tempDir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    AppSettings settings = TestSettings(tempDir_);
    settings.serverUrl = serverUrl_;
    settings.counterUrl = server_->Url("/count.php?ff=");
    // The program path may name a file that does not exist; only its folder is made.
    settings.programPath = programPath.isEmpty() ? temp_->filePath("app/tq_toolbox") : programPath;
    QVERIFY(QDir().mkpath(folders::FolderOf(settings.programPath)));
    main_ = new TForm_Main(settings);
    // The hook records the program instead of starting it and reports success, so the hand-over
    // runs to its end without running anything.
    main_->Online->Hooks().StartProgram = [this](const QString& program, QString*) {
        started_.append(program);
        return true;
    };
    main_->Online->Hooks().EndApplication = [this] { ++ended_; };
    // A known position, from which placementAgainstTheMainWindow works out where the update window
    // must go.
    main_->move(40, 30);
    main_->show();
    // The start-up check writes panel 0 too; it ends before any download.
    QTRY_VERIFY_WITH_TIMEOUT((!main_->Online->GetNewThread() || main_->Online->GetNewThread()->isFinished()), kWaitMs);
}

void UpdateTest::StartUpdatersForReal() {
    // Still records each updater, then really starts it detached, so a failed start gives its
    // error reason to the window.
    main_->Online->Hooks().StartProgram = [this](const QString& updater, QString* reason) {
        started_.append(updater);
        return StartDetachedProgram(updater, reason);
    };
}

TForm_Update* UpdateTest::OpenWindow() {
    main_->Online->Lab_AutoUpdateClick(nullptr);
    return Form_Update;
}

void UpdateTest::ClickAutoDownloadLink() {
    // Only the last matching link is clicked, in case the start-up check put up more than one.
    const QList<LinkLabel*> automatic = StatusLinks(*main_, QStringLiteral("自动下载"));
    QVERIFY(!automatic.isEmpty());
    // The click lands at (2, 2), inside the label, whatever its size.
    QTest::mouseClick(automatic.last(), Qt::LeftButton, {}, QPoint(2, 2));
}

void UpdateTest::WaitForDownloadThread() {
    // The thread is either already freed, which leaves the QPointer null, or finished and not yet
    // deleted.
    QTRY_VERIFY_WITH_TIMEOUT(!Form_Update->DLThread || Form_Update->DLThread->isFinished(), kWaitMs);
    QTest::qWait(20);  // its end notice
}

void UpdateTest::percentIsTruncatedInExtendedPrecision_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("percent");
    // 999 of 1000 must give 99: truncation, not rounding, so 100 means every byte came.
    QTest::newRow("999 of 1000") << qint64(999) << qint64(1000) << 99;
    QTest::newRow("all") << qint64(1000) << qint64(1000) << 100;
    QTest::newRow("none") << qint64(0) << qint64(1000) << 0;
    // The row names give what the same sum gives in double precision. The expected column is what
    // DownloadPercent must return, so these two rows tell extended precision from double.
    QTest::newRow("29 of 100: 28 in double precision") << qint64(29) << qint64(100) << 29;
    QTest::newRow("53 of 100: 53 in double precision") << qint64(53) << qint64(100) << 52;
    // 3 GiB of 4 GiB gives 75, so neither count nor size is cut to 32 bits on the way.
    QTest::newRow("beyond 32 bits") << qint64(3) * 1024 * 1024 * 1024 << qint64(4) * 1024 * 1024 * 1024 << 75;
}

void UpdateTest::percentIsTruncatedInExtendedPrecision() {
    QFETCH(qint64, count);
    QFETCH(qint64, size);
    QFETCH(int, percent);
    QCOMPARE(DownloadPercent(count, size), percent);
}

void UpdateTest::windowDeclaration() {
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("自动更新"));
    // The window has a fixed size, shown by its minimum size equal to its maximum.
    QCOMPARE(window->size(), QSize(182, 238));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->Lab_NowVersion->text(), QStringLiteral("1.0"));
    // Timer1 is the 500 ms hand-over timer. It runs only after a finished download.
    QCOMPARE(window->Timer1->interval(), 500);
    QVERIFY(!window->Timer1->isActive());
    QVERIFY(Idle());
    // The tips box is disabled, so the user can read it but not edit it.
    QVERIFY(!window->RE_Tips->isEnabled());
    // The percentage grows to the left: its right edge stays at 174.
    for (const QString& text : {QStringLiteral("5%"), QStringLiteral("100%")}) {
        window->Lab_persent->setText(text);
        // AutoSizeLabel fits the label to its text. The label's x must then change with its width,
        // so its right edge stays at 174.
        AutoSizeLabel(window->Lab_persent);
        QCOMPARE(window->Lab_persent->x() + window->Lab_persent->width(), 174);
    }
    // The headings are not clipped and stay clear of the values at 64; the link fits its line.
    for (QLabel* label : {window->Label1, window->Label2, window->Label3, window->Label4}) {
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
        QVERIFY2(label->geometry().right() < 64, qPrintable(label->text()));
    }
    QVERIFY(window->Lab_Url->fontMetrics().horizontalAdvance(window->Lab_Url->text()) <= window->Lab_Url->width());
    QVERIFY(window->Lab_Url->geometry().right() < window->width());
}

void UpdateTest::passOutcomes_data() {
    QTest::addColumn<bool>("reachable");
    // "%F" is replaced with the URL of /new.exe on this test's server before the row is served.
    QTest::addColumn<QByteArray>("versionIni");  // "%F": fileurl of the served program
    QTest::addColumn<Body>("body");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("latest");    // Lab_LeastVersion
    QTest::addColumn<QString>("fileSize");  // Lab_FileSize
    // versionIniKept is whether ux_ver.ini is in the temp folder at the end. It is false only when
    // nothing could be fetched.
    QTest::addColumn<bool>("versionIniKept");
    const QByteArray newer = "[ver]\r\nver=1.1\r\nfileurl=%F\r\n";
    QTest::newRow("server unreachable") << false << newer << Body::Whole << kTimedOut << "" << "" << false;
    // A ver that is not a usable version leaves "-1.0" in the latest-version label and gives the
    // version error.
    QTest::newRow("ver letters") << true << QByteArray("[ver]\r\nver=abc\r\n") << Body::Whole << kVersionError
                                 << "-1.0" << "" << true;
    QTest::newRow("ver empty") << true << QByteArray("[ver]\r\nver=\r\n") << Body::Whole << kVersionError << "-1.0"
                               << "" << true;
    QTest::newRow("ver -1") << true << QByteArray("[ver]\r\nver=-1\r\n") << Body::Whole << kVersionError << "-1.0"
                            << "" << true;
    QTest::newRow("not an INI") << true << QByteArray("<html>ver=1.1</html>") << Body::Whole << kVersionError
                                << "-1.0" << "" << true;
    // An equal version or a lower one is not downloaded. The latest label shows the served
    // version, and the size stays empty.
    QTest::newRow("equal version") << true << QByteArray("[ver]\r\nver=1.0\r\nfileurl=%F\r\n") << Body::Whole
                                   << kUpToDate << "1.0" << "" << true;
    QTest::newRow("lower version") << true << QByteArray("[ver]\r\nver=0.9\r\nfileurl=%F\r\n") << Body::Whole
                                   << kUpToDate << "0.9" << "" << true;
    // A newer version without a fileurl is a failed download, not a version error.
    QTest::newRow("newer without fileurl") << true << QByteArray("[ver]\r\nver=1.1\r\n") << Body::Whole << kFailed
                                           << "1.1" << "" << true;
    QTest::newRow("1000 of 1000") << true << newer << Body::Whole << kDone << "1.1" << "1000" << true;
    QTest::newRow("600 of 1000") << true << newer << Body::Short << kFailed << "1.1" << "1000" << true;
    QTest::newRow("no length") << true << newer << Body::NoLength << kFailed << "1.1" << "0" << true;
    QTest::newRow("length 0") << true << newer << Body::ZeroLength << kFailed << "1.1" << "0" << true;
    QTest::newRow("404") << true << newer << Body::NotFound << kFailed << "1.1" << "" << true;
    QTest::newRow("206 with all 1000 bytes") << true << newer << Body::Partial << kFailed << "1.1" << "" << true;
    QTest::newRow("over 512 MiB announced") << true << newer << Body::OverBound << kFailed << "1.1" << "" << true;
}

void UpdateTest::passOutcomes() {
    QFETCH(bool, reachable);
    QFETCH(QByteArray, versionIni);
    QFETCH(Body, body);
    QFETCH(QString, tip);
    QFETCH(QString, latest);
    QFETCH(QString, fileSize);
    QFETCH(bool, versionIniKept);
    // QByteArray::replace works in place, so the offer gets the row's INI with the real URL in it.
    offer_.Set(versionIni.replace("%F", server_->Url("/new.exe").toLatin1()), body);
    // Changed before StartMainWindow, which copies serverUrl_ into the settings.
    if (!reachable) serverUrl_ = QStringLiteral("http://127.0.0.1:9/");
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    // Counts every timeout of Timer1, so the test can check that it fires only once.
    QSignalSpy fired(window->Timer1, &QTimer::timeout);
    window->Btn_Start->click();
    // While a pass runs, only Stop is enabled.
    QVERIFY(!window->Btn_Start->isEnabled() && window->Btn_Stop->isEnabled());
    WaitForDownloadThread();
    QCOMPARE(Tip(), tip);
    QVERIFY(Idle());
    // Whatever its outcome, a pass's thread is freed once it has finished.
    QTRY_VERIFY(window->DLThread.isNull());
    QCOMPARE(window->Lab_LeastVersion->text(), latest);
    QCOMPARE(window->Lab_FileSize->text(), fileSize);
    QCOMPARE(QFile::exists(TempPath("ux_ver.ini")), versionIniKept);
    const bool done = tip == kDone;
    // The downloaded program and the hand-off INI exist only after a finished pass. Every failure
    // leaves neither.
    QCOMPARE(QFile::exists(TempPath("ux_tools_new.exe")), done);
    QCOMPARE(QFile::exists(TempPath(handoff::kIniName)), done);
    QCOMPARE(window->Timer1->isActive(), done);
    if (!done) return;
    QCOMPARE(window->ProgressBar1->value(), 100);
    QCOMPARE(window->Lab_persent->text(), QStringLiteral("100%"));
    QCOMPARE(window->Lab_Downloaded->text(), QStringLiteral("1000"));
    // The main window's panel 0 also shows the last percentage the thread reported.
    QCOMPARE(Panel0(), QStringLiteral("  版本:V1.0  新版下载中100%...."));
    QCOMPARE(ReadAll(TempPath("ux_tools_new.exe")), Program());
    // The downloaded program is owner-only and runnable, 0700.
    QCOMPARE(ModeOf(TempPath("ux_tools_new.exe")), mode_t(0700));
    // The timer fires once, 500 ms on, and hands over.
    QVERIFY(fired.wait(2000));
    // After the first timeout, 700 ms is more than one more 500 ms interval, so a second firing
    // would be counted.
    QTest::qWait(700);
    QCOMPARE(fired.size(), 1);
    QVERIFY(!window->Timer1->isActive());
    QCOMPARE(boxes_->boxes.size(), 1);
    QCOMPARE(boxes_->boxes[0].kind, BoxKind::HandOver);
    QCOMPARE(boxes_->boxes[0].caption, QStringLiteral("提示"));
    QCOMPARE(boxes_->boxes[0].text, QStringLiteral("为完成更新,程序将关闭并自动重新启动!"));
    // The hand-over box belongs to the main window, not to the update window.
    QCOMPARE(boxes_->boxes[0].owner, main_);
    const QString updater = TempPath(QStringLiteral("自动更新.exe"));
    QCOMPARE(started_, QStringList{updater});
    QCOMPARE(ended_, 1);
    // The updater written to the temp folder is byte for byte the embedded EXE/UPDATE resource.
    QCOMPARE(ReadAll(updater), resources::Find("EXE", "UPDATE").value());
    QCOMPARE(ModeOf(updater), mode_t(0700));
}

void UpdateTest::percentShownWhileTheLastByteWaits() {
    offer_.Set(NewerIni(), Body::Held999);
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    // With the last byte held back, the labels show the 999 bytes that came.
    QTRY_COMPARE_WITH_TIMEOUT(window->Lab_Downloaded->text(), QStringLiteral("999"), kWaitMs);
    // 999 of 1000 shows 99%, not 100%, while one byte is still missing.
    QCOMPARE(window->Lab_persent->text(), QStringLiteral("99%"));
    QCOMPARE(window->ProgressBar1->value(), 99);
    QCOMPARE(Panel0(), QStringLiteral("  版本:V1.0  新版下载中99%...."));
    QCOMPARE(Tip(), QStringLiteral("下载中..."));
    QVERIFY(!QFile::exists(TempPath("ux_tools_new.exe")));  // nothing reaches the disk before the check
    server_->Open();
    WaitForDownloadThread();
    QCOMPARE(Tip(), kDone);
    QCOMPARE(window->Lab_persent->text(), QStringLiteral("100%"));
}

// At 64 kB/s the bar moves within 0.5 s of the transfer's start and then at
// least every 0.5 s, although no megabyte ever comes together.
void UpdateTest::throttledTransferMovesTheBar() {
    offer_.Set(NewerIni(), Body::Throttled);
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    QElapsedTimer clock;
    std::vector<qint64> moves;  // ms since "下载中..."
    // The clock starts when the tip turns to the transfer text, so each move is timed from the
    // transfer's start and not from the version check.
    const auto tips = connect(window->RE_Tips, &QTextEdit::textChanged, this, [&] {
        if (window->RE_Tips->toPlainText() == QStringLiteral("下载中...")) clock.start();
    });
    const auto bar = connect(window->ProgressBar1, &QProgressBar::valueChanged, this, [&](int value) {
        // Each rise of the bar above zero is recorded as the time since the transfer began.
        if (clock.isValid() && value > 0) moves.push_back(clock.elapsed());
    });
    window->Btn_Start->click();
    WaitForDownloadThread();
    disconnect(tips);
    disconnect(bar);
    QCOMPARE(Tip(), kDone);
    QCOMPARE(window->ProgressBar1->value(), 100);
    QVERIFY(!moves.empty());
    // Starting from 0 makes the first move count too, so it must come within 500 ms of the
    // transfer's start. Slack stretches every bound in sanitizer builds.
    qint64 last = 0;
    for (const qint64 at : moves) {
        QVERIFY2(at - last <= Slack(500), qPrintable(QString("%1 ms after %2 ms").arg(at).arg(last)));
        last = at;
    }
}

// A transfer that the server cuts shows the bytes that came; they stay, on
// the labels and the bar, until the next pass's own progress replaces them.
void UpdateTest::cutTransferShowsWhatCameUntilTheNextPassReplacesIt() {
    offer_.Set(NewerIni(), Body::Short);
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    WaitForDownloadThread();
    QCOMPARE(Tip(), kFailed);
    // The announced 1000 stays on the size label, while the labels and the bar show the 600 bytes
    // that came: 60%.
    QCOMPARE(window->Lab_FileSize->text(), QStringLiteral("1000"));
    QCOMPARE(window->Lab_Downloaded->text(), QStringLiteral("600"));
    QCOMPARE(window->Lab_persent->text(), QStringLiteral("60%"));
    QCOMPARE(window->ProgressBar1->value(), 60);
    // The second pass is gated at its version check, which keeps it there while the old figures
    // are checked.
    offer_.Set(NewerIni(), Body::Whole, true);
    window->Btn_Start->click();
    QTRY_COMPARE_WITH_TIMEOUT(Tip(), QStringLiteral("检测新版中..."), kWaitMs);
    QCOMPARE(window->Lab_FileSize->text(), QStringLiteral("1000"));
    QCOMPARE(window->Lab_Downloaded->text(), QStringLiteral("600"));
    QCOMPARE(window->Lab_persent->text(), QStringLiteral("60%"));
    QCOMPARE(window->ProgressBar1->value(), 60);
    // Once the gate opens, the second pass's own progress replaces the old figures.
    server_->Open();
    WaitForDownloadThread();
    QCOMPARE(Tip(), kDone);
    QCOMPARE(window->Lab_Downloaded->text(), QStringLiteral("1000"));
}

void UpdateTest::focusComesBackToStartAfterThePass_data() {
    QTest::addColumn<bool>("stopped");
    QTest::newRow("the download ends") << false;
    QTest::newRow("the download is stopped") << true;
}

// Started from the keyboard, a pass ends with the focus on Start again, not
// on "隐藏", where the disabled buttons pushed it: Enter pressed once more
// must not hide the window.
void UpdateTest::focusComesBackToStartAfterThePass() {
    QFETCH(bool, stopped);
    // A stopped pass needs a held transfer to stop. A pass left to end uses the short reply, which
    // fails at once.
    offer_.Set(NewerIni(), stopped ? Body::HeldHalfway : Body::Short);
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    // Key presses go to the focus widget only in the active window.
    QApplication::setActiveWindow(window);
    window->Btn_Start->setFocus(Qt::TabFocusReason);
    // Space on a focused button clicks it, just as a user starting from the keyboard would.
    QTest::keyClick(window->Btn_Start, Qt::Key_Space);
    QVERIFY(!window->Btn_Start->isEnabled());
    if (stopped) {
        QTRY_COMPARE_WITH_TIMEOUT(window->Lab_Downloaded->text(), QStringLiteral("500"), kWaitMs);
        // Once Start is disabled, the focus moves on to Stop, so the next Space press stops the
        // pass.
        QCOMPARE(window->focusWidget(), window->Btn_Stop);
        QTest::keyClick(window->Btn_Stop, Qt::Key_Space);
        server_->Open();
    }
    WaitForDownloadThread();
    QVERIFY(Idle());
    // After the pass, the focus must be on Start again, not on the next button still enabled.
    QCOMPARE(window->focusWidget(), window->Btn_Start);
    QVERIFY(window->isVisible());
}

void UpdateTest::stopDuringTheTransfer_data() {
    QTest::addColumn<bool>("stalled");
    QTest::newRow("data still coming") << false;
    QTest::newRow("stalled transfer") << true;
}

void UpdateTest::stopDuringTheTransfer() {
    QFETCH(bool, stalled);
    offer_.Set(NewerIni(), Body::HeldHalfway);
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->Lab_Downloaded->text(), QStringLiteral("500"), kWaitMs);
    window->Btn_Stop->click();
    // While the stop is under way, both buttons are disabled, so no second pass can start.
    QVERIFY(!window->Btn_Start->isEnabled() && !window->Btn_Stop->isEnabled());
    QElapsedTimer clock;
    clock.start();
    // In the stalled row the gate stays shut, so the thread must end without any more data from
    // the server.
    if (!stalled) server_->Open();
    QTRY_VERIFY_WITH_TIMEOUT(!window->DLThread || window->DLThread->isFinished(), kWaitMs);
    // The stop must end the thread within 2.5 s either way, even while the server sends nothing.
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(20);
    QCOMPARE(Tip(), kStopped);
    QCOMPARE(Panel0(), kStopStatus);
    QVERIFY(Idle());
    // The labels and the bar keep the 500 of 1000 they last showed.
    QCOMPARE(window->Lab_persent->text(), QStringLiteral("50%"));  // the bar and labels keep their last values
    QVERIFY(!QFile::exists(TempPath("ux_tools_new.exe")));
    QVERIFY(!QFile::exists(TempPath(handoff::kIniName)));
    QVERIFY(!window->Timer1->isActive());
}

void UpdateTest::stopDuringTheVersionCheck_data() {
    QTest::addColumn<QByteArray>("versionIni");
    QTest::addColumn<QString>("tip");
    // Stopped during the version check, a reply with no newer version still ends with the
    // up-to-date tip.
    QTest::newRow("no newer version: its own tip") << QByteArray("[ver]\r\nver=1.0\r\n") << kUpToDate;
    // An empty versionIni selects NewerIni. The stop then cuts the pass at its first transfer
    // event, which gives the stop tip and the stop status.
    QTest::newRow("newer: cut at the first transfer event") << QByteArray() << kStopped;
}

void UpdateTest::stopDuringTheVersionCheck() {
    QFETCH(QByteArray, versionIni);
    QFETCH(QString, tip);
    offer_.Set(versionIni.isEmpty() ? NewerIni() : versionIni, Body::Whole, true);
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    QTRY_COMPARE_WITH_TIMEOUT(Tip(), QStringLiteral("检测新版中..."), kWaitMs);
    window->Btn_Stop->click();
    // Stopping: no second thread can start until this one has ended.
    QVERIFY(!window->Btn_Start->isEnabled() && !window->Btn_Stop->isEnabled());
    // A QPointer becomes null when the thread is deleted, which shows that the stopped thread was
    // freed.
    const QPointer<TDLThread> thread = window->DLThread;
    server_->Open();
    WaitForDownloadThread();
    // The stopped thread ran to its end and was freed; no other took its place.
    QTRY_VERIFY(thread.isNull());
    QVERIFY(window->DLThread.isNull());
    QCOMPARE(Tip(), tip);
    QVERIFY(Idle());
    QVERIFY(!QFile::exists(TempPath("ux_tools_new.exe")));
    // Panel 0 reads the stop status only in the row where a transfer was cut.
    QCOMPARE(Panel0() == kStopStatus, tip == kStopped);
}

void UpdateTest::stopAtTheLastEventStillHandsOver() {
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    // Stop comes while the last progress event is being shown.
    connect(window->ProgressBar1, &QProgressBar::valueChanged, window, [window](int value) {
        if (value == 100) window->Btn_Stop->click();
    });
    window->Btn_Start->click();
    WaitForDownloadThread();
    QCOMPARE(Tip(), kDone);
    QVERIFY(Idle());
    QCOMPARE(ReadAll(TempPath("ux_tools_new.exe")), Program());
    QVERIFY(QFile::exists(TempPath(handoff::kIniName)));
    // The hand-over timer still runs: a stop this late does not take back a finished download.
    QVERIFY(window->Timer1->isActive());
}

void UpdateTest::stopAtOnceAfterStart() {
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    // Kept so the test can check that this thread is freed and that the next Start makes another.
    const QPointer<TDLThread> first = window->DLThread;
    window->Btn_Stop->click();
    QVERIFY(!window->Btn_Start->isEnabled() && !window->Btn_Stop->isEnabled());
    WaitForDownloadThread();
    // Either the body never began (nothing shown) or the download's first event cut it.
    QVERIFY2(Tip().isEmpty() || Tip() == kStopped, qPrintable(Tip()));
    QVERIFY(Idle());
    QVERIFY(!QFile::exists(TempPath("ux_tools_new.exe")));
    QVERIFY(!window->Timer1->isActive());
    // The ended one is freed, and the next start is a thread of its own.
    QTRY_VERIFY(first.isNull());
    window->Btn_Start->click();
    QVERIFY(window->DLThread);
    WaitForDownloadThread();
    QCOMPARE(Tip(), kDone);
}

void UpdateTest::handOffIniBytes_data() {
    QTest::addColumn<QString>("programName");
    // A null before means no INI exists before the pass. The existing row gives its own bytes.
    QTest::addColumn<QByteArray>("before");  // nullptr: no INI
    QTest::addColumn<QByteArray>("after");   // "%T": the program path in GBK
    QTest::newRow("new INI") << "app/tq_toolbox" << QByteArray()
                             << QByteArray("[update]\r\nFileName=ux_tools_new.exe\r\nTargetName=%T\r\n");
    QTest::newRow("Chinese path in GBK") << QStringLiteral("应用/Telbrisk工具箱.exe") << QByteArray()
                                         << QByteArray("[update]\r\nFileName=ux_tools_new.exe\r\nTargetName=%T\r\n");
    // An existing INI keeps its comment, its other sections and its other keys. Its keys keep
    // their order. A key written as "TargetName = " is found and rewritten without the blanks.
    QTest::newRow("existing INI updated in place")
        << "app/tq_toolbox"
        << QByteArray("; kept\r\n[other]\r\nkey=value\r\n[update]\r\nTargetName = /old/place\r\nExtra=1\r\n"
                      "FileName=old.exe\r\n")
        << QByteArray("; kept\r\n[other]\r\nkey=value\r\n[update]\r\nTargetName=%T\r\nExtra=1\r\n"
                      "FileName=ux_tools_new.exe\r\n");
}

void UpdateTest::handOffIniBytes() {
    QFETCH(QString, programName);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QString program = temp_->filePath(programName);
    StartMainWindow(program);
    if (!before.isNull()) WriteAll(TempPath(handoff::kIniName), before);
    // Stands for the file of an earlier pass, which this pass must replace.
    WriteAll(TempPath("ux_tools_new.exe"), "an earlier pass");
    // As an updater copying the earlier file holds it: it must stay whole.
    QFile earlier(TempPath("ux_tools_new.exe"));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    // Taken after the earlier file is written, so it already lists that file.
    const QStringList entriesBefore = QDir(tempDir_).entryList(QDir::Files | QDir::Hidden);
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    WaitForDownloadThread();
    QCOMPARE(Tip(), kDone);
    // TargetName holds the program path in GBK, which the Chinese-path row tests.
    QCOMPARE(ReadAll(TempPath(handoff::kIniName)), after.replace("%T", EncodeGbk(program)));
    QCOMPARE(ReadAll(TempPath("ux_tools_new.exe")), Program());
    QCOMPARE(earlier.readAll(), QByteArray("an earlier pass"));
    // No file written on the way is left beside them.
    QStringList entries = QDir(tempDir_).entryList(QDir::Files | QDir::Hidden);
    entries.removeOne("ux_ver.ini");
    if (before.isNull()) entries.removeOne(handoff::kIniName);
    // After ux_ver.ini and a newly made INI are taken away, only the files that were there before
    // remain. No temporary file of the pass is left.
    QCOMPARE(entries, entriesBefore);
}

void UpdateTest::failuresThatMustNotHandOver_data() {
    // A folder made at a file's path makes writing that file fail.
    QTest::addColumn<QString>("blocked");  // a folder where the pass writes a file
    QTest::addColumn<QString>("programName");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("newFileLeft");  // written before the failure, it stays
    const QString app = "app/tq_toolbox";
    // When ux_ver.ini cannot be written, no version is known, so the latest label stays empty.
    QTest::newRow("ux_ver.ini cannot be written") << "ux_ver.ini" << app << "" << false;
    QTest::newRow("new-version file cannot be written") << "ux_tools_new.exe" << app << "1.1" << false;
    // When the hand-off INI cannot be written, the program written before it stays, and nothing is
    // handed over.
    QTest::newRow("hand-off INI cannot be written") << handoff::kIniName << app << "1.1" << true;
}

void UpdateTest::failuresThatMustNotHandOver() {
    QFETCH(QString, blocked);
    QFETCH(QString, programName);
    QFETCH(QString, latest);
    QFETCH(bool, newFileLeft);
    StartMainWindow(temp_->filePath(programName));
    if (!blocked.isEmpty()) QVERIFY(QDir().mkpath(TempPath(blocked)));
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    WaitForDownloadThread();
    QCOMPARE(Tip(), kFailed);
    QVERIFY(Idle());
    QCOMPARE(window->Lab_LeastVersion->text(), latest);
    QVERIFY(!window->Timer1->isActive());
    // isFile, not exists, since in one row the blocking folder is at the INI's own path.
    QVERIFY(!QFileInfo(TempPath(handoff::kIniName)).isFile());
    QCOMPARE(QFileInfo(TempPath("ux_tools_new.exe")).isFile(), newFileLeft);
    // Waits past one 500 ms timer interval, so a late hand-over would show up as a box or a
    // started program.
    QTest::qWait(700);
    QVERIFY(boxes_->boxes.isEmpty());
    QVERIFY(started_.isEmpty());
}

// A reply of exactly the announced length that this machine cannot run (an
// error page, a captive portal's login page, another machine's build) is
// never written or handed over.
void UpdateTest::onlyAProgramForThisMachineIsHandedOver_data() {
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QString>("tip");
    QByteArray page = "<!DOCTYPE html>\r\n<html><head><title>Login</title></head><body>Wi-Fi login</body></html>";
    // Padded with blanks to exactly 1000 bytes, so the length matches what is announced and only
    // the content can be refused.
    page = page.leftJustified(1000, ' ');
    QTest::newRow("HTML page of the announced length") << page << kFailed;
    QTest::newRow("ELF for another machine") << ProgramForAnotherMachine() << kFailed;
    QTest::newRow("ELF for this machine") << Program() << kDone;
    QTest::newRow("script") << QByteArray("#!/bin/sh\nexec true\n") << kDone;
    // The updater program from the build folder, named by TQ_BUILD_DIR, serves as a real
    // executable of this machine.
    const QByteArray built = ReadAll(qEnvironmentVariable("TQ_BUILD_DIR") + "/updater/update");
    QVERIFY(!built.isEmpty());
    QTest::newRow("a real program, whole") << built << kDone;
    // Cut to half, the real program has the right start but not its whole body, and it is refused.
    QTest::newRow("a real program cut short") << built.left(built.size() / 2) << kFailed;
    // A shared library is an ELF file for this machine but not a program, and it is refused.
    const QByteArray library = ReadAll(LoadedLibraryPath("libz.so.1"));
    QVERIFY(!library.isEmpty());
    QTest::newRow("a shared library (libz.so.1)") << library << kFailed;
}

void UpdateTest::onlyAProgramForThisMachineIsHandedOver() {
    QFETCH(QByteArray, served);
    QFETCH(QString, tip);
    // Only the bytes change; the offer still announces their exact length.
    offer_.SetProgram(served);
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    WaitForDownloadThread();
    QCOMPARE(Tip(), tip);
    QVERIFY(Idle());
    // The size label shows the announced length even when the content is refused.
    QCOMPARE(window->Lab_FileSize->text(), QString::number(served.size()));
    const bool done = tip == kDone;
    // A refused reply is never written, so ReadAll finds no file and gives an empty array.
    QCOMPARE(ReadAll(TempPath("ux_tools_new.exe")), done ? served : QByteArray());
    QCOMPARE(QFile::exists(TempPath(handoff::kIniName)), done);
    QCOMPARE(window->Timer1->isActive(), done);
    if (done) return;
    QTest::qWait(700);
    QVERIFY(boxes_->boxes.isEmpty());
    QVERIFY(started_.isEmpty());
    QCOMPARE(ended_, 0);
}

// What the download could never hand over is refused when Start is pressed:
// at once, with the tip that this copy cannot update itself (nothing was
// downloaded, so no failure tip), no thread, no request, nothing written.
void UpdateTest::startRefusesWhatCouldNotBeHandedOver_data() {
    QTest::addColumn<QString>("programName");  // below the test's folder
    // With "none", the temp folder is taken away after the window has started. With "open", others
    // may read and enter it.
    QTest::addColumn<QString>("temp");         // "", "none" or "open": the temp folder
    // The read-only rows need a user other than root, since root may write there anyway.
    QTest::addColumn<QString>("readOnly");     // "", "file" or "folder": what this user cannot write
    QTest::addColumn<bool>("refused");
    const QString app = "app/tq_toolbox";
    QTest::newRow("path GBK cannot spell") << QStringLiteral("app/\U0001F600/tq_toolbox") << "" << "" << true;
    QTest::newRow("LF in the path") << "app/notes.txt\n/tq_toolbox" << "" << "" << true;
    QTest::newRow("CR in the path") << "app/notes.txt\r/tq_toolbox" << "" << "" << true;
    QTest::newRow("path ending in a blank") << "app/tq_toolbox " << "" << "" << true;
    QTest::newRow("path ending in a tab") << "app/tq_toolbox\t" << "" << "" << true;
    // 2048 bytes of GBK is refused and 2047 is taken, so the limit falls between them.
    QTest::newRow("path of 2,048 bytes") << "2048" << "" << "" << true;
    QTest::newRow("path of 2,047 bytes") << "2047" << "" << "" << false;
    QTest::newRow("no private temp folder") << app << "none" << "" << true;
    QTest::newRow("temp folder open to others") << app << "open" << "" << true;
    QTest::newRow("program folder read-only") << app << "" << "folder" << true;
    QTest::newRow("program file read-only") << app << "" << "file" << true;
    QTest::newRow("program file and folder writable") << app << "" << "" << false;
}

void UpdateTest::startRefusesWhatCouldNotBeHandedOver() {
    QFETCH(QString, programName);
    QFETCH(QString, temp);
    QFETCH(QString, readOnly);
    QFETCH(bool, refused);
    if (!readOnly.isEmpty() && geteuid() == 0) QSKIP("root may write any file and folder; run as another user");
    const bool byLength = programName == "2047" || programName == "2048";
    // The length rows build a path of exactly that many GBK bytes. The other rows name a path
    // below the test's folder.
    const QString program =
        byLength ? PathOfLength(temp_->path() + "/app", programName.toInt()) : temp_->filePath(programName);
    // Checks that the helper met the length exactly, since the row must sit right at the limit.
    if (byLength) QCOMPARE(EncodeGbk(program).size(), programName.toInt());
    StartMainWindow(program);
    std::optional<FolderAway> noTemp;
    // The FolderAway lives to the end of the test, so the folder is back before cleanup.
    if (temp == "none") noTemp.emplace(temp_->filePath("tmp"));
    // 0x7755 in Qt's permission flags is read, write and run for the owner (0x7000, with its
    // 0x0700 twin), with read and run for the group (0x0050) and for others (0x0005).
    if (temp == "open") QVERIFY(QFile::setPermissions(tempDir_, QFile::Permissions(0x7755)));
    const QString folder = folders::FolderOf(program);
    // The read-only file row needs a program file that exists before it loses its write
    // permission.
    if (readOnly == "file") WriteAll(program, "#!/bin/sh\n");
    // Read and run for the owner and the group, with no write for anyone.
    const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    if (!readOnly.isEmpty()) QVERIFY(QFile::setPermissions(readOnly == "file" ? program : folder, readable));
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    if (refused) {
        // The tip is set at once by the click itself, with no wait for any thread.
        QCOMPARE(Tip(), kCannotUpdate);
        QVERIFY(Idle());
        QVERIFY(!window->DLThread);
        QTest::qWait(700);
        // No version was checked, so the latest label stays empty.
        QCOMPARE(window->Lab_LeastVersion->text(), QString());
        // No request was made and nothing was written in the temp folder.
        QVERIFY(!QFile::exists(TempPath("ux_ver.ini")));
        QVERIFY(!QFile::exists(TempPath("ux_tools_new.exe")));
        QVERIFY(!QFile::exists(TempPath(handoff::kIniName)));
        QVERIFY(boxes_->boxes.isEmpty());
        QVERIFY(started_.isEmpty());
    } else {
        WaitForDownloadThread();
        QCOMPARE(Tip(), kDone);
        QCOMPARE(ReadAll(TempPath(handoff::kIniName)),
                 "[update]\r\nFileName=ux_tools_new.exe\r\nTargetName=" + EncodeGbk(program) + "\r\n");
    }
    // Write permission comes back on the folder, so QTemporaryDir can remove it. A read-only file
    // inside a writable folder can still be removed.
    if (!readOnly.isEmpty()) QVERIFY(QFile::setPermissions(folder, readable | QFile::WriteOwner));
}

void UpdateTest::handOverComesWhileHidden() {
    offer_.Set(NewerIni(), Body::HeldHalfway);
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->Lab_Downloaded->text(), QStringLiteral("500"), kWaitMs);
    // Hiding only hides: the thread goes on, and the hand-over comes anyway.
    window->Btn_Hide->click();
    QVERIFY(window->isHidden());
    server_->Open();
    QTRY_COMPARE_WITH_TIMEOUT(boxes_->boxes.size(), 1, kWaitMs);
    QVERIFY(window->isHidden());
    QCOMPARE(boxes_->boxes[0].kind, BoxKind::HandOver);
    QCOMPARE(started_.size(), 1);
    QCOMPARE(ended_, 1);
    // Shown again, it keeps what it showed.
    main_->Online->Lab_AutoUpdateClick(nullptr);
    QCOMPARE(Form_Update, window);
    QCOMPARE(Tip(), kDone);
    QCOMPARE(window->Lab_Downloaded->text(), QStringLiteral("1000"));
}

void UpdateTest::unwritableUpdaterIsReportedAndNothingStarts() {
    StartMainWindow();
    const QString updater = TempPath(QStringLiteral("自动更新.exe"));
    // A folder at the updater's path makes writing the updater fail after the hand-over box.
    QVERIFY(QDir().mkpath(updater));
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    QTRY_COMPARE_WITH_TIMEOUT(boxes_->boxes.size(), 2, kWaitMs);
    QCOMPARE(boxes_->boxes[0].kind, BoxKind::HandOver);
    QCOMPARE(boxes_->boxes[1].kind, BoxKind::Error);
    QVERIFY2(boxes_->boxes[1].text.contains(updater), qPrintable(boxes_->boxes[1].text));
    QVERIFY(started_.isEmpty());
    QCOMPARE(ended_, 0);
    QVERIFY(Idle());
    QVERIFY(!window->Timer1->isActive());
    QTest::qWait(700);
    // Nothing is retried: no third box comes after another timer interval.
    QCOMPARE(boxes_->boxes.size(), 2);  // nothing is retried
}

void UpdateTest::linksInTheTempFolderAreReplaced_data() {
    QTest::addColumn<QString>("name");  // the file of the update at whose path a link stands
    QTest::addColumn<bool>("dangling");
    // One pair of rows for each file the update writes: one link to a real file and one link to a
    // missing target.
    for (const char* name : {"ux_ver.ini", "ux_tools_new.exe", "自动更新.exe"}) {
        QTest::addRow("%s, a link to a file", name) << QString::fromUtf8(name) << false;
        QTest::addRow("%s, a link to nothing", name) << QString::fromUtf8(name) << true;
    }
}

// A link put in the temp folder at the path of a file that the update
// writes is replaced by that file: its target keeps its bytes and mode (it is
// not made runnable), or is not made, and the update is handed over.
void UpdateTest::linksInTheTempFolderAreReplaced() {
    QFETCH(QString, name);
    QFETCH(bool, dangling);
    StartMainWindow();
    const QString target = temp_->filePath("target");
    if (!dangling) {
        WriteAll(target, "kept");
        // Mode 0600, so the test can show that the target is not made runnable.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    }
    QVERIFY(QFile::link(target, TempPath(name)));
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    WaitForDownloadThread();
    QCOMPARE(Tip(), kDone);
    QTRY_COMPARE_WITH_TIMEOUT(started_.size(), 1, kWaitMs);
    QCOMPARE(boxes_->boxes.size(), 1);
    // The path holds a plain file now, not a link that was followed.
    QVERIFY(!QFileInfo(TempPath(name)).isSymLink());
    QCOMPARE(ReadAll(TempPath("ux_tools_new.exe")), Program());
    QCOMPARE(ReadAll(TempPath(QStringLiteral("自动更新.exe"))), resources::Find("EXE", "UPDATE").value());
    if (dangling) {
        // A dangling link is replaced, and its target is never created.
        QVERIFY(!QFileInfo::exists(target));
        return;
    }
    QCOMPARE(ReadAll(target), QByteArray("kept"));
    QCOMPARE(ModeOf(target), mode_t(0600));
}

// A write that fails in the temp folder leaves no part of its file and no
// temporary file: on a small disk of its own (root only), and under a limit
// on the size of the files this process writes (for any user).
void UpdateTest::writesOnAFullDiskLeaveNoPart_data() {
    QTest::addColumn<qint64>("programBytes");
    // leftBytes is the free room Fill leaves on the small disk before Start. -1 leaves the disk as
    // mounted.
    QTest::addColumn<qint64>("leftBytes");  // free room left before Start; -1: the disk as it is
    QTest::addColumn<qint64>("fileLimit");  // the largest file the process may write; -1: a small disk instead
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QStringList>("kept");  // the files of the pass that stay
    const QStringList handOff{"ux_tools_new.exe", "ux_ver.ini", handoff::kIniName};
    // 12 MiB cannot fit on 8 MiB. The version file is written first and stays, and no part of the
    // program remains.
    QTest::newRow("new-version file of 12 MiB on an 8 MiB disk")
        << (qint64(12) << 20) << qint64(-1) << qint64(-1) << kFailed << QStringList{"ux_ver.ini"};
    QTest::newRow("ux_ver.ini on a full disk") << qint64(1000) << qint64(0) << qint64(-1) << kFailed << QStringList{};
    // With 64 KiB left, the 1000-byte program and the INIs fit, but the updater, written last,
    // does not. The download is done, yet the hand-over fails with an error box.
    QTest::newRow("自动更新.exe on a nearly full disk")
        << qint64(1000) << qint64(64 * 1024) << qint64(-1) << kDone << handOff;
    QTest::newRow("new-version file over the file size limit")
        << qint64(64 * 1024) << qint64(-1) << qint64(16 * 1024) << kFailed << QStringList{"ux_ver.ini"};
    // A limit of 16 bytes is too small even for ux_ver.ini, so no file of the pass stays.
    QTest::newRow("ux_ver.ini over the file size limit")
        << qint64(1000) << qint64(-1) << qint64(16) << kFailed << QStringList{};
    QTest::newRow("自动更新.exe over the file size limit")
        << qint64(1000) << qint64(-1) << qint64(64 * 1024) << kDone << handOff;
}

void UpdateTest::writesOnAFullDiskLeaveNoPart() {
    QFETCH(qint64, programBytes);
    QFETCH(qint64, leftBytes);
    QFETCH(qint64, fileLimit);
    QFETCH(QString, tip);
    QFETCH(QStringList, kept);
    const bool onDisk = fileLimit < 0;
    // Made for every row, but used only when onDisk. Mounting needs root, so a row without a limit
    // skips when the disk cannot be mounted.
    SmallTmpfs disk("size=8m,mode=0700");
    if (onDisk && !disk.mounted()) QSKIP(SmallTmpfs::kCannotMount);
    offer_.SetProgram(SmallElf(programBytes));
    StartMainWindow({}, onDisk ? disk.path() + '/' : QString());
    if (leftBytes >= 0) QVERIFY(disk.Fill(leftBytes));
    const QStringList entriesBefore = QDir(tempDir_).entryList(QDir::Files | QDir::Hidden);
    // Measured after Fill, so the last check shows that every block a failed write took is free
    // again.
    const qint64 freeBefore = disk.FreeBytes();
    std::optional<FileSizeLimit> limit;
    // The limit starts just before Start and covers every write of the pass.
    if (!onDisk) limit.emplace(fileLimit);
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    WaitForDownloadThread();
    QCOMPARE(Tip(), tip);
    QVERIFY(Idle());
    const QString updater = TempPath(QStringLiteral("自动更新.exe"));
    // A full disk fails with ENOSPC and the size limit with EFBIG. The error box must carry the
    // text of the one that happened.
    const char* reason = onDisk ? "No space left on device" : "File too large";
    if (tip == kDone) {
        QTRY_COMPARE_WITH_TIMEOUT(boxes_->boxes.size(), 2, kWaitMs);
        QCOMPARE(boxes_->boxes[1].kind, BoxKind::Error);
        QVERIFY2(boxes_->boxes[1].text.contains(updater), qPrintable(boxes_->boxes[1].text));
        QVERIFY2(boxes_->boxes[1].text.contains(reason), qPrintable(boxes_->boxes[1].text));
        QVERIFY(!window->Timer1->isActive());
    }
    QTest::qWait(700);
    // The limit ends before the test lists and removes files.
    limit.reset();
    QCOMPARE(ended_, 0);
    QVERIFY(started_.isEmpty());
    QStringList entries = QDir(tempDir_).entryList(QDir::Files | QDir::Hidden);
    // Each kept file must be there and is taken off the list. What is left must match the listing
    // from before Start.
    for (const QString& name : kept) QVERIFY2(entries.removeOne(name), qPrintable(name));
    QCOMPARE(entries, entriesBefore);
    // Removing the kept files should bring the free room back to what it was, which shows that no
    // hidden part is left.
    for (const QString& name : kept) QVERIFY(QFile::remove(TempPath(name)));
    if (onDisk) QCOMPARE(disk.FreeBytes(), freeBefore);
}

// With room for the hand-off's first key but not for both (a file-size
// limit, as a disk with a few pages free), the hand-off INI holds both keys
// or its old text, never a FileName without its TargetName.
void UpdateTest::handOffIniIsWrittenInOneStep_data() {
    QTest::addColumn<QByteArray>("before");  // nullptr: no INI
    QTest::newRow("no INI before") << QByteArray();
    QTest::newRow("an earlier hand-off") << QByteArray("[update]\r\nFileName=old.exe\r\nTargetName=/old/place\r\n");
}

void UpdateTest::handOffIniIsWrittenInOneStep() {
    QFETCH(QByteArray, before);
    // A 10-byte script passes the program check and fits under the 128-byte limit.
    offer_.SetProgram("#!/bin/sh\n");
    // A 200-byte program name makes the TargetName line far longer than the limit. "[update]\r\n"
    // and the FileName line come to 37 bytes, which fit, while both keys together do not.
    StartMainWindow(temp_->filePath("app/" + QString(200, 'p')));
    const QString ini = TempPath(handoff::kIniName);
    if (!before.isNull()) WriteAll(ini, before);
    const QStringList entriesBefore = QDir(tempDir_).entryList(QDir::Files | QDir::Hidden);
    TForm_Update* window = OpenWindow();
    {
        // Scoped to the pass, so the checks and cleanup write without the limit.
        const FileSizeLimit limit(128);
        window->Btn_Start->click();
        WaitForDownloadThread();
    }
    QCOMPARE(Tip(), kFailed);
    QCOMPARE(QFile::exists(ini), !before.isNull());
    // Either the INI is unchanged or it does not exist, in which case ReadAll gives the null array
    // that before holds.
    QCOMPARE(ReadAll(ini), before);
    QTest::qWait(700);
    QVERIFY(started_.isEmpty());
    // The pass's files and nothing temporary.
    QStringList entries = QDir(tempDir_).entryList(QDir::Files | QDir::Hidden);
    // The version file and the program came through under the limit; only the INI failed. No
    // temporary file of it is left.
    QVERIFY(entries.removeOne("ux_ver.ini") && entries.removeOne("ux_tools_new.exe"));
    QCOMPARE(entries, entriesBefore);
}

// The updater is written but cannot start: the temp folder on a disk whose
// programs cannot run (root only), or the updater's run permission taken
// away between its write and its start (any user). That is told, and the
// program goes on.
void UpdateTest::updaterThatCannotStartIsReported_data() {
    QTest::addColumn<bool>("noexecDisk");
    QTest::newRow("temp folder on a disk whose programs cannot run") << true;
    QTest::newRow("updater without run permission") << false;
}

void UpdateTest::updaterThatCannotStartIsReported() {
    QFETCH(bool, noexecDisk);
    // MS_NOEXEC stops any program on this disk from running, and mounting it needs root. The other
    // row leaves it unused.
    SmallTmpfs disk("size=8m,mode=0700", MS_NOSUID | MS_NODEV | MS_NOEXEC);
    if (noexecDisk && !disk.mounted()) QSKIP(SmallTmpfs::kCannotMount);
    StartMainWindow({}, noexecDisk ? disk.path() + '/' : QString());
    StartUpdatersForReal();
    if (!noexecDisk) {
        // This hook replaces the one StartUpdatersForReal set. It takes away the run permission
        // just before the real start, so the start fails for any user.
        main_->Online->Hooks().StartProgram = [this](const QString& updater, QString* reason) {
            started_.append(updater);
            QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner);
            return StartDetachedProgram(updater, reason);
        };
    }
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    QTRY_COMPARE_WITH_TIMEOUT(boxes_->boxes.size(), 2, kWaitMs);
    const QString updater = TempPath(QStringLiteral("自动更新.exe"));
    QCOMPARE(boxes_->boxes[0].kind, BoxKind::HandOver);
    QCOMPARE(boxes_->boxes[1].kind, BoxKind::Error);
    // The error box uses the program's own caption, not the update window's.
    QCOMPARE(boxes_->boxes[1].caption, QStringLiteral("Telbrisk工具箱"));
    QVERIFY2(boxes_->boxes[1].text.contains(updater), qPrintable(boxes_->boxes[1].text));
    QVERIFY2(boxes_->boxes[1].text.contains("Permission denied"), qPrintable(boxes_->boxes[1].text));
    QCOMPARE(started_, QStringList{updater});
    QCOMPARE(ended_, 0);
    // The program is not ended: EndApplication never ran, and the main window is still shown.
    QVERIFY(main_->isVisible());
    QVERIFY(Idle());
    QVERIFY(!window->Timer1->isActive());
    // A new press of Start downloads again.
    window->Btn_Start->click();
    WaitForDownloadThread();
    QCOMPARE(Tip(), kDone);
}

// The window goes while its thread is mid-transfer: the thread runs to its
// end touching nothing of it, shows its figures on the main window, hands
// nothing over and is freed.
void UpdateTest::windowDestroyedMidDownload() {
    offer_.Set(NewerIni(), Body::HeldHalfway);
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    window->Btn_Start->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->Lab_Downloaded->text(), QStringLiteral("500"), kWaitMs);
    const QPointer<TDLThread> thread = window->DLThread;
    // Deleting the window mid-transfer must clear the global Form_Update.
    delete window;
    QVERIFY(!Form_Update);
    server_->Open();
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), kWaitMs);
    // The thread still reports its progress to the main window's panel 0, up to 100%.
    QCOMPARE(Panel0(), QStringLiteral("  版本:V1.0  新版下载中100%...."));
    QTest::qWait(700);
    QVERIFY(boxes_->boxes.isEmpty());
    QVERIFY(started_.isEmpty());
    QCOMPARE(ended_, 0);
}

void UpdateTest::placementAgainstTheMainWindow() {
    StartMainWindow();
    TForm_Update* window = OpenWindow();
    // The window's frame goes just right of the main window's frame, top edges in line.
    const auto rightOfMain = [this] {
        const QRect frame = main_->frameGeometry();
        return QPoint(frame.x() + frame.width(), frame.y());
    };
    QCOMPARE(window->frameGeometry().topLeft(), rightOfMain());
    // Visible, a click only brings it to the front.
    main_->move(120, 90);
    // QTRY, because a window manager may carry out the move later.
    QTRY_COMPARE(main_->pos(), QPoint(120, 90));
    const QPoint before = window->frameGeometry().topLeft();
    main_->Online->Lab_AutoUpdateClick(nullptr);
    // While visible, clicking the link again does not move it.
    QCOMPARE(window->frameGeometry().topLeft(), before);
    // Hidden and shown again, it goes to the main window's new right edge.
    window->hide();
    main_->Online->Lab_AutoUpdateClick(nullptr);
    QCOMPARE(Form_Update, window);
    QVERIFY(window->isVisible());
    // Shown again after hiding, it is placed against the main window's new position.
    QCOMPARE(window->frameGeometry().topLeft(), rightOfMain());
}

void UpdateTest::linkAndCloseBox() {
    StartMainWindow();
    // The "自动下载" status-bar link opens the window.
    ClickAutoDownloadLink();
    TForm_Update* window = Form_Update;
    QVERIFY(window && window->isVisible());
    QTest::mouseClick(window->Lab_Url, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(urls_->urls, QList<QUrl>{QUrl("http://dl.test/page.html")});
    // The hover signals are emitted directly: red on entry and blue on leaving.
    emit window->Lab_Url->mouseEntered(window->Lab_Url);
    QCOMPARE(window->Lab_Url->TextColor(), QColor(255, 0, 0));
    emit window->Lab_Url->mouseLeft(window->Lab_Url);
    QCOMPARE(window->Lab_Url->TextColor(), QColor(0, 0, 255));
    // The close box hides it, as 隐藏 does; the main window's close still ends the program.
    QVERIFY(window->close());
    QVERIFY(window->isHidden());
    QCOMPARE(Form_Update, window);
    // Closing it does not count toward ending the program, which stays with the main window.
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
}

void UpdateTest::threadCreatedNotSuspendedStartsAtOnce() {
    // The server does not answer, so the thread's pass ends with the timeout tip.
    serverUrl_ = QStringLiteral("http://127.0.0.1:9/");
    StartMainWindow();
    OpenWindow();
    // Made directly with false, not through Start. The test shows that such a thread runs at once.
    QPointer<TDLThread> thread = new TDLThread(*Form_Update, false);
    // Freed by its end notice, as the window frees its threads.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), kWaitMs);
    QCOMPARE(Tip(), kTimedOut);
    QVERIFY(Idle());
}

void UpdateTest::wholeUpdateThroughTheRealUpdater() {
    const QString program = temp_->filePath(QStringLiteral("应用/tq_toolbox"));
    const QString marker = temp_->filePath("started");
    QVERIFY(QDir().mkpath(temp_->filePath(QStringLiteral("应用"))));
    // The old program is a script that writes "old" into the marker file when run.
    WriteAll(program, "#!/bin/sh\necho old > '" + QFile::encodeName(marker) + "'\n");
    // Mode 0750, which the updater must keep on the program it puts in place.
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup));
    // "$#" prints the count of arguments, so "new 0" shows that the new program was started with
    // none.
    const QByteArray newProgram = "#!/bin/sh\necho new $# > '" + QFile::encodeName(marker) + "'\n";
    offer_.SetProgram(newProgram);
    StartMainWindow(program);
    StartUpdatersForReal();
    ClickAutoDownloadLink();
    QVERIFY(Form_Update);
    QTest::mouseClick(Form_Update->Btn_Start, Qt::LeftButton);
    // The recorder answers no box, so the count of EndApplication calls shows the hand-over went
    // on as if OK had been chosen.
    QTRY_COMPARE_WITH_TIMEOUT(ended_, 1, kWaitMs);  // the box was answered with OK
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(ReadAll(marker), QByteArray("new 0\n"), kWaitMs);
    QCOMPARE(ReadAll(program), newProgram);
    QCOMPARE(ModeOf(program), mode_t(0750));
    QVERIFY(QFile::exists(TempPath(handoff::kIniName)));
    QVERIFY(QFile::exists(TempPath(QStringLiteral("自动更新.exe"))));
    // The downloaded file was moved over the program, not copied, so it is gone from the temp
    // folder.
    QVERIFY(!QFile::exists(TempPath("ux_tools_new.exe")));  // moved over the program
}

// Builds main: the application set up as the program sets it up, this suite run, and a short wait
// for the workers that free themselves.
TQ_TEST_MAIN(UpdateTest)
#include "test_update.moc"
