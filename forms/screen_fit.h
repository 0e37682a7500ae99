#pragma once
// A window within its screen. The configurator's windows have a size of their own (their
// controls stand at fixed places); on a screen whose available area (less the desktop's panels)
// holds that size nothing changes. Where it does not, the window takes the size that the area
// holds, its content scrolls inside it (a QScrollArea) while its row of buttons at the bottom
// (OK, Cancel, a page's buttons) stays in view, and the focused control is kept scrolled into
// view. A window opens inside the area and stays inside it when it grows.
//
// The content keeps its own coordinates: every control keeps its geometry (relative to its
// parent) whether the window is fitted or not, so that a window's code that moves its controls
// or resizes itself (through Set_Window_Size) goes on working while it is fitted. A fitted
// window's direct children move into the scroll area's content widget (Screen_Fit_Content) or,
// for the button row, into a widget of its own (Screen_Fit_Row); object names stay and lookups by
// findChild find them there. A hidden window is back in its own shape: the next show fits it
// again.

#include <QRect>
#include <QSize>

#include <span>

class QWidget;

// A direct child of a window as the fit sees it: its place and whether it belongs to a button
// row (a push button, or a plain panel that holds push buttons and lines only).
struct Fit_Child {
    QRect place;
    bool buttons = false;
};

// Top of the window's row of buttons: the smallest top such that every child at or below it is
// of a button row and every other child ends above it; height when there is no such row.
int Button_Row_Top(std::span<const Fit_Child> children, int height);

// How a window of size natural, whose button row starts at row_top (natural.height() when it
// has none), fits a client area of size room, scroll bars scrollbar pixels thick.
struct Screen_Fit_Plan {
    bool fits = true;  // the window fits as it is
    QSize window;        // the window's client size
    int view_height = 0; // height of the scrolling part (above the row)
    bool across = false; // it scrolls across
    bool down = false;   // it scrolls down
};
Screen_Fit_Plan Plan_Screen_Fit(QSize natural, int row_top, QSize room, int scrollbar);

// The top-left corner for a frame of the given place that keeps it inside area (its top and
// left first where it is larger).
QPoint Place_Inside(const QRect& frame, const QRect& area);

// Fits the window to the available area of its screen, as described above. Called at each of
// the program's shows (after the window's texts are applied and fitted) and after a language
// change; again by itself when the window's frame or screen changes.
void Fit_To_Screen(QWidget* window);

// Gives the window its own (fixed) size: its content's size when it is fitted. A shown window
// is fitted again to its screen.
void Set_Window_Size(QWidget* window, QSize size);

// The window's own size: its size, or its content's size while it is fitted.
QSize Natural_Size(const QWidget* window);

// Puts a fitted window back in its own shape (its own size, its children its own again).
void Undo_Screen_Fit(QWidget* window);

// Whether the window is fitted (its content scrolls).
bool Is_Screen_Fitted(const QWidget* window);
