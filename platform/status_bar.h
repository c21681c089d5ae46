#pragma once
// A status bar of fixed-width text panels. Link labels may lie over it at
// positions of their own, as children placed by their makers.
#include <QList>
#include <QWidget>

class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    void SetPanelWidths(const QList<int>& widths);
    void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const;
    int PanelCount() const { return static_cast<int>(widths_.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<int> widths_;
    QStringList texts_;
};
