#pragma once
// The embedded browser pane. The web engine is started on the first
// navigation, so the window comes up without waiting for it, and in the same
// native window it was shown in; where the engine cannot run (as root with
// its sandbox on) the pane stays empty. It is a news view only: it goes to
// http and https addresses and nowhere else, hands no other scheme to the
// desktop and opens no file chooser.
#include <QUrl>
#include <QWidget>

class QWebEngineView;

class NewsBrowser : public QWidget {
    Q_OBJECT
public:
    explicit NewsBrowser(QWidget* parent = nullptr);

    // Whether the web engine can start in this process.
    static bool EngineCanRun();

    // Loads url when it is http or https; returns whether it did.
    bool Navigate(const QUrl& url);

    // Silent: the pages show no JavaScript dialogs and no certificate
    // prompts, open no new windows and start no downloads.
    void SetSilent(bool silent);
    bool Silent() const { return silent_; }

    // The engine's view, or nullptr before the first navigation.
    QWebEngineView* View() const { return view_; }

protected:
    // A frame round the pane while the focus is in its page.
    void paintEvent(QPaintEvent* event) override;

private:
    QWebEngineView* EnsureView();
    bool FocusWithin() const;

    QWebEngineView* view_ = nullptr;
    bool silent_ = false;
};
