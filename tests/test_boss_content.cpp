// The shipped boss-guide content: the index's shape and quirks, and the guide
// texts it names.
#include "content_access.h"
#include "folders.h"
#include "profile_file.h"
#include "qt_gbk.h"
#include "resource_index.h"
#include "test_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <iconv.h>

namespace {

// Whether the bytes decode without error in the given character set.
bool DecodesAs(const char* charset, const QByteArray& bytes) {
    // An unknown character set makes iconv_open return (iconv_t)-1, and the bytes then count as
    // not decodable.
    iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    QByteArray in = bytes;
    // Four output bytes per input byte, plus four, leaves room for any UTF-8 result, so a failure
    // means a bad or incomplete sequence and not a full buffer.
    QByteArray out(bytes.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    // Success needs both a non-error return and every input byte consumed, so a truncated trailing
    // sequence also fails.
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(cd);
    return ok;
}

// Every LF is preceded by a CR, and every CR but `extraCrs` is followed by an LF.
bool HasCrLfLineEnds(const QByteArray& text, int extraCrs = 0) {
    // The count test comes first: "a\r\r\nb\r\n" has 3 CRs and 2 LFs, so it passes only with
    // extraCrs 1. The loop then requires a CR before each LF, which leaves exactly extraCrs CRs
    // with no LF after them.
    if (text.count('\r') != text.count('\n') + extraCrs) return false;
    // Walks each LF in turn; an LF at offset 0 has no byte before it and fails.
    for (qsizetype i = text.indexOf('\n'); i >= 0; i = text.indexOf('\n', i + 1))
        if (i == 0 || text.at(i - 1) != '\r') return false;
    return true;
}

// Turns a UTF-8 literal into GBK bytes so it can be compared with the raw bytes read from the
// index.
QByteArray Gbk(const char* utf8) { return EncodeGbk(QString::fromUtf8(utf8)); }

// Raw pieces of the shipped index: GBK key bytes of [root] with one area list per key in the same
// order, the keys of [detail], all detail values flattened in key order, and the byte length of
// the longest value read.
struct ShippedIndex {
    std::vector<std::string> sections;
    QList<QByteArray> types;
    QList<QList<QByteArray>> areas;
    QList<QByteArray> detailKeys;
    QList<QByteArray> items;
    qsizetype longestValue = 0;
};

// Extracts the boss/ini resource into the folder and reads it back; if extraction fails the
// returned index is empty.
ShippedIndex ReadShippedIndex(const QString& folder) {
    const QString path = folder + "/boss.ini";
    ShippedIndex index;
    if (!ExtractResToFile("boss", "ini", path)) return index;
    const ProfileFile ini(folders::LocalPath(path));
    index.sections = ini.ReadSections();
    // Records the raw value length before decoding, then splits the decoded value on commas.
    auto value = [&](const char* section, const std::string& key) {
        const QByteArray v = QByteArray::fromStdString(ini.ReadString(section, key, ""));
        index.longestValue = qMax(index.longestValue, v.size());
        return SplitString(DecodeGbk(v), ",");
    };
    for (const std::string& type : ini.ReadSection("root")) {
        index.types.append(QByteArray::fromStdString(type));
        index.areas.append(value("root", type));
    }
    for (const std::string& key : ini.ReadSection("detail")) {
        index.detailKeys.append(QByteArray::fromStdString(key));
        index.items += value("detail", key);
    }
    return index;
}

// Text after the first bar, or the whole item when there is none: "a|x" gives "x", "x" gives "x",
// "a|" gives "".
QByteArray GuideOf(const QByteArray& item) {
    const qsizetype bar = item.indexOf('|');
    return bar < 0 ? item : item.mid(bar + 1);
}

// Only txt resources whose names start with uppercase "BOSS_"; the prefix test is case-sensitive.
QList<QByteArray> GuideNames() {
    QList<QByteArray> names;
    for (const QByteArray& name : resources::NamesOf("txt"))
        if (name.startsWith("BOSS_")) names.append(name);
    return names;
}

}  // namespace

class TestBossContent : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

private slots:
    void indexHasItsCategoriesAndAreas() {
        const ShippedIndex index = ReadShippedIndex(tmp_.path());
        // Both sections, in this order and no others.
        QCOMPARE(index.sections, std::vector<std::string>({"root", "detail"}));
        QCOMPARE(index.types, QList<QByteArray>({Gbk("普通关卡"), Gbk("幻境关卡"), Gbk("日常任务")}));
        QCOMPARE(index.areas[0].size(), 7);
        QCOMPARE(index.areas[1].size(), 7);
        QCOMPARE(index.areas[2].size(), 5);
        QCOMPARE(index.areas[0].first(), Gbk("瓦岗、中原"));
        QCOMPARE(index.areas[0].last(), Gbk("大魔国"));
        // The detail keys must equal every area label in category order, so each area has exactly
        // one detail key.
        QCOMPARE(index.detailKeys, index.areas[0] + index.areas[1] + index.areas[2]);
        QVERIFY(index.longestValue <= 380);
        // At least one area label contains "·" and one contains "、", so neither character splits a
        // label.
        bool areaDot = false, areaComma = false;
        for (const auto& list : index.areas)
            for (const QByteArray& area : list) {
                areaDot |= area.contains(Gbk("·"));
                areaComma |= area.contains(Gbk("、"));
            }
        QVERIFY(areaDot && areaComma);
    }

