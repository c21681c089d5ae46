#include "F_Update.h"

#include "application.h"
#include "file_write.h"
#include "folders.h"
#include "form_conventions.h"
#include "hand_off.h"
#include "http_client.h"
#include "link_label.h"
#include "profile_file.h"
#include "qt_gbk.h"
#include "reply_numbers.h"
#include "runnable_program.h"
#include "version_text.h"

#include <QFile>
#include <QShowEvent>
#include <QTimer>

#include <cerrno>
#include <unistd.h>

QPointer<TForm_Update> Form_Update;

namespace {

const char kVersionIniName[] = "ux_ver.ini";
const char kNewFileName[] = "ux_tools_new.exe";
// Each progress event is a synchronous hand-over: one per megabyte on a fast
// link, and on a slow one 100 ms after bytes came at the latest.
constexpr qint64 kProgressStepBytes = 1024 * 1024;
// The longest program file taken.
constexpr qint64 kMaxProgramBytes = qint64(512) << 20;
constexpr long kReceiveBufferBytes = 512 * 1024;

QString CheckingTip() { return QStringLiteral("检测新版中..."); }
QString TimedOutTip() { return QStringLiteral("检测新版超时,请重试!"); }
QString VersionErrorTip() { return QStringLiteral("检测新版时出错,请重试!"); }
QString UpToDateTip() { return QStringLiteral("当前版本已经是最新版!"); }
QString DownloadingTip() { return QStringLiteral("下载中..."); }
QString DoneTip() { return QStringLiteral("下载完成!"); }
QString StoppedTip() { return QStringLiteral("用户中止!"); }
QString FailedTip() { return QStringLiteral("校验数据出错 或 下载失败,请重新下载或手动下载!"); }
QString CannotUpdateTip() { return QStringLiteral("本程序无法自动更新,请手动下载新版!"); }

// The updater renames the new program over the old one, so this user must be
// able to write both the file and its folder.
bool CanReplace(const QString& programPath) {
    const QByteArray file = QFile::encodeName(programPath);
    const QByteArray folder = QFile::encodeName(folders::FolderOf(programPath));
    return (access(file.constData(), W_OK) == 0 || errno == ENOENT) && access(folder.constData(), W_OK | X_OK) == 0;
}

bool IsProgramForThisMachine(const QByteArray& file) {
    return runnable::IsProgramForThisMachine(std::string_view(file.constData(), size_t(file.size())),
                                             runnable::OwnHead());
}

void SetCaption(QLabel* label, const QString& text) {
    label->setText(text);
    AutoSizeLabel(label);
}

// Han characters in an "Arial" caption are drawn in the Song face, as the
// system's font linking draws them where these windows were designed.
void AddSongFallback(QWidget* root) {
    const QString arial = QStringLiteral("Arial");
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        QFont font = widget->font();
        // The others take the face from their parent.
        if (!widget->testAttribute(Qt::WA_SetFont) || font.family() != arial) continue;
        font.setFamilies({arial, QString::fromUtf8(kSongFamily)});
        widget->setFont(font);
    }
}

}  // namespace

std::optional<QByteArray> HandOffTarget(const QString& programPath) {
    bool exact = false;
    const QByteArray target = EncodeGbk(programPath, &exact);
    // A path that GBK cannot spell, or that would not stay one whole line and
    // value of the hand-off INI (whose reader trims blanks at both ends),
    // would send the updater to another file.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (!exact || target.isEmpty() || target.contains('\r') || target.contains('\n') || blank(target.front()) ||
        blank(target.back()) || size_t(target.size()) > ProfileFile::kMaxValueBytes)
        return std::nullopt;
    return target;
}

bool CanHandOverUpdate(const QString& programPath, const QString& tempDir) {
    return folders::IsPrivateFolder(tempDir) && HandOffTarget(programPath) && CanReplace(programPath);
}

