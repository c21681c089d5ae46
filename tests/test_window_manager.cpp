// The windows on a real X server: under openbox on an Xvfb display of the
// test's own, and on a second one with no window manager, both 1366 x 768.
// The main window comes back exactly where it was hidden when the card or
// armour window closes; the armour window is a window of its own, kept on the
// screen as it grows; the card and armour windows stay in the task list when
// minimised, come back from it, and open normal and active again after being
// closed from there; the update window stands in the same place at every
// showing and comes back when minimised; message boxes stand centred, wide
// enough for their titles; every window carries the program's icon. What is
// checked is what the X server holds, not what Qt believes.
//
// Run without arguments, this is a Qt Test that starts both displays and
// openbox and runs itself again, on a display through xcb, with "--scenario
// NAME"; that run prints what it measured, one "key value" line each. With
// TQ_SHOTS set to a folder, each scenario also saves pictures of the screen
// there, for a person to look at.
#include "test_support.h"

#include "F_Update.h"
#include "arm.h"
#include "card.h"
#include "main.h"
#include "main_online.h"
#include "tqclass_thread.h"

#include <QMessageBox>
#include <QPointer>

#include <QFile>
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

// The 32-bit values of a property of the given type, at most max of them.
QList<quint32> Values(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, quint32 max = 1 << 20) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        Connection(), xcb_get_property(Connection(), 0, window, property, type, 0, max), nullptr);
    QList<quint32> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
        values = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return values;
}

