#pragma once
// Compiling a project written from "file name -> XML text" in a temporary folder.

#include "compiler/Compile_Bank.h"

#include <QByteArray>
#include <QMap>
#include <QString>

struct Compiled {
    Compile_Output out;
    QByteArray File(const QString& name) const; // the image of that name, empty when absent
    QStringList Names() const;
};

Compiled Compile_Files(int model, const QMap<QString, QString>& files);

// Compiles the project as written and again with an XML declaration and a comment in front
// of every file's root element, and checks that both give the same images, byte for byte.
void Expect_Same_Images_With_Prolog(int model, const QMap<QString, QString>& files);
