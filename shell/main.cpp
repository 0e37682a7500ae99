// Entry of the configurator: the main window first (it fills the shared state and the
// interface texts), then every dialog object, then the message loop until the main window is
// closed (Run_Configurator).
#include "shell/app/run_configurator.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return Run_Configurator();
}
