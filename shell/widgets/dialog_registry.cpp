/*
 * Keeps one pointer per Dialog_Id slot in a fixed table, filled by Register_Dialog and emptied by
 * Clear_Dialogs, and shows dialogs through that table or through an installed hook.
 */
#include "shell/widgets/dialog_registry.h"

#include "shell/widgets/plexar_form.h"

#include <array>

namespace {
std::array<TPlexarDialog*, static_cast<size_t>(Dialog_Id::Count)> dialogs{};
Show_Dialog_Fn show_hook;

// Entries follow the order of Dialog_Id; the static_assert below only checks their count.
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
static_assert(sizeof(names) / sizeof(names[0]) == static_cast<size_t>(Dialog_Id::Count));
} // namespace

const char* Dialog_Name(Dialog_Id id) { return names[static_cast<size_t>(id)]; }

TPlexarDialog* Dialog(Dialog_Id id)
{
    // Count is not a slot, and an unregistered slot holds null, so both give null.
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
    // An installed hook replaces the lookup entirely; otherwise -1 means no dialog is registered,
    // and Prepare(arg) runs before the modal exec result is returned.
    if (show_hook)
        return show_hook(id, arg);
    TPlexarDialog* d = Dialog(id);
    if (!d)
        return -1;
    d->Prepare(arg);
    return d->exec();
}

void Set_Show_Dialog_Hook(Show_Dialog_Fn hook) { show_hook = std::move(hook); }
