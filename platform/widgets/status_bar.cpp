/*
 * Draws a row of sunken panels from a list of widths, each with a plain-text label placed inside
 * its frame. SetPanelWidths rebuilds the widths and the labels together. PanelRect derives every
 * frame from the widths and the bar's current width. PlaceLabels, called after a width change and
 * on each resize, moves every label into its frame with a small inset.
 */
#include "status_bar.h"

#include <QLabel>
#include <QPainter>

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {}

void StatusBar::SetPanelWidths(const QList<int>& widths) {
    widths_ = widths;
    while (labels_.size() > widths.size()) delete labels_.takeLast();
    while (labels_.size() < widths.size()) {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);  // texts come from servers, too
        label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        // Links laid over a panel take the mouse; the text never does.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Sent below the siblings that already exist, so link labels laid over the bar stay on top
        // of the panel text.
        label->lower();
        labels_.append(label);
    }
    PlaceLabels();
    update();
}

void StatusBar::SetPanelText(int panel, const QString& text) {
    if (panel >= 0 && panel < labels_.size()) labels_[panel]->setText(text);
}

QString StatusBar::PanelText(int panel) const {
    return (panel >= 0 && panel < labels_.size()) ? labels_[panel]->text() : QString();
}

QRect StatusBar::PanelRect(int panel) const {
    int left = 0;
    // Panels lie edge to edge from x 0; the index must lie below PanelCount(). For example, with
    // widths {100, 50}, panel 1 starts at 100.
    for (int i = 0; i < panel; ++i) left += widths_[i];
    // The last panel takes the rest of the bar, as a status bar's does.
    const int width = (panel == widths_.size() - 1) ? qMax(widths_[panel], this->width() - left) : widths_[panel];
    return QRect(left, 2, width - 2, height() - 2);
}

void StatusBar::PlaceLabels() {
    // Inset 2 px sideways and 1 px up and down, so the label sits inside the lines that paintEvent
    // draws.
    for (int i = 0; i < labels_.size(); ++i) labels_[i]->setGeometry(PanelRect(i).adjusted(2, 1, -2, -1));
}

void StatusBar::resizeEvent(QResizeEvent*) { PlaceLabels(); }

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.window());
    for (int i = 0; i < widths_.size(); ++i) {
        const QRect panel = PanelRect(i);
        // Dark lines on the top and left and light ones on the bottom and right give the sunken
        // look.
        painter.setPen(pal.color(QPalette::Mid));
        painter.drawLine(panel.topLeft(), panel.topRight());
        painter.drawLine(panel.topLeft(), panel.bottomLeft());
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(panel.bottomLeft(), panel.bottomRight());
        painter.drawLine(panel.topRight(), panel.bottomRight());
    }
}
