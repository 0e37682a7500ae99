#pragma once
// A label used as a link from the keyboard: Tab reaches it, Return, Enter and Space run it once
// (a key held down runs it once, not at each repeat), and it draws a focus frame while it has
// the focus.

#include <functional>

class QKeyEvent;
class QLabel;

// Return, Enter or Space: the keys that run a link.
bool Is_Link_Key(const QKeyEvent* event);

// Draws the focus frame over a label that has the focus (after the label has painted itself);
// nothing when it has not.
void Paint_Link_Focus(QLabel* label);

// Makes label such a link, run by run: it takes the focus by Tab; Tab_Focus_Link(label, false)
// takes it out of the Tab chain again (a link that shows no link).
void Make_Key_Link(QLabel* label, std::function<void()> run);
void Tab_Focus_Link(QLabel* label, bool reached);
