/*
 * Implements the updater's Linux calls, each reporting failure only as -1, false, an empty string
 * or nothing. StageBeside makes a hidden mkostemp file in the target's own folder and fills it
 * through CopyInto, which copies in the kernel, sets the permission bits, flushes and closes in
 * that order. KeepBeside prefers a second hard link under such a fresh name and falls back to
 * StageBeside. Start spawns a program in its own session, and FailsWithin then polls its exit
 * status with waitpid.
 */
#include "os.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The updater's own environment, handed to each program that Start spawns.
extern char** environ;

namespace os {

Fd::~Fd() {
    if (fd_ >= 0) close(fd_);
}

// fd_ is cleared before closing, so the destructor never closes the number again, even when this
// close fails.
bool Fd::Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
}

namespace {

// Errors meaning copy_file_range cannot serve this pair of files, such as EXDEV across
// filesystems; they switch to sendfile instead of failing.
bool KernelCopyUnsupported(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Copies from the current offset of `in` to the end. copy_file_range keeps
// the copy inside the kernel (and shares blocks where the filesystem can);
// between filesystems that refuse it, sendfile does the same job.
bool CopyAll(int in, int out) {
    // Up to 1 GiB per call; with null offsets both descriptors' offsets advance, so the loop ends
    // on the call that returns 0 at end of file.
    constexpr size_t kChunk = size_t{1} << 30;
    bool sameKernelCopy = true;
    for (;;) {
        const ssize_t n = sameKernelCopy ? copy_file_range(in, nullptr, out, nullptr, kChunk, 0)
                                         : sendfile(out, in, nullptr, kChunk);
        if (n == 0) return true;
        if (n > 0 || errno == EINTR) continue;
        // The switch happens at most once, and sendfile carries on from the offsets
        // copy_file_range reached; any sendfile error is final.
        if (!sameKernelCopy || !KernelCopyUnsupported(errno)) return false;
        sameKernelCopy = false;
    }
}

mode_t ModeFor(const std::string& target, const struct stat& source) {
    struct stat replaced {};
    const mode_t bits = stat(target.c_str(), &replaced) == 0 ? replaced.st_mode : source.st_mode;
    // Only the permission bits survive, plus owner run permission: a target at 0644 gives 0744.
    return (bits & 0777) | S_IXUSR;
}

// Short-circuits at the first failure, leaving the caller to unlink the staged file.
bool CopyInto(int in, const struct stat& source, const std::string& target, Fd& out) {
    return CopyAll(in, out.get()) && fchmod(out.get(), ModeFor(target, source)) == 0 &&
           fsync(out.get()) == 0 && out.Close();
}

}  // namespace

void SleepMs(int milliseconds) {
    // 1500 ms gives {1 s, 500000000 ns}; an interrupted nanosleep writes the remainder into left,
    // so only that is slept again.
    timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

std::string OwnFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminator, and a result filling the whole buffer may be cut short, so both
    // count as unknown.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return {};
    const std::string own(path, static_cast<size_t>(n));
    const size_t slash = own.rfind('/');
    return slash == std::string::npos ? std::string() : own.substr(0, slash + 1);
}

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat, so a symbolic link whose target is gone still counts.
    return lstat(path.c_str(), &st) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

Fd OpenRegular(const std::string& path) {
    // Not blocking either, should a named pipe stand there.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    // The type is checked on the opened descriptor itself, so what passed is what gets read;
    // O_NOFOLLOW makes open fail at a link.
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        return Fd(-1);
    }
    return Fd(fd);
}

Fd LockExclusive(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return Fd(-1);
    }
    return Fd(fd);
}

bool IsAbsentOrRunnable(const std::string& path) {
    struct stat st {};
    // Only ENOENT counts as absent; any other lstat failure refuses the path.
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) != 0;
}

std::optional<std::string> StageBeside(const Fd& in, const std::string& target) {
    const size_t slash = target.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart == target.size()) return std::nullopt;  // the path names no file

    struct stat st {};
    if (!in.valid() || fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;

    // For "/opt/tq/prog" this gives "/opt/tq/.update-XXXXXX", filled in place by mkostemp; the
    // same folder keeps the later rename within one filesystem.
    std::string staged = target.substr(0, nameStart) + ".update-XXXXXX";
    Fd out(mkostemp(staged.data(), O_CLOEXEC));
    if (out.get() < 0) return std::nullopt;
    if (!CopyInto(in.get(), st, target, out)) {
        unlink(staged.c_str());
        return std::nullopt;
    }
    return staged;
}

std::optional<std::string> KeepBeside(const std::string& target) {
    const size_t slash = target.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    // A fresh name from mkostemp, freed for the link; another try should a
    // file take it in between.
    for (int tries = 0; tries < 10; ++tries) {
        std::string kept = target.substr(0, slash + 1) + ".update-XXXXXX";
        const int placeholder = mkostemp(kept.data(), O_CLOEXEC);
        // The placeholder only reserves a unique name; it is removed so link can create that name,
        // and EEXIST means another file took it meanwhile.
        if (placeholder < 0) break;
        close(placeholder);
        unlink(kept.c_str());
        if (link(target.c_str(), kept.c_str()) == 0) return kept;
        if (errno != EEXIST) break;
    }
    // Errors other than EEXIST, such as a filesystem without hard links, end up here, copying the
    // whole file from offset 0.
    return StageBeside(OpenRegular(target), target);
}

pid_t Start(const std::string& program) {
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return -1;
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    // posix_spawn returns an error number rather than setting errno.
    const int error = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

bool FailsWithin(pid_t child, int milliseconds) {
    constexpr int kStepMs = 20;
    // A 3000 ms watch makes up to 150 polls, 20 ms apart; a child still running at the end, or
    // ending normally with another status, is no failure.
    for (int waited = 0; waited < milliseconds; waited += kStepMs) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended < 0 && errno == EINTR) continue;
        if (ended < 0) return false;  // not ours to watch
        if (ended == child) {
            const bool notRun = WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127);
            return WIFSIGNALED(status) || notRun;
        }
        SleepMs(kStepMs);
    }
    return false;
}

}  // namespace os