    void indexItemsNameExistingGuides() {
        const ShippedIndex index = ReadShippedIndex(tmp_.path());
        QCOMPARE(index.items.size(), 102);
        QSet<QByteArray> named;
        int withGuide = 0;
        bool labelDash = false, labelDot = false;
        for (const QByteArray& item : index.items) {
            const QByteArray guide = GuideOf(item);
            // Text before the first bar; empty when the item has no bar.
            const QByteArray label = item.left(item.indexOf('|') < 0 ? 0 : item.indexOf('|'));
            labelDash |= label.contains('-');
            labelDot |= label.contains(Gbk("·"));
            // An item ending in a bar has no guide and is only counted as an item: 102 items, 101
            // with a guide.
            if (guide.isEmpty()) continue;
            ++withGuide;
            named.insert(guide);
            // Index guide names are lowercase while shipped names start with "BOSS_", yet
            // resources::Find must still find each one.
            QCOMPARE(guide, guide.toLower());
            QVERIFY2(resources::Find("txt", guide).has_value(), guide.constData());
        }
        QCOMPARE(withGuide, 101);
        // 101 guide names but only 100 distinct ones, so one guide is named twice.
        QCOMPARE(named.size(), 100);
        QVERIFY(labelDash && labelDot);

        QSet<QByteArray> unnamed;
        for (const QByteArray& name : GuideNames())
            if (!named.contains(name.toLower())) unnamed.insert(name);
        QCOMPARE(unnamed, QSet<QByteArray>({"BOSS_HUANJING_WULINYIYUANSHANG_QINGTONGJUREN"}));
    }

    void indexFileIsGbkWithCrLfAndOneCrCrLf() {
        const QByteArray text = *resources::Find("ini", "boss");
        QVERIFY(!text.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!text.contains('\0'));
        QVERIFY(DecodesAs("GBK", text));
        // Exactly one CR in the index is not followed by an LF.
        QVERIFY(HasCrLfLineEnds(text, 1));
        // Offset of the first byte of the line holding "普通关卡=".
        const qsizetype plain = text.indexOf("\r\n" + Gbk("普通关卡=")) + 2;
        // The first CR from that line's start must be the stray one, so that line ends in CR CR LF
        // and no earlier line does.
        QCOMPARE(text.indexOf("\r\r\n"), text.indexOf('\r', plain));
    }

    void guideGroupsHaveTheirCounts_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("count");
        // Counts are written as text and converted with toInt when the rows are added.
        const char* groups[][2] = {{"WAGANG", "11"},   {"YANGZHOU", "10"}, {"GUANSAI", "8"}, {"DACAOYUAN", "8"},
                                   {"SHENGYU", "6"},   {"XIYU", "8"},      {"DAMOGUO", "8"}};
        for (const auto& group : groups)
            QTest::newRow(group[0]) << QString("^BOSS_%1_[A-Z]+$").arg(group[0]) << QByteArray(group[1]).toInt();
        // The area part must end in SHANG or XIA, followed by the boss part.
        QTest::newRow("HUANJING") << "^BOSS_HUANJING_[A-Z]+(SHANG|XIA)_[A-Z]+$" << 27;
        QTest::newRow("RICHANG") << "^BOSS_RICHANG_[A-Z]+_[A-Z]+$" << 15;
        // Unanchored prefix counts every guide; 11+10+8+8+6+8+8+27+15 = 101, so the groups cover
        // all of them.
        QTest::newRow("all") << "^BOSS_" << 101;
    }
    void guideGroupsHaveTheirCounts() {
        QFETCH(QString, pattern);
        QFETCH(int, count);
        const QRegularExpression shape(pattern);
        int matching = 0;
        for (const QByteArray& name : GuideNames()) matching += shape.match(QString::fromLatin1(name)).hasMatch();
        QCOMPARE(matching, count);
    }

    void guidesAreGbkTextsOfTheirShape() {
        const QList<QByteArray> markers = {Gbk("注："), Gbk("技能1："), Gbk("应对方法："), Gbk("打法：")};
        QSet<QByteArray> texts;
        int outsideGb2312 = 0, withFinalBreak = 0;
        for (const QByteArray& name : GuideNames()) {
            const QByteArray text = *resources::Find("txt", name);
            // Byte-size bounds on each guide.
            QVERIFY2(text.size() >= 189 && text.size() <= 1877, name.constData());
            QVERIFY2(DecodesAs("GBK", text), name.constData());
            QVERIFY2(HasCrLfLineEnds(text), name.constData());
            QVERIFY(!text.contains('\0'));
            const QList<QByteArray> lines = SplitLines(text);
            QVERIFY(lines.size() >= 2);
            int marked = 0;
            for (const QByteArray& marker : markers) {
                // No guide's first line starts with a marker, and some later line must.
                QVERIFY(!lines[0].startsWith(marker));
                for (const QByteArray& line : lines.mid(1)) marked += line.startsWith(marker);
            }
            QVERIFY2(marked > 0, name.constData());
            // At least one guide decodes as GBK but not as GB2312.
            outsideGb2312 += !DecodesAs("GB2312", text);
            // Some guides end with CRLF and some do not.
            withFinalBreak += text.endsWith("\r\n");
            texts.insert(text);
        }
        // 101 distinct texts: no two guides share the same content.
        QCOMPARE(texts.size(), 101);
        QVERIFY(outsideGb2312 > 0);
        QVERIFY(withFinalBreak > 0 && withFinalBreak < 101);
    }
};

TQ_TEST_MAIN(TestBossContent)
#include "test_boss_content.moc"
