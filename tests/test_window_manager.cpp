// The windows under a real window manager: openbox on an Xvfb display of the
// test's own. The main window comes back exactly where it was hidden when the
// card or armour window closes, and the armour window is a window of its own,
// kept on the screen. What is checked is what the X server holds, not what
// Qt believes.
//
// Run without arguments, this is a Qt Test that starts Xvfb and openbox and
// runs itself again, on that display through xcb, with "--scenario NAME";
// that run prints what it measured, one "key value" line each.
#include "test_support.h"

#include "arm.h"
#include "card.h"
#include "main.h"
#include "main_online.h"
#include "tqclass_thread.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr int kWaitMs = 10000;

xcb_connection_t* Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root; }

xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(Connection(), xcb_intern_atom(Connection(), 0, std::strlen(name), name), nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply) atom = reply->atom;
    free(reply);
    return atom;
}

// The first window-sized value of a property, or none.
std::optional<xcb_window_t> WindowProperty(xcb_window_t window, xcb_atom_t property) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        Connection(), xcb_get_property(Connection(), 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
    std::optional<xcb_window_t> value;
    if (reply && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    return value;
}

bool WindowManagerRunning() { return WindowProperty(Root(), Atom("_NET_SUPPORTING_WM_CHECK")).has_value(); }

// The window's outermost ancestor below the root: the frame the manager drew
// around it, or the window itself where it has none.
xcb_window_t FrameOf(xcb_window_t window) {
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), window), nullptr);
        if (!tree) return window;
        const xcb_window_t parent = tree->parent, root = tree->root;
        free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE) return window;
        window = parent;
    }
}

// A window's rectangle on the screen, as the server has it.
QRect OnScreen(xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(Connection(), xcb_get_geometry(Connection(), window), nullptr);
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        Connection(), xcb_translate_coordinates(Connection(), window, Root(), 0, 0), nullptr);
    QRect rect;
    if (geometry && at) rect = QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
    free(geometry);
    free(at);
    return rect;
}

bool Mapped(xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        Connection(), xcb_get_window_attributes(Connection(), window), nullptr);
    const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return mapped;
}

// A failed wait ends the scenario's run with what it waited for.
void Expect(bool reached, const char* what) {
    if (reached) return;
    std::printf("error %s\n", what);
    std::fflush(stdout);
    std::_Exit(1);
}

// Waits until the window is on show in its frame and has kept its place for a while.
QRect SettledFrame(QWidget* window) {
    const auto id = static_cast<xcb_window_t>(window->winId());
    Expect(QTest::qWaitFor([&] { return Mapped(id) && FrameOf(id) != id; }, kWaitMs), "a window on show in a frame");
    QRect last = OnScreen(FrameOf(id));
    for (int same = 0, round = 0; same < 4 && round < 100; ++round) {
        QTest::qWait(50);
        const QRect now = OnScreen(FrameOf(id));
        same = now == last ? same + 1 : 0;
        last = now;
    }
    return last;
}

void WaitUnmapped(QWidget* window) {
    const auto id = static_cast<xcb_window_t>(window->winId());
    Expect(QTest::qWaitFor([&] { return !Mapped(id); }, kWaitMs), "the main window hidden");
}

void Print(const char* key, const QRect& r) {
    std::printf("%s %d,%d %dx%d\n", key, r.x(), r.y(), r.width(), r.height());
}

// Opens the card or the armour window from its tab and closes it again, three
// times, printing where the main window's frame was before and after each,
// and where that window's frame was.
void OpenAndClose(TForm_Main& main, bool card) {
    Print("main", SettledFrame(&main));
    for (int round = 0; round < 3; ++round) {
        main.PageControl1->setCurrentWidget(card ? main.TabSheet_Card : main.TabSheet_arm);
        QWidget* window = card ? static_cast<QWidget*>(Form_Card) : static_cast<QWidget*>(Form_Arm);
        Print("window", SettledFrame(window));
        WaitUnmapped(&main);
        window->close();
        Print("main", SettledFrame(&main));
    }
}

// The armour window opened from a main window at the top of the screen.
void ArmourAtTheTop(TForm_Main& main) {
    // Its frame at the top, whatever the manager makes of the first move.
    main.move(200, 0);
    const int top = SettledFrame(&main).top();
    if (top != 0) main.move(200, main.y() - top);
    Print("main", SettledFrame(&main));
    main.PageControl1->setCurrentWidget(main.TabSheet_arm);
    Print("armour", SettledFrame(Form_Arm));
    Print("screen", main.screen()->availableGeometry());
    const auto transientFor = WindowProperty(static_cast<xcb_window_t>(Form_Arm->winId()), XCB_ATOM_WM_TRANSIENT_FOR);
    std::printf("transient-for-main %d\n", transientFor == static_cast<xcb_window_t>(main.winId()) ? 1 : 0);
}

