#pragma once
// The main window's state, as the windows and workers below it read it. The
// main window alone writes it, once, as it is created.
#include <QString>

struct MainState {
    QString AppDir;       // the program's folder, ends in "/"
    QString TempDir;      // the private temp folder, ends in "/"
    double CurVersion = 0.0;
    QString ServerUrl;    // the update server, ends in "/"
    QString ExeMd5;
    QString ProgramPath;  // the running executable, which an update replaces
};
