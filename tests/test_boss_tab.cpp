// The boss-guide tab: the start-up state from the shipped index, the picks of
// the three boxes, and the index rules on small fixture indexes.
#include "content_access.h"
#include "main.h"
#include "qt_gbk.h"
#include "test_support.h"

#include <QFile>
#include <memory>

namespace {

// The separator line between guides in the all-guides view, as GBK bytes.
const QByteArray kSeparator = QByteArray("\xA1\xAA").repeated(10);

// Area labels of the first category, in index order.
const QStringList kPlainAreas = {"瓦岗、中原", "扬州、江南", "关塞·雁门", "大草原", "圣域", "西域", "大魔国"};

// Guide names of the first area in index order, lowercase as the index writes them.
const QList<QByteArray> kWagangGuides = {
    "boss_wagang_tongshan", "boss_wagang_jiaoye",  "boss_wagang_zhuying",    "boss_wagang_houshan",
    "boss_wagang_shuizhai", "boss_wagang_dukou",   "boss_wagang_luokoucang", "boss_wagang_hulaoguan",
    "boss_wagang_mangshan", "boss_wagang_yanshi",  "boss_wagang_luoyang"};

QStringList Entries(const QComboBox* combo) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries.append(combo->itemText(i));
    return entries;
}

// The memo is re-encoded to GBK and split on LF; an empty memo gives no lines instead of one empty
// line.
QList<QByteArray> MemoLines(const TForm_Main& window) {
    const QString text = window.Memo_Boss->toPlainText();
    return text.isEmpty() ? QList<QByteArray>() : EncodeGbk(text).split('\n');
}

// An all-guides view in short: each guide's first line ("" for a guide
// without lines), then "——" where its separator and empty line close it.
// A separator without its empty line shows as "—— (no empty line)".
QStringList ShortView(const QList<QByteArray>& memo) {
    // E.g. {"A","x",sep,"",sep,""} gives "A","——","","——": the second block has no lines before
    // its separator.
    QStringList view;
    for (qsizetype i = 0; i < memo.size();) {
        const qsizetype separator = memo.indexOf(kSeparator, i);
        const qsizetype end = separator < 0 ? memo.size() : separator;
        view.append(end > i ? DecodeGbk(memo[i]) : QString());
        // Text after the last separator adds its first line and then stops the walk.
        if (separator < 0) break;
        i = separator + 1;
        const bool closed = i < memo.size() && memo[i].isEmpty();
        view.append(closed ? "——" : "—— (no empty line)");
        if (closed) ++i;
    }
    return view;
}

// First lines of the eleven Wagang guides, each followed by its closing separator and empty line.
const QStringList kWagangView = {
    "【童山】铁臂熊",   "——", "【郊野】獠牙猪王", "——", "【主营】叛将·邴元真", "——", "【后山】青鳞蟒", "——",
    "【水寨】翻江蛟",   "——", "【渡口】铁索恶霸", "——", "【洛口仓】段达",      "——", "【虎牢关】铁甲统领", "——",
    "【北邙山】鬼将",   "——", "【偃师】王世充亲卫", "——", "【洛阳城】独孤武都", "——"};

}  // namespace

