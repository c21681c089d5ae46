// The main window after start-up: caption, geometry, about tab, links and tab rules.
#include "link_label.h"
#include "main.h"
#include "main_online.h"
#include "md5_file.h"
#include "qt_gbk.h"
#include "test_support.h"

#include <QAccessible>
#include <QCryptographicHash>
#include <QEnterEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The link labels switch their WindowText palette colour on hover, so the tests read the palette
// instead of sampling rendered pixels.
QColor TextColor(QWidget* w) { return w->palette().color(QPalette::WindowText); }

// Clicks at (2, 2), near the top-left corner, so the click lands inside even a short or narrow
// label.
void ClickLabel(QWidget* label) { QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2)); }

// Tolerant of anti-aliasing: pure (0, 0, 255) passes, while red (255, 0, 0) or a grey edge pixel
// such as (120, 120, 200) fails.
bool IsLinkBlue(QRgb pixel) { return qBlue(pixel) > 160 && qRed(pixel) < 110 && qGreen(pixel) < 110; }

// The longest run of link-blue pixels in any row of area, and that row.
QPair<int, int> LongestBlueRow(const QImage& image, const QRect& area) {
    // Starting at row -1 with run 0 means an area without any blue pixel returns {-1, 0}.
    QPair<int, int> best{-1, 0};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // The run restarts on every row, so a run never continues from the end of one row into the
        // next.
        int run = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            // Any pixel that is not blue resets the count: blue, blue, white, blue gives a longest
            // run of 2.
            run = IsLinkBlue(image.pixel(x, y)) ? run + 1 : 0;
            // Strictly greater, so when two rows tie, the upper one is kept.
            if (run > best.second) best = {y, run};
        }
    }
    return best;
}

// Collects the Name text of each direct accessible child. A widget without an interface gives an
// empty list, and null children are skipped.
QStringList AccessibleTexts(QWidget* widget) {
    QStringList texts;
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(widget);
    for (int i = 0; bar && i < bar->childCount(); ++i)
        if (QAccessibleInterface* child = bar->child(i)) texts << child->text(QAccessible::Name);
    return texts;
}

// Lists the top-level widgets that are visible now. Tests compare this list before and after an
// action to see whether choosing a tab opened a window.
QList<QWidget*> VisibleWindows() {
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown << w;
    return shown;
}

}  // namespace

// Every test function gets a new window, temp folder and box recorder from init() and loses them
// in cleanup(), so no state carries over between tests.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsUpAsDeclared();
    void pagesAndWhatStandsAgainstTheirEdges_data();
    void pagesAndWhatStandsAgainstTheirEdges();
    void aboutTabShowsDigestAndWhatsNew();
    void whatsNewWrapsAsDeclared();
    void statusBarCarriesTheSiteLinks();
    void statusLinksDrawnUnderlinedInsideTheirPanel();
    void statusTextsReadThroughAccessibility();
    void linksHoverRedAndLeaveBlue();
    void eachLinkOpensItsAddress_data();
    void eachLinkOpensItsAddress();
    void tabRules_data();
    void tabRules();
    void wheelOverTheTabStripChangesNothing_data();
    void wheelOverTheTabStripChangesNothing();
    void unreadableProgramGivesEmptyDigest();
    void pictureWindowsPlacedOverTheMainWindowAtFirstShowing_data();
    void pictureWindowsPlacedOverTheMainWindowAtFirstShowing();

private:
    // Passed through TestSettings as the window's temp folder, so each test writes only into its
    // own directory.
    QTemporaryDir* temp_ = nullptr;
    TForm_Main* window_ = nullptr;
    // Holds the message boxes raised during one test.
    BoxRecorder* boxes_ = nullptr;
};

// Creates the temp folder and the box recorder before the window, so the window's start-up already
// writes into its own folder and any box it raises while starting is recorded.
void MainWindowTest::init() {
    temp_ = new QTemporaryDir;
    boxes_ = new BoxRecorder;
    window_ = new TForm_Main(TestSettings(temp_->path()));
    window_->show();
    // Waits until the window is exposed, so the geometry, grab and focus checks see a window that
    // has been laid out and painted.
    QVERIFY(QTest::qWaitForWindowExposed(window_));
}

// Deletes in reverse order of creation, so the window is gone before the recorder and before the
// temp folder it writes into are removed.
void MainWindowTest::cleanup() {
    delete window_;
    delete boxes_;
    delete temp_;
}