// The first window-sized value of a property, or none.
std::optional<xcb_window_t> WindowProperty(xcb_window_t window, xcb_atom_t property) {
    const QList<quint32> values = Values(window, property, XCB_ATOM_WINDOW, 1);
    if (values.isEmpty()) return std::nullopt;
    return values.first();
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
    const bool framed = WindowManagerRunning();
    Expect(QTest::qWaitFor([&] { return Mapped(id) && (!framed || FrameOf(id) != id); }, kWaitMs),
           "a window on show in a frame");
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

// The window's ICCCM state: 1 normal, 3 minimised, 0 none (withdrawn).
int WmState(xcb_window_t window) {
    const QList<quint32> state = Values(window, Atom("WM_STATE"), Atom("WM_STATE"), 1);
    return state.isEmpty() ? 0 : int(state.first());
}

// What a task list reads of a window: whether the manager lists it among its
// clients, and whether it is a normal window, transient for another or kept
// out of task lists; and its state.
void PrintTaskListEntry(const char* key, xcb_window_t window) {
    const bool listed = Values(Root(), Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW).contains(window);
    const QList<quint32> types = Values(window, Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
    const bool normal = types == QList<quint32>{Atom("_NET_WM_WINDOW_TYPE_NORMAL")};
    const bool transient = WindowProperty(window, XCB_ATOM_WM_TRANSIENT_FOR).has_value();
    const bool skipped = Values(window, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM).contains(Atom("_NET_WM_STATE_SKIP_TASKBAR"));
    std::printf("%s listed=%d normal=%d transient=%d skip-taskbar=%d wm-state=%d\n", key, listed, normal, transient,
                skipped, WmState(window));
}

// A client message to the root window, as a task list or a pager sends it.
void SendToRoot(const char* type, xcb_window_t window, quint32 first) {
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(type);
    message.data.data32[0] = first;
    xcb_send_event(Connection(), 0, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(Connection());
}

// Opens the card or armour window from its tab while the main window hides,
// has the manager minimise it (as its title bar's button does) and brings it
// back as a task list does, printing its entry at each step.
void MinimiseAndRestore(TForm_Main& main, bool card) {
    SettledFrame(&main);
    main.PageControl1->setCurrentWidget(card ? main.TabSheet_Card : main.TabSheet_arm);
    QWidget* window = card ? static_cast<QWidget*>(Form_Card) : static_cast<QWidget*>(Form_Arm);
    SettledFrame(window);
    WaitUnmapped(&main);
    const auto id = static_cast<xcb_window_t>(window->winId());
    PrintTaskListEntry("shown", id);
    constexpr quint32 kIconicState = 3, kNormalState = 1, kFromPager = 2;
    SendToRoot("WM_CHANGE_STATE", id, kIconicState);
    Expect(QTest::qWaitFor([&] { return WmState(id) == int(kIconicState) && !Mapped(id); }, kWaitMs),
           "the window minimised");
    PrintTaskListEntry("minimised", id);
    SendToRoot("_NET_ACTIVE_WINDOW", id, kFromPager);
    Expect(QTest::qWaitFor([&] { return WmState(id) == int(kNormalState) && Mapped(id); }, kWaitMs),
           "the window back from the task list");
    PrintTaskListEntry("restored", id);
    Expect(QTest::qWaitFor([&] { return !window->isMinimized() && window->isVisible(); }, kWaitMs),
           "the program knowing its window is back");
}

// The sizes of the icon a window carries for the manager and task lists,
// smallest first, and whether its 32-pixel picture is the program's.
void PrintIcon(const char* key, QWidget* window) {
    const QList<quint32> icon =
        Values(static_cast<xcb_window_t>(window->winId()), Atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL);
    const QImage shipped = QImage(QStringLiteral(":/icons/tq_toolbox_32.png")).convertToFormat(QImage::Format_ARGB32);
    QMap<int, QString> sizes;  // by width
    bool matches = false;
    for (qsizetype at = 0; at + 2 <= icon.size();) {
        const int width = int(icon[at]), height = int(icon[at + 1]);
        const qsizetype pixels = qsizetype(width) * height;
        if (at + 2 + pixels > icon.size()) break;
        sizes.insert(width, QStringLiteral("%1x%2").arg(width).arg(height));
        if (width == 32 && height == 32) {
            matches = true;
            for (int i = 0; i < pixels; ++i) matches &= icon[at + 2 + i] == shipped.pixel(i % 32, i / 32);
        }
        at += 2 + pixels;
    }
    std::printf("%s %s matches=%d\n", key, qPrintable(sizes.values().join(',')), matches);
}

// The icon on the main window, then on the card and armour windows.
void Icons(TForm_Main& main) {
    SettledFrame(&main);
    PrintIcon("icon-main", &main);
    xcb_get_property_reply_t* wmClass = xcb_get_property_reply(
        Connection(),
        xcb_get_property(Connection(), 0, static_cast<xcb_window_t>(main.winId()), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
        nullptr);
    if (wmClass) {
        // Instance and class, each ended by a zero byte.
        const QList<QByteArray> names =
            QByteArray(static_cast<const char*>(xcb_get_property_value(wmClass)), xcb_get_property_value_length(wmClass))
                .split('\0');
        if (names.size() >= 2) std::printf("wm-class %s\n", names[1].constData());
    }
    free(wmClass);
    main.PageControl1->setCurrentWidget(main.TabSheet_Card);
    SettledFrame(Form_Card);
    PrintIcon("icon-card", Form_Card);
    Form_Card->close();
    SettledFrame(&main);
    main.PageControl1->setCurrentWidget(main.TabSheet_arm);
    SettledFrame(Form_Arm);
    PrintIcon("icon-armour", Form_Arm);
}

// A picture of the whole screen, for a person to look at, when TQ_SHOTS names a folder.
void Shot(const QString& scenario, const char* moment) {
    const QString folder = qEnvironmentVariable("TQ_SHOTS");
    if (folder.isEmpty()) return;
    QTest::qWait(300);
    const QString bare = WindowManagerRunning() ? QString() : QStringLiteral("-bare");
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                 QStringLiteral("%1/%2%3-%4.png").arg(folder, scenario, bare, moment)});
}

// The window that has the input focus: the active one the manager names, or
// without a manager the server's focus.
xcb_window_t ActiveWindow() {
    if (WindowManagerRunning()) return WindowProperty(Root(), Atom("_NET_ACTIVE_WINDOW")).value_or(XCB_WINDOW_NONE);
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr);
    xcb_window_t window = XCB_WINDOW_NONE;
    if (focus) window = focus->focus;
    free(focus);
    return window;
}

// The state the window asks to be mapped in (WM_HINTS): 1 normal, 3 minimised.
int InitialState(xcb_window_t window) {
    const QList<quint32> hints = Values(window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 9);
    constexpr quint32 kStateHint = 1 << 1;
    return hints.size() >= 3 && (hints[0] & kStateHint) ? int(hints[2]) : 1;
}

// How a window stands once shown: mapped, its ICCCM state (or, without a
// manager, the one it asks for), hidden in the manager's eyes, and active.
void PrintShowing(const char* key, QWidget* window) {
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Activation follows the mapping; a window that never becomes active is printed as such.
    (void)QTest::qWaitFor([&] { return Mapped(id) && ActiveWindow() == id; }, 3000);
    const bool hidden = Values(id, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM).contains(Atom("_NET_WM_STATE_HIDDEN"));
    const int state = WindowManagerRunning() ? WmState(id) : InitialState(id);
    std::printf("%s mapped=%d state=%d hidden=%d active=%d\n", key, Mapped(id), state, hidden, ActiveWindow() == id);
}

// Opens the card or armour window, minimises it, closes it from the task
// list (or, without a manager, from code while minimised), then opens it
// again from its tab.
void ReopenAfterClosingMinimised(TForm_Main& main, bool card) {
    const QString name = card ? QStringLiteral("card-reopened") : QStringLiteral("armour-reopened");
    SettledFrame(&main);
    QWidget* const* window = card ? reinterpret_cast<QWidget* const*>(&Form_Card) : reinterpret_cast<QWidget* const*>(&Form_Arm);
    main.PageControl1->setCurrentWidget(card ? main.TabSheet_Card : main.TabSheet_arm);
    SettledFrame(*window);
    WaitUnmapped(&main);
    const auto id = static_cast<xcb_window_t>((*window)->winId());
    if (WindowManagerRunning()) {
        SendToRoot("WM_CHANGE_STATE", id, 3);
        Expect(QTest::qWaitFor([&] { return WmState(id) == 3 && (*window)->isMinimized(); }, kWaitMs), "minimised");
        SendToRoot("_NET_CLOSE_WINDOW", id, 0);
    } else {
        (*window)->showMinimized();
        QTest::qWait(100);
        (*window)->close();
    }
    Expect(QTest::qWaitFor([&] { return !(*window)->isVisible(); }, kWaitMs), "the window closed");
    SettledFrame(&main);
    main.PageControl1->setCurrentWidget(card ? main.TabSheet_Card : main.TabSheet_arm);
    SettledFrame(*window);
    WaitUnmapped(&main);
    PrintShowing("reopened", *window);
    Shot(name, "reopened");
}

// The update window minimised, then "自动下载" clicked again.
void UpdateWindowMinimised(TForm_Main& main) {
    SettledFrame(&main);
    main.Online->Lab_AutoUpdateClick(nullptr);
    SettledFrame(Form_Update);
    const auto id = static_cast<xcb_window_t>(Form_Update->winId());
    SendToRoot("WM_CHANGE_STATE", id, 3);
    // The program has learnt of it, as by the time a person clicks again.
    Expect(QTest::qWaitFor([&] { return WmState(id) == 3 && !Mapped(id) && Form_Update->isMinimized(); }, kWaitMs),
           "the update window minimised");
    QTest::qWait(500);
    main.Online->Lab_AutoUpdateClick(nullptr);
    PrintShowing("update", Form_Update);
    Shot(QStringLiteral("update-minimised"), "clicked-again");
}

// Picks sets until the armour window takes its tallest client height.
void ChooseTallestSet(TForm_Arm& arm) {
    for (int i = 0; i < arm.ArmResNames.size(); ++i)
        for (int j = 0; j < arm.ArmResNames[i].size(); ++j)
            for (int k = 0; k < arm.ArmResNames[i][j].size(); ++k) {
                Pick(arm.Combo_Arm_type, i);
                Pick(arm.Combo_Arm_Level, j);
                Pick(arm.ListBox_Arm, k);
                if (arm.height() == 620) return;
            }
}

// The armour window opened over the main window where it starts, centred,
// then grown to its tallest by a set's sheet.
void ArmourGrows(TForm_Main& main) {
    SettledFrame(&main);
    main.PageControl1->setCurrentWidget(main.TabSheet_arm);
    Print("armour-first", SettledFrame(Form_Arm));
    ChooseTallestSet(*Form_Arm);
    std::printf("armour-client-height %d\n", Form_Arm->height());
    Print("armour-grown", SettledFrame(Form_Arm));
    Print("screen", main.screen()->availableGeometry());
    Shot(QStringLiteral("armour-grows"), "grown");
}

// The card window opened from a main window in the screen's bottom right corner.
void CardFromTheCorner(TForm_Main& main) {
    const QRect screen = main.screen()->availableGeometry();
    const QRect frame = SettledFrame(&main);
    main.move(main.pos() + screen.bottomRight() - frame.bottomRight());
    Print("main", SettledFrame(&main));
    main.PageControl1->setCurrentWidget(main.TabSheet_Card);
    Print("card", SettledFrame(Form_Card));
    Print("screen", screen);
    Shot(QStringLiteral("card-corner"), "shown");
}

// The update window at its first showing and after being hidden, with the
// main window where it was; its client area too.
void UpdatePlaces(TForm_Main& main) {
    Print("main", SettledFrame(&main));
    for (const char* key : {"update-first", "update-again"}) {
        main.Online->Lab_AutoUpdateClick(nullptr);
        Print(key, SettledFrame(Form_Update));
        Print(QByteArray(key).append("-client").constData(), OnScreen(static_cast<xcb_window_t>(Form_Update->winId())));
        Shot(QStringLiteral("update-place"), key);
        Form_Update->Btn_Hide->click();
        WaitUnmapped(Form_Update);
    }
}

// Pixels of the title bar clearly lighter than the most common colour of
// their row: the caption, drawn light on the bar, and the buttons' faces.
int TitleInk(QWidget* window) {
    QTest::qWait(300);  // the manager draws the bar anew after a resize
    const auto id = static_cast<xcb_window_t>(window->winId());
    const QRect frame = OnScreen(FrameOf(id)), client = OnScreen(id);
    const QPixmap screen = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), client.y() - frame.y());
    const QImage bar = screen.toImage().convertToFormat(QImage::Format_RGB32);
    int ink = 0;
    for (int y = 0; y < bar.height(); ++y) {
        QMap<QRgb, int> counts;
        for (int x = 0; x < bar.width(); ++x) ++counts[bar.pixel(x, y)];
        const QRgb common = std::max_element(counts.cbegin(), counts.cend()).key();
        for (int x = 0; x < bar.width(); ++x) ink += qGray(bar.pixel(x, y)) - qGray(common) >= 60;
    }
    return ink;
}

