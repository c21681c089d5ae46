/*
 * Joins the start-up workers, the update window and the news browser to the main window, reached
 * through OnlineHost and the status bar. The count and version threads report on the UI thread:
 * status texts go to the status bar, the version reply stores the news address and the download
 * page, an offered update adds two status links, and the check's end arms a timer that opens the
 * news page. The automatic link makes the update window once. That window's handOverDue makes
 * StartUpdater write the updater into the temp folder, start it and quit.
 */
#include "main_online.h"

#include "F_Update.h"
#include "content_access.h"
#include "form_conventions.h"
#include "link_label.h"
#include "message_boxes.h"
#include "news_browser.h"
#include "process_start.h"
#include "status_bar.h"
#include "tqclass_thread.h"

#include <QApplication>
#include <QTimer>

namespace {

// Deletion is tied to the worker's own finished signal, so it is freed only after run has
// returned; the connection is made before start, so even a thread that ends at once is not missed.
template <typename Worker>
Worker* StartWorker(Worker* worker) {
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    return worker;
}

}  // namespace

MainOnline::MainOnline(OnlineHost& host, StatusBar* statusBar, NewsBrowser* news, QObject* parent)
    : QObject(parent), host_(host), statusBar_(statusBar), news_(news) {
    Timer_OpenNews = new QTimer(this);
    Timer_OpenNews->setObjectName(QStringLiteral("Timer_OpenNews"));
    // The timer repeats, but its handler stops it on the first timeout, so each CheckEnded opens
    // the news page once, a second later.
    Timer_OpenNews->setInterval(1000);
    connect(Timer_OpenNews, &QTimer::timeout, this, &MainOnline::Timer_OpenNewsTimer);
    // The real hooks by default; Hooks() lets tests replace them before a hand-over.
    hooks_.StartProgram = StartDetachedProgram;
    hooks_.EndApplication = [] { QApplication::quit(); };
}

void MainOnline::StartWorkers(const QString& counterUrl) {
    auto* count = new TThread_GetCount(counterUrl);
    connect(count, &TThread_GetCount::statusTextChanged, this, &MainOnline::SetStatusText);
    // The QPointer turns null once deleteLater has run, which GetCountThread and GetNewThread
    // report.
    getCountThread_ = StartWorker(count);
    auto* check = new TThread_GetNew(State());
    connect(check, &TThread_GetNew::statusTextChanged, this, &MainOnline::SetStatusText);
    connect(check, &TThread_GetNew::newsAddressRead, this, &MainOnline::NewsAddressRead);
    connect(check, &TThread_GetNew::updateOffered, this, &MainOnline::UpdateOffered);
    connect(check, &TThread_GetNew::checkEnded, this, &MainOnline::CheckEnded);
    getNewThread_ = StartWorker(check);
}

TThread_GetCount* MainOnline::GetCountThread() const { return getCountThread_; }

TThread_GetNew* MainOnline::GetNewThread() const { return getNewThread_; }

void MainOnline::SetStatusText(int panel, const QString& text) { statusBar_->SetPanelText(panel, text); }

void MainOnline::NewsAddressRead(const QString& newsUrl) { newsUrl_ = newsUrl; }

void MainOnline::UpdateOffered(const QString& downloadPageUrl) {
    downloadPageUrl_ = downloadPageUrl;
    CreateUpdateLinks();
}

// A restart of a timer that is already running only starts its second over.
void MainOnline::CheckEnded() { Timer_OpenNews->start(); }

void MainOnline::CreateUpdateLinks() {
    LinkLabel* manual = host_.AddStatusLink(315, QStringLiteral("手动下载"));
    connect(manual, &LinkLabel::clicked, this, &MainOnline::Lab_ManualDownloadClick);
    // Each link's click goes to its own slot; the links are added each time UpdateOffered runs.
    LinkLabel* automatic = host_.AddStatusLink(245, QStringLiteral("自动下载"));
    connect(automatic, &LinkLabel::clicked, this, &MainOnline::Lab_AutoUpdateClick);
}

void MainOnline::Lab_ManualDownloadClick(QWidget*) { host_.OpenUrl(downloadPageUrl_); }

void MainOnline::Timer_OpenNewsTimer() {
    // Stopped first, so that the repeating timer never opens the page twice.
    Timer_OpenNews->stop();
    news_->SetSilent(true);
    // NewsBrowser leaves itself untouched for an empty or non-web address.
    news_->Navigate(QUrl(newsUrl_));
}

void MainOnline::Lab_AutoUpdateClick(QWidget*) {
    // Form_Update is a QPointer, so it is null before the first click and again after the window
    // is deleted.
    if (!Form_Update) CreateUpdateWindow();
    // Shown anew when hidden; otherwise only brought back and to the front.
    ShowNormalRaised(Form_Update);
}

void MainOnline::CreateUpdateWindow() {
    auto* window = new TForm_Update(host_);
    Form_Update = window;
    // The window lives as long as the main window, that is, until the program ends.
    connect(this, &QObject::destroyed, window, [window] { delete window; });
    // Every new download thread's status texts reach the status bar; the connection goes with the
    // thread when it frees itself.
    connect(window, &TForm_Update::downloadStarted, this, [this](TDLThread* thread) {
        connect(thread, &TDLThread::statusTextChanged, this, &MainOnline::SetStatusText);
    });
    connect(window, &TForm_Update::handOverDue, this, &MainOnline::StartUpdater);
    connect(window, &TForm_Update::downloadPageRequested, this, [this] { Lab_ManualDownloadClick(nullptr); });
}

void MainOnline::StartUpdater() {
    ShowHandOverBox(host_.HostWindow(), QStringLiteral("为完成更新,程序将关闭并自动重新启动!"));
    // The file name is appended to TempDir directly, so TempDir ends with its separator.
    const QString updater = State().TempDir + QStringLiteral("自动更新.exe");
    QString reason;
    // Runnable by its owner from its making: a later change of mode by its path would follow a link put there.
    if (!ExtractResToFile("update", "exe", updater, &reason, 0700)) {
        ShowDefaultError(CannotCreateFileText(updater, reason));
        return;
    }
    // An updater that did not start would leave nobody to restart the program.
    if (!hooks_.StartProgram(updater, &reason)) {
        ShowDefaultError(CannotStartProgramText(updater, reason));
        return;
    }
    // Set only after the start succeeded and before the application ends, so it is true only when
    // an updater is running to read the temp files.
    updaterStarted_ = true;
    hooks_.EndApplication();
}
