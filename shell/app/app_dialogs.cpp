#include "shell/app/app_dialogs.h"

#include "shell/widgets/dialog_registry.h"
#include "shell/widgets/plexar_form.h"

#include <QWidget>

// Each dialog's header, one line per dialog.
// [includes]
#include "editors/j1939/j1939_editors.h"
#include "editors/maps/define_j1939_map.h"
#include "editors/pargen/UParGen.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/USoftOptions.h"
#include "update/UBoot.h"
#include "update/UBootCAN.h"
#include "update/UBootSer.h"
#include "update/UBootTCP.h"

namespace {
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
    Add(Dialog_Id::FSoftOptions, new TFSoftOptions(parent));
    Add(Dialog_Id::FParGen, new TFParGen(parent));
    Add(Dialog_Id::FReceiveJ1939, new TFReceiveJ1939(parent));
    Add(Dialog_Id::FTransmitJ1939, new TFTransmitJ1939(parent));
    Add(Dialog_Id::FDefineRecJ1939, new TFDefineRecJ1939(parent));
    Add(Dialog_Id::FDefineTransJ1939, new TFDefineTransJ1939(parent));
    Add(Dialog_Id::FBootCAN, new TFBootCAN(parent));
    // [FModbusWriteRequest]
    // [FModbusReadRequest]
    Add(Dialog_Id::FBootTCP, new TFBootTCP(parent));
    Add(Dialog_Id::FReceive_J1939_Daskel, new TFReceive_J1939_Daskel(parent));
    Add(Dialog_Id::FTransmit_J1939_Daskel, new TFTransmit_J1939_Daskel(parent));
    // [FDefine_TPDO]
    // [FDefine_RPDO]
    // [FModbusReadReq_Kalvo]
    // [FModbusWriteReq_Kalvo]
    // [FDefine_Server_SDO_Read]
    // [FDefine_Server_SDO_Write]
    // [FDefine_Client_SDO]
    // [FDefine_NodeGuard]
    Add(Dialog_Id::FReceive_J1939_Frame_Vendra, new TFReceive_J1939_Frame_Vendra(parent));
    Add(Dialog_Id::FTransmit_J1939_Frame_Vendra, new TFTransmit_J1939_Frame_Vendra(parent));
    // [FConf_Regs_Kalvo]
    // [FReceive_CAN_Frames]
    Add(Dialog_Id::FTransmit_J1939_Frame_Atmel_Luntar, new TFTransmit_J1939_Frame_Atmel_Luntar(parent));
    Add(Dialog_Id::FBootSer, new TFBootSer(parent));
    // [FTransmit_CAN_Frames]
    // [FDefineDM1_J1939]
    // [FModbusReadRequest_DM1_J1939]
    Add(Dialog_Id::FBoot, new TFBoot(parent));

    // The main window's commands of the description writers (Set_Create_EDS,
    // Set_Check_Create_GSD, Set_Check_Modules_Creation of shell/UPlexareFirmWare.h), installed here.
    // [hooks]
    Set_Main_Window_Lang(std::move(main_window_set_lang));
}
