#include "news_browser.h"

#include <QApplication>
#include <QPainter>
#include <QQuickWidget>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace {

bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https");
}

// A news view: it goes to web addresses only, hands no other scheme to the
// desktop and opens no file chooser, silent or not. When silent, it answers
// every question a page could put to the user by itself: dialogs dismissed,
// bad certificates and downloads refused, new windows not opened.
class NewsPage : public QWebEnginePage {
public:
    explicit NewsPage(QObject* parent) : QWebEnginePage(parent) {
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
        connect(this, &QWebEnginePage::certificateError, this, [this](QWebEngineCertificateError error) {
            if (silent) error.rejectCertificate();
        });
        connect(profile(), &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest* download) {
            if (silent && download->page() == this) download->cancel();
        });
    }

    bool silent = false;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override { return IsWebAddress(url); }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }
    void javaScriptAlert(const QUrl& origin, const QString& message) override {
        if (!silent) QWebEnginePage::javaScriptAlert(origin, message);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override {
        return !silent && QWebEnginePage::javaScriptConfirm(origin, message);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override {
        return !silent && QWebEnginePage::javaScriptPrompt(origin, message, defaultValue, result);
    }
    QWebEnginePage* createWindow(WebWindowType type) override {
        return silent ? nullptr : QWebEnginePage::createWindow(type);
    }
};

}  // namespace

NewsBrowser::NewsBrowser(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    // Room for the focus frame; the page draws inside it.
    layout->setContentsMargins(1, 1, 1, 1);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if ((old && isAncestorOf(old)) || (now && isAncestorOf(now))) update();
    });
    // The engine's view draws through a GPU surface. A top-level window made
    // without one is destroyed and made anew when the view first appears in
    // it; a hidden widget of the same kind, present from the start, has the
    // window made with that surface at its first show.
    if (EngineCanRun()) (new QQuickWidget(this))->hide();
}

bool NewsBrowser::EngineCanRun() {
    if (geteuid() != 0) return true;
    return !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
}

QWebEngineView* NewsBrowser::EnsureView() {
    if (!view_ && EngineCanRun()) {
        view_ = new QWebEngineView(this);
        auto* page = new NewsPage(view_);
        page->silent = silent_;
        view_->setPage(page);
        layout()->addWidget(view_);
    }
    return view_;
}

void NewsBrowser::SetSilent(bool silent) {
    silent_ = silent;
    if (view_) static_cast<NewsPage*>(view_->page())->silent = silent;
}

bool NewsBrowser::Navigate(const QUrl& url) {
    if (!IsWebAddress(url)) return false;
    QWebEngineView* view = EnsureView();
    if (!view) return false;
    view->load(url);
    return true;
}

bool NewsBrowser::FocusWithin() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == this || isAncestorOf(focused));
}

void NewsBrowser::paintEvent(QPaintEvent*) {
    if (!FocusWithin()) return;
    QPainter painter(this);
    painter.setPen(QColor(0x1c, 0x4f, 0x9c));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
