/*
 * StatusBar holds panel widths and texts in matching lists and paints every panel as a sunken
 * frame with one line of text. SetPanelWidths must come first, because it sizes the text list.
 * Texts set for panels it has not made are ignored.
 */
#include "status_bar.h"

#include <QPainter>
#include <QStyleOption>

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {}

void StatusBar::SetPanelWidths(const QList<int>& widths) {
    widths_ = widths;
    // Existing texts of kept panels survive, extra texts are dropped, and new panels start empty.
    texts_.resize(widths.size());
    update();
}

void StatusBar::SetPanelText(int panel, const QString& text) {
    // Indexes outside the panels made by SetPanelWidths are ignored, including every index before
    // any widths are set.
    if (panel < 0 || panel >= texts_.size()) return;
    texts_[panel] = text;
    update();
}

QString StatusBar::PanelText(int panel) const {
    // An out-of-range panel reads as an empty string.
    return (panel >= 0 && panel < texts_.size()) ? texts_.at(panel) : QString();
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.window());
    int left = 0;
    for (int i = 0; i < widths_.size(); ++i) {
        // The last panel takes the rest of the bar, as a status bar's does.
        const int width = (i == widths_.size() - 1) ? qMax(widths_[i], this->width() - left) : widths_[i];
        // The 2 pixels trimmed from the width and the top leave a gap between neighbouring panels
        // and below the bar's top edge.
        const QRect panel(left, 2, width - 2, height() - 2);
        // A dark top and left edge against a light bottom and right edge makes the panel look
        // sunken.
        painter.setPen(pal.color(QPalette::Mid));
        painter.drawLine(panel.topLeft(), panel.topRight());
        painter.drawLine(panel.topLeft(), panel.bottomLeft());
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(panel.bottomLeft(), panel.bottomRight());
        painter.drawLine(panel.topRight(), panel.bottomRight());
        painter.setPen(pal.color(QPalette::WindowText));
        // The text is inset 2 pixels on each side and clipped to one vertically centred line.
        painter.drawText(panel.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         texts_.value(i));
        left += width;
    }
}
