// The main window's online members: status texts, the two download links and
// the news page.
#include "main.h"

#include "link_label.h"
#include "news_browser.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>

void TForm_Main::SetStatusText(int panel, const QString& text) { StatusBar1->SetPanelText(panel, text); }

void TForm_Main::CreateUpdateLinks() {
    LinkLabel* manual = CreateStatusLabel(StatusBar1, 315, 4, 9, QStringLiteral("手动下载"));
    LinkStyle(manual);
    connect(manual, &LinkLabel::clicked, this, &TForm_Main::Lab_ManualDownloadClick);
    // Its click handler comes with the update window.
    LinkLabel* automatic = CreateStatusLabel(StatusBar1, 245, 4, 9, QStringLiteral("自动下载"));
    LinkStyle(automatic);
}

void TForm_Main::Lab_ManualDownloadClick(QWidget*) { OpenUrl(DownloadPageUrl); }

void TForm_Main::Timer_OpenNewsTimer() {
    Timer_OpenNews->stop();
    WB_Kvr->SetSilent(true);
    // NewsBrowser leaves itself untouched for an empty or non-web address.
    WB_Kvr->Navigate(QUrl(NewsUrl));
}

void EndProgram(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}
