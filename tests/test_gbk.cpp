// The GBK codec: round trips, characters beyond GB2312, and bad bytes.
#include "gbk.h"
#include "qt_gbk.h"
#include <QTemporaryDir>
#include <QTest>

// Each case is one QtTest slot, and each _data slot fills the rows its slot of the same name
// fetches.
class GbkTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrips_data();
    void roundTrips();
    void invalidBytesBecomeReplacementCharacters_data();
    void invalidBytesBecomeReplacementCharacters();
    void unrepresentableCharactersAreFlagged();
};

void GbkTest::roundTrips_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("gbk");
    QTest::newRow("ascii") << "abc 123" << QByteArray("abc 123");
    QTest::newRow("GB2312") << "瓦岗" << QByteArray("\xCD\xDF\xB8\xDA");
    QTest::newRow("beyond GB2312") << "亅" << QByteArray("\x81\x7C");
    QTest::newRow("dash rule") << "——" << QByteArray("\xA1\xAA\xA1\xAA");
    QTest::newRow("full-width colon") << "使用量：" << QByteArray("\xCA\xB9\xD3\xC3\xC1\xBF\xA3\xBA");
    QTest::newRow("empty") << "" << QByteArray();
}

// Each row is checked both ways. EncodeGbk must give exactly the row's bytes and report an exact
// encoding, and DecodeGbk on those bytes must give the text back. The empty row checks that
// nothing in gives nothing out, with the flag still set.
void GbkTest::roundTrips() {
    QFETCH(QString, text);
    QFETCH(QByteArray, gbk);
    // The flag starts false, so the check shows that EncodeGbk sets it rather than leaving it as
    // it was.
    bool exact = false;
    QCOMPARE(EncodeGbk(text, &exact), gbk);
    QVERIFY(exact);
    QCOMPARE(DecodeGbk(gbk), text);
}

void GbkTest::invalidBytesBecomeReplacementCharacters_data() {
    QTest::addColumn<QByteArray>("gbk");
    QTest::addColumn<QString>("text");
    QTest::newRow("lone lead byte at end") << QByteArray("ab\xCD") << QString("ab\uFFFD");
    // The lead byte becomes one replacement character, and the blank after it is not swallowed as
    // its second byte but decoded on its own.
    QTest::newRow("lead byte before a blank keeps the blank") << QByteArray("\xCD" " a") << QString("\uFFFD" " a");
    QTest::newRow("0xFF") << QByteArray("\xFF" "x") << QString("\uFFFD" "x");
    QTest::newRow("good text after bad byte") << QByteArray("\xFF\xCD\xDF") << QString("\uFFFD瓦");
}

void GbkTest::invalidBytesBecomeReplacementCharacters() {
    QFETCH(QByteArray, gbk);
    QFETCH(QString, text);
    QCOMPARE(DecodeGbk(gbk), text);
}

void GbkTest::unrepresentableCharactersAreFlagged() {
    // The flag starts true here, so only the encoder can clear it.
    bool exact = true;
    // A character with no GBK form is written as "?" and clears the flag, while the letters around
    // it come through unchanged.
    QCOMPARE(EncodeGbk(QString::fromUtf8("a😀b"), &exact), QByteArray("a?b"));
    QVERIFY(!exact);
    exact = true;
    // The std::string path takes UTF-8. A sequence cut off at the end is likewise written as "?"
    // and clears the flag.
    QCOMPARE(QByteArray::fromStdString(gbk::FromUtf8("x\xC3", &exact)), QByteArray("x?"));
    QVERIFY(!exact);
}

QTEST_GUILESS_MAIN(GbkTest)
#include "test_gbk.moc"
