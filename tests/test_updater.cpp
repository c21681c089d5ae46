// Drives the built updater on folders of the test's own, among them hand-offs
// it must refuse without touching anything and new programs that pass the
// check but do not start, for which the old program must come back and
// start. Every run costs the
// updater's one-second wait and more, so initTestCase starts all cases at
// once and each row of `runs` then checks the outcome of its own case. A
// preloaded library logs the updater's renames and deletes, so each attempt
// is counted, refuses those a case asks it to, and kills the updater at the
// step a case names.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <iterator>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "gbk.h"
#include "resource_index.h"
#include "small_tmpfs.h"
#include "elf_builders.h"
#include "hand_off.h"
#include "test_support.h"

namespace {

constexpr const char* kNewFileName = "ux_tools_new.exe";
constexpr const char* kUpdaterName = "自动更新.exe";
constexpr const char* kHandOff = "[update]\r\nFileName=ux_tools_new.exe\r\nTargetName=%T\r\n";

// What stands at the target path when the updater starts. No file can be
// renamed over a folder, not even by root. A link points to the old program
// in a folder of its own.
enum class Target { OldProgram, Absent, Folder, Link };
// What stands at own folder + "ux_tools_new.exe": the new program (a
// script), an error page, an ELF file for another machine, a link to the new
// program elsewhere, a real program of this machine cut in half, a shared
// library of this machine, the case's own script, a real program whose
// every byte after its first page is zero (its headers pass the check, its
// start crashes), a static position-independent program.
enum class NewFile { Program, Missing, Folder, Page, ForeignElf, Link, CutProgram, Library, Script, ZeroTailed, StaticPie };

struct Case {
    const char* name;
    const char* ini = kHandOff;  // nullptr: no hand-off INI; "%T" stands for the target path in GBK
    NewFile newFile = NewFile::Program;
    Target target = Target::OldProgram;
    int heldFor = 0;          // attempts refused on the target, as while its program runs
    bool replaced = false;    // the outcome: replaced (and started, unless killed), or everything kept
    int attempts = 0;         // replace attempts the updater makes
    mode_t replacedMode = 0;  // expected permission bits of the replaced program; 0: not checked
    const char* targetName = "tq_toolbox";
    bool ownOnTmpfs = false;
    mode_t oldMode = 0750;  // the old program's permission bits
    const char* killAt = nullptr;  // "<call> before|after": the updater is killed there
    bool restarted = false;        // not replaced, the old program is started again
    bool targetOnSmallDisk = false;  // the target's folder has no room for the staged copy
    int updaters = 1;              // started at once on the one hand-off
    const char* script = nullptr;  // NewFile::Script: its text, "%M" standing for the marker's path
    bool putBack = false;          // replaced, the new program did not start: the old is back and started
    bool targetIsNewFile = false;  // the program was started from the new-version file itself
    int watchedMs = 0;             // how long the updater waits on a new program that keeps running
};

// How long the updater watches a new program after its start.
constexpr int kStartWatchMs = 3000;

// Killed at each step, the updater leaves a whole, runnable program at the
// target: the old one until the rename, the new one from then on. A hand-off
// that was taken but could not replace the program keeps the old one and
// starts it again.
const Case kCases[] = {
    {.name = "killed before staging", .killAt = "mkostemp before"},
    {.name = "killed with the copy staged, not flushed", .killAt = "copy_file_range after"},
    {.name = "killed before the replacing rename", .attempts = 1, .killAt = "rename before"},
    {.name = "killed right after the rename", .replaced = true, .attempts = 1, .killAt = "rename after"},
    {.name = "killed before the new-version file is removed", .replaced = true, .attempts = 1,
     .killAt = "unlink before ux_tools_new.exe"},
    {.name = "killed before the start", .replaced = true, .attempts = 1, .killAt = "posix_spawn before"},
    {.name = "no hand-off INI", .ini = nullptr},
    {.name = "FileName missing", .ini = "[update]\r\nTargetName=%T\r\n"},
    {.name = "FileName empty", .ini = "[update]\r\nFileName=\r\nTargetName=%T\r\n"},
    {.name = "new-version file missing", .newFile = NewFile::Missing},
    {.name = "new-version file cannot be copied", .newFile = NewFile::Folder},
    {.name = "FileName names the hand-off INI",
     .ini = "[update]\r\nFileName=wbttoolsupdate.ini\r\nTargetName=%T\r\n"},
    {.name = "TargetName empty", .ini = "[update]\r\nFileName=ux_tools_new.exe\r\nTargetName=\r\n"},
    {.name = "FileName with a folder", .ini = "[update]\r\nFileName=../own/ux_tools_new.exe\r\nTargetName=%T\r\n"},
    {.name = "FileName .", .ini = "[update]\r\nFileName=.\r\nTargetName=%T\r\n"},
    {.name = "FileName ..", .ini = "[update]\r\nFileName=..\r\nTargetName=%T\r\n"},
    {.name = "new-version file a link", .newFile = NewFile::Link},
    {.name = "new-version file an error page", .newFile = NewFile::Page},
    {.name = "new-version file for another machine", .newFile = NewFile::ForeignElf},
    {.name = "TargetName relative", .ini = "[update]\r\nFileName=ux_tools_new.exe\r\nTargetName=app/tq_toolbox\r\n"},
    {.name = "target a link", .target = Target::Link},
    {.name = "target its owner may not run", .oldMode = 0640},
    {.name = "old program replaced", .replaced = true, .attempts = 1, .replacedMode = 0754, .oldMode = 0754},
    {.name = "target already absent", .target = Target::Absent, .replaced = true, .attempts = 1, .replacedMode = 0700},
    {.name = "Chinese TargetName in GBK", .replaced = true, .attempts = 1, .replacedMode = 0750,
     .targetName = "Telbrisk工具箱.exe"},
    {.name = "across filesystems", .replaced = true, .attempts = 1, .replacedMode = 0750, .ownOnTmpfs = true},
    {.name = "replaceable at the eleventh attempt", .heldFor = 10, .replaced = true, .attempts = 11,
     .replacedMode = 0750},
    {.name = "held through eleven attempts", .heldFor = 11, .attempts = 11, .restarted = true},
    {.name = "no room for the staged copy beside the program", .restarted = true, .targetOnSmallDisk = true},
    {.name = "two updaters on one hand-off", .replaced = true, .attempts = 1, .replacedMode = 0750, .updaters = 2},
    {.name = "new-version file a program cut short", .newFile = NewFile::CutProgram},
    {.name = "new-version file a shared library", .newFile = NewFile::Library},
    {.name = "target is a folder", .target = Target::Folder},
    {.name = "FileName names the updater", .ini = "[update]\r\nFileName=自动更新.exe\r\nTargetName=%T\r\n"},
    {.name = "two updaters on one hand-off whose target stays held", .heldFor = 11, .attempts = 11,
     .restarted = true, .updaters = 2},
    {.name = "started from the new-version file", .replaced = true, .attempts = 1, .targetIsNewFile = true},
    {.name = "a static-pie build", .newFile = NewFile::StaticPie, .replaced = true, .attempts = 1,
     .replacedMode = 0750},
    {.name = "new program that crashes at its start", .newFile = NewFile::ZeroTailed, .attempts = 2,
     .putBack = true},
    {.name = "new program whose interpreter cannot be run", .newFile = NewFile::Script, .attempts = 2,
     .script = "#!/etc/passwd\n", .putBack = true},
    {.name = "new program that ends with 127", .newFile = NewFile::Script, .attempts = 2,
     .script = "#!/bin/sh\nexit 127\n", .putBack = true},
    {.name = "new program that ends with 126", .newFile = NewFile::Script, .attempts = 2,
     .script = "#!/bin/sh\nexit 126\n", .putBack = true},
    {.name = "new program ended by a signal", .newFile = NewFile::Script, .attempts = 2,
     .script = "#!/bin/sh\nkill -TERM $$\n", .putBack = true},
    {.name = "new program that ends with status 1", .newFile = NewFile::Script, .replaced = true, .attempts = 1,
     .script = "#!/bin/sh\necho new $# >> '%M'\nexit 1\n"},
    {.name = "new program that keeps running", .newFile = NewFile::Script, .replaced = true, .attempts = 1,
     .script = "#!/bin/sh\necho new $# >> '%M'\nexec sleep 4\n", .watchedMs = kStartWatchMs},
    {.name = "new-version script with CR LF", .newFile = NewFile::Script, .script = "#!/bin/sh\r\necho new\r\n"},
    {.name = "new-version script naming no interpreter", .newFile = NewFile::Script, .script = "#!/nonexistent\n"},
    {.name = "new-version file of \"#!\" alone", .newFile = NewFile::Script, .script = "#!"},
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes, mode_t mode) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), qPrintable(path));
    file.close();
    QCOMPARE(chmod(QFile::encodeName(path).constData(), mode), 0);
}

