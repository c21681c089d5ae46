#include "message_boxes.h"

#include "form_conventions.h"

#include <QApplication>
#include <QAbstractButton>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <optional>

namespace {

// Room a title bar takes beside its caption: the window's icon, its buttons
// and the gaps between them.
constexpr int kTitleBarRoom = 110;

// A box centred over its owner's window, or over the screen where it has no
// owner on show, and wide enough for its whole caption in a title bar.
class PlacedBox : public QMessageBox {
public:
    PlacedBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(icon, caption, text, QMessageBox::Ok, owner) {
        // A row as wide as the title bar needs, below the rest, which the box
        // keeps however often it sizes itself to its text.
        QFont title = font();
        title.setBold(true);
        const int needed = QFontMetrics(title).horizontalAdvance(caption) + kTitleBarRoom;
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0,
                          1, grid->columnCount());
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // sizes the box to its text
        if (event->spontaneous()) return;
        // The style's picture on OK would be drawn over its caption.
        if (QAbstractButton* ok = button(QMessageBox::Ok)) ok->setIcon(QIcon());
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        centre_ = (owner && owner->isVisible() ? owner->frameGeometry() : screen->availableGeometry()).center();
        // Its own frame is not drawn yet: take the one of a window on show.
        PlaceOverCentre(FrameOfWindowsOnShow());
    }

    // Once framed and drawn, a box that the assumed frame put off the centre
    // (no window was on show to tell, or the first place was taken for the
    // client area's) is centred once more, by its own frame.
    void paintEvent(QPaintEvent* event) override {
        QMessageBox::paintEvent(event);
        CentreByOwnFrame();
    }

private:
    void CentreByOwnFrame() {
        if (!centre_ || !windowHandle()) return;
        const QMargins margins = windowHandle()->frameMargins();
        if (margins.isNull()) return;
        const QSize frame = size().grownBy(margins);
        const QPoint off = QRect(windowHandle()->framePosition(), frame).center() - *centre_;
        const QPoint centre = *centre_;
        centre_.reset();
        if (off.manhattanLength() > 1) MoveFrameTo(this, centre - QPoint(frame.width() / 2, frame.height() / 2));
    }

    void PlaceOverCentre(const QMargins& frameMargins) {
        const QSize frame = size().grownBy(frameMargins);
        MoveFrameTo(this, *centre_ - QPoint(frame.width() / 2, frame.height() / 2));
    }

    QMargins FrameOfWindowsOnShow() const {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window == this || !window->isVisible() || !window->windowHandle()) continue;
            const QMargins margins = window->windowHandle()->frameMargins();
            if (!margins.isNull() && margins.left() >= 0 && margins.top() >= 0) return margins;
        }
        return {};
    }

    // Where the box's centre belongs, until it stands there in its own frame.
    std::optional<QPoint> centre_;
};

void ShowModal(const BoxRequest& request) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (request.kind == BoxKind::Information) icon = QMessageBox::Information;
    if (request.kind == BoxKind::Error) icon = QMessageBox::Critical;
    PlacedBox box(icon, request.caption, request.text, request.owner);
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
