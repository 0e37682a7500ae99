/*
 * Collects the arguments and builds the window. The message loop runs only when construction did
 * not ask the program to exit.
 */
#include "updater/program.h"

#include "updater/Unit1.h"

#include <QApplication>

QStringList Updater_Arguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

int Run_Update_Program(const QStringList& args)
{
    TFUpdate FUpdate(args);
    if (FUpdate.Exit_Requested())
        return 0;
    FUpdate.show();
    return QApplication::exec();
}
