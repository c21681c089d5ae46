// The skill-combo tab: class and combo choices, the lines they write, the
// video button and the temp copies, against the shipped tables.
#include "main.h"
#include "qt_gbk.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

namespace {

const QString kSite = QStringLiteral("http://telbrisk.quorvane.com");
const QString kTable = QStringLiteral("tq_tools_lianzhao.ini");
const QString kVideos = QStringLiteral("tq_tools_lianzhao_video.ini");
// Position of 狂刀 in the class combo. Its table has 13 combos, so its combo list has 14 entries
// with "全部".
constexpr int kKuangdao = 2;

// One string per text block of the edit. Comparisons therefore see the lines as the edit holds
// them, leading spaces included.
QStringList Lines(const QTextEdit* edit) {
    QStringList lines;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next()) lines.append(b.text());
    return lines;
}

bool TempHolds(const QTemporaryDir& tmp, const QString& name) { return QFile::exists(tmp.filePath(name)); }

struct Window {
    // Declared before w, whose settings take its path; it is destroyed after w.
    QTemporaryDir tmp;
    BoxRecorder boxes;
    TForm_Main w{TestSettings(tmp.path())};
};

// Written output of the first class's only combo. Header and field lines carry two leading spaces
// and the move line four.
const QStringList kJujueCombo = {
    "  [连招1]",
    " ",
    "  时机: 对方冲锋近身、霸体未开时：先挑衅让他转身，再用开山和镇岳式震住，趁硬直把人压在原地打满一整套，"
    "最后碎石裂云击飞收尾",
    "  发表人: 铁臂阿牛",
    "  出招顺序: ",
    "    挑衅 + 巨阙开山 + 镇岳式 + 千斤坠 + 横扫八荒 + 金刚不坏 + 震天一击 + 巨阙开山 + 碎石裂云",
};

}  // namespace

class ComboTabTest : public QObject {
    Q_OBJECT
private slots:
    void startUpShowsFirstClassAllCombos();
    void allCombosOfEachClass_data();
    void allCombosOfEachClass();
    void singleComboThenAllAgain();
    void missingKeys_data();
    void missingKeys();
    void sameClassAgainRebuildsList();
    void classTakenByPosition_data();
    void classTakenByPosition();
    void unknownClassChangesNothing_data();
    void unknownClassChangesNothing();
    void addRichLineIndent_data();
    void addRichLineIndent();
    void firstLineOfEmptyEditHasNoBlankAbove();
    void linesCarryColourAndWeight();
    void tempFilesAfterChoices();
    void tableThatCannotBeCopiedReadsAsNoSections();
    void buttonsOpenTheirPages();
};

// At start the first class is chosen with "全部". The combo is followed by a blank line and a
// separator, and the video button points at the class's page.
void ComboTabTest::startUpShowsFirstClassAllCombos() {
    Window f;
    QCOMPARE(f.w.Combo_LianZhao_Zhiye->currentIndex(), 0);
    QCOMPARE(f.w.Combo_LianZhao_ZhaoShi->count(), 2);
    QCOMPARE(f.w.Combo_LianZhao_ZhaoShi->itemText(0), QStringLiteral("全部"));
    QCOMPARE(f.w.Combo_LianZhao_ZhaoShi->itemText(1), QStringLiteral("连招1"));
    QCOMPARE(f.w.Combo_LianZhao_ZhaoShi->currentIndex(), 0);
    QCOMPARE(Lines(f.w.RE_LianZhao), kJujueCombo + QStringList({" ", " -----------------"}));
    QVERIFY(!f.w.Btn_LianZhao_Video->isHidden());
    QCOMPARE(f.w.LianZhaoVideoUrl, kSite + "/video/pk/201207/138210.shtml");
    QVERIFY(f.boxes.boxes.isEmpty());
}