int DownloadPercent(qint64 count, qint64 size) {
    const long double share = static_cast<long double>(count) / static_cast<long double>(size);
    return static_cast<int>(share * 100);
}

TDLThread::TDLThread(TForm_Update& window, bool CreateSuspended)
    : window_(&window),
      ownVersion_(FormatVersion(window.Host().State().CurVersion)),
      curVersion_(window.Host().State().CurVersion),
      tempDir_(window.Host().State().TempDir),
      serverUrl_(window.Host().State().ServerUrl),
      programPath_(window.Host().State().ProgramPath) {
    if (!CreateSuspended) start();
}

void TDLThread::Execute() {
    // One pass; a thread asked to end before it began makes none.
    while (!isInterruptionRequested()) {
        const QString tip = RunPass();
        HandOver(*this, window_, [&tip](TForm_Update& window) {
            window.ShowTip(tip);
            window.ResetButtons();
        });
        requestInterruption();
        if (SizeOk) HandOver(*this, window_, [](TForm_Update& window) { window.Timer1->start(); });
    }
}

QString TDLThread::RunPass() {
    // The figures of an earlier pass stay until this one's progress replaces them.
    ShowTip(CheckingTip());
    CheckVersion();
    if (writeFailed_) return FailedTip();
    if (!VersionFetched) return TimedOutTip();
    const QString latest = FormatVersion(LatestVersion);
    HandOver(*this, window_, [&latest](TForm_Update& window) { SetCaption(window.Lab_LeastVersion, latest); });
    if (LatestVersion == -1.0) return VersionErrorTip();
    if (!HasNewVersion) return UpToDateTip();
    ShowTip(DownloadingTip());
    DownloadNewVersion();
    // A transfer that completed and passed its check counts, even after a late stop.
    if (DownloadOk) return DoneTip();
    if (Aborted && !writeFailed_) return StoppedTip();
    return FailedTip();
}

void TDLThread::CheckVersion() {
    QByteArray body;
    VersionFetched = FetchBody(serverUrl_ + kVersionIniName, body);
    if (!VersionFetched) return;
    const QString path = tempDir_ + kVersionIniName;
    if (!WriteNewFileBytes(path, body)) {
        writeFailed_ = true;
        return;
    }
    const ProfileFile ini(folders::LocalPath(path));
    LatestVersion = VersionFromText(ini.ReadString("ver", "ver", ""));
    HasNewVersion = LatestVersion > curVersion_;
    if (HasNewVersion) FileUrl = DecodeGbk(QByteArray::fromStdString(ini.ReadString("ver", "fileurl", "")));
}

void TDLThread::DownloadNewVersion() {
    QByteArray body;
    {
        HttpClient http;
        // The flag cuts a stalled transfer too, which raises no progress event.
        http.SetStopFlag(&Aborted);
        http.SetMaxBodySize(kMaxProgramBytes);
        http.SetReserveAnnouncedLength(true);
        http.SetProgressStep(kProgressStepBytes);
        http.SetReceiveBufferSize(kReceiveBufferBytes);
        // Nothing but the whole file is ever asked for.
        http.SetOkOnly(true);
        http.OnWorkBegin([this](qint64 announced) { HttpWorkBegin(announced); });
        http.OnWork([this, &http](qint64 received) { HttpWork(http, received); });
        const bool completed = http.Get(FileUrl, body);
        // A stop that came after the last announced byte has cut nothing of the program.
        const bool cutWhenWhole = http.LastError() == HttpClient::Error::Aborted && FileSize != 0 &&
                                  body.size() == FileSize;
        DownloadOk = completed || cutWhenWhole;
        if (!DownloadOk && Aborted) StopTransfer(http);
        // A stop keeps the figures where they stood.
        if (!DownloadOk && !Aborted) ShowReceived(body.size());
    }
    SizeOk = DownloadOk && FileSize != 0 && body.size() == FileSize;
    // An error page or a captive portal's login page of the announced length
    // is no program, and a program whose server announced a cut length is no
    // whole one; only a whole program this machine can run is handed over.
    if (SizeOk && !IsProgramForThisMachine(body)) SizeOk = false;
    if (SizeOk && !SaveNewVersion(body)) {
        writeFailed_ = true;
        SizeOk = false;
    }
    DownloadOk = SizeOk;
}

