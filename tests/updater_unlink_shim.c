// Preloaded into the updater by its tests. It logs every unlink with a
// monotonic time stamp, and it refuses the first attempts on one path as a
// program that is still running holds its file: a target that becomes
// deletable at exactly the attempt a test names, whatever the machine's load.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

// The updater's children do not load it.
__attribute__((constructor)) static void Forget(void) { unsetenv("LD_PRELOAD"); }

static void Log(const char* path) {
    const char* log = getenv("TQ_SHIM_LOG");
    FILE* out = log ? fopen(log, "a") : NULL;
    if (!out) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(out, "%lld %s\n", (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000, path);
    fclose(out);
}

// TQ_SHIM_HELD_PATH is held for the first TQ_SHIM_HELD_FOR attempts.
static int Held(const char* path) {
    static int attempts;
    const char* heldPath = getenv("TQ_SHIM_HELD_PATH");
    const char* heldFor = getenv("TQ_SHIM_HELD_FOR");
    return heldPath && heldFor && strcmp(path, heldPath) == 0 && ++attempts <= atoi(heldFor);
}

int unlink(const char* path) {
    Log(path);
    if (Held(path)) {
        errno = EBUSY;
        return -1;
    }
    int (*realUnlink)(const char*) = (int (*)(const char*))dlsym(RTLD_NEXT, "unlink");
    return realUnlink(path);
}
