#pragma once
// The card window: a category of cards, a card of it, and that card's picture.
// Created on first use, then only shown and hidden; while it is on show the
// main window is hidden.
#include <QByteArray>
#include <QList>
#include <QWidget>

#include "content_host.h"
#include "ui_card.h"

class ProfileFile;

class TForm_Card : public QWidget, public Ui::TForm_Card {
    Q_OBJECT
public:
    explicit TForm_Card(ContentHost& host, QWidget* parent = nullptr);
    ~TForm_Card() override;

    // The card table, read once: the categories, and for each its card names
    // and their picture names, in file order (GBK). A selector's index is the
    // index into these.
    QList<QByteArray> CardTypes;
    QList<QList<QByteArray>> CardNames;
    QList<QList<QByteArray>> CardResNames;

public slots:
    // A user's pick of a category or a card. Selections set by code fire
    // nothing, so each step calls the next itself.
    void Combo_Card_typeSelect();
    void ListBox_CardClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormCloseQuery(bool& canClose);
    void ReadCardTable(const ProfileFile& table);
    // The cascade below a selector; false when the picture failed, which ends
    // the handler that started it.
    bool ShowCategory();
    bool ShowCard();

    ContentHost& host_;
    bool placed_ = false;
};

// The card window, empty until the launcher first runs.
extern TForm_Card* Form_Card;