bool TDLThread::SaveNewVersion(const QByteArray& program) {
    const std::optional<QByteArray> target = HandOffTarget(programPath_);
    if (!target) return false;
    const QString newFile = tempDir_ + kNewFileName;
    // Renamed into place whole: an updater copying an earlier file, or a
    // second pass writing the same name, never meets a part of one.
    if (!ReplaceFileBytes(newFile, program, nullptr, 0700)) return false;
    // Written after the program, so that it never names a file not yet there,
    // and both keys in one step, so that it never names one without the other.
    const ProfileFile ini(folders::LocalPath(tempDir_ + handoff::kIniName));
    return ini.WriteStrings(handoff::kSection,
                            {{handoff::kFileNameKey, kNewFileName}, {handoff::kTargetNameKey, target->toStdString()}});
}

void TDLThread::HttpWorkBegin(qint64 announced) {
    HandOver(*this, window_, [announced](TForm_Update& window) {
        window.ProgressBar1->setMaximum(100);
        window.ProgressBar1->setMinimum(0);
        window.ProgressBar1->setValue(0);
        SetCaption(window.Lab_FileSize, QString::number(announced));
    });
    FileSize = announced;
}

void TDLThread::HttpWork(HttpClient& sender, qint64 received) {
    if (Aborted) {
        StopTransfer(sender);
        return;
    }
    // Without an announced length nothing can be checked: the GET fails.
    if (FileSize == 0) {
        sender.Disconnect();
        return;
    }
    const int percent = DownloadPercent(received, FileSize);
    const QString status = VersionStatus(ownVersion_) + QStringLiteral("  新版下载中") +
                           QString::number(percent) + QStringLiteral("%....");
    // One hand-over for the four changes of the event.
    Synchronize([&] {
        if (window_) ShowFigures(*window_, received, percent);
        emit statusTextChanged(0, status);
    });
    shownBytes_ = received;
}

void TDLThread::ShowFigures(TForm_Update& window, qint64 received, int percent) {
    window.ProgressBar1->setValue(percent);
    SetCaption(window.Lab_persent, QString::number(percent) + QLatin1Char('%'));
    SetCaption(window.Lab_Downloaded, QString::number(received));
}

void TDLThread::ShowReceived(qint64 received) {
    if (FileSize == 0 || received == shownBytes_) return;
    const int percent = DownloadPercent(received, FileSize);
    HandOver(*this, window_, [&](TForm_Update& window) { ShowFigures(window, received, percent); });
    shownBytes_ = received;
}

void TDLThread::StopTransfer(HttpClient& sender) {
    sender.Disconnect();
    if (stopShown_) return;
    stopShown_ = true;
    ShowStatus(VersionStatus(ownVersion_) + QStringLiteral("  新版下载已手动中止!"));
    requestInterruption();
}

void TDLThread::ShowTip(const QString& text) {
    HandOver(*this, window_, [&text](TForm_Update& window) { window.ShowTip(text); });
}

void TDLThread::ShowStatus(const QString& text) {
    Synchronize([&] { emit statusTextChanged(0, text); });
}

