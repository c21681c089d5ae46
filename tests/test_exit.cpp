// Exit while both start-up workers are inside a request that never ends: a
// real process of the program's window ends at once, with code 0, no crash.
// A temp folder made for that run alone goes with it, unless the run ended by
// handing over to the updater, which reads its files there. The test runs
// this executable again as that process.
#include "http_test_server.h"
#include "main.h"
#include "main_online.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <cerrno>

#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kChildWay = "TQ_EXIT_TEST_WAY";
const char* const kChildServer = "TQ_EXIT_TEST_SERVER";
const char* const kChildTemp = "TQ_EXIT_TEST_TEMP";
const char* const kChildTamper = "TQ_EXIT_TEST_TAMPER";
const char* const kChildPlant = "TQ_EXIT_TEST_PLANT";
constexpr int kQuitAfterMs = 500;

// What another user could do to a fresh temp folder where $TMPDIR is open to
// all without the sticky bit, and root could do anywhere: move it away and
// put a link to the plant folder, or another folder of files, in its place;
// or mount the plant folder inside it.
void Tamper(const QString& tempDir, const QString& how, const QString& plant) {
    const QString folder = tempDir.chopped(1);
    const QByteArray path = QFile::encodeName(folder);
    if (how == "mount") {
        const QByteArray mountPoint = path + "/mounted";
        if (mkdir(mountPoint, 0700) != 0 || mount(QFile::encodeName(plant), mountPoint, nullptr, MS_BIND, nullptr) != 0)
            qFatal("cannot mount inside the temp folder: %s", strerror(errno));
        return;
    }
    if (rename(path, path + "-moved") != 0) qFatal("cannot move the temp folder: %s", strerror(errno));
    if (how == "link" && symlink(QFile::encodeName(plant), path) != 0) qFatal("cannot link: %s", strerror(errno));
    if (how == "folder" && rename(QFile::encodeName(plant), path) != 0) qFatal("cannot put a folder: %s", strerror(errno));
}

// The child: the program's entry, with the window against the stalling
// server, left by the menu item, by closing the window or by the hand-over to
// the updater (which starts nothing here). Without a temp folder of the
// test's own it finds its folder below $TMPDIR, as the program does.
int RunChild(int argc, char** argv) {
    QApplication app(argc, argv);
    std::jthread fonts = WarmFontDatabase();
    InitApplication(app);
    const QString temp = qEnvironmentVariable(kChildTemp);
    AppSettings settings = TestSettings(temp);
    if (temp.isEmpty()) settings.tempDir.clear();
    settings.serverUrl = qEnvironmentVariable(kChildServer);
    settings.counterUrl = settings.serverUrl + "count.php?ff=";
    SetBoxPresenter([](const BoxRequest&) {});
    TForm_Main window(settings);
    window.Online->Hooks().StartProgram = [](const QString&, QString*) { return true; };
    fonts.join();
    window.show();
    if (qEnvironmentVariableIsSet(kChildTamper))
        Tamper(window.State().TempDir, qEnvironmentVariable(kChildTamper), qEnvironmentVariable(kChildPlant));
    const QString way = qEnvironmentVariable(kChildWay);
    QTimer::singleShot(kQuitAfterMs, &window, [&window, way] {
        if (way == "menu") window.X1->trigger();
        else if (way == "close") window.close();
        else window.Online->StartUpdater();
    });
    EndProgram(app.exec());
}

// A user other than the one running the test.
uid_t AnotherUser() { return getuid() == 65534 ? 0 : 65534; }

}  // namespace

