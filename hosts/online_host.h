#pragma once
// What the online part needs of the main window that owns it. The main
// window implements it; nothing in online/ names that window.
#include "main_state.h"

class LinkLabel;
class QString;
class QWidget;

class OnlineHost {
public:
    virtual const MainState& State() const = 0;
    // The window the update window stands beside and the boxes belong to.
    virtual QWidget* HostWindow() = 0;
    virtual void OpenUrl(const QString& address) = 0;
    // A new link on the status bar, looking and hovering as its other links do.
    virtual LinkLabel* AddStatusLink(int left, const QString& caption) = 0;
    // The hover look of the status-bar links, which the update window's link shares.
    virtual void Lab_FeedBackMouseEnter(QWidget* sender) = 0;
    virtual void Lab_FeedBackMouseLeave(QWidget* sender) = 0;

protected:
    ~OnlineHost() = default;
};
