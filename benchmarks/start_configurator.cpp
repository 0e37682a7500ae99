// The configurator's start for the start benchmark: the configurator's own entry
// (Run_Configurator, as its main runs it) with the first-paint report of first_paint.h, so the
// run ends once the main window has been shown and painted.
#include "benchmarks/first_paint.h"
#include "shell/UPlexareFirmWare.h"
#include "shell/app/run_configurator.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Report_First_Paint_And_Quit([](QObject* o) { return qobject_cast<TFPlexareFirmWare*>(o) != nullptr; });
    return Run_Configurator();
}
