/*
 * NewsBrowser is a margin-less widget whose web view is created only on the first accepted
 * Navigate, and only when the engine may run. Until then the widget stays empty.
 */
#include "news_browser.h"

#include <QVBoxLayout>
#include <QWebEngineView>

#include <unistd.h>

NewsBrowser::NewsBrowser(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Under any effective user other than root this always passes. As root, the engine runs only if
// either environment variable switches its sandbox off.
bool NewsBrowser::EngineCanRun() {
    if (geteuid() != 0) return true;
    return !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
}

QWebEngineView* NewsBrowser::EnsureView() {
    // While the engine cannot run this returns null, and each later call checks again.
    if (!view_ && EngineCanRun()) {
        view_ = new QWebEngineView(this);
        layout()->addWidget(view_);
    }
    return view_;
}

bool NewsBrowser::Navigate(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // Invalid URLs and schemes other than http and https, such as file, are refused before any
    // view is made.
    if (!url.isValid() || (scheme != "http" && scheme != "https")) return false;
    QWebEngineView* view = EnsureView();
    if (!view) return false;
    view->load(url);
    return true;
}
