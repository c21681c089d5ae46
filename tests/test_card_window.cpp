// The card window: the cascade from category to picture, its temp files,
// showing and hiding against the main window, and its failures.
#include "test_support.h"

#include "card.h"
#include "content_access.h"
#include "main.h"
#include "qt_gbk.h"
#include "resource_index.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <memory>

namespace {

// Names of the two copies the card window writes into the session's temp folder: the card table
// and the picture being shown. Tests put a directory at these paths to make a write fail.
const char kTableCopy[] = "tq_tools_card.ini";
const char kPictureCopy[] = "tq_tools_card.jpg";

// Brings both sides to one pixel format, so that a picture decoded from the resources and one read
// back from the label compare equal pixel by pixel whatever format each was stored in.
QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// A name with no JPEG resource gives a null image, so comparing against it fails instead of
// crashing.
QImage ResourcePicture(const QByteArray& name) {
    const auto bytes = resources::Find("jpg", name);
    return bytes ? Rgb(QImage::fromData(*bytes, "jpg")) : QImage();
}

// Reads the picture back through the label's pixmap; an unset pixmap gives a null image, which
// tests use to mean nothing is shown.
QImage ShownPicture() { return Rgb(Form_Card->Image_Card->pixmap().toImage()); }

// One run of the program: a main window of its own temp folder, shown.
struct Session {
    // Declared before main, so it exists when main's constructor takes its path. Members are
    // destroyed in reverse order, so it also outlives the window.
    QTemporaryDir tmp;
    // Message boxes raised during the session are collected here; tests check its boxes list
    // instead of seeing dialogs.
    BoxRecorder recorder;
    std::unique_ptr<TForm_Main> main;

    // Works only because tmp and recorder come before main in declaration order.
    Session() : main(StartWindow<TForm_Main>(tmp.path())) {}

    // Full path of a file inside this session's temp folder, used to check the card window's
    // copies.
    QString Temp(const char* name) const { return tmp.filePath(QString::fromLatin1(name)); }
    // The user chooses the tab "卡片查询".
    void OpenCardTab() const { main->PageControl1->setCurrentWidget(main->TabSheet_Card); }
};

}  // namespace

class TestCardWindow : public QObject {
    Q_OBJECT
private slots:
    void firstOpeningShowsTheFirstCardOfTheFirstCategory();
    void changeOfCategoryStartsAtItsFirstCard_data();
    void changeOfCategoryStartsAtItsFirstCard();
    void selectionsSetByCodeFireNothing();
    void closingShowsTheMainWindowAndReopeningKeepsEverything();
    void everyCardOfTheShippedTableShowsItsPicture();
    void shippedTableIsGbkWithCrLfAndOneEmptyLineBetweenSections();
    void failedTableCopyGivesOneMessageAndAnEmptyWindow();
    void pictureFailureKeepsThePreviousPicture_data();
    void pictureFailureKeepsThePreviousPicture();
    void pictureFailureWhileCreatingLeavesTheTableCopy();
    void emptyTableOrCategoryShowsNothing_data();
    void emptyTableOrCategoryShowsNothing();
};

