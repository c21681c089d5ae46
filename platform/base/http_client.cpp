#include "http_client.h"

#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <new>
#include <string_view>

#include <sys/mman.h>

namespace {

using Clock = std::chrono::steady_clock;
// A byte held back by the progress step is reported this long after it came
// at the latest, give or take one wait for the connection.
constexpr auto kReportLatency = std::chrono::milliseconds(50);
// The longest wait for the connection before the client looks at the stop
// flag, the read time-out and the held-back bytes again.
constexpr int kWaitMs = 25;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyHandleDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleDeleter>;

struct MultiHandleDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiHandleDeleter>;

// libcurl ends the headers at a line that starts with CR or LF, whatever follows.
bool IsEndOfHeaders(const char* data, size_t length) {
    return length > 0 && (data[0] == '\r' || data[0] == '\n');
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "HTTP/<digit>[.<digit>] <three digits>", then a blank or the line's end.
// libcurl takes any other line that starts with "HTTP/" for a 200.
bool IsStatusLine(const char* data, size_t length) {
    const std::string_view line(data, length);
    if (!line.starts_with("HTTP/") || line.size() < 6 || !IsDigit(line[5])) return false;
    size_t i = 6;
    if (i + 1 < line.size() && line[i] == '.' && IsDigit(line[i + 1])) i += 2;
    if (line.size() < i + 4 || line[i] != ' ') return false;
    if (!IsDigit(line[i + 1]) || !IsDigit(line[i + 2]) || !IsDigit(line[i + 3])) return false;
    return line.size() == i + 4 || line[i + 4] == ' ' || line[i + 4] == '\r' || line[i + 4] == '\n';
}

HttpClient::Error ErrorOf(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpClient::Error::NoConnection;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpClient::Error::TimedOut;
    default:
        return HttpClient::Error::Failed;
    }
}

// A large body is written once, front to back: large pages make far fewer
// first-touch faults. Only advice; nothing depends on it.
void AdviseLargePages(char* data, qint64 length) {
    constexpr qint64 kLargePage = qint64(2) << 20;
    if (length < 4 * kLargePage) return;
    const auto first = (reinterpret_cast<quintptr>(data) + kLargePage - 1) & ~quintptr(kLargePage - 1);
    const auto end = (reinterpret_cast<quintptr>(data) + quintptr(length)) & ~quintptr(kLargePage - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace

// The C entry points libcurl calls, and the loop that drives the transfer;
// each hands over to the client. They run on the thread inside Get, and no
// exception may leave them.
struct HttpClientCallbacks {
    static size_t Header(char* data, size_t size, size_t count, void* self) {
        auto* client = static_cast<HttpClient*>(self);
        if (!client->ArrivedInTime()) return 0;
        if (client->stage_ == HttpClient::Stage::StatusLine) return client->TakeStatusLine(data, size * count) ? size * count : 0;
        if (IsEndOfHeaders(data, size * count) && !client->AtEndOfHeaders()) return 0;
        return size * count;
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* client = static_cast<HttpClient*>(self);
        if (!client->ArrivedInTime()) return CURL_WRITEFUNC_ERROR;
        return client->TakeBody(data, size * count) ? size * count : CURL_WRITEFUNC_ERROR;
    }

    // libcurl's own loop waits up to a second for the connection; this one wakes
    // every kWaitMs, so that a stop, a time-out or a held-back byte is seen soon.
    static CURLcode Perform(HttpClient& client, CURLM* multi, CURL* curl) {
        if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
        CURLcode code = CURLE_OK;
        int running = 1;
        while (running > 0) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                break;
            }
            // A failed check has set the error; the transfer is dropped as it stands.
            if (running == 0 || !client.KeepGoing()) break;
            if (curl_multi_poll(multi, nullptr, 0, kWaitMs, nullptr) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                break;
            }
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued))
            if (message->msg == CURLMSG_DONE) code = message->data.result;
        curl_multi_remove_handle(multi, curl);
        return code;
    }
};

HttpClient::HttpClient() { InitCurlOnce(); }

