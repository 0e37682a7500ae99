#pragma once
// What a screen reader reads of the forms' controls: a field takes its name from the label that
// stands beside or above it (the label's buddy, which also gives a drop-down list its "labelled
// by" relation: on this platform a list's own name is its current item), the parts of one value
// (an address's four octets) are named by their label and their place, and a label that opens a
// web page has the link role.

#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

// Names control by label: the label becomes its buddy, and the control's accessible name is
// the label's text (Label_Name), taken again by Refresh_Label_Names. A caption of two lines
// (second_line under label) names it by both.
void Name_By_Label(QLabel* label, QWidget* control, QLabel* second_line = nullptr);
// Names each of parts by label and its place from 1: "IP ADDRESS 1" .. "IP ADDRESS 4". The
// label is the first part's buddy.
void Name_Parts_By_Label(QLabel* label, const QList<QWidget*>& parts);
// The label's text as a name: without "&" and surplus spaces, and without a closing ":".
QString Label_Name(const QLabel* label);
// A control without a caption of its own (a picture button) shows hint as its tool tip and is
// named by it.
void Name_By_Hint(QWidget* control, const QString& hint);
// Gives every control of window named by a label its label's current text again: the form base
// runs it at every show, the dialog registry after a language change.
void Refresh_Label_Names(QWidget* window);

// Makes the program's drop-down lists read as the other fields are: named by their accessible
// name or else their label, their current item as their value (by default this platform names
// a list by its current item). The form base calls it; once is enough.
void Install_List_Names();

// A label that opens a web page: to a screen reader it is a link, named by its accessible name
// or else its text (a rich text's plain text), whose press action runs open.
void Mark_As_Link(QLabel* label, std::function<void()> open);
