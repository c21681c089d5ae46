#include "worker_thread.h"

#include <QMetaObject>

#if defined(__SANITIZE_THREAD__)
#define TQ_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TQ_THREAD_SANITIZER 1
#endif
#endif
#ifdef TQ_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace {

// A blocking queued call is ordered by locks inside Qt, which is not built
// with ThreadSanitizer and so cannot show them to it. These marks tell it
// the order the call makes; in other builds they are nothing.
#ifdef TQ_THREAD_SANITIZER
void MarkRelease(void* address) { __tsan_release(address); }
void MarkAcquire(void* address) { __tsan_acquire(address); }
#else
void MarkRelease(void*) {}
void MarkAcquire(void*) {}
#endif

}  // namespace

void WorkerThread::Synchronize(const std::function<void()>& call) {
    pending_ = &call;
    MarkRelease(this);
    QMetaObject::invokeMethod(this, "RunSynchronized", Qt::BlockingQueuedConnection);
    MarkAcquire(this);
}

void WorkerThread::RunSynchronized() {
    MarkAcquire(this);
    (*pending_)();
    MarkRelease(this);
}
