// The map tab: region choice, tile layout, wheel and focus, failures, and the
// shipped map table and thumbnails.
#include "main.h"
#include "message_boxes.h"
#include "folders.h"
#include "profile_file.h"
#include "qt_gbk.h"
#include "resource_index.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>

namespace {

// The positions of one map tile's picture label and caption label; the defaulted == lets QCOMPARE
// compare whole layouts.
struct Tile {
    QPoint picture;
    QPoint caption;
    bool operator==(const Tile&) const = default;
};

// The main window with a temp folder of its own, on its map tab.
struct MapFixture {
    // Declared before form: members are initialised in declaration order, so tmp exists when
    // form's initializer reads tmp.path(), and it is destroyed only after form.
    QTemporaryDir tmp;
    std::unique_ptr<TForm_Main> form;

    MapFixture() : form(std::make_unique<TForm_Main>(TestSettings(tmp.path()))) {
        // Switches to page 2 before showing, so the first exposure is already on the map tab.
        form->PageControl1->setCurrentIndex(2);
        form->show();
        // A failed exposure only prints a warning; the test goes on with the window as it is.
        if (!QTest::qWaitForWindowExposed(form.get())) qWarning("map window not exposed");
    }

    // Looks up RB_Map_<number> inside the map tab; if there is no such button, the result is null.
    QRadioButton* Button(int number) const {
        return form->TabSheet_Map->findChild<QRadioButton*>(QStringLiteral("RB_Map_%1").arg(number));
    }
    QScrollBar* Bar() const { return form->ScrollBox_Map->verticalScrollBar(); }
    // The map tab's own temp files; the other tabs leave files of their own there.
    QStringList TempFiles() const {
        // An empty result means the map tab removed both of its temporary copies; a failed layout
        // can leave the ini copy behind.
        return QDir(tmp.path()).entryList({"tq_tools_map.ini", "uxtools_temp.jpg"}, QDir::Files);
    }

    // Pairs MapImages[k] with MapLabels[k] by index, for as many entries as there are captions.
    QList<Tile> Tiles() const {
        QList<Tile> tiles;
        for (qsizetype k = 0; k < form->MapLabels.size(); ++k)
            tiles.append({form->MapImages[k]->pos(), form->MapLabels[k]->pos()});
        return tiles;
    }

    // Sends a vertical wheel event at (50, 50) straight to the viewport; 120 is one notch.
    void Wheel(int angleDelta) const {
        const QPointF at(50, 50);
        QWheelEvent wheel(at, form->ScrollBox_Map->viewport()->mapToGlobal(at), QPoint(),
                          QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->ScrollBox_Map->viewport(), &wheel);
    }
};

// The next widget after w in the focus chain that Tab can reach.
QWidget* NextTabStop(QWidget* w) {
    // Checks the TabFocus bit, so widgets with StrongFocus or WheelFocus count as tab stops, while
    // ClickFocus and NoFocus widgets are skipped.
    do w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

// The JPEG frame kind (SOF0 baseline, SOF2 progressive) and whether a marker
// segment other than JFIF's APP0 comes before it.
struct JpegLayout {
    // 0xC0 or 0xC2 when a baseline or progressive frame header is found, and 0 when none is
    // reached.
    int frameMarker = 0;
    bool extraAppSegment = false;
};

JpegLayout ReadJpegLayout(const QByteArray& jpeg) {
    JpegLayout layout;
    // Starts at byte 2, just past the start-of-image marker. The walk stops at the first byte that
    // is not 0xFF, or when fewer than four bytes are left for a marker and its length.
    for (qsizetype at = 2; at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF;) {
        const int marker = uchar(jpeg[at + 1]);
        if (marker >= 0xC0 && marker <= 0xC2) {
            layout.frameMarker = marker;
            break;
        }
        // APP1 to APP15 (0xE1 to 0xEF) count as extra segments; JFIF's APP0 (0xE0) does not.
        if (marker >= 0xE1 && marker <= 0xEF) layout.extraAppSegment = true;
        // Skips the marker's two bytes plus the big-endian segment length, which includes its own
        // two bytes. An APP0 of length 0x0010 moves the position from 2 to 20.
        at += 2 + (uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]));
    }
    return layout;
}

