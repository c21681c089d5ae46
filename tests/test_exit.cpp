// Exit while both start-up workers are inside a request that never ends: a
// real process of the program's window ends at once, with code 0, no crash.
// The test runs this executable again as that process.
#include "http_test_server.h"
#include "main.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <atomic>

namespace {

const char* const kChildWay = "TQ_EXIT_TEST_WAY";
const char* const kChildServer = "TQ_EXIT_TEST_SERVER";
const char* const kChildTemp = "TQ_EXIT_TEST_TEMP";
constexpr int kQuitAfterMs = 500;

// The child: the program's entry, with the window against the stalling
// server, left by the menu item or by closing the window.
int RunChild(int argc, char** argv) {
    QApplication app(argc, argv);
    std::jthread fonts = WarmFontDatabase();
    InitApplication(app);
    AppSettings settings = TestSettings(qEnvironmentVariable(kChildTemp));
    settings.serverUrl = qEnvironmentVariable(kChildServer);
    settings.counterUrl = settings.serverUrl + "count.php?ff=";
    TForm_Main window(settings);
    fonts.join();
    window.show();
    const bool byMenu = qEnvironmentVariable(kChildWay) == "menu";
    QTimer::singleShot(kQuitAfterMs, &window, [&window, byMenu] {
        if (byMenu) window.X1->trigger();
        else window.close();
    });
    EndProgram(app.exec());
}

}  // namespace

class ExitTest : public QObject {
    Q_OBJECT
private slots:
    void exitDoesNotWaitForWorkers_data();
    void exitDoesNotWaitForWorkers();
};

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
    child.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(10000));
    const qint64 elapsed = clock.elapsed();
    const QByteArray errors = child.readAllStandardError();

    QCOMPARE(stalled.load(), 2);  // both workers were inside their requests
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(elapsed < kQuitAfterMs + Slack(3000), qPrintable(QString::number(elapsed)));
    QVERIFY2(!errors.contains("QThread"), errors.constData());
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kChildWay)) return RunChild(argc, argv);
    QApplication app(argc, argv);
    InitApplication(app);
    ExitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_exit.moc"
