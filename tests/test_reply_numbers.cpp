// The numbers the start-up workers read from the servers' replies.
#include "reply_numbers.h"

#include <QTest>

#include <optional>

// Lets a column hold an optional count, so "no number" can be a row's expected value.
Q_DECLARE_METATYPE(std::optional<qint32>)

class ReplyNumbersTest : public QObject {
    Q_OBJECT
private slots:
    void readsVersions_data();
    void readsVersions();
    void readsCounts_data();
    void readsCounts();
};

// VersionFromText gives -1.0 for text it can't read as a version. The whole text must be a finite
// number, with nothing before or after it.
void ReplyNumbersTest::readsVersions_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("version");
    QTest::newRow("decimal") << QByteArray("1.1") << 1.1;
    QTest::newRow("whole") << QByteArray("2") << 2.0;
    QTest::newRow("empty") << QByteArray() << -1.0;
    QTest::newRow("letters") << QByteArray("abc") << -1.0;
    // A line end left on the text rejects the whole reply rather than being trimmed.
    QTest::newRow("trailing line break") << QByteArray("1.1\r") << -1.0;
    QTest::newRow("leading blank") << QByteArray(" 1.1") << -1.0;
    QTest::newRow("not finite") << QByteArray("nan") << -1.0;
    // 1e999 overflows a double, so it is refused like text that isn't a number.
    QTest::newRow("out of range") << QByteArray("1e999") << -1.0;
}

void ReplyNumbersTest::readsVersions() {
    QFETCH(QByteArray, text);
    QFETCH(double, version);
    // QCOMPARE compares doubles fuzzily, so 1.1 read from text matches the literal.
    QCOMPARE(VersionFromText(text.toStdString()), version);
}

// CountFromText accepts leading blanks and one sign but nothing after the digits, and gives no
// value outside the qint32 range.
void ReplyNumbersTest::readsCounts_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<std::optional<qint32>>("count");
    QTest::newRow("plain") << QByteArray("1234") << std::optional<qint32>(1234);
    QTest::newRow("leading blanks") << QByteArray("  7") << std::optional<qint32>(7);
    QTest::newRow("plus sign") << QByteArray("+7") << std::optional<qint32>(7);
    QTest::newRow("minus sign") << QByteArray("-7") << std::optional<qint32>(-7);
    // The lowest qint32 is accepted; in "above the range", 2147483648, one more than the highest,
    // gives no value.
    QTest::newRow("lowest") << QByteArray("-2147483648") << std::optional<qint32>(INT32_MIN);
    QTest::newRow("above the range") << QByteArray("2147483648") << std::optional<qint32>();
    QTest::newRow("two signs") << QByteArray("+-7") << std::optional<qint32>();
    QTest::newRow("trailing line break") << QByteArray("7\n") << std::optional<qint32>();
    QTest::newRow("empty") << QByteArray() << std::optional<qint32>();
    QTest::newRow("blanks only") << QByteArray("  ") << std::optional<qint32>();
}

void ReplyNumbersTest::readsCounts() {
    QFETCH(QByteArray, body);
    QFETCH(std::optional<qint32>, count);
    QCOMPARE(CountFromText(body), count);
}

QTEST_GUILESS_MAIN(ReplyNumbersTest)
#include "test_reply_numbers.moc"
