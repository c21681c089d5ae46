#pragma once
// The system calls the updater makes, on Linux. None of them reports to the
// console; each gives a plain result or nothing.
#include <optional>
#include <string>
#include <sys/types.h>

namespace os {

// An open file descriptor, closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd();
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, so that a failed close (a late write error) is seen.
    bool Close();

private:
    int fd_;
};

void SleepMs(int milliseconds);

// The folder of the running executable, ending in "/"; empty when unknown.
std::string OwnFolder();

// Whether anything (a file, a folder, a link) stands at the path.
bool Exists(const std::string& path);

// Whether both paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

// Opens the file for reading when it is a regular file; a symbolic link is
// not followed. Invalid otherwise.
Fd OpenRegular(const std::string& path);

// Opens the file and takes an exclusive advisory lock on it, held until the
// descriptor closes. Invalid when it cannot be opened or another process
// holds the lock; it never waits.
Fd LockExclusive(const std::string& path);

// Whether nothing stands at the path, or a regular file (not a link) that
// its owner may run.
bool IsAbsentOrRunnable(const std::string& path);

// Copies the open regular file `source`, from its offset, into the folder of `target` under a fresh
// hidden name, flushed to disk, with the permission bits of the file at
// `target` (of `source` when there is none) plus run permission for the
// owner. Gives the copy's path, or nothing (and leaves nothing behind) when
// the copy cannot be made.
std::optional<std::string> StageBeside(const Fd& source, const std::string& target);

// Keeps the file at `target` under a fresh hidden name beside it: a second
// link to it, or where the filesystem has none, a copy as StageBeside makes
// it. Gives the kept file's path, or nothing (and leaves nothing behind).
std::optional<std::string> KeepBeside(const std::string& target);

// Starts the program in a session of its own, with no arguments and no
// shell. Gives its process id, or -1 when it could not be started. The
// updater need not wait for it: once the updater ends, it belongs to init.
pid_t Start(const std::string& program);

// Watches the started program for up to `milliseconds`: true when it ends
// in that time by a signal, or with 126 or 127, the status of a program that
// the system or its loader could not run.
bool FailsWithin(pid_t child, int milliseconds);

}  // namespace os
