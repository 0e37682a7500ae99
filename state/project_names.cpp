/*
 * Checks project names and turns them into folders under a projects folder. Create_Project_Folder
 * and Remembered_Project_Folder both pass the name through Project_Name_Is_Safe first, so the
 * joined path stays one level below projects_folder. Create_Project_Text maps each creation
 * outcome to its interface message.
 */
#include "state/project_names.h"
#include "state/lang_text_ids.h"
#include "project/schema/project_schema.h"

#include <QDir>
#include <QFileInfo>

bool Project_Name_Is_Safe(const QString& name)
{
    // "." and ".." would name the projects folder itself or its parent rather than a new folder
    // below it.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('"'))
            return false;
        // Other_Control is the Cc category, so tab, newline and similar characters are refused.
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

Create_Project_Status Create_Project_Folder(const QString& projects_folder, const QString& name)
{
    // Tested before the safety check so that an empty name gets its own status and message instead
    // of Unsafe_Name.
    if (name.isEmpty())
        return Create_Project_Status::Empty_Name;
    if (!Project_Name_Is_Safe(name))
        return Create_Project_Status::Unsafe_Name;
    const QString folder = projects_folder + QLatin1Char('/') + name;
    // Checked before mkdir, which would also fail here and report Not_Made; a plain file with this
    // name is not a folder and ends in Not_Made.
    if (QFileInfo(folder).isDir())
        return Create_Project_Status::Exists;
    if (!QDir().mkdir(folder))
        return Create_Project_Status::Not_Made;
    QDir().mkpath(Project_Files{.folder = folder}.Bin_Folder()); // the same folder for every model
    return Create_Project_Status::Created;
}

std::optional<Text_Id> Create_Project_Text(Create_Project_Status status)
{
    switch (status) {
    case Create_Project_Status::Created: return std::nullopt;
    case Create_Project_Status::Empty_Name: return T_Error_Name_Project_Is_Not_Valid_31;
    case Create_Project_Status::Unsafe_Name:
    case Create_Project_Status::Not_Made: return T_Error_Name_Project_Is_Not_Valid_29;
    case Create_Project_Status::Exists: return T_Error_Name_Project_Is_Not_Valid_Because_Directory_Already_Exists;
    }
    // Reached only for a status value outside the listed enumerators.
    return T_Error_Name_Project_Is_Not_Valid_29;
}

QString Remembered_Project_Folder(const QString& projects_folder, const QString& name)
{
    if (!Project_Name_Is_Safe(name))
        return QString();
    const QString folder = projects_folder + QLatin1Char('/') + name;
    return QFileInfo(folder).isDir() ? folder : QString();
}
