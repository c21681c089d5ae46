// The HTTP client against servers of the test's own: replies, schemes,
// transfer events, the ways to cut a transfer, and the strict read time-out.
#include "http_client.h"
#include "http_test_server.h"
#include "test_support.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <netdb.h>

using Error = HttpClient::Error;
// Registers Error with Qt's meta-type system so that it can be carried in a QVariant.
Q_DECLARE_METATYPE(HttpClient::Error)

namespace {

using namespace std::chrono_literals;

// A body of `length` bytes, sent in pieces of `piece` bytes.
void ServeInPieces(httplib::Response& res, size_t length, size_t piece, bool announce) {
    // The provider is called with the count of bytes already sent and writes min(piece, what is
    // left). With length 300000 and piece 4096, the last call comes at offset 299008 and writes
    // 992 bytes.
    auto provider = [length, piece](size_t offset, httplib::DataSink& sink) {
        const std::string chunk(std::min(piece, length - offset), 'x');
        sink.write(chunk.data(), chunk.size());
        // A reply of announced length ends by itself; a chunked one is ended.
        if (sink.done && offset + chunk.size() == length) sink.done();
        return true;
    };
    // `announce` chooses between a Content-Length reply and a chunked one with no length.
    if (announce) {
        res.set_content_provider(length, "application/octet-stream",
                                 [provider](size_t offset, size_t, httplib::DataSink& sink) {
                                     return provider(offset, sink);
                                 });
    } else {
        res.set_chunked_content_provider("application/octet-stream", provider);
    }
}

// Announces `announced` bytes, sends `sent` of them, then stalls for good.
void ServeThenStall(TestHttpServer& server, httplib::Response& res, size_t announced, size_t sent) {
    // The client gets `sent` bytes before Stall; because `announced` is larger than `sent`, it
    // keeps waiting for bytes that never come.
    res.set_content_provider(announced, "text/plain",
                             [&server, sent](size_t, size_t, httplib::DataSink& sink) {
                                 const std::string bytes(sent, 'y');
                                 sink.write(bytes.data(), bytes.size());
                                 server.Stall();
                                 return false;
                             });
}

// A name whose lookup never answers, as behind name servers that swallow
// every query; the lookup gives up only after kStalledLookupMs or once
// released, so that a client waiting for it is seen, not hung.
constexpr char kStalledHost[] = "stalled-lookup.test";
// Even a client that does wait for the lookup ends after this long, so a hang shows up as a slow
// failure.
constexpr int kStalledLookupMs = 8000;
// Set in cleanupTestCase so that any lookup still waiting returns at once.
std::atomic<bool> releaseStalledLookups = false;

}  // namespace

// The system's name lookup as libcurl's resolver calls it: this program's own
// stands in front of the C library's and stalls on kStalledHost alone.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) noexcept {
    if (node && std::string_view(node) == kStalledHost) {
        for (int waited = 0; waited < kStalledLookupMs && !releaseStalledLookups; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return EAI_AGAIN;
    }
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    // RTLD_NEXT finds the next getaddrinfo in lookup order, the C library's own. It is static, so
    // it is looked up only on the first call.
    static const auto next = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return next(node, service, hints, result);
}

// Each test builds its own server and HttpClient, so no state carries over from one case to the
// next apart from releaseStalledLookups.
class HttpClientTest : public QObject {
    Q_OBJECT
private slots:
    void repliesOutside2xxFail_data();
    void repliesOutside2xxFail();
    void successfulReplies_data();
    void successfulReplies();
    void speaksHttpOnly_data();
    void speaksHttpOnly();
    void noConnectionFails();
    void eventsOnTheCallingThread_data();
    void eventsOnTheCallingThread();
    void bodyBound_data();
    void bodyBound();
    void progressStep_data();
    void progressStep();
    void heldBackBytesAreReportedSoon();
    void reservesTheAnnouncedLength();
    void disconnectFromAnEventCuts_data();
    void disconnectFromAnEventCuts();
    void stopFlagCutsAStall();
    void shortBodyFails();
    void readTimeoutIsStrict_data();
    void readTimeoutIsStrict();
    void steadyTrickleOutlastsTheTimeout();
    void stalledNameLookupEndsWithinTheBound();
    void cleanupTestCase() { releaseStalledLookups = true; }
};