int RunScenario(int argc, char** argv, const QString& scenario) {
    QApplication app(argc, argv);
    InitApplication(app);
    Expect(QTest::qWaitFor(WindowManagerRunning, kWaitMs), "a window manager");
    QTemporaryDir tmp;
    BoxRecorder boxes;
    TForm_Main main(TestSettings(tmp.path()));
    main.show();
    if (scenario == QLatin1String("card")) OpenAndClose(main, true);
    else if (scenario == QLatin1String("armour")) OpenAndClose(main, false);
    else if (scenario == QLatin1String("armour-at-top")) ArmourAtTheTop(main);
    std::printf("boxes %d\n", int(boxes.boxes.size()));
    std::fflush(stdout);
    // The start-up workers free themselves once done.
    Expect(QTest::qWaitFor([&] { return WorkersDone(main); }, kWaitMs), "the start-up workers' end");
    return 0;
}

// What a scenario printed: every value of each key, in order.
using Measures = QMultiMap<QString, QString>;

QList<QRect> Rects(const Measures& measures, const QString& key) {
    QList<QRect> rects;
    QList<QString> values = measures.values(key);
    std::reverse(values.begin(), values.end());  // QMultiMap gives the latest first
    for (const QString& value : values) {
        int x, y, w, h;
        if (std::sscanf(value.toLatin1().constData(), "%d,%d %dx%d", &x, &y, &w, &h) == 4)
            rects.append(QRect(x, y, w, h));
    }
    return rects;
}

}  // namespace

class TestWindowManager : public QObject {
    Q_OBJECT

    QProcess xvfb_;
    QProcess openbox_;
    QString display_;

    Measures RunUnderWindowManager(const QString& scenario) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display_);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {"--scenario", scenario});
        Measures measures;
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished();
            measures.insert("error", "the scenario did not end");
            return measures;
        }
        for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            const qsizetype space = line.indexOf(' ');
            measures.insert(line.left(space), line.mid(space + 1));
        }
        if (child.exitCode() != 0) measures.insert("error", "exit code " + QString::number(child.exitCode()));
        return measures;
    }

private slots:
    void initTestCase() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        const QString openbox = QStandardPaths::findExecutable("openbox");
        if (xvfb.isEmpty() || openbox.isEmpty()) QSKIP("needs Xvfb and openbox (tools/install-deps.sh installs them)");
        // The server picks a free display and writes its number to our stdout pipe.
        xvfb_.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        QVERIFY(xvfb_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(xvfb_.canReadLine(), kWaitMs);
        display_ = ':' + QString::fromLatin1(xvfb_.readLine()).trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        openbox_.setProcessEnvironment(env);
        openbox_.start(openbox, {"--sm-disable"});
        QVERIFY(openbox_.waitForStarted());
    }

    void cleanupTestCase() {
        for (QProcess* process : {&openbox_, &xvfb_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(5000)) process->kill();
            process->waitForFinished();
        }
    }

    void mainWindowComesBackWhereItWasHidden_data() {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("card window") << "card";
        QTest::newRow("armour window") << "armour";
    }

    void mainWindowComesBackWhereItWasHidden() {
        QFETCH(QString, scenario);
        const Measures measures = RunUnderWindowManager(scenario);
        QVERIFY2(!measures.contains("error"), qPrintable(measures.value("error")));
        const QList<QRect> frames = Rects(measures, "main");
        QCOMPARE(frames.size(), 4);
        for (const QRect& frame : frames) QCOMPARE(frame, frames.first());
        // The card or armour window itself keeps its place from one showing to the next.
        const QList<QRect> windows = Rects(measures, "window");
        QCOMPARE(windows.size(), 3);
        for (const QRect& frame : windows) QCOMPARE(frame, windows.first());
        QCOMPARE(measures.value("boxes"), "0");
    }

    void armourWindowIsItsOwnAndOnTheScreen() {
        const Measures measures = RunUnderWindowManager("armour-at-top");
        QVERIFY2(!measures.contains("error"), qPrintable(measures.value("error")));
        const QList<QRect> main = Rects(measures, "main"), armour = Rects(measures, "armour"),
                           screen = Rects(measures, "screen");
        QCOMPARE(main.size(), 1);
        QCOMPARE(armour.size(), 1);
        QCOMPARE(screen.size(), 1);
        QCOMPARE(main[0].top(), screen[0].top());
        // Its title bar within reach, the whole frame on the screen.
        QVERIFY2(screen[0].contains(armour[0]), qPrintable(measures.value("armour")));
        QCOMPARE(measures.value("transient-for-main"), "0");
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--scenario") == 0) return RunScenario(argc, argv, QString::fromUtf8(argv[2]));
    QApplication app(argc, argv);
    InitApplication(app);
    TestWindowManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_manager.moc"
