// The armour-set window: opening from its tab, the selection cascade, the
// height rule, closing and reopening, the failures, and the shipped tables
// and sheets it reads.
#include "arm.h"
#include "main.h"
#include "folders.h"
#include "profile_file.h"
#include "qt_gbk.h"
#include "resource_index.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>

namespace {

// Indices into the window's nested type, level and set lists; -1 in all three marks a set that was
// not found.
struct SetIndex {
    int type = -1, level = -1, set = -1;
};

// An absent resource name gives empty bytes and so a null image.
QImage DecodeSheet(const QByteArray& name) {
    return QImage::fromData(resources::Find("jpg", name).value_or(QByteArray()), "JPG");
}

// Reads the size from the JPEG header without decoding the picture; an absent name gives an
// invalid size.
QSize SheetSize(const QByteArray& name) {
    QByteArray bytes = resources::Find("jpg", name).value_or(QByteArray());
    QBuffer buffer(&bytes);
    return QImageReader(&buffer, "JPG").size();
}

// The first set whose sheet has the given height.
SetIndex SetOfHeight(const TForm_Arm& window, int height) {
    for (int i = 0; i < window.ArmResNames.size(); ++i)
        for (int j = 0; j < window.ArmResNames[i].size(); ++j)
            for (int k = 0; k < window.ArmResNames[i][j].size(); ++k)
                if (SheetSize(window.ArmResNames[i][j][k]).height() == height) return {i, j, k};
    // A default SetIndex, all -1, when no sheet has that height; callers test type >= 0.
    return {};
}

// Chooses a set as the user does: type, level, then the set in the list.
void Choose(TForm_Arm& window, const SetIndex& at) {
    // The order matters: picking a type resets the level and the set, and picking a level resets
    // the set, as the two cascade tests below check.
    Pick(window.Combo_Arm_type, at.type);
    Pick(window.Combo_Arm_Level, at.level);
    Pick(window.ListBox_Arm, at.set);
}

QImage ShownPicture(const TForm_Arm& window) { return window.Image_Arm->pixmap().toImage(); }

// The widget that Tab moves to from w.
QWidget* NextTabStop(QWidget* w) {
    // Follows the focus chain from w and takes the first enabled widget that accepts Tab; once
    // back at w, it returns w itself.
    for (QWidget* next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain())
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled()) return next;
    return w;
}

// True when the JPEG's frame is baseline (SOF0), read from its markers.
bool IsBaselineJpeg(const QByteArray& data) {
    // Starts past the two-byte start-of-image marker and hops from segment to segment by each
    // one's big-endian length, which counts its two length bytes but not the marker. For example,
    // a segment at 2 with length 16 moves at to 20.
    for (qsizetype at = 2; at + 4 <= data.size();) {
        const auto marker = static_cast<unsigned char>(data[at + 1]);
        if (marker == 0xC0) return true;
        // 0xC2 is the progressive frame marker and 0xDA the start of scan; reaching either before
        // a baseline frame means the file is not baseline.
        if (marker == 0xC2 || marker == 0xDA) return false;
        at += 2 + ((static_cast<unsigned char>(data[at + 2]) << 8) | static_cast<unsigned char>(data[at + 3]));
    }
    return false;
}

// The sheets' frame colour, as far as JPEG leaves it.
bool IsFrameGold(QRgb pixel) {
    // Each channel may lie up to 49 away from the reference colour.
    return qAbs(qRed(pixel) - 176) < 50 && qAbs(qGreen(pixel) - 142) < 50 && qAbs(qBlue(pixel) - 72) < 50;
}

// Where a sheet's frame ends in what the window shows: the right-most column of
// the client area whose frame edge runs down from the sheet's top, and the row
// where that edge turns into a bottom edge reaching back to the left; -1 where
// there is none.
QPoint FrameCorner(const QImage& client, QPoint sheetTopLeft) {
    // The edge test looks at a run of 20 rows that starts 12 rows below the sheet's top.
    const int top = sheetTopLeft.y() + 12;
    auto edgeRunsDown = [&](int x) {
        for (int y = top; y < top + 20; ++y)
            if (!IsFrameGold(client.pixel(x, y))) return false;
        return true;
    };
    // Scans leftward from the client's right edge, so the right-most gold column wins; with none,
    // right stops at the sheet's left x.
    int right = client.width() - 1;
    while (right > sheetTopLeft.x() && !edgeRunsDown(right)) --right;
    // Walks down that column while it stays gold; bottom ends on the last gold row.
    int bottom = top;
    while (bottom + 1 < client.height() && IsFrameGold(client.pixel(right, bottom + 1))) ++bottom;
    // The bottom row must be gold across, 12 px in from each end; otherwise the corner's y is -1.
    for (int x = sheetTopLeft.x() + 12; x < right - 12; ++x)
        if (!IsFrameGold(client.pixel(x, bottom))) return {right, -1};
    return {right, bottom};
}

