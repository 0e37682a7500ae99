/*
 * Creates every dialog once, each as a child of the main window, and registers it under its
 * Dialog_Id. It then installs the main window's description commands and hands over its Set_Lang
 * callback. A new dialog needs its header among the includes and one Add line at its Dialog_Id's
 * place in the creation order.
 */
#include "shell/app/app_dialogs.h"

#include "forms/dialog_registry.h"
#include "forms/plexar_form.h"

#include <QWidget>

// Each dialog's header, one line per dialog.
// [includes]
#include "editors/canopen/client_sdo_editors.h"
#include "editors/canopen/pdo_editors.h"
#include "editors/canopen/server_sdo_editors.h"
#include "descriptions/description_commands.h"
#include "editors/can/can_editors.h"
#include "editors/j1939/j1939_editors.h"
#include "editors/maps/define_j1939_map.h"
#include "editors/modbus_rtu/conf_regs_kalvo.h"
#include "editors/modbus_rtu/modbus_rtu_editors.h"
#include "editors/modbus_tcp/modbus_tcp_editors.h"
#include "editors/pargen/UParGen.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UPlexareFirmWare.h"
#include "shell/USoftOptions.h"
#include "update/UBoot.h"
#include "update/UBootCAN.h"
#include "update/UBootSer.h"
#include "update/UBootTCP.h"

namespace {
// Register_Dialog gets the form pointer unchanged; the template only lets each line pass its own
// form type.
template <class Form>
void Add(Dialog_Id id, Form* form)
{
    Register_Dialog(id, form);
}
} // namespace

void Create_Dialogs(QWidget* parent, std::function<void()> main_window_set_lang)
{
    // The interface texts and SW_Code_Text are filled by the main window's creation, so each
    // dialog takes its captions from them here. One line per dialog, in creation order, e.g.
    //     Add(Dialog_Id::FParGen, new TFParGen(parent));
    Add(Dialog_Id::FNew_Project, new TFNew_Project(parent));
    Add(Dialog_Id::FOpenConf, new TFOpenConf(parent));
    Add(Dialog_Id::FAbout, new TFAbout(parent));
    // TFSoftOptions's constructor builds none of its controls and sets only its title; the
    // controls come when it is first shown.
    Add(Dialog_Id::FSoftOptions, new TFSoftOptions(parent));
    Add(Dialog_Id::FParGen, new TFParGen(parent));
    Add(Dialog_Id::FReceiveJ1939, new TFReceiveJ1939(parent));
    Add(Dialog_Id::FTransmitJ1939, new TFTransmitJ1939(parent));
    Add(Dialog_Id::FDefineRecJ1939, new TFDefineRecJ1939(parent));
    Add(Dialog_Id::FDefineTransJ1939, new TFDefineTransJ1939(parent));
    Add(Dialog_Id::FBootCAN, new TFBootCAN(parent));
    Add(Dialog_Id::FModbusWriteRequest, new TFModbusWriteRequest(parent));
    Add(Dialog_Id::FModbusReadRequest, new TFModbusReadRequest(parent));
    Add(Dialog_Id::FBootTCP, new TFBootTCP(parent));
    Add(Dialog_Id::FReceive_J1939_Daskel, new TFReceive_J1939_Daskel(parent));
    Add(Dialog_Id::FTransmit_J1939_Daskel, new TFTransmit_J1939_Daskel(parent));
    Add(Dialog_Id::FDefine_TPDO, new TFDefine_TPDO(parent));
    Add(Dialog_Id::FDefine_RPDO, new TFDefine_RPDO(parent));
    Add(Dialog_Id::FModbusReadReq_Kalvo, new TFModbusReadReq_Kalvo(parent));
    Add(Dialog_Id::FModbusWriteReq_Kalvo, new TFModbusWriteReq_Kalvo(parent));
    Add(Dialog_Id::FDefine_Server_SDO_Read, new TFDefine_Server_SDO_Read(parent));
    Add(Dialog_Id::FDefine_Server_SDO_Write, new TFDefine_Server_SDO_Write(parent));
    Add(Dialog_Id::FDefine_Client_SDO, new TFDefine_Client_SDO(parent));
    Add(Dialog_Id::FDefine_NodeGuard, new TFDefine_NodeGuard(parent));
    Add(Dialog_Id::FReceive_J1939_Frame_Vendra, new TFReceive_J1939_Frame_Vendra(parent));
    Add(Dialog_Id::FTransmit_J1939_Frame_Vendra, new TFTransmit_J1939_Frame_Vendra(parent));
    Add(Dialog_Id::FConf_Regs_Kalvo, new TFConf_Regs_Kalvo(parent));
    Add(Dialog_Id::FReceive_CAN_Frames, new TFReceive_CAN_Frames(parent));
    Add(Dialog_Id::FTransmit_J1939_Frame_Atmel_Luntar, new TFTransmit_J1939_Frame_Atmel_Luntar(parent));
    Add(Dialog_Id::FBootSer, new TFBootSer(parent));
    Add(Dialog_Id::FTransmit_CAN_Frames, new TFTransmit_CAN_Frames(parent));
    Add(Dialog_Id::FDefineDM1_J1939, new TFDefineDM1_J1939(parent));
    Add(Dialog_Id::FModbusReadRequest_DM1_J1939, new TFModbusReadRequest_DM1_J1939(parent));
    Add(Dialog_Id::FBoot, new TFBoot(parent));

    // The main window's commands of the description writers (Set_Create_EDS,
    // Set_Check_Create_GSD, Set_Check_Modules_Creation of shell/UPlexareFirmWare.h), installed here.
    // [hooks]
    Set_Create_EDS([parent] { Create_EDS(parent); });
    // Each command captures parent by value, so it always acts on the main window given here;
    // Check_Modules_Creation's result is passed back through its hook.
    Set_Check_Create_GSD([parent] { Check_Create_GSD(parent); });
    Set_Check_Modules_Creation([parent] { return Check_Modules_Creation(parent); });
    // main_window_set_lang is moved into the setter, so this function must not use it after this
    // line.
    Set_Main_Window_Lang(std::move(main_window_set_lang));
}
