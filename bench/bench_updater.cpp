// Times an update of a 50 MB program: from the updater's start to the new
// program started, with the new-version file on the target's filesystem and
// on tmpfs (target on disk), next to cp of the same file. The updater waits
// 1000 + 150 + 100 ms by design; what it takes beyond that is the replacement.
//
// Usage: bench_updater [disk folder] [tmpfs folder] [runs] (defaults: the
// folder of this program, /dev/shm, 5 runs).
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "gbk.h"
#include "hand_off.h"
#include "resource_index.h"

extern char** environ;

namespace {

constexpr qsizetype kProgramBytes = 50 * 1024 * 1024;
constexpr double kUpdaterWaitsMs = 1000 + 150 + 100;

bool Write(const QString& path, const QByteArray& bytes, QFile::Permissions permissions) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           file.setPermissions(permissions);
}

// A program that shows it has started, padded to the size of a real one.
QByteArray NewProgram(const QString& marker) {
    QByteArray bytes = "#!/bin/sh\n: > '" + QFile::encodeName(marker) + "'\nexit 0\n";
    const qsizetype head = bytes.size();
    bytes.resize(kProgramBytes);
    QRandomGenerator generator(154534);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data() + head),
                        (kProgramBytes - head) / qsizetype(sizeof(quint32)));
    return bytes;
}

pid_t Spawn(const std::vector<QByteArray>& args) {
    std::vector<char*> argv;
    for (const QByteArray& arg : args) argv.push_back(const_cast<char*>(arg.constData()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// One update from start to the new program started, in ms; -1 on failure.
double TimeUpdate(const QByteArray& updater, const QString& diskRoot, const QString& ownRoot) {
    QTemporaryDir app(diskRoot + "/bench_updater_app-XXXXXX");
    QTemporaryDir own(ownRoot + "/bench_updater_own-XXXXXX");
    const QString target = app.path() + "/tq_toolbox";
    const QString marker = app.path() + "/started";
    const QString ownUpdater = own.path() + "/update";
    const QByteArray ini = "[update]\r\nFileName=ux_tools_new.exe\r\nTargetName=" +
                           QByteArray(gbk::FromUtf8(target.toStdString()).c_str()) + "\r\n";
    const auto runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!Write(ownUpdater, updater, runnable) || !Write(own.path() + "/" + handoff::kIniName, ini, runnable) ||
        !Write(own.path() + "/ux_tools_new.exe", NewProgram(marker), QFile::ReadOwner | QFile::WriteOwner) ||
        !Write(target, "#!/bin/sh\n", runnable))
        return -1;

    QElapsedTimer clock;
    clock.start();
    const pid_t pid = Spawn({QFile::encodeName(ownUpdater)});
    if (pid < 0) return -1;
    struct stat st {};
    while (stat(QFile::encodeName(marker).constData(), &st) != 0 && clock.elapsed() < 10000) usleep(200);
    const double ms = clock.nsecsElapsed() / 1e6;
    waitpid(pid, nullptr, 0);
    return ms < 10000 ? ms : -1;
}

// cp of the same 50 MB file from ownRoot to diskRoot, in ms, with or without
// flushing the copy to disk as the updater does.
double TimeCp(const QString& diskRoot, const QString& ownRoot, bool flush) {
    QTemporaryDir app(diskRoot + "/bench_updater_app-XXXXXX");
    QTemporaryDir own(ownRoot + "/bench_updater_own-XXXXXX");
    const QByteArray source = QFile::encodeName(own.path() + "/ux_tools_new.exe");
    const QByteArray copy = QFile::encodeName(app.path() + "/tq_toolbox");
    if (!Write(QString::fromUtf8(source), NewProgram(app.path() + "/started"), QFile::ReadOwner)) return -1;

    QElapsedTimer clock;
    clock.start();
    for (const auto& args : flush ? std::vector<std::vector<QByteArray>>{{"cp", source, copy}, {"sync", copy}}
                                  : std::vector<std::vector<QByteArray>>{{"cp", source, copy}}) {
        const pid_t pid = Spawn(args);
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || status != 0) return -1;
    }
    return clock.nsecsElapsed() / 1e6;
}

template <typename Measure>
double MedianOf(int runs, Measure measure) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = measure();
        if (ms < 0) return -1;
        times.push_back(ms);
    }
    return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString diskRoot = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath();
    const QString tmpfsRoot = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/dev/shm");
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 5;
    const auto updater = resources::Find("exe", "update");
    if (!updater) {
        std::fprintf(stderr, "no embedded updater\n");
        return 1;
    }

    std::printf("50 MB new program, median of %d runs, disk: %s, tmpfs: %s\n", runs, qPrintable(diskRoot),
                qPrintable(tmpfsRoot));
    std::printf("%-22s %10s %14s %8s %10s %12s\n", "new-version file on", "total ms", "beyond waits", "cp ms",
                "cp+sync ms", "beyond/cp+sync");
    for (const auto& [label, ownRoot] : {std::pair{"same filesystem", diskRoot}, std::pair{"tmpfs", tmpfsRoot}}) {
        const double total = MedianOf(runs, [&] { return TimeUpdate(*updater, diskRoot, ownRoot); });
        const double cp = MedianOf(runs, [&] { return TimeCp(diskRoot, ownRoot, false); });
        const double cpSync = MedianOf(runs, [&] { return TimeCp(diskRoot, ownRoot, true); });
        if (total < 0 || cp < 0 || cpSync < 0) {
            std::fprintf(stderr, "%s: a run failed\n", label);
            return 1;
        }
        const double beyond = total - kUpdaterWaitsMs;
        std::printf("%-22s %10.1f %14.1f %8.1f %10.1f %12.2f\n", label, total, beyond, cp, cpSync, beyond / cpSync);
    }
    return 0;
}
