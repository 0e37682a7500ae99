#pragma once
// Starting an updater from an update dialog.

#include "state/process_starter.h"

class QWidget;

// Starts the updater program with its arguments and waits for it (Start_Program). A program
// that cannot be started is reported in an error box that names its path.
Start_Result Run_Updater(QWidget* parent, const QString& program, const QStringList& arguments);
