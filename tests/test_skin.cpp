// The skin and the declared windows' conventions as a user meets them, read
// from grabbed pixels: focus drawn where it is, disabled text greyed yet
// readable, scroll bars with their arrows apart from the thumb, drop-down
// lists below their box with rows the Song face fits in, Enter on a focused
// button, and the program's icon on every window.
#include "test_support.h"

#include "F_Update.h"
#include "arm.h"
#include "card.h"
#include "main.h"
#include "main_online.h"
#include "qt_gbk.h"
#include "tqclass_thread.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>

#include <memory>

namespace {

QImage Grab(QWidget* widget) {
    QApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels that changed by at least a quarter of the range in some channel.
int ClearlyChanged(const QImage& before, const QImage& after) {
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
            const int delta = qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))), qAbs(qBlue(a) - qBlue(b)));
            changed += delta >= 64;
        }
    return changed;
}

int Darkest(const QImage& image) {
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) darkest = qMin(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

// The least row height that holds each text whole, drawn as a row draws it:
// the text's top at the row's top, its baseline the font's ascent below.
int RowHeightNeeded(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    QImage image(100 * metrics.height(), 3 * metrics.height(), QImage::Format_RGB32);
    int needed = 0;
    for (const QString& text : texts) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(0, metrics.ascent(), text);
        painter.end();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 250) needed = qMax(needed, y + 1);
    }
    return needed;
}

// What the face needs for any of the common characters: GB2312's first level,
// the 3,755 most used, a hundred to a text.
int RowHeightTheFaceNeeds(const QFont& font) {
    QStringList lines;
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        QByteArray line;
        for (int trail = 0xA1; trail <= 0xFE; ++trail) line += char(lead) + QByteArray(1, char(trail));
        lines << DecodeGbk(line);
    }
    return RowHeightNeeded(font, lines);
}

QStringList ItemTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

bool Activate(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// One run of the program, its main window shown; the other windows are
// opened as a user opens them.
struct Session {
    QTemporaryDir tmp;
    BoxRecorder boxes;
    UrlRecorder urls;
    std::unique_ptr<TForm_Main> main;

    Session() : main(StartWindow<TForm_Main>(tmp.path())) {}
    ~Session() {
        // The start-up workers free themselves once done.
        if (!AwaitWorkers(*main, 10000)) qWarning("start-up workers still running");
    }

    // "main", "card", "arm" or "update", on show.
    QWidget* Window(const QString& name) {
        if (name == QLatin1String("card")) {
            main->PageControl1->setCurrentWidget(main->TabSheet_Card);
            return Form_Card;
        }
        if (name == QLatin1String("arm")) {
            main->PageControl1->setCurrentWidget(main->TabSheet_arm);
            return Form_Arm;
        }
        if (name == QLatin1String("update")) {
            main->Online->Lab_AutoUpdateClick(nullptr);
            return Form_Update;
        }
        return main.get();
    }

    // A widget of a window by its name, its page on show; "PageControl1"
    // stands for its tab strip, "link:" and a caption for a status-bar link.
    QWidget* Widget(const QString& window, const QString& name) {
        QWidget* shown = Window(window);
        if (name == QLatin1String("PageControl1")) return main->PageControl1->tabBar();
        if (name.startsWith(QLatin1String("link:"))) return StatusLinks(*main, name.mid(5)).value(0);
        QWidget* found = shown->findChild<QWidget*>(name);
        for (QWidget* page = found; page; page = page->parentWidget())
            if (main->PageControl1->indexOf(page) >= 0) main->PageControl1->setCurrentWidget(page);
        return found;
    }
};

}  // namespace

