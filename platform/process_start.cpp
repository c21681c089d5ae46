/*
 * Starts a program detached with no arguments, and makes a file readable, writable and runnable by
 * its owner.
 */
#include "process_start.h"

#include <QFile>
#include <QProcess>

void StartDetachedProgram(const QString& path) { QProcess::startDetached(path, {}); }

bool MakeRunnableByOwner(const QString& path, QString* error) {
    QFile file(path);
    // Replaces every permission bit, so group and others are left with none, as mode 0700.
    if (file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) return true;
    // error may be null, in which case the reason is dropped.
    if (error) *error = file.errorString();
    return false;
}
