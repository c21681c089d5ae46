#pragma once
// A small HTTP client for the workers: one GET at a time into memory, on the
// calling thread. It speaks http and https only, follows no redirect, fails
// on any reply outside 2xx or without a valid status line, and takes no body
// longer than its bound.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>

class HttpClient {
public:
    enum class Error {
        None,
        NoConnection,  // the host could not be reached
        TimedOut,      // nothing arrived for the read time-out
        BadStatus,     // a reply outside 2xx (a redirect is one) or not taken (SetOkOnly), or no valid status line
        Aborted,       // Disconnect, or the stop flag
        TooLarge,      // a body, announced or received, longer than the bound
        Failed,        // anything else: a bad URL or scheme, a broken transfer
    };

    // The length the reply announces, 0 when it announces none. Raised once,
    // before the first body byte, and only for a 2xx reply.
    using BeginHandler = std::function<void(qint64 announcedLength)>;
    // The body bytes taken in so far (see SetProgressStep for how often).
    using ProgressHandler = std::function<void(qint64 bodyBytes)>;

    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The longest wait for the next byte, from the start of the request on;
    // 0 (the default) waits for ever.
    void SetReadTimeout(int milliseconds) { readTimeout_ = std::chrono::milliseconds(milliseconds); }
    // The longest a whole request may take, however steadily its bytes come;
    // past it the request fails as timed out. 0 (the default) sets no limit.
    void SetTotalTimeout(int milliseconds) { totalTimeout_ = std::chrono::milliseconds(milliseconds); }
    // A flag that another thread may set to cut the transfer; it is read
    // several times a second, also while nothing arrives.
    void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
    // The longest body taken, 1 MiB unless set. A longer announced length
    // fails the request before anything is reserved, and so does a body that
    // grows past it; the request then fails as an error reply does, with
    // no body and no further event.
    void SetMaxBodySize(qint64 bytes) { maxBody_ = bytes; }
    // Reserve the announced length in the body at the start of the transfer.
    void SetReserveAnnouncedLength(bool reserve) { reserveAnnounced_ = reserve; }
    // Raise the progress event once this many body bytes are new since the
    // last one, at the end of the body, and at the latest 100 ms after a byte
    // arrived, instead of after every piece (libcurl hands the body over in
    // pieces of 16 kB). 0, the default, reports every piece.
    void SetProgressStep(qint64 bytes) { progressStep_ = bytes; }
    // The most bytes one read from the connection takes (libcurl's buffer);
    // 0 keeps libcurl's 16 kB. Larger reads mean fewer calls on a fast link.
    void SetReceiveBufferSize(long bytes) { receiveBuffer_ = bytes; }
    // Take a 200 reply only: any other success (a 206 with a part of the file,
    // a 203 from a proxy) fails as an error reply does.
    void SetOkOnly(bool okOnly) { okOnly_ = okOnly; }
    void OnWorkBegin(BeginHandler handler) { onBegin_ = std::move(handler); }
    void OnWork(ProgressHandler handler) { onWork_ = std::move(handler); }

    // GETs url into body (replaced); returns whether the whole reply came.
    bool Get(const QString& url, QByteArray& body);

    // Cuts the running transfer, so that Get fails; meant for the handlers.
    // Each Get opens its own connection and closes it before it returns, so
    // outside a transfer there is nothing left to close.
    void Disconnect() { cut_ = true; }

    Error LastError() const { return error_; }
    // The status of the last reply, 0 when none came.
    long LastStatus() const { return status_; }

private:
    friend struct HttpClientCallbacks;

    bool TakeStatusLine(const char* data, size_t length);
    bool AtEndOfHeaders();
    bool TakeBody(const char* data, size_t length);
    bool ArrivedInTime();
    bool KeepGoing();
    bool ReportDue(std::chrono::steady_clock::time_point now) const;
    void ReportProgress();
    bool Fail(Error error);
    bool IsAccepted(long status) const { return okOnly_ ? status == 200 : status >= 200 && status <= 299; }

    std::chrono::milliseconds readTimeout_{0};
    std::chrono::milliseconds totalTimeout_{0};
    const std::atomic<bool>* stop_ = nullptr;
    qint64 maxBody_ = qint64(1) << 20;
    bool reserveAnnounced_ = false;
    qint64 progressStep_ = 0;
    long receiveBuffer_ = 0;
    bool okOnly_ = false;
    BeginHandler onBegin_;
    ProgressHandler onWork_;

    // State of the running Get.
    void* curl_ = nullptr;
    QByteArray* body_ = nullptr;
    qint64 announced_ = 0;
    qint64 reported_ = 0;  // the body length the last progress event gave
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastData_;
    std::chrono::steady_clock::time_point firstUnreported_;  // arrival of the oldest byte not yet reported
    enum class Stage { StatusLine, Headers, Body };
    Stage stage_ = Stage::StatusLine;
    bool brokenStatusLine_ = false;
    bool cut_ = false;
    Error error_ = Error::None;
    long status_ = 0;
};

// One short request as the version checks and the usage count make it: a
// client of its own with a read time-out of 5000 ms, 10 s for the whole
// request and a body of 1 MiB at most, freed after the GET.
bool FetchBody(const QString& url, QByteArray& body);
