// The boss-guide tab: category, area and boss choosers over the boss index,
// and the guide text of one boss or of every boss of the area.
#include "content_access.h"
#include "folders.h"
#include "main.h"
#include "message_boxes.h"
#include "profile_file.h"
#include "qt_gbk.h"

namespace {

const char kBossCopyName[] = "tq_tools_boss.ini";
const char kAllBosses[] = "全部";
// Ten GBK "—" (A1 AA).
const QByteArray kGuideSeparator = QByteArray("\xA1\xAA").repeated(10);

struct BossItem {
    QByteArray label;
    QByteArray guide;
};

// "label|guide", cut at the first "|" byte; without one the whole item is the guide.
BossItem CutItem(const QByteArray& item) {
    const qsizetype bar = item.indexOf('|');
    if (bar < 0) return {QByteArray(), item};
    return {item.left(bar), item.mid(bar + 1)};
}

QList<QByteArray> SplitValue(const ProfileFile& ini, const char* section, const QByteArray& key) {
    const std::string value = ini.ReadString(section, key.toStdString(), "");
    return SplitString(DecodeGbk(QByteArray::fromStdString(value)), ",");
}

// An area's bosses: its "detail" value, item by item.
void ReadAreaBosses(const ProfileFile& ini, const QByteArray& area, QList<QByteArray>& labels,
                    QList<QByteArray>& guides) {
    for (const QByteArray& item : SplitValue(ini, "detail", area)) {
        const BossItem cut = CutItem(item);
        labels.append(cut.label);
        guides.append(cut.guide);
    }
}

void FillCombo(QComboBox* combo, const QList<QByteArray>& entries) {
    combo->clear();
    for (const QByteArray& entry : entries) combo->addItem(DecodeGbk(entry));
    combo->setCurrentIndex(entries.isEmpty() ? -1 : 0);
}

}  // namespace

void TForm_Main::LoadBossData() {
    ConnectBossCombos();
    const QString path = state_.TempDir + QLatin1String(kBossCopyName);
    const bool made = ReadTableCopy("boss", path, [this](const TableCopy& table) {
        LoadBossIndex(table.Path());
        table.Remove();
    });
    if (!made) ShowMessageBox(kTableCopyFailedText, kErrorCaption);
}

void TForm_Main::ConnectBossCombos() {
    // activated: only a user's pick; selections made by code run the chain themselves.
    connect(Combo_Boss_type, &QComboBox::activated, this, [this] { Combo_Boss_typeChange(Combo_Boss_type); });
    connect(Combo_Boss_area, &QComboBox::activated, this, [this] { Combo_Boss_areaSelect(Combo_Boss_area); });
    connect(Combo_Boss_Name, &QComboBox::activated, this, [this] { Combo_Boss_NameSelect(Combo_Boss_Name); });
}

void TForm_Main::LoadBossIndex(const QString& path) {
    const ProfileFile ini(folders::LocalPath(path));
    BossTypes.clear();
    BossAreas.clear();
    BossNames.clear();
    BossResNames.clear();
    for (const std::string& type : ini.ReadSection("root")) {
        BossTypes.append(QByteArray::fromStdString(type));
        const QList<QByteArray> areas = SplitValue(ini, "root", BossTypes.last());
        BossAreas.append(areas);
        BossNames.append(QList<QList<QByteArray>>());
        BossResNames.append(QList<QList<QByteArray>>());
        for (const QByteArray& area : areas) {
            BossNames.last().append(QList<QByteArray>());
            BossResNames.last().append(QList<QByteArray>());
            ReadAreaBosses(ini, area, BossNames.last().last(), BossResNames.last().last());
        }
    }
    FillCombo(Combo_Boss_type, BossTypes);
    Combo_Boss_typeChange(Combo_Boss_type);
}

// A position outside the index (an empty box above) reads as an empty list
// through QList::value, so every box below and the text end up empty.
void TForm_Main::Combo_Boss_typeChange(QComboBox* sender) {
    const int t = sender->currentIndex();
    Combo_Boss_Name->clear();
    FillCombo(Combo_Boss_area, BossAreas.value(t));
    Combo_Boss_areaSelect(Combo_Boss_area);
}

void TForm_Main::Combo_Boss_areaSelect(QComboBox* sender) {
    const int t = Combo_Boss_type->currentIndex();
    const int a = sender->currentIndex();
    Combo_Boss_Name->clear();
    if (a >= 0 && a < BossNames.value(t).size()) {
        Combo_Boss_Name->addItem(QString::fromUtf8(kAllBosses));
        for (const QByteArray& label : BossNames[t][a]) Combo_Boss_Name->addItem(DecodeGbk(label));
        Combo_Boss_Name->setCurrentIndex(0);
    }
    Combo_Boss_NameSelect(Combo_Boss_Name);
}

void TForm_Main::Combo_Boss_NameSelect(QComboBox* sender) {
    const int t = Combo_Boss_type->currentIndex();
    const int a = Combo_Boss_area->currentIndex();
    const int n = sender->currentIndex();
    const QList<QByteArray> guides = BossResNames.value(t).value(a);
    if (n < 0) {
        Memo_Boss->clear();
    } else if (n == 0) {
        QList<QByteArray> lines;
        for (const QByteArray& guide : guides) {
            lines += LoadResText(guide, "txt");
            lines += {kGuideSeparator, QByteArray()};
        }
        ShowBossGuide(lines);
    } else {
        ShowBossGuide(LoadResText(guides.value(n - 1), "txt"));
    }
}

// One replacement of the whole text, so the box lays out once. A GBK trail
// byte is never below 0x40, so the lines can be joined before decoding.
void TForm_Main::ShowBossGuide(const QList<QByteArray>& lines) {
    Memo_Boss->setPlainText(DecodeGbk(lines.join('\n')));
}
