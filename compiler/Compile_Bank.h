#pragma once
// The image compiler's entry point: a project folder in, the model's bank files out.

#include <QByteArray>
#include <QList>
#include <QString>

struct Bank_File {
    QString name;    // file name in the project's "bin" folder (Bank_File_Name), e.g. "bank.bin"
    QByteArray data; // the whole image
};

struct Compile_Output {
    bool ok = false;
    QString error;          // the message shown to the user when ok is false
    QList<Bank_File> files; // in the order they are written
};

// Compiles the project in project_folder for the model with the model's layout. Reads the
// project's files only; writes nothing. Nothing survives from one call to the next.
Compile_Output Compile_Project(int model, const QString& project_folder);
