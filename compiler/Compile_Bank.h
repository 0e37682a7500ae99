#pragma once
// The image compiler's entry points: a project folder in, the model's bank files out.

#include "ground/op_result.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct Bank_File {
    QString name;    // file name in the project's "bin" folder, e.g. "bank.bin"
    QByteArray data; // the whole image
};

struct Compile_Output {
    bool ok = false;
    QString error;          // the message shown to the user when ok is false
    QList<Bank_File> files; // in the order they are written
};

// Compiles the project in project_folder for the model. Reads the project's files only;
// writes nothing. Nothing survives from one call to the next.
Compile_Output Compile_Project(int model, const QString& project_folder);

// The main window's update road, over the shared state (Device_Model, Project_Folder):
// Compile_Bank compiles the open project and keeps the images for Save_Bank_Files, which
// writes them all into Project_Folder + "/bin" (all files or none). Each fails with the message
// to show.
Op_Result Compile_Bank();
Op_Result Save_Bank_Files();