class ExitTest : public QObject {
    Q_OBJECT
private slots:
    void exitDoesNotWaitForWorkers_data();
    void exitDoesNotWaitForWorkers();
    void freshTempFolderGoesAtExit_data();
    void freshTempFolderGoesAtExit();
    void freshTempFolderRemovalTakesOnlyItsOwn_data();
    void freshTempFolderRemovalTakesOnlyItsOwn();

private:
    // Runs the child until it has ended; false when it did not end in time.
    static bool RunToTheEnd(QProcess& child, const QProcessEnvironment& env);
    // Runs the child against a stalling server, finding its temp folder below
    // env's $TMPDIR; whether it ended in time with code 0.
    static bool RunOnTmpdir(QProcessEnvironment env);
};

bool ExitTest::RunOnTmpdir(QProcessEnvironment env) {
    TestHttpServer server;
    const auto stall = [&](const httplib::Request&, httplib::Response&) { server.Stall(); };
    server.server().Get("/tq_ver.ini", stall);
    server.server().Get("/count.php", stall);
    env.insert(kChildServer, server.Url("/"));
    env.insert(kChildTemp, QString());
    QProcess child;
    return RunToTheEnd(child, env) && child.exitCode() == 0;
}

bool ExitTest::RunToTheEnd(QProcess& child, const QProcessEnvironment& env) {
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    return child.waitForFinished(10000);
}

void ExitTest::exitDoesNotWaitForWorkers_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("退出(&X)") << "menu";
    QTest::newRow("closing the main window") << "close";
}

void ExitTest::exitDoesNotWaitForWorkers() {
    QFETCH(QString, way);
    TestHttpServer server;
    std::atomic<int> stalled = 0;
    const auto stall = [&](const httplib::Request&, httplib::Response&) {
        ++stalled;
        server.Stall();
    };
    server.server().Get("/tq_ver.ini", stall);
    server.server().Get("/count.php", stall);
    QTemporaryDir temp;

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildWay, way);
    env.insert(kChildServer, server.Url("/"));
    env.insert(kChildTemp, temp.path());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(RunToTheEnd(child, env));
    const qint64 elapsed = clock.elapsed();
    const QByteArray errors = child.readAllStandardError();

    QCOMPARE(stalled.load(), 2);  // both workers were inside their requests
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(elapsed < kQuitAfterMs + Slack(3000), qPrintable(QString::number(elapsed)));
    QVERIFY2(!errors.contains("QThread"), errors.constData());
}

void ExitTest::freshTempFolderGoesAtExit_data() {
    QTest::addColumn<QString>("taken");  // how the run's own folder below $TMPDIR is taken, if it is
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("kept");  // a file the run's folder still holds afterwards; none: it is gone
    QTest::newRow("open to others, 退出(&X)") << "open" << "menu" << QString();
    QTest::newRow("open to others, closing the main window") << "open" << "close" << QString();
    QTest::newRow("a symbolic link, 退出(&X)") << "link" << "menu" << QString();
    QTest::newRow("another user's, 退出(&X)") << "other user" << "menu" << QString();
    QTest::newRow("open to others, the hand-over to the updater") << "open" << "hand-over" << QStringLiteral("自动更新.exe");
    QTest::newRow("not taken: the run's own folder, 退出(&X)") << "" << "menu" << "tq_tools_lianzhao_video.ini";
}

// A start whose own folder is taken makes a fresh one. It goes as the run
// ends, with all the run left there, except where the updater is to read it.
void ExitTest::freshTempFolderGoesAtExit() {
    QFETCH(QString, taken);
    QFETCH(QString, way);
    QFETCH(QString, kept);
    QTemporaryDir root, elsewhere;
    const QString own = QStringLiteral("tq_toolbox-%1").arg(getuid());
    const QByteArray ownPath = QFile::encodeName(root.filePath(own));
    if (taken == "link") {
        QVERIFY(QFile::link(elsewhere.path(), root.filePath(own)));
    } else if (!taken.isEmpty()) {
        QCOMPARE(mkdir(ownPath, 0700), 0);
        if (taken == "open") QCOMPARE(chmod(ownPath, 0777), 0);
        else if (chown(ownPath, AnotherUser(), AnotherUser()) != 0)  // only root may give a file away
            QSKIP(qPrintable(QStringLiteral("cannot give a folder to another user here: ") + qt_error_string(errno)));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildWay, way);
    env.insert("TMPDIR", root.path());
    QVERIFY(RunOnTmpdir(env));

    // The taken folder, or the run's own, stays as it was.
    QStringList left = QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QVERIFY2(left.removeOne(own), qPrintable(left.join(' ')));
    if (kept.isEmpty()) {
        QCOMPARE(left, QStringList());
        return;
    }
    if (!taken.isEmpty()) QCOMPARE(left.size(), 1);
    const QString folder = root.filePath(taken.isEmpty() ? own : left.first());
    QVERIFY2(QFile::exists(folder + '/' + kept), qPrintable(folder));
}

