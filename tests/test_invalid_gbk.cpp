// Invalid GBK in every text the content side reads: the boss index and a
// guide, the what's-new text, a combo table and the video table, the map,
// card and armour tables. The fixtures below stand in for the shipped
// resources of those names (registered ahead of them), and each holds bytes
// that are no GBK: 0xFF, a lead byte before a byte that cannot follow it
// (0x81 0x7F), and a lead byte at the end of a value or before a line end.
// The program starts, every tab and window fills, each bad sequence shows as
// U+FFFD (or "?" where a value is split first), and what is valid around it
// shows unchanged.
#include "arm.h"
#include "card.h"
#include "content_access.h"
#include "main.h"
#include "qt_gbk.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QTextStream>
#include <memory>

namespace {

const QString kBad = QStringLiteral("\uFFFD");

// GBK of a UTF-8 literal; the bad bytes are spliced in as escapes.
QByteArray G(const char* utf8) { return EncodeGbk(QString::fromUtf8(utf8)); }

struct Fixture {
    const char* stored;  // the resource it stands in for, as stored
    QByteArray bytes;
};

QList<Fixture> Fixtures(const QString& regionCaption) {
    return {
        {"INI/BOSS", G("[root]\r\n普通关卡=大草原,瓦岗") + "\xFF" + G("\r\n坏") + "\xFF" + G("类=") + "\xB0" +
                         G("\r\n[detail]\r\n大草原=铜山") + "\xFF" +
                         G("-熊|boss_wagang_tongshan,郊野-猪王|boss_wagang_jiaoye\r\n")},
        {"TXT/BOSS_WAGANG_TONGSHAN", G("第一行") + "\xB0\r\n\x81\x7F" + G("第二行\r\n末") + "\xFF"},
        {"TXT/WHATNEWS", G("V1.0") + "\xFF\r\n" + G("新") + "\xB0"},
        {"INI/LIANZHAO_JUJUE", G("[连招1") + "\xFF" + G("]\r\ntiming=近身") + "\xFF" + G("\r\nattack=巨阙") + "\xB0" +
                                   G("\r\nauthor=阿牛\r\n[连招2]\r\ntiming=远") + "\x81" + G("\r\nattack=镇岳\r\n")},
        {"INI/VIDEO", "[video]\r\nlianzhao_jujue=http://video.test/\xFFjujue\r\n"},
        {"INI/MAP", "[" + EncodeGbk(regionCaption) + G("]\r\n童山") + "\xFF" + G("=tongshan\r\n") + "\xB0" +
                        G("=mingcheng\r\n北邙山=beimangshan\r\n")},
        {"INI/CARD", G("[白色") + "\xFF" + G("卡片]\r\n僵尸") + "\xB0" + G("=jiangshi\r\n野狼=yelang\r\n")},
        {"INI/ARM_BANJIA", G("[25-35 (蓝)") + "\xFF" + G("]\r\n(蓝)布月") + "\x81" + G("=ban_lan_25buyue\r\n")},
    };
}

QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

}  // namespace

class InvalidGbkTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void bossTabShowsWhatDecodes();
    void aboutTabShowsWhatDecodes();
    void comboTabShowsWhatDecodes();
    void mapTabShowsWhatDecodes();
    void cardAndArmourWindowsShowWhatDecodes();

private:
    void RegisterFixtures();
    std::unique_ptr<TForm_Main> NewWindow();

    QTemporaryDir dir_;
    QString rccPath_;
    BoxRecorder boxes_;
};

// rcc packs the fixtures; they are registered before the program's own
// resources are registered again, so a lookup finds them first.
void InvalidGbkTest::RegisterFixtures() {
    const QString caption = TForm_Main(TestSettings(dir_.filePath("startup"))).RB_Map_1->text();
    QFile qrc(dir_.filePath("fixtures.qrc"));
    QVERIFY(qrc.open(QIODevice::WriteOnly));
    QTextStream out(&qrc);
    out << "<RCC><qresource prefix=\"/res\">\n";
    for (const Fixture& f : Fixtures(caption)) {
        const QString file = dir_.filePath(QString::fromLatin1(f.stored).replace('/', '_'));
        QFile data(file);
        QVERIFY(data.open(QIODevice::WriteOnly) && data.write(f.bytes) == f.bytes.size());
        out << "<file alias=\"" << f.stored << "\">" << file << "</file>\n";
    }
    out << "</qresource></RCC>\n";
    out.flush();
    qrc.close();
    const QString rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/rcc";
    rccPath_ = dir_.filePath("fixtures.rcc");
    QCOMPARE(QProcess::execute(rcc, {"--binary", "--no-compress", qrc.fileName(), "-o", rccPath_}), 0);
    Q_CLEANUP_RESOURCE(content);
    QVERIFY(QResource::registerResource(rccPath_));
    Q_INIT_RESOURCE(content);
}

void InvalidGbkTest::initTestCase() {
    QVERIFY(dir_.isValid() && QDir(dir_.path()).mkdir("temp"));
    RegisterFixtures();
    boxes_.boxes.clear();
}