mode_t ModeOf(const QString& path) {
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

QStringList EntriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The started program tells which one it was and how many arguments it got,
// one line for each start.
QByteArray Program(const char* which, const QString& marker) {
    return "#!/bin/sh\necho " + QByteArray(which) + " $# >> '" + QFile::encodeName(marker) + "'\n";
}

// tmpfs for the case that crosses filesystems, when it is another, runnable filesystem.
// The updater's own ELF header with another machine in e_machine.
QByteArray ForeignElf(const QString& updater) {
    QByteArray bytes = ReadAll(updater).left(4096);
    bytes[18] = char(bytes[18] ^ 0x40);
    return bytes;
}

QString TmpfsRoot() {
    struct stat shm {}, tmp {};
    struct statvfs vfs {};
    const bool usable = stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) &&
                        stat(QFile::encodeName(QDir::tempPath()).constData(), &tmp) == 0 &&
                        shm.st_dev != tmp.st_dev && statvfs("/dev/shm", &vfs) == 0 &&
                        (vfs.f_flag & ST_NOEXEC) == 0;
    return usable ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

// One updater run: its folders and its processes.
struct Run {
    const Case& scenario;
    QTemporaryDir root;
    std::unique_ptr<QTemporaryDir> tmpfsRoot;
    std::unique_ptr<SmallTmpfs> smallDisk;
    bool skipped = false;  // its disk could not be mounted
    QString own, appFolder, target, marker, callLog, elsewhere;
    QByteArray ini, newProgram, oldProgram, newFileBytes;
    std::vector<std::unique_ptr<QProcess>> processes;
    int running = 0;
    QElapsedTimer clock;
    qint64 elapsedMs = -1;  // until the last of its updaters ended

    explicit Run(const Case& s) : scenario(s) {}
    void Prepare(const QString& updater);
    void Start();
    // The times (ms) of the replace attempts on the target, in order.
    QList<qint64> Attempts() const;
};

void Run::Prepare(const QString& updater) {
    QVERIFY(root.isValid());
    if (scenario.ownOnTmpfs) {
        tmpfsRoot = std::make_unique<QTemporaryDir>(TmpfsRoot() + "/tq_update_test-XXXXXX");
        QVERIFY(tmpfsRoot->isValid());
        own = tmpfsRoot->path() + "/";
    } else {
        own = root.path() + "/own/";
        QVERIFY(QDir().mkpath(own));
    }
    appFolder = root.path() + "/app/";
    if (scenario.targetOnSmallDisk) {
        smallDisk = std::make_unique<SmallTmpfs>("size=64k,mode=0755");
        skipped = !smallDisk->mounted();
        if (skipped) return;
        appFolder = smallDisk->path() + '/';
    }
    QVERIFY(QDir().mkpath(appFolder));
    elsewhere = root.path() + "/elsewhere/";
    QVERIFY(QDir().mkpath(elsewhere));
    target = scenario.targetIsNewFile ? own + kNewFileName : appFolder + QString::fromUtf8(scenario.targetName);
    marker = root.path() + "/started";
    callLog = root.path() + "/calls";
    newProgram = Program("new", marker);
    if (scenario.newFile == NewFile::Script) newProgram = QByteArray(scenario.script).replace("%M", QFile::encodeName(marker));
    if (scenario.newFile == NewFile::StaticPie) newProgram = ReadAll(QStringLiteral(TQ_STATIC_PIE_PROGRAM));
    if (scenario.newFile == NewFile::ZeroTailed) {
        newProgram = ReadAll(QStringLiteral(TQ_DYNAMIC_PROGRAM));
        QVERIFY(newProgram.size() > 4096);
        newProgram.replace(4096, newProgram.size() - 4096, QByteArray(newProgram.size() - 4096, '\0'));
    }
    // Larger than the room its disk has.
    if (scenario.targetOnSmallDisk) newProgram += "#" + QByteArray(256 * 1024, '-') + "\n";
    oldProgram = Program("old", marker);

    QVERIFY(QFile::copy(updater, own + kUpdaterName));
    if (scenario.ini) {
        ini = gbk::FromUtf8(QByteArray(scenario.ini).replace("%T", target.toUtf8()).toStdString()).c_str();
        WriteFile(own + handoff::kIniName, ini, 0600);
    }
    if (scenario.newFile == NewFile::Program || scenario.newFile == NewFile::Script ||
        scenario.newFile == NewFile::ZeroTailed || scenario.newFile == NewFile::StaticPie)
        newFileBytes = newProgram;
    if (scenario.newFile == NewFile::Page) newFileBytes = "<html><body>502 Bad Gateway</body></html>\n";
    if (scenario.newFile == NewFile::ForeignElf) newFileBytes = ForeignElf(updater);
    if (scenario.newFile == NewFile::CutProgram) newFileBytes = ReadAll(updater).left(ReadAll(updater).size() / 2);
    if (scenario.newFile == NewFile::Library) newFileBytes = ReadAll(LoadedLibraryPath("libz.so.1"));
    if (!newFileBytes.isEmpty()) WriteFile(own + kNewFileName, newFileBytes, scenario.targetIsNewFile ? 0700 : 0600);
    if (scenario.newFile == NewFile::Folder) QVERIFY(QDir().mkpath(own + kNewFileName + "/inner"));
    if (scenario.newFile == NewFile::Link) {
        WriteFile(elsewhere + kNewFileName, newProgram, 0600);
        QVERIFY(QFile::link(elsewhere + kNewFileName, own + kNewFileName));
    }
    if (scenario.target == Target::OldProgram && !scenario.targetIsNewFile) WriteFile(target, oldProgram, scenario.oldMode);
    if (scenario.target == Target::Folder) QVERIFY(QDir().mkpath(target));
    if (scenario.target == Target::Link) {
        WriteFile(elsewhere + "tq_toolbox", oldProgram, scenario.oldMode);
        QVERIFY(QFile::link(elsewhere + "tq_toolbox", target));
    }
}

void Run::Start() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", TQ_UPDATER_SHIM);
    env.insert("ASAN_OPTIONS", "verify_asan_link_order=0");  // sanitizer builds
    env.insert("TQ_SHIM_LOG", callLog);
    env.insert("TQ_STARTED_MARKER", marker);
    if (scenario.killAt) env.insert("TQ_SHIM_KILL", scenario.killAt);
    if (scenario.heldFor) {
        env.insert("TQ_SHIM_HELD_PATH", target);
        env.insert("TQ_SHIM_HELD_FOR", QString::number(scenario.heldFor));
    }
    for (int i = 0; i < scenario.updaters; ++i) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessEnvironment(env);
        QObject::connect(processes.back().get(), &QProcess::finished, [this] {
            if (--running == 0) elapsedMs = clock.elapsed();
        });
    }
    running = scenario.updaters;
    clock.start();
    for (auto& process : processes) process->start(own + kUpdaterName, {});
}