void MainWindowTest::startsUpAsDeclared() {
    TForm_Main& w = *window_;
    QCOMPARE(w.windowTitle(), QString("Telbrisk工具箱 V1.0 Beta - Quorvane游戏网出品"));
    QCOMPARE(w.Lab_AboutTitle->text(), QString("Telbrisk工具箱 V1.0"));
    // The page control's 446 width, plus a 4-pixel gap, puts WB_Kvr at x = 450 to its right.
    QCOMPARE(w.ClientArea->size(), QSize(653, 368));
    QCOMPARE(w.PageControl1->width(), 446);
    QCOMPARE(w.WB_Kvr->geometry(), QRect(450, 8, 197, 338));
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    QCOMPARE(w.PageControl1->count(), 6);
    const QStringList captions{"连 招", "攻 略", "地 图", "卡片查询", "套装查询", "关 于"};
    for (int i = 0; i < captions.size(); ++i) QCOMPARE(w.PageControl1->tabText(i), captions[i]);
    // Double buffering starts off because the first page is current; tabRules shows that it is
    // switched on only for page 2.
    QVERIFY(!w.DoubleBuffered());
    QVERIFY(!w.Btn_ShowCardForm->isVisible());
    QVERIFY(!w.Btn_ShowArmForm->isVisible());
    // The news timer exists with a one-second interval but is not started by construction alone.
    QVERIFY(!NewsTimer(*w.Online)->isActive());
    QCOMPARE(NewsTimer(*w.Online)->interval(), 1000);
    QCOMPARE(w.State().CurVersion, 1.0);
    // TempDir ends in '/', so callers append file names directly, as the map tests do with TempDir
    // + "uxtools_temp.jpg".
    QCOMPARE(w.State().TempDir, temp_->path() + '/');
    QVERIFY(w.State().AppDir.endsWith('/'));
    QCOMPARE(w.State().ServerUrl, QString("http://127.0.0.1:9/"));
    QCOMPARE(w.StatusBar1->PanelCount(), 3);
    // The window has no maximize button, which matches its fixed, declared geometry.
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
}

// Each row names a page index, the object name of a child on that page, and the geometry that
// child must have.
void MainWindowTest::pagesAndWhatStandsAgainstTheirEdges_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("连 招") << 0 << "GroupBox1" << QRect(8, 8, 425, 305);
    QTest::newRow("攻 略") << 1 << "Memo_Boss" << QRect(8, 45, 425, 257);
    QTest::newRow("地 图") << 2 << "ScrollBox_Map" << QRect(106, 0, 335, 320);
    QTest::newRow("关 于") << 5 << "Memo_WhatNews" << QRect(224, 0, 217, 320);
}

// With the page control 446 wide after start-up, every page is 441 x 320,
// so what is aligned to a page's right edge stands where it is declared.
void MainWindowTest::pagesAndWhatStandsAgainstTheirEdges() {
    QFETCH(int, page);
    QFETCH(QString, widget);
    QFETCH(QRect, geometry);
    TForm_Main& w = *window_;
    w.PageControl1->setCurrentIndex(page);
    // Lets the newly current page receive its resize before its size is read.
    QApplication::processEvents();
    QCOMPARE(w.PageControl1->currentWidget()->size(), QSize(441, 320));
    // findChild searches recursively by object name; if it finds nothing, the result is null and
    // the QVERIFY below fails.
    QWidget* placed = w.PageControl1->currentWidget()->findChild<QWidget*>(widget);
    QVERIFY(placed);
    QCOMPARE(placed->geometry(), geometry);
}

void MainWindowTest::aboutTabShowsDigestAndWhatsNew() {
    TForm_Main& w = *window_;
    QFile self(QCoreApplication::applicationFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    // The digest is computed here, independently of the window, from the running test executable.
    // toHex gives lower-case hex, which is what the window must show.
    const QString digest = QCryptographicHash::hash(self.readAll(), QCryptographicHash::Md5).toHex();
    QCOMPARE(w.State().ExeMd5, digest);
    QCOMPARE(w.Lab_Md5->text(), digest);
    // The digest label is shown disabled, as read-only information.
    QVERIFY(!w.Lab_Md5->isEnabled());

    // Splitting on '\n' keeps empty lines as empty strings, so the blank line after the version
    // heading counts as one of the 8.
    const QStringList lines = w.Memo_WhatNews->toPlainText().split('\n');
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.first(), QString("V1.0 (2012.09.29)"));
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines[2], QString(" 1.完成各职业连招查询、视频演示;"));
    // The closing line is a rule of 12 em dashes (U+2014).
    QCOMPARE(lines.last(), QString(12, QChar(0x2014)));
    QVERIFY(w.Memo_WhatNews->isReadOnly());
}

