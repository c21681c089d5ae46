// The program file's digest against md5sum on the same file, N times each,
// so that process start-up does not hide the hashing. Both the wall-clock
// time and the CPU time are given: on a shared, loaded machine the wall clock
// mostly measures the other processes, while the CPU time (this process's for
// the digest, the finished child's for md5sum) measures the work.
//   bench_md5 [file] [times]
#include "md5_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

double Ms(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

double OwnCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double ChildrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return Ms(usage.ru_utime) + Ms(usage.ru_stime);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationFilePath();
    const int times = argc > 2 ? atoi(argv[2]) : 20;

    QElapsedTimer timer;
    timer.start();
    const double ownCpuStart = OwnCpuMs();
    QString digest;
    for (int i = 0; i < times; ++i) digest = Md5OfFile(file);
    const double ownCpuMs = OwnCpuMs() - ownCpuStart;
    const double ownMs = timer.nsecsElapsed() / 1e6;

    QStringList args;
    for (int i = 0; i < times; ++i) args << file;
    QProcess md5sum;
    const double childCpuStart = ChildrenCpuMs();
    timer.restart();
    md5sum.start("md5sum", args);
    md5sum.waitForFinished(-1);
    const double md5sumMs = timer.nsecsElapsed() / 1e6;
    const double md5sumCpuMs = ChildrenCpuMs() - childCpuStart;

    const bool same = md5sum.readAllStandardOutput().startsWith(digest.toLatin1());
    std::printf("md5 of %s x%d: wall own %.1f ms, md5sum %.1f ms, ratio %.2f; cpu own %.1f ms, md5sum %.1f ms, "
                "ratio %.2f; digests %s\n",
                qPrintable(file), times, ownMs, md5sumMs, ownMs / md5sumMs, ownCpuMs, md5sumCpuMs,
                ownCpuMs / md5sumCpuMs, same ? "equal" : "DIFFER");
    return same ? 0 : 1;
}
