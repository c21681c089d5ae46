// The program file's digest against md5sum on the same file, N times each,
// so that process start-up does not hide the hashing.
//   bench_md5 [file] [times]
#include "md5_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationFilePath();
    const int times = argc > 2 ? atoi(argv[2]) : 20;

    QElapsedTimer timer;
    timer.start();
    QString digest;
    for (int i = 0; i < times; ++i) digest = Md5OfFile(file);
    const double ownMs = timer.nsecsElapsed() / 1e6;

    QStringList args;
    for (int i = 0; i < times; ++i) args << file;
    QProcess md5sum;
    timer.restart();
    md5sum.start("md5sum", args);
    md5sum.waitForFinished(-1);
    const double md5sumMs = timer.nsecsElapsed() / 1e6;

    const bool same = md5sum.readAllStandardOutput().startsWith(digest.toLatin1());
    std::printf("md5 of %s x%d: own %.1f ms, md5sum %.1f ms, ratio %.2f, digests %s\n", qPrintable(file), times,
                ownMs, md5sumMs, ownMs / md5sumMs, same ? "equal" : "DIFFER");
    return same ? 0 : 1;
}