// The memo keeps its declared width, and its margins leave the text room
// enough that only the one long line wraps.
void MainWindowTest::whatsNewWrapsAsDeclared() {
    TForm_Main& w = *window_;
    // Switches to the about tab so the memo is shown and its document is laid out to the viewport
    // width.
    w.PageControl1->setCurrentWidget(w.TabSheet5);
    QPlainTextEdit* memo = w.Memo_WhatNews;
    QCOMPARE(memo->width(), 217);
    QStringList lines;
    // One count per text block (paragraph); lineCount() is the number of lines that block wraps
    // into.
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines << QString::number(block.layout()->lineCount());
    // Only the fourth paragraph may wrap to two lines. On failure the message gives the counts and
    // the usable text width, which is the viewport width minus the document margin on both sides.
    QVERIFY2(lines.join(',') == "1,1,1,2,1,1,1,1",
             qPrintable(QStringLiteral("lines per block %1, text width %2")
                            .arg(lines.join(','))
                            .arg(memo->viewport()->width() - 2 * memo->document()->documentMargin())));
}

void MainWindowTest::statusBarCarriesTheSiteLinks() {
    // value(0) yields null when no link has that caption, so the combined QVERIFY below fails
    // instead of dereferencing nothing.
    LinkLabel* site = StatusLinks(*window_, "QuorvaneTelbrisk专区").value(0);
    LinkLabel* forum = StatusLinks(*window_, "论坛").value(0);
    QVERIFY(site && forum);
    QCOMPARE(site->pos(), QPoint(390, 4));
    QCOMPARE(forum->y(), 4);
    QVERIFY(forum->x() >= 500);
    QVERIFY(site->geometry().right() < forum->x());  // side by side, never overlapping
    QVERIFY(site->font().underline() && !site->font().bold() && !site->font().italic());
    // The size is fixed in pixels, at 12.
    QCOMPARE(site->font().pixelSize(), 12);
    QCOMPARE(TextColor(site), QColor(0, 0, 255));
    QCOMPARE(site->cursor().shape(), Qt::PointingHandCursor);
}

void MainWindowTest::statusLinksDrawnUnderlinedInsideTheirPanel() {
    TForm_Main& w = *window_;
    // Renders the status bar off screen so that the underline can be found in actual pixels.
    const QImage bar = w.StatusBar1->grab().toImage();
    const QRect panel1 = w.StatusBar1->PanelRect(1);
    for (const QString& caption : {QStringLiteral("QuorvaneTelbrisk专区"), QStringLiteral("论坛")}) {
        LinkLabel* link = StatusLinks(w, caption).value(0);
        QVERIFY(link);
        // Clipped to the image so that every pixel() read stays within the grab.
        const QRect area = link->geometry().intersected(bar.rect());
        QVERIFY2(panel1.contains(link->geometry()), qPrintable(caption + " leaves panel 1"));
        // The underline is one unbroken blue row as wide as the caption.
        const int textWidth = link->fontMetrics().horizontalAdvance(caption);
        const auto [row, run] = LongestBlueRow(bar, area);
        QVERIFY2(run >= textWidth - 1, qPrintable(QStringLiteral("%1: longest blue row %2 of %3 px")
                                                       .arg(caption).arg(run).arg(textWidth)));
        // Requires the longest blue row to lie at or below the baseline, so a horizontal stroke
        // inside the glyphs is not taken for the underline. For a label at top 4 with ascent 12,
        // the row must be greater than 14.
        QVERIFY2(row > area.top() + link->fontMetrics().ascent() - 2, qPrintable(caption + ": no underline"));
    }
}

void MainWindowTest::statusTextsReadThroughAccessibility() {
    TForm_Main& w = *window_;
    // A text from a server that looks like markup is shown as it is.
    w.Online->SetStatusText(0, QStringLiteral("当前版本：V1.0 <b>已是最新版本</b>"));
    w.Online->SetStatusText(2, QStringLiteral("使用人次：42"));
    // Reads the texts through accessibility, which is what a screen reader receives. The
    // markup-like text must come back with its tags as literal characters.
    const QStringList texts = AccessibleTexts(w.StatusBar1);
    QVERIFY2(texts.contains(QStringLiteral("当前版本：V1.0 <b>已是最新版本</b>")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("使用人次：42")), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("论坛")));
    // The panel's own text agrees with what accessibility reports.
    QCOMPARE(w.StatusBar1->PanelText(2), QStringLiteral("使用人次：42"));
}

