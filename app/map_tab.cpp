// The map tab: the places of one region as tiles (picture and caption) in two
// columns of a scroll box, chosen by nine region buttons.
#include "application.h"
#include "content_access.h"
#include "main.h"
#include "message_boxes.h"
#include "qt_gbk.h"
#include "res_picture.h"

#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int kPictureWidth = 125;
constexpr int kPictureHeight = 127;
constexpr int kWheelStepPixels = 25;
constexpr int kWheelNotch = 120;  // angle delta of one wheel step

// How far a caption stands right of its picture's left edge, by its GBK length.
int CaptionOffset(qsizetype gbkBytes) {
    if (gbkBytes < 5) return 44;
    if (gbkBytes < 7) return 36;
    if (gbkBytes < 9) return 28;
    return 36;
}

// Hands the scroll box's mouse events to the main window's handlers: a move
// over the box's own area, and every wheel step over it, as one call per step.
class MapScrollEvents : public QObject {
public:
    MapScrollEvents(TForm_Main* form, QScrollArea* box) : QObject(form), form_(form), box_(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            Wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
            return true;  // the box scrolls by the handlers' steps only
        }
        if (event->type() == QEvent::MouseMove && watched == box_->viewport()) form_->ScrollBox_MapMouseMove(box_);
        return false;
    }

private:
    // Fine-grained wheels send parts of a step; they add up to whole steps.
    void Wheel(int angleDelta) {
        pending_ += angleDelta;
        for (; pending_ <= -kWheelNotch; pending_ += kWheelNotch) form_->ScrollBox_MapMouseWheelDown(box_);
        for (; pending_ >= kWheelNotch; pending_ -= kWheelNotch) form_->ScrollBox_MapMouseWheelUp(box_);
    }

    TForm_Main* form_;
    QScrollArea* box_;
    int pending_ = 0;
};

}  // namespace

void TForm_Main::BindMapTab() {
    for (QRadioButton* button :
         {RB_Map_1, RB_Map_2, RB_Map_3, RB_Map_4, RB_Map_5, RB_Map_6, RB_Map_7, RB_Map_8, RB_Map_9}) {
        // Only the button that becomes the selected one reports: a click on
        // the region already shown changes nothing.
        connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
            if (checked) RB_Map_2Click(button);
        });
    }
    auto* events = new MapScrollEvents(this, ScrollBox_Map);
    ScrollBox_Map->viewport()->installEventFilter(events);
    ScrollBox_Map->verticalScrollBar()->installEventFilter(events);
    // Moves without a button reach the viewport only through mouse tracking;
    // the content passes them on, the tiles keep theirs.
    ScrollBox_Map->viewport()->setMouseTracking(true);
    ScrollBox_Map->widget()->setMouseTracking(true);

    QWidget* const tabOrder[] = {ScrollBox_Map, RB_Map_1, RB_Map_2, RB_Map_3, RB_Map_4,
                                 RB_Map_6,      RB_Map_5, RB_Map_7, RB_Map_8, RB_Map_9};
    for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TForm_Main::RB_Map_2Click(QAbstractButton* sender) {
    const QString path = state_.TempDir + QStringLiteral("tq_tools_map.ini");
    const std::string region = EncodeGbk(sender->text()).toStdString();
    // The region's places and pictures, read while the copy is locked; the
    // tiles are laid out after, each under a lock of its own.
    QList<QByteArray> places, pictures;
    const bool made = ReadTableCopy("map", path, [&](const TableCopy& table) {
        for (const std::string& place : table.Ini().ReadSection(region)) {
            places.append(QByteArray::fromStdString(place));
            pictures.append(QByteArray::fromStdString(table.Ini().ReadString(region, place, "")));
        }
    });
    if (!made) {
        ShowMessageBox(kTableCopyFailedText, kErrorCaption);
        return;
    }
    ClearMapTiles();
    for (qsizetype i = 0; i < places.size(); ++i) {
        const int x = static_cast<int>(i % 2) * 150 + 20;
        const int y = static_cast<int>(i / 2) * 150 + 10;
        // A failed tile ends the choice there, its error shown; the table copy stays.
        if (!AddMapTile(ScrollBox_Map, x, y, pictures[i], places[i])) return;
    }
    RemoveTempCopy(path);
}

bool TForm_Main::AddMapTile(QScrollArea* parent, int left, int top, const QByteArray& resName,
                            const QByteArray& caption) {
    const qsizetype k = MapImages.size();
    auto* picture = new QLabel(parent->widget());
    MapImages.append(picture);
    picture->setObjectName(QStringLiteral("Img_Dornavel_%1").arg(k));
    picture->setGeometry(left, top, kPictureWidth, kPictureHeight);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->show();
    QString error;
    const QImage image = LoadResPicture(resName, state_.TempDir + QStringLiteral("uxtools_temp.jpg"), &error);
    if (image.isNull()) {
        FitMapScrollRange();
        ShowDefaultError(error);
        return false;
    }
    picture->setPixmap(QPixmap::fromImage(image));

    auto* label = new QLabel(parent->widget());
    label->setFont(SongFont(12));
    label->setText(DecodeGbk(caption));
    label->adjustSize();
    // Strokes of the Song face reach a pixel below its line: the caption is
    // that much taller, its text kept at the top, so no row of it is cut.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->resize(label->width(), label->height() + 1);
    label->move(left + CaptionOffset(caption.size()), top + 130);
    label->setObjectName(QStringLiteral("Lab_Dornavel_%1").arg(k));
    label->show();
    MapLabels.append(label);
    FitMapScrollRange();
    return true;
}

void TForm_Main::ClearMapTiles() {
    qDeleteAll(MapImages);
    qDeleteAll(MapLabels);
    MapImages.clear();
    MapLabels.clear();
    FitMapScrollRange();
}

// The scroll range covers the tiles on show: the content ends where they end.
void TForm_Main::FitMapScrollRange() {
    QWidget* content = ScrollBox_Map->widget();
    const QRect tiles = content->childrenRect();
    content->resize(tiles.isNull() ? QSize(0, 0) : QSize(tiles.right() + 1, tiles.bottom() + 1));
}

void TForm_Main::ScrollBox_MapMouseMove(QScrollArea* sender) { sender->setFocus(Qt::MouseFocusReason); }

void TForm_Main::ScrollBox_MapMouseWheelDown(QScrollArea* sender) {
    QScrollBar* bar = sender->verticalScrollBar();
    bar->setValue(bar->value() + kWheelStepPixels);  // the bar stops at its end
}

void TForm_Main::ScrollBox_MapMouseWheelUp(QScrollArea* sender) {
    QScrollBar* bar = sender->verticalScrollBar();
    bar->setValue(qMax(0, bar->value() - kWheelStepPixels));
}