void HttpClientTest::repliesOutside2xxFail_data() {
    QTest::addColumn<int>("status");
    QTest::newRow("301 redirect") << 301;
    QTest::newRow("302 redirect") << 302;
    QTest::newRow("307 redirect") << 307;
    QTest::newRow("404") << 404;
    QTest::newRow("500") << 500;
}

void HttpClientTest::repliesOutside2xxFail() {
    QFETCH(int, status);
    TestHttpServer server;
    std::atomic<int> targetHits = 0;
    // The reply carries a Location and a body; the client must neither follow the one nor take the
    // other.
    server.server().Get("/file", [status](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_header("Location", "/target");
        res.set_content("a body that must not count", "text/plain");
    });
    server.server().Get("/target", [&](const httplib::Request&, httplib::Response& res) {
        ++targetHits;
        res.set_content("target", "text/plain");
    });
    bool began = false;
    HttpClient http;
    http.OnWorkBegin([&](qint64) { began = true; });
    QByteArray body;
    // Any status outside 2xx, redirects included, gives BadStatus with the status kept. It gives
    // no begin event, and /target is never requested.
    QVERIFY(!http.Get(server.Url("/file"), body));
    QCOMPARE(http.LastError(), Error::BadStatus);
    QCOMPARE(http.LastStatus(), long(status));
    QVERIFY(!began);
    QCOMPARE(targetHits.load(), 0);
}

void HttpClientTest::successfulReplies_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("200") << 200 << QByteArray("[ver]\r\nver=1.1\r\n");
    QTest::newRow("200 empty") << 200 << QByteArray();
    QTest::newRow("203") << 203 << QByteArray("x");
    // The explicit length 5 keeps the leading NUL and the bytes after it in the content.
    QTest::newRow("binary") << 200 << QByteArray("\0\x01\xff\r\n", 5);
}

void HttpClientTest::successfulReplies() {
    QFETCH(int, status);
    QFETCH(QByteArray, content);
    TestHttpServer server;
    server.server().Get("/file", [&](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(content.toStdString(), "application/octet-stream");
    });
    HttpClient http;
    http.SetReadTimeout(5000);
    // The body is filled in advance so the test shows that Get replaces it rather than appending
    // to it.
    QByteArray body = "left from before";
    QVERIFY(http.Get(server.Url("/file"), body));
    QCOMPARE(http.LastError(), Error::None);
    QCOMPARE(body, content);
}

void HttpClientTest::speaksHttpOnly_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("file") << "file:///etc/hostname";
    QTest::newRow("ftp") << "ftp://127.0.0.1:%1/file";
    QTest::newRow("gopher") << "gopher://127.0.0.1:%1/file";
    QTest::newRow("no scheme") << "127.0.0.1:%1/file";
    QTest::newRow("empty") << "";
}

void HttpClientTest::speaksHttpOnly() {
    QFETCH(QString, url);
    TestHttpServer server;
    std::atomic<int> hits = 0;
    server.server().Get("/file", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("x", "text/plain");
    });
    HttpClient http;
    QByteArray body;
    // Rows with "%1" get the server's port. The file and empty rows have no port to fill, and all
    // of them must fail before any request reaches the server.
    QVERIFY(!http.Get(url.contains("%1") ? url.arg(server.port()) : url, body));
    QCOMPARE(http.LastError(), Error::Failed);
    QVERIFY(body.isEmpty());
    QCOMPARE(hits.load(), 0);
}

void HttpClientTest::noConnectionFails() {
    HttpClient http;
    QByteArray body;
    // No test server listens on port 9 here. With no reply read, the client expects NoConnection
    // and LastStatus 0.
    QVERIFY(!http.Get("http://127.0.0.1:9/file", body));
    QCOMPARE(http.LastError(), Error::NoConnection);
    QCOMPARE(http.LastStatus(), 0L);
}