void ExitTest::freshTempFolderRemovalTakesOnlyItsOwn_data() {
    QTest::addColumn<QString>("tamper");
    QTest::newRow("moved away, a link to a folder of files put in its place") << "link";
    QTest::newRow("moved away, another folder of files put in its place") << "folder";
    QTest::newRow("a folder of files mounted inside it") << "mount";
}

// The run's fresh folder is tampered with while it runs: at 退出(&X) the
// files of the folder the run made go, wherever it now is, and no file of
// the plant folder, whichever way it was put there, nor the name now leading
// to it.
void ExitTest::freshTempFolderRemovalTakesOnlyItsOwn() {
    QFETCH(QString, tamper);
    QTemporaryDir root, plantRoot;
    const QString own = QStringLiteral("tq_toolbox-%1").arg(getuid());
    QCOMPARE(mkdir(QFile::encodeName(root.filePath(own)), 0777), 0);
    QCOMPARE(chmod(QFile::encodeName(root.filePath(own)), 0777), 0);
    // A folder in root's filesystem, so that it can be renamed into the fresh folder's place.
    const QString plant = root.filePath("plant");
    QVERIFY(QDir().mkdir(plant));
    // The names the run writes, and one of its own.
    const QStringList planted{"tq_tools_lianzhao_video.ini", "tq_toolbox.lock", "keep.txt"};
    for (const QString& name : planted) {
        QFile file(plant + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("planted") == 7);
    }
    if (tamper == "mount" && geteuid() != 0) QSKIP("only root may mount a folder");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildWay, "menu");
    env.insert(kChildTamper, tamper);
    env.insert(kChildPlant, plant);
    env.insert("TMPDIR", root.path());
    QVERIFY(RunOnTmpdir(env));

    QStringList fresh = QDir(root.path()).entryList({"tq_toolbox-*"}, QDir::AllEntries | QDir::System);
    fresh.removeOne(own);
    fresh = fresh.filter(QRegularExpression("^tq_toolbox-......$"));
    QCOMPARE(fresh.size(), 1);
    const QString name = root.filePath(fresh.first());
    QString plantNow = plant;
    if (tamper == "link") QCOMPARE(QFileInfo(name).symLinkTarget(), plant);
    if (tamper == "folder") plantNow = name;
    if (tamper == "mount") {
        plantNow = name + "/mounted";
        QCOMPARE(umount2(QFile::encodeName(plantNow), MNT_DETACH), 0);
        plantNow = plant;
    }
    for (const QString& file : planted) {
        QFile kept(plantNow + '/' + file);
        QVERIFY2(kept.open(QIODevice::ReadOnly), qPrintable(kept.fileName()));
        QCOMPARE(kept.readAll(), QByteArray("planted"));
    }
    // The folder the run made holds nothing of the run's.
    const QString made = tamper == "mount" ? name : name + "-moved";
    const QStringList left = QDir(made).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QCOMPARE(left, tamper == "mount" ? QStringList{"mounted"} : QStringList());
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kChildWay)) return RunChild(argc, argv);
    QApplication app(argc, argv);
    InitApplication(app);
    ExitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_exit.moc"
