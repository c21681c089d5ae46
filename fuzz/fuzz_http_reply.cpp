// The HTTP client on an arbitrary server reply: a server thread on 127.0.0.1
// reads the request, writes the input as the raw reply and closes. The client
// never succeeds outside 2xx, never hands over a body shorter than the length
// it announced, and gives a plain reply's body byte for byte.
#include "fuzz_check.h"
#include "http_client.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

namespace {

int Listen(quint16& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    FUZZ_CHECK(bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 8) == 0);
    FUZZ_CHECK(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0);
    port = ntohs(address.sin_port);
    return fd;
}

// One connection: the request up to its blank line, then the reply, then the end.
void ServeOnce(int listener, const QByteArray& reply) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    QByteArray request;
    char buffer[1024];
    while (!request.contains("\r\n\r\n")) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, got);
    }
    for (qsizetype sent = 0; sent < reply.size();) {
        const ssize_t put = send(fd, reply.constData() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) break;
        sent += put;
    }
    shutdown(fd, SHUT_WR);
    close(fd);
}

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
    static quint16 port = 0;
    static const int listener = Listen(port);
    const QByteArray reply(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    std::thread server(ServeOnce, listener, reply);

    HttpClient http;
    http.SetReadTimeout(2000);
    qint64 announced = -1;
    http.OnWorkBegin([&announced](qint64 length) { announced = length; });
    QByteArray body;
    const bool ok = http.Get(QStringLiteral("http://127.0.0.1:%1/tq_ver.ini").arg(port), body);
    server.join();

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
