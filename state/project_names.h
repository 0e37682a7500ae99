#pragma once
// Rules for project names: a project is the folder Projects_Folder + "/" + name.

#include "state/lang_text_ids.h"

#include <QString>
#include <optional>

// True when the name can be a project folder directly under Projects_Folder: not empty, not
// "." or "..", and without "/", "\", a double quote or a control character.
bool Project_Name_Is_Safe(const QString& name);

enum class Create_Project_Status {
    Created,
    Empty_Name,
    Unsafe_Name, // the name cannot be a folder (see Project_Name_Is_Safe)
    Exists,      // the folder exists already
    Not_Made,    // the system refused to make the folder
};

// Creates the project folder (one level) and its "bin" subfolder for a new project. The name
// is used exactly as typed (not trimmed). A failure to make "bin" is not reported.
Create_Project_Status Create_Project_Folder(const QString& projects_folder, const QString& name);

// The interface text that tells the user why no project was made: one for an empty name, one
// for an unsafe name or a folder that could not be made, one when it exists; none for Created.
std::optional<Text_Id> Create_Project_Text(Create_Project_Status status);

// The remembered project's folder when the name is safe and the folder exists, else empty.
QString Remembered_Project_Folder(const QString& projects_folder, const QString& name);
