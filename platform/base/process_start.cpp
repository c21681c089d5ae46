#include "process_start.h"

#include <QDir>
#include <QProcess>

bool StartDetachedProgram(const QString& path, QString* error) {
    // A bare name would be looked up on PATH, and a relative one in the
    // current folder: either may find a program planted there.
    if (!QDir::isAbsolutePath(path)) return false;
    QProcess process;
    process.setProgram(path);
    if (process.startDetached()) return true;
    if (error) *error = process.errorString();
    return false;
}
