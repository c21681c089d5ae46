// The HTTP client on an arbitrary server reply: a raw server on 127.0.0.1
// reads the request, writes the input as the raw reply and closes. The client
// never succeeds outside 2xx, never hands over a body shorter than the length
// it announced, and gives a plain reply's body byte for byte.
//
// One server on one port serves the whole run. A server per input would take
// a new local port each time, and as the server closes first, each closed
// connection holds its port for a minute: at hundreds of inputs a second the
// port range runs out, and a server or client that finds no free port looks
// like a wrong answer of the client. A run whose request never reached the
// server says nothing about the client, so it is counted instead of checked,
// and the count is printed at the end.
#include "fuzz_check.h"
#include "http_client.h"
#include "raw_test_server.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// The body of a reply whose status line and headers are plain and whose one
// Content-Length matches the bytes after the headers exactly; none otherwise.
std::optional<QByteArray> PlainBody(const QByteArray& reply) {
    static const QRegularExpression head(
        "^HTTP/1\\.[01] 20[0-3] [ -~]*\\r\\n((?:(?:Content-Type|Server|Date|Connection): [ -~]*\\r\\n)*)"
        "Content-Length: ([0-9]{1,6})\\r\\n((?:(?:Content-Type|Server|Date|Connection): [ -~]*\\r\\n)*)\\r\\n");
    const qsizetype end = reply.indexOf("\r\n\r\n");
    if (end < 0) return std::nullopt;
    const auto match = head.match(QString::fromLatin1(reply.left(end + 4)));
    if (!match.hasMatch() || match.capturedLength() != end + 4) return std::nullopt;
    const QByteArray body = reply.mid(end + 4);
    if (match.captured(2).toLongLong() != body.size()) return std::nullopt;
    return body;
}

// The running input's reply, handed to the server's connection threads. Each
// input asks for a target of its own, so a request that comes too late for
// its input is told apart and gets no reply.
class ReplyDesk {
public:
    void Open(const QByteArray& target, const QByteArray& reply) {
        const std::lock_guard lock(mutex_);
        target_ = target;
        reply_ = reply;
        served_ = false;
    }
    RawReply Take(const QByteArray& target) {
        const std::lock_guard lock(mutex_);
        if (target != target_) return {};
        served_ = true;
        return {reply_, {}, 0, RawReply::End::Close};
    }
    bool Served() const {
        const std::lock_guard lock(mutex_);
        return served_;
    }

private:
    mutable std::mutex mutex_;
    QByteArray target_;
    QByteArray reply_;
    bool served_ = false;
};

ReplyDesk desk;
long runs = 0;
long runsWithoutConnection = 0;

RawTestServer& Server() {
    static RawTestServer server([](const QByteArray& target) { return desk.Take(target); });
    return server;
}

// Printed beside libFuzzer's own final figures.
void PrintRunsWithoutConnection() {
    std::fprintf(stderr, "stat::runs_without_connection: %ld\n", runsWithoutConnection);
}

const char* ErrorName(HttpClient::Error error) {
    switch (error) {
    case HttpClient::Error::None: return "None";
    case HttpClient::Error::NoConnection: return "NoConnection";
    case HttpClient::Error::TimedOut: return "TimedOut";
    case HttpClient::Error::BadStatus: return "BadStatus";
    case HttpClient::Error::Aborted: return "Aborted";
    case HttpClient::Error::TooLarge: return "TooLarge";
    case HttpClient::Error::Failed: return "Failed";
    }
    return "unknown";
}

std::string ClientState(const HttpClient& http, qint64 announced, const QByteArray& body) {
    return std::string("client error ") + ErrorName(http.LastError()) + ", status " +
           std::to_string(http.LastStatus()) + ", announced length " +
           (announced < 0 ? std::string("none (no begin event)") : std::to_string(announced)) + ", body " +
           std::to_string(body.size()) + " bytes";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Server();
    std::atexit(PrintRunsWithoutConnection);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const QByteArray reply(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    const QByteArray target = "/tq_ver.ini?run=" + QByteArray::number(++runs);
    desk.Open(target, reply);

    HttpClient http;
    http.SetReadTimeout(2000);
    qint64 announced = -1;
    http.OnWorkBegin([&announced](qint64 length) { announced = length; });
    QByteArray body;
    const bool ok = http.Get(Server().Url(QString::fromLatin1(target)), body);
    // Nothing of this input may run on into libFuzzer's leak check or the
    // next input.
    Server().WaitUntilServed();
    if (!desk.Served()) {
        ++runsWithoutConnection;
        return 0;
    }

    const auto state = [&] { return ClientState(http, announced, body); };
    if (ok) {
        FUZZ_CHECK_NOTE(http.LastError() == HttpClient::Error::None, state());
        FUZZ_CHECK_NOTE(http.LastStatus() >= 200 && http.LastStatus() <= 299, state());
        FUZZ_CHECK_NOTE(announced >= 0, state());
        FUZZ_CHECK_NOTE(announced == 0 || body.size() == announced, state());
    } else {
        FUZZ_CHECK_NOTE(http.LastError() != HttpClient::Error::None, state());
    }
    if (const auto plain = PlainBody(reply)) {
        FUZZ_CHECK_NOTE(ok, state());
        FUZZ_CHECK_NOTE(body == *plain, state());
    }
    return 0;
}
