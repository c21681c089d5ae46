// The start-up checks against a server that breaks the rules or sends more
// than any version INI or count should hold: the window keeps running, shows
// the status texts of a passed or a failed check, and leaves no copy of the
// version INI behind.
#include "link_label.h"
#include "main.h"
#include "main_online.h"
#include "raw_test_server.h"
#include "tqclass_thread.h"
#include "test_support.h"

#include <QDir>
#include <QTimer>

#include <atomic>
#include <optional>

namespace {

// Every version case compares panel 0 with kVersion followed by the row's expected text, so an
// empty expected text means the panel holds only this prefix once the check has ended.
const QString kVersion = QStringLiteral("  版本:V1.0");
// This is the suffix expected once kNewerIni has been read: its ver=1.1 and updatetime=today both
// appear in it.
const QString kNewer = QStringLiteral(" 最新版:V1.1 (today)");
// Panel 2 shows kCount followed by the digits taken, or stays empty when the count check fails.
const QString kCount = QStringLiteral("使用量：");
// This bounds both the wait for the workers and the wait in cleanup. It has to cover two stalled
// attempts of 5 s each, since bothStallingEndAfterTheirTimeOuts needs at least 10 s.
constexpr int kWorkerWaitMs = 25000;

// The whole head, and any body, goes into the first field. The second and third fields, which the
// trickle reply below fills, stay empty and zero.
RawReply Reply(const QByteArray& head, RawReply::End end = RawReply::End::Close) { return {head, {}, 0, end}; }

// Content-Length equals the body size exactly, so the body ends where it was announced; Plain("1")
// sends "Content-Length: 1" and one byte.
RawReply Plain(const QByteArray& body) {
    return Reply("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

// One chunk, its size in hexadecimal, then the zero-size chunk that ends the body; a 16-byte chunk
// gets the size line "10". No Content-Length is sent.
RawReply Chunked(const QByteArray& chunk) {
    return Reply("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(chunk.size(), 16) +
                 "\r\n" + chunk + "\r\n0\r\n\r\n");
}

// Its size is used to announce an exact length in the "sends more than it announces" row and to
// size the 1 MiB filler.
const QByteArray kNewerIni = "[ver]\r\nver=1.1\r\nupdatetime=today\r\n";

// Every byte value, over and over, with no line end that would make a section.
QByteArray BinaryBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    // i % 256 runs through 0..255 again and again, and the value of '[' is written as 0 instead,
    // so the bytes never hold a '[' that could open a section.
    for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 256 == '[' ? 0 : i % 256);
    return bytes;
}

}  // namespace

// Each test sets the replies, starts the window against a RawTestServer, waits for the workers,
// then checks the status panels, the request counts, the update links, the news timer, the absence
// of app/tqver.ini and that no message box was shown.
class HostileStartupTest : public WindowTestBase<TForm_Main> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hostileVersionReplies_data();
    void hostileVersionReplies();
    void hostileCountReplies_data();
    void hostileCountReplies();
    void bothStallingEndAfterTheirTimeOuts();
    void tricklingFirstAttemptsEndInBoundedTime();

private:
    void StartWindow();
    void WaitForWorkers();
    QString Panel(int panel) const { return window_->StatusBar1->PanelText(panel); }
    int UpdateLinks() const;

    // Created in init and deleted in cleanup, after the window's workers have been waited for.
    RawTestServer* server_ = nullptr;
    RawReply versionReply_;
    RawReply countReply_;
    // The reply to a service's first request, where it differs from the later ones.
    std::optional<RawReply> firstVersionReply_;
    std::optional<RawReply> firstCountReply_;
    // The server's callback increments these counters and the tests read them. The expected counts
    // are 1 for a check that is taken at once and 2 when a failed first attempt is followed by a
    // second.
    std::atomic<int> versionHits_ = 0;
    std::atomic<int> countHits_ = 0;
};

