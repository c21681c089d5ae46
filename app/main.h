#pragma once
// The main window: the page control with the guide tabs, the news pane, the
// status bar with its links, and the state the other windows and workers read.
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "settings.h"
#include "ui_main.h"

class LinkLabel;
class QAbstractButton;
class QLabel;
class QScrollArea;
class QTimer;
class TThread_GetCount;
class TThread_GetNew;

class TForm_Main : public QMainWindow, public Ui::TForm_Main {
    Q_OBJECT
    Q_PROPERTY(bool DoubleBuffered READ DoubleBuffered)
public:
    explicit TForm_Main(const AppSettings& settings = BuiltInSettings(), QWidget* parent = nullptr);

    bool DoubleBuffered() const { return doubleBuffered_; }

    void ShowMessageBox(const QString& text, const QString& caption);
    void OpenUrl(const QString& address);
    LinkLabel* CreateStatusLabel(QWidget* parent, int left, int top, int sizePoints, const QString& caption);

    // The main-window state, written once by FormCreate.
    QString AppDir;
    QString TempDir;
    double CurVersion = 0.0;
    QString ServerUrl;
    QString ExeMd5;
    QString ProgramPath;  // the running executable, which an update replaces

    QTimer* Timer_OpenNews = nullptr;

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
    void ShowWhereHidden();

    // Online: status texts, update links, news page, workers.
    // Runs on the UI thread; workers reach these by a synchronous hand-over.
    void SetStatusText(int panel, const QString& text);
    void CreateUpdateLinks();
    QString NewsUrl;
    QString DownloadPageUrl;
    // Started in FormCreate and never waited for; each frees itself once it has
    // finished (a running thread is never destroyed), which clears these.
    QPointer<TThread_GetCount> GetCountThread;
    QPointer<TThread_GetNew> GetNewThread;
    // The hand-over to the updater, once a download has passed its check.
    void StartUpdater();
    // How the hand-over starts the updater and ends the application; tests
    // put their own in, so that nothing real is started or ended.
    std::function<void(const QString& program)> StartProgram;
    std::function<void()> EndApplication;

public slots:
    void Lab_FeedBackMouseEnter(QWidget* sender);
    void Lab_FeedBackMouseLeave(QWidget* sender);
    void N2Click();
    void N3Click();
    void X1Click();
    void Btn_HandLianZhaoClick();
    void PageControl1Change();
    void Lab_ManualDownloadClick(QWidget* sender);
    void Lab_AutoUpdateClick(QWidget* sender);
    void Timer_OpenNewsTimer();

private:
    void FormCreate();
    void BindDeclaredHandlers();
    void CreateStatusLinks();
    void LoadWhatNews();
    void SetActivePage(int index);
    void LinkStyle(LinkLabel* label);
    void BindMapTab();
    void FitMapScrollRange();

    const AppSettings settings_;
    bool doubleBuffered_ = false;
    std::optional<QPoint> hiddenAt_;
};

// The application's main window, set before its creation handler runs.
extern TForm_Main* Form_Main;

// Ends the process at once with code, once the message loop has ended. A
// worker may still be inside a request: it is not waited for, and nothing is
// torn down under it.
[[noreturn]] void EndProgram(int code);
