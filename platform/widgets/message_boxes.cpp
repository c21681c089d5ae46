#include "message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

void ShowModal(const BoxRequest& request) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (request.kind == BoxKind::Information) icon = QMessageBox::Information;
    if (request.kind == BoxKind::Error) icon = QMessageBox::Critical;
    QMessageBox box(icon, request.caption, request.text, QMessageBox::Ok, request.owner);
    box.exec();
}

BoxPresenter& Presenter() {
    static BoxPresenter presenter;
    return presenter;
}

void Present(const BoxRequest& request) {
    if (Presenter()) Presenter()(request);
    else ShowModal(request);
}

}  // namespace

void SetBoxPresenter(BoxPresenter presenter) { Presenter() = std::move(presenter); }

void ShowInformationBox(QWidget* owner, const QString& text, const QString& caption) {
    Present({BoxKind::Information, caption, text, owner});
}

void ShowPlainMessage(const QString& text) {
    Present({BoxKind::Plain, QApplication::applicationName(), text, nullptr});
}

void ShowHandOverBox(QWidget* owner, const QString& text) {
    Present({BoxKind::HandOver, kNoticeCaption, text, owner});
}

void ShowDefaultError(const QString& text) {
    Present({BoxKind::Error, QApplication::applicationName(), text, QApplication::activeWindow()});
}

QString CannotCreateFileText(const QString& path, const QString& reason) {
    return QStringLiteral("无法创建文件 \"%1\"。%2").arg(path, reason);
}

QString CannotStartProgramText(const QString& path, const QString& reason) {
    return QStringLiteral("无法启动程序 \"%1\"。%2").arg(path, reason);
}
