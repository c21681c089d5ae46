// The shipped combo and video tables: their encoding, shape and counts.
#include "content_access.h"
#include "qt_gbk.h"
#include "resource_index.h"
#include "test_support.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// The nine class tables, in the same order as the counts in comboTable_data.
const QList<QByteArray> kTables = {"lianzhao_jujue",  "lianzhao_jianke", "lianzhao_kuangdao",
                                   "lianzhao_shenfa", "lianzhao_yingzhan", "lianzhao_modao",
                                   "lianzhao_yaoshi", "lianzhao_nvle",   "lianzhao_cisha"};

// A missing resource gives an empty array, which VerifyText rejects.
QByteArray Resource(const QByteArray& name) { return resources::Find("ini", name).value_or(QByteArray()); }

// GBK text, CR LF line ends only, no byte-order mark.
void VerifyText(const QByteArray& bytes) {
    QVERIFY(!bytes.isEmpty());
    // These three bytes are the UTF-8 byte-order mark.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(!bytes.contains('\0'));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    // Decoding as GBK and encoding back must give the same bytes, with no character reported as
    // unmappable. The replacement-character check then catches byte sequences that are not valid
    // GBK.
    bool exact = true;
    QCOMPARE(EncodeGbk(DecodeGbk(bytes), &exact), bytes);
    QVERIFY(exact);
    QVERIFY(!DecodeGbk(bytes).contains(QChar::ReplacementCharacter));
}

// hasEquals tells "key=" with an empty value apart from a line with no '=' at all. For such a line
// the whole text is kept as key.
struct KeyLine {
    QByteArray key, value;
    bool hasEquals;
};

// The key lines of each section, as written (the order and the form of each).
QList<QPair<QByteArray, QList<KeyLine>>> Sections(const QByteArray& bytes) {
    QList<QPair<QByteArray, QList<KeyLine>>> sections;
    for (const QByteArray& line : SplitLines(bytes)) {
        if (line.startsWith('[')) {
            // Drops the first and last character, so "[连招1]" gives "连招1". Key lines before the
            // first section are skipped because sections is still empty.
            sections.append({line.mid(1, line.size() - 2), {}});
        } else if (!line.isEmpty() && !sections.isEmpty()) {
            const qsizetype eq = line.indexOf('=');
            // "attack=a + b" gives key "attack", value "a + b" and hasEquals true. A bare line
            // gives key = whole line, an empty value and hasEquals false.
            sections.last().second.append({eq < 0 ? line : line.left(eq), eq < 0 ? QByteArray() : line.mid(eq + 1), eq >= 0});
        }
    }
    return sections;
}

}  // namespace

class ComboContentTest : public QObject {
    Q_OBJECT
private slots:
    void comboTable_data();
    void comboTable();
    void comboFactsAcrossTables();
    void videoTable();
};

void ComboContentTest::comboTable_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("combos");
    // Combos per table, in kTables order. Their sum, 1+3+13+1+6+1+1+6+4 = 36, is the total checked
    // in comboFactsAcrossTables.
    const QList<int> counts = {1, 3, 13, 1, 6, 1, 1, 6, 4};
    for (int i = 0; i < kTables.size(); ++i) QTest::newRow(kTables[i]) << kTables[i] << counts[i];
}

void ComboContentTest::comboTable() {
    QFETCH(QByteArray, name);
    QFETCH(int, combos);
    // The resource index lists names in upper case.
    QVERIFY(resources::NamesOf("ini").contains(name.toUpper()));
    const QByteArray bytes = Resource(name);
    VerifyText(bytes);
    const auto sections = Sections(bytes);
    QCOMPARE(sections.size(), combos);
    for (int i = 0; i < sections.size(); ++i) {
        QCOMPARE(DecodeGbk(sections[i].first), QStringLiteral("连招%1").arg(i + 1));
        const QList<KeyLine>& keys = sections[i].second;
        QCOMPARE(keys.size(), 4);
        // Only checked as a prefix, because a timing line without '=' keeps its whole text as the
        // key.
        QVERIFY(keys[0].key.startsWith("timing"));
        QCOMPARE(keys[1].key, QByteArray("attack"));
        QCOMPARE(keys[2].key, QByteArray("author"));
        QCOMPARE(keys[3].key, QByteArray("video"));
        const QByteArray& attack = keys[1].value;
        QVERIFY(attack.size() <= 215);
        // Every move is non-empty and every '+' is written as " + ".
        for (const QByteArray& move : attack.split('+')) QVERIFY2(!move.trimmed().isEmpty(), attack.constData());
        QCOMPARE(attack.count(" + "), attack.count('+'));
    }
}

void ComboContentTest::comboFactsAcrossTables() {
    int combos = 0, videos = 0, emptyAuthors = 0, longestAttack = 0;
    QList<QByteArray> linesWithoutEquals;
    QSet<QByteArray> timings, attacks;
    for (const QByteArray& name : kTables) {
        for (const auto& section : Sections(Resource(name))) {
            ++combos;
            const QList<KeyLine>& keys = section.second;
            // Collects timing lines that have no '='. Their text is then taken from the key, so
            // they still count as distinct timings.
            if (!keys[0].hasEquals) linesWithoutEquals.append(name + ':' + keys[0].key);
            longestAttack = qMax(longestAttack, static_cast<int>(keys[1].value.size()));
            timings.insert(keys[0].hasEquals ? keys[0].value : keys[0].key);
            attacks.insert(keys[1].value);
            if (keys[2].value.isEmpty()) ++emptyAuthors;
            if (!keys[3].value.isEmpty()) ++videos;
        }
    }
    QCOMPARE(combos, 36);
    // Every combo is one of its own: its own situation and its own order of moves.
    QCOMPARE(timings.size(), 36);
    QCOMPARE(attacks.size(), 36);
    QCOMPARE(videos, 2);
    QCOMPARE(longestAttack, 215);
    QVERIFY(emptyAuthors > 0);
    QCOMPARE(linesWithoutEquals.size(), 1);
    QVERIFY(linesWithoutEquals[0].startsWith("lianzhao_kuangdao:timing"));
    // The exact byte size of the one table holding a timing line without '='.
    QCOMPARE(Resource("lianzhao_kuangdao").size(), 2922);
}

void ComboContentTest::videoTable() {
    QVERIFY(resources::NamesOf("ini").contains("VIDEO"));
    const QByteArray bytes = Resource("video");
    VerifyText(bytes);
    const auto sections = Sections(bytes);
    QCOMPARE(sections.size(), 1);
    QCOMPARE(sections[0].first, QByteArray("video"));
    QList<QByteArray> keys;
    int other = 0, suffixed = 0;
    const QRegularExpression form(
        R"(^http://[a-z0-9.]+/video/(pk|other)/20\d\d(0[1-9]|1[0-2])/\d{6}(_8)?\.shtml$)");
    for (const KeyLine& line : sections[0].second) {
        keys.append(line.key);
        const QString url = QString::fromLatin1(line.value);
        QVERIFY2(form.match(url).hasMatch(), qPrintable(url));
        other += url.contains("/video/other/");
        suffixed += url.contains("_8.shtml");
    }
    QList<QByteArray> sorted = kTables;
    std::sort(sorted.begin(), sorted.end());
    // The keys are exactly the nine table names in sorted order: one page per class table, with no
    // extras.
    QCOMPARE(keys, sorted);
    QCOMPARE(other, 1);
    QCOMPARE(suffixed, 1);
}

TQ_TEST_MAIN(ComboContentTest)
#include "test_combo_content.moc"
