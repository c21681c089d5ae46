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

// The caption of the hand-over box and of the tabs' notices.
inline const QString kNoticeCaption = QStringLiteral("提示");

// What a tab of the main window shows when a content table cannot be copied
// to the temp folder.
inline const QString kTableCopyFailedText = QStringLiteral("读取数据出错，请确认系统临时目录可写！");
inline const QString kErrorCaption = QStringLiteral("错误");

// The error text for a file that cannot be created: its path and the reason.
QString CannotCreateFileText(const QString& path, const QString& reason);
// The error text for a program that cannot be started: its path and the reason.
QString CannotStartProgramText(const QString& path, const QString& reason);
