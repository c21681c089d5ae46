#pragma once
// The lock that keeps instances of the program from meeting in each other's
// temp copies.
#include <QByteArray>
#include <QString>

// While it lives, this thread holds the lock that every instance of the
// program run by this user takes around the write, the reads and the removal
// of a temp copy in folder (which ends in "/"). The copies have fixed names,
// so a second instance must not rewrite or remove one between another's write
// and its last read. It is an advisory lock (flock) on the folder's file
// "tq_toolbox.lock", which stays there. The thread that holds it may take it
// again (a handler that runs another copy inside its own); another thread of
// the process waits as another instance does. Where the lock file cannot be
// opened, or the lock is not had within a few seconds (an instance stopped
// while it held it), the copy goes on without it rather than hang; and while
// the holder given up on keeps the lock, later copies go on at once. Hold it
// only for the copy's own work, never while a box waits for the user.
class TempCopyLock {
public:
    explicit TempCopyLock(const QString& folder);
    ~TempCopyLock();
    TempCopyLock(const TempCopyLock&) = delete;
    TempCopyLock& operator=(const TempCopyLock&) = delete;

private:
    QByteArray lockFile_;
};
