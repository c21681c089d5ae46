// Program entry: set up the application, create the main window, run.
#include "application.h"
#include "main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::jthread fonts = WarmFontDatabase();
    InitApplication(app);
    TForm_Main window;
    fonts.join();
    window.show();
    EndProgram(app.exec());
}
