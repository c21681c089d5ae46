// The program file's digest against md5sum on the same file, in alternate
// passes, so that a change of load during the run moves both alike; each
// figure is the median over the passes, each ratio the median of the passes'
// ratios. md5sum is started anew for every
// pass: its start, timed on an empty file in the same pass, is taken off its
// figures. Both the wall-clock time and the CPU time are given: on a shared,
// loaded machine the wall clock mostly measures the other processes, while
// the CPU time (this process's for the digest, the finished child's for
// md5sum) measures the work.
//   bench_md5 [file] [passes]
#include "bench_support.h"
#include "md5_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <vector>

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

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

Timing OwnDigest(const QString& file, QString* digest) {
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = OwnCpuMs();
    *digest = Md5OfFile(file);
    return {timer.nsecsElapsed() / 1e6, OwnCpuMs() - cpuStart};
}

Timing Md5sum(const QString& file, QByteArray* output) {
    QProcess md5sum;
    QElapsedTimer timer;
    const double cpuStart = ChildrenCpuMs();
    timer.start();
    md5sum.start("md5sum", {file});
    md5sum.waitForFinished(-1);
    const Timing timing{timer.nsecsElapsed() / 1e6, ChildrenCpuMs() - cpuStart};
    *output = md5sum.readAllStandardOutput();
    return timing;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationFilePath();
    const int passes = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    QTemporaryFile empty;
    if (!empty.open()) return 1;

    std::vector<double> ownWall, ownCpu, md5sumWall, md5sumCpu, wallRatios, cpuRatios;
    bool same = true;
    for (int i = 0; i < passes; ++i) {
        QString digest;
        const Timing own = OwnDigest(file, &digest);
        QByteArray output;
        const Timing start = Md5sum(empty.fileName(), &output);
        const Timing theirs = Md5sum(file, &output);
        same = same && output.startsWith(digest.toLatin1());
        ownWall.push_back(own.wallMs);
        ownCpu.push_back(own.cpuMs);
        md5sumWall.push_back(theirs.wallMs - start.wallMs);
        md5sumCpu.push_back(theirs.cpuMs - start.cpuMs);
        wallRatios.push_back(ownWall.back() / md5sumWall.back());
        cpuRatios.push_back(ownCpu.back() / md5sumCpu.back());
    }
    std::printf("md5 of %s, median of %d alternate passes: wall own %.1f ms, md5sum %.1f ms, ratio %.2f; "
                "cpu own %.1f ms, md5sum %.1f ms, ratio %.2f; digests %s\n",
                qPrintable(file), passes, Median(ownWall), Median(md5sumWall), Median(wallRatios),
                Median(ownCpu), Median(md5sumCpu), Median(cpuRatios), same ? "equal" : "DIFFER");
    return same ? 0 : 1;
}
