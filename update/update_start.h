#pragma once
// Starting an updater from an update dialog.

#include "project/schema/project_schema.h"
#include "state/process_starter.h"

class QWidget;

// The open project's (Project_Folder's) bank folder as an updater's argument: ending in its
// separator, for updaters that append the file names themselves.
QString Bank_Folder_Argument();
// The path of one of the open project's bank files, as an updater's argument.
QString Bank_File_Argument(Bank_Image image);

// Starts the updater program with its arguments and waits for it (Start_Program). A program
// that cannot be started is reported in an error box that names its path.
Start_Result Run_Updater(QWidget* parent, const QString& program, const QStringList& arguments);
