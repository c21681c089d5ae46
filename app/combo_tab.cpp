// The skill-combo tab: each class's combo table, shown as coloured lines, and
// the video page of what is on show.
#include "content_access.h"
#include "main.h"
#include "message_boxes.h"
#include "profile_file.h"
#include "qt_gbk.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <array>

namespace {

const QColor kRed = Qt::red;
const QColor kGreen = Qt::darkGreen;
const QColor kBlue = Qt::blue;
const QColor kBlack = Qt::black;

const QString kAllCombos = QStringLiteral("全部");

// Marks a block that holds an appended line, so that the cleared edit's one
// empty block takes the first line instead of leaving a blank line above it.
constexpr int kHoldsLine = 1;

struct Combo {
    QByteArray timing, attack, author, video;
};

QByteArray ReadValue(const ProfileFile& table, const std::string& section, const char* key) {
    return QByteArray::fromStdString(table.ReadString(section, key, ""));
}

Combo ReadCombo(const ProfileFile& table, const std::string& section) {
    Combo combo;
    combo.timing = ReadValue(table, section, "timing");
    combo.attack = ReadValue(table, section, "attack");
    combo.author = ReadValue(table, section, "author");
    combo.video = ReadValue(table, section, "video");
    return combo;
}

void FollowVideoUrl(TForm_Main& window, const QString& url) {
    window.LianZhaoVideoUrl = url;
    window.Btn_LianZhao_Video->setVisible(!url.isEmpty());
}

QString ComboTablePath(const TForm_Main& window) { return window.State().TempDir + QStringLiteral("tq_tools_lianzhao.ini"); }

// The class's combo table; an index outside the class table gets the message
// and the empty name. The declared items never give such an index.
QByteArray ClassComboTable(TForm_Main& window, int classIndex) {
    const QByteArray table = TForm_Main::GetLianZhaoResName(classIndex);
    if (table.isEmpty()) window.ShowMessageBox(QStringLiteral("未知选项"), kNoticeCaption);
    return table;
}

void ShowSingleCombo(TForm_Main& window, const ProfileFile& combos, const QByteArray& name) {
    const Combo combo = ReadCombo(combos, name.toStdString());
    window.RE_LianZhao->clear();
    window.ShowLianZhao(name, combo.timing, combo.author, combo.attack, combo.video);
}

// Every combo of the class; the button then follows the class's own video page.
void ShowAllCombos(TForm_Main& window, const ProfileFile& combos, const QByteArray& table) {
    const std::vector<std::string> sections = combos.ReadSections();
    window.RE_LianZhao->clear();
    for (const std::string& section : sections) {
        const Combo combo = ReadCombo(combos, section);
        window.ShowLianZhao(QByteArray::fromStdString(section), combo.timing, combo.author, combo.attack, "");
        TForm_Main::AddRichLine(window.RE_LianZhao, "", kBlack, false, 0);
        TForm_Main::AddRichLine(window.RE_LianZhao, "-----------------", kBlack, false, 0);
    }
    const TableCopy videos("video", window.State().TempDir + QStringLiteral("tq_tools_lianzhao_video.ini"));
    FollowVideoUrl(window, DecodeGbk(ReadValue(videos.Ini(), "video", table.constData())));
}

}  // namespace

QByteArray TForm_Main::GetLianZhaoResName(int index) {
    static const std::array<const char*, 9> kNames = {
        "lianzhao_jujue", "lianzhao_jianke", "lianzhao_kuangdao", "lianzhao_shenfa", "lianzhao_yingzhan",
        "lianzhao_modao", "lianzhao_yaoshi", "lianzhao_nvle",     "lianzhao_cisha"};
    if (index < 0 || index >= static_cast<int>(kNames.size())) return QByteArray();
    return kNames[index];
}

void TForm_Main::AddRichLine(QTextEdit* edit, const QByteArray& text, const QColor& colour, bool bold, int indent) {
    QTextCharFormat format;
    format.setForeground(colour);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    const QString prefix(indent >= 0 ? indent + 1 : 0, QLatin1Char(' '));
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    if (cursor.block().userState() == kHoldsLine) cursor.insertBlock();
    cursor.insertText(prefix + DecodeGbk(text), format);
    cursor.block().setUserState(kHoldsLine);
}

void TForm_Main::ShowLianZhao(const QByteArray& name, const QByteArray& timing, const QByteArray& author,
                              const QByteArray& attack, const QByteArray& video) {
    AddRichLine(RE_LianZhao, "[" + name + "]", kRed, true, 1);
    AddRichLine(RE_LianZhao, "", kBlack, false, 0);
    AddRichLine(RE_LianZhao, EncodeGbk(QStringLiteral("时机: ")) + timing, kBlack, false, 1);
    if (!author.isEmpty()) AddRichLine(RE_LianZhao, EncodeGbk(QStringLiteral("发表人: ")) + author, kBlack, false, 1);
    AddRichLine(RE_LianZhao, EncodeGbk(QStringLiteral("出招顺序: ")), kGreen, false, 1);
    AddRichLine(RE_LianZhao, attack, kBlue, false, 3);
    FollowVideoUrl(*this, DecodeGbk(video));
}

void TForm_Main::Combo_LianZhao_ZhiyeSelect(QComboBox* sender) {
    const QByteArray table = ClassComboTable(*this, sender->currentIndex());
    if (table.isEmpty()) return;
    // The combo choice below copies the table anew to the same file.
    const TableCopy combos(table, ComboTablePath(*this));
    const std::vector<std::string> sections = combos.Ini().ReadSections();
    Combo_LianZhao_ZhaoShi->clear();
    Combo_LianZhao_ZhaoShi->addItem(kAllCombos);
    // Each item keeps its section's GBK name: a name that is no valid GBK
    // does not survive decoding and encoding again.
    for (const std::string& section : sections) {
        const QByteArray name = QByteArray::fromStdString(section);
        Combo_LianZhao_ZhaoShi->addItem(DecodeGbk(name), name);
    }
    FollowVideoUrl(*this, QString());
    Combo_LianZhao_ZhaoShi->setCurrentIndex(0);
    Combo_LianZhao_ZhaoShiSelect(Combo_LianZhao_ZhaoShi);
    combos.Remove();
}

void TForm_Main::Combo_LianZhao_ZhaoShiSelect(QComboBox* sender) {
    const QByteArray table = ClassComboTable(*this, Combo_LianZhao_Zhiye->currentIndex());
    if (table.isEmpty()) return;
    // The copy stays after a combo choice.
    const TableCopy combos(table, ComboTablePath(*this));
    const QString choice = sender->currentText();
    const QVariant section = sender->currentData();
    if (choice == kAllCombos) ShowAllCombos(*this, combos.Ini(), table);
    else ShowSingleCombo(*this, combos.Ini(), section.isValid() ? section.toByteArray() : EncodeGbk(choice));
}

void TForm_Main::Btn_LianZhao_VideoClick() {
    if (!LianZhaoVideoUrl.isEmpty()) OpenUrl(LianZhaoVideoUrl);
}
