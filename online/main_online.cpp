// The main window's online members: status texts, the two download links,
// the news page, the update window and the hand-over to the updater.
#include "main.h"

#include "F_Update.h"
#include "content_access.h"
#include "link_label.h"
#include "message_boxes.h"
#include "news_browser.h"
#include "process_start.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>

void TForm_Main::SetStatusText(int panel, const QString& text) { StatusBar1->SetPanelText(panel, text); }

void TForm_Main::CreateUpdateLinks() {
    LinkLabel* manual = CreateStatusLabel(StatusBar1, 315, 4, 9, QStringLiteral("手动下载"));
    LinkStyle(manual);
    connect(manual, &LinkLabel::clicked, this, &TForm_Main::Lab_ManualDownloadClick);
    LinkLabel* automatic = CreateStatusLabel(StatusBar1, 245, 4, 9, QStringLiteral("自动下载"));
    LinkStyle(automatic);
    connect(automatic, &LinkLabel::clicked, this, &TForm_Main::Lab_AutoUpdateClick);
}

void TForm_Main::Lab_ManualDownloadClick(QWidget*) { OpenUrl(DownloadPageUrl); }

void TForm_Main::Timer_OpenNewsTimer() {
    Timer_OpenNews->stop();
    WB_Kvr->SetSilent(true);
    // NewsBrowser leaves itself untouched for an empty or non-web address.
    WB_Kvr->Navigate(QUrl(NewsUrl));
}

void TForm_Main::Lab_AutoUpdateClick(QWidget*) {
    if (!Form_Update) {
        Form_Update = new TForm_Update();
        // The window lives as long as the main window, that is, until the program ends.
        connect(this, &QObject::destroyed, Form_Update, [window = Form_Update] { delete window; });
    }
    if (Form_Update->isVisible()) {
        Form_Update->raise();
        Form_Update->activateWindow();
    } else {
        Form_Update->show();
    }
}

void TForm_Main::StartUpdater() {
    ShowHandOverBox(this, QStringLiteral("为完成更新,程序将关闭并自动重新启动!"));
    const QString updater = TempDir + QStringLiteral("自动更新.exe");
    QString reason;
    if (!ExtractResToFile("update", "exe", updater, &reason) || !MakeRunnableByOwner(updater, &reason)) {
        ShowDefaultError(CannotCreateFileText(updater, reason));
        return;
    }
    StartProgram(updater);
    EndApplication();
}

void EndProgram(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}
