#include "compiler/Compile_Bank.h"

#include "shell/core/UComon.h"

// Placeholder until the model compilers are in place.
Compile_Output Compile_Project(int model, const QString& project_folder)
{
    Compile_Output out;
    out.error = QStringLiteral("The image compiler is not available in this build");
    return out;
}

bool Compile_Bank(QString& error)
{
    error = Compile_Project(Device_Model, Project_Folder).error;
    return false;
}

bool Save_Bank_Files(QString& error)
{
    error = QStringLiteral("Nothing compiled");
    return false;
}
