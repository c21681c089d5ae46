/*
 * LinkLabel is a QLabel whose text colour is its palette's WindowText role. It emits clicked when
 * the left button is released over it, and emits mouseEntered and mouseLeft as the pointer crosses
 * its edges.
 */
#include "link_label.h"

#include <QMouseEvent>

void LinkLabel::SetTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor LinkLabel::TextColor() const { return palette().color(QPalette::WindowText); }

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The base handler runs first. The click counts only if the pointer is still inside on
    // release, so dragging off the label before letting go cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked(this);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    emit mouseEntered(this);
}

void LinkLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit mouseLeft(this);
}