void ComboTabTest::allCombosOfEachClass_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("combos");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("classPage");
    // Columns are the class index, its combo count, the lines written for "全部" and the class page
    // path. For 巨阙, the 6 lines of kJujueCombo plus the blank and separator lines make 8.
    QTest::newRow("巨阙") << 0 << 1 << 8 << "/video/pk/201207/138210.shtml";
    QTest::newRow("剑客") << 1 << 3 << 23 << "/video/pk/201207/139876.shtml";
    QTest::newRow("狂刀") << 2 << 13 << 102 << "/video/pk/201209/150731.shtml";
    QTest::newRow("神法") << 3 << 1 << 8 << "/video/pk/201207/141365.shtml";
    QTest::newRow("影战") << 4 << 6 << 47 << "/video/pk/201208/147409.shtml";
    QTest::newRow("魔道") << 5 << 1 << 8 << "/video/other/201206/133092.shtml";
    QTest::newRow("药师") << 6 << 1 << 7 << "/video/pk/201209/152046.shtml";
    QTest::newRow("女乐") << 7 << 6 << 47 << "/video/pk/201208/145117.shtml";
    QTest::newRow("刺杀") << 8 << 4 << 31 << "/video/pk/201208/146520_8.shtml";
}

void ComboTabTest::allCombosOfEachClass() {
    QFETCH(int, index);
    QFETCH(int, combos);
    QFETCH(int, lineCount);
    QFETCH(QString, classPage);
    Window f;
    Pick(f.w.Combo_LianZhao_Zhiye, index);

    QCOMPARE(f.w.Combo_LianZhao_ZhaoShi->count(), combos + 1);
    QCOMPARE(f.w.Combo_LianZhao_ZhaoShi->currentText(), QStringLiteral("全部"));
    const QStringList lines = Lines(f.w.RE_LianZhao);
    QCOMPARE(lines.size(), lineCount);
    // One separator per combo, and the output ends with one.
    QCOMPARE(lines.count(" -----------------"), combos);
    QCOMPARE(lines.last(), QStringLiteral(" -----------------"));
    int header = 0;
    for (const QString& line : lines) {
        QVERIFY2(line.startsWith(' '), qPrintable(line));
        // Headers are numbered 1, 2, 3… in output order, one per combo.
        if (line.startsWith("  [")) QCOMPARE(line, QStringLiteral("  [连招%1]").arg(++header));
    }
    QCOMPARE(header, combos);
    // The combos' own pages play no part here.
    QCOMPARE(f.w.LianZhaoVideoUrl, kSite + classPage);
    QVERIFY(!f.w.Btn_LianZhao_Video->isHidden());
}

// A single combo writes only its own lines, with no blank or separator after them, and uses the
// combo's own page.
void ComboTabTest::singleComboThenAllAgain() {
    Window f;
    Pick(f.w.Combo_LianZhao_Zhiye, kKuangdao);

    PickText(f.w.Combo_LianZhao_ZhaoShi, "连招3");
    QCOMPARE(Lines(f.w.RE_LianZhao),
             (QStringList{"  [连招3]", " ", "  时机: 对方刚放完无敌技能、霸体也在冷却时：开狂暴，撞墙眩晕，把伤害一口气打满",
                          "  发表人: 刀锋无痕", "  出招顺序: ",
                          "    嗜血狂暴 + 野蛮冲撞 + 破甲斩 + 霸刀式 + 破军击 + 狂风斩 + 天崩地裂 + 断魂一刀"}));
    QCOMPARE(f.w.LianZhaoVideoUrl, kSite + "/video/pk/201209/151208.shtml");
    QVERIFY(!f.w.Btn_LianZhao_Video->isHidden());

    // No page of its own: hidden, although the class has one.
    PickText(f.w.Combo_LianZhao_ZhaoShi, "连招1");
    QCOMPARE(Lines(f.w.RE_LianZhao).size(), 6);
    QVERIFY(f.w.LianZhaoVideoUrl.isEmpty());
    QVERIFY(f.w.Btn_LianZhao_Video->isHidden());

    // Back on "全部", the class's output and page return, while the combo list keeps its 14 entries.
    PickText(f.w.Combo_LianZhao_ZhaoShi, "全部");
    QCOMPARE(Lines(f.w.RE_LianZhao).size(), 102);
    QCOMPARE(f.w.LianZhaoVideoUrl, kSite + "/video/pk/201209/150731.shtml");
    QVERIFY(!f.w.Btn_LianZhao_Video->isHidden());
    QCOMPARE(f.w.Combo_LianZhao_ZhaoShi->count(), 14);
}

