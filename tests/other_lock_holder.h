#pragma once
// Another process that holds the temp-copy lock of a folder until it is let
// go, as an instance stopped while it held the lock does (util-linux flock).
#include <QProcess>
#include <QString>

class OtherLockHolder {
public:
    // folder ends in "/".
    explicit OtherLockHolder(const QString& folder) {
        process_.start("flock", {"-o", folder + "tq_toolbox.lock", "sh", "-c", "echo held; exec cat"});
    }
    ~OtherLockHolder() { LetGo(); }
    OtherLockHolder(const OtherLockHolder&) = delete;
    OtherLockHolder& operator=(const OtherLockHolder&) = delete;

    // Waits until it holds the lock; false when it never came to.
    bool Holds() { return process_.waitForReadyRead(5000) && process_.readAll() == "held\n"; }
    void LetGo() {
        process_.closeWriteChannel();
        process_.waitForFinished(5000);
    }

private:
    QProcess process_;
};
