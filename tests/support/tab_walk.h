#pragma once
// A window's Tab chain walked with the real keys, and the checks that it goes by place: every
// control that takes the focus is reached once, each step goes right along a row or down to a
// later row, and the controls of a container (a group box, a panel, a page) follow one another
// without another container's between them.

#include <QList>
#include <QString>

class QWidget;

// The shown, enabled controls of window that take the focus by Tab (none inside another such
// control, nor in another window).
QList<QWidget*> Focusable_Controls(QWidget* window);

// From the control that has the focus once round the window, with Tab (Ctrl+Tab out of a grid,
// where Tab moves among the cells); stops when the focus comes back, stays, leaves the window or
// after a bound. Empty when nothing has the focus.
QList<QWidget*> Tab_Walk(QWidget* window);

// The faults of a walk against the places: a step that goes up or left of where it was, a
// container whose controls are not one run, a control reached twice, one of expected never
// reached. Empty when there is none. "name (class at x,y in parent)" names a control.
QString Place_Faults(const QList<QWidget*>& walk, const QList<QWidget*>& expected);

// "name (class at x,y in parent) ..." of the controls.
QString Control_Names(const QList<QWidget*>& controls);
