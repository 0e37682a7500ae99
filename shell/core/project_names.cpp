/*
 * Checks project names and makes or finds the project folder directly under projects_folder,
 * joined with "/". Create_Project_Folder and Remembered_Project_Folder both pass the name through
 * Project_Name_Is_Safe before they touch the disk.
 */
#include "shell/core/project_names.h"
#include "shell/core/lang_text_ids.h"

#include <QDir>
#include <QFileInfo>

bool Project_Name_Is_Safe(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('"'))
            return false;
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

int Create_Project_Folder(const QString& projects_folder, const QString& name)
{
    // Empty is tested first so that it yields text 31 rather than the 29 that Project_Name_Is_Safe
    // would also give.
    if (name.isEmpty())
        return T_Error_Name_Project_Is_Not_Valid_31;
    if (!Project_Name_Is_Safe(name))
        return T_Error_Name_Project_Is_Not_Valid_29;
    const QString folder = projects_folder + QLatin1Char('/') + name;
    if (QFileInfo(folder).isDir())
        return T_Error_Name_Project_Is_Not_Valid_Because_Directory_Already_Exists;
    // mkdir makes one level only, so a missing projects_folder also ends in 29.
    if (!QDir().mkdir(folder))
        return T_Error_Name_Project_Is_Not_Valid_29;
    QDir().mkpath(folder + QStringLiteral("/bin"));
    return 0;
}

QString Remembered_Project_Folder(const QString& projects_folder, const QString& name)
{
    if (!Project_Name_Is_Safe(name))
        return QString();
    const QString folder = projects_folder + QLatin1Char('/') + name;
    return QFileInfo(folder).isDir() ? folder : QString();
}
