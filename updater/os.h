#pragma once
// The system calls the updater makes, on Linux. None of them reports to the
// console; each gives a plain result or nothing.
#include <optional>
#include <string>

namespace os {

void SleepMs(int milliseconds);

// The folder of the running executable, ending in "/"; empty when unknown.
std::string OwnFolder();

// Whether anything (a file, a folder, a link) stands at the path.
bool Exists(const std::string& path);

// Whether both paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

// Copies the regular file `source` into the folder of `target` under a fresh
// hidden name, flushed to disk, with the permission bits of the file at
// `target` (of `source` when there is none) plus run permission for the
// owner. Gives the copy's path, or nothing (and leaves nothing behind) when
// the copy cannot be made.
std::optional<std::string> StageBeside(const std::string& source, const std::string& target);

// Starts the program in a session of its own, with no arguments and no shell;
// the updater does not wait for it.
void StartDetached(const std::string& program);

}  // namespace os