bool HttpClient::Get(const QString& url, QByteArray& body) {
    body.clear();
    body_ = &body;
    announced_ = 0;
    reported_ = 0;
    cut_ = false;
    error_ = Error::None;
    status_ = 0;
    stage_ = Stage::StatusLine;
    brokenStatusLine_ = false;
    started_ = Clock::now();
    lastData_ = started_;

    EasyHandle curl(curl_easy_init());
    const MultiHandle multi(curl_multi_init());
    if (!curl || !multi) return Fail(Error::Failed);
    curl_ = curl.get();
    const QByteArray address = QUrl(url).toEncoded();
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A transfer ended inside its name lookup would otherwise wait, on clean-up,
    // for the resolver's thread, as long as the system's lookup takes to give
    // up; the thread is left to end by itself.
    curl_easy_setopt(c, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &HttpClientCallbacks::Header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &HttpClientCallbacks::Write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    if (receiveBuffer_ > 0) curl_easy_setopt(c, CURLOPT_BUFFERSIZE, receiveBuffer_);

    const CURLcode code = HttpClientCallbacks::Perform(*this, multi.get(), c);
    if (!brokenStatusLine_) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status_);
    // The last bytes of a body without announced length may not be reported yet.
    if (code == CURLE_OK && error_ == Error::None && body.size() > reported_) {
        ReportProgress();
        if (cut_) Fail(Error::Aborted);
    }
    curl_ = nullptr;
    body_ = nullptr;
    if (error_ != Error::None) return false;
    if (code != CURLE_OK) return Fail(ErrorOf(code));
    // libcurl takes a reply cut off inside its headers for a whole one.
    if (stage_ != Stage::Body) return Fail(Error::Failed);
    if (!IsAccepted(status_)) return Fail(Error::BadStatus);
    return true;
}

bool HttpClient::TakeStatusLine(const char* data, size_t length) {
    stage_ = Stage::Headers;
    if (IsStatusLine(data, length)) return true;
    brokenStatusLine_ = true;
    return Fail(Error::BadStatus);
}

bool HttpClient::AtEndOfHeaders() {
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_RESPONSE_CODE, &status);
    if (status >= 100 && status <= 199) {  // an interim reply; the real one follows
        stage_ = Stage::StatusLine;
        return true;
    }
    stage_ = Stage::Body;
    if (!IsAccepted(status)) return Fail(Error::BadStatus);
    curl_off_t announced = -1;
    curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced < 0) announced = 0;
    if (announced > maxBody_) return Fail(Error::TooLarge);
    announced_ = announced;
    try {
        if (reserveAnnounced_ && announced > 0) {
            body_->reserve(announced);
            AdviseLargePages(body_->data(), announced);
        }
        if (onBegin_) onBegin_(announced);
    } catch (const std::bad_alloc&) {
        return Fail(Error::Failed);
    }
    return !cut_ || Fail(Error::Aborted);
}

bool HttpClient::TakeBody(const char* data, size_t length) {
    if (body_->size() + qint64(length) > maxBody_) {
        body_->clear();
        return Fail(Error::TooLarge);
    }
    try {
        // ArrivedInTime has just taken the arrival time.
        if (body_->size() == reported_) firstUnreported_ = lastData_;
        body_->append(data, static_cast<qsizetype>(length));
        if (ReportDue(lastData_)) ReportProgress();
    } catch (const std::bad_alloc&) {
        return Fail(Error::Failed);
    }
    return !cut_ || Fail(Error::Aborted);
}

// The idle check runs between waits for the connection, so a byte that comes
// later than the time-out allows may come before it; it ends the transfer all the same.
bool HttpClient::ArrivedInTime() {
    const Clock::time_point now = Clock::now();
    const bool late = readTimeout_.count() > 0 && now - lastData_ >= readTimeout_;
    lastData_ = now;
    return !late || Fail(Error::TimedOut);
}

bool HttpClient::KeepGoing() {
    const Clock::time_point now = Clock::now();
    if (!cut_ && ReportDue(now)) {
        try {
            ReportProgress();
        } catch (const std::bad_alloc&) {
            return Fail(Error::Failed);
        }
    }
    if (cut_ || (stop_ && stop_->load())) return Fail(Error::Aborted);
    if (readTimeout_.count() > 0 && now - lastData_ >= readTimeout_) return Fail(Error::TimedOut);
    if (totalTimeout_.count() > 0 && now - started_ >= totalTimeout_) return Fail(Error::TimedOut);
    return true;
}

// Every piece without a step; otherwise a step of new bytes, the body's end,
// or a held-back byte that has waited long enough.
bool HttpClient::ReportDue(Clock::time_point now) const {
    const qint64 unreported = body_->size() - reported_;
    return unreported > 0 && (unreported >= progressStep_ || body_->size() == announced_ ||
                              now - firstUnreported_ >= kReportLatency);
}

void HttpClient::ReportProgress() {
    reported_ = body_->size();
    if (onWork_) onWork_(reported_);
}

bool HttpClient::Fail(Error error) {
    if (error_ == Error::None) error_ = error;
    return false;
}

namespace {

constexpr int kShortReadTimeoutMs = 5000;
// Every byte starts the read time-out anew, so a server that trickles would
// hold a request for ever; none takes longer than this in all.
constexpr int kShortRequestTimeoutMs = 2 * kShortReadTimeoutMs;
// The version INIs and the count are a few lines.
constexpr qint64 kShortReplyBytes = qint64(1) << 20;

}  // namespace

bool FetchBody(const QString& url, QByteArray& body) {
    HttpClient http;
    http.SetReadTimeout(kShortReadTimeoutMs);
    http.SetTotalTimeout(kShortRequestTimeoutMs);
    http.SetMaxBodySize(kShortReplyBytes);
    return http.Get(url, body);
}
