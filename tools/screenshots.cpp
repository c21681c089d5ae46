// Saves a picture of the main window on each of its tabs that shows a page,
// as the program draws it, and of the armour window showing each armour sheet
// named after the folder: screenshots <output folder> [sheet ...].
#include "application.h"
#include "arm.h"
#include "main.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {

void Save(QWidget* window, const QString& path) {
    QApplication::processEvents();
    window->grab().save(path);
}

// Picks each named sheet in the armour window as a user does and saves the window.
void SaveArmourSheets(TForm_Main& window, const QStringList& sheets, const QString& out) {
    window.PageControl1->setCurrentWidget(window.TabSheet_arm);
    TForm_Arm& arm = *Form_Arm;
    for (const QString& sheet : sheets)
        for (int i = 0; i < arm.ArmResNames.size(); ++i)
            for (int j = 0; j < arm.ArmResNames[i].size(); ++j)
                for (int k = 0; k < arm.ArmResNames[i][j].size(); ++k) {
                    if (arm.ArmResNames[i][j][k].compare(sheet.toLatin1(), Qt::CaseInsensitive) != 0) continue;
                    arm.Combo_Arm_type->setCurrentIndex(i);
                    arm.Combo_Arm_typeSelect();
                    arm.Combo_Arm_Level->setCurrentIndex(j);
                    arm.Combo_Arm_LevelSelect();
                    arm.ListBox_Arm->setCurrentRow(k);
                    Save(&arm, QStringLiteral("%1/arm_%2.png").arg(out, sheet));
                }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InitApplication(app);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    TForm_Main window;
    window.show();
    QTimer::singleShot(300, [&] {
        for (int page : {0, 1, 2, 5}) {
            window.PageControl1->setCurrentIndex(page);
            Save(&window, QStringLiteral("%1/main_tab%2.png").arg(out).arg(page));
        }
        SaveArmourSheets(window, app.arguments().mid(2), out);
        app.quit();
    });
    return app.exec();
}