struct ShippedTable {
    QTemporaryDir tmp;
    // Falls back to an empty array when the resource is not found.
    QByteArray bytes = resources::Find("ini", "map").value_or(QByteArray());
    // bytes is declared before file, so this lambda sees the loaded bytes when it writes them to
    // map.ini in the temp folder and hands the local path to ProfileFile.
    ProfileFile file{[this] {
        const QString path = tmp.filePath("map.ini");
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) out.write(bytes);
        return folders::LocalPath(path);
    }()};
};

}  // namespace

// Each test builds its own MapFixture, so no test reuses another's window or temp folder.
class TestMapTab : public QObject {
    Q_OBJECT
private slots:
    void startUpLaysOutWagang() {
        MapFixture f;
        QVERIFY(f.Button(1)->isChecked());
        // Two tiles in one row with pictures at x 20 and 170. Each caption sits 130 below its
        // picture and 28 to the right, which is the offset captionOffset gives a four-character
        // caption.
        const QList<Tile> expected = {{{20, 10}, {48, 140}}, {{170, 10}, {198, 140}}};
        QCOMPARE(f.Tiles(), expected);
        QCOMPARE(f.form->MapImages.size(), 2);
        QCOMPARE(f.form->MapLabels[0]->text(), QStringLiteral("瓦岗郊野"));
        QCOMPARE(f.form->MapLabels[1]->text(), QStringLiteral("瓦岗主营"));
        // Both are progressive JPEGs.
        for (QLabel* picture : f.form->MapImages) {
            QCOMPARE(picture->size(), QSize(125, 127));
            QCOMPARE(picture->pixmap().size(), QSize(125, 127));
        }
        // Object names are numbered from 0 by tile position.
        QCOMPARE(f.form->MapImages[1]->objectName(), QStringLiteral("Img_Dornavel_1"));
        QCOMPARE(f.form->MapLabels[1]->objectName(), QStringLiteral("Lab_Dornavel_1"));
        QVERIFY(f.TempFiles().isEmpty());
        // Two tiles fit in the box, so there is nothing to scroll.
        QCOMPARE(f.Bar()->maximum(), 0);
    }

    void tabOrder() {
        MapFixture f;
        QList<QWidget*> order = {f.form->ScrollBox_Map};
        // Tab goes through the buttons in number order except that 6 comes before 5.
        for (int number : {1, 2, 3, 4, 6, 5, 7, 8, 9}) order.append(f.Button(number));
        for (qsizetype i = 1; i < order.size(); ++i) QCOMPARE(NextTabStop(order[i - 1]), order[i]);
    }