TForm_Update::TForm_Update(OnlineHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setupUi(this);
    MakeFixedDialog(this, 182, 238);
    // Escape hides it, as the close box and "隐藏" do.
    CloseOnEscape(this);
    // Closing the main window still ends the program while this one is on show.
    setAttribute(Qt::WA_QuitOnClose, false);
    AddSongFallback(this);
    ApplyFormConventions(this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TForm_Update::Timer1Timer);
    connect(Btn_Start, &QPushButton::clicked, this, &TForm_Update::Btn_StartClick);
    connect(Btn_Stop, &QPushButton::clicked, this, &TForm_Update::Btn_StopClick);
    connect(Btn_Hide, &QPushButton::clicked, this, &TForm_Update::Btn_HideClick);
    connect(Lab_Url, &LinkLabel::clicked, this, &TForm_Update::Lab_UrlClick);
    connect(Lab_Url, &LinkLabel::mouseEntered, this, &TForm_Update::Lab_UrlMouseEnter);
    connect(Lab_Url, &LinkLabel::mouseLeft, this, &TForm_Update::Lab_UrlMouseLeave);
    FormCreate();
}

void TForm_Update::FormCreate() {
    SetCaption(Lab_NowVersion, FormatVersion(host_.State().CurVersion));
    Btn_Stop->setEnabled(false);
    Btn_Start->setEnabled(true);
}

void TForm_Update::showEvent(QShowEvent* event) {
    // A window restored by the system is not shown anew.
    if (!event->spontaneous()) FormShow();
    QWidget::showEvent(event);
}

void TForm_Update::FormShow() {
    const QRect main = host_.HostWindow()->frameGeometry();
    // The frame's place, the same at the first showing as at every later one.
    MoveFrameTo(this, QPoint(main.x() + main.width(), main.y()));
}

void TForm_Update::ShowTip(const QString& text) { RE_Tips->setPlainText(text); }

void TForm_Update::ResetButtons() {
    DisableButton(Btn_Stop);
    Btn_Start->setEnabled(true);
    // Focus that the disabled buttons pushed on goes back to Start, so that
    // Enter pressed again starts, rather than hides.
    if (displacedFocus_ && focusWidget() == displacedFocus_) Btn_Start->setFocus(Qt::OtherFocusReason);
    displacedFocus_ = nullptr;
}

void TForm_Update::DisableButton(QPushButton* button) {
    const bool focused = focusWidget() == button;
    button->setEnabled(false);
    // Disabled, it passed the focus on to the next in the chain.
    if (focused) displacedFocus_ = focusWidget();
}

void TForm_Update::Btn_StartClick() {
    // Refused before anything is downloaded, when the download could never be
    // handed over; the window stays idle, and says that no download failed.
    if (!CanHandOverUpdate(host_.State().ProgramPath, host_.State().TempDir)) {
        ShowTip(CannotUpdateTip());
        return;
    }
    Btn_Stop->setEnabled(true);
    DisableButton(Btn_Start);
    auto* thread = new TDLThread(*this, true);
    DLThread = thread;
    // Both notices reach the UI thread in this order; the first only while
    // the window lives.
    connect(thread, &QThread::finished, this, [this, thread] { ThreadEnded(thread); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    emit downloadStarted(thread);
    thread->start();
}

void TForm_Update::ThreadEnded(const TDLThread* thread) {
    // Stopped before its body began, it reset nothing itself.
    if (thread == DLThread && !Btn_Start->isEnabled() && !Btn_Stop->isEnabled()) ResetButtons();
}

void TForm_Update::Btn_StopClick() {
    if (DLThread) DLThread->Aborted = true;
    DisableButton(Btn_Stop);
    // One that ended without resetting the buttons may be freed already.
    if (!DLThread || DLThread->isFinished()) {
        ResetButtons();
        return;
    }
    if (!DLThread->isInterruptionRequested()) DLThread->requestInterruption();
}

void TForm_Update::Btn_HideClick() { hide(); }

void TForm_Update::Timer1Timer() {
    Timer1->stop();
    emit handOverDue();
}

void TForm_Update::Lab_UrlClick() { emit downloadPageRequested(); }

// The hover look of the status-bar links.
void TForm_Update::Lab_UrlMouseEnter(QWidget* sender) { host_.Lab_FeedBackMouseEnter(sender); }

void TForm_Update::Lab_UrlMouseLeave(QWidget* sender) { host_.Lab_FeedBackMouseLeave(sender); }
