#pragma once
// The program's message boxes. Every box goes through one presenter, which
// tests replace so that no modal box ever waits for a person.
#include <QString>
#include <functional>

class QWidget;

enum class BoxKind {
    Information,  // information icon, OK, owned by the main window
    Plain,        // application title as caption, OK, no icon
    HandOver,     // caption "提示", OK, no icon, owned by the main window
    Error,        // the default error display: application title, error icon, OK
};

struct BoxRequest {
    BoxKind kind;
    QString caption;
    QString text;
    QWidget* owner;
};

using BoxPresenter = std::function<void(const BoxRequest&)>;

// Replaces the presenter; an empty one restores the real modal boxes.
void SetBoxPresenter(BoxPresenter presenter);

void ShowInformationBox(QWidget* owner, const QString& text, const QString& caption);
void ShowPlainMessage(const QString& text);
void ShowHandOverBox(QWidget* owner, const QString& text);

// The application's default error display: the handler that failed ends and
// the program goes on.
void ShowDefaultError(const QString& text);

// The error text for a file that cannot be created: its path and the reason.
QString CannotCreateFileText(const QString& path, const QString& reason);
