#pragma once
// A status bar of fixed-width text panels. Each panel's text is a label, so
// that screen readers read it as they read any label. Link labels may lie over
// the bar at positions of their own, as children placed by their makers.
#include <QList>
#include <QWidget>

class QLabel;

class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    void SetPanelWidths(const QList<int>& widths);
    void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const;
    int PanelCount() const { return static_cast<int>(widths_.size()); }
    // The panel's sunken frame, in the bar's coordinates.
    QRect PanelRect(int panel) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceLabels();

    QList<int> widths_;
    QList<QLabel*> labels_;
};
