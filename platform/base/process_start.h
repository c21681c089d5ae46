#pragma once
// Starting a program file, as the hand-over starts the updater.
#include <QString>

// Starts the file directly as a detached process: no shell, no arguments, the
// current folder. Only an absolute path is started; anything else is refused.
// False when it was not started, with the system's reason in error when given
// (for a path that is not absolute, none).
bool StartDetachedProgram(const QString& path, QString* error = nullptr);
