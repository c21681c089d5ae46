#pragma once
// A raw TCP server on 127.0.0.1 for replies that no HTTP server library would
// send: it reads each request up to its blank line and writes the bytes the
// test chose, byte by byte if asked, then closes, resets or stalls. Each
// connection has a thread of its own, joined once it is done, so that one
// server may serve any number of connections, and a signal that interrupts
// one of its calls does not end it; pauses and stalls end when the server goes
// away.
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

struct RawReply {
    enum class End { Close, Reset, Stall };
    QByteArray head;         // sent at once
    QByteArray drip;         // then sent one byte each dripMs
    int dripMs = 0;
    End end = End::Close;
};
Q_DECLARE_METATYPE(RawReply)

class RawTestServer {
public:
    // Chooses the reply from the request's target ("/tq_ver.ini", ...).
    using Replier = std::function<RawReply(const QByteArray& target)>;

    explicit RawTestServer(Replier replier) : replier_(std::move(replier)) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        listen(listener_, 8);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }

    ~RawTestServer() {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        wake_.notify_all();
        shutdown(listener_, SHUT_RDWR);  // wakes the accept
        thread_.join();
        for (ConnectionThread& connection : connectionThreads_) connection.thread.join();
        close(listener_);
    }

    QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path); }
    int Connections() const {
        const std::lock_guard lock(mutex_);
        return connections_;
    }
    // Waits until every connection taken so far has been served and its
    // thread has ended, so that nothing of it runs on beside the caller. A
    // stalled connection is served only when the server goes away.
    void WaitUntilServed() {
        std::unique_lock lock(mutex_);
        served_.wait(lock, [this] {
            return std::ranges::all_of(connectionThreads_, [](const ConnectionThread& c) { return c.done; });
        });
        JoinFinished();
    }

private:
    void Run() {
        for (;;) {
            const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            // A signal, or a client that gave up before its connection was taken.
            if (fd < 0 && (errno == EINTR || errno == ECONNABORTED)) continue;
            if (fd < 0) return;
            const std::lock_guard lock(mutex_);
            ++connections_;
            JoinFinished();
            ConnectionThread& connection = connectionThreads_.emplace_back();
            connection.thread = std::thread([this, fd, &connection] {
                Serve(fd, replier_(ReadTarget(fd)));
                {
                    const std::lock_guard lock(mutex_);
                    connection.done = true;
                }
                served_.notify_all();
            });
        }
    }

    // Called with the lock held; a thread that is done needs it no more.
    void JoinFinished() {
        for (auto connection = connectionThreads_.begin(); connection != connectionThreads_.end();) {
            if (!connection->done) {
                ++connection;
                continue;
            }
            connection->thread.join();
            connection = connectionThreads_.erase(connection);
        }
    }

    static QByteArray ReadTarget(int fd) {
        QByteArray request;
        char buffer[1024];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            request.append(buffer, got);
        }
        const QList<QByteArray> words = request.left(request.indexOf('\r')).split(' ');
        return words.size() > 1 ? words[1] : QByteArray();
    }

    void Serve(int fd, const RawReply& reply) {
        bool open = Send(fd, reply.head);
        for (qsizetype i = 0; open && i < reply.drip.size(); ++i)
            open = Wait(std::chrono::milliseconds(reply.dripMs)) && Send(fd, reply.drip.mid(i, 1));
        if (open && reply.end == RawReply::End::Stall) Wait(std::chrono::hours(1));
        if (reply.end == RawReply::End::Reset) {
            const linger abort{1, 0};  // close with RST instead of FIN
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        close(fd);
    }

    static bool Send(int fd, const QByteArray& bytes) {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t put = send(fd, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            sent += put;
        }
        return true;
    }

    // Whether the time passed with the server still up.
    bool Wait(std::chrono::milliseconds time) {
        std::unique_lock lock(mutex_);
        return !wake_.wait_for(lock, time, [this] { return closing_; });
    }

    Replier replier_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    struct ConnectionThread {
        std::thread thread;
        bool done = false;
    };
    std::list<ConnectionThread> connectionThreads_;  // under the lock until the accepting thread has ended
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable served_;
    bool closing_ = false;
    int connections_ = 0;
};
