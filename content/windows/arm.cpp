#include "arm.h"

#include "content_access.h"
#include "form_conventions.h"
#include "message_boxes.h"
#include "profile_file.h"
#include "qt_gbk.h"
#include "res_picture.h"

#include <QCloseEvent>
#include <QPixmap>
#include <QShowEvent>
#include <QSignalBlocker>

const char* const ArmTypeNames[5] = {"板甲", "重甲", "轻甲", "皮甲", "布甲"};
const char* const ArmIniRes[5] = {"arm_banjia", "arm_zhongjia", "arm_qingjia", "arm_pijia", "arm_bujia"};

TForm_Arm* Form_Arm = nullptr;

namespace {

constexpr int kTypeCount = 5;

// The client height for a picture of height h: four bands, bounds strict.
int ClientHeightFor(int h) {
    if (h > 550) return 620;
    if (h > 500) return 550;
    if (h > 430) return 490;
    return 440;
}

void FillWithGbk(QComboBox* combo, const QList<QByteArray>& lines) {
    for (const QByteArray& line : lines) combo->addItem(DecodeGbk(line));
}

}  // namespace

TForm_Arm::TForm_Arm(ContentHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setupUi(this);
    MakeFixedTopLevel(this, 427, 535);
    ApplyFormConventions(this);
    CloseOnEscape(this);
    connect(Combo_Arm_type, &QComboBox::activated, this, &TForm_Arm::Combo_Arm_typeSelect);
    connect(Combo_Arm_Level, &QComboBox::activated, this, &TForm_Arm::Combo_Arm_LevelSelect);
    // Rows set by code are blocked, so this is the user's choice alone.
    connect(ListBox_Arm, &QListWidget::currentRowChanged, this, &TForm_Arm::ListBox_ArmClick);
    FormCreate();
}

TForm_Arm::~TForm_Arm() {
    if (Form_Arm == this) Form_Arm = nullptr;
}

void TForm_Arm::FormCreate() {
    ArmLevels.resize(kTypeCount);
    ArmNames.resize(kTypeCount);
    ArmResNames.resize(kTypeCount);
    if (!ReadTables()) {
        ShowPlainMessage(QStringLiteral("初始化数据失败"));
        return;
    }
    for (const char* caption : ArmTypeNames) Combo_Arm_type->addItem(QString::fromUtf8(caption));
    Combo_Arm_type->setCurrentIndex(0);
    Combo_Arm_typeSelect();
}

// Every table goes through the one temp copy, which is left in place.
bool TForm_Arm::ReadTables() {
    const QString path = host_.State().TempDir + QStringLiteral("tq_tools_arm.ini");
    for (int i = 0; i < kTypeCount; ++i) {
        const TableCopy table(ArmIniRes[i], path);
        if (!table.Made()) return false;
        ReadTable(i, table.Ini());
    }
    return true;
}

void TForm_Arm::ReadTable(int type, const ProfileFile& ini) {
    TableContents sets = ReadTableContents(ini);
    ArmLevels[type] = std::move(sets.sections);
    ArmNames[type] = std::move(sets.keys);
    ArmResNames[type] = std::move(sets.values);
}

void TForm_Arm::Combo_Arm_typeSelect() {
    const int i = Combo_Arm_type->currentIndex();
    Combo_Arm_Level->clear();
    if (i >= 0 && i < ArmLevels.size()) FillWithGbk(Combo_Arm_Level, ArmLevels[i]);
    Combo_Arm_Level->setCurrentIndex(0);
    Combo_Arm_LevelSelect();
}

void TForm_Arm::Combo_Arm_LevelSelect() {
    const int i = Combo_Arm_type->currentIndex();
    const int j = Combo_Arm_Level->currentIndex();
    const QSignalBlocker blocker(ListBox_Arm);
    ListBox_Arm->clear();
    if (i >= 0 && i < ArmNames.size() && j >= 0 && j < ArmNames[i].size())
        for (const QByteArray& name : ArmNames[i][j]) ListBox_Arm->addItem(DecodeGbk(name));
    ListBox_Arm->setCurrentRow(0);
    ListBox_ArmClick();
}

void TForm_Arm::ListBox_ArmClick() {
    const int i = Combo_Arm_type->currentIndex();
    const int j = Combo_Arm_Level->currentIndex();
    const int k = ListBox_Arm->currentRow();
    // A type without bands, or a band without sets, shows no picture.
    if (i < 0 || i >= ArmResNames.size() || j < 0 || j >= ArmResNames[i].size() || k < 0 ||
        k >= ArmResNames[i][j].size()) {
        Image_Arm->clear();
        return;
    }
    ShowPicture(ArmResNames[i][j][k]);
}

// A failure keeps the previous picture, size and height, and the temp copy.
void TForm_Arm::ShowPicture(const QByteArray& resName) {
    QString error;
    const QImage picture = LoadResPicture(resName, host_.State().TempDir + QStringLiteral("tq_tools_arm.jpg"), &error);
    if (picture.isNull()) {
        ShowDefaultError(error);
        return;
    }
    Image_Arm->setPixmap(QPixmap::fromImage(picture));
    Image_Arm->resize(picture.size());
    FitClientHeight(picture.height());
}

// Width and position stay; only the height follows the picture, unless the
// window would then reach below the screen: then it moves up as far as that.
void TForm_Arm::FitClientHeight(int pictureHeight) {
    setFixedSize(width(), ClientHeightFor(pictureHeight));
    if (isVisible()) KeepOnScreen(this);
}

void TForm_Arm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        if (!placed_) PlaceOverCentreOf(this, host_.HostWindow());
        placed_ = true;
        FormShow();
    }
    QWidget::showEvent(event);
}

void TForm_Arm::closeEvent(QCloseEvent* event) {
    bool canClose = false;
    FormCloseQuery(canClose);
    // An accepted close hides the window; it lives on for the next opening.
    event->setAccepted(canClose);
}

void TForm_Arm::FormShow() { doubleBuffered_ = true; }

void TForm_Arm::FormCloseQuery(bool& canClose) {
    doubleBuffered_ = false;
    host_.ShowWhereHidden();
    canClose = true;
}
