#pragma once
// The main window's online part: the status texts, the two download links,
// the news timer and page, the update window and the hand-over to the
// updater. The main window owns it and is reached only through OnlineHost.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "online_host.h"

class NewsBrowser;
class QTimer;
class StatusBar;
class TThread_GetCount;
class TThread_GetNew;

class MainOnline : public QObject {
    Q_OBJECT
public:
    MainOnline(OnlineHost& host, StatusBar* statusBar, NewsBrowser* news, QObject* parent);

    OnlineHost& Host() const { return host_; }
    const MainState& State() const { return host_.State(); }

    // Starts the usage-count fetch and the version check.
    void StartWorkers(const QString& counterUrl);

    // What the workers report. Each runs on the UI thread, while the worker
    // that reported waits.
    void SetStatusText(int panel, const QString& text);
    // The version check read a version INI, which names the news page.
    void NewsAddressRead(const QString& newsUrl);
    // The version INI names a newer version: the download links appear.
    void UpdateOffered(const QString& downloadPageUrl);
    // The version check made its last attempt: the news page opens soon.
    void CheckEnded();

    const QString& NewsUrl() const { return newsUrl_; }
    const QString& DownloadPageUrl() const { return downloadPageUrl_; }
    // Never waited for; each frees itself once it has finished (a running
    // thread is never destroyed), which makes these null.
    TThread_GetCount* GetCountThread() const;
    TThread_GetNew* GetNewThread() const;
    // The hand-over to the updater, once a download has passed its check.
    void StartUpdater();
    // Whether the hand-over has started the updater, which goes on to read
    // its files in the temp folder after this program has ended.
    bool UpdaterStarted() const { return updaterStarted_; }

    // How the hand-over starts the updater (false, with the system's reason,
    // when it was not started) and ends the application; tests put their own
    // in, so that nothing real is started or ended.
    struct HandOverHooks {
        std::function<bool(const QString& program, QString* reason)> StartProgram;
        std::function<void()> EndApplication;
    };
    HandOverHooks& Hooks() { return hooks_; }

public slots:
    void Lab_ManualDownloadClick(QWidget* sender);
    void Lab_AutoUpdateClick(QWidget* sender);
    void Timer_OpenNewsTimer();

private:
    void CreateUpdateLinks();
    void CreateUpdateWindow();

    QPointer<TThread_GetCount> getCountThread_;
    QPointer<TThread_GetNew> getNewThread_;
    bool updaterStarted_ = false;
    HandOverHooks hooks_;
    QTimer* Timer_OpenNews = nullptr;
    QString newsUrl_;
    QString downloadPageUrl_;
    OnlineHost& host_;
    StatusBar* const statusBar_;
    NewsBrowser* const news_;
};