// Rows cover a timing line with no '=', which gives an empty timing, and an empty author, which
// drops the author line. A section absent from the table writes empty timing and moves lines and
// no author line.
void ComboTabTest::missingKeys_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("timing line without '='")
        << "连招7"
        << QStringList{"  [连招7]", " ", "  时机: ", "  发表人: 老刀把子", "  出招顺序: ",
                       "    破军击 + 狂风斩 + 破甲斩 + 刀气纵横 + 裂地斩 + 狂风斩 + 断魂一刀"};
    QTest::newRow("empty author")
        << "连招4"
        << QStringList{"  [连招4]", " ",
                       "  时机: 野外群战中被三人以上围住时：先聚怒再转圈，范围技能按伤害从小到大放，"
                       "血战八方打在人最多的时候，最后一吼脱身",
                       "  出招顺序: ", "    战意沸腾 + 旋风斩 + 横扫千军 + 血战八方 + 旋风斩 + 天崩地裂 + 狂龙怒啸"};
    QTest::newRow("no such section") << "连招99"
                                     << QStringList{"  [连招99]", " ", "  时机: ", "  出招顺序: ", "    "};
}

void ComboTabTest::missingKeys() {
    QFETCH(QString, combo);
    QFETCH(QStringList, lines);
    Window f;
    Pick(f.w.Combo_LianZhao_Zhiye, kKuangdao);
    // 连招99 is not in the table, so it is added to the list to make it pickable.
    if (f.w.Combo_LianZhao_ZhaoShi->findText(combo) < 0) f.w.Combo_LianZhao_ZhaoShi->addItem(combo);
    PickText(f.w.Combo_LianZhao_ZhaoShi, combo);
    QCOMPARE(Lines(f.w.RE_LianZhao), lines);
    QVERIFY(f.w.Btn_LianZhao_Video->isHidden());
}

// Picking the same class again rebuilds the list from the table. The added "stale" entry
// disappears, 14 entries remain and "全部" with all 102 lines is shown.
void ComboTabTest::sameClassAgainRebuildsList() {
    Window f;
    Pick(f.w.Combo_LianZhao_Zhiye, kKuangdao);
    PickText(f.w.Combo_LianZhao_ZhaoShi, "连招2");
    f.w.Combo_LianZhao_ZhaoShi->addItem("stale");
    Pick(f.w.Combo_LianZhao_Zhiye, kKuangdao);
    QCOMPARE(f.w.Combo_LianZhao_ZhaoShi->count(), 14);
    QCOMPARE(f.w.Combo_LianZhao_ZhaoShi->currentIndex(), 0);
    QCOMPARE(Lines(f.w.RE_LianZhao).size(), 102);
}

void ComboTabTest::classTakenByPosition_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("item");
    // How the class's first combo begins: its timing line.
    QTest::addColumn<QString>("firstTiming");
    // Positions -1 and 9 lie outside the nine classes and map to an empty name, so the test ends
    // after that check.
    QTest::newRow("-1") << -1 << QByteArray() << QString() << QString();
    QTest::newRow("0") << 0 << QByteArray("lianzhao_jujue") << "巨阙" << "  时机: 对方冲锋近身";
    QTest::newRow("1") << 1 << QByteArray("lianzhao_jianke") << "剑客" << "  时机: 对方交出控制技能";
    QTest::newRow("2") << 2 << QByteArray("lianzhao_kuangdao") << "狂刀" << "  时机: 开场先手";
    QTest::newRow("3") << 3 << QByteArray("lianzhao_shenfa") << "神法" << "  时机: 对方进入施法范围";
    QTest::newRow("4") << 4 << QByteArray("lianzhao_yingzhan") << "影战" << "  时机: 潜入对方身后";
    QTest::newRow("5") << 5 << QByteArray("lianzhao_modao") << "魔道" << "  时机: 对方血量高于自身";
    QTest::newRow("6") << 6 << QByteArray("lianzhao_yaoshi") << "药师" << "  时机: 被两人以上围攻";
    QTest::newRow("7") << 7 << QByteArray("lianzhao_nvle") << "女乐" << "  时机: 开场对方冲过来";
    // The item text is compared with the trailing space it has in the combo.
    QTest::newRow("8") << 8 << QByteArray("lianzhao_cisha") << "刺杀 " << "  时机: 潜行接近对方后背";
    QTest::newRow("9") << 9 << QByteArray() << QString() << QString();
}

void ComboTabTest::classTakenByPosition() {
    QFETCH(int, index);
    QFETCH(QByteArray, table);
    QFETCH(QString, item);
    QFETCH(QString, firstTiming);
    QCOMPARE(TForm_Main::GetLianZhaoResName(index), table);
    if (table.isEmpty()) return;
    Window f;
    QCOMPARE(f.w.Combo_LianZhao_Zhiye->itemText(index), item);
    Pick(f.w.Combo_LianZhao_Zhiye, index);
    const QStringList lines = Lines(f.w.RE_LianZhao);
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines[0], QStringLiteral("  [连招1]"));
    QVERIFY2(lines[2].startsWith(firstTiming), qPrintable(lines[2]));
}