QList<qint64> Run::Attempts() const {
    QList<qint64> times;
    const QByteArray renameOntoTarget = " rename " + QFile::encodeName(target);
    for (const QByteArray& line : ReadAll(callLog).split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0 && line.mid(space) == renameOntoTarget) times.append(line.left(space).toLongLong());
    }
    return times;
}

}  // namespace

class TestUpdater : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void runs_data();
    void runs();
    void embeddedUpdaterIsTheBuiltFile_data();
    void embeddedUpdaterIsTheBuiltFile();

private:
    QString updater_;
    std::vector<std::unique_ptr<Run>> runs_;
};

void TestUpdater::initTestCase() {
    updater_ = qEnvironmentVariable("TQ_BUILD_DIR") + "/updater/update";
    // A new program that crashes leaves no core file in the working folder.
    const rlimit noCore{0, 0};
    QCOMPARE(setrlimit(RLIMIT_CORE, &noCore), 0);
    QVERIFY2(QFile::exists(updater_), qPrintable(updater_));
    for (const Case& scenario : kCases) {
        runs_.push_back(std::make_unique<Run>(scenario));
        runs_.back()->Prepare(updater_);
        if (QTest::currentTestFailed()) return;
    }
    for (auto& run : runs_)
        if (!run->skipped) run->Start();
    QVERIFY(QTest::qWaitFor([&] {
        for (const auto& run : runs_)
            if (!run->skipped && run->elapsedMs < 0) return false;
        return true;
    }, 15000));
    // Time for a program that should not have been started to show itself.
    QTest::qWait(250);
}

