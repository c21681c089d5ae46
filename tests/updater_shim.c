// Preloaded into the updater by its tests. It logs every rename and unlink
// with a monotonic time stamp; it refuses the first renames onto one path, as
// a program that is still running holds its file, so the target becomes
// replaceable at exactly the attempt a test names, whatever the machine's
// load; and it can kill the updater right before or after one of its calls.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

// The updater's children do not load it.
__attribute__((constructor)) static void Forget(void) { unsetenv("LD_PRELOAD"); }

static void Log(const char* call, const char* path) {
    const char* log = getenv("TQ_SHIM_LOG");
    FILE* out = log ? fopen(log, "a") : NULL;
    if (!out) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(out, "%lld %s %s\n", (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000, call, path);
    fclose(out);
}

// TQ_SHIM_KILL is "<call> before" or "<call> after", optionally followed by
// " <file name>": the updater dies by SIGKILL at the first such call (on a
// path of that file name).
static void KillAt(const char* call, const char* when, const char* path) {
    const char* kill = getenv("TQ_SHIM_KILL");
    char wanted[64];
    const int length = snprintf(wanted, sizeof wanted, "%s %s", call, when);
    if (!kill || strncmp(kill, wanted, (size_t)length) != 0) return;
    const char* name = kill + length;
    const char* slash = path ? strrchr(path, '/') : NULL;
    if (*name == '\0' || (*name == ' ' && slash && strcmp(slash + 1, name + 1) == 0)) raise(SIGKILL);
}

// TQ_SHIM_HELD_PATH is held for the first TQ_SHIM_HELD_FOR attempts.
static int Held(const char* path) {
    static int attempts;
    const char* heldPath = getenv("TQ_SHIM_HELD_PATH");
    const char* heldFor = getenv("TQ_SHIM_HELD_FOR");
    return heldPath && heldFor && strcmp(path, heldPath) == 0 && ++attempts <= atoi(heldFor);
}

#define REAL(name, type) ((type)dlsym(RTLD_NEXT, name))

int rename(const char* from, const char* to) {
    Log("rename", to);
    if (Held(to)) {
        errno = EBUSY;
        return -1;
    }
    KillAt("rename", "before", to);
    const int rc = REAL("rename", int (*)(const char*, const char*))(from, to);
    KillAt("rename", "after", to);
    return rc;
}

int unlink(const char* path) {
    Log("unlink", path);
    KillAt("unlink", "before", path);
    const int rc = REAL("unlink", int (*)(const char*))(path);
    KillAt("unlink", "after", path);
    return rc;
}

int mkostemp(char* pattern, int flags) {
    KillAt("mkostemp", "before", NULL);
    const int fd = REAL("mkostemp", int (*)(char*, int))(pattern, flags);
    KillAt("mkostemp", "after", NULL);
    return fd;
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t length,
                        unsigned int flags) {
    typedef ssize_t (*Copy)(int, off64_t*, int, off64_t*, size_t, unsigned int);
    const ssize_t n = REAL("copy_file_range", Copy)(in, inOffset, out, outOffset, length, flags);
    KillAt("copy_file_range", "after", NULL);
    return n;
}

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
    typedef int (*Spawn)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                         const posix_spawnattr_t*, char* const[], char* const[]);
    KillAt("posix_spawn", "before", path);
    return REAL("posix_spawn", Spawn)(pid, path, actions, attributes, argv, envp);
}