void InvalidGbkTest::cleanupTestCase() { QResource::unregisterResource(rccPath_); }

std::unique_ptr<TForm_Main> InvalidGbkTest::NewWindow() {
    auto window = std::make_unique<TForm_Main>(TestSettings(dir_.filePath("temp")));
    window->show();
    return window;
}

void InvalidGbkTest::bossTabShowsWhatDecodes() {
    auto w = NewWindow();
    // Areas and items are split, so their bad bytes come back as GBK "?".
    QCOMPARE(Items(w->Combo_Boss_type), QStringList({"普通关卡", "坏" + kBad + "类"}));
    QCOMPARE(Items(w->Combo_Boss_area), QStringList({"大草原", "瓦岗?"}));
    QCOMPARE(Items(w->Combo_Boss_Name), QStringList({"全部", "铜山?-熊", "郊野-猪王"}));
    const QString all = w->Memo_Boss->toPlainText();
    QVERIFY2(all.startsWith("第一行" + kBad + "\n" + kBad + "\x7f第二行\n末" + kBad + "\n"), qPrintable(all));
    QVERIFY(all.contains(DecodeGbk(LoadResText("boss_wagang_jiaoye", "txt").value(0))));

    Pick(w->Combo_Boss_area, 1);  // an area that no detail key names
    QCOMPARE(Items(w->Combo_Boss_Name), QStringList({"全部"}));
    QVERIFY(w->Memo_Boss->toPlainText().isEmpty());
    Pick(w->Combo_Boss_type, 1);  // a category whose only area is one bad byte
    QCOMPARE(Items(w->Combo_Boss_area), QStringList({"?"}));
    QVERIFY(w->Memo_Boss->toPlainText().isEmpty());
    QVERIFY(boxes_.boxes.isEmpty());
}

void InvalidGbkTest::aboutTabShowsWhatDecodes() {
    auto w = NewWindow();
    QCOMPARE(w->Memo_WhatNews->toPlainText(), "V1.0" + kBad + "\n新" + kBad);
}

void InvalidGbkTest::comboTabShowsWhatDecodes() {
    auto w = NewWindow();
    QCOMPARE(Items(w->Combo_LianZhao_ZhaoShi), QStringList({"全部", "连招1" + kBad, "连招2"}));
    const QString all = w->RE_LianZhao->toPlainText();
    for (const QString& part : QStringList{"[连招1" + kBad + "]", "近身" + kBad, "巨阙" + kBad, "阿牛", "[连招2]",
                                           "远" + kBad, "镇岳"})
        QVERIFY2(all.contains(part), qPrintable(part));
    QCOMPARE(w->LianZhaoVideoUrl, "http://video.test/" + kBad + "jujue");

    Pick(w->Combo_LianZhao_ZhaoShi, 2);
    QVERIFY(w->RE_LianZhao->toPlainText().contains("远" + kBad));
    // A combo whose name holds a bad byte still finds its section.
    Pick(w->Combo_LianZhao_ZhaoShi, 1);
    QVERIFY(w->RE_LianZhao->toPlainText().startsWith("  [连招1" + kBad + "]"));
    QVERIFY(w->RE_LianZhao->toPlainText().contains("近身" + kBad));
    QVERIFY(boxes_.boxes.isEmpty());
}

void InvalidGbkTest::mapTabShowsWhatDecodes() {
    auto w = NewWindow();
    QCOMPARE(w->MapImages.size(), 3);
    QStringList captions;
    for (const QLabel* label : w->MapLabels) captions << label->text();
    QCOMPARE(captions, QStringList({"童山" + kBad, kBad, QStringLiteral("北邙山")}));
    for (const QLabel* picture : w->MapImages) QVERIFY(!picture->pixmap().isNull());
    QVERIFY(boxes_.boxes.isEmpty());
}

void InvalidGbkTest::cardAndArmourWindowsShowWhatDecodes() {
    auto w = NewWindow();
    w->PageControl1->setCurrentWidget(w->TabSheet_Card);
    QCOMPARE(Items(Form_Card->Combo_Card_type), QStringList({"白色" + kBad + "卡片"}));
    QCOMPARE(Items(Form_Card->ListBox_Card), QStringList({"僵尸" + kBad, QStringLiteral("野狼")}));
    QVERIFY(!Form_Card->Image_Card->pixmap().isNull());
    Form_Card->close();

    w->PageControl1->setCurrentWidget(w->TabSheet_arm);
    QCOMPARE(Form_Arm->Combo_Arm_Level->itemText(0), "25-35 (蓝)" + kBad);
    QCOMPARE(Items(Form_Arm->ListBox_Arm), QStringList({"(蓝)布月" + kBad}));
    QVERIFY(!Form_Arm->Image_Arm->pixmap().isNull());
    QVERIFY(boxes_.boxes.isEmpty());
}

TQ_TEST_MAIN(InvalidGbkTest)
#include "test_invalid_gbk.moc"
