#pragma once
// The updater program's entry, shared by its main and by any program built on the same window.

#include <QStringList>

// The command-line arguments without the program's name, exactly as given (taken before the
// toolkit looks at them).
QStringList Updater_Arguments(int argc, char** argv);

// Runs the program once the application object exists: the window reads the arguments and
// chooses its mode; unless it decided that nothing is to be done, it is shown and the message
// loop runs until it is closed. Returns the process exit code, which carries nothing.
int Run_Update_Program(const QStringList& args);
