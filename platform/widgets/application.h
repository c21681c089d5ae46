#pragma once
// What every instance of the program sets up before its first window: the
// application title, the font substitutes, the default font and the skin.
#include <QColor>
#include <QFont>

#include <thread>

class QApplication;
class QIcon;

inline constexpr const char* kApplicationTitle = "Telbrisk工具箱";

// The name of the program's desktop entry and of its icon on the desktop.
inline constexpr char kDesktopEntryName[] = "tq_toolbox";

// Disabled text is drawn in this colour (the skin's disabled buttons too).
inline constexpr QColor kGrayText(109, 109, 109);

// The Song face the windows are drawn in (a substitute stands in for it).
inline constexpr char kSongFamily[] = "宋体";

// The Song face at a height in pixels; 12 is the default font, 9 points at 96 dpi.
QFont SongFont(int pixelSize);

void InitApplication(QApplication& app);

// The program's icon, at every size it ships in; every window carries it.
QIcon ProgramIcon();

// The fonts the windows ask for by name, drawn the same on every machine.
void RegisterFontSubstitutes();

// The skin: one style sheet over the whole application.
const char* SkinStyleSheet();

// Fills the font database on a thread of its own, so that the UI thread's
// first font lookup finds it ready. Started right after the application
// object is made; joined before the first window is shown.
std::jthread WarmFontDatabase();
