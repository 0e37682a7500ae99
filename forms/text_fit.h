#pragma once
// The fit of a window's controls to their texts, for windows whose controls stand at fixed
// places (no layout): after the texts are applied (at a show, after a language change) every
// label, button, check box, radio button and group title becomes at least as large as its text
// in its font and style. What stands to the right of a control that grew, in the same row, moves
// on so that nothing overlaps (what stands below it, where it grew in height: a text of several
// lines); a group, a panel and the window grow with what they hold. A combo box or an edit
// field whose room is lower than its font's line becomes as high as its style makes it for its
// font, as much upwards as downwards, and what it then meets below moves on; a row of controls
// that stood at one top edge moves down together. A text sized by its window to a font larger
// than the one its places were made for (96 dpi) pushes on what it runs into below it.
//
// The fit works from the window's own layout: it remembers what it changed, so a fit after
// another language starts again from the places and sizes the window gave its controls (a
// control that the window moved or resized itself since keeps the window's geometry), and with
// texts that fit nothing moves at all. Nothing becomes smaller than the window made it.
//
// It knows nothing of the configurator: the serial updater fits its window with it too.

class QWidget;

// Fits the controls of window (a top-level widget, or any widget holding controls at fixed
// places) to their texts, and the window to what it holds.
void Fit_Texts(QWidget* window);

