// The HTTP client on an arbitrary server reply: a raw server on 127.0.0.1
// reads the request, writes the input as the raw reply and closes. The client
// never succeeds outside 2xx, never hands over a body shorter than the length
// it announced, and gives a plain reply's body byte for byte.
#include "fuzz_check.h"
#include "http_client.h"
#include "raw_test_server.h"

#include <QRegularExpression>

#include <cstdint>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const QByteArray reply(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    RawTestServer server([&reply](const QByteArray&) { return RawReply{reply, {}, 0, RawReply::End::Close}; });

    HttpClient http;
    http.SetReadTimeout(2000);
    qint64 announced = -1;
    http.OnWorkBegin([&announced](qint64 length) { announced = length; });
    QByteArray body;
    const bool ok = http.Get(server.Url("/tq_ver.ini"), body);

    if (ok) {
        FUZZ_CHECK(http.LastError() == HttpClient::Error::None);
        FUZZ_CHECK(http.LastStatus() >= 200 && http.LastStatus() <= 299);
        FUZZ_CHECK(announced >= 0);
        FUZZ_CHECK(announced == 0 || body.size() == announced);
    } else {
        FUZZ_CHECK(http.LastError() != HttpClient::Error::None);
    }
    if (const auto plain = PlainBody(reply)) {
        FUZZ_CHECK(ok);
        FUZZ_CHECK(body == *plain);
    }
    return 0;
}
