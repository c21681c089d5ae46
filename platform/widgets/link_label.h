#pragma once
// A label that reports clicks and the mouse entering and leaving it, for the
// program's link labels. One given a focus policy is followed by Enter or
// Space as by a click, and draws a dotted focus mark around its text.
#include <QLabel>

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    // The colour the label's text is drawn in.
    void SetTextColor(const QColor& color);
    QColor TextColor() const;

signals:
    void clicked(QWidget* sender);
    void mouseEntered(QWidget* sender);
    void mouseLeft(QWidget* sender);

protected:
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void KeepUnderlineInside();
};