class TestBossTab : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // Records the message boxes shown; init empties it before each test.
    BoxRecorder boxes_;

    // Each window reads its settings from the test's temporary folder.
    std::unique_ptr<TForm_Main> NewWindow() { return std::make_unique<TForm_Main>(TestSettings(tmp_.path())); }

    // Loads a fixture index "[root] 类=<root>" and "[detail] <detail lines>".
    void LoadFixture(TForm_Main& window, const QString& iniText) {
        const QString path = tmp_.filePath("fixture.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Newlines become CRLF and the text is GBK-encoded, matching the shipped index.
        file.write(EncodeGbk(QString(iniText).replace("\n", "\r\n")));
        file.close();
        window.LoadBossIndex(path);
    }

private slots:
    void init() { boxes_.boxes.clear(); }

    void startUpShowsAllGuidesOfTheFirstArea() {
        auto window = NewWindow();
        QCOMPARE(Entries(window->Combo_Boss_type), QStringList({"普通关卡", "幻境关卡", "日常任务"}));
        QCOMPARE(window->Combo_Boss_type->currentIndex(), 0);
        QCOMPARE(Entries(window->Combo_Boss_area), kPlainAreas);
        QCOMPARE(window->Combo_Boss_area->currentText(), QString("瓦岗、中原"));
        // "全部" plus the eleven Wagang bosses.
        QCOMPARE(window->Combo_Boss_Name->count(), 12);
        QCOMPARE(window->Combo_Boss_Name->itemText(0), QString("全部"));
        QCOMPARE(window->Combo_Boss_Name->currentIndex(), 0);
        QCOMPARE(window->BossResNames[0][0], kWagangGuides);
        const QList<QByteArray> memo = MemoLines(*window);
        QCOMPARE(ShortView(memo), kWagangView);
        QCOMPARE(memo.count(kSeparator), 11);
        // The eleven guides hold 79 lines in all.
        QCOMPARE(memo.size(), 79 + 2 * 11);  // the guides' lines, and a separator and an empty line each
        // Start-up writes no tq_tools_boss.ini into the folder.
        QVERIFY(!QFile::exists(tmp_.filePath("tq_tools_boss.ini")));
        QVERIFY(boxes_.boxes.isEmpty());
    }

    // Entry 0 is "全部", so entry k shows the guide at position k-1.
    void pickingEntryKShowsBossKMinusOne_data() {
        QTest::addColumn<int>("entry");
        QTest::newRow("first boss") << 1;
        QTest::newRow("a middle boss") << 6;
        QTest::newRow("last boss") << 11;
    }
    void pickingEntryKShowsBossKMinusOne() {
        QFETCH(int, entry);
        auto window = NewWindow();
        Pick(window->Combo_Boss_Name, entry);
        const QList<QByteArray> guide = LoadResText(kWagangGuides[entry - 1], "txt");
        QVERIFY(!guide.isEmpty());
        QCOMPARE(MemoLines(*window), guide);
        // The entry text is the GBK label that BossNames holds for the same position.
        QCOMPARE(window->Combo_Boss_Name->itemText(entry), DecodeGbk(window->BossNames[0][0][entry - 1]));
        // Picking "全部" again restores the all-guides view.
        Pick(window->Combo_Boss_Name, 0);
        QCOMPARE(ShortView(MemoLines(*window)), kWagangView);
    }

    void pickingACategoryMovesToItsFirstAreaAndAll() {
        auto window = NewWindow();
        // A boss is picked first so the test can check that choosing a category resets it.
        Pick(window->Combo_Boss_Name, 3);
        Pick(window->Combo_Boss_type, 2);
        QCOMPARE(window->Combo_Boss_area->currentIndex(), 0);
        QCOMPARE(window->Combo_Boss_area->count(), 5);
        QCOMPARE(window->Combo_Boss_Name->currentIndex(), 0);
        const QStringList escortView = {"【押镖·运粮】劫镖山贼", "——", "【押镖·运粮】黑风寨主", "——",
                                        "【押镖·运粮】断魂刀客", "——"};
        QCOMPARE(ShortView(MemoLines(*window)), escortView);
    }

    // setCurrentIndex from code leaves the memo and the area list unchanged; only Pick's
    // selections update them.
    void selectionsMadeByCodeFireNothing() {
        auto window = NewWindow();
        const QList<QByteArray> before = MemoLines(*window);
        window->Combo_Boss_Name->setCurrentIndex(4);
        window->Combo_Boss_type->setCurrentIndex(1);
        QCOMPARE(MemoLines(*window), before);
        QCOMPARE(Entries(window->Combo_Boss_area), kPlainAreas);
    }

    void heitaUpperHasAnEmptyGuideAndAnUnlabelledOne() {
        auto window = NewWindow();
        Pick(window->Combo_Boss_type, 1);
        PickText(window->Combo_Boss_area, "黑塔突围·上");
        const QStringList entries = Entries(window->Combo_Boss_Name);
        QCOMPARE(entries.size(), 6);
        // The fifth entry has an empty guide and the sixth has an empty label.
        QCOMPARE(entries.mid(4), QStringList({"魔化刘黑闼", ""}));

        const QList<QByteArray> memo = MemoLines(*window);
        QCOMPARE(memo.count(kSeparator), 5);
        // The fourth block has no guide lines: its separator follows the third block's empty line.
        qsizetype third = -1;
        // Finds the third separator; the fourth must follow right after its empty line.
        for (int i = 0; i < 3; ++i) third = memo.indexOf(kSeparator, third + 1);
        QCOMPARE(memo.mid(third, 3), QList<QByteArray>({kSeparator, "", kSeparator}));

        // Picking the entry with the empty guide clears the memo.
        Pick(window->Combo_Boss_Name, 4);
        QVERIFY(window->Memo_Boss->toPlainText().isEmpty());
        Pick(window->Combo_Boss_Name, 5);
        const QList<QByteArray> liuHeita = LoadResText("boss_huanjing_heitatuweishang_liuheita", "txt");
        QVERIFY(!liuHeita.isEmpty());
        QCOMPARE(MemoLines(*window), liuHeita);
        QVERIFY(boxes_.boxes.isEmpty());
    }

    void bothBronzeGiantsShowTheLowerHalfsGuide() {
        auto window = NewWindow();
        Pick(window->Combo_Boss_type, 1);
        QList<QList<QByteArray>> shown;
        // The same boss label is looked up in the upper and lower halves of the area.
        for (const QString area : {"雾林遗愿·上", "雾林遗愿·下"}) {
            PickText(window->Combo_Boss_area, area);
            PickText(window->Combo_Boss_Name, "青铜巨人");
            shown.append(MemoLines(*window));
        }
        // Both halves show the lower half's guide; the upper half's guide is the one shipped guide
        // no item names.
        QCOMPARE(shown[0], LoadResText("BOSS_HUANJING_WULINYIYUANXIA_QINGTONGJUREN", "txt"));
        QCOMPARE(shown[1], shown[0]);
        QVERIFY(!shown[0].isEmpty());
        QVERIFY(shown[0] != LoadResText("boss_huanjing_wulinyiyuanshang_qingtongjuren", "txt"));
    }

    // Each row gives one category's area list and detail lines, the area to pick, the expected
    // entries, guide names and view.
    void splittingAndCuttingRules_data() {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("area");
        QTest::addColumn<QStringList>("areaEntries");
        QTest::addColumn<QStringList>("nameEntries");
        QTest::addColumn<QList<QByteArray>>("guides");
        QTest::addColumn<QStringList>("view");
        using G = QList<QByteArray>;
        using V = QStringList;
        const QString tongshan = "【童山】铁臂熊";
        const QString jiaoye = "【郊野】獠牙猪王";
        // The area entry keeps its leading blank, yet the detail key "乙" still matches it.
        QTest::newRow("blank after a comma stays in the area label, lookup still finds it")
            << "甲, 乙" << "乙=巨熊|boss_wagang_tongshan" << 1 << QStringList{"甲", " 乙"}
            << QStringList{"全部", "巨熊"} << G{"boss_wagang_tongshan"} << V{tongshan, "——"};
        QTest::newRow("blank after a comma stays in the boss label")
            << "甲" << "甲=a|boss_wagang_tongshan, b|boss_wagang_jiaoye" << 0 << QStringList{"甲"}
            << QStringList{"全部", "a", " b"} << G{"boss_wagang_tongshan", "boss_wagang_jiaoye"}
            << V{tongshan, "——", jiaoye, "——"};
        // Blanks are not trimmed, so the guide lookup fails and the block's first line is empty.
        QTest::newRow("blank after the bar spoils the guide name")
            << "甲" << "甲=a| boss_wagang_tongshan" << 0 << QStringList{"甲"} << QStringList{"全部", "a"}
            << G{" boss_wagang_tongshan"} << V{"", "——"};
        QTest::newRow("a second bar stays in the guide name")
            << "甲" << "甲=a|boss_wagang_tongshan|b" << 0 << QStringList{"甲"} << QStringList{"全部", "a"}
            << G{"boss_wagang_tongshan|b"} << V{"", "——"};
        // No bar: the label is empty and the whole item is the guide name; mixed case still loads
        // the guide.
        QTest::newRow("an item without a bar is all guide, in any case")
            << "甲" << "甲=BOSS_Wagang_Tongshan" << 0 << QStringList{"甲"} << QStringList{"全部", ""}
            << G{"BOSS_Wagang_Tongshan"} << V{tongshan, "——"};
        // "a|" yields an empty guide name and an empty block.
        QTest::newRow("an item ending in a bar has an empty guide")
            << "甲" << "甲=a|,b|boss_wagang_jiaoye" << 0 << QStringList{"甲"} << QStringList{"全部", "a", "b"}
            << G{"", "boss_wagang_jiaoye"} << V{"", "——", jiaoye, "——"};
        // "甲,,乙," gives three areas: an empty inner item is kept and a trailing comma is dropped.
        QTest::newRow("an empty inner item stays, a final comma adds nothing")
            << "甲,,乙," << "甲=a|boss_wagang_tongshan,,b|boss_wagang_jiaoye," << 0
            << QStringList{"甲", "", "乙"} << QStringList{"全部", "a", "", "b"}
            << G{"boss_wagang_tongshan", "", "boss_wagang_jiaoye"} << V{tongshan, "——", "", "——", jiaoye, "——"};
        // The area "乙" has no detail key, so it lists only "全部" and shows nothing.
        QTest::newRow("an area label without a detail key has no bosses")
            << "甲,乙" << "甲=a|boss_wagang_tongshan" << 1 << QStringList{"甲", "乙"} << QStringList{"全部"} << G{}
            << V{};
        QTest::newRow("a misspelt guide name gives an empty guide")
            << "甲" << "甲=a|boss_wagang_nowhere" << 0 << QStringList{"甲"} << QStringList{"全部", "a"}
            << G{"boss_wagang_nowhere"} << V{"", "——"};
    }
    void splittingAndCuttingRules() {
        QFETCH(QString, root);
        QFETCH(QString, detail);
        QFETCH(int, area);
        QFETCH(QStringList, areaEntries);
        QFETCH(QStringList, nameEntries);
        QFETCH(QList<QByteArray>, guides);
        QFETCH(QStringList, view);
        auto window = NewWindow();
        // Every fixture has the single category "类".
        LoadFixture(*window, "[root]\n类=" + root + "\n[detail]\n" + detail + "\n");
        QCOMPARE(Entries(window->Combo_Boss_type), QStringList{"类"});
        QCOMPARE(Entries(window->Combo_Boss_area), areaEntries);
        Pick(window->Combo_Boss_area, area);
        QCOMPARE(Entries(window->Combo_Boss_Name), nameEntries);
        QCOMPARE(window->BossResNames[0][area], guides);
        QCOMPARE(ShortView(MemoLines(*window)), view);
        // Picking entry 1 must show the text LoadResText gives for the first guide name, even an
        // empty one.
        if (!guides.isEmpty()) {
            Pick(window->Combo_Boss_Name, 1);
            QCOMPARE(MemoLines(*window), LoadResText(guides[0], "txt"));
        }
        QVERIFY(boxes_.boxes.isEmpty());
    }

    void indexWithNothingToSelectLeavesTheTabEmpty_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("types");
        QTest::newRow("no categories") << "[detail]\n甲=a|boss_wagang_tongshan\n" << 0;
        QTest::newRow("a category without areas") << "[root]\n类=\n[detail]\n甲=a|boss_wagang_tongshan\n" << 1;
        // The category's value is a single control byte with no detail section.
        QTest::newRow("an area list that yields nothing") << "[root]\n类=\x01\n" << 1;
    }
    void indexWithNothingToSelectLeavesTheTabEmpty() {
        QFETCH(QString, ini);
        QFETCH(int, types);
        auto window = NewWindow();
        LoadFixture(*window, ini);
        QCOMPARE(window->Combo_Boss_type->count(), types);
        QCOMPARE(window->Combo_Boss_area->count(), 0);
        QCOMPARE(window->Combo_Boss_area->currentIndex(), -1);
        QCOMPARE(window->Combo_Boss_Name->count(), 0);
        QVERIFY(window->Memo_Boss->toPlainText().isEmpty());
        // Picking the only category still yields no bosses and an empty memo.
        if (types > 0) Pick(window->Combo_Boss_type, 0);
        QCOMPARE(window->Combo_Boss_Name->count(), 0);
        QVERIFY(window->Memo_Boss->toPlainText().isEmpty());
    }

    void failedCopyShowsTheMessageAndLeavesTheTabEmpty() {
        // The folder does not exist, so copying the index out fails.
        TForm_Main window(TestSettings(tmp_.filePath("no-such-folder")));
        // The map tab reports the same unwritable folder with a box of its own, after this one.
        QVERIFY(!boxes_.boxes.isEmpty());
        QCOMPARE(boxes_.boxes[0].kind, BoxKind::Information);
        QCOMPARE(boxes_.boxes[0].caption, QString("错误"));
        QCOMPARE(boxes_.boxes[0].text, QString("读取数据出错，请确认系统临时目录可写！"));
        // No categories are kept after the failure.
        QVERIFY(window.BossTypes.isEmpty());
        QCOMPARE(window.Combo_Boss_type->count(), 0);
        QCOMPARE(window.Combo_Boss_area->count(), 0);
        QCOMPARE(window.Combo_Boss_Name->count(), 0);
        QVERIFY(window.Memo_Boss->toPlainText().isEmpty());
    }
};

TQ_TEST_MAIN(TestBossTab)
#include "test_boss_tab.moc"