void ComboTabTest::unknownClassChangesNothing_data() {
    QTest::addColumn<bool>("classChooser");
    QTest::newRow("class chosen") << true;
    QTest::newRow("combo chosen") << false;
}

// Position 9 maps to no table. Whichever handler runs, one information box owned by the main
// window appears and the lines, list, page and button stay as they were.
void ComboTabTest::unknownClassChangesNothing() {
    QFETCH(bool, classChooser);
    Window f;
    const QStringList before = Lines(f.w.RE_LianZhao);
    const QString page = f.w.LianZhaoVideoUrl;
    f.w.Combo_LianZhao_Zhiye->addItem("未知");
    f.w.Combo_LianZhao_Zhiye->setCurrentIndex(9);
    // Emitted by hand because setCurrentIndex from code does not emit activated.
    if (classChooser) emit f.w.Combo_LianZhao_Zhiye->activated(9);
    else emit f.w.Combo_LianZhao_ZhaoShi->activated(0);

    QCOMPARE(f.boxes.boxes.size(), 1);
    QCOMPARE(f.boxes.boxes[0].kind, BoxKind::Information);
    QCOMPARE(f.boxes.boxes[0].text, QStringLiteral("未知选项"));
    QCOMPARE(f.boxes.boxes[0].caption, QStringLiteral("提示"));
    QCOMPARE(f.boxes.boxes[0].owner, &f.w);
    QCOMPARE(Lines(f.w.RE_LianZhao), before);
    QCOMPARE(f.w.Combo_LianZhao_ZhaoShi->count(), 2);
    QCOMPARE(f.w.Combo_LianZhao_ZhaoShi->currentIndex(), 0);
    QCOMPARE(f.w.LianZhaoVideoUrl, page);
    QVERIFY(!f.w.Btn_LianZhao_Video->isHidden());
}

void ComboTabTest::addRichLineIndent_data() {
    QTest::addColumn<int>("indent");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("line");
    // Indent -1 adds no leading space, and any indent n ≥ 0 adds n+1 spaces: 0 gives 1, 1 gives 2,
    // 3 gives 4. Empty text still gets its spaces.
    QTest::newRow("-1") << -1 << EncodeGbk("出招") << "出招";
    QTest::newRow("0") << 0 << EncodeGbk("出招") << " 出招";
    QTest::newRow("0, empty") << 0 << QByteArray() << " ";
    QTest::newRow("1") << 1 << EncodeGbk("出招") << "  出招";
    QTest::newRow("3") << 3 << EncodeGbk("出招") << "    出招";
    QTest::newRow("3, empty") << 3 << QByteArray() << "    ";
}

void ComboTabTest::addRichLineIndent() {
    QFETCH(int, indent);
    QFETCH(QByteArray, text);
    QFETCH(QString, line);
    QTextEdit edit;
    // A first line, so the line under test lands in the second block.
    TForm_Main::AddRichLine(&edit, "first", QColor(0, 0, 0), false, -1);
    TForm_Main::AddRichLine(&edit, text, QColor(0, 0, 0), false, indent);
    QCOMPARE(Lines(&edit), (QStringList{"first", line}));
}

// On an empty edit the first line fills the existing empty block instead of adding one. "" then
// "a" gives exactly two blocks, and after clear, " b" is the only block.
void ComboTabTest::firstLineOfEmptyEditHasNoBlankAbove() {
    QTextEdit edit;
    TForm_Main::AddRichLine(&edit, "", QColor(0, 0, 0), false, -1);
    TForm_Main::AddRichLine(&edit, "a", QColor(0, 0, 0), false, -1);
    QCOMPARE(Lines(&edit), (QStringList{"", "a"}));
    edit.clear();
    TForm_Main::AddRichLine(&edit, "b", QColor(0, 0, 0), false, 0);
    QCOMPARE(Lines(&edit), QStringList{" b"});
}

