// Entry of the configurator: the main window first (it fills the shared state and the
// interface texts), then every dialog object, then the message loop until the main window is
// closed.
//
// When the environment variable PLEXAR_CONFIGURATOR_AUTO_CLOSE is "1" (automated runs only),
// the program writes "shown" to its standard output once the main window is shown and ends
// at once; without it the variable changes nothing.
#include "shell/UPlexareFirmWare.h"
#include "shell/app/app_dialogs.h"
#include "shell/widgets/dialog_registry.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int rc = 0;
    {
        TFPlexareFirmWare main_window;
        Create_Dialogs(&main_window, [&main_window] { main_window.Set_Lang(); });
        main_window.show();
        if (qEnvironmentVariable("PLEXAR_CONFIGURATOR_AUTO_CLOSE") == QLatin1String("1")) {
            QTimer::singleShot(0, &app, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        rc = app.exec();
        Clear_Dialogs();
    }
    return rc;
}