void MainWindowTest::linksHoverRedAndLeaveBlue() {
    TForm_Main& w = *window_;
    for (QWidget* link : QList<QWidget*>{StatusLinks(w, "QuorvaneTelbrisk专区").value(0),
                                         StatusLinks(w, "论坛").value(0), w.Lab_BugFeedBack}) {
        // Local, scene and global positions are all (1, 1). The event is sent directly, so the
        // real cursor position plays no part.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(link, &enter);
        QCOMPARE(TextColor(link), QColor(255, 0, 0));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(link, &leave);
        QCOMPARE(TextColor(link), QColor(0, 0, 255));
    }
    // Label253 also opens the site, as eachLinkOpensItsAddress shows, yet it stays blue on hover,
    // unlike the three links above.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(w.Label253, &enter);
    QCOMPARE(TextColor(w.Label253), QColor(0, 0, 255));
}

void MainWindowTest::eachLinkOpensItsAddress_data() {
    // "what" is either the object name of a widget or an action, or "status:" followed by the
    // caption of a status-bar link.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("url");
    const QString site = "http://site.test.invalid";
    const QString forum = "http://forum.test.invalid/forum-1824-1.html";
    const QString feedback = "http://forum.test.invalid/thread-4386989-1-1.html";
    QTest::newRow("logo") << "Img_About_Biglogo" << site;
    QTest::newRow("about label") << "Label253" << site;
    QTest::newRow("menu site") << "N2" << site;
    QTest::newRow("status site") << "status:QuorvaneTelbrisk专区" << site;
    QTest::newRow("menu forum") << "N3" << forum;
    QTest::newRow("status forum") << "status:论坛" << forum;
    QTest::newRow("feedback label") << "Lab_BugFeedBack" << feedback;
}

void MainWindowTest::eachLinkOpensItsAddress() {
    QFETCH(QString, what);
    QFETCH(QString, url);
    TForm_Main& w = *window_;
    // Created before the click so that it collects each address the window asks to open; the test
    // then checks its urls list.
    UrlRecorder recorder;
    if (what.startsWith("status:")) {
        // mid(7) drops the seven characters of the "status:" prefix and leaves the caption.
        ClickLabel(StatusLinks(w, what.mid(7)).value(0));
    } else if (auto* action = w.findChild<QAction*>(what)) {
        // Menu entries are found as QAction objects by object name and triggered directly, without
        // opening the menu.
        action->trigger();
    } else {
        // Any other name is a label on the about tab, so that tab is made current first to make
        // the label visible and clickable.
        w.PageControl1->setCurrentWidget(w.TabSheet5);
        ClickLabel(w.findChild<QWidget*>(what));
    }
    // Exactly one address must be opened per click or trigger, not zero and not two.
    QCOMPARE(recorder.urls, QList<QUrl>{QUrl(url)});
}

// Clicking page 3 or 4 leaves page 0 current, and only page 2 turns double buffering on.
void MainWindowTest::tabRules_data() {
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("doubleBuffered");
    QTest::newRow("攻 略") << 1 << 1 << false;
    QTest::newRow("地 图") << 2 << 2 << true;
    QTest::newRow("卡片查询 returns to 连 招") << 3 << 0 << false;
    QTest::newRow("套装查询 returns to 连 招") << 4 << 0 << false;
    QTest::newRow("关 于") << 5 << 5 << false;
}

void MainWindowTest::tabRules() {
    QFETCH(int, clicked);
    QFETCH(int, shown);
    QFETCH(bool, doubleBuffered);
    TForm_Main& w = *window_;
    QTabBar* bar = w.PageControl1->tabBar();
    // Through the map tab first, so that every case also shows the flag switching back.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QVERIFY(w.DoubleBuffered());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(clicked).center());
    QCOMPARE(w.PageControl1->currentIndex(), shown);
    QCOMPARE(w.DoubleBuffered(), doubleBuffered);
}

void MainWindowTest::wheelOverTheTabStripChangesNothing_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("delta");
    // Both first rows land on page 0: Right from page 2 reaches page 3, and Left from page 5
    // reaches page 4, and each of those returns to page 0.
    QTest::addColumn<int>("keyedTo");  // the page after the keyboard's next/previous tab
    QTest::newRow("down over 地 图 (next is the card tab)") << 2 << -120 << 0;
    QTest::newRow("up over 关 于 (next is the armour tab)") << 5 << 120 << 0;
    QTest::newRow("down over 连 招") << 0 << -120 << 1;
}