void HttpClientTest::eventsOnTheCallingThread_data() {
    QTest::addColumn<bool>("announce");
    QTest::addColumn<qint64>("expectedBegin");
    // The begin event reports the announced length, or 0 when the reply is chunked.
    QTest::newRow("announced length") << true << qint64(300000);
    QTest::newRow("chunked, no length") << false << qint64(0);
}

void HttpClientTest::eventsOnTheCallingThread() {
    QFETCH(bool, announce);
    QFETCH(qint64, expectedBegin);
    constexpr size_t kLength = 300000;
    TestHttpServer server;
    server.server().Get("/big", [&](const httplib::Request&, httplib::Response& res) {
        ServeInPieces(res, kLength, 4096, announce);
    });
    std::vector<qint64> begins;
    std::vector<qint64> progress;
    bool allOnCaller = true;
    // Every callback compares its thread with this one, so allOnCaller stays true only if all
    // events ran on the thread that called Get.
    const auto caller = std::this_thread::get_id();
    HttpClient http;
    http.OnWorkBegin([&](qint64 announced) {
        allOnCaller &= std::this_thread::get_id() == caller;
        // Begin must come before any progress event.
        QVERIFY(progress.empty());
        begins.push_back(announced);
    });
    http.OnWork([&](qint64 bytes) {
        allOnCaller &= std::this_thread::get_id() == caller;
        progress.push_back(bytes);
    });
    QByteArray body;
    QVERIFY(http.Get(server.Url("/big"), body));
    QCOMPARE(body.size(), qsizetype(kLength));
    QVERIFY(allOnCaller);
    QCOMPARE(begins, std::vector<qint64>{expectedBegin});
    QVERIFY(progress.size() > 1);
    // With less_equal as the comparator, is_sorted fails on any pair where a later value is <= the
    // earlier one. Each event must therefore report more bytes than the one before.
    QVERIFY(std::is_sorted(progress.begin(), progress.end(), std::less_equal<>()));
    QCOMPARE(progress.back(), qint64(kLength));
}

void HttpClientTest::bodyBound_data() {
    // With a bound of 0 no SetMaxBodySize call is made, and the client's own bound of 1 MiB
    // applies, as the "own bound" rows show.
    QTest::addColumn<qint64>("bound");  // 0: the client's own
    QTest::addColumn<bool>("announce");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("taken");
    constexpr qint64 kMiB = 1 << 20;
    QTest::newRow("announced, at the bound") << qint64(100000) << true << qint64(100000) << true;
    QTest::newRow("announced, a byte over") << qint64(100000) << true << qint64(100001) << false;
    QTest::newRow("chunked, at the bound") << qint64(100000) << false << qint64(100000) << true;
    QTest::newRow("chunked, a byte over") << qint64(100000) << false << qint64(100001) << false;
    QTest::newRow("own bound: 1 MiB") << qint64(0) << false << kMiB << true;
    QTest::newRow("own bound: a byte over 1 MiB") << qint64(0) << true << kMiB + 1 << false;
    // A gigabyte announced must be refused before anything is reserved for it.
    QTest::newRow("a gigabyte announced") << qint64(0) << true << (qint64(1) << 30) << false;
}

