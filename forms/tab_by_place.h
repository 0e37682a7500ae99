#pragma once
// The Tab chain of a window by where its controls stand. A container (a group box, a panel, a
// page) is one unit placed by its own position among its siblings, and its controls follow one
// another by place inside it, so two groups that stand side by side never interleave. Units
// stand in rows: sorted by their tops, a unit joins the row of the first one when its top lies
// above that one's middle (a field and the check box beside it, a list and the field at its
// side; not the buttons far down beside a tall list); a row goes left to right.

#include <QList>

class QWidget;

// The controls of a window that Tab goes through as it stands, in any order: every shown
// descendant that takes the focus by Tab and is no focus proxy's owner, without the insides of
// a control (a list's popup, a grid's cell editor) nor those of another window. A scroll area
// is a container, not a control. (What is hidden takes no part: the controls of a page that is
// not shown stand where the shown page's do.)
QList<QWidget*> Tab_Controls(QWidget* window);

// The controls in the order by place (see above); each keeps the window they stand on.
QList<QWidget*> By_Place(QList<QWidget*> controls);

// Sets the Tab chain of the controls to the order by place (see above). The first of them keeps
// its place in the focus chain and the others follow it.
void Order_Tab_By_Place(QList<QWidget*> controls);

// Sets the Tab chain of the window's controls (Tab_Controls) to the order by place. Called at
// each Tab of a dialog, it follows whatever has been shown, hidden or moved since.
void Order_Tab_By_Place(QWidget* window);