// The window exists only after the tab is first chosen. It replaces the main window on screen, and
// it is fixed in size: the minimum equals the maximum and there is no maximize button.
void TestCardWindow::firstOpeningShowsTheFirstCardOfTheFirstCategory() {
    Session s;
    QVERIFY(!Form_Card);
    s.OpenCardTab();

    QVERIFY(Form_Card);
    QVERIFY(Form_Card->isVisible());
    QVERIFY(!s.main->isVisible());
    // The main window's page control is back on its first tab, not left on the card tab.
    QCOMPARE(s.main->PageControl1->currentIndex(), 0);
    QCOMPARE(Form_Card->windowTitle(), QStringLiteral("卡片查询"));
    QCOMPARE(Form_Card->size(), QSize(468, 423));
    QCOMPARE(Form_Card->minimumSize(), Form_Card->maximumSize());
    QVERIFY(!(Form_Card->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(Form_Card->Image_Card->geometry(), QRect(152, 8, 313, 411));

    const QStringList categories = {"白色卡片属性", "白色卡片套组合效果", "绿色卡片属性", "绿色卡片套组合效果",
                                    "紫色变身卡片属性"};
    QCOMPARE(Form_Card->Combo_Card_type->count(), categories.size());
    for (int i = 0; i < categories.size(); ++i) QCOMPARE(Form_Card->Combo_Card_type->itemText(i), categories[i]);
    QCOMPARE(Form_Card->Combo_Card_type->currentIndex(), 0);
    QCOMPARE(Form_Card->ListBox_Card->count(), 40);
    QCOMPARE(Form_Card->ListBox_Card->currentRow(), 0);
    QCOMPARE(ShownPicture(), ResourcePicture(Form_Card->CardResNames[0][0]));

    // Neither copy is left behind after the first picture is shown; compare
    // pictureFailureWhileCreatingLeavesTheTableCopy.
    QVERIFY(!QFile::exists(s.Temp(kTableCopy)));
    QVERIFY(!QFile::exists(s.Temp(kPictureCopy)));
    QVERIFY(s.recorder.boxes.isEmpty());
}

void TestCardWindow::changeOfCategoryStartsAtItsFirstCard_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("firstCard");
    // Columns are the category index, its number of cards and the text of its first card. The
    // counts add up to 40+10+12+4+1 = 67, the total checked in
    // everyCardOfTheShippedTableShowsItsPicture.
    QTest::newRow("白色卡片属性") << 0 << 40 << "僵尸";
    QTest::newRow("白色卡片套组合效果") << 1 << 10 << "四苦套组";
    QTest::newRow("绿色卡片属性") << 2 << 12 << "童山守卫";
    QTest::newRow("绿色卡片套组合效果") << 3 << 4 << "将军套组";
    QTest::newRow("紫色变身卡片属性") << 4 << 1 << "九尾妖狐";
}

void TestCardWindow::changeOfCategoryStartsAtItsFirstCard() {
    QFETCH(int, category);
    QFETCH(int, cards);
    QFETCH(QString, firstCard);
    Session s;
    s.OpenCardTab();
    // A card chosen further down, first in this category, then in another.
    Pick(Form_Card->Combo_Card_type, category);
    Pick(Form_Card->ListBox_Card, cards - 1);
    // Another category (1 when testing 0, otherwise 0) and a row other than 0 in it, so that
    // returning to the category must reset the row rather than keep an earlier one.
    Pick(Form_Card->Combo_Card_type, category == 0 ? 1 : 0);
    Pick(Form_Card->ListBox_Card, 1);

    Pick(Form_Card->Combo_Card_type, category);
    QCOMPARE(Form_Card->ListBox_Card->count(), cards);
    QCOMPARE(Form_Card->ListBox_Card->currentRow(), 0);
    QCOMPARE(Form_Card->ListBox_Card->item(0)->text(), firstCard);
    QCOMPARE(ShownPicture(), ResourcePicture(Form_Card->CardResNames[category][0]));
    QVERIFY(s.recorder.boxes.isEmpty());
}

void TestCardWindow::selectionsSetByCodeFireNothing() {
    Session s;
    s.OpenCardTab();
    Pick(Form_Card->ListBox_Card, 5);
    const QImage shown = ShownPicture();

    // Set from code, not picked, so the combo does not emit activated. Category 0 with 40 cards,
    // row 5 and the picture all stay, which shows the cascade follows only user choices.
    Form_Card->Combo_Card_type->setCurrentIndex(2);
    QCOMPARE(Form_Card->ListBox_Card->count(), 40);
    QCOMPARE(Form_Card->ListBox_Card->currentRow(), 5);
    QCOMPARE(ShownPicture(), shown);
}

void TestCardWindow::closingShowsTheMainWindowAndReopeningKeepsEverything() {
    Session s;
    s.OpenCardTab();
    Pick(Form_Card->Combo_Card_type, 2);
    Pick(Form_Card->ListBox_Card, 3);
    const QImage shown = ShownPicture();
    // Kept to prove that closing hides the window rather than deleting it, and that reopening
    // reuses the same object.
    TForm_Card* const window = Form_Card;

    QVERIFY(Form_Card->close());
    QVERIFY(s.main->isVisible());
    QVERIFY(!Form_Card->isVisible());
    QCOMPARE(Form_Card, window);

    // The user moved it last time; a second read of the table would fail here.
    Form_Card->move(20, 30);
    // A directory now stands where the table copy would go. The empty box list at the end
    // therefore shows that reopening does not read the table again.
    QVERIFY(QDir(s.tmp.path()).mkdir(kTableCopy));
    s.OpenCardTab();

    QCOMPARE(Form_Card, window);
    QVERIFY(Form_Card->isVisible());
    QVERIFY(!s.main->isVisible());
    QCOMPARE(Form_Card->pos(), QPoint(20, 30));
    QCOMPARE(Form_Card->Combo_Card_type->currentIndex(), 2);
    QCOMPARE(Form_Card->ListBox_Card->currentRow(), 3);
    QCOMPARE(ShownPicture(), shown);
    QVERIFY(s.recorder.boxes.isEmpty());
}

void TestCardWindow::everyCardOfTheShippedTableShowsItsPicture() {
    Session s;
    s.OpenCardTab();
    QSet<QByteArray> names;
    QSet<QByteArray> pictures;
    for (int i = 0; i < Form_Card->CardTypes.size(); ++i) {
        Pick(Form_Card->Combo_Card_type, i);
        for (int j = 0; j < Form_Card->CardNames[i].size(); ++j) {
            Pick(Form_Card->ListBox_Card, j);
            const QByteArray picture = Form_Card->CardResNames[i][j];
            // Picture resource names are lowercase ASCII letters only.
            QVERIFY2(QRegularExpression("^[a-z]+$").match(QString::fromLatin1(picture)).hasMatch(), picture);
            QCOMPARE(ShownPicture().size(), QSize(313, 411));
            QCOMPARE(ShownPicture(), ResourcePicture(picture));
            names.insert(Form_Card->CardNames[i][j]);
            pictures.insert(picture);
        }
    }
    QVERIFY(s.recorder.boxes.isEmpty());
    // 67 distinct names and 67 distinct pictures across 67 cards: no card name or picture repeats.
    QCOMPARE(names.size(), 67);
    QCOMPARE(pictures.size(), 67);
    QVERIFY(names.contains(EncodeGbk(QStringLiteral("心魔使徒·痴"))));
    QVERIFY(names.contains(EncodeGbk(QStringLiteral("四苦-病"))));
    // The fallback picture has the same 313×411 size as every card picture and as the label.
    QCOMPARE(ResourcePicture("default").size(), QSize(313, 411));
}

void TestCardWindow::shippedTableIsGbkWithCrLfAndOneEmptyLineBetweenSections() {
    const QByteArray table = *resources::Find("ini", "card");
    // The exact byte size of the shipped table, so any edit to it shows up here.
    QCOMPARE(table.size(), 1406);
    QVERIFY(table.endsWith("\r\n"));
    // Together with the next check, every line feed and every carriage return belongs to a CR LF
    // pair.
    QCOMPARE(table.count('\n'), table.count("\r\n"));
    QCOMPARE(table.count('\r'), table.count("\r\n"));
    const QList<QByteArray> lines = SplitLines(table);
    QVERIFY(lines[0].startsWith('['));
    // An empty line stands exactly before every later section.
    for (int n = 0; n < lines.size(); ++n)
        QCOMPARE(lines[n].isEmpty(), n + 1 < lines.size() && lines[n + 1].startsWith('['));
}

void TestCardWindow::failedTableCopyGivesOneMessageAndAnEmptyWindow() {
    Session s;
    // With the table copy blocked, both openings show a visible but empty window with no picture.
    // Only one message results across the two openings.
    QVERIFY(QDir(s.tmp.path()).mkdir(kTableCopy));
    for (int opening = 0; opening < 2; ++opening) {
        s.OpenCardTab();
        QVERIFY(Form_Card->isVisible());
        QVERIFY(!s.main->isVisible());
        QCOMPARE(Form_Card->Combo_Card_type->count(), 0);
        QCOMPARE(Form_Card->ListBox_Card->count(), 0);
        QVERIFY(Form_Card->Image_Card->pixmap().isNull());
        Form_Card->close();
    }
    QCOMPARE(s.recorder.boxes.size(), 1);
    QCOMPARE(s.recorder.boxes[0].kind, BoxKind::Plain);
    QCOMPARE(s.recorder.boxes[0].text, QStringLiteral("初始化数据出错！"));
    QCOMPARE(s.recorder.boxes[0].caption, QStringLiteral("Telbrisk工具箱"));
}

void TestCardWindow::pictureFailureKeepsThePreviousPicture_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("copy cannot be written") << "directory";
    QTest::newRow("data cannot be decoded") << "no JPEG";
    // For "missing", the copy path already holds the default picture before the pick. That stale
    // file must not be shown as the new card's picture.
    QTest::newRow("no such picture, older copy left") << "missing";
}

