/*
 * Keeps one slot per Dialog_Id for the dialog objects and shows them modally, routing through a
 * test hook when one is set. Dialog, Register_Dialog and Show_Dialog all use the same fixed array,
 * and Dialog and Register_Dialog treat Dialog_Id::Count as no dialog. Change_Language reapplies
 * the texts to the main window first, then to a fixed list of dialogs, and rebuilds their
 * label-based accessible names after each Set_Lang.
 */
#include "forms/dialog_registry.h"

#include "forms/accessible_names.h"

#include "forms/plexar_form.h"

#include <QApplication>
#include <QPointer>

#include <array>

namespace {
// The array is value-initialised to null, so Dialog returns null for any id until a dialog is
// registered for it.
std::array<TPlexarDialog*, static_cast<size_t>(Dialog_Id::Count)> dialogs{};
Show_Dialog_Fn show_hook;

const char* const names[] = {
    "FNew_Project", "FOpenConf", "FAbout", "FSoftOptions", "FParGen", "FReceiveJ1939",
    "FTransmitJ1939", "FDefineRecJ1939", "FDefineTransJ1939", "FBootCAN", "FModbusWriteRequest",
    "FModbusReadRequest", "FBootTCP", "FReceive_J1939_Daskel", "FTransmit_J1939_Daskel",
    "FDefine_TPDO", "FDefine_RPDO", "FModbusReadReq_Kalvo", "FModbusWriteReq_Kalvo",
    "FDefine_Server_SDO_Read", "FDefine_Server_SDO_Write", "FDefine_Client_SDO",
    "FDefine_NodeGuard", "FReceive_J1939_Frame_Vendra", "FTransmit_J1939_Frame_Vendra",
    "FConf_Regs_Kalvo", "FReceive_CAN_Frames", "FTransmit_J1939_Frame_Atmel_Luntar", "FBootSer",
    "FTransmit_CAN_Frames", "FDefineDM1_J1939", "FModbusReadRequest_DM1_J1939", "FBoot",
};
// Adding an id without a name, or a name without an id, fails to compile.
static_assert(sizeof(names) / sizeof(names[0]) == static_cast<size_t>(Dialog_Id::Count));
} // namespace

const char* Dialog_Name(Dialog_Id id) { return names[static_cast<size_t>(id)]; }

TPlexarDialog* Dialog(Dialog_Id id)
{
    return id == Dialog_Id::Count ? nullptr : dialogs[static_cast<size_t>(id)];
}

void Register_Dialog(Dialog_Id id, TPlexarDialog* dialog)
{
    if (id != Dialog_Id::Count)
        dialogs[static_cast<size_t>(id)] = dialog;
}

void Clear_Dialogs() { dialogs.fill(nullptr); }

int Show_Dialog(Dialog_Id id, int arg)
{
    // While a hook is set, no dialog is built or prepared, and the hook's value is returned as it
    // is.
    if (show_hook)
        return show_hook(id, arg);
    TPlexarDialog* d = Dialog(id);
    if (!d)
        return -1;
    d->Ensure_Built();
    d->Prepare(arg);
    // The window that opened the dialog is active again when it closes, with the focus on the
    // control that opened it: a window manager may leave no window active after a modal one.
    const QPointer<QWidget> opener = QApplication::focusWidget();
    const int result = d->exec();
    if (opener) {
        QWidget* window = opener->window();
        // A window that was hidden meanwhile is not activated, and the focus goes back only to a
        // control that can take it.
        if (window->isVisible()) {
            window->activateWindow();
            if (opener->isVisible() && opener->isEnabled())
                opener->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    return result;
}

void Set_Show_Dialog_Hook(Show_Dialog_Fn hook) { show_hook = std::move(hook); }

namespace {
std::function<void()> main_window_lang;
} // namespace

void Set_Main_Window_Lang(std::function<void()> main_window_set_lang)
{
    main_window_lang = std::move(main_window_set_lang);
}

void Change_Language()
{
    if (main_window_lang)
        main_window_lang();
    static const Dialog_Id order[] = {
        Dialog_Id::FNew_Project, Dialog_Id::FOpenConf, Dialog_Id::FParGen, Dialog_Id::FBootCAN,
        Dialog_Id::FBootTCP, Dialog_Id::FSoftOptions, Dialog_Id::FReceiveJ1939,
        Dialog_Id::FTransmitJ1939, Dialog_Id::FDefineRecJ1939, Dialog_Id::FDefineTransJ1939,
        Dialog_Id::FModbusWriteRequest, Dialog_Id::FModbusReadRequest,
        Dialog_Id::FReceive_J1939_Daskel, Dialog_Id::FTransmit_J1939_Daskel,
        Dialog_Id::FModbusReadReq_Kalvo, Dialog_Id::FModbusWriteReq_Kalvo,
        Dialog_Id::FDefine_Client_SDO, Dialog_Id::FDefine_NodeGuard, Dialog_Id::FDefine_RPDO,
        Dialog_Id::FDefine_Server_SDO_Read, Dialog_Id::FDefine_Server_SDO_Write,
        Dialog_Id::FDefine_TPDO, Dialog_Id::FReceive_J1939_Frame_Vendra,
        Dialog_Id::FTransmit_J1939_Frame_Vendra, Dialog_Id::FTransmit_J1939_Frame_Atmel_Luntar,
        Dialog_Id::FDefineDM1_J1939, Dialog_Id::FModbusReadRequest_DM1_J1939,
    };
    // This ties the list's length to the 27 that the header promises; dialogs left out, such as
    // FAbout, are not touched here.
    static_assert(sizeof(order) / sizeof(order[0]) == 27);
    for (Dialog_Id id : order) {
        // Ids with no registered dialog are skipped.
        if (TPlexarDialog* d = Dialog(id)) {
            d->Set_Lang();
            // This runs after Set_Lang so that each accessible name is rebuilt from the label's
            // new text.
            Refresh_Label_Names(d);
            // A hidden dialog fits its new texts at its next show.
            if (d->isVisible())
                Fit_Window(d);
        }
    }
}
