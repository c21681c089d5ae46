// The shipped content as a whole: how many resources of each kind, how large
// they are together, and the picture format every JPG keeps.
#include "resource_index.h"
#include "test_support.h"

#include <QSet>

namespace {

struct JpegFacts {
    // The value -1 remains when no JFIF APP0 segment of major version 1 is found. A frameMarker of
    // 0 remains when no SOF0 to SOF2 header is reached.
    int jfifMinor = -1;  // JFIF version 1.xx
    int frameMarker = 0;
    int precision = 0;
    int components = 0;
    bool subsampled = false;
};

// Reads the JFIF header and the frame header from the markers ahead of the image data.
JpegFacts ReadJpegFacts(const QByteArray& jpeg) {
    JpegFacts facts;
    // Reads past the end give -1. That never equals 0xFF, so the loop stops on truncated data.
    auto byte = [&](qsizetype at) { return at < jpeg.size() ? int(uchar(jpeg[at])) : -1; };
    if (byte(0) != 0xFF || byte(1) != 0xD8) return facts;
    for (qsizetype at = 2; byte(at) == 0xFF;) {
        const int marker = byte(at + 1);
        // The segment length is big-endian and counts its own two bytes. For example, an APP0 at
        // offset 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
        const int length = byte(at + 2) << 8 | byte(at + 3);
        if (marker == 0xE0 && jpeg.mid(at + 4, 5) == QByteArray("JFIF\0", 5) && byte(at + 9) == 1)
            facts.jfifMinor = byte(at + 10);
        if (marker >= 0xC0 && marker <= 0xC2) {
            facts.frameMarker = marker;
            facts.precision = byte(at + 4);
            facts.components = byte(at + 9);
            // Each component takes 3 bytes starting at at+10, and its sampling byte is the second
            // one. Any value other than 0x11 (1x1) marks subsampling.
            for (int c = 0; c < facts.components; ++c) facts.subsampled |= byte(at + 11 + 3 * c) != 0x11;
            break;
        }
        at += 2 + length;
    }
    return facts;
}

qint64 BytesOf(const QByteArray& kind) {
    qint64 bytes = 0;
    // Each listed name is assumed to be found, because Find's result is dereferenced without a
    // check.
    for (const QByteArray& name : resources::NamesOf(kind)) bytes += resources::Find(kind, name)->size();
    return bytes;
}

}  // namespace

class TestContentInventory : public QObject {
    Q_OBJECT
private slots:
    void eachKindHasItsCountAndAboutItsSize_data() {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("ini") << QByteArray("ini") << 18 << qint64(22109);
        QTest::newRow("txt") << QByteArray("txt") << 102 << qint64(67861);
        QTest::newRow("jpg") << QByteArray("jpg") << 280 << qint64(11423634);
    }
    void eachKindHasItsCountAndAboutItsSize() {
        QFETCH(QByteArray, kind);
        QFETCH(int, count);
        QFETCH(qint64, bytes);
        QCOMPARE(resources::NamesOf(kind).size(), count);
        // The shipped content is the project's own: as large as the inventory within 3 %.
        const qint64 shipped = BytesOf(kind);
        // The tolerance is 3 % of the inventory. For ini, 22109 * 3 / 100 allows about 663 bytes
        // either way.
        QVERIFY2(qAbs(shipped - bytes) * 100 <= bytes * 3, QByteArray::number(shipped));
    }

    void everyPictureIsAnEightBitYCbCrJfifWithoutSubsampling() {
        QSet<QByteArray> progressive;
        for (const QByteArray& name : resources::NamesOf("jpg")) {
            const JpegFacts facts = ReadJpegFacts(*resources::Find("jpg", name));
            QVERIFY2(facts.jfifMinor == 1 || facts.jfifMinor == 2, name);
            QVERIFY2(facts.frameMarker == 0xC0 || facts.frameMarker == 0xC2, name);
            QCOMPARE(facts.precision, 8);
            QCOMPARE(facts.components, 3);
            QVERIFY2(!facts.subsampled, name);
            if (facts.frameMarker == 0xC2) progressive.insert(name);
        }
        // Exactly these two pictures use the progressive frame 0xC2. All the others use baseline
        // 0xC0.
        QCOMPARE(progressive, QSet<QByteArray>({"WAGANGJIAOYE", "WAGANGZHUYING"}));
    }
};

TQ_TEST_MAIN(TestContentInventory)
#include "test_content_inventory.moc"