// Only a click or the keyboard chooses a tab: choosing some tabs opens a window.
void MainWindowTest::wheelOverTheTabStripChangesNothing() {
    QFETCH(int, page);
    QFETCH(int, delta);
    QFETCH(int, keyedTo);
    TForm_Main& w = *window_;
    QTabBar* bar = w.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    QCOMPARE(w.PageControl1->currentIndex(), page);
    const QPointF at = bar->tabRect(page).center();
    // An angle delta of -120 is one wheel notch down, and +120 is one notch up.
    QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    QCOMPARE(w.PageControl1->currentIndex(), page);
    // No second window appeared, which shows that the wheel did not pass through a tab that opens
    // one.
    QCOMPARE(VisibleWindows(), QList<QWidget*>{window_});

    // The keyboard still moves along the strip, with the tab rules.
    QTest::keyClick(bar, delta < 0 ? Qt::Key_Right : Qt::Key_Left);
    QCOMPARE(w.PageControl1->currentIndex(), keyedTo);
    // Closes any window the key opened, because cleanup deletes only the main window.
    for (QWidget* shown : VisibleWindows())
        if (shown != window_) shown->close();
}

void MainWindowTest::unreadableProgramGivesEmptyDigest() {
    AppSettings settings = TestSettings(temp_->path());
    // Points the program path into a folder that does not exist, so the program file cannot be
    // read for hashing.
    settings.programPath = temp_->filePath("missing/program");
    // Built on the stack and never shown; only the state set up by construction is checked.
    TForm_Main w(settings);
    QCOMPARE(w.Lab_Md5->text(), QString("d41d8cd98f00b204e9800998ecf8427e"));
    // AppDir is still taken from the folder of the program path, with a trailing slash, even
    // though that folder is missing.
    QCOMPARE(w.State().AppDir, temp_->filePath("missing/"));
}

void MainWindowTest::pictureWindowsPlacedOverTheMainWindowAtFirstShowing_data() {
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QPoint>("mainAt");
    QTest::addColumn<bool>("centredVertically");
    // Pairs each tab caption with the title of the window it opens; for the second tab the title
    // differs from the caption.
    const struct {
        const char* tab;
        const char* title;
    } windows[] = {{"卡片查询", "卡片查询"}, {"套装查询", "防具套装查询"}};
    for (const auto& window : windows) {
        const QString tab = QString::fromUtf8(window.tab), title = QString::fromUtf8(window.title);
        // With the main window at (90, 120), the opened window has room to be centred on the main
        // window in both directions.
        QTest::addRow("%s, room above and below", window.title) << tab << title << QPoint(90, 120) << true;
        // Both windows are taller than the main window: the title bar stays on the screen.
        QTest::addRow("%s, main window at the top", window.title) << tab << title << QPoint(60, 0) << false;
    }
}

void MainWindowTest::pictureWindowsPlacedOverTheMainWindowAtFirstShowing() {
    QFETCH(QString, tab);
    QFETCH(QString, title);
    QFETCH(QPoint, mainAt);
    QFETCH(bool, centredVertically);
    TForm_Main& w = *window_;
    w.move(mainAt);
    // Uses the frame geometry, which includes the window decorations, so it can be compared with
    // the opened window's frame.
    const QPoint mainCentre = w.frameGeometry().center();
    const QRect available = w.screen()->availableGeometry();
    // Finds the tab by its caption. If no tab has that caption, index ends at count().
    int index = 0;
    while (index < w.PageControl1->count() && w.PageControl1->tabText(index) != tab) ++index;
    // Choosing the tab in code is enough to open its window; no click is needed.
    w.PageControl1->setCurrentIndex(index);

    const QList<QWidget*> shown = VisibleWindows();
    // Exactly one window is visible afterwards, and it is the opened one, so the main window
    // itself is not visible at that point.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0]->windowTitle(), title);
    const QRect placed = shown[0]->frameGeometry();
    // The one-pixel tolerance absorbs rounding when the two frame widths differ by an odd number
    // of pixels.
    QVERIFY2(qAbs(placed.center().x() - mainCentre.x()) <= 1, qPrintable(QString::number(placed.center().x())));
    if (centredVertically)
        QVERIFY(qAbs(placed.center().y() - mainCentre.y()) <= 1);
    else
        QCOMPARE(placed.top(), available.top());
}

TQ_TEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
