#pragma once
// The two start-up workers: the version check against the update server and
// the usage-count fetch. Each runs its body once and frees itself once it has
// finished, so that no running thread is ever destroyed. What they need of the
// main-window state is copied when they are made. They report by signals,
// each emitted on the UI thread in a synchronous hand-over: the worker goes on
// once its receivers have run, and a receiver that has gone is no longer
// connected, so nothing runs for it.
#include <QByteArray>
#include <QString>

#include "main_state.h"
#include "reply_numbers.h"
#include "worker_thread.h"

class TThread_GetNew : public WorkerThread {
    Q_OBJECT
public:
    explicit TThread_GetNew(const MainState& state);

    bool Fetched = false;
    qint32 Tries = 0;
    double LatestVersion = -1.0;
    QString UpdateTime;
    QString NewsUrl;
    QString DownloadPageUrl;

    void FetchVersionInfo();

signals:
    void statusTextChanged(int panel, const QString& text);
    // The version check read a version INI, which names the news page.
    void newsAddressRead(const QString& newsUrl);
    // The version INI names a newer version.
    void updateOffered(const QString& downloadPageUrl);
    // The version check made its last attempt.
    void checkEnded();

protected:
    void run() override;

private:
    void ShowStatus(const QString& text);
    void ReadVersionIni(const QString& path);

    const double curVersion_;
    const QString appDir_;
    const QString tempDir_;
    const QString serverUrl_;
};

class TThread_GetCount : public WorkerThread {
    Q_OBJECT
public:
    explicit TThread_GetCount(QString counterUrl);

    bool Fetched = false;
    qint32 Count = -1;
    qint32 Tries = 0;

    void FetchCount();

signals:
    void statusTextChanged(int panel, const QString& text);

protected:
    void run() override;

private:
    const QString counterUrl_;
};
