// What the update window draws: the tip line in the window-text colour, the
// percentage in blue, the download link blue and underlined before any hover,
// and the labels in Arial. Every check reads the grabbed window's pixels.
#include "test_support.h"

#include "F_Update.h"
#include "form_conventions.h"
#include "link_label.h"
#include "main.h"
#include "main_online.h"
#include "tqclass_thread.h"

#include <QPainter>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtMath>
#include <memory>

namespace {

QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The part of the window's picture that a child covers.
QImage Part(const QImage& window, const QWidget* child) {
    return window.copy(QRect(child->mapTo(child->window(), QPoint(0, 0)), child->size()));
}

int Darkest(const QImage& image) {
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) darkest = qMin(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// Clearly blue: antialiased strokes of pure blue on the grey face.
bool Blue(QRgb pixel) { return qBlue(pixel) - qMax(qRed(pixel), qGreen(pixel)) >= 80; }

int BlueCount(const QImage& image, int row) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) count += Blue(image.pixel(x, row));
    return count;
}

// The longest unbroken run of blue pixels on any row.
int LongestBlueRun(const QImage& image) {
    int longest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0, run = 0; x < image.width(); ++x) {
            run = Blue(image.pixel(x, y)) ? run + 1 : 0;
            longest = qMax(longest, run);
        }
    return longest;
}

// The label's text drawn as the label draws it, on its background, in a font
// of the given family.
QImage DrawnIn(const QLabel* label, const QString& family) {
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(label->palette().color(QPalette::Window));
    QFont font(family);
    font.setPixelSize(12);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(label->palette().color(QPalette::WindowText));
    painter.drawText(image.rect(), int(label->alignment()), label->text());
    return image;
}

}  // namespace

class TestUpdateLook : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp_;
    std::unique_ptr<TForm_Main> main_;

    // The window as a user sees it in the middle of a download.
    TForm_Update* OpenWindow() {
        main_->show();
        main_->Online->Lab_AutoUpdateClick(nullptr);
        Form_Update->ShowTip(QStringLiteral("检测新版超时,请重试!"));
        Form_Update->Lab_persent->setText(QStringLiteral("42%"));
        AutoSizeLabel(Form_Update->Lab_persent);
        Form_Update->Lab_Downloaded->setText(QStringLiteral("1048576"));
        AutoSizeLabel(Form_Update->Lab_Downloaded);
        return Form_Update;
    }

