// Saves a picture of the main window on each of its tabs that shows a page,
// as the program draws it: screenshots <output folder>.
#include "application.h"
#include "main.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {

void Save(QWidget* window, const QString& path) {
    QApplication::processEvents();
    window->grab().save(path);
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
        app.quit();
    });
    return app.exec();
}
