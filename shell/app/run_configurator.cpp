/*
 * Runs the configurator with the main window on the stack; Clear_Dialogs runs after the message
 * loop and before that window is destroyed at return.
 */
#include "shell/app/run_configurator.h"

#include "shell/UPlexareFirmWare.h"
#include "shell/app/app_dialogs.h"
#include "forms/dialog_registry.h"

#include <QApplication>

int Run_Configurator()
{
    TFPlexareFirmWare main_window;
    Create_Dialogs(&main_window, [&main_window] { main_window.Set_Lang(); });
    main_window.show();
    const int rc = QApplication::exec();
    Clear_Dialogs();
    return rc;
}
