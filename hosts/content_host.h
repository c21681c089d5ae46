#pragma once
// What the card and armour windows need of the window that opens them. The
// main window implements it; they never name that window.
#include "main_state.h"

class QWidget;

class ContentHost {
public:
    virtual const MainState& State() const = 0;
    // The window they stand in for: they are first placed over its centre.
    virtual QWidget* HostWindow() = 0;
    // Brings that window back where it was hidden, as they close.
    virtual void ShowWhereHidden() = 0;

protected:
    ~ContentHost() = default;
};