void HostileStartupTest::init() {
    // QtTest calls init before every data row, so the counters, replies and server all start fresh
    // for each case.
    InitWindowTest();
    versionHits_ = 0;
    countHits_ = 0;
    versionReply_ = Plain("");
    // These defaults keep the other check quiet: an empty version body and a count of "1".
    countReply_ = Plain("1");
    firstVersionReply_.reset();
    firstCountReply_.reset();
    const auto choose = [](std::atomic<int>& hits, const std::optional<RawReply>& first, const RawReply& later) {
        // The pre-increment makes only the very first request pick `first`, and only if it is set.
        // For example, with a trickle set, hits goes 0→1 and the trickle is returned; on the
        // second request hits is 2 and `later` is returned.
        return ++hits == 1 && first ? *first : later;
    };
    // Only the exact target "/tq_ver.ini" counts as a version request; every other target, the
    // counter's "/count.php?ff=..." among them, is served and counted as a count request.
    server_ = new RawTestServer([this, choose](const QByteArray& target) {
        if (target == "/tq_ver.ini") return choose(versionHits_, firstVersionReply_, versionReply_);
        return choose(countHits_, firstCountReply_, countReply_);
    });
}

void HostileStartupTest::cleanup() {
    // The window is cleaned up first, with the worker wait, so no worker is still talking to the
    // server when it is deleted.
    CleanupWindowTest(kWorkerWaitMs);
    delete server_;
}

void HostileStartupTest::StartWindow() {
    AppSettings settings = WindowSettings();
    settings.serverUrl = server_->Url("/");
    // The counter URL ends in the query prefix "ff=", which the window completes itself.
    settings.counterUrl = server_->Url("/count.php?ff=");
    ShowWindow(settings);
}

void HostileStartupTest::WaitForWorkers() {
    // This retries until WorkersDone holds, failing after kWorkerWaitMs.
    QTRY_VERIFY_WITH_TIMEOUT(WorkersDone(*window_), kWorkerWaitMs);
}

int HostileStartupTest::UpdateLinks() const {
    // Counts both kinds of update link in the status bar; the version test expects 2 when a newer
    // version is shown and 0 otherwise.
    return int(StatusLinks(*window_, QStringLiteral("手动下载")).size() +
               StatusLinks(*window_, QStringLiteral("自动下载")).size());
}

