#pragma once
// Declared-form properties that Qt Designer has no element for. A window's
// declaration sets them as dynamic properties; ApplyFormConventions gives them
// effect on every widget below root:
//   pixelSize (int)    font height in pixels (the declarations are at 96 dpi)
//   textColor (color)  colour of the widget's text
//   autoSize (bool)    a label sizes itself to its caption, now and on change
//   alignRight (bool)  the widget keeps to the right edge of its parent at full height
class QWidget;

void ApplyFormConventions(QWidget* root);

// Keeps child against its parent's right edge, spanning the parent's height.
void AlignToRightEdge(QWidget* child);

// Gives a window a fixed dialog frame: title bar and close box, neither
// resized nor maximised, with a client area of the given size.
void MakeFixedDialog(QWidget* window, int clientWidth, int clientHeight);

// Moves a window not yet shown over the centre of another one, its title bar
// kept on that window's screen.
void PlaceOverCentreOf(QWidget* window, const QWidget* over);

// Sizes a label to its caption again, after code changed the caption.
void AutoSizeLabel(QWidget* label);