// Over the bound the request fails as an error reply does: no begin event
// for an announced length, and no body.
void HttpClientTest::bodyBound() {
    QFETCH(qint64, bound);
    QFETCH(bool, announce);
    QFETCH(qint64, length);
    QFETCH(bool, taken);
    TestHttpServer server;
    server.server().Get("/big", [&](const httplib::Request&, httplib::Response& res) {
        ServeInPieces(res, size_t(length), 64 * 1024, announce);
    });
    HttpClient http;
    if (bound > 0) http.SetMaxBodySize(bound);
    // Reservation is on, so the capacity check below shows that an announcement over the bound is
    // not reserved.
    http.SetReserveAnnouncedLength(true);
    std::vector<qint64> begins;
    http.OnWorkBegin([&](qint64 announced) { begins.push_back(announced); });
    QByteArray body;
    QCOMPARE(http.Get(server.Url("/big"), body), taken);
    QCOMPARE(http.LastError(), taken ? Error::None : Error::TooLarge);
    QCOMPARE(body.size(), taken ? qsizetype(length) : 0);
    // The capacity stays within the bound; for the gigabyte row, at most 1 MiB rather than the
    // announced 1 << 30.
    if (!taken) QVERIFY(body.capacity() <= qsizetype(bound > 0 ? bound : 1 << 20));
    // With an announced length over the bound, no begin event fires, just as with an error reply.
    if (announce && !taken) QVERIFY(begins.empty());
}

void HttpClientTest::progressStep_data() {
    QTest::addColumn<bool>("announce");
    QTest::newRow("announced length") << true;
    QTest::newRow("chunked, no length") << false;
}

void HttpClientTest::progressStep() {
    QFETCH(bool, announce);
    constexpr size_t kLength = 300000;
    constexpr qint64 kStep = 100000;
    TestHttpServer server;
    server.server().Get("/big", [&](const httplib::Request&, httplib::Response& res) {
        ServeInPieces(res, kLength, 4096, announce);
    });
    struct Event {
        qint64 bytes;
        std::chrono::steady_clock::time_point at;
    };
    // The request's start stands before the first event.
    std::vector<Event> progress{{0, std::chrono::steady_clock::now()}};
    HttpClient http;
    // A step of 100000 over 300000 bytes; the 64 KiB receive buffer lets a read cross a step at
    // once.
    http.SetProgressStep(kStep);
    http.SetReceiveBufferSize(64 * 1024);
    http.OnWork([&](qint64 bytes) { progress.push_back({bytes, std::chrono::steady_clock::now()}); });
    QByteArray body;
    QVERIFY(http.Get(server.Url("/big"), body));
    QCOMPARE(body.size(), qsizetype(kLength));
    // A step apart, or held back for a while on a slow run; the whole body at the end.
    QVERIFY(progress.size() > 1);
    QCOMPARE(progress.back().bytes, qint64(kLength));
    // Index 0 is the start and the last event is the whole body, so only the events in between are
    // held to the rule. For example, 100000 after the start at 0 passes by step.
    for (size_t i = 1; i + 1 < progress.size(); ++i) {
        const bool stepApart = progress[i].bytes - progress[i - 1].bytes >= kStep;
        const bool heldLong = progress[i].at - progress[i - 1].at >= 45ms;
        QVERIFY2(stepApart || heldLong, qPrintable(QString::number(progress[i].bytes)));
    }
}