// Catches each message box as it comes up and prints where it stands, the
// screen and its owner's frame, and (under a manager) how much of its title
// shows against the same box made wide; then dismisses it.
class BoxWatcher : public QObject {
public:
    explicit BoxWatcher(QString scenario) : scenario_(std::move(scenario)) {
        connect(&timer_, &QTimer::timeout, this, &BoxWatcher::Look);
        timer_.start(50);
    }
    int seen = 0;

private:
    void Look() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible() || handled_.contains(box)) continue;
            handled_.append(box);
            timer_.stop();
            Measure(box);
            box->accept();
            timer_.start(50);
        }
    }

    void Measure(QMessageBox* box) {
        const QByteArray key = "box" + QByteArray::number(++seen);
        const QRect frame = SettledFrame(box);
        Print(key.constData(), frame);
        Print((key + "-screen").constData(), box->screen()->availableGeometry());
        QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        if (owner && owner->isVisible()) Print((key + "-owner").constData(), OnScreen(FrameOf(static_cast<xcb_window_t>(owner->winId()))));
        Shot(scenario_, key.constData());
        if (!WindowManagerRunning()) return;
        const int ink = TitleInk(box);
        box->setFixedWidth(900);
        SettledFrame(box);
        std::printf("%s-title-ink %d of %d\n", key.constData(), ink, TitleInk(box));
    }

    QString scenario_;
    QTimer timer_;
    QList<QPointer<QMessageBox>> handled_;
};