// The four section names every shipped table has, in this order.
const QStringList kBands = {"25-35 (蓝)", "45-55 (蓝)", "60 (蓝)", "50-60 (紫)"};
// Sheet resources that no table value names; shippedSheets requires exactly these to be left over.
const QList<QByteArray> kUnnamedSheets = {"BAN_LAN_55NIEXUE_PVP", "QING_ZI_55LONGJIAN_PVE",
                                          "QING_ZI_55NINGGUANG_PVE", "BU_15TIANYING",
                                          "PI_15TIANDU", "QING_15TIANMO", "ZHONG_15TIANJI"};

}  // namespace

class TestArmWindow : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString TempFile(const char* name) const { return tmp_.path() + '/' + QLatin1String(name); }

    // Selecting the armour tab is what opens the window and sets Form_Arm, which is still null
    // before the first opening.
    TForm_Arm& OpenFromTab(TForm_Main& main) {
        main.PageControl1->setCurrentWidget(main.TabSheet_arm);
        return *Form_Arm;
    }

private slots:
    void init() {
        // Each test starts without either temp copy, since several of them check whether a copy is
        // left behind.
        QFile::remove(TempFile("tq_tools_arm.ini"));
        QFile::remove(TempFile("tq_tools_arm.jpg"));
    }

    void openingFromItsTab() {
        BoxRecorder boxes;
        TForm_Main main(TestSettings(tmp_.path()));
        main.show();
        QVERIFY(!Form_Arm);
        TForm_Arm& window = OpenFromTab(main);

        // After opening, the tabs are back on page 0 and the main window is hidden.
        QCOMPARE(main.PageControl1->currentIndex(), 0);
        QVERIFY(window.isVisible());
        QVERIFY(!main.isVisible());
        QVERIFY(window.DoubleBuffered());
        QCOMPARE(window.windowTitle(), QStringLiteral("防具套装查询"));
        QCOMPARE(window.size(), QSize(427, 440));
        // A window of its own, as the card window is, not a dialog of the main window.
        QVERIFY(!window.parentWidget());
        QVERIFY(!window.windowHandle()->transientParent());
        QCOMPARE(window.Image_Arm->geometry(), QRect(176, 8, 236, 212));
        QCOMPARE(window.Combo_Arm_type->count(), 5);
        QCOMPARE(window.Combo_Arm_type->itemText(4), QStringLiteral("布甲"));
        QCOMPARE(window.Combo_Arm_Level->itemText(3), QStringLiteral("50-60 (紫)"));
        QCOMPARE(window.ListBox_Arm->currentRow(), 0);
        QCOMPARE(window.ListBox_Arm->item(0)->text(), QStringLiteral("(蓝)布月（板甲通用）"));
        QCOMPARE(ShownPicture(window), DecodeSheet("ban_lan_25buyue"));
        QVERIFY(boxes.boxes.isEmpty());

        QFile ini(TempFile("tq_tools_arm.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // The copy left behind holds the table of the fifth type, the last entry in the type list,
        // while no picture copy remains.
        QCOMPARE(ini.readAll(), *resources::Find("ini", "arm_bujia"));
        QVERIFY(!QFile::exists(TempFile("tq_tools_arm.jpg")));
    }

    void tabOrderPutsTheLevelAfterTheList() {
        TForm_Main main(TestSettings(tmp_.path()));
        TForm_Arm& window = OpenFromTab(main);
        // Tab goes from the type to the list, then to the level, then back to the type.
        QCOMPARE(NextTabStop(window.Combo_Arm_type), window.ListBox_Arm);
        QCOMPARE(NextTabStop(window.ListBox_Arm), window.Combo_Arm_Level);
        QCOMPARE(NextTabStop(window.Combo_Arm_Level), window.Combo_Arm_type);
    }

    // from and to are sheet heights, and clientHeight is the window height that to gives: 440 up
    // to 430, 490 up to 500, 550 up to 550, and 620 above. Each row crosses a band edge or lands
    // on one; for example, 430 to 431 moves the window from 440 to 490. Rows that shrink check
    // that the rule does not depend on the height before.
    void heightFollowsThePicture_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("clientHeight");
        QTest::newRow("grow to 430") << 200 << 430 << 440;
        QTest::newRow("grow to 431") << 430 << 431 << 490;
        QTest::newRow("grow to 500") << 212 << 500 << 490;
        QTest::newRow("grow to 501") << 500 << 501 << 550;
        QTest::newRow("grow to 550") << 431 << 550 << 550;
        QTest::newRow("grow to 551") << 550 << 551 << 620;
        QTest::newRow("grow to 623") << 200 << 623 << 620;
        QTest::newRow("shrink to 551") << 623 << 551 << 620;
        QTest::newRow("shrink to 550") << 551 << 550 << 550;
        QTest::newRow("shrink to 501") << 623 << 501 << 550;
        QTest::newRow("shrink to 500") << 501 << 500 << 490;
        QTest::newRow("shrink to 431") << 551 << 431 << 490;
        QTest::newRow("shrink to 430") << 431 << 430 << 440;
        QTest::newRow("shrink to 200") << 623 << 200 << 440;
    }

    void heightFollowsThePicture() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, clientHeight);
        BoxRecorder boxes;
        TForm_Main main(TestSettings(tmp_.path()));
        TForm_Arm& window = OpenFromTab(main);
        const SetIndex first = SetOfHeight(window, from), second = SetOfHeight(window, to);
        // Both heights must belong to some shipped sheet, or the row cannot be run.
        QVERIFY2(first.type >= 0 && second.type >= 0, "the shipped sheets have both heights");
        Choose(window, first);
        // Taken after the first choice, so only the second resize is measured.
        const QPoint position = window.pos();
        Choose(window, second);

        QCOMPARE(window.size(), QSize(427, clientHeight));
        // It keeps its place, unless it would then reach below the screen:
        // then it moves up, no further than that.
        const QRect screen = window.screen()->availableGeometry();
        // frameGeometry includes the title bar; screen.bottom() + 1 is the first row below the
        // available area.
        if (position.y() + window.frameGeometry().height() <= screen.bottom() + 1) {
            QCOMPARE(window.pos(), position);
        } else {
            QCOMPARE(window.pos().x(), position.x());
            QCOMPARE(window.frameGeometry().bottom(), screen.bottom());
        }
        // The picture stays anchored at (176, 8) and takes the sheet's own height.
        QCOMPARE(window.Image_Arm->pos(), QPoint(176, 8));
        QCOMPARE(window.Image_Arm->height(), to);
        QCOMPARE(ShownPicture(window), DecodeSheet(window.ArmResNames[second.type][second.level][second.set]));
        QVERIFY(!QFile::exists(TempFile("tq_tools_arm.jpg")));
        QVERIFY(boxes.boxes.isEmpty());
    }

    void aTypeStartsAtItsFirstLevelAndSet() {
        TForm_Main main(TestSettings(tmp_.path()));
        TForm_Arm& window = OpenFromTab(main);
        // Starts away from the first level and set, so that the reset can be seen.
        Choose(window, {2, 3, 4});
        Pick(window.Combo_Arm_type, 3);
        QCOMPARE(window.Combo_Arm_Level->currentIndex(), 0);
        QCOMPARE(window.ListBox_Arm->currentRow(), 0);
        QCOMPARE(window.ListBox_Arm->count(), 6);
        // List items are the table's keys decoded from GBK.
        QCOMPARE(window.ListBox_Arm->item(0)->text(), DecodeGbk(window.ArmNames[3][0][0]));
        QCOMPARE(ShownPicture(window), DecodeSheet(window.ArmResNames[3][0][0]));
    }

    void aLevelStartsAtItsFirstSet() {
        TForm_Main main(TestSettings(tmp_.path()));
        TForm_Arm& window = OpenFromTab(main);
        Choose(window, {4, 1, 5});
        Pick(window.Combo_Arm_Level, 2);
        QCOMPARE(window.Combo_Arm_type->currentIndex(), 4);
        QCOMPARE(window.ListBox_Arm->currentRow(), 0);
        QCOMPARE(window.ListBox_Arm->count(), 8);
        QCOMPARE(ShownPicture(window), DecodeSheet(window.ArmResNames[4][2][0]));
    }

    void closingAndReopeningKeepEverything() {
        BoxRecorder boxes;
        TForm_Main main(TestSettings(tmp_.path()));
        main.show();
        TForm_Arm* window = &OpenFromTab(main);
        Choose(*window, {1, 3, 2});
        const QImage picture = ShownPicture(*window);
        const QSize size = window->size();

        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
        QVERIFY(main.isVisible());
        // Double buffering is on only while the window is shown.
        QVERIFY(!window->DoubleBuffered());

        // The table copy is removed first; its absence afterwards shows that reopening reads no
        // table again.
        QVERIFY(QFile::remove(TempFile("tq_tools_arm.ini")));
        // Reopening gives back the same object, with its choices and size as they were left.
        QCOMPARE(&OpenFromTab(main), window);
        QVERIFY(window->isVisible());
        QVERIFY(!main.isVisible());
        QVERIFY(window->DoubleBuffered());
        QCOMPARE(window->Combo_Arm_type->currentIndex(), 1);
        QCOMPARE(window->Combo_Arm_Level->currentIndex(), 3);
        QCOMPARE(window->ListBox_Arm->currentRow(), 2);
        QCOMPARE(ShownPicture(*window), picture);
        QCOMPARE(window->size(), size);
        QVERIFY(!QFile::exists(TempFile("tq_tools_arm.ini")));
        QVERIFY(!QFile::exists(TempFile("tq_tools_arm.jpg")));
        QVERIFY(boxes.boxes.isEmpty());
    }

    void aFailedTableCopyLeavesTheWindowEmpty() {
        BoxRecorder boxes;
        TForm_Main main(TestSettings(tmp_.path()));
        // While away lives, the table copy fails, as the single Plain box below shows.
        std::optional<FolderAway> away(std::in_place, tmp_.path());
        TForm_Arm& window = OpenFromTab(main);

        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].kind, BoxKind::Plain);
        QCOMPARE(boxes.boxes[0].text, QStringLiteral("初始化数据失败"));
        QVERIFY(window.isVisible());
        // A window without tables comes up 535 high, not the 440 of a filled one.
        QCOMPARE(window.size(), QSize(427, 535));
        QCOMPARE(window.Combo_Arm_type->count(), 0);
        QCOMPARE(window.Combo_Arm_Level->count(), 0);
        QCOMPARE(window.ListBox_Arm->count(), 0);
        QVERIFY(window.Image_Arm->pixmap().isNull());

        window.close();
        away.reset();
        // With the folder back, reopening shows no second box and leaves no table copy, so the
        // tables are not read again.
        OpenFromTab(main);
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY(!QFile::exists(TempFile("tq_tools_arm.ini")));
    }

    void aPictureFailureKeepsThePreviousPicture_data() {
        QTest::addColumn<bool>("missingResource");
        QTest::addColumn<QString>("tempDir");
        // Three ways the picture copy can fail: a resource name with no sheet, a temp folder that
        // is absent, and a folder standing at the copy's path.
        QTest::newRow("value names no sheet") << true << QString();
        QTest::newRow("temp folder absent") << false << QStringLiteral("absent");
        QTest::newRow("temp copy blocked by a folder") << false << QString();
    }

    void aPictureFailureKeepsThePreviousPicture() {
        QFETCH(bool, missingResource);
        QFETCH(QString, tempDir);
        BoxRecorder boxes;
        TForm_Main main(TestSettings(tmp_.path()));
        TForm_Arm& window = OpenFromTab(main);
        // Starts from a 623-high sheet, so any resize during the failure would change the compared
        // sizes.
        const SetIndex tallest = SetOfHeight(window, 623);
        Choose(window, tallest);
        const QImage before = ShownPicture(window);
        const QSize imageBefore = window.Image_Arm->size(), windowBefore = window.size();
        // Another set of the same level: row 1 when the tallest is row 0, otherwise row 0.
        const int failing = tallest.set == 0 ? 1 : 0;
        if (missingResource) window.ArmResNames[tallest.type][tallest.level][failing] = "no_such_sheet";
        std::optional<FolderAway> away;
        if (!tempDir.isEmpty()) away.emplace(tmp_.path());
        // A folder named like the picture copy stands where the copy would be written.
        if (!missingResource && tempDir.isEmpty()) QVERIFY(QDir(tmp_.path()).mkdir("tq_tools_arm.jpg"));

        window.ListBox_Arm->setCurrentRow(failing);
        // The folder and the blocker are undone before the checks, so they are in place only
        // during the selection.
        away.reset();
        QDir(tmp_.path()).rmdir("tq_tools_arm.jpg");

        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].kind, BoxKind::Error);
        // In every case the error names the temp copy, even when the resource itself is what is
        // missing.
        QVERIFY(boxes.boxes[0].text.contains("tq_tools_arm.jpg"));
        QCOMPARE(ShownPicture(window), before);
        QCOMPARE(window.Image_Arm->size(), imageBefore);
        QCOMPARE(window.size(), windowBefore);
        // The list keeps the new row, though the picture stays the old one.
        QCOMPARE(window.ListBox_Arm->currentRow(), failing);
    }

    void anEmptyTypeOrLevelShowsNothing_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("level");
        // With level -1, a whole type's lists are emptied before it is picked; otherwise one band
        // of an already picked type is emptied, then picked.
        QTest::newRow("type without bands") << 4 << -1;
        QTest::newRow("band without sets") << 1 << 2;
    }

    void anEmptyTypeOrLevelShowsNothing() {
        QFETCH(int, type);
        QFETCH(int, level);
        BoxRecorder boxes;
        TForm_Main main(TestSettings(tmp_.path()));
        TForm_Arm& window = OpenFromTab(main);
        if (level < 0) {
            window.ArmLevels[type].clear();
            window.ArmNames[type].clear();
            window.ArmResNames[type].clear();
        } else {
            Pick(window.Combo_Arm_type, type);
            window.ArmNames[type][level].clear();
            window.ArmResNames[type][level].clear();
        }
        const QSize size = window.size();
        if (level < 0) Pick(window.Combo_Arm_type, type);
        else Pick(window.Combo_Arm_Level, level);

        // An emptied type leaves no levels, while an emptied band still lists all four bands.
        QCOMPARE(window.Combo_Arm_Level->count(), level < 0 ? 0 : 4);
        QCOMPARE(window.ListBox_Arm->count(), 0);
        QVERIFY(window.Image_Arm->pixmap().isNull());
        QCOMPARE(window.size(), size);
        QVERIFY(boxes.boxes.isEmpty());
    }

    void shippedTables_data() {
        QTest::addColumn<QByteArray>("resource");
        QTest::addColumn<QList<int>>("keysPerBand");
        QTest::addColumn<int>("bytes");
        // Byte sizes and key counts per band pin each shipped table.
        QTest::newRow("板甲") << QByteArray("arm_banjia") << QList<int>{6, 5, 3, 4} << 825;
        QTest::newRow("重甲") << QByteArray("arm_zhongjia") << QList<int>{6, 9, 6, 5} << 1239;
        QTest::newRow("轻甲") << QByteArray("arm_qingjia") << QList<int>{6, 15, 10, 7} << 1805;
        QTest::newRow("皮甲") << QByteArray("arm_pijia") << QList<int>{6, 13, 8, 7} << 1532;
        QTest::newRow("布甲") << QByteArray("arm_bujia") << QList<int>{6, 11, 8, 8} << 1478;
    }

    void shippedTables() {
        QFETCH(QByteArray, resource);
        QFETCH(QList<int>, keysPerBand);
        QFETCH(int, bytes);
        const QByteArray text = resources::Find("ini", resource).value_or(QByteArray());
        QCOMPARE(text.size(), bytes);
        // Every newline is part of a CRLF pair.
        QCOMPARE(text.count('\n'), text.count("\r\n"));
        QVERIFY(!text.contains("\n\r\n\r\n\r\n\r\n"));  // at most three empty lines
        // Exactly one line ends in a space, counting a space at the very end of the text.
        QCOMPARE(text.count(" \r\n") + (text.endsWith(' ') ? 1 : 0), 1);

        const QString path = tmp_.path() + QStringLiteral("/table.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        // Written to a real file and read back through ProfileFile.
        const ProfileFile ini(folders::LocalPath(path));
        const auto sections = ini.ReadSections();
        QCOMPARE(sections.size(), size_t(4));
        for (int j = 0; j < 4; ++j) {
            QCOMPARE(DecodeGbk(QByteArray::fromStdString(sections[j])), kBands[j]);
            const auto keys = ini.ReadSection(sections[j]);
            QCOMPARE(int(keys.size()), keysPerBand[j]);
            for (const std::string& key : keys) {
                const std::string value = ini.ReadString(sections[j], key, "");
                // Every value must name a shipped sheet.
                QVERIFY2(resources::Find("jpg", QByteArray::fromStdString(value)), value.c_str());
                // Each key starts with the same bracketed mark as its band's name.
                QVERIFY(DecodeGbk(QByteArray::fromStdString(key)).startsWith(j == 3 ? "(紫)" : "(蓝)"));
            }
        }
    }

    // Every sheet is drawn inside the part of it that the window shows: the
    // frame closes on the right within the client width and at the bottom
    // within the height the height rule gives, whatever the picture's size.
    void everySheetShowsItsWholeFrame() {
        TForm_Main main(TestSettings(tmp_.path()));
        TForm_Arm& window = OpenFromTab(main);
        int sheets = 0;
        for (int i = 0; i < window.ArmResNames.size(); ++i)
            for (int j = 0; j < window.ArmResNames[i].size(); ++j)
                for (int k = 0; k < window.ArmResNames[i][j].size(); ++k) {
                    Choose(window, {i, j, k});
                    // The whole client area is grabbed, so frame pixels outside the picture widget
                    // also count.
                    const QImage client = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
                    const QPoint corner = FrameCorner(client, window.Image_Arm->pos());
                    const QByteArray name = window.ArmResNames[i][j][k];
                    const QSize sheet = SheetSize(name);
                    // The frame must close within 2 px of the sheet's width, capped at 251, from
                    // the picture's left. For example, a 270-wide sheet at x 176 needs a corner x
                    // of at least 176 + 251 - 2 = 425.
                    QVERIFY2(corner.x() >= window.Image_Arm->x() + qMin(sheet.width(), 251) - 2, name);
                    QVERIFY2(corner.y() >= 0 && corner.y() < client.height(), name);
                    ++sheets;
                }
        // 149 sets in all, one for each table key.
        QCOMPARE(sheets, 149);
    }

    void shippedSheets() {
        TForm_Main main(TestSettings(tmp_.path()));
        const TForm_Arm& window = OpenFromTab(main);
        QSet<QByteArray> named;
        int keys = 0;
        for (const auto& type : window.ArmResNames)
            for (const auto& level : type)
                for (const QByteArray& value : level) {
                    // Upper-cased to match the resource names this set is compared with below.
                    named.insert(value.toUpper());
                    ++keys;
                }
        QCOMPARE(keys, 149);
        // 149 keys but 147 distinct names, so some sheets are named by more than one key.
        QCOMPARE(named.size(), 147);

        QSet<QByteArray> sheets;
        QSet<int> heightBands;
        for (const QByteArray& name : resources::NamesOf("jpg")) {
            // Keeps only the resources whose prefix, up to the first underscore, is one of the
            // five armour prefixes.
            if (!QList<QByteArray>{"BAN_", "ZHONG_", "QING_", "PI_", "BU_"}.contains(name.left(name.indexOf('_') + 1)))
                continue;
            sheets.insert(name);
            const QSize size = SheetSize(name);
            QVERIFY2(size.width() >= 218 && size.width() <= 270, name);
            QVERIFY2(size.height() >= 200 && size.height() <= 623, name);
            QVERIFY2(IsBaselineJpeg(*resources::Find("jpg", name)), name);
            // The same bands as the height rule: above 550, above 500, above 430, and the rest.
            heightBands.insert(size.height() > 550 ? 3 : size.height() > 500 ? 2 : size.height() > 430 ? 1 : 0);
        }
        // 154 sheets, 7 more than are named, and those 7 must be exactly kUnnamedSheets.
        QCOMPARE(sheets.size(), 154);
        QCOMPARE(heightBands.size(), 4);
        QCOMPARE(sheets - named, QSet<QByteArray>(kUnnamedSheets.begin(), kUnnamedSheets.end()));
        QVERIFY(named.contains("BU_ZI_60MOZUN_PVE"));
        // The tallest height a sheet may have, which aPictureFailureKeepsThePreviousPicture starts
        // from.
        QCOMPARE(SheetSize("BU_ZI_60MOZUN_PVE").height(), 623);
    }
};

TQ_TEST_MAIN(TestArmWindow)
#include "test_arm_window.moc"