void ComboTabTest::linesCarryColourAndWeight() {
    struct Look {
        QColor colour;
        bool bold;
    };
    const QColor red(255, 0, 0), green(0, 128, 0), blue(0, 0, 255), black(0, 0, 0);
    // One look per line of the first class's output: a red bold header, then black lines for
    // blank, timing and author. The moves label is green and the moves blue, followed by the black
    // blank and separator lines.
    const QList<Look> expected = {{red, true},    {black, false}, {black, false}, {black, false},
                                  {green, false}, {blue, false},  {black, false}, {black, false}};
    Window f;
    // The edit's own text colour must not show through anywhere.
    QPalette palette = f.w.RE_LianZhao->palette();
    palette.setColor(QPalette::Text, Qt::magenta);
    f.w.RE_LianZhao->setPalette(palette);
    Pick(f.w.Combo_LianZhao_Zhiye, 0);

    QTextBlock block = f.w.RE_LianZhao->document()->begin();
    for (const Look& look : expected) {
        QVERIFY(block.isValid());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Each fragment must set its own foreground; otherwise the magenta palette colour
            // would apply.
            QVERIFY2(format.hasProperty(QTextFormat::ForegroundBrush), qPrintable(block.text()));
            QCOMPARE(format.foreground().color(), look.colour);
            QCOMPARE(format.fontWeight() == QFont::Bold, look.bold);
        }
        block = block.next();
    }
    // Exactly eight blocks, no more.
    QVERIFY(!block.isValid());
}

// After start only the video table copy exists. The class table copy appears when a combo is
// chosen, is gone again after a class change, and returns with "全部". It then holds the GBK bytes
// of class 4's table.
void ComboTabTest::tempFilesAfterChoices() {
    Window f;
    QVERIFY(!TempHolds(f.tmp, kTable));
    QVERIFY(TempHolds(f.tmp, kVideos));

    PickText(f.w.Combo_LianZhao_ZhaoShi, "连招1");
    QVERIFY(TempHolds(f.tmp, kTable));
    QVERIFY(TempHolds(f.tmp, kVideos));

    Pick(f.w.Combo_LianZhao_Zhiye, 4);
    QVERIFY(!TempHolds(f.tmp, kTable));
    PickText(f.w.Combo_LianZhao_ZhaoShi, "全部");
    QVERIFY(TempHolds(f.tmp, kTable));
    QFile table(f.tmp.filePath(kTable));
    QVERIFY(table.open(QIODevice::ReadOnly));
    QVERIFY(table.readAll().startsWith(EncodeGbk("[连招1]\r\ntiming=潜入对方身后")));
}

void ComboTabTest::tableThatCannotBeCopiedReadsAsNoSections() {
    Window f;
    // A folder in the copy's place: the copy fails and the read finds nothing.
    QVERIFY(QDir(f.tmp.path()).mkdir(kTable));
    Pick(f.w.Combo_LianZhao_Zhiye, kKuangdao);
    // Only "全部" remains and the edit is empty, yet the class page and the button are still set,
    // with no message.
    QCOMPARE(f.w.Combo_LianZhao_ZhaoShi->count(), 1);
    QCOMPARE(f.w.Combo_LianZhao_ZhaoShi->itemText(0), QStringLiteral("全部"));
    QVERIFY(f.w.RE_LianZhao->document()->isEmpty());
    QCOMPARE(f.w.LianZhaoVideoUrl, kSite + "/video/pk/201209/150731.shtml");
    QVERIFY(!f.w.Btn_LianZhao_Video->isHidden());
    QVERIFY(f.boxes.boxes.isEmpty());
}

void ComboTabTest::buttonsOpenTheirPages() {
    // Created before the window, so every page the window opens is recorded.
    UrlRecorder opened;
    Window f;
    f.w.Btn_LianZhao_Video->click();
    f.w.Btn_HandLianZhao->click();
    Pick(f.w.Combo_LianZhao_Zhiye, kKuangdao);
    PickText(f.w.Combo_LianZhao_ZhaoShi, "连招1");
    // Combo 1 of 狂刀 has no page, so calling the handler directly must add nothing. Exactly two
    // pages are opened, in click order.
    f.w.Btn_LianZhao_VideoClick();  // no page: nothing opens
    QCOMPARE(opened.urls, (QList<QUrl>{QUrl(kSite + "/video/pk/201207/138210.shtml"),
                                       QUrl("http://forum.test.invalid/thread-4386989-1-1.html")}));
}

TQ_TEST_MAIN(ComboTabTest)
#include "test_combo_tab.moc"
