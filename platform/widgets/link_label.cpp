#include "link_label.h"

#include <QMouseEvent>
#include <QtMath>

void LinkLabel::SetTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor LinkLabel::TextColor() const { return palette().color(QPalette::WindowText); }

void LinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) KeepUnderlineInside();
}

// Some fonts draw the underline below their descent, outside the text's
// height; a bottom margin makes the label that much taller, so that the line
// is drawn, while the text stays where it was.
void LinkLabel::KeepUnderlineInside() {
    int room = 0;
    if (font().underline()) {
        const QFontMetricsF metrics(font());
        room = qMax(0, qCeil(metrics.ascent() + metrics.underlinePos() + metrics.lineWidth()) - fontMetrics().height());
    }
    setContentsMargins(0, 0, 0, room);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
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