// The real boxes of a run whose temp folder cannot be written: the two at
// start-up, before the main window is shown, then the map tab's over the
// main window moved away from the centre, then the card window's own.
int BoxesScenario(const QString& folder) {
    BoxWatcher watcher(QStringLiteral("boxes"));
    TForm_Main main(TestSettings(folder + QStringLiteral("/missing")));
    main.show();
    main.move(40, 30);
    SettledFrame(&main);
    main.PageControl1->setCurrentWidget(main.TabSheet_Map);
    main.RB_Map_2->click();
    main.PageControl1->setCurrentWidget(main.TabSheet_Card);
    Expect(QTest::qWaitFor([&] { return watcher.seen >= 4; }, kWaitMs), "four boxes");
    std::printf("boxes %d\n", watcher.seen);
    std::fflush(stdout);
    Expect(AwaitWorkers(main, kWaitMs), "the start-up workers' end");
    return 0;
}

int RunScenario(int argc, char** argv, const QString& scenario) {
    QApplication app(argc, argv);
    InitApplication(app);
    const bool bare = qEnvironmentVariableIsSet("TQ_BARE");
    Expect(bare || QTest::qWaitFor(WindowManagerRunning, kWaitMs), "a window manager");
    QTemporaryDir tmp;
    if (scenario == QLatin1String("boxes")) return BoxesScenario(tmp.path());
    BoxRecorder boxes;
    TForm_Main main(TestSettings(tmp.path()));
    main.show();
    if (scenario == QLatin1String("card")) OpenAndClose(main, true);
    else if (scenario == QLatin1String("armour")) OpenAndClose(main, false);
    else if (scenario == QLatin1String("armour-at-top")) ArmourAtTheTop(main);
    else if (scenario == QLatin1String("card-minimised")) MinimiseAndRestore(main, true);
    else if (scenario == QLatin1String("armour-minimised")) MinimiseAndRestore(main, false);
    else if (scenario == QLatin1String("icons")) Icons(main);
    else if (scenario == QLatin1String("card-reopened")) ReopenAfterClosingMinimised(main, true);
    else if (scenario == QLatin1String("armour-reopened")) ReopenAfterClosingMinimised(main, false);
    else if (scenario == QLatin1String("update-minimised")) UpdateWindowMinimised(main);
    else if (scenario == QLatin1String("armour-grows")) ArmourGrows(main);
    else if (scenario == QLatin1String("card-corner")) CardFromTheCorner(main);
    else if (scenario == QLatin1String("update-place")) UpdatePlaces(main);
    std::printf("boxes %d\n", int(boxes.boxes.size()));
    std::fflush(stdout);
    // The start-up workers free themselves once done.
    Expect(AwaitWorkers(main, kWaitMs), "the start-up workers' end");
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
    QProcess bareXvfb_;
    QProcess openbox_;
    QString display_;
    QString bareDisplay_;

    // Starts an Xvfb of the size the windows are checked at; its display, or none.
    static QString StartXvfb(QProcess& xvfb, const QString& program) {
        // The server picks a free display and writes its number to our stdout pipe.
        xvfb.start(program, {"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
        if (!xvfb.waitForStarted() || !QTest::qWaitFor([&] { return xvfb.canReadLine(); }, kWaitMs)) return {};
        return ':' + QString::fromLatin1(xvfb.readLine()).trimmed();
    }

    Measures RunUnderWindowManager(const QString& scenario) { return Run(scenario, display_); }

    // One row under openbox, one without a window manager.
    static void AddDisplayRows() {
        QTest::addColumn<bool>("bare");
        QTest::newRow("openbox") << false;
        QTest::newRow("no manager") << true;
    }

    // The same on the display without a window manager.
    Measures RunBare(const QString& scenario) { return Run(scenario, bareDisplay_); }

    Measures Run(const QString& scenario, const QString& display) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display);
        if (display == bareDisplay_) env.insert("TQ_BARE", "1");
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
        if (child.exitCode() != 0)
            measures.insert("error", measures.values("error").join("; ") + " exit code " + QString::number(child.exitCode()));
        return measures;
    }

private slots:
    void initTestCase() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        const QString openbox = QStandardPaths::findExecutable("openbox");
        if (xvfb.isEmpty() || openbox.isEmpty()) QSKIP("needs Xvfb and openbox (tools/install-deps.sh installs them)");
        display_ = StartXvfb(xvfb_, xvfb);
        bareDisplay_ = StartXvfb(bareXvfb_, xvfb);
        QVERIFY(!display_.isEmpty() && !bareDisplay_.isEmpty());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        openbox_.setProcessEnvironment(env);
        openbox_.start(openbox, {"--sm-disable"});
        QVERIFY(openbox_.waitForStarted());
    }

    void cleanupTestCase() {
        for (QProcess* process : {&openbox_, &xvfb_, &bareXvfb_}) {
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

    void minimisedWindowStaysInTheTaskListAndComesBack_data() {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("card window") << "card-minimised";
        QTest::newRow("armour window") << "armour-minimised";
    }

    // While the main window is hidden, the card or armour window is the
    // program's one window: a normal top-level window in the task list, not
    // transient for a hidden one, not kept out of task lists, minimised or not.
    void minimisedWindowStaysInTheTaskListAndComesBack() {
        QFETCH(QString, scenario);
        const Measures measures = RunUnderWindowManager(scenario);
        QVERIFY2(!measures.contains("error"), qPrintable(measures.value("error")));
        const QString entry = QStringLiteral("listed=1 normal=1 transient=0 skip-taskbar=0 wm-state=%1");
        QCOMPARE(measures.value("shown"), entry.arg(1));
        QCOMPARE(measures.value("minimised"), entry.arg(3));
        QCOMPARE(measures.value("restored"), entry.arg(1));
        QCOMPARE(measures.value("boxes"), "0");
    }

    // Each window hands the manager the program's icon at every size it
    // ships in, and its class is the one the desktop entry names.
    void everyWindowCarriesTheProgramIcon() {
        const Measures measures = RunUnderWindowManager("icons");
        QVERIFY2(!measures.contains("error"), qPrintable(measures.value("error")));
        const QString icon = QStringLiteral("16x16,24x24,32x32,48x48,64x64,128x128,256x256 matches=1");
        QCOMPARE(measures.value("icon-main"), icon);
        QCOMPARE(measures.value("icon-card"), icon);
        QCOMPARE(measures.value("icon-armour"), icon);
        QFile entry(qEnvironmentVariable("TQ_SOURCE_DIR") + QStringLiteral("/app/tq_toolbox.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray startupClass = "StartupWMClass=";
        QByteArray named;
        for (const QByteArray& line : entry.readAll().split('\n'))
            if (line.startsWith(startupClass)) named = line.mid(startupClass.size()).trimmed();
        QCOMPARE(measures.value("wm-class").toUtf8(), named);
    }

    void reopenedWindowIsNormalAndActive_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("bare");
        QTest::newRow("card window") << "card-reopened" << false;
        QTest::newRow("armour window") << "armour-reopened" << false;
        QTest::newRow("card window, no manager") << "card-reopened" << true;
        QTest::newRow("armour window, no manager") << "armour-reopened" << true;
    }

    // Closed from the task list while minimised, the card or armour window
    // opens again normal, on show and active, not as an icon while the main
    // window hides, which would leave nothing on the screen.
    void reopenedWindowIsNormalAndActive() {
        QFETCH(QString, scenario);
        QFETCH(bool, bare);
        const Measures measures = bare ? RunBare(scenario) : RunUnderWindowManager(scenario);
        QVERIFY2(!measures.contains("error"), qPrintable(measures.value("error")));
        QCOMPARE(measures.value("reopened"), "mapped=1 state=1 hidden=0 active=1");
        QCOMPARE(measures.value("boxes"), "0");
    }

    // Minimised, the update window comes back, normal and active, when
    // "自动下载" is clicked again.
    void minimisedUpdateWindowComesBackFromItsLink() {
        const Measures measures = RunUnderWindowManager("update-minimised");
        QVERIFY2(!measures.contains("error"), qPrintable(measures.value("error")));
        QCOMPARE(measures.value("update"), "mapped=1 state=1 hidden=0 active=1");
    }

    void windowsStayOnTheScreen_data() {
        AddDisplayRows();
    }

    // Centred over the main window, the armour window grown to its tallest
    // and the card window opened from a main window in the corner stay
    // within the screen, moved up or left as little as needed, at their
    // declared sizes.
    void windowsStayOnTheScreen() {
        QFETCH(bool, bare);
        const Measures armour = bare ? RunBare("armour-grows") : RunUnderWindowManager("armour-grows");
        QVERIFY2(!armour.contains("error"), qPrintable(armour.value("error")));
        QCOMPARE(armour.value("armour-client-height"), "620");
        const QRect screen = Rects(armour, "screen").value(0), first = Rects(armour, "armour-first").value(0),
                    grown = Rects(armour, "armour-grown").value(0);
        QVERIFY2(screen.contains(grown), qPrintable(armour.value("armour-grown")));
        QCOMPARE(grown.left(), first.left());
        // Grown in place it would reach below the screen: it stands on its foot.
        QVERIFY(first.top() + grown.height() > screen.bottom() + 1);
        QCOMPARE(grown.bottom(), screen.bottom());

        const Measures card = bare ? RunBare("card-corner") : RunUnderWindowManager("card-corner");
        QVERIFY2(!card.contains("error"), qPrintable(card.value("error")));
        const QRect main = Rects(card, "main").value(0), shown = Rects(card, "card").value(0);
        QCOMPARE(main.bottomRight(), Rects(card, "screen").value(0).bottomRight());
        QVERIFY2(screen.contains(shown), qPrintable(card.value("card")));
        QVERIFY(qAbs(shown.center().x() - main.center().x()) <= 1);
        QCOMPARE(shown.bottom(), screen.bottom());
        QCOMPARE(card.value("boxes"), "0");
    }

    void updateWindowStandsInOnePlace_data() {
        AddDisplayRows();
    }

    // Its frame against the main window's right edge, top-aligned, at the
    // first showing as at the next.
    void updateWindowStandsInOnePlace() {
        QFETCH(bool, bare);
        const Measures measures = bare ? RunBare("update-place") : RunUnderWindowManager("update-place");
        QVERIFY2(!measures.contains("error"), qPrintable(measures.value("error")));
        const QRect main = Rects(measures, "main").value(0), first = Rects(measures, "update-first").value(0);
        QCOMPARE(first.topLeft(), QPoint(main.right() + 1, main.top()));
        QCOMPARE(Rects(measures, "update-again").value(0), first);
        QCOMPARE(Rects(measures, "update-again-client").value(0), Rects(measures, "update-first-client").value(0));
    }

    void boxesStandCentredWithTheirWholeTitle_data() {
        AddDisplayRows();
    }

    // The two boxes at start-up and the card window's, which have no owner on
    // show, stand at the centre of the screen; the map tab's over the centre
    // of the main window. Under a manager each title bar shows as much of its
    // caption as it does with the box made wide.
    void boxesStandCentredWithTheirWholeTitle() {
        QFETCH(bool, bare);
        const Measures measures = bare ? RunBare("boxes") : RunUnderWindowManager("boxes");
        QVERIFY2(!measures.contains("error"), qPrintable(measures.value("error")));
        QCOMPARE(measures.value("boxes"), "4");
        for (const char* key : {"box1", "box2", "box3", "box4"}) {
            const QRect box = Rects(measures, key).value(0);
            const QString owner = QString::fromLatin1(key) + QStringLiteral("-owner");
            const QRect over = measures.contains(owner) ? Rects(measures, owner).value(0)
                                                        : Rects(measures, QString::fromLatin1(key) + "-screen").value(0);
            const QPoint off = box.center() - over.center();
            QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1,
                     qPrintable(QStringLiteral("%1 off by %2,%3").arg(key).arg(off.x()).arg(off.y())));
            if (bare) continue;
            int ink = 0, wide = 0;
            QCOMPARE(std::sscanf(measures.value(QString::fromLatin1(key) + "-title-ink").toLatin1().constData(),
                                 "%d of %d", &ink, &wide), 2);
            QVERIFY2(ink >= wide * 95 / 100, qPrintable(QStringLiteral("%1: %2 of %3").arg(key).arg(ink).arg(wide)));
        }
        QVERIFY(measures.contains("box3-owner"));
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