// Bytes held back by the step are reported within 100 ms of their arrival,
// also when nothing follows them, and on a steady trickle.
void HttpClientTest::heldBackBytesAreReportedSoon() {
    using Clock = std::chrono::steady_clock;
    // Twenty pieces of 10 bytes are sent against an announced 201, so one byte is always missing
    // and the reply never completes.
    constexpr int kPieces = 20;
    std::mutex mutex;
    std::vector<Clock::time_point> sent;  // when the server handed over each 10 bytes
    TestHttpServer server;
    server.server().Get("/trickle", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(10 * kPieces + 1, "text/plain", [&](size_t, size_t, httplib::DataSink& sink) {
            for (int i = 0; i < kPieces; ++i) {
                {
                    const std::lock_guard lock(mutex);
                    sent.push_back(Clock::now());
                }
                if (!sink.write("0123456789", 10)) return false;
                // 15 ms between pieces and none after the last; the last piece is followed
                // straight away by the stall.
                std::this_thread::sleep_for(i < kPieces - 1 ? 15ms : 0ms);
            }
            server.Stall();  // the last byte never comes
            return false;
        });
    });
    std::vector<std::pair<qint64, Clock::time_point>> events;
    HttpClient http;
    // The step is larger than the whole body, so only the rule of reporting within 100 ms brings
    // progress events.
    http.SetProgressStep(1 << 20);
    http.OnWork([&](qint64 bytes) {
        events.emplace_back(bytes, Clock::now());
        // Once all 200 bytes are reported, Disconnect ends the stall, which gives Aborted.
        if (bytes == 10 * kPieces) http.Disconnect();
    });
    QByteArray body;
    QVERIFY(!http.Get(server.Url("/trickle"), body));
    QCOMPARE(http.LastError(), Error::Aborted);
    // More than one event but fewer than twenty shows that pieces are reported in groups rather
    // than one by one.
    QVERIFY(events.size() > 1 && events.size() < size_t(kPieces));
    const std::lock_guard lock(mutex);
    for (int i = 0; i < kPieces; ++i) {
        // This finds the first event that covers piece i: piece 0 needs at least 10 bytes and
        // piece 19 needs 200.
        const auto shown = std::find_if(events.begin(), events.end(), [i](const auto& e) { return e.first >= 10 * (i + 1); });
        QVERIFY(shown != events.end());
        const auto latency = std::chrono::duration_cast<std::chrono::milliseconds>(shown->second - sent[i]).count();
        // 100 ms from the arrival, and the server's and the client's turns on a busy machine.
        QVERIFY2(latency <= Slack(150), qPrintable(QString("piece %1: %2 ms").arg(i).arg(latency)));
    }
}

void HttpClientTest::reservesTheAnnouncedLength() {
    constexpr size_t kLength = 200000;
    TestHttpServer server;
    server.server().Get("/big", [&](const httplib::Request&, httplib::Response& res) {
        ServeInPieces(res, kLength, 4096, true);
    });
    HttpClient http;
    http.SetReserveAnnouncedLength(true);
    QByteArray body;
    qsizetype capacityAtBegin = 0;
    // The capacity is read inside the begin event, before any body byte has arrived.
    http.OnWorkBegin([&](qint64) { capacityAtBegin = body.capacity(); });
    QVERIFY(http.Get(server.Url("/big"), body));
    // At least the announced 200000 bytes are already reserved when the transfer begins.
    QVERIFY(capacityAtBegin >= qsizetype(kLength));
    QCOMPARE(body.size(), qsizetype(kLength));
}

void HttpClientTest::disconnectFromAnEventCuts_data() {
    QTest::addColumn<bool>("inBegin");
    QTest::newRow("transfer-begin") << true;
    QTest::newRow("transfer-progress") << false;
}

void HttpClientTest::disconnectFromAnEventCuts() {
    QFETCH(bool, inBegin);
    TestHttpServer server;
    server.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
        ServeThenStall(server, res, 1000, 10);
    });
    HttpClient http;
    int progressEvents = 0;
    http.OnWorkBegin([&](qint64) {
        // A Disconnect in begin cuts before any progress event, so progressEvents stays 0. In the
        // other row, the single progress event for the 10 bytes cuts.
        if (inBegin) http.Disconnect();
    });
    http.OnWork([&](qint64) {
        ++progressEvents;
        http.Disconnect();
    });
    QElapsedTimer clock;
    clock.start();
    QByteArray body;
    QVERIFY(!http.Get(server.Url("/stall"), body));
    // Well under the stall: the cut takes effect at once rather than after any wait.
    QVERIFY2(clock.elapsed() < Slack(1000), qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(http.LastError(), Error::Aborted);
    QCOMPARE(progressEvents, inBegin ? 0 : 1);
}

