#pragma once
// The armour-set window: type, level band and set choose the set's picture,
// and the window fits its height to the picture. Created on first use, then
// only shown and hidden; the main window is hidden while it is on show.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QWidget>

#include "content_host.h"
#include "ui_arm.h"

class ProfileFile;

// The armour types, parallel by index: the caption and the INI resource.
extern const char* const ArmTypeNames[5];
extern const char* const ArmIniRes[5];

class TForm_Arm : public QWidget, public Ui::TForm_Arm {
    Q_OBJECT
    Q_PROPERTY(bool DoubleBuffered READ DoubleBuffered)
public:
    explicit TForm_Arm(ContentHost& host, QWidget* parent = nullptr);
    ~TForm_Arm() override;

    bool DoubleBuffered() const { return doubleBuffered_; }

    // Per type i: the level bands (sections), and per band j the set names
    // (keys) and their picture resources (values), all GBK and in file order.
    QList<QList<QByteArray>> ArmLevels;
    QList<QList<QList<QByteArray>>> ArmNames;
    QList<QList<QList<QByteArray>>> ArmResNames;

public slots:
    void Combo_Arm_typeSelect();
    void Combo_Arm_LevelSelect();
    void ListBox_ArmClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool& canClose);
    bool ReadTables();
    void ReadTable(int type, const ProfileFile& ini);
    void ShowPicture(const QByteArray& resName);
    void FitClientHeight(int pictureHeight);

    bool doubleBuffered_ = false;
    ContentHost& host_;
    bool placed_ = false;
};

// The armour-set window, or null before its first opening.
extern TForm_Arm* Form_Arm;
