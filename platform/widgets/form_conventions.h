#pragma once
// Declared-form properties that Qt Designer has no element for. A window's
// declaration sets them as dynamic properties; ApplyFormConventions gives them
// effect on every widget below root:
//   pixelSize (int)    font height in pixels (the declarations are at 96 dpi)
//   textColor (color)  colour of the widget's text
//   autoSize (bool)    a label sizes itself to its caption, now and on change
//   alignRight (bool)  the widget keeps to the right edge of its parent at full height
//   itemHeight (int)   rows of a list box or drop-down list are this high, or
//                      as high as their font needs where that is more; lists
//                      without it get rows as high as their font needs
// It also makes Enter on a focused push button press it, as Space does.
class QPoint;
class QWidget;

void ApplyFormConventions(QWidget* root);

// Keeps child against its parent's right edge, spanning the parent's height.
void AlignToRightEdge(QWidget* child);

// Gives a window a fixed dialog frame: title bar and close box, neither
// resized nor maximised, with a client area of the given size.
void MakeFixedDialog(QWidget* window, int clientWidth, int clientHeight);

// The same frame on a window of its own: a normal top-level window, neither a
// dialog nor transient for another, so the desktop's task list shows it and a
// window manager that minimises it anyway gives it back from there.
void MakeFixedTopLevel(QWidget* window, int clientWidth, int clientHeight);

// Moves a window not yet shown over the centre of another one, moved up or
// left as little as needed to keep its frame on that window's screen.
void PlaceOverCentreOf(QWidget* window, const QWidget* over);

// Moves a shown window up or left as little as needed for its frame to lie
// within its screen's available area; a window already there stays.
void KeepOnScreen(QWidget* window);

// Puts a window's frame, not its client area, at topLeft, also before the
// window manager has framed it.
void MoveFrameTo(QWidget* window, const QPoint& topLeft);

// Shows a window normal (not minimised), raised and active.
void ShowNormalRaised(QWidget* window);

// Escape closes the window, as the close box does.
void CloseOnEscape(QWidget* window);

// Sizes a label to its caption again, after code changed the caption.
void AutoSizeLabel(QWidget* label);
