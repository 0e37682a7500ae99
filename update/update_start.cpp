/*
 * Starts updater programs from the update dialogs and builds their bank arguments from the open
 * project.
 */
#include "update/update_start.h"

#include "forms/message_box.h"
#include "state/UComon.h"

#include <QDir>

Start_Result Run_Updater(QWidget* parent, const QString& program, const QStringList& arguments)
{
    const Start_Result result = Start_Program(program, arguments);
    // Only a program that could not be started gets an error box; any other status goes back to
    // the caller.
    if (result.status == Start_Status::Not_Started)
        Error_Box(parent, QStringLiteral("The program cannot be started:\n%1\n%2").arg(QDir::toNativeSeparators(program), result.error));
    return result;
}

QString Bank_Folder_Argument()
{
    // The trailing '/' lets the updater join file names directly onto the folder.
    return Project_Files{Device_Model, Project_Folder}.Bin_Folder() + QLatin1Char('/');
}

QString Bank_File_Argument(Bank_Image image)
{
    return Project_Files{Device_Model, Project_Folder}.Bank_Path(image);
}
