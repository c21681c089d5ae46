#include "temp_copy_lock.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr char kLockFileName[] = "tq_toolbox.lock";
// Another instance holds the lock for one copy's write, reads and removal:
// milliseconds. Only one that stopped while holding it makes a copy wait this long.
constexpr auto kLongestLockWait = std::chrono::seconds(3);
constexpr auto kLockRetry = std::chrono::milliseconds(1);

struct HeldLock {
    QByteArray lockFile;
    int fd;  // -1 where the lock could not be had; the copies then go on without it
    int depth;
};

// The temp-copy locks this thread holds. Each thread opens the lock file on
// its own, and flock keeps each opening apart from every other.
thread_local std::vector<HeldLock> heldLocks;

// A holder of a lock file that a wait has given up on. While it keeps the
// lock, no copy of any thread waits for it again: one that stopped holding it
// would otherwise cost every copy the whole wait.
struct GivenUpHolder {
    QByteArray lockFile;
    pid_t holder;
};

std::mutex givenUpMutex;
std::vector<GivenUpHolder> givenUp;

// The process whose flock holds the open file's lock, as the system lists it
// in /proc/locks; 0 where it cannot be told, which stands for one unknown holder.
pid_t LockHolder(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return 0;
    FILE* locks = fopen("/proc/locks", "re");
    if (!locks) return 0;
    pid_t holder = 0;
    char line[256];
    while (holder == 0 && fgets(line, sizeof line, locks)) {
        char kind[16] = {};
        long pid = 0;
        unsigned devMajor = 0, devMinor = 0;
        unsigned long inode = 0;
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line has "->" for its kind.
        if (sscanf(line, "%*d: %15s %*15s %*15s %ld %x:%x:%lu", kind, &pid, &devMajor, &devMinor, &inode) != 5)
            continue;
        if (strcmp(kind, "FLOCK") == 0 && inode == st.st_ino && devMajor == major(st.st_dev) &&
            devMinor == minor(st.st_dev))
            holder = pid_t(pid);
    }
    fclose(locks);
    return holder;
}

bool GaveUpOn(const QByteArray& lockFile, pid_t holder) {
    const std::lock_guard lock(givenUpMutex);
    return std::any_of(givenUp.begin(), givenUp.end(), [&](const GivenUpHolder& given) {
        return given.lockFile == lockFile && given.holder == holder;
    });
}

// Forgets the holder of lockFile given up on, if any, and remembers holder instead.
void SetGivenUp(const QByteArray& lockFile, std::optional<pid_t> holder) {
    const std::lock_guard lock(givenUpMutex);
    std::erase_if(givenUp, [&](const GivenUpHolder& given) { return given.lockFile == lockFile; });
    if (holder) givenUp.push_back({lockFile, *holder});
}

bool TryLock(int fd, const QByteArray& lockFile) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    SetGivenUp(lockFile, std::nullopt);  // whoever held it has let it go
    return true;
}

// Whether the open lock file's lock was had: false at once for a holder given
// up on before, and after the longest wait for any other.
bool WaitForLock(int fd, const QByteArray& lockFile) {
    if (TryLock(fd, lockFile)) return true;
    if (errno != EWOULDBLOCK || GaveUpOn(lockFile, LockHolder(fd))) return false;
    const auto giveUp = std::chrono::steady_clock::now() + kLongestLockWait;
    while (std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(kLockRetry);
        if (TryLock(fd, lockFile)) return true;
        if (errno != EWOULDBLOCK) return false;
    }
    SetGivenUp(lockFile, LockHolder(fd));
    return false;
}

int TakeLock(const QByteArray& lockFile) {
    const int fd = open(lockFile.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || WaitForLock(fd, lockFile)) return fd;
    close(fd);
    return -1;
}

std::vector<HeldLock>::iterator FindHeld(const QByteArray& lockFile) {
    return std::find_if(heldLocks.begin(), heldLocks.end(),
                        [&lockFile](const HeldLock& held) { return held.lockFile == lockFile; });
}

}  // namespace

TempCopyLock::TempCopyLock(const QString& folder)
    : lockFile_(QFile::encodeName(folder + QLatin1String(kLockFileName))) {
    const auto held = FindHeld(lockFile_);
    if (held != heldLocks.end()) ++held->depth;
    else heldLocks.push_back({lockFile_, TakeLock(lockFile_), 1});
}

TempCopyLock::~TempCopyLock() {
    const auto held = FindHeld(lockFile_);
    if (--held->depth > 0) return;
    if (held->fd >= 0) close(held->fd);  // which lets the lock go
    heldLocks.erase(held);
}

