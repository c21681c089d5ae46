#include "main.h"

#include "application.h"
#include "arm.h"
#include "card.h"
#include "folders.h"
#include "form_conventions.h"
#include "link_label.h"
#include "md5_file.h"
#include "message_boxes.h"
#include "main_online.h"
#include "url_opener.h"
#include "version_text.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

TForm_Main* Form_Main = nullptr;

namespace {

const QColor kLinkBlue = Qt::blue;
const QColor kLinkRed = Qt::red;

// Swallows the wheel over a tab strip: there a tab is chosen by a click or
// the keyboard only, as choosing some tabs opens a window.
class WheelBlocker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Wheel; }
};

// Without a window manager a new window opens at 0,0 of the desktop.
void CentreOnDesktop(QWidget* window) {
    window->adjustSize();
    window->move(window->screen()->availableGeometry().center() - window->rect().center());
}

// Given to the constructor: set after the form is built, they would have the
// whole widget tree re-parented and styled again.
constexpr Qt::WindowFlags kMainWindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

}  // namespace

TForm_Main::TForm_Main(const AppSettings& settings, QWidget* parent)
    : QMainWindow(parent, kMainWindowFlags), settings_(settings) {
    Form_Main = this;
    setupUi(this);
    ClientArea->setFixedSize(653, 368);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Btn_ShowCardForm->hide();
    Btn_ShowArmForm->hide();
    StatusBar1->SetPanelWidths({370, 170, 60});
    Online = new MainOnline(*this, StatusBar1, WB_Kvr, this);
    ApplyFormConventions(this);
    BindDeclaredHandlers();
    FormCreate();
    CentreOnDesktop(this);
}

void TForm_Main::BindDeclaredHandlers() {
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm_Main::PageControl1Change);
    PageControl1->tabBar()->installEventFilter(new WheelBlocker(PageControl1->tabBar()));
    connect(X1, &QAction::triggered, this, &TForm_Main::X1Click);
    connect(N2, &QAction::triggered, this, &TForm_Main::N2Click);
    connect(N3, &QAction::triggered, this, &TForm_Main::N3Click);
    connect(Img_About_Biglogo, &LinkLabel::clicked, this, &TForm_Main::N2Click);
    connect(Label253, &LinkLabel::clicked, this, &TForm_Main::N2Click);
    connect(Lab_BugFeedBack, &LinkLabel::clicked, this, &TForm_Main::Btn_HandLianZhaoClick);
    connect(Lab_BugFeedBack, &LinkLabel::mouseEntered, this, &TForm_Main::Lab_FeedBackMouseEnter);
    connect(Lab_BugFeedBack, &LinkLabel::mouseLeft, this, &TForm_Main::Lab_FeedBackMouseLeave);
    connect(Btn_ShowCardForm, &QPushButton::clicked, this, &TForm_Main::Btn_ShowCardFormClick);
    connect(Btn_ShowArmForm, &QPushButton::clicked, this, &TForm_Main::Btn_ShowArmFormClick);
    connect(Combo_LianZhao_Zhiye, &QComboBox::activated, this,
            [this] { Combo_LianZhao_ZhiyeSelect(Combo_LianZhao_Zhiye); });
    connect(Combo_LianZhao_ZhaoShi, &QComboBox::activated, this,
            [this] { Combo_LianZhao_ZhaoShiSelect(Combo_LianZhao_ZhaoShi); });
    connect(Btn_LianZhao_Video, &QPushButton::clicked, this, &TForm_Main::Btn_LianZhao_VideoClick);
    connect(Btn_HandLianZhao, &QPushButton::clicked, this, &TForm_Main::Btn_HandLianZhaoClick);
    BindMapTab();
}

TForm_Main::~TForm_Main() {
    if (Form_Main == this) Form_Main = nullptr;
}

void TForm_Main::FormCreate() {
    state_.CurVersion = settings_.ownVersion;
    const QString version = FormatVersion(state_.CurVersion);
    const QString titled = QString::fromUtf8(kApplicationTitle) + QStringLiteral(" V") + version;
    setWindowTitle(titled + QStringLiteral(" Beta - Quorvane游戏网出品"));
    Lab_AboutTitle->setText(titled);
    AutoSizeLabel(Lab_AboutTitle);
    PageControl1->resize(ClientArea->width() - WB_Kvr->width() - 10, PageControl1->height());
    const QString programPath =
        settings_.programPath.isEmpty() ? folders::RunningProgramPath() : settings_.programPath;
    state_.ProgramPath = programPath;
    state_.ExeMd5 = Md5OfFile(programPath);
    Lab_Md5->setText(state_.ExeMd5);
    AutoSizeLabel(Lab_Md5);
    state_.AppDir = folders::FolderOf(programPath);
    state_.TempDir = settings_.tempDir.isEmpty() ? folders::PrivateTempFolder(&freshTempFolder_) : settings_.tempDir;
    // A folder made for this run alone would be left behind, one more each start.
    if (freshTempFolder_.Held()) connect(qApp, &QCoreApplication::aboutToQuit, this, &TForm_Main::RemoveFreshTempFolder);
    state_.ServerUrl = settings_.serverUrl;
    LoadBossData();
    Combo_LianZhao_ZhiyeSelect(Combo_LianZhao_Zhiye);
    Online->StartWorkers(settings_.counterUrl);
    CreateStatusLinks();
    LoadWhatNews();
    SetActivePage(0);
    RB_Map_2Click(RB_Map_1);
}