void TestUpdater::runs_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCases)); ++i) QTest::newRow(kCases[i].name) << i;
}

void TestUpdater::runs() {
    QFETCH(int, index);
    Run& run = *runs_[size_t(index)];
    const Case& scenario = run.scenario;
    if (run.skipped) QSKIP(SmallTmpfs::kCannotMount);

    for (const auto& process : run.processes) {
        QCOMPARE(process->exitStatus(), scenario.killAt ? QProcess::CrashExit : QProcess::NormalExit);
        if (!scenario.killAt) QCOMPARE(process->exitCode(), 0);
        QCOMPARE(process->readAllStandardOutput(), QByteArray());
        QCOMPARE(process->readAllStandardError(), QByteArray());
    }

    const QList<qint64> attempts = run.Attempts();
    QCOMPARE(attempts.size(), scenario.attempts);
    for (qsizetype i = 1; i < attempts.size(); ++i)
        QVERIFY2(attempts[i] - attempts[i - 1] >= 149, qPrintable(QString("attempt %1").arg(i + 1)));
    // The wait, 150 ms per attempt and 100 ms before the start; the upper
    // bound leaves room for a loaded machine.
    // A program put back is renamed once more, without a wait.
    const bool started = scenario.replaced || scenario.restarted || scenario.putBack;
    const qint64 expectedMs =
        1000 + 150 * (scenario.attempts - scenario.putBack) + (started ? 100 : 0) + scenario.watchedMs;
    if (!scenario.killAt)
        QVERIFY2(run.elapsedMs >= expectedMs && run.elapsedMs < expectedMs + Slack(1500),
                 qPrintable(QString("ran %1 ms, expected about %2").arg(run.elapsedMs).arg(expectedMs)));

    QCOMPARE(ReadAll(run.own + handoff::kIniName), run.ini);
    QCOMPARE(ReadAll(run.own + kUpdaterName), ReadAll(updater_));
    QCOMPARE(QFile::exists(run.own + handoff::kIniName), scenario.ini != nullptr);
    // Nothing but the target in its folder: no copy left behind, no other name
    // used. Only a kill leaves the staged copy or the old program kept.
    QStringList entries = EntriesOf(run.appFolder);
    if (scenario.killAt) entries.removeIf([](const QString& e) { return e.startsWith(".update-"); });
    if (scenario.targetIsNewFile) {
        QCOMPARE(entries, QStringList());
        QStringList own = EntriesOf(run.own), expected{handoff::kIniName, kNewFileName, QString::fromUtf8(kUpdaterName)};
        own.sort();
        expected.sort();
        QCOMPARE(own, expected);
    } else {
        QCOMPARE(entries, QStringList{QString::fromUtf8(scenario.targetName)});
    }

    if (scenario.killAt) {
        // Nothing was started, and the target runs as the program it holds.
        QVERIFY(!QFile::exists(run.marker));
        QCOMPARE(ReadAll(run.target), scenario.replaced ? run.newProgram : run.oldProgram);
        QCOMPARE(QProcess::execute(run.target, {}), 0);
        QCOMPARE(ReadAll(run.marker), scenario.replaced ? QByteArray("new 0\n") : QByteArray("old 0\n"));
        // Killed after the rename, the old program is still kept beside the new one.
        if (scenario.replaced) {
            QStringList kept = EntriesOf(run.appFolder);
            kept.removeIf([](const QString& e) { return !e.startsWith(".update-"); });
            QCOMPARE(kept.size(), 1);
            QCOMPARE(ReadAll(run.appFolder + kept[0]), run.oldProgram);
        }
        // The new-version file is removed only after the rename.
        const bool removed = qstrcmp(scenario.killAt, "posix_spawn before") == 0;
        QCOMPARE(QFile::exists(run.own + kNewFileName), !removed);
    } else if (scenario.replaced) {
        QCOMPARE(ReadAll(run.target), run.newProgram);
        if (scenario.replacedMode) QCOMPARE(ModeOf(run.target) & 07777, scenario.replacedMode);
        // The new-version file goes, unless it is the program itself.
        QCOMPARE(QFile::exists(run.own + kNewFileName), scenario.targetIsNewFile);
        QVERIFY(QTest::qWaitFor([&] { return ReadAll(run.marker).endsWith('\n'); }, 3000));
        QCOMPARE(ReadAll(run.marker), scenario.newFile == NewFile::StaticPie ? QByteArray("static 0\n") : QByteArray("new 0\n"));
    } else if (scenario.putBack) {
        // Moved in, it did not start: the old program is back, whole, with
        // its mode, and started instead.
        QCOMPARE(ReadAll(run.target), run.oldProgram);
        QCOMPARE(ModeOf(run.target) & 07777, scenario.oldMode);
        QVERIFY(!QFile::exists(run.own + kNewFileName));
        QVERIFY(QTest::qWaitFor([&] { return ReadAll(run.marker).endsWith('\n'); }, 3000));
        QCOMPARE(ReadAll(run.marker), QByteArray("old 0\n"));
    } else {
        if (scenario.target == Target::Folder) QVERIFY(QFileInfo(run.target).isDir());
        else QCOMPARE(ReadAll(run.target), run.oldProgram);
        if (scenario.target != Target::Folder) QCOMPARE(ModeOf(run.target) & 07777, scenario.oldMode);
        QCOMPARE(QFileInfo(run.target).isSymLink(), scenario.target == Target::Link);
        if (!run.newFileBytes.isEmpty()) QCOMPARE(ReadAll(run.own + kNewFileName), run.newFileBytes);
        if (scenario.newFile == NewFile::Link) {
            QVERIFY(QFileInfo(run.own + kNewFileName).isSymLink());
            QCOMPARE(ReadAll(run.elsewhere + kNewFileName), run.newProgram);
        }
        if (scenario.newFile == NewFile::Folder) QVERIFY(QFileInfo(run.own + kNewFileName).isDir());
        if (scenario.newFile == NewFile::Missing) QVERIFY(!QFile::exists(run.own + kNewFileName));
        if (scenario.restarted) {
            QVERIFY(QTest::qWaitFor([&] { return ReadAll(run.marker).endsWith('\n'); }, 3000));
            QCOMPARE(ReadAll(run.marker), QByteArray("old 0\n"));
        } else {
            QVERIFY(!QFile::exists(run.marker));
        }
    }
}

void TestUpdater::embeddedUpdaterIsTheBuiltFile_data() {
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("lower case") << QByteArray("exe") << QByteArray("update");
    QTest::newRow("stored case") << QByteArray("EXE") << QByteArray("UPDATE");
    QTest::newRow("mixed case") << QByteArray("Exe") << QByteArray("upDate");
}

void TestUpdater::embeddedUpdaterIsTheBuiltFile() {
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, name);
    const auto embedded = resources::Find(kind, name);
    QVERIFY(embedded.has_value());
    const QByteArray built = ReadAll(updater_);
    QVERIFY(!built.isEmpty());
    QVERIFY(*embedded == built);
}

TQ_TEST_MAIN(TestUpdater)
#include "test_updater.moc"
