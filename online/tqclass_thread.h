#pragma once
// The two start-up workers: the version check against the update server and
// the usage-count fetch. Each runs its body once and frees itself once it has
// finished, so that no running thread is ever destroyed. They report to the
// main window's online part: what they need of it is copied when they are
// made, and every change to it is a synchronous hand-over to the UI thread,
// which does nothing once the part is gone.
#include <QByteArray>
#include <QPointer>
#include <QString>

#include "reply_numbers.h"
#include "worker_thread.h"

class MainOnline;

class TThread_GetNew : public WorkerThread {
    Q_OBJECT
public:
    explicit TThread_GetNew(MainOnline* online);

    bool Fetched = false;
    qint32 Tries = 0;
    double LatestVersion = -1.0;
    QString UpdateTime;
    QString NewsUrl;
    QString DownloadPageUrl;

    void FetchVersionInfo();

protected:
    void run() override;

private:
    void ShowStatus(const QString& text);
    void ReadVersionIni(const QString& path);

    const QPointer<MainOnline> online_;
    const double curVersion_;
    const QString appDir_;
    const QString tempDir_;
    const QString serverUrl_;
};

class TThread_GetCount : public WorkerThread {
    Q_OBJECT
public:
    TThread_GetCount(MainOnline* online, QString counterUrl);

    bool Fetched = false;
    qint32 Count = -1;
    qint32 Tries = 0;

    void FetchCount();

protected:
    void run() override;

private:
    const QPointer<MainOnline> online_;
    const QString counterUrl_;
};
