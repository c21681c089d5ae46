#pragma once
// What every instance of the program sets up before its first window: the
// application title, the font substitutes, the default font and the skin.
class QApplication;

inline constexpr const char* kApplicationTitle = "Telbrisk工具箱";

void InitApplication(QApplication& app);

// The fonts the windows ask for by name, drawn the same on every machine.
void RegisterFontSubstitutes();

// The skin: one style sheet over the whole application.
const char* SkinStyleSheet();
