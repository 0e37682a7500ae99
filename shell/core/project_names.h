#pragma once
// Rules for project names: a project is the folder Projects_Folder + "/" + name.

#include <QString>

// True when the name can be a project folder directly under Projects_Folder: not empty, not
// "." or "..", and without "/", "\", a double quote or a control character.
bool Project_Name_Is_Safe(const QString& name);

// Creates the project folder (one level) and its "bin" subfolder for a new project.
// Returns 0 on success, else the number of the interface text to show:
// 31 for an empty name, 29 for a name that cannot be a folder (see Project_Name_Is_Safe) or
// whose folder cannot be made, 30 when the folder exists already. The name is used exactly as
// typed (not trimmed). A failure to make "bin" is not reported.
int Create_Project_Folder(const QString& projects_folder, const QString& name);

// The remembered project's folder when the name is safe and the folder exists, else empty.
QString Remembered_Project_Folder(const QString& projects_folder, const QString& name);
