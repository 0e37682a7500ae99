#pragma once
// The main window's description commands: the EDS file (Vendra), the GSD file and the
// PROFIBUS module checks (Sulvo). They ask for the file name in a save dialog and show the
// messages; the files are made by UEDS.h and UProfibus_GSD.h.

#include <QString>
#include <functional>

class QWidget;

// What the save dialog is asked with.
struct Save_File_Request {
    QString folder;         // initial folder
    QString filter;         // name filter
    QString default_suffix; // appended by the dialog to a name typed without one ("" none)
};

// Test hook: returns the chosen file name (empty: Cancel) in place of the dialog.
using Save_File_Hook_Fn = std::function<QString(const Save_File_Request& request)>;
void Set_Save_File_Hook(Save_File_Hook_Fn hook);

// Asks for the EDS file name in the project folder and writes the file; Cancel does nothing.
// An existing file is replaced without a question.
void Create_EDS(QWidget* parent);

// The PROFIBUS module checks: true when the project passes; on the first failure an error box
// and false.
bool Check_Modules_Creation(QWidget* parent);

// Runs the checks and, when they pass, Create_GSD_File.
void Check_Create_GSD(QWidget* parent);

// Needs the general parameters file; asks for the name (".gsd" appended where it is missing),
// reads the project's data (a refusal ends it with its message, before any question), asks
// before replacing an existing file, then writes it.
void Create_GSD_File(QWidget* parent);