// The updater, once started, reads its files there after this program has ended.
void TForm_Main::RemoveFreshTempFolder() {
    if (!Online->UpdaterStarted()) freshTempFolder_.Remove();
}

void TForm_Main::ShowMessageBox(const QString& text, const QString& caption) {
    ShowInformationBox(this, text, caption);
}

void TForm_Main::OpenUrl(const QString& address) { OpenWebAddress(address); }

LinkLabel* TForm_Main::CreateStatusLabel(QWidget* parent, int left, int top, int sizePoints,
                                         const QString& caption) {
    auto* label = new LinkLabel(parent);
    label->setFont(SongFont(sizePoints * 4 / 3));  // points at 96 dpi
    label->setText(caption);
    label->move(left, top);
    label->resize(label->sizeHint());
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    label->show();
    return label;
}

LinkLabel* TForm_Main::AddStatusLink(int left, const QString& caption) {
    LinkLabel* link = CreateStatusLabel(StatusBar1, left, 4, 9, caption);
    LinkStyle(link);
    // Tab reaches the links, from left to right whenever each was made, and
    // Enter or Space follows them.
    link->setFocusPolicy(Qt::TabFocus);
    QList<LinkLabel*> links = StatusBar1->findChildren<LinkLabel*>();
    std::stable_sort(links.begin(), links.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    for (qsizetype i = 1; i < links.size(); ++i) setTabOrder(links[i - 1], links[i]);
    return link;
}

void TForm_Main::LinkStyle(LinkLabel* label) {
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->resize(label->sizeHint());
    label->SetTextColor(kLinkBlue);
    label->setCursor(Qt::PointingHandCursor);
    connect(label, &LinkLabel::mouseEntered, this, &TForm_Main::Lab_FeedBackMouseEnter);
    connect(label, &LinkLabel::mouseLeft, this, &TForm_Main::Lab_FeedBackMouseLeave);
}

void TForm_Main::CreateStatusLinks() {
    LinkLabel* site = AddStatusLink(390, QStringLiteral("QuorvaneTelbrisk专区"));
    connect(site, &LinkLabel::clicked, this, &TForm_Main::N2Click);
    LinkLabel* forum = AddStatusLink(500, QStringLiteral("论坛"));
    // The forum link stands at 500 unless the site caption reaches that far;
    // then it follows that caption, but never crosses panel 1's border.
    const int follow = qMax(500, site->geometry().right() + 7);
    forum->move(qMin(follow, StatusBar1->PanelRect(1).right() - forum->width()), 4);
    connect(forum, &LinkLabel::clicked, this, &TForm_Main::N3Click);
}

void TForm_Main::Lab_FeedBackMouseEnter(QWidget* sender) {
    if (auto* label = qobject_cast<LinkLabel*>(sender)) label->SetTextColor(kLinkRed);
}

void TForm_Main::Lab_FeedBackMouseLeave(QWidget* sender) {
    if (auto* label = qobject_cast<LinkLabel*>(sender)) label->SetTextColor(kLinkBlue);
}

void TForm_Main::N2Click() { OpenUrl(settings_.siteUrl); }

void TForm_Main::N3Click() { OpenUrl(settings_.forumUrl); }

void TForm_Main::Btn_HandLianZhaoClick() { OpenUrl(settings_.feedbackUrl); }

void TForm_Main::X1Click() { QApplication::quit(); }

void TForm_Main::SetActivePage(int index) {
    // A page set by code is not a user's choice: the tab rules do not run.
    const QSignalBlocker blocker(PageControl1);
    PageControl1->setCurrentIndex(index);
}

void TForm_Main::PageControl1Change() {
    QWidget* page = PageControl1->currentWidget();
    if (page == TabSheet_Card) {
        SetActivePage(0);
        Btn_ShowCardForm->click();
    } else if (page == TabSheet_arm) {
        SetActivePage(0);
        Btn_ShowArmForm->click();
    }
    doubleBuffered_ = PageControl1->currentWidget() == TabSheet_Map;
}

void TForm_Main::HideForSecondaryWindow() {
    hiddenAt_ = frameGeometry().topLeft();
    hide();
}

// A window mapped again would be placed anew by the window manager, and a
// move to where the widget believes it still is changes nothing: the native
// window is given its frame's place before it is mapped. The frame, because
// the window was first placed by its frame (centred on the desktop).
void TForm_Main::ShowWhereHidden() {
    if (hiddenAt_ && windowHandle()) windowHandle()->setFramePosition(*hiddenAt_);
    show();
}
namespace {

// The card and armour windows are windows of their own, not dialogs of the
// main window: made on first use, they live as long as it does. Each is shown
// before the main window hides, so that it is placed over it.
template <typename Window>
void ShowSecondaryWindow(TForm_Main& main, Window*& window) {
    if (!window) {
        window = new Window(main);
        QObject::connect(&main, &QObject::destroyed, window, [created = window] { delete created; });
    }
    ShowNormalRaised(window);
    main.HideForSecondaryWindow();
}

}  // namespace

void TForm_Main::Btn_ShowCardFormClick() { ShowSecondaryWindow(*this, Form_Card); }

void TForm_Main::Btn_ShowArmFormClick() { ShowSecondaryWindow(*this, Form_Arm); }

void EndProgram(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}
