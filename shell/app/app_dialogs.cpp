#include "shell/app/app_dialogs.h"

#include "shell/widgets/dialog_registry.h"
#include "shell/widgets/plexar_form.h"

#include <QWidget>

// Each dialog's header, one line per dialog.
// [includes]
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"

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
    // [FAbout]
    // [FSoftOptions]
    // [FParGen]
    // [FReceiveJ1939]
    // [FTransmitJ1939]
    // [FDefineRecJ1939]
    // [FDefineTransJ1939]
    // [FBootCAN]
    // [FModbusWriteRequest]
    // [FModbusReadRequest]
    // [FBootTCP]
    // [FReceive_J1939_Daskel]
    // [FTransmit_J1939_Daskel]
    // [FDefine_TPDO]
    // [FDefine_RPDO]
    // [FModbusReadReq_Kalvo]
    // [FModbusWriteReq_Kalvo]
    // [FDefine_Server_SDO_Read]
    // [FDefine_Server_SDO_Write]
    // [FDefine_Client_SDO]
    // [FDefine_NodeGuard]
    // [FReceive_J1939_Frame_Vendra]
    // [FTransmit_J1939_Frame_Vendra]
    // [FConf_Regs_Kalvo]
    // [FReceive_CAN_Frames]
    // [FTransmit_J1939_Frame_Atmel_Luntar]
    // [FBootSer]
    // [FTransmit_CAN_Frames]
    // [FDefineDM1_J1939]
    // [FModbusReadRequest_DM1_J1939]
    // [FBoot]
    Set_Main_Window_Lang(std::move(main_window_set_lang));
}
