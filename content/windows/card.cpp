/*
 * Card window: at creation it reads the "card" table once into three parallel lists of types, card
 * names and picture resources, fills the type combo and shows the first card of the first type.
 * Choosing a type refills the card list and shows that type's first card. Choosing a row shows
 * that card's picture. Closing only hides the window and calls the host's ShowWhereHidden.
 */
#include "card.h"

#include "content_access.h"
#include "form_conventions.h"
#include "message_boxes.h"
#include "profile_file.h"
#include "qt_gbk.h"
#include "res_picture.h"

#include <QCloseEvent>
#include <QSignalBlocker>

TForm_Card* Form_Card = nullptr;

namespace {

const char kTableCopyName[] = "tq_tools_card.ini";
const char kPictureCopyName[] = "tq_tools_card.jpg";

}  // namespace

TForm_Card::TForm_Card(ContentHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setupUi(this);
    MakeFixedTopLevel(this, 468, 423);
    ApplyFormConventions(this);
    CloseOnEscape(this);
    connect(Combo_Card_type, &QComboBox::activated, this, &TForm_Card::Combo_Card_typeSelect);
    connect(ListBox_Card, &QListWidget::currentRowChanged, this, &TForm_Card::ListBox_CardClick);
    FormCreate();
}

TForm_Card::~TForm_Card() {
    if (Form_Card == this) Form_Card = nullptr;
}

void TForm_Card::FormCreate() {
    const QString path = host_.State().TempDir + kTableCopyName;
    // The copy is locked while it is read, not while the first picture loads.
    if (!ReadTableCopy("card", path, [this](const TableCopy& table) { ReadCardTable(table.Ini()); })) {
        ShowPlainMessage(QStringLiteral("初始化数据出错！"));
        return;
    }
    {
        const QSignalBlocker blocker(Combo_Card_type);
        Combo_Card_type->clear();
        for (const QByteArray& type : CardTypes) Combo_Card_type->addItem(DecodeGbk(type));
        Combo_Card_type->setCurrentIndex(0);
    }
    // A picture that fails ends the creation here, and the table copy stays.
    if (!ShowCategory()) return;
    // The copy is removed only after the first picture has shown. RemoveTempCopy takes the
    // folder's lock again, because ReadTableCopy has already let it go.
    RemoveTempCopy(path);
}

void TForm_Card::ReadCardTable(const ProfileFile& table) {
    TableContents cards = ReadTableContents(table);
    CardTypes = std::move(cards.sections);
    CardNames = std::move(cards.keys);
    CardResNames = std::move(cards.values);
}

void TForm_Card::Combo_Card_typeSelect() { ShowCategory(); }

void TForm_Card::ListBox_CardClick() { ShowCard(); }

bool TForm_Card::ShowCategory() {
    const int i = Combo_Card_type->currentIndex();
    {
        // Blocked so that clear and setCurrentRow do not reach ShowCard through currentRowChanged;
        // ShowCard then runs once, below.
        const QSignalBlocker blocker(ListBox_Card);
        ListBox_Card->clear();
        if (i >= 0 && i < CardNames.size())
            for (const QByteArray& name : CardNames[i]) ListBox_Card->addItem(DecodeGbk(name));
        // Every category starts at its first card.
        ListBox_Card->setCurrentRow(0);
    }
    return ShowCard();
}

bool TForm_Card::ShowCard() {
    const int i = Combo_Card_type->currentIndex();
    const int j = ListBox_Card->currentRow();
    // No type chosen or a category without cards clears the picture and still counts as success,
    // so FormCreate goes on to remove the table copy.
    if (i < 0 || i >= CardResNames.size() || j < 0 || j >= CardResNames[i].size()) {
        Image_Card->clear();
        return true;
    }
    QString error;
    const QImage picture = LoadResPicture(CardResNames[i][j], host_.State().TempDir + kPictureCopyName, &error);
    // The previous picture stays and the error is shown; false makes FormCreate stop before
    // removing the table copy.
    if (picture.isNull()) {
        ShowDefaultError(error);
        return false;
    }
    Image_Card->setPixmap(QPixmap::fromImage(picture));
    return true;
}

void TForm_Card::showEvent(QShowEvent* event) {
    // Centred over the host window only the first time it is shown; later showings keep the window
    // where it was.
    if (!placed_) PlaceOverCentreOf(this, host_.HostWindow());
    placed_ = true;
    QWidget::showEvent(event);
}

void TForm_Card::closeEvent(QCloseEvent* event) {
    bool canClose = false;
    FormCloseQuery(canClose);
    // Accepted, the window is hidden, not destroyed.
    event->setAccepted(canClose);
}

void TForm_Card::FormCloseQuery(bool& canClose) {
    // Closing is always allowed.
    host_.ShowWhereHidden();
    canClose = true;
}
