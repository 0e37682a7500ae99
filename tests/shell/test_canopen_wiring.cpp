// The CANopen editors in the app: created and registered under their dialog ids, and re-captioned
// by the main window's language change.

#include "main_window_fixture.h"

#include "editors/canopen/client_sdo_editors.h"
#include "editors/canopen/pdo_editors.h"
#include "editors/canopen/server_sdo_editors.h"
#include "shell/app/app_dialogs.h"

namespace {

// Checks that the app creates each CANopen editor under its dialog id as the expected class, that
// each title is its caption text, and that a language change re-captions all six. The test
// overwrites entries of Lang_Texts and then calls Change_Language, so a dialog built before the
// change and one built only afterwards are both covered.
class CANopen_Wiring : public Main_Window_Test {};

TEST_F(CANopen_Wiring, DialogsRegisteredAndRecaptioned)
{
    Device_Model = MODEL_VENDRA;
    auto w = Start();
    Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
    EXPECT_NE(dynamic_cast<TFDefine_TPDO*>(Dialog(Dialog_Id::FDefine_TPDO)), nullptr);
    EXPECT_NE(dynamic_cast<TFDefine_RPDO*>(Dialog(Dialog_Id::FDefine_RPDO)), nullptr);
    EXPECT_NE(dynamic_cast<TFDefine_Server_SDO_Read*>(Dialog(Dialog_Id::FDefine_Server_SDO_Read)), nullptr);
    EXPECT_NE(dynamic_cast<TFDefine_Server_SDO_Write*>(Dialog(Dialog_Id::FDefine_Server_SDO_Write)), nullptr);
    EXPECT_NE(dynamic_cast<TFDefine_Client_SDO*>(Dialog(Dialog_Id::FDefine_Client_SDO)), nullptr);
    EXPECT_NE(dynamic_cast<TFDefine_NodeGuard*>(Dialog(Dialog_Id::FDefine_NodeGuard)), nullptr);

    const std::pair<Dialog_Id, Text_Id> captions[] = {
        {Dialog_Id::FDefine_TPDO, T_Define_Transmit_PDO_500},           {Dialog_Id::FDefine_RPDO, T_Define_Receive_PDO_433},
        {Dialog_Id::FDefine_Server_SDO_Read, T_Define_SDO_Server_In_Read}, {Dialog_Id::FDefine_Server_SDO_Write, T_Define_SDO_Server_In_Write},
        {Dialog_Id::FDefine_Client_SDO, T_Define_SDO_Client},      {Dialog_Id::FDefine_NodeGuard, T_Define_Node_Guarding_403},
    };
    // Each title is compared with its current text before that entry is overwritten, so a text of
    // number n afterwards reads "Caption n".
    for (const auto& [id, text] : captions) {
        EXPECT_EQ(Dialog(id)->windowTitle(), LT(text));
        Lang_Texts[static_cast<int>(text)] = QStringLiteral("Caption %1").arg(static_cast<int>(text));
    }
    // The last two checks expect these new texts on the read dialog's label and on the TPDO grid's
    // on-CAN column header.
    Lang_Texts[458] = QStringLiteral("Index (new)");
    Lang_Texts[571] = QStringLiteral("CAN (new)");
    Dialog(Dialog_Id::FDefine_TPDO)->Ensure_Built(); // a built dialog takes the new texts at once
    // Only after this call do the titles show the overwritten entries; the loop below checks all
    // six.
    Change_Language();
    for (const auto& [id, text] : captions)
        EXPECT_EQ(Dialog(id)->windowTitle().toStdString(), QStringLiteral("Caption %1").arg(static_cast<int>(text)).toStdString());
    // The static casts rely on the dynamic_cast checks above having passed for these ids.
    auto* read = static_cast<TFDefine_Server_SDO_Read*>(Dialog(Dialog_Id::FDefine_Server_SDO_Read));
    // Built after the change (as at its first show): it shows the new texts.
    read->Ensure_Built();
    EXPECT_EQ(read->L_SDO_Ind_Desc2->text().toStdString(), "Index (new)");
    auto* tpdo = static_cast<TFDefine_TPDO*>(Dialog(Dialog_Id::FDefine_TPDO));
    EXPECT_EQ(tpdo->sga->Header(Col(TPDO_COL_ON_CAN)).toStdString(), "CAN (new)");
}

} // namespace
