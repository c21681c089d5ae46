#pragma once
// The update window and its download thread. Each press of Start runs one
// thread, which checks the version again, downloads the new program into
// memory with progress, checks its length, writes the new-version file and the
// hand-off INI, and then enables the hand-over timer. The timer asks for the
// hand-over to the updater, which the main window's online part makes.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "online_host.h"
#include "ui_F_Update.h"
#include "worker_thread.h"

#include <atomic>
#include <optional>

class HttpClient;
class QTimer;
class TForm_Update;

// The program path as the hand-off INI's TargetName holds it (GBK), or nothing
// when GBK cannot spell it, or it holds CR or LF, or it is longer than an INI
// value may be.
std::optional<QByteArray> HandOffTarget(const QString& programPath);

// Whether a downloaded update could be handed over at all: a private temp
// folder for its files, a path the hand-off INI can name, and a program file
// and folder that this user may write.
bool CanHandOverUpdate(const QString& programPath, const QString& tempDir);

// The download's percent: count / size * 100 in extended precision, truncated
// toward zero, so 999 of 1000 is 99.
int DownloadPercent(qint64 count, qint64 size);

// One download pass. It reports to the update window that made it, and the
// status texts by a signal, only by synchronous hand-overs, which do nothing
// once the window or the signal's receiver has gone; what it reads of the
// main-window state is copied when it is made, on the UI thread.
class TDLThread final : public WorkerThread {
    Q_OBJECT
public:
    // Not suspended, the thread starts at once.
    TDLThread(TForm_Update& window, bool CreateSuspended);

    double LatestVersion = 0.0;
    QString FileUrl;
    qint64 FileSize = 0;
    std::atomic<bool> Aborted = false;  // set by the window's stop button
    bool VersionFetched = false;
    bool HasNewVersion = false;
    bool DownloadOk = false;
    bool SizeOk = false;

signals:
    // Emitted on the UI thread, while the thread waits.
    void statusTextChanged(int panel, const QString& text);

protected:
    void run() override { Execute(); }

private:
    void Execute();
    // The steps up to the final tip, which it returns.
    QString RunPass();
    void CheckVersion();
    void DownloadNewVersion();
    void HttpWorkBegin(qint64 announced);
    void HttpWork(HttpClient& sender, qint64 received);
    // The bytes that came before the server or the network cut a transfer,
    // where no event showed them.
    void ShowReceived(qint64 received);
    static void ShowFigures(TForm_Update& window, qint64 received, int percent);
    // The stop's effect on the transfer, once: cut, status text, end request.
    void StopTransfer(HttpClient& sender);
    bool SaveNewVersion(const QByteArray& program);
    void ShowTip(const QString& text);
    void ShowStatus(const QString& text);

    const QPointer<TForm_Update> window_;
    const QString ownVersion_;  // as the status texts show it
    const double curVersion_;
    const QString tempDir_;
    const QString serverUrl_;
    const QString programPath_;
    // A file of the pass could not be written, or the hand-off could not
    // name the program: the pass ends as a failed download.
    bool writeFailed_ = false;
    bool stopShown_ = false;
    qint64 shownBytes_ = 0;  // the count Lab_Downloaded shows
};

class TForm_Update : public QWidget, public Ui::TForm_Update {
    Q_OBJECT
public:
    explicit TForm_Update(OnlineHost& host, QWidget* parent = nullptr);

    OnlineHost& Host() const { return host_; }

    // The hand-over timer: one shot, 500 ms, enabled by a passed download.
    QTimer* Timer1 = nullptr;
    // The current download thread. Every download thread frees itself once
    // it has finished (a running one is never destroyed), which clears this.
    QPointer<TDLThread> DLThread;

    void ShowTip(const QString& text);
    void ResetButtons();

public slots:
    void Btn_StartClick();
    void Btn_StopClick();
    void Btn_HideClick();
    void Timer1Timer();
    void Lab_UrlClick();
    void Lab_UrlMouseEnter(QWidget* sender);
    void Lab_UrlMouseLeave(QWidget* sender);

signals:
    // A download thread is made and about to start; its status texts are
    // for whoever shows them.
    void downloadStarted(TDLThread* thread);
    // A passed download is due to be handed over to the updater.
    void handOverDue();
    // The window's link to the download page was clicked.
    void downloadPageRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    // The end notice that a thread posts to the UI thread.
    void ThreadEnded(const TDLThread* thread);
    void DisableButton(QPushButton* button);

    OnlineHost& host_;
    // Where the focus went when a disabled button gave it up.
    QPointer<QWidget> displacedFocus_;
};

// The update window, empty until "自动下载" is first clicked.
extern QPointer<TForm_Update> Form_Update;