private slots:
    void init() {
        tmp_ = std::make_unique<QTemporaryDir>();
        main_ = std::make_unique<TForm_Main>(TestSettings(tmp_->path()));
    }

    void cleanup() {
        QVERIFY2(AwaitWorkers(*main_, 10000), "start-up workers still running");
        main_.reset();
        QVERIFY(!Form_Update);
    }

    // The tips are the user's only error messages: drawn dark, not greyed,
    // although the tip line is disabled.
    void tipIsDrawnInTheWindowTextColour() {
        TForm_Update* window = OpenWindow();
        QVERIFY(!window->RE_Tips->isEnabled());
        const QImage tip = Part(Grab(window), window->RE_Tips);
        QVERIFY2(Darkest(tip) <= 80, qPrintable(QString::number(Darkest(tip))));
    }

    // Start refused at once: the tip that this copy cannot update itself is
    // drawn whole inside the tip line, its last line too.
    void refusalTipFitsTheTipLine() {
        TForm_Update* window = OpenWindow();
        // A temp folder open to others is no private one.
        QVERIFY(QFile::setPermissions(tmp_->path(), QFile::Permissions(0x7777)));
        window->Btn_Start->click();
        QCOMPARE(window->RE_Tips->toPlainText(), QStringLiteral("本程序无法自动更新,请手动下载新版!"));
        QTextEdit* tip = window->RE_Tips;
        QVERIFY2(tip->document()->size().height() <= tip->viewport()->height(),
                 qPrintable(QString::number(tip->document()->size().height())));
        const QImage drawn = Part(Grab(window), tip);
        const QTextBlock block = tip->document()->firstBlock();
        const int lines = block.layout()->lineCount();
        QCOMPARE(lines, 2);
        for (int i = 0; i < lines; ++i) {
            const QRectF line = block.layout()->lineAt(i).rect().translated(block.layout()->position());
            const QImage band = drawn.copy(line.toAlignedRect().intersected(drawn.rect()));
            QVERIFY2(band.height() == qCeil(line.height()) && Darkest(band) <= 80, qPrintable(QString::number(i)));
        }
    }

    void percentIsBlue() {
        TForm_Update* window = OpenWindow();
        const QImage percent = Part(Grab(window), window->Lab_persent);
        int blue = 0;
        for (int y = 0; y < percent.height(); ++y) blue += BlueCount(percent, y);
        QVERIFY2(blue >= 10, qPrintable(QString::number(blue)));
    }

    // Blue and underlined from the first showing, before the mouse was ever
    // over it; red while it is, blue again after.
    void linkIsBlueAndUnderlinedBeforeAnyHover() {
        TForm_Update* window = OpenWindow();
        LinkLabel* link = window->Lab_Url;
        const int textWidth = link->fontMetrics().horizontalAdvance(link->text());
        const QImage before = Part(Grab(window), link);
        QVERIFY2(LongestBlueRun(before) >= textWidth * 9 / 10,
                 qPrintable(QStringLiteral("%1 of %2").arg(LongestBlueRun(before)).arg(textWidth)));

        emit link->mouseEntered(link);
        const QImage hovered = Part(Grab(window), link);
        QCOMPARE(LongestBlueRun(hovered), 0);
        QVERIFY(Darkest(hovered) < 255);
        emit link->mouseLeft(link);
        QCOMPARE(Part(Grab(window), link), before);
    }

    // The link keeps its declared 156 x 15, and its underline is drawn whole
    // inside it, below the text: one blue row as wide as the caption.
    void linkKeepsItsDeclaredSizeWithItsUnderlineWhole() {
        TForm_Update* window = OpenWindow();
        LinkLabel* link = window->Lab_Url;
        QCOMPARE(link->geometry(), QRect(13, 169, 156, 15));
        const QImage drawn = Part(Grab(window), link);
        const int textWidth = link->fontMetrics().horizontalAdvance(link->text());
        int underline = -1;
        for (int y = link->fontMetrics().ascent(); y < drawn.height(); ++y)
            if (BlueCount(drawn, y) >= textWidth - 1) underline = y;
        QVERIFY2(underline >= 0, "no whole underline inside the label");
    }

    // The bar's fill follows the percentage from 1 %: as many columns of it
    // as that share of the bar's inside, give or take one.
    void barFillFollowsThePercentFromOne() {
        TForm_Update* window = OpenWindow();
        QProgressBar* bar = window->ProgressBar1;
        const int inside = bar->width() - 2;  // within its border
        for (int percent = 1; percent <= 6; ++percent) {
            bar->setValue(percent);
            QTest::qWait(50);
            const QPoint at = bar->mapToGlobal(QPoint(0, 0));
            const QImage drawn = window->screen()->grabWindow(0, at.x(), at.y(), bar->width(), bar->height()).toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            int filled = 0;
            for (int x = 0; x < drawn.width(); ++x) filled += Blue(drawn.pixel(x, drawn.height() / 2));
            const int expected = inside * percent / 100;
            QVERIFY2(filled >= qMax(1, expected - 1) && filled <= expected + 1,
                     qPrintable(QStringLiteral("%1%: %2 columns, not %3").arg(percent).arg(filled).arg(expected)));
        }
    }

    // The digits of the values are drawn in Arial, the window's face, not in
    // the application's Song face.
    void valuesAreDrawnInArial() {
        TForm_Update* window = OpenWindow();
        const QImage shown = Grab(window);
        for (QLabel* value : {window->Lab_NowVersion, window->Lab_Downloaded}) {
            const QImage drawn = Part(shown, value);
            QCOMPARE(drawn, DrawnIn(value, QStringLiteral("Arial")));
            QVERIFY(drawn != DrawnIn(value, QStringLiteral("宋体")));
        }
    }
};

TQ_TEST_MAIN(TestUpdateLook)
#include "test_update_look.moc"
