/*
 * LinkLabel reports clicks, hover entry and exit, and, when it has focus, Enter, Return or Space
 * as a click. While focused it draws a dotted focus rectangle over its painted text. When its font
 * changes it adds a bottom margin so an underline below the descent still falls inside the widget.
 */
#include "link_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

void LinkLabel::SetTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor LinkLabel::TextColor() const { return palette().color(QPalette::WindowText); }

void LinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // Each font change recomputes the underline room, which also clears it when the underline is
    // removed.
    if (event->type() == QEvent::FontChange) KeepUnderlineInside();
}

// Some fonts draw the underline below their descent, outside the text's
// height; a bottom margin makes the label that much taller, so that the line
// is drawn, while the text stays where it was.
void LinkLabel::KeepUnderlineInside() {
    int room = 0;
    if (font().underline()) {
        const QFontMetricsF metrics(font());
        // Example: ascent 10, underlinePos 2 and lineWidth 1 reach 13 pixels, against a height of
        // 12, giving a room of 1.
        room = qMax(0, qCeil(metrics.ascent() + metrics.underlinePos() + metrics.lineWidth()) - fontMetrics().height());
    }
    // A font without underline sets the margin back to 0.
    setContentsMargins(0, 0, 0, room);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked(this);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool follows = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Auto-repeats and any modifier other than the keypad one go to QLabel unchanged.
    if (!follows || event->isAutoRepeat() || (event->modifiers() & ~Qt::KeypadModifier)) {
        QLabel::keyPressEvent(event);
        return;
    }
    // Accepting stops the key from propagating to the parent, so a dialog's default button is not
    // pressed as well.
    event->accept();
    emit clicked(this);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // The mark is drawn after the label's own painting, and only while it has focus.
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // Shrinking by one pixel keeps the right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    emit mouseEntered(this);
}

void LinkLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit mouseLeft(this);
}
