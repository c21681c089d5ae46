// The HTTP client against a server that breaks the rules: wrong lengths,
// stalls, a drip, a reset, broken status lines and headers, chunked bodies and
// a redirect to itself. A failure is never reported as success, and no reply
// keeps the client longer than its read time-out.
#include "http_client.h"
#include "raw_test_server.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSet>

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/types.h>
#include <unistd.h>

using Error = HttpClient::Error;
// Registers the enum with Qt's meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(HttpClient::Error)

namespace {

// A short read time-out keeps the stalling rows quick, and the timing checks below are measured
// against it.
constexpr int kReadTimeoutMs = 400;

// A reply whose head goes out at once, with nothing sent slowly after it and no delay, ending the
// way end says.
RawReply Reply(const QByteArray& head, RawReply::End end = RawReply::End::Close) { return {head, {}, 0, end}; }

// Each entry of /proc/self/task is named by the id of one thread of this process. Comparing the
// set before and after starting a server finds the threads that server started.
QSet<pid_t> Threads() {
    QSet<pid_t> threads;
    for (const QString& name : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        threads.insert(name.toInt());
    return threads;
}

// Sends SIGALRM to one thread every millisecond, caught without SA_RESTART,
// so that each of its blocking calls is broken off.
class SignalStorm {
public:
    // The handler does nothing, but it is installed with no flags, so without SA_RESTART, and a
    // blocking call of the target thread fails with EINTR instead of resuming. The handler in
    // place before is kept in previous_.
    explicit SignalStorm(pid_t thread) {
        struct sigaction ignore {};
        ignore.sa_handler = [](int) {};
        sigaction(SIGALRM, &ignore, &previous_);
        storm_ = std::thread([this, thread] {
            while (!stop_) {
                // tgkill aims at the one thread given, not at whichever thread of the process the
                // kernel would pick.
                tgkill(getpid(), thread, SIGALRM);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    // stop_ must be set before the join, or the loop never ends. The old handler comes back only
    // once no more signals are sent, since a SIGALRM meeting the default action ends the process.
    ~SignalStorm() {
        stop_ = true;
        storm_.join();
        sigaction(SIGALRM, &previous_, nullptr);
    }

private:
    struct sigaction previous_ {};
    // Atomic because the storm thread reads it while the destructor writes it.
    std::atomic<bool> stop_ = false;
    std::thread storm_;
};

}  // namespace

class HostileHttpTest : public QObject {
    Q_OBJECT
private slots:
    void hostileReplies_data();
    void hostileReplies();
    void redirectLoopIsOneRequest();
    void totalTimeoutEndsATrickle_data();
    void totalTimeoutEndsATrickle();
    void serverOutlastsSignals();
};

void HostileHttpTest::hostileReplies_data() {
    QTest::addColumn<RawReply>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Error>("error");
    QTest::addColumn<QByteArray>("body");  // of a success
    const QByteArray ok200 = "HTTP/1.1 200 OK\r\n";
    using End = RawReply::End;

    QTest::newRow("announces more than it sends")
        << Reply(ok200 + "Content-Length: 20\r\n\r\nshort") << false << Error::Failed << QByteArray();
    // Bytes past the announced length are dropped, and the request still succeeds with the first
    // four.
    QTest::newRow("sends more than it announces: the announced part")
        << Reply(ok200 + "Content-Length: 4\r\n\r\n1234 and more") << true << Error::None << QByteArray("1234");
    QTest::newRow("two lengths") << Reply(ok200 + "Content-Length: 3\r\nContent-Length: 5\r\n\r\nabc") << false
                                 << Error::Failed << QByteArray();
    QTest::newRow("negative length")
        << Reply(ok200 + "Content-Length: -1\r\n\r\nabc") << false << Error::Failed << QByteArray();
    QTest::newRow("stall mid-body")
        << Reply(ok200 + "Content-Length: 10\r\n\r\n1234", End::Stall) << false << Error::TimedOut << QByteArray();
    // A stall, even inside the headers, ends as TimedOut, while a close at the same point ends as
    // Failed.
    QTest::newRow("stall inside the headers")
        << Reply(ok200 + "Content-Len", End::Stall) << false << Error::TimedOut << QByteArray();
    QTest::newRow("a byte a second")
        << RawReply{ok200 + "Content-Length: 3\r\n\r\n", "abc", 1000, End::Close} << false << Error::TimedOut
        << QByteArray();
    QTest::newRow("reset mid-body")
        << Reply(ok200 + "Content-Length: 10\r\n\r\n1234", End::Reset) << false << Error::Failed << QByteArray();
    QTest::newRow("reset before a reply") << Reply({}, End::Reset) << false << Error::Failed << QByteArray();
    QTest::newRow("closed before a reply") << Reply({}) << false << Error::Failed << QByteArray();
    QTest::newRow("cut off inside the headers") << Reply(ok200 + "Content-Length: 3") << false << Error::Failed
                                                << QByteArray();
    QTest::newRow("status not a number")
        << Reply("HTTP/1.1 2OO OK\r\nContent-Length: 1\r\n\r\nx") << false << Error::Failed << QByteArray();
    // Without a status code the error is BadStatus, while a code that is not three digits gives
    // Failed.
    QTest::newRow("HTTP/ and no status")
        << Reply("HTTP/garbage\r\nContent-Length: 1\r\n\r\nx") << false << Error::BadStatus << QByteArray();
    QTest::newRow("status of four digits")
        << Reply("HTTP/1.1 2000 OK\r\nContent-Length: 1\r\n\r\nx") << false << Error::Failed << QByteArray();
    QTest::newRow("no status line") << Reply("Content-Length: 1\r\n\r\nx") << false << Error::Failed << QByteArray();
    QTest::newRow("no reason phrase") << Reply("HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nx") << true << Error::None
                                      << QByteArray("x");
    QTest::newRow("header without a colon")
        << Reply(ok200 + "Content-Length 1\r\n\r\nx") << false << Error::Failed << QByteArray();
    QTest::newRow("zero byte in a header")
        << Reply(ok200 + QByteArray("X-A: \0\r\n\r\nx", 11)) << false << Error::Failed << QByteArray();
    QTest::newRow("chunked, no length")
        << Reply(ok200 + "Transfer-Encoding: chunked\r\n\r\n4\r\n1234\r\n3\r\nabc\r\n0\r\n\r\n") << true
        << Error::None << QByteArray("1234abc");
    QTest::newRow("chunked, cut off") << Reply(ok200 + "Transfer-Encoding: chunked\r\n\r\n4\r\n1234\r\n3\r\nab")
                                      << false << Error::Failed << QByteArray();
    QTest::newRow("chunked, bad chunk size")
        << Reply(ok200 + "Transfer-Encoding: chunked\r\n\r\nzz\r\n1234\r\n0\r\n\r\n") << false << Error::Failed
        << QByteArray();
    // Transfer-Encoding wins over Content-Length: the body is the chunks, not the two announced
    // bytes.
    QTest::newRow("chunked and a length: the chunks")
        << Reply(ok200 + "Transfer-Encoding: chunked\r\nContent-Length: 2\r\n\r\n4\r\n1234\r\n0\r\n\r\n") << true
        << Error::None << QByteArray("1234");
    // With no length and no chunks, everything up to the close is the body.
    QTest::newRow("no length, ends at the close")
        << Reply("HTTP/1.0 200 OK\r\n\r\nuntil the close") << true << Error::None << QByteArray("until the close");
}

void HostileHttpTest::hostileReplies() {
    QFETCH(RawReply, reply);
    QFETCH(bool, ok);
    QFETCH(Error, error);
    QFETCH(QByteArray, body);
    RawTestServer server([reply](const QByteArray&) { return reply; });
    HttpClient http;
    http.SetReadTimeout(kReadTimeoutMs);
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    // Each row is a fresh client and server, and the success flag, the error and, on success, the
    // body must all match the row.
    QCOMPARE(http.Get(server.Url("/tq_ver.ini"), got), ok);
    QCOMPARE(http.LastError(), error);
    if (ok) QCOMPARE(got, body);
    // The idle check runs between waits of 25 ms for the connection.
    QVERIFY2(clock.elapsed() < kReadTimeoutMs + Slack(500), qPrintable(QString::number(clock.elapsed())));
}

void HostileHttpTest::redirectLoopIsOneRequest() {
    RawTestServer server([](const QByteArray&) {
        // Location points back to the same path. The client must not follow it, but report the 302
        // itself.
        return Reply("HTTP/1.1 302 Found\r\nLocation: /tq_ver.ini\r\nContent-Length: 0\r\n\r\n");
    });
    HttpClient http;
    http.SetReadTimeout(kReadTimeoutMs);
    QByteArray body;
    QVERIFY(!http.Get(server.Url("/tq_ver.ini"), body));
    QCOMPARE(http.LastError(), Error::BadStatus);
    QCOMPARE(http.LastStatus(), 302L);
    // One connection shows that the redirect was not followed even once.
    QCOMPARE(server.Connections(), 1);
}

void HostileHttpTest::totalTimeoutEndsATrickle_data() {
    QTest::addColumn<RawReply>("reply");
    QTest::addColumn<bool>("ok");
    const QByteArray ok200 = "HTTP/1.1 200 OK\r\n";
    // Each header line, or each body byte, comes well inside the read time-out
    // and starts it anew.
    QTest::newRow("a header line every 200 ms")
        << RawReply{ok200, QByteArray("X-Pad: 1\r\n").repeated(10), 20, RawReply::End::Close} << false;
    // One hundred bytes at 50 ms each take about 5000 ms, well past the total time-out.
    QTest::newRow("a body, a byte every 50 ms")
        << RawReply{ok200 + "Content-Length: 100\r\n\r\n", QByteArray(100, 'b'), 50, RawReply::End::Close} << false;
    // Five bytes at 50 ms each take about 250 ms, inside the total time-out, so the request
    // succeeds.
    QTest::newRow("a body that ends in time")
        << RawReply{ok200 + "Content-Length: 5\r\n\r\n", "bbbbb", 50, RawReply::End::Close} << true;
}

// However steadily bytes come, a request with a total time-out ends by it.
void HostileHttpTest::totalTimeoutEndsATrickle() {
    QFETCH(RawReply, reply);
    QFETCH(bool, ok);
    constexpr int kTotalTimeoutMs = 1000;
    RawTestServer server([reply](const QByteArray&) { return reply; });
    HttpClient http;
    http.SetReadTimeout(kReadTimeoutMs);
    http.SetTotalTimeout(kTotalTimeoutMs);
    QByteArray body;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(http.Get(server.Url("/tq_ver.ini"), body), ok);
    const qint64 elapsed = clock.elapsed();
    if (ok) {
        QCOMPARE(body, QByteArray("bbbbb"));
        return;
    }
    QCOMPARE(http.LastError(), Error::TimedOut);
    // Ending no earlier than the total time-out shows it was the total, not the read time-out,
    // that ended the request. The upper bound shows it did not wait much longer.
    QVERIFY2(elapsed >= kTotalTimeoutMs && elapsed < kTotalTimeoutMs + Slack(300), qPrintable(QString::number(elapsed)));
}

// One server may serve a whole fuzzing run, where libFuzzer's alarm can land
// on the thread that takes the connections.
void HostileHttpTest::serverOutlastsSignals() {
    const QSet<pid_t> before = Threads();
    RawTestServer server([](const QByteArray&) { return Reply("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"); });
    // The difference is the thread the server started for taking connections, and the check makes
    // sure there is exactly one.
    const QSet<pid_t> accepting = Threads() - before;
    QCOMPARE(accepting.size(), 1);
    // The storm runs through the whole loop and stops only when the function returns.
    const SignalStorm storm(*accepting.begin());
    for (int i = 0; i < 100; ++i) {
        HttpClient http;
        http.SetReadTimeout(kReadTimeoutMs);
        QByteArray body;
        QVERIFY2(http.Get(server.Url("/tq_ver.ini"), body) && body == "ok", qPrintable(QString::number(i)));
    }
    // Every one of the 100 requests got its own connection, so taking connections survived the
    // steady interruptions.
    QCOMPARE(server.Connections(), 100);
}

TQ_TEST_MAIN(HostileHttpTest)
#include "test_hostile_http.moc"