void HostileStartupTest::hostileVersionReplies_data() {
    QTest::addColumn<RawReply>("reply");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("requests");
    const QByteArray ok200 = "HTTP/1.1 200 OK\r\n";
    const QString failed = QStringLiteral(" 检测新版本失败.");
    using End = RawReply::End;

    QTest::newRow("announces more than it sends")
        << Reply(ok200 + "Content-Length: 500\r\n\r\n" + kNewerIni) << QString() << 2;
    QTest::newRow("sends more than it announces: the announced INI")
        << Reply(ok200 + "Content-Length: " + QByteArray::number(kNewerIni.size()) + "\r\n\r\n" + kNewerIni +
                 "[ver]\r\nver=9.9\r\n")
        << kNewer << 1;
    QTest::newRow("reset mid-body") << Reply(ok200 + "Content-Length: 500\r\n\r\n" + kNewerIni, End::Reset)
                                    << QString() << 2;
    QTest::newRow("HTTP/ and no status")
        << Reply("HTTP/x\r\nContent-Length: 30\r\n\r\n" + kNewerIni) << QString() << 2;
    QTest::newRow("header without a colon")
        << Reply(ok200 + "Content-Length 30\r\n\r\n" + kNewerIni) << QString() << 2;
    QTest::newRow("chunked, no length") << Chunked(kNewerIni) << kNewer << 1;
    QTest::newRow("chunked, cut off")
        << Reply(ok200 + "Transfer-Encoding: chunked\r\n\r\n100\r\n" + kNewerIni) << QString() << 2;
    QTest::newRow("redirect to itself")
        << Reply("HTTP/1.1 302 Found\r\nLocation: /tq_ver.ini\r\nContent-Length: 0\r\n\r\n") << QString() << 2;

    // Version INIs are bounded at 1 MiB, announced or not.
    const qsizetype fillerSize = (1 << 20) - kNewerIni.size();
    QByteArray filler = "[filler]\r\n";
    while (filler.size() + 100 < fillerSize) filler += "key=value\r\n";
    // The 6 bytes are "pad=" plus "\r\n", so the filler ends at exactly fillerSize. The loop stops
    // while at least 100 bytes are left, which keeps the pad length positive.
    filler += "pad=" + QByteArray(fillerSize - filler.size() - 6, 'x') + "\r\n";
    // At exactly the bound the body is taken, and the version section sits last so the whole body
    // has to be read.
    QTest::newRow("1 MiB, the version last") << Plain(filler + kNewerIni) << kNewer << 1;
    // One extra leading "\n" makes 1 MiB + 1 byte, which is refused whether the length is
    // announced or chunked.
    QTest::newRow("a byte over 1 MiB") << Plain("\n" + filler + kNewerIni) << QString() << 2;
    QTest::newRow("a byte over 1 MiB, chunked") << Chunked("\n" + filler + kNewerIni) << QString() << 2;
    QTest::newRow("binary bytes around the version")
        << Plain("[bin]\r\n" + BinaryBytes(65536) + "\r\n" + kNewerIni + BinaryBytes(65536)) << kNewer << 1;
    // The update time is cut to its first 2047 bytes, and the version with its 3000 trailing zeros
    // still shows as V1.1.
    QTest::newRow("values over 2,047 bytes")
        << Plain("[ver]\r\nver=1.1" + QByteArray(3000, '0') + "\r\nupdatetime=" + QByteArray(3000, 'x') + "\r\n")
        << QStringLiteral(" 最新版:V1.1 (") + QString(2047, 'x') + ")" << 1;
    // \xff becomes U+FFFD; \x81 before \x7f becomes U+FFFD and the \x7f is kept; a final \x81
    // becomes U+FFFD.
    QTest::newRow("invalid GBK in the update time")
        << Plain("[ver]\r\nver=1.1\r\nupdatetime=\xff-\x81\x7f-\x81\r\n")
        << QStringLiteral(" 最新版:V1.1 (\uFFFD-\uFFFD\x7f-\uFFFD)") << 1;
    // A bad byte in the version shows the failed text after a single request, with no second
    // attempt.
    QTest::newRow("invalid GBK in the version") << Plain("[ver]\r\nver=1.\xff\r\n") << failed << 1;
}

void HostileStartupTest::hostileVersionReplies() {
    QFETCH(RawReply, reply);
    QFETCH(QString, expected);
    QFETCH(int, requests);
    versionReply_ = reply;
    StartWindow();
    WaitForWorkers();
    // QTRY_COMPARE allows for the panel being set after the workers report done.
    QTRY_COMPARE(Panel(0), kVersion + expected);
    QCOMPARE(versionHits_.load(), requests);
    QCOMPARE(UpdateLinks(), expected.contains(QStringLiteral("最新版")) ? 2 : 0);
    // The active news timer shows the window is still running after the hostile reply.
    QVERIFY(NewsTimer(*window_->Online)->isActive());
    // No copy of the version INI may be left in the app folder, whatever the reply.
    QVERIFY(!QFile::exists(temp_->filePath("app/tqver.ini")));
    QVERIFY(boxes_->boxes.isEmpty());
}

void HostileStartupTest::hostileCountReplies_data() {
    QTest::addColumn<RawReply>("reply");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("requests");
    const QByteArray ok200 = "HTTP/1.1 200 OK\r\n";
    // Each of these rows fails the count check, leaving panel 2 empty after two requests. "2OO"
    // uses letters rather than digits, and a megabyte of digits is refused.
    QTest::newRow("invalid GBK") << Plain("\xff\xfe" "12") << QString() << 2;
    QTest::newRow("a lead byte at the end") << Plain("12\x81") << QString() << 2;
    QTest::newRow("announces more than it sends") << Reply(ok200 + "Content-Length: 6\r\n\r\n12") << QString() << 2;
    // Only the two announced bytes are taken, so panel 2 shows "12", not "1234".
    QTest::newRow("sends more than it announces") << Reply(ok200 + "Content-Length: 2\r\n\r\n1234") << kCount + "12"
                                                  << 1;
    QTest::newRow("chunked, no length") << Chunked("1234") << kCount + "1234" << 1;
    QTest::newRow("reset") << Reply(ok200, RawReply::End::Reset) << QString() << 2;
    QTest::newRow("status not a number") << Reply("HTTP/1.1 2OO OK\r\nContent-Length: 2\r\n\r\n12") << QString() << 2;
    QTest::newRow("a megabyte of digits") << Plain(QByteArray(1024 * 1024, '7')) << QString() << 2;
}

