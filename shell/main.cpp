// Entry of the configurator: the main window first (it fills the shared state and the
// interface texts), then every dialog object, then the message loop until the main window is
// closed. With PLEXAR_CONFIGURATOR_AUTO_CLOSE=1 (automated runs only) it ends right after the
// main window is first painted (shell/auto_close.h).
#include "shell/UPlexareFirmWare.h"
#include "shell/app/app_dialogs.h"
#include "shell/auto_close.h"
#include "shell/widgets/dialog_registry.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int rc = 0;
    {
        TFPlexareFirmWare main_window;
        Create_Dialogs(&main_window, [&main_window] { main_window.Set_Lang(); });
        main_window.show();
        Auto_Close_After_Show(main_window);
        rc = app.exec();
        Clear_Dialogs();
    }
    return rc;
}
