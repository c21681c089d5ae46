#include "form_conventions.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVariant>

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

void ApplyTo(QWidget* widget) {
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
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(clientWidth, clientHeight);
}

void PlaceOverCentreOf(QWidget* window, const QWidget* over) {
    const QRect target = over->frameGeometry();
    // The window has no frame before its first showing: take the other one's.
    const QSize frame = window->size() + target.size() - over->geometry().size();
    QPoint topLeft = target.center() - QPoint(frame.width() / 2, frame.height() / 2);
    const QRect screen = over->screen()->availableGeometry();
    topLeft.setX(qMax(topLeft.x(), screen.left()));
    topLeft.setY(qMax(topLeft.y(), screen.top()));
    window->move(topLeft);
}

void AlignToRightEdge(QWidget* child) { new RightEdgeKeeper(child); }

void ApplyFormConventions(QWidget* root) {
    ApplyTo(root);
    for (QWidget* widget : root->findChildren<QWidget*>()) ApplyTo(widget);
}
