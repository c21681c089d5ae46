#pragma once
// An HTTP server on 127.0.0.1 that a test starts for itself, on a free port.
// It listens from the first time its address is asked for, so that the
// handlers a test registers before that are in place before any thread of
// the server reads them. Handlers may stall: they then wait until the test
// opens the gate or the server goes away, so that no test ever hangs on one.
#include <httplib.h>

#include <QString>

#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

class TestHttpServer {
public:
    TestHttpServer() {
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
    }

    ~TestHttpServer() {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        wake_.notify_all();
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }

    // Where the test registers its handlers, before it asks for the address.
    httplib::Server& server() { return server_; }
    int port() {
        Listen();
        return port_;
    }
    QString Url(const QString& path) { return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path); }

    // Blocks the calling handler until Open has been called `opened` times
    // since the start (counted over all stalls), or the server goes away.
    void StallUntilOpened(int opened) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return closing_ || opens_ >= opened; });
    }
    // Blocks the calling handler until the server goes away.
    void Stall() { StallUntilOpened(std::numeric_limits<int>::max()); }
    void Open() {
        {
            const std::lock_guard lock(mutex_);
            ++opens_;
        }
        wake_.notify_all();
    }

private:
    void Listen() {
        if (thread_.joinable()) return;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only reaches a server that already listens.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool closing_ = false;
    int opens_ = 0;
};
