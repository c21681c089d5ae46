#include "form_conventions.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVariant>
#include <QWindow>

namespace {

class RightEdgeKeeper : public QObject {
public:
    explicit RightEdgeKeeper(QWidget* child) : QObject(child), child_(child) {
        child->parentWidget()->installEventFilter(this);
        Place();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (child_ && watched == child_->parentWidget() && event->type() == QEvent::Resize) Place();
        return false;
    }

private:
    void Place() {
        const QWidget* parent = child_->parentWidget();
        child_->setGeometry(parent->width() - child_->width(), 0, child_->width(), parent->height());
    }

    QPointer<QWidget> child_;
};

// Enter on a focused push button presses it, as Space does.
class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || key->isAutoRepeat() || (key->modifiers() & ~Qt::KeypadModifier)) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button) button->animateClick();
        return button != nullptr;
    }
};

// Rows of a list or drop-down list at their declared height, but never lower
// than their font needs: its line and one pixel more, as strokes of the Song
// face reach a pixel below its descent and would be cut by the next row.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    RowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), qMax(height_, option.fontMetrics.height() + 1)};
    }

private:
    const int height_;
};

void SetRowHeight(QWidget* widget) {
    const int height = widget->property("itemHeight").toInt();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setItemDelegate(new RowHeightDelegate(height, combo));
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->setItemDelegate(new RowHeightDelegate(height, list));
        list->setUniformItemSizes(true);
    }
}

void ApplyTo(QWidget* widget, QObject* enterPresser) {
    const QVariant pixelSize = widget->property("pixelSize");
    if (pixelSize.isValid()) {
        QFont font = widget->font();
        font.setPixelSize(pixelSize.toInt());
        widget->setFont(font);
    }
    const QVariant color = widget->property("textColor");
    if (color.isValid()) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, color.value<QColor>());
        palette.setColor(QPalette::Text, color.value<QColor>());
        widget->setPalette(palette);
    }
    if (widget->property("autoSize").toBool()) AutoSizeLabel(widget);
    if (widget->property("alignRight").toBool() && widget->parentWidget()) AlignToRightEdge(widget);
    if (qobject_cast<QPushButton*>(widget)) widget->installEventFilter(enterPresser);
    SetRowHeight(widget);
}

void MakeFixed(QWidget* window, Qt::WindowType type, int clientWidth, int clientHeight) {
    window->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
    window->setFixedSize(clientWidth, clientHeight);
}

}  // namespace

void AutoSizeLabel(QWidget* label) {
    auto* l = qobject_cast<QLabel*>(label);
    if (!l) return;
    // A right-justified label keeps its right edge, as its text grows leftwards.
    const int right = l->geometry().right();
    l->resize(l->sizeHint());
    if (l->alignment() & Qt::AlignRight) l->move(right - l->width() + 1, l->y());
}

void MakeFixedDialog(QWidget* window, int clientWidth, int clientHeight) {
    MakeFixed(window, Qt::Dialog, clientWidth, clientHeight);
}

void MakeFixedTopLevel(QWidget* window, int clientWidth, int clientHeight) {
    MakeFixed(window, Qt::Window, clientWidth, clientHeight);
}

namespace {

// The smallest move up or left that brings frame within area; none when it lies there.
QPoint MovedWithin(const QRect& frame, const QRect& area) {
    QPoint topLeft = frame.topLeft();
    if (frame.right() > area.right()) topLeft.rx() -= frame.right() - area.right();
    if (frame.bottom() > area.bottom()) topLeft.ry() -= frame.bottom() - area.bottom();
    // A window larger than the area keeps its title bar on it.
    topLeft.setX(qMax(topLeft.x(), area.left()));
    topLeft.setY(qMax(topLeft.y(), area.top()));
    return topLeft;
}

}  // namespace

void MoveFrameTo(QWidget* window, const QPoint& topLeft) {
    window->move(topLeft);
    // Its native window may exist already, still without a frame: the place
    // is its frame's, or a window manager takes it for the client area's and
    // puts the title bar lower (or, at the top, above the screen).
    if (QWindow* handle = window->windowHandle()) handle->setFramePosition(topLeft);
}

void PlaceOverCentreOf(QWidget* window, const QWidget* over) {
    const QRect target = over->frameGeometry();
    // The window has no frame before its first showing: take the other one's.
    const QSize frame = window->size() + target.size() - over->geometry().size();
    const QPoint centred = target.center() - QPoint(frame.width() / 2, frame.height() / 2);
    MoveFrameTo(window, MovedWithin(QRect(centred, frame), over->screen()->availableGeometry()));
}

void KeepOnScreen(QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QPoint within = MovedWithin(frame, window->screen()->availableGeometry());
    if (within != frame.topLeft()) MoveFrameTo(window, within);
}

void ShowNormalRaised(QWidget* window) {
    // A window hidden while minimised would be mapped minimised again.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void CloseOnEscape(QWidget* window) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

void AlignToRightEdge(QWidget* child) { new RightEdgeKeeper(child); }

void ApplyFormConventions(QWidget* root) {
    auto* enterPresser = new EnterPressesButtons(root);
    ApplyTo(root, enterPresser);
    for (QWidget* widget : root->findChildren<QWidget*>()) ApplyTo(widget, enterPresser);
}