    void regionLayout_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<QPoint>("lastPicture");
        // Pictures fill two columns at x 20 and 170, in rows 150 apart from y 10. Tile 6 of 7
        // falls in row 3, column 0, at (20, 460); tile 5 of 6 falls at (170, 310).
        QTest::newRow("中原, 7: last alone on the left") << 2 << 7 << QPoint(20, 460);
        QTest::newRow("扬州") << 3 << 6 << QPoint(170, 310);
        QTest::newRow("雁门关塞") << 4 << 8 << QPoint(170, 460);
        QTest::newRow("铁勒大草原") << 5 << 8 << QPoint(170, 460);
        QTest::newRow("圣域圣山") << 6 << 6 << QPoint(170, 310);
        QTest::newRow("敦煌西域") << 7 << 8 << QPoint(170, 460);
        QTest::newRow("天界大魔国") << 8 << 8 << QPoint(170, 460);
        QTest::newRow("幻境关卡, 5: last alone on the left") << 9 << 5 << QPoint(20, 310);
    }
    void regionLayout() {
        QFETCH(int, button);
        QFETCH(int, tiles);
        QFETCH(QPoint, lastPicture);
        MapFixture f;
        f.Button(button)->click();
        QCOMPARE(f.form->MapImages.size(), tiles);
        QCOMPARE(f.form->MapLabels.size(), tiles);
        QCOMPARE(f.form->MapImages.last()->pos(), lastPicture);
        // Each caption lies 130 below its picture.
        QCOMPARE(f.form->MapLabels.last()->y(), lastPicture.y() + 130);
        for (qsizetype k = 0; k < tiles; ++k) {
            // Names restart at 0 for every region, so they follow tile position, not how many
            // tiles were made before.
            QCOMPARE(f.form->MapImages[k]->objectName(), QStringLiteral("Img_Dornavel_%1").arg(k));
            QCOMPARE(f.form->MapLabels[k]->objectName(), QStringLiteral("Lab_Dornavel_%1").arg(k));
            QVERIFY(!f.form->MapImages[k]->pixmap().isNull());
        }
        QVERIFY2(f.TempFiles().isEmpty(), qPrintable(f.TempFiles().join(", ")));
        // At least three rows of tiles reach below the box, so a scroll range appears.
        QVERIFY(f.Bar()->maximum() > 0);
    }

    void eightPlacesFillFourRows() {
        MapFixture f;
        f.Button(8)->click();
        // Rows are 150 apart, and each row's captions sit 130 below its pictures.
        const QList<QPoint> pictures = {{20, 10},  {170, 10},  {20, 160}, {170, 160},
                                        {20, 310}, {170, 310}, {20, 460}, {170, 460}};
        const QList<int> captionTops = {140, 140, 290, 290, 440, 440, 590, 590};
        for (qsizetype k = 0; k < 8; ++k) {
            QCOMPARE(f.form->MapImages[k]->pos(), pictures[k]);
            QCOMPARE(f.form->MapLabels[k]->y(), captionTops[k]);
        }
        // QTRY_VERIFY polls, because the scroll bar may become visible only after the layout
        // settles.
        QTRY_VERIFY(f.Bar()->isVisible());
        // The last caption ends inside the content widget, so scrolling can bring it fully into
        // view.
        QVERIFY(f.form->MapLabels.last()->geometry().bottom() < f.form->ScrollBox_Map->widget()->height());
    }

    void nothingInTheBoxIsCut_data() {
        QTest::addColumn<int>("region");
        for (int number = 1; number <= 9; ++number) QTest::newRow(qPrintable(QString::number(number))) << number;
    }

    // Scrolled to its end, the box shows each caption with every row of ink
    // that the caption's text has drawn alone, and each picture whole.
    void nothingInTheBoxIsCut() {
        QFETCH(int, region);
        MapFixture f;
        f.Button(region)->click();
        // Scrolls to the end, where the last row of captions must be fully drawn.
        f.Bar()->setValue(f.Bar()->maximum());
        QWidget* viewport = f.form->ScrollBox_Map->viewport();
        // Lets the scroll take effect before the grab.
        QApplication::processEvents();
        // Converted to RGB32 so that the gray values can be compared pixel by pixel with the
        // reference image below.
        const QImage shown = f.form->ScrollBox_Map->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Offset of the viewport inside the scroll box (its frame), needed to turn viewport
        // coordinates into positions in the grab.
        const QPoint inBox = viewport->mapTo(f.form->ScrollBox_Map, QPoint(0, 0));
        for (QLabel* caption : f.form->MapLabels) {
            const QRect at(caption->mapTo(viewport, QPoint(0, 0)) + inBox, caption->size());
            if (at.bottom() < inBox.y()) continue;  // scrolled out of sight above
            // The text drawn on its own, with room below, as the label draws it.
            QImage alone(caption->width(), caption->height() + 8, QImage::Format_RGB32);
            alone.fill(Qt::white);
            QPainter painter(&alone);
            painter.setFont(caption->font());
            painter.setPen(Qt::black);
            painter.drawText(QRect(0, 0, caption->width(), caption->height()), int(caption->alignment()) | Qt::TextDontClip,
                             caption->text());
            painter.end();
            // The lowest row of the reference image with any pixel darker than gray 235; -1 if the
            // caption drew nothing.
            int lastInk = -1;
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x)
                    if (qGray(alone.pixel(x, y)) < 235) lastInk = y;
            QVERIFY(lastInk >= 0);
            const QRect viewArea(inBox, viewport->size());
            // That lowest row of ink must fall inside the visible viewport.
            QVERIFY2(viewArea.contains(QPoint(at.left(), at.top() + lastInk)),
                     qPrintable(QStringLiteral("%1: its row %2 lies outside the box").arg(caption->text()).arg(lastInk)));
            int inkOnLastRow = 0;
            // At least one dark pixel on the same row of the grab shows the row was actually drawn
            // and not clipped by the label or the box.
            for (int x = 0; x < at.width(); ++x) inkOnLastRow += qGray(shown.pixel(at.left() + x, at.top() + lastInk)) < 235;
            QVERIFY2(inkOnLastRow > 0, qPrintable(QStringLiteral("%1: its row %2 is not drawn").arg(caption->text()).arg(lastInk)));
        }
        const QRect content = f.form->ScrollBox_Map->widget()->rect();
        // Every picture lies wholly within the scrolled content widget.
        for (QLabel* picture : f.form->MapImages) QVERIFY(content.contains(picture->geometry()));
    }

    void anotherRegionReplacesTheTiles() {
        MapFixture f;
        f.Button(2)->click();
        QCOMPARE(f.form->MapImages.size(), 7);
        QVERIFY(f.Bar()->maximum() > 0);
        f.Button(1)->click();
        // Only four labels remain in the content widget, so the seven tiles of the previous region
        // were deleted, not just hidden.
        const QList<QLabel*> inBox = f.form->ScrollBox_Map->widget()->findChildren<QLabel*>();
        QCOMPARE(inBox.size(), 4);
        QStringList names;
        for (QLabel* tile : inBox) names.append(tile->objectName());
        names.sort();
        QCOMPARE(names, QStringList({"Img_Dornavel_0", "Img_Dornavel_1", "Lab_Dornavel_0", "Lab_Dornavel_1"}));
        QCOMPARE(f.Bar()->maximum(), 0);  // the range shrinks with the tiles
    }

    void shownRegionAgainReadsNothing() {
        MapFixture f;
        BoxRecorder boxes;
        // The QPointer becomes null if the label is deleted, which would show a reload.
        const QPointer<QLabel> first = f.form->MapImages[0];
        const FolderAway away(f.tmp.path());  // any read would fail and say so
        // Button 1 is already the checked region, so clicking it again must keep the same tile
        // objects and read nothing.
        f.Button(1)->click();
        QVERIFY(first);
        QCOMPARE(f.form->MapImages[0], first.data());
        QVERIFY(boxes.boxes.isEmpty());
    }

    void regionWithoutSectionClearsTheBox() {
        MapFixture f;
        BoxRecorder boxes;
        // The button's text picks the table section, so a caption that has no section leaves the
        // box empty without any message box.
        f.Button(9)->setText(QStringLiteral("无此地区"));
        f.Button(9)->click();
        QVERIFY(f.form->MapImages.isEmpty());
        QVERIFY(f.form->ScrollBox_Map->widget()->findChildren<QLabel*>().isEmpty());
        QVERIFY(boxes.boxes.isEmpty());
        QVERIFY(f.TempFiles().isEmpty());
    }

    void captionOffset_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("offset");
        // The offset follows the caption's GBK byte length: 4 bytes give 44, 5 or 6 give 36, 7 or
        // 8 give 28, and 9 or 10 give 36 again. For example, two Chinese characters plus "a" make
        // 5 bytes and give 36.
        QTest::newRow("two characters") << QStringLiteral("童山") << 44;
        QTest::newRow("three characters") << QStringLiteral("北邙山") << 36;
        QTest::newRow("four characters") << QStringLiteral("豫州边境") << 28;
        QTest::newRow("five characters") << QStringLiteral("云雾林秘境") << 36;
        QTest::newRow("ascii 4") << QStringLiteral("abcd") << 44;
        QTest::newRow("ascii 5") << QStringLiteral("abcde") << 36;
        QTest::newRow("ascii 6") << QStringLiteral("abcdef") << 36;
        QTest::newRow("ascii 7") << QStringLiteral("abcdefg") << 28;
        QTest::newRow("ascii 8") << QStringLiteral("abcdefgh") << 28;
        QTest::newRow("ascii 9") << QStringLiteral("abcdefghi") << 36;
        QTest::newRow("mixed 5 bytes") << QStringLiteral("童山a") << 36;
    }
    void captionOffset() {
        QFETCH(QString, caption);
        QFETCH(int, offset);
        MapFixture f;
        // Adds one tile with its picture at (170, 160) and a GBK-encoded caption; true means both
        // labels were made.
        QVERIFY(f.form->AddMapTile(f.form->ScrollBox_Map, 170, 160, "wagangzhuying", EncodeGbk(caption)));
        QLabel* label = f.form->MapLabels.last();
        QCOMPARE(label->text(), caption);
        // The caption lands at x = 170 plus the offset and y = 160 + 130 = 290.
        QCOMPARE(label->pos(), QPoint(170 + offset, 290));
        // Index 2, because the two start-up tiles already hold 0 and 1.
        QCOMPARE(label->objectName(), QStringLiteral("Lab_Dornavel_2"));
        // Fitted to its text, with the pixel row below that the face reaches.
        QCOMPARE(label->size(), label->sizeHint() + QSize(0, 1));
    }

    void wheel_data() {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<bool>("fromEnd");  // distance counted from the end, else from the top
        QTest::addColumn<int>("distance");
        const QList<int> pastTheEnd(40, -120);
        // Each whole notch moves the bar 25. A -240 delta in one event counts as two notches,
        // giving 50.
        QTest::newRow("one step down") << QList<int>{-120} << false << 25;
        QTest::newRow("three steps down") << QList<int>{-120, -120, -120} << false << 75;
        QTest::newRow("two steps in one event") << QList<int>{-240} << false << 50;
        // Three half notches make one and a half notches: the remainder is carried between events,
        // and only the whole notch scrolls, giving 25.
        QTest::newRow("half steps add up") << QList<int>{-60, -60, -60} << false << 25;
        QTest::newRow("up at the top stays at 0") << QList<int>{120, 120, 120} << false << 0;
        // Down 25, then up two notches, clamps at 0 instead of going negative.
        QTest::newRow("down, then more up") << QList<int>{-120, 240} << false << 0;
        // Forty notches down run past the end and clamp at the maximum.
        QTest::newRow("down past the end stays at the end") << pastTheEnd << true << 0;
        QTest::newRow("one up from the end") << (pastTheEnd + QList<int>{120}) << true << 25;
    }
    void wheel() {
        QFETCH(QList<int>, deltas);
        QFETCH(bool, fromEnd);
        QFETCH(int, distance);
        MapFixture f;
        // Region 8 gives eight tiles and so a vertical range to scroll.
        f.Button(8)->click();
        for (int delta : deltas) f.Wheel(delta);
        QCOMPARE(f.Bar()->value(), fromEnd ? f.Bar()->maximum() - distance : distance);
        // The wheel moves only the vertical bar.
        QCOMPARE(f.form->ScrollBox_Map->horizontalScrollBar()->value(), 0);
    }

    void mouseMoveFocusesTheScrollBox() {
        MapFixture f;
        f.Button(1)->setFocus();
        QCOMPARE(f.form->focusWidget(), f.Button(1));
        QWidget* viewport = f.form->ScrollBox_Map->viewport();
        const QPointF at(300, 250);  // below and right of the tiles
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // A plain mouse move over the empty part of the viewport takes focus from the radio button
        // to the scroll box.
        QApplication::sendEvent(viewport, &move);
        QCOMPARE(f.form->focusWidget(), f.form->ScrollBox_Map);
    }

    void failedTableCopyKeepsTheTiles() {
        MapFixture f;
        BoxRecorder boxes;
        const QList<QLabel*> before = f.form->MapImages;
        // With the temp folder made unusable, the table copy fails.
        const FolderAway away(f.tmp.path());
        f.Button(2)->click();
        // Exactly one information box is raised, with a fixed text and an error caption.
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].kind, BoxKind::Information);
        QCOMPARE(boxes.boxes[0].text, QStringLiteral("读取数据出错，请确认系统临时目录可写！"));
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("错误"));
        // The old tile objects stay in place, and button 2 stays checked even though its region
        // was not laid out.
        QCOMPARE(f.form->MapImages, before);
        QCOMPARE(f.form->MapLabels.size(), 2);
        QVERIFY(f.Button(2)->isChecked());
    }

    void unwritableThumbnailStopsTheLayout() {
        MapFixture f;
        BoxRecorder boxes;
        // A folder where the thumbnail's copy should go: the copy cannot be created.
        QVERIFY(QDir(f.tmp.path()).mkdir("uxtools_temp.jpg"));
        // The thumbnail copy fails for the first tile, so layout stops after that tile's picture
        // label exists but before its pixmap and caption are set.
        f.Button(8)->click();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].kind, BoxKind::Error);
        QVERIFY(boxes.boxes[0].text.startsWith(
            CannotCreateFileText(f.form->State().TempDir + "uxtools_temp.jpg", QString())));
        QCOMPARE(f.form->MapImages.size(), 1);
        QVERIFY(f.form->MapImages[0]->pixmap().isNull());
        QVERIFY(f.form->MapLabels.isEmpty());
        // The ini copy is left behind when the layout stops.
        QVERIFY(QFile::exists(f.form->State().TempDir + "tq_tools_map.ini"));

        // The next choice that succeeds frees the empty picture.
        QVERIFY(QDir(f.tmp.path()).rmdir("uxtools_temp.jpg"));
        const QPointer<QLabel> empty = f.form->MapImages[0];
        // A successful layout deletes the leftover empty picture and removes both temporary
        // copies.
        f.Button(1)->click();
        QVERIFY(!empty);
        QCOMPARE(f.form->MapImages.size(), 2);
        QCOMPARE(f.form->MapLabels.size(), 2);
        QVERIFY(f.TempFiles().isEmpty());
    }

    void missingThumbnail_data() {
        QTest::addColumn<QByteArray>("resName");
        QTest::newRow("names no resource") << QByteArray("nosuchplace");
        QTest::newRow("empty value") << QByteArray();
    }
    void missingThumbnail() {
        QFETCH(QByteArray, resName);
        MapFixture f;
        BoxRecorder boxes;
        // A resource name that cannot be found makes AddMapTile return false with one error box
        // naming it. The picture label is still added as the third image, but no caption is added.
        QVERIFY(!f.form->AddMapTile(f.form->ScrollBox_Map, 20, 160, resName, "童山"));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].kind, BoxKind::Error);
        QVERIFY(boxes.boxes[0].text.contains(QString::fromLatin1(resName)));
        QCOMPARE(f.form->MapImages.size(), 3);
        QCOMPARE(f.form->MapLabels.size(), 2);
        QCOMPARE(f.form->MapImages[2]->objectName(), QStringLiteral("Img_Dornavel_2"));
    }

    void shippedTableFormat() {
        ShippedTable t;
        // The table resource is exactly 1350 bytes.
        QCOMPARE(t.bytes.size(), 1350);
        // The table starts with an empty line followed by a section header.
        QVERIFY(t.bytes.startsWith("\r\n["));
        QVERIFY(!t.bytes.endsWith('\n') && !t.bytes.endsWith('\r'));
        // Equal CR and LF counts, together with every CR belonging to a CRLF, mean that each line
        // ends in CRLF with no bare CR or LF.
        QCOMPARE(t.bytes.count('\r'), t.bytes.count('\n'));
        QCOMPARE(t.bytes.count("\r"), t.bytes.count("\r\n"));
        QVERIFY(!t.bytes.contains("\r\n\r\n\r\n\r\n"));  // at most two empty lines in a row
        // At least one section header is preceded by two empty lines.
        QVERIFY(t.bytes.contains("\r\n\r\n\r\n["));
        // Keys are GBK bytes, and values are lower-case picture names.
        QVERIFY(t.bytes.contains("\r\n" + EncodeGbk(QStringLiteral("瓦岗主营")) + "=wagangzhuying\r\n"));
    }

    void shippedTableContent() {
        ShippedTable t;
        // Listed in file order, because ReadSections is compared with this list index by index.
        const QList<QPair<QString, int>> sections = {
            {"中原", 7}, {"圣域圣山", 6}, {"天界大魔国", 8}, {"幻境关卡", 5}, {"扬州", 6},
            {"敦煌西域", 8}, {"瓦岗", 2}, {"铁勒大草原", 8}, {"雁门关塞", 8}};
        const std::vector<std::string> names = t.file.ReadSections();
        QCOMPARE(int(names.size()), sections.size());
        QSet<QString> places;
        QSet<QByteArray> pictures;
        const QRegularExpression lowerAscii("^[a-z]+$");
        for (qsizetype i = 0; i < sections.size(); ++i) {
            QCOMPARE(DecodeGbk(QByteArray::fromStdString(names[i])), sections[i].first);
            const std::vector<std::string> keys = t.file.ReadSection(names[i]);
            QCOMPARE(int(keys.size()), sections[i].second);
            for (const std::string& key : keys) {
                const QString place = DecodeGbk(QByteArray::fromStdString(key));
                // Each place name has 2 to 5 characters, and its key holds exactly 2 GBK bytes per
                // character, so keys contain no ASCII characters.
                QVERIFY2(place.size() >= 2 && place.size() <= 5 && int(key.size()) == 2 * place.size(),
                         qPrintable(place));
                places.insert(place);
                const QByteArray picture = QByteArray::fromStdString(t.file.ReadString(names[i], key, ""));
                QVERIFY2(lowerAscii.match(QString::fromLatin1(picture)).hasMatch(), picture.constData());
                pictures.insert(picture);
            }
        }
        // The section counts add up to 7+6+8+5+6+8+2+8+8 = 58, so 58 distinct places and 58
        // distinct pictures mean that no place and no picture appears twice anywhere in the table.
        QCOMPARE(places.size(), 58);
        QCOMPARE(pictures.size(), 58);
        for (const char* place : {"童山", "悬廊", "禁地", "洺城", "北邙山", "豫州边境", "云雾林秘境", "神霄废阙上"})
            QVERIFY2(places.contains(QString::fromUtf8(place)), place);
    }

    void shippedThumbnails() {
        ShippedTable t;
        int withExtraSegment = 0;
        for (const std::string& section : t.file.ReadSections()) {
            for (const std::string& key : t.file.ReadSection(section)) {
                const QByteArray name = QByteArray::fromStdString(t.file.ReadString(section, key, ""));
                const auto jpeg = resources::Find("jpg", name);
                QVERIFY2(jpeg, name.constData());
                const JpegLayout layout = ReadJpegLayout(*jpeg);
                // Only the two start-up pictures are progressive (0xC2); all the others are
                // baseline (0xC0).
                const bool progressive = name == "wagangjiaoye" || name == "wagangzhuying";
                QCOMPARE(layout.frameMarker, progressive ? 0xC2 : 0xC0);
                // Each file begins with the start-of-image marker followed by a 16-byte JFIF APP0
                // segment.
                QVERIFY(jpeg->startsWith(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\0", 11)));
                withExtraSegment += layout.extraAppSegment;
                QImage image;
                QVERIFY2(image.loadFromData(*jpeg, "JPG"), name.constData());
                QCOMPARE(image.size(), QSize(125, 127));
            }
        }
        // At least one thumbnail has an APP1 to APP15 segment before its frame header.
        QVERIFY(withExtraSegment > 0);
    }
};

TQ_TEST_MAIN(TestMapTab)
#include "test_map_tab.moc"