void TestCardWindow::pictureFailureKeepsThePreviousPicture() {
    QFETCH(QString, failure);
    Session s;
    s.OpenCardTab();
    const QImage first = ShownPicture();
    const QString copy = s.Temp(kPictureCopy);
    if (failure == "directory") {
        QVERIFY(QDir(s.tmp.path()).mkdir(kPictureCopy));
    } else if (failure == "no JPEG") {
        // This row expects an error text starting with "无法读取图片".
        Form_Card->CardResNames[0][1] = "notapicture";
    } else {
        Form_Card->CardResNames[0][1] = "nosuchcard";
        QVERIFY(ExtractResToFile("default", "jpg", copy));
    }

    // Picking row 1 is what triggers the failure. The test expects exactly one error box, the
    // first card's picture still shown and the selection still moved to row 1.
    Pick(Form_Card->ListBox_Card, 1);
    QCOMPARE(s.recorder.boxes.size(), 1);
    QCOMPARE(s.recorder.boxes[0].kind, BoxKind::Error);
    if (failure == "no JPEG") QVERIFY(s.recorder.boxes[0].text.startsWith(QStringLiteral("无法读取图片")));
    QCOMPARE(ShownPicture(), first);
    QCOMPARE(Form_Card->ListBox_Card->currentRow(), 1);
}

