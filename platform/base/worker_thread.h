#pragma once
// A worker thread with a synchronous hand-over onto the thread that made it
// (the UI thread): the worker's body runs a call there and waits until it has
// run. The UI thread never waits for the worker.
#include <QPointer>
#include <QThread>

#include <functional>

class WorkerThread : public QThread {
    Q_OBJECT
public:
    using QThread::QThread;

    // Runs call on the thread this object belongs to, and returns once it has
    // run there. Only the worker's own body calls it; the object must outlive
    // the call, so a worker is freed only once it has finished.
    void Synchronize(const std::function<void()>& call);

private:
    Q_INVOKABLE void RunSynchronized();

    // The call being handed over; only the worker's body sets it, one at a time.
    const std::function<void()>* pending_ = nullptr;
};

// Runs change with the window on the UI thread, and waits until it has run;
// once the window has gone, nothing runs. The worker object belongs to the UI
// thread and is not freed while it runs, so it is a safe context even then.
template <typename Window, typename Change>
void HandOver(WorkerThread& worker, const QPointer<Window>& window, Change change) {
    worker.Synchronize([&window, &change] {
        if (window) change(*window);
    });
}
