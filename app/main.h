#pragma once
// The main window: the page control with the guide tabs, the news pane, the
// status bar with its links, and the state the other windows and workers read.
#include <QMainWindow>
#include <QString>

#include "settings.h"
#include "ui_main.h"

class LinkLabel;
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

    QTimer* Timer_OpenNews = nullptr;

    // Boss-guide tab.

    // Skill-combo tab.

    // Map tab.

    // Card and armour-set windows.

    // Online: status texts, update links, news page, workers.
    // Runs on the UI thread; workers reach these by a synchronous hand-over.
    void SetStatusText(int panel, const QString& text);
    void CreateUpdateLinks();
    QString NewsUrl;
    QString DownloadPageUrl;
    // Started in FormCreate and never freed: a running thread is never destroyed.
    TThread_GetCount* GetCountThread = nullptr;
    TThread_GetNew* GetNewThread = nullptr;

public slots:
    void Lab_FeedBackMouseEnter(QWidget* sender);
    void Lab_FeedBackMouseLeave(QWidget* sender);
    void N2Click();
    void N3Click();
    void X1Click();
    void Btn_HandLianZhaoClick();
    void PageControl1Change();
    void Lab_ManualDownloadClick(QWidget* sender);
    void Timer_OpenNewsTimer();

private:
    void FormCreate();
    void BindDeclaredHandlers();
    void CreateStatusLinks();
    void LoadWhatNews();
    void SetActivePage(int index);
    void LinkStyle(LinkLabel* label);

    const AppSettings settings_;
    bool doubleBuffered_ = false;
};

// The application's main window, set before its creation handler runs.
extern TForm_Main* Form_Main;

// Ends the process at once with code, once the message loop has ended. A
// worker may still be inside a request: it is not waited for, and nothing is
// torn down under it.
[[noreturn]] void EndProgram(int code);