void TestCardWindow::pictureFailureWhileCreatingLeavesTheTableCopy() {
    Session s;
    // Blocks the picture copy before the window exists, so the very first picture fails while the
    // window is being created.
    QVERIFY(QDir(s.tmp.path()).mkdir(kPictureCopy));
    s.OpenCardTab();

    QCOMPARE(s.recorder.boxes.size(), 1);
    QCOMPARE(s.recorder.boxes[0].kind, BoxKind::Error);
    QVERIFY(Form_Card->isVisible());
    QCOMPARE(Form_Card->ListBox_Card->count(), 40);
    QCOMPARE(Form_Card->ListBox_Card->currentRow(), 0);
    QVERIFY(Form_Card->Image_Card->pixmap().isNull());
    // Unlike a successful opening, which leaves neither copy, this failure leaves the table copy
    // in the temp folder.
    QVERIFY(QFile::exists(s.Temp(kTableCopy)));
}

void TestCardWindow::emptyTableOrCategoryShowsNothing_data() {
    QTest::addColumn<bool>("wholeTable");
    QTest::newRow("category without cards") << false;
    QTest::newRow("table without sections") << true;
}

void TestCardWindow::emptyTableOrCategoryShowsNothing() {
    QFETCH(bool, wholeTable);
    Session s;
    s.OpenCardTab();
    if (wholeTable) {
        // All three parallel lists and the combo are emptied. The handler is then called directly
        // because an empty combo has nothing to pick.
        Form_Card->CardTypes.clear();
        Form_Card->CardNames.clear();
        Form_Card->CardResNames.clear();
        Form_Card->Combo_Card_type->clear();
        Form_Card->Combo_Card_typeSelect();
    } else {
        // Only the cards of category 4 are removed; its combo entry stays so it can still be
        // picked.
        Form_Card->CardNames[4].clear();
        Form_Card->CardResNames[4].clear();
        Pick(Form_Card->Combo_Card_type, 4);
    }

    QCOMPARE(Form_Card->ListBox_Card->count(), 0);
    QCOMPARE(Form_Card->ListBox_Card->currentRow(), -1);
    QVERIFY(Form_Card->Image_Card->pixmap().isNull());
    QVERIFY(s.recorder.boxes.isEmpty());
}

TQ_TEST_MAIN(TestCardWindow)
#include "test_card_window.moc"
