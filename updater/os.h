#pragma once
// The system calls the updater makes, on Linux. None of them reports to the
// console; each gives a plain result or nothing.
#include <optional>
#include <string>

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

// Starts the program in a session of its own, with no arguments and no shell;
// the updater does not wait for it.
void StartDetached(const std::string& program);

}  // namespace os
