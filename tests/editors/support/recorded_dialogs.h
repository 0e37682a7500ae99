#pragma once
// The editors' dialogs driven over a project folder of the test's own, their message boxes
// recorded: table files made from one row's text, the show, OK with the answer to its
// questions, and a real box answered once it is open.

#include "forms/message_box.h"
#include "project/schema/project_schema.h"
#include "tests/support/message_recorder.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct Box {
    Box_Kind kind;
    QString text;
};

inline std::string S(const QString& s) { return s.toStdString(); }

// A table file of count rows made from one row's text (%1 is the row number), one row a line;
// in row typo (1-based; 0 for none) the opening quote of the first attribute value is dropped.
QByteArray Rows_File(const QString& root, const QString& row, int count, int typo = 0);

// Runs act on the next message box once it is open (a real, modal one), at most after 5 s.
void When_Box_Opens(std::function<void(QMessageBox&)> act, bool& done);

// A real question box with this text, whose default button is No, as is Escape's answer; saves
// its picture under that name.
void Expect_Yes_No_Question(QMessageBox& box, const QString& text, const QString& picture);

// Shows the dialog for real and answers the box that its show opens (an error box, its picture
// saved under picture) with OK; text is the box's text.
void Show_With_Error_Box(QDialog& d, const QString& picture, QString& text);

// OK asks the question before it writes over the file at path (a real yes/no box, its picture
// saved under picture); No, by Escape and then by Return, keeps the file's bytes (kept) and the
// window open.
void Expect_OK_Kept_By_No(QDialog& d, const QString& question, const QString& picture, const QString& path,
                          const QByteArray& kept);

using Project_Files_Out = QList<std::pair<Project_File, QByteArray>>;

class Recorded_Dialog_Test : public Recorded_Boxes_Test<std::vector<Box>> {
protected:
    // A new project folder of the model in the test's folder, with these files in it.
    void Open_Project_Folder(int model, const QString& folder, const Project_Files_Out& files);
    // Shows the dialog (the show loads its files) and lets the boxes queued by the load run.
    void Show(QDialog& d);
    // Presses OK; its questions are answered with yes.
    void Press_OK(QDialog& d, bool yes);
};