class TestSkin : public QObject {
    Q_OBJECT
private slots:
    void focusIsDrawn_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("other");  // takes the focus away
        QTest::newRow("drop-down list") << "main" << "Combo_LianZhao_Zhiye" << "RE_LianZhao";
        QTest::newRow("drop-down list of the card window") << "card" << "Combo_Card_type" << "ListBox_Card";
        QTest::newRow("list box") << "card" << "ListBox_Card" << "Combo_Card_type";
        QTest::newRow("list box of the armour window") << "arm" << "ListBox_Arm" << "Combo_Arm_type";
        QTest::newRow("push button") << "main" << "Btn_LianZhao_Video" << "RE_LianZhao";
        QTest::newRow("push button of the update window") << "update" << "Btn_Start" << "Btn_Hide";
        QTest::newRow("tab strip") << "main" << "PageControl1" << "RE_LianZhao";
        QTest::newRow("combo text box") << "main" << "RE_LianZhao" << "Combo_LianZhao_Zhiye";
        QTest::newRow("guide text box") << "main" << "Memo_Boss" << "Combo_Boss_type";
        QTest::newRow("what's-new text box") << "main" << "Memo_WhatNews" << "PageControl1";
        QTest::newRow("status-bar link") << "main" << "link:QuorvaneTelbrisk专区" << "RE_LianZhao";
    }

    // The focused widget looks clearly other than the same widget unfocused,
    // whether the focus came by the keyboard or by a click.
    void focusIsDrawn() {
        QFETCH(QString, window);
        QFETCH(QString, widget);
        QFETCH(QString, other);
        Session s;
        QWidget* focused = s.Widget(window, widget);
        QWidget* away = s.Widget(window, other);
        QVERIFY(focused && away);
        QVERIFY(Activate(focused->window()));
        for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
            away->setFocus(reason);
            QVERIFY(away->hasFocus());
            // As it stands in its window: a link has no background of its own.
            const QRect at(focused->mapTo(focused->window(), QPoint(0, 0)), focused->size());
            const QImage before = Grab(focused->window()).copy(at);
            focused->setFocus(reason);
            QVERIFY(focused->hasFocus());
            const int changed = ClearlyChanged(before, Grab(focused->window()).copy(at));
            QVERIFY2(changed >= 40, qPrintable(QStringLiteral("%1 pixels changed").arg(changed)));
        }
    }

    // The tab strip's mark is no tint at one edge: the current tab is
    // outlined on its left, top and right, and its caption changes colour.
    void tabStripMarksTheCurrentTabAllRound() {
        Session s;
        QTabBar* bar = s.main->PageControl1->tabBar();
        QVERIFY(Activate(s.main.get()));
        s.main->RE_LianZhao->setFocus(Qt::TabFocusReason);
        const QImage before = Grab(bar);
        bar->setFocus(Qt::TabFocusReason);
        const QImage after = Grab(bar);
        const QRect tab = bar->tabRect(bar->currentIndex());
        const auto changedAt = [&](int x, int y) { return ClearlyChanged(before.copy(x, y, 1, 1), after.copy(x, y, 1, 1)); };
        // The side's most changed line of the two pixels nearest the edge.
        const auto column = [&](int from) {
            int most = 0;
            for (int x = from; x < from + 2; ++x) {
                int changed = 0;
                for (int y = tab.top(); y <= tab.bottom(); ++y) changed += changedAt(x, y);
                most = qMax(most, changed);
            }
            return most;
        };
        QVERIFY2(column(tab.left()) >= tab.height() / 2, qPrintable(QString::number(column(tab.left()))));
        QVERIFY2(column(tab.right() - 2) >= tab.height() / 2, qPrintable(QString::number(column(tab.right() - 2))));
        const QRect caption = tab.adjusted(4, 5, -4, -2);
        const int changedCaption = ClearlyChanged(before.copy(caption), after.copy(caption));
        QVERIFY2(changedCaption >= 20, qPrintable(QString::number(changedCaption)));
    }

    void escapeClosesTheSecondaryWindows_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("card window") << "card";
        QTest::newRow("armour window") << "arm";
        QTest::newRow("update window") << "update";
    }

    // Escape closes them as the close box does: the card and armour windows
    // give the main window back, the update window is hidden.
    void escapeClosesTheSecondaryWindows() {
        QFETCH(QString, window);
        Session s;
        QWidget* shown = s.Window(window);
        QVERIFY(Activate(shown));
        QWidget* focused = shown->focusWidget() ? shown->focusWidget() : shown;
        QTest::keyClick(focused, Qt::Key_Escape);
        QTRY_VERIFY(!shown->isVisible());
        QVERIFY(s.main->isVisible());
    }

    void tabReachesTheStatusBarLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("key");
        QTest::newRow("Return on the site link") << "QuorvaneTelbrisk专区" << int(Qt::Key_Return);
        QTest::newRow("Space on the forum link") << "论坛" << int(Qt::Key_Space);
        QTest::newRow("keypad Enter on 手动下载") << "手动下载" << int(Qt::Key_Enter);
        QTest::newRow("Return on 自动下载") << "自动下载" << int(Qt::Key_Return);
    }

    // From the tab strip, Tab goes on until it reaches each link of the
    // status bar, from left to right; Enter or Space there follows the link,
    // as a click does.
    void tabReachesTheStatusBarLinks() {
        QFETCH(QString, link);
        QFETCH(int, key);
        Session s;
        s.main->Online->UpdateOffered(QStringLiteral("http://download.test.invalid/page"));
        QWidget* target = s.Widget(QStringLiteral("main"), QStringLiteral("link:") + link);
        QVERIFY(target);
        QVERIFY(Activate(s.main.get()));
        s.main->PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
        QList<int> linksMet;  // their left edges, in the order Tab meets them
        for (int presses = 0; presses < 40 && QApplication::focusWidget() != target; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (auto* met = qobject_cast<LinkLabel*>(QApplication::focusWidget())) linksMet.append(met->x());
        }
        QCOMPARE(QApplication::focusWidget(), target);
        // Left to right, as they stand, whenever each was made.
        QVERIFY(std::is_sorted(linksMet.cbegin(), linksMet.cend()));
        QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        if (link == QStringLiteral("自动下载")) {
            QVERIFY(Form_Update && Form_Update->isVisible());
            QVERIFY(s.urls.urls.isEmpty());
        } else {
            QCOMPARE(s.urls.urls.size(), 1);
        }
    }

    void disabledTextIsGreyedYetReadable_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("widget");
        QTest::newRow("the digest on the about tab") << "main" << "Lab_Md5";
        QTest::newRow("the update window's stop button") << "update" << "Btn_Stop";
    }

    // Drawn in the grey-text colour 109,109,109: the darkest pixels are no
    // lighter than 128 on the button face, and no darker than that grey.
    void disabledTextIsGreyedYetReadable() {
        QFETCH(QString, window);
        QFETCH(QString, widget);
        Session s;
        s.main->PageControl1->setCurrentWidget(s.main->TabSheet5);
        QWidget* disabled = s.Widget(window, widget);
        QVERIFY(disabled && !disabled->isEnabled());
        const int darkest = Darkest(Grab(disabled));
        QVERIFY2(darkest <= 128 && darkest >= 105, qPrintable(QString::number(darkest)));
    }

    void scrollBarsShowTheirArrowsApartFromTheThumb_data() {
        QTest::addColumn<QString>("bar");
        QTest::newRow("combo text") << "RE_LianZhao";
        QTest::newRow("boss guide") << "Memo_Boss";
        QTest::newRow("what's new") << "Memo_WhatNews";
        QTest::newRow("card list") << "ListBox_Card";
        QTest::newRow("map box") << "ScrollBox_Map";
        QTest::newRow("a horizontal bar") << "horizontal";
    }

    // At either end of the bar an arrow button the size of the bar's breadth,
    // the same wherever the thumb is: the thumb slides between them.
    void scrollBarsShowTheirArrowsApartFromTheThumb() {
        QFETCH(QString, bar);
        Session s;
        TForm_Main& w = *s.main;
        QScrollBar* scrollBar = nullptr;
        std::unique_ptr<QScrollBar> alone;
        if (bar == QLatin1String("RE_LianZhao")) {
            Pick(w.Combo_LianZhao_Zhiye, 2);  // 狂刀, thirteen combos
            scrollBar = w.RE_LianZhao->verticalScrollBar();
        } else if (bar == QLatin1String("Memo_Boss")) {
            w.PageControl1->setCurrentWidget(w.TabSheet2);
            scrollBar = w.Memo_Boss->verticalScrollBar();
        } else if (bar == QLatin1String("Memo_WhatNews")) {
            w.PageControl1->setCurrentWidget(w.TabSheet5);
            scrollBar = w.Memo_WhatNews->verticalScrollBar();
        } else if (bar == QLatin1String("ListBox_Card")) {
            s.Window("card");
            scrollBar = Form_Card->ListBox_Card->verticalScrollBar();
        } else if (bar == QLatin1String("ScrollBox_Map")) {
            w.PageControl1->setCurrentWidget(w.TabSheet_Map);
            for (QRadioButton* region : w.TabSheet_Map->findChildren<QRadioButton*>()) {
                region->click();
                if (w.ScrollBox_Map->verticalScrollBar()->maximum() > 0) break;
            }
            scrollBar = w.ScrollBox_Map->verticalScrollBar();
        } else {
            alone = std::make_unique<QScrollBar>(Qt::Horizontal);
            alone->setRange(0, 100);
            alone->resize(200, 16);
            scrollBar = alone.get();
        }
        QApplication::processEvents();
        QVERIFY(scrollBar->isVisibleTo(scrollBar->window()) || alone);
        if (bar != QLatin1String("Memo_WhatNews") && bar != QLatin1String("Memo_Boss"))
            QVERIFY2(scrollBar->maximum() > 0, "nothing to scroll");

        const bool vertical = scrollBar->orientation() == Qt::Vertical;
        const int breadth = vertical ? scrollBar->width() : scrollBar->height();
        const QSize size = scrollBar->size();
        const QRect first(0, 0, breadth, breadth);
        const QRect last = vertical ? QRect(0, size.height() - breadth, breadth, breadth)
                                    : QRect(size.width() - breadth, 0, breadth, breadth);
        const QRect between = vertical ? QRect(0, breadth, breadth, size.height() - 2 * breadth)
                                       : QRect(breadth, 0, size.width() - 2 * breadth, breadth);
        scrollBar->setValue(scrollBar->minimum());
        const QImage atStart = Grab(scrollBar);
        scrollBar->setValue(scrollBar->maximum());
        const QImage atEnd = Grab(scrollBar);

        for (const QRect& end : {first, last}) {
            QCOMPARE(atStart.copy(end), atEnd.copy(end));
            QVERIFY2(DarkPixels(atStart.copy(end)) >= 4, "no arrow");
        }
        if (scrollBar->maximum() > 0) QVERIFY(atStart.copy(between) != atEnd.copy(between));
    }

    void dropDownListsOpenBelowTheirBox_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("current");
        QTest::newRow("class, first chosen") << "main" << "Combo_LianZhao_Zhiye" << 0;
        QTest::newRow("class, last chosen") << "main" << "Combo_LianZhao_Zhiye" << 8;
        QTest::newRow("boss category") << "main" << "Combo_Boss_type" << 1;
        QTest::newRow("card category, last chosen") << "card" << "Combo_Card_type" << 4;
        QTest::newRow("armour band, third chosen") << "arm" << "Combo_Arm_Level" << 2;
    }

    // Below the box, however far down the current choice is, at least as
    // wide as the box, in rows of 12 pixels or the least the Song face needs:
    // every text whole, and no row higher than the face asks.
    void dropDownListsOpenBelowTheirBox() {
        QFETCH(QString, window);
        QFETCH(QString, combo);
        QFETCH(int, current);
        Session s;
        s.main->PageControl1->setCurrentWidget(s.main->TabSheet2);
        auto* box = qobject_cast<QComboBox*>(s.Widget(window, combo));
        QVERIFY(box && box->count() > current);
        box->setCurrentIndex(current);
        box->showPopup();
        QWidget* list = box->view()->window();
        QTRY_VERIFY(list->isVisible());

        const QRect onScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
        const QRect popup = list->geometry();
        QVERIFY2(popup.top() >= onScreen.bottom() && popup.top() <= onScreen.bottom() + 1,
                 qPrintable(QStringLiteral("list at %1, box %2..%3").arg(popup.top()).arg(onScreen.top()).arg(onScreen.bottom())));
        QCOMPARE(popup.left(), onScreen.left());
        QVERIFY(popup.width() >= onScreen.width());
        const int rowHeight = qMax(12, RowHeightTheFaceNeeds(box->font()));
        QVERIFY(rowHeight >= RowHeightNeeded(box->font(), ItemTexts(box)));
        for (int row = 0; row < box->count(); ++row)
            QCOMPARE(box->view()->visualRect(box->model()->index(row, 0)).height(), rowHeight);
        box->hidePopup();
    }

    // A list box's rows are as high as a drop-down list's.
    void listBoxRowsHoldTheirTextsWhole_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::newRow("cards") << "card" << "ListBox_Card";
        QTest::newRow("armour sets") << "arm" << "ListBox_Arm";
    }

    void listBoxRowsHoldTheirTextsWhole() {
        QFETCH(QString, window);
        QFETCH(QString, list);
        Session s;
        auto* box = qobject_cast<QListWidget*>(s.Widget(window, list));
        QVERIFY(box && box->count() > 1);
        QStringList texts;
        for (int row = 0; row < box->count(); ++row) texts << box->item(row)->text();
        const int rowHeight = qMax(12, RowHeightTheFaceNeeds(box->font()));
        QVERIFY(rowHeight >= RowHeightNeeded(box->font(), texts));
        for (int row = 0; row < box->count(); ++row) QCOMPARE(box->visualItemRect(box->item(row)).height(), rowHeight);
    }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return on 视频演示") << "main" << "Btn_LianZhao_Video" << int(Qt::Key_Return) << 0;
        QTest::newRow("keypad Enter on 视频演示")
            << "main" << "Btn_LianZhao_Video" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space on 视频演示") << "main" << "Btn_LianZhao_Video" << int(Qt::Key_Space) << 0;
        QTest::newRow("Return on 隐藏 of the update window") << "update" << "Btn_Hide" << int(Qt::Key_Return) << 0;
    }

    // One press, one click, as the mouse gives.
    void enterPressesTheFocusedButton() {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Session s;
        auto* pushButton = qobject_cast<QPushButton*>(s.Widget(window, button));
        QVERIFY(pushButton && pushButton->isVisible());
        QVERIFY(Activate(pushButton->window()));
        pushButton->setFocus(Qt::TabFocusReason);
        QSignalSpy clicks(pushButton, &QAbstractButton::clicked);
        QTest::keyClick(pushButton, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(clicks.count(), 1);
        QTest::qWait(250);
        QCOMPARE(clicks.count(), 1);
    }

    // Each size the desktop may ask for, as shipped, on each window.
    void everyWindowCarriesTheProgramIcon() {
        Session s;
        for (const char* name : {"main", "card", "arm", "update"}) {
            const QIcon icon = s.Window(QLatin1String(name))->windowIcon();
            for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
                const QImage shipped(QStringLiteral(":/icons/tq_toolbox_%1.png").arg(size));
                QCOMPARE(shipped.size(), QSize(size, size));
                const QImage drawn = icon.pixmap(size).toImage().convertToFormat(shipped.format());
                QVERIFY2(drawn == shipped, qPrintable(QStringLiteral("%1 at %2").arg(name).arg(size)));
            }
        }
    }
};

TQ_TEST_MAIN(TestSkin)
#include "test_skin.moc"
