#pragma once
// The configurator's dialog objects, created once at start in this order (after the main
// window) and kept until the program ends. Commands show them through Show_Dialog, which a
// test can replace so that no modal loop blocks it.

#include <functional>

class TPlexarDialog;

enum class Dialog_Id {
    FNew_Project,
    FOpenConf,
    FAbout,
    FSoftOptions,
    FParGen,
    FReceiveJ1939,
    FTransmitJ1939,
    FDefineRecJ1939,
    FDefineTransJ1939,
    FBootCAN,
    FModbusWriteRequest,
    FModbusReadRequest,
    FBootTCP,
    FReceive_J1939_Daskel,
    FTransmit_J1939_Daskel,
    FDefine_TPDO,
    FDefine_RPDO,
    FModbusReadReq_Kalvo,
    FModbusWriteReq_Kalvo,
    FDefine_Server_SDO_Read,
    FDefine_Server_SDO_Write,
    FDefine_Client_SDO,
    FDefine_NodeGuard,
    FReceive_J1939_Frame_Vendra,
    FTransmit_J1939_Frame_Vendra,
    FConf_Regs_Kalvo,
    FReceive_CAN_Frames,
    FTransmit_J1939_Frame_Atmel_Luntar,
    FBootSer,
    FTransmit_CAN_Frames,
    FDefineDM1_J1939,
    FModbusReadRequest_DM1_J1939,
    FBoot,
    Count
};

// Object name of a dialog ("FParGen").
const char* Dialog_Name(Dialog_Id id);

// The registered dialog object, or nullptr while none is registered for id.
TPlexarDialog* Dialog(Dialog_Id id);
void Register_Dialog(Dialog_Id id, TPlexarDialog* dialog);
void Clear_Dialogs();

// Shows a dialog modally and returns its result (QDialog::Accepted / Rejected); -1 when no
// dialog is registered for id. arg is handed to the dialog's Prepare before the show.
int Show_Dialog(Dialog_Id id, int arg = 0);

// Test hook: called instead of showing while set.
using Show_Dialog_Fn = std::function<int(Dialog_Id id, int arg)>;
void Set_Show_Dialog_Hook(Show_Dialog_Fn hook);

// Re-applies the interface texts after a language change: the main window's Set_Lang (set
// with Set_Main_Window_Lang), then Set_Lang of the 27 dialogs that follow a change at once,
// in their fixed order. The other dialogs take their texts at creation or at each show.
void Change_Language();
void Set_Main_Window_Lang(std::function<void()> main_window_set_lang);