void HostileStartupTest::hostileCountReplies() {
    QFETCH(RawReply, reply);
    QFETCH(QString, expected);
    QFETCH(int, requests);
    countReply_ = reply;
    StartWindow();
    WaitForWorkers();
    QTRY_COMPARE(Panel(2), expected);
    QCOMPARE(countHits_.load(), requests);
    QVERIFY(boxes_->boxes.isEmpty());
}

// Each attempt waits its 5 s for the next byte: two attempts, and both checks
// end side by side as failed.
void HostileStartupTest::bothStallingEndAfterTheirTimeOuts() {
    // Both replies announce more than they send and then stall, so every attempt ends by its read
    // time-out.
    versionReply_ = Reply("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n" + kNewerIni, RawReply::End::Stall);
    countReply_ = Reply("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n12", RawReply::End::Stall);
    QElapsedTimer clock;
    clock.start();
    StartWindow();
    QTest::qWait(1000);
    // One second in, the version check is still running and shows its in-progress text.
    QCOMPARE(Panel(0), kVersion + QStringLiteral(" 正在检测新版本....."));
    WaitForWorkers();
    // Two attempts of 5 s each mean at least 10 s before the workers are done.
    QVERIFY(clock.elapsed() >= 2 * 5000);
    QTRY_COMPARE(Panel(0), kVersion);
    QCOMPARE(Panel(2), QString());
    QCOMPARE(versionHits_.load(), 2);
    QCOMPARE(countHits_.load(), 2);
    QVERIFY(NewsTimer(*window_->Online)->isActive());
    QVERIFY(!QFile::exists(temp_->filePath("app/tqver.ini")));
}

// A header line every 3 s starts each read time-out anew, so only the bound
// of 10 s on a whole attempt ends the first attempt of each check, as a
// failed one; the second attempt then reads what the server gives.
void HostileStartupTest::tricklingFirstAttemptsEndInBoundedTime() {
    // This is the bound on one whole attempt, and the first attempt lasts until it runs out.
    constexpr qint64 kAttemptMs = 2 * 5000;
    // The status line goes first, then twenty "X-Pad" lines are handed out with the third field's
    // spacing. No blank line ever follows, so the head never ends.
    const RawReply trickle{"HTTP/1.1 200 OK\r\n", QByteArray("X-Pad: 1\r\n").repeated(20), 300, RawReply::End::Close};
    firstVersionReply_ = trickle;
    versionReply_ = Plain(kNewerIni);
    firstCountReply_ = trickle;
    countReply_ = Plain("1234");
    QElapsedTimer clock;
    clock.start();
    StartWindow();
    // The wait allows the first attempt's full bound, plus slack for the second attempt.
    QTRY_COMPARE_WITH_TIMEOUT(Panel(0), kVersion + kNewer, kAttemptMs + Slack(5000));
    const qint64 elapsed = clock.elapsed();
    // At least kAttemptMs shows that the first attempt ran to its bound; the upper limit shows
    // that the second attempt followed promptly and was read at once.
    QVERIFY2(elapsed >= kAttemptMs && elapsed < kAttemptMs + Slack(2000), qPrintable(QString::number(elapsed)));
    WaitForWorkers();
    QCOMPARE(Panel(2), kCount + "1234");
    QCOMPARE(versionHits_.load(), 2);
    QCOMPARE(countHits_.load(), 2);
    QCOMPARE(UpdateLinks(), 2);
}

TQ_TEST_MAIN(HostileStartupTest)
#include "test_hostile_startup.moc"