void HttpClientTest::stopFlagCutsAStall() {
    TestHttpServer server;
    server.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
        ServeThenStall(server, res, 1000, 10);
    });
    std::atomic<bool> stop = false;
    HttpClient http;  // no read time-out: only the flag can end the stall
    http.SetStopFlag(&stop);
    // The flag is set from another thread after 300 ms, while Get is blocked on the stall.
    std::thread stopper([&] {
        std::this_thread::sleep_for(300ms);
        stop = true;
    });
    QElapsedTimer clock;
    clock.start();
    QByteArray body;
    const bool ok = http.Get(server.Url("/stall"), body);
    const qint64 elapsed = clock.elapsed();
    stopper.join();
    QVERIFY(!ok);
    QCOMPARE(http.LastError(), Error::Aborted);
    // The stall ends within slack of the flag being set.
    QVERIFY2(elapsed < 300 + Slack(1500), qPrintable(QString::number(elapsed)));
}

void HttpClientTest::shortBodyFails() {
    TestHttpServer server;
    server.server().Get("/short", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
            sink.write("0123456789", 10);
            // After 10 of 1000 announced bytes the connection closes, which gives Failed rather
            // than a time-out.
            return false;  // the server closes the connection
        });
    });
    HttpClient http;
    QByteArray body;
    QVERIFY(!http.Get(server.Url("/short"), body));
    QCOMPARE(http.LastError(), Error::Failed);
}

void HttpClientTest::readTimeoutIsStrict_data() {
    QTest::addColumn<bool>("sendSome");
    QTest::newRow("nothing sent") << false;
    QTest::newRow("a few bytes, then a stall") << true;
}

void HttpClientTest::readTimeoutIsStrict() {
    QFETCH(bool, sendSome);
    constexpr int kTimeoutMs = 1500;
    TestHttpServer server;
    server.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
        // With sendSome false, Stall comes before the provider is set, so the client waits on a
        // server that has sent nothing.
        if (!sendSome) server.Stall();
        ServeThenStall(server, res, 1000, 10);
    });
    HttpClient http;
    http.SetReadTimeout(kTimeoutMs);
    QElapsedTimer clock;
    clock.start();
    QByteArray body;
    QVERIFY(!http.Get(server.Url("/stall"), body));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(http.LastError(), Error::TimedOut);
    // The wait is checked every 25 ms while nothing arrives.
    QVERIFY2(elapsed >= kTimeoutMs && elapsed < kTimeoutMs + Slack(300), qPrintable(QString::number(elapsed)));
}

void HttpClientTest::steadyTrickleOutlastsTheTimeout() {
    // Five pieces 250 ms apart take longer than the time-out, but no gap
    // between two of them reaches it.
    TestHttpServer server;
    server.server().Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
        // Each call sends one byte after 250 ms, five calls for the announced 5 bytes.
        res.set_content_provider(5, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(250ms);
            sink.write("z", 1);
            return true;
        });
    });
    HttpClient http;
    http.SetReadTimeout(600);
    QElapsedTimer clock;
    clock.start();
    QByteArray body;
    QVERIFY(http.Get(server.Url("/trickle"), body));
    // The whole transfer takes over 1250 ms, longer than the 600 ms time-out, yet it succeeds
    // because no single gap reaches 600 ms.
    QVERIFY(clock.elapsed() > 600);
    QCOMPARE(body, QByteArray("zzzzz"));
}

// The bound on the whole request holds while the name is still being looked
// up: the client does not wait for the lookup to give up.
void HttpClientTest::stalledNameLookupEndsWithinTheBound() {
    constexpr int kBoundMs = 1000;
    HttpClient http;
    // The lookup of kStalledHost would hold on for 8000 ms, so only the 1000 ms total bound can
    // end the request this early.
    http.SetReadTimeout(400);
    http.SetTotalTimeout(kBoundMs);
    QElapsedTimer clock;
    clock.start();
    QByteArray body;
    QVERIFY(!http.Get(QStringLiteral("http://%1/tq_ver.ini").arg(kStalledHost), body));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(http.LastError(), Error::TimedOut);
    // TimedOut comes within slack of the total bound, long before the lookup gives up.
    QVERIFY2(elapsed < kBoundMs + Slack(300), qPrintable(QString::number(elapsed)));
}

TQ_TEST_MAIN(HttpClientTest)
#include "test_http_client.moc"
