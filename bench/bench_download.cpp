// The update window's download of a 200 MB program from a loopback server,
// against `curl -o /dev/null` on the same server in the same run, and the
// download's peak memory above the idle program. Then a throttled run: a
// program served at 64 kB/s, and the time from each piece's hand-over to the
// socket until Lab_Downloaded shows it.
//
//   bench_download [megabytes] [runs] [throttled seconds]
#include "F_Update.h"
#include "http_test_server.h"
#include "main.h"
#include "main_online.h"
#include "message_boxes.h"
#include "bench_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Each piece of the large program is 1 MiB. The content provider writes at most one piece per
// call.
constexpr size_t kPieceBytes = 1024 * 1024;

// A piece of the served program: each begins as a shell script of comments,
// so that the download, which begins with a piece, is a program for this
// machine and the update window takes it.
std::string ScriptPiece(size_t bytes) {
    // bytes must be at least the head's ten characters, since the remainder is filled with '#'.
    const std::string head = "#!/bin/sh\n";
    return head + std::string(bytes - head.size(), '#');
}

// A field of /proc/self/status in kB.
long StatusKb(const char* field) {
    // Returns -1 when the status file cannot be opened or the field is not found.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts the peak anew at the present resident size.
void ResetPeak() {
    // On Linux, writing 5 to clear_refs resets VmHWM, the resident peak, to the current resident
    // size.
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The transfer time curl reports, in seconds, with the body discarded. Returns -1 if curl fails or
// does not finish within two minutes.
double CurlSeconds(const QString& url) {
    QProcess curl;
    curl.start("curl", {"-s", "-o", "/dev/null", "-w", "%{time_total}", url});
    if (!curl.waitForFinished(120000) || curl.exitCode() != 0) return -1;
    return curl.readAllStandardOutput().toDouble();
}

struct Pass {
    double downloadSeconds = 0;  // "下载中..." to the last progress event
    double wholeSeconds = 0;     // Start to "下载完成!", the file written
    // VmHWM after the pass minus VmRSS just before the click, in MB.
    double peakAboveIdleMb = 0;
    bool done = false;
};

// Clicks Start and runs a local event loop until the tip ends with '!'. Both connections are made
// before the click, so no change is missed.
Pass RunPass(TForm_Update& window) {
    Pass pass;
    QElapsedTimer clock;
    qint64 downloadStart = 0;
    QEventLoop loop;
    const auto tips = QObject::connect(window.RE_Tips, &QTextEdit::textChanged, &loop, [&] {
        const QString tip = window.RE_Tips->toPlainText();
        // Marks when the tip turns to "下载中..."; the progress handler measures from here.
        if (tip == QStringLiteral("下载中...")) downloadStart = clock.nsecsElapsed();
        // Any tip that ends in '!' ends the pass, but only the exact "下载完成!" counts as done.
        if (tip.endsWith('!')) {
            pass.done = tip == QStringLiteral("下载完成!");
            pass.wholeSeconds = clock.nsecsElapsed() / 1e9;
            loop.quit();
        }
    });
    const auto progress = QObject::connect(window.ProgressBar1, &QProgressBar::valueChanged, &loop, [&](int value) {
        // A later value of 100 would overwrite this, so the figure is taken at the last time the
        // bar reaches 100.
        if (value == 100) pass.downloadSeconds = (clock.nsecsElapsed() - downloadStart) / 1e9;
    });
    // The peak is reset and the idle size read just before the click, so their difference is what
    // the pass adds.
    ResetPeak();
    const long idleKb = StatusKb("VmRSS:");
    clock.start();
    window.Btn_Start->click();
    loop.exec();
    pass.peakAboveIdleMb = (StatusKb("VmHWM:") - idleKb) / 1024.0;
    // Disconnected so that the next pass's handlers are the only ones on these signals.
    QObject::disconnect(tips);
    QObject::disconnect(progress);
    window.Timer1->stop();
    return pass;
}

using Clock = std::chrono::steady_clock;

// When each piece of the throttled program left the server: its end, in bytes.
struct SentPieces {
    // The server thread appends to pieces while the UI thread reads them after the pass, so both
    // take this mutex.
    std::mutex mutex;
    // Each piece's end offset in bytes and the time it was handed to the sink.
    std::vector<std::pair<qint64, Clock::time_point>> pieces;
};

constexpr int kThrottledPieceBytes = 1024;
// 1024 bytes every 16 ms is 64000 bytes a second.
constexpr auto kThrottledPieceGap = std::chrono::microseconds(16000);  // 64 kB/s

// One pass over the throttled program; prints how long each piece took to show.
bool RunThrottledPass(TForm_Update& window, SentPieces& sent) {
    // Each count Lab_Downloaded showed and when the poll first saw it.
    std::vector<std::pair<qint64, Clock::time_point>> shown;
    // The label keeps the last pass's count until this pass's first progress replaces it.
    const QString lastPass = window.Lab_Downloaded->text();
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    // Checked every millisecond by a precise timer. A count is recorded only while the tip is
    // "下载中..." and only when it differs from the last one recorded.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (window.RE_Tips->toPlainText() != QStringLiteral("下载中...")) return;
        // Until a first count is recorded, a label that still shows the last pass's value is
        // skipped.
        if (shown.empty() && window.Lab_Downloaded->text() == lastPass) return;
        // A label that is not a number gives 0, which the test below skips.
        const qint64 count = window.Lab_Downloaded->text().toLongLong();
        if (count > 0 && (shown.empty() || shown.back().first != count)) shown.emplace_back(count, Clock::now());
    });
    poll.start(1);
    bool done = false;
    QEventLoop loop;
    const auto tips = QObject::connect(window.RE_Tips, &QTextEdit::textChanged, &loop, [&] {
        const QString tip = window.RE_Tips->toPlainText();
        if (!tip.endsWith('!')) return;
        done = tip == QStringLiteral("下载完成!");
        loop.quit();
    });
    window.Btn_Start->click();
    loop.exec();
    QObject::disconnect(tips);
    window.Timer1->stop();
    if (!done) return false;
    std::vector<double> latencies;
    const std::lock_guard lock(sent.mutex);
    for (const auto& [end, at] : sent.pieces) {
        // A piece counts as shown at the first recorded count at or beyond its end. Pieces no
        // recorded count reached are left out.
        const auto first = std::find_if(shown.begin(), shown.end(), [end](const auto& s) { return s.first >= end; });
        if (first != shown.end()) latencies.push_back(std::chrono::duration<double, std::milli>(first->second - at).count());
    }
    std::sort(latencies.begin(), latencies.end());
    // The index is rounded down: with 250 latencies, a share of 0.9 gives size_t(0.9 * 249) = 224.
    const auto at = [&latencies](double share) { return latencies[size_t(share * double(latencies.size() - 1))]; };
    std::printf("throttled, 64 kB/s: %zu pieces of %d bytes shown in %zu steps; piece to Lab_Downloaded: "
                "median %.1f ms, 90th percentile %.1f ms, longest %.1f ms\n",
                latencies.size(), kThrottledPieceBytes, shown.size(), at(0.5), at(0.9), latencies.back());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    BenchApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? atoi(argv[1]) : 200;
    const int runs = argc > 2 ? atoi(argv[2]) : 3;
    const int throttledSeconds = argc > 3 ? atoi(argv[3]) : 4;
    // Megabytes to bytes: the default 200 gives 209715200.
    const qint64 size = megabytes * 1024 * 1024;

    const std::string piece = ScriptPiece(kPieceBytes);
    TestHttpServer server;
    server.server().Get("/big.exe", [&](const httplib::Request&, httplib::Response& res) {
        // The response is size bytes long. Each call writes the same piece, at most length bytes
        // of it, whatever the offset.
        res.set_content_provider(size_t(size), "application/octet-stream",
                                 [&piece](size_t offset, size_t length, httplib::DataSink& sink) {
                                     (void)offset;
                                     return sink.write(piece.data(), std::min(length, piece.size()));
                                 });
    });
    // Whole pieces for the given seconds at 64000 bytes a second: 4 s gives 256000 bytes, 250
    // pieces, and 3 s gives 192000 / 1024 = 187 pieces, 191488 bytes.
    const qint64 slowSize = qint64(throttledSeconds) * 64000 / kThrottledPieceBytes * kThrottledPieceBytes;
    SentPieces sent;
    server.server().Get("/slow.exe", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(size_t(slowSize), "application/octet-stream",
                                 [&](size_t, size_t, httplib::DataSink& sink) {
                                     // One call sends the whole program. Each piece's end and time
                                     // are recorded before its write, so the time is the
                                     // hand-over, and a 16 ms sleep follows. A failed write ends
                                     // the response.
                                     const std::string piece = ScriptPiece(kThrottledPieceBytes);
                                     for (qint64 end = kThrottledPieceBytes; end <= slowSize; end += piece.size()) {
                                         {
                                             const std::lock_guard lock(sent.mutex);
                                             sent.pieces.emplace_back(end, Clock::now());
                                         }
                                         if (!sink.write(piece.data(), piece.size())) return false;
                                         std::this_thread::sleep_for(kThrottledPieceGap);
                                     }
                                     return true;
                                 });
    });
    // Asked for once the two files are served; the server listens from then on.
    const QString fileUrl = server.Url("/big.exe");
    const QString slowUrl = server.Url("/slow.exe");
    // Set on the UI thread and read on the server's, it picks which program the version file
    // points to.
    std::atomic<bool> throttled = false;
    server.server().Get("/ux_ver.ini", [&](const httplib::Request&, httplib::Response& res) {
        const QString url = throttled ? slowUrl : fileUrl;
        // Offers version 1.1 at the chosen URL, in the INI form that sections and keys are read
        // from.
        res.set_content("[ver]\r\nver=1.1\r\nfileurl=" + url.toStdString() + "\r\n", "text/plain");
    });
    // Served with ver 1.0, against the 1.1 in ux_ver.ini.
    server.server().Get("/tq_ver.ini", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("[ver]\r\nver=1.0\r\n", "text/plain");
    });

    QTemporaryDir temp;
    AppSettings settings = BenchSettings(temp);
    settings.serverUrl = server.Url("/");
    settings.counterUrl = server.Url("/count.php?ff=");
    settings.programPath = temp.filePath("tq_toolbox");
    // Boxes are dropped, so no dialog waits for a reply.
    SetBoxPresenter([](const BoxRequest&) {});
    TForm_Main main(settings);
    // Starting a program now reports success without running anything, and ending the application
    // does nothing, so the benchmark keeps running after each download.
    main.Online->Hooks().StartProgram = [](const QString&, QString*) { return true; };
    main.Online->Hooks().EndApplication = [] {};
    main.show();
    // Opens the update window. Form_Update is read only after this call.
    main.Online->Lab_AutoUpdateClick(nullptr);
    TForm_Update& window = *Form_Update;
    // Events run for about 1.5 s, in slices of at most 50 ms, so the window settles before the
    // first run.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500) app.processEvents(QEventLoop::AllEvents, 50);

    std::vector<double> ours, whole, curl, peak;
    for (int i = 0; i < runs; ++i) {
        // Curl runs just before each of our passes, so both see the same load.
        curl.push_back(CurlSeconds(fileUrl));
        const Pass pass = RunPass(window);
        if (!pass.done) {
            std::fprintf(stderr, "run %d did not complete\n", i + 1);
            return 1;
        }
        ours.push_back(pass.downloadSeconds);
        whole.push_back(pass.wholeSeconds);
        peak.push_back(pass.peakAboveIdleMb);
        // The downloaded file is removed between runs, so each run writes it anew.
        QFile::remove(temp.filePath("ux_tools_new.exe"));
        std::printf("run %d: curl %.3f s, download %.3f s, whole pass %.3f s, peak +%.0f MB\n", i + 1, curl.back(),
                    ours.back(), whole.back(), peak.back());
    }
    // Each ratio is curl's time over ours, so a ratio above 1 means faster than curl.
    const double mb = double(size) / (1024 * 1024);
    std::printf("median of %d: curl %.0f MB/s, download %.0f MB/s (ratio %.2f), whole pass %.0f MB/s (ratio %.2f)\n",
                runs, mb / Median(curl), mb / Median(ours), Median(curl) / Median(ours), mb / Median(whole),
                Median(curl) / Median(whole));
    std::printf("peak memory above the idle program: %.0f MB for a %.0f MB file (%.2f x)\n", Median(peak), mb,
                Median(peak) / mb);
    // A third argument of zero or less skips the throttled run.
    if (throttledSeconds <= 0) return 0;
    // Set before the click, so the version file fetched in this pass points to the slow program.
    throttled = true;
    if (!RunThrottledPass(window, sent)) {
        std::fprintf(stderr, "the throttled run did not complete\n");
        return 1;
    }
    return 0;
}
