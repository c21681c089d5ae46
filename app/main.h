#pragma once
// The main window: the page control with the guide tabs, the news pane, the
// status bar with its links, and the state the other windows and workers read.
#include <QMainWindow>
#include <QString>

#include <optional>

#include "content_host.h"
#include "folders.h"
#include "main_state.h"
#include "online_host.h"
#include "settings.h"
#include "ui_main.h"

class LinkLabel;
class QAbstractButton;
class QLabel;
class QScrollArea;
class MainOnline;

class TForm_Main : public QMainWindow, public Ui::TForm_Main, public ContentHost, public OnlineHost {
    Q_OBJECT
    Q_PROPERTY(bool DoubleBuffered READ DoubleBuffered)
public:
    explicit TForm_Main(const AppSettings& settings = BuiltInSettings(), QWidget* parent = nullptr);
    ~TForm_Main() override;

    bool DoubleBuffered() const { return doubleBuffered_; }

    void ShowMessageBox(const QString& text, const QString& caption);
    void OpenUrl(const QString& address) override;
    LinkLabel* CreateStatusLabel(QWidget* parent, int left, int top, int sizePoints, const QString& caption);
    LinkLabel* AddStatusLink(int left, const QString& caption) override;

    // The main-window state, written once by FormCreate.
    const MainState& State() const override { return state_; }
    QWidget* HostWindow() override { return this; }

    // The online part: status texts, download links, news timer, workers and
    // the hand-over to the updater.
    MainOnline* Online = nullptr;

    // Boss-guide tab.
    QList<QByteArray> BossTypes;
    QList<QList<QByteArray>> BossAreas;
    QList<QList<QList<QByteArray>>> BossNames;
    QList<QList<QList<QByteArray>>> BossResNames;
    void LoadBossData();
    // Builds the index from a boss INI file and fills the tab, replacing
    // whatever both held; LoadBossData passes it the temp copy.
    void LoadBossIndex(const QString& path);
    void Combo_Boss_typeChange(QComboBox* sender);
    void Combo_Boss_areaSelect(QComboBox* sender);
    void Combo_Boss_NameSelect(QComboBox* sender);
    void ConnectBossCombos();
    void ShowBossGuide(const QList<QByteArray>& lines);

    // Skill-combo tab.
    QString LianZhaoVideoUrl;  // the page the video button opens; empty hides the button
    static QByteArray GetLianZhaoResName(int index);
    static void AddRichLine(QTextEdit* edit, const QByteArray& text, const QColor& colour, bool bold, int indent);
    void ShowLianZhao(const QByteArray& name, const QByteArray& timing, const QByteArray& author,
                      const QByteArray& attack, const QByteArray& video);
    void Combo_LianZhao_ZhiyeSelect(QComboBox* sender);
    void Combo_LianZhao_ZhaoShiSelect(QComboBox* sender);
    void Btn_LianZhao_VideoClick();

    // Map tab.
    QList<QLabel*> MapImages;  // tile pictures of the region on show, in tile order
    QList<QLabel*> MapLabels;  // their captions
    void RB_Map_2Click(QAbstractButton* sender);
    // Makes one tile in parent's content; false when its picture could not be
    // loaded, after the error was shown (the empty picture stays, without caption).
    bool AddMapTile(QScrollArea* parent, int left, int top, const QByteArray& resName,
                    const QByteArray& caption);
    void ClearMapTiles();
    void ScrollBox_MapMouseMove(QScrollArea* sender);
    void ScrollBox_MapMouseWheelDown(QScrollArea* sender);
    void ScrollBox_MapMouseWheelUp(QScrollArea* sender);

    // Card and armour-set windows.
    void Btn_ShowCardFormClick();
    void Btn_ShowArmFormClick();
    // The card and armour windows hide this one while they are on show; it
    // comes back exactly where it was hidden.
    void HideForSecondaryWindow();
    void ShowWhereHidden() override;

public slots:
    void Lab_FeedBackMouseEnter(QWidget* sender) override;
    void Lab_FeedBackMouseLeave(QWidget* sender) override;
    void N2Click();
    void N3Click();
    void X1Click();
    void Btn_HandLianZhaoClick();
    void PageControl1Change();

private:
    void FormCreate();
    void BindDeclaredHandlers();
    void CreateStatusLinks();
    void LoadWhatNews();
    void SetActivePage(int index);
    void LinkStyle(LinkLabel* label);
    void BindMapTab();
    void FitMapScrollRange();
    void RemoveFreshTempFolder();

    const AppSettings settings_;
    MainState state_;
    folders::RunFolder freshTempFolder_;
    bool doubleBuffered_ = false;
    std::optional<QPoint> hiddenAt_;
};

// The application's main window, set before its creation handler runs and
// cleared when it goes.
extern TForm_Main* Form_Main;

// Ends the process at once with code, once the message loop has ended. A
// worker may still be inside a request: it is not waited for, and nothing is
// torn down under it.
[[noreturn]] void EndProgram(int code);
