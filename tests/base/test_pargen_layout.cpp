// Layout of the general parameters dialog by model, hardware variant and collapsed boxes.
#include "editors/core/ParGen_Layout.h"
#include "ground/model_codes.h"

#include <gtest/gtest.h>

namespace {

// Expected place of one group box in the dialog's column of boxes: its name, its top and its
// height in pixels.
struct Stack {
    QString box;
    int top;
    int height;
};

void Expect_Stack(const ParGen_Layout& L, const QList<Stack>& expected, int buttons_top, int client_height)
{
    // The count is checked with ASSERT so the loop never indexes past L.boxes. A failed ASSERT in
    // a helper returns only from the helper.
    ASSERT_EQ(L.boxes.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(L.boxes[i].box, expected[i].box);
        EXPECT_EQ(L.boxes[i].top, expected[i].top) << expected[i].box.toStdString();
        EXPECT_EQ(L.boxes[i].height, expected[i].height) << expected[i].box.toStdString();
    }
    EXPECT_EQ(L.buttons_top, buttons_top);
    EXPECT_EQ(L.client_height, client_height);
    // Every model, variant and collapsed set tested here gives a client width of 312.
    EXPECT_EQ(L.client_width, 312);
}

bool Shown(const ParGen_Layout& L, const char* control)
{
    // Fails on a control missing from the map, so a misspelt name is reported instead of being
    // read from a default-made entry.
    EXPECT_TRUE(L.controls.contains(control)) << control;
    return L.controls.value(control).shown;
}

int Top(const ParGen_Layout& L, const char* control)
{
    // No presence check here: a missing control reads as the top of a default-made entry.
    return L.controls.value(control).top;
}

} // namespace

TEST(ParGenLayout, LuntarOlderDevice)
{
    const ParGen_Layout L = Compute_ParGen_Layout(MODEL_LUNTAR, 0, {});
    // The boxes start at 70 with 6 px between them: 70+58=128, +6 gives 134; 134+364=498, +6 gives
    // 504. The buttons are 13 below the last box (504+325=829, +13 gives 842), and the client
    // height is 41 more than that (883).
    Expect_Stack(L, {{"GB_select_Device", 70, 58}, {"GB_J1939", 134, 364}, {"GB_Modbus_TCP_Slave", 504, 325}}, 842, 883);
    // The J1939 rows are 34 apart (126, 160, ..., 330). Edit fields sit 2 or 3 px above their
    // label or checkbox on the same row, as 225 against 228, or 294 against 296.
    EXPECT_EQ(Top(L, "CB_En_Peer_J1939"), 126);
    EXPECT_EQ(Top(L, "CB_En_Remote_Req_J1939"), 160);
    EXPECT_EQ(Top(L, "L_J1939_RTR_Pri_Dest"), 194);
    EXPECT_EQ(Top(L, "L_J1939_RTR_PGN"), 228);
    EXPECT_EQ(Top(L, "E_J1939_RTR_PGN2"), 225);
    EXPECT_EQ(Top(L, "L_J1939_RTR_SA"), 262);
    EXPECT_EQ(Top(L, "CB_J1939_FilterFECA"), 296);
    EXPECT_EQ(Top(L, "E_J1939_FilterFECA"), 294);
    EXPECT_EQ(Top(L, "CB_J1939_SendFrame"), 330);
    EXPECT_EQ(Top(L, "E_J1939_SendFrame"), 328);
    EXPECT_EQ(L.controls.value("E_J1939_SendFrame").left, 197);
    // The older device hides the device ID and DM1 rows but shows the three extra Modbus TCP slave
    // checkboxes.
    EXPECT_FALSE(Shown(L, "E_J1939_DevID"));
    EXPECT_FALSE(Shown(L, "CB_J1939_Send_DM1"));
    EXPECT_TRUE(Shown(L, "CB_ModTCPs_EnWriteOnReq"));
    EXPECT_TRUE(Shown(L, "CB_ModTCPs_EnFunStatus"));
    EXPECT_TRUE(Shown(L, "CB_ModTCPs_WriteModRegInRead"));
}

TEST(ParGenLayout, LuntarNewerDevice)
{
    // Index -1, no item chosen, gives exactly the same layout as variant 1.
    for (const int variant : {1, -1}) { // no chosen item counts as the newer device
        const ParGen_Layout L = Compute_ParGen_Layout(MODEL_LUNTAR, variant, {});
        // The J1939 box is 228 instead of 364, which is four rows of 34 fewer (364-4×34=228). The
        // stack is then 134+228+6=368 and 368+224+13=605.
        Expect_Stack(L, {{"GB_select_Device", 70, 58}, {"GB_J1939", 134, 228}, {"GB_Modbus_TCP_Slave", 368, 224}}, 605, 646);
        EXPECT_TRUE(Shown(L, "E_J1939_ModReg_TO"));
        EXPECT_FALSE(Shown(L, "CB_En_Remote_Req_J1939"));
        EXPECT_FALSE(Shown(L, "E_J1939_RTR_SA"));
        EXPECT_FALSE(Shown(L, "CB_J1939_SendFrame"));
        EXPECT_TRUE(Shown(L, "E_J1939_DevID"));
        // The device ID takes the row at 160, where the remote-request checkbox stood in the older
        // layout, and the FECA row moves up from 296 to 194.
        EXPECT_EQ(Top(L, "L_J1939_DevID"), 160);
        EXPECT_EQ(Top(L, "E_J1939_DevID"), 157);
        EXPECT_EQ(Top(L, "CB_J1939_FilterFECA"), 194);
        EXPECT_EQ(Top(L, "E_J1939_FilterFECA"), 192);
        EXPECT_FALSE(Shown(L, "CB_ModTCPs_EnWriteOnReq"));
        EXPECT_FALSE(Shown(L, "CB_ModTCPs_WriteModRegInRead"));
    }
}

TEST(ParGenLayout, HeskarVariants)
{
    const ParGen_Layout older = Compute_ParGen_Layout(MODEL_HESKAR, 0, {});
    // 134+160+6 gives the Ethernet box's top of 300, and 300+203+13 gives the buttons at 516.
    Expect_Stack(older, {{"GB_select_Device", 70, 58}, {"GB_J1939", 134, 160}, {"GB_Ethernet", 300, 203}}, 516, 557);
    // These tops lie inside the box: the J1939 rows run from 21 to 126 in a box 160 high.
    EXPECT_EQ(Top(older, "CB_Baud_J1939"), 21);
    EXPECT_EQ(older.controls.value("CB_Baud_J1939").left, 85);
    EXPECT_EQ(Top(older, "E_TO_J1939"), 55);
    EXPECT_EQ(Top(older, "CB_En_Peer_J1939"), 92);
    EXPECT_EQ(Top(older, "CB_J1939_FilterFECA"), 126);
    EXPECT_EQ(Top(older, "E_J1939_FilterFECA"), 124);
    EXPECT_FALSE(Shown(older, "E_J1939_DevID"));
    EXPECT_FALSE(Shown(older, "E_J1939_ModReg_TO"));
    EXPECT_FALSE(Shown(older, "CB_En_Remote_Req_J1939"));
    EXPECT_FALSE(Shown(older, "CB_J1939_SendFrame"));
    EXPECT_FALSE(Shown(older, "CB_J1939_Send_DM1"));
    // The older Heskar hides every gateway control, so the port row moves up to 135 and the
    // protocol choice appears below it at 169.
    for (const char* c : {"CB_ETH_EN_GAT", "E_ETH_GAT1", "E_ETH_GAT4", "L_ETH_Dot_GAT1", "L_ETH_Dot_GAT3"})
        EXPECT_FALSE(Shown(older, c)) << c;
    EXPECT_EQ(Top(older, "L_ETH_Port"), 135);
    EXPECT_EQ(Top(older, "E_ETH_PORT"), 132);
    EXPECT_EQ(older.controls.value("E_ETH_PORT").left, 82);
    EXPECT_TRUE(Shown(older, "CB_Ethernet_Protocol"));
    EXPECT_EQ(Top(older, "L_ETH_Protocol"), 169);
    EXPECT_EQ(Top(older, "CB_Ethernet_Protocol"), 166);

    const ParGen_Layout newer = Compute_ParGen_Layout(MODEL_HESKAR, 1, {});
    // The newer variant shows the gateway fields, which pushes the port row from 135 down to 191,
    // and it drops the protocol choice.
    Expect_Stack(newer, {{"GB_select_Device", 70, 58}, {"GB_J1939", 134, 159}, {"GB_Ethernet", 299, 224}}, 536, 577);
    EXPECT_FALSE(Shown(newer, "CB_J1939_FilterFECA"));
    EXPECT_EQ(Top(newer, "E_J1939_DevID"), 123);
    EXPECT_TRUE(Shown(newer, "E_ETH_GAT1"));
    EXPECT_EQ(Top(newer, "L_ETH_Port"), 191);
    EXPECT_EQ(Top(newer, "E_ETH_PORT"), 188);
    EXPECT_FALSE(Shown(newer, "CB_Ethernet_Protocol"));
}

TEST(ParGenLayout, OneModelPerBoxSet)
{
    struct Row {
        int model;
        QList<Stack> boxes;
        int buttons_top;
        int client_height;
    };
    // Every row keeps the same stacking rule: first box at 70, 6 px between boxes, buttons 13
    // below the last box, client height 41 more. For Pelmo that is 70+295+6=371, 371+125+13=509
    // and 509+41=550.
    const QList<Row> rows = {
        {MODEL_PELMO, {{"GB_J1939", 70, 295}, {"GB_Modbus_Slave", 371, 125}}, 509, 550},
        {MODEL_BRELIX, {{"GB_J1939", 70, 193}, {"GB_Modbus_TCP_Slave", 269, 224}}, 506, 547},
        {MODEL_DASKEL, {{"GB_J1939", 70, 261}, {"GB_Modbus_TCP_Master", 337, 292}}, 642, 683},
        {MODEL_MIRKEL, {{"GB_J1939", 70, 159}, {"GB_Ethernet", 235, 224}}, 472, 513},
        {MODEL_VENDRA, {{"GB_J1939", 70, 159}, {"GB_CANopen", 235, 329}}, 577, 618},
        {MODEL_KALVO, {{"GB_J1939", 70, 159}, {"GB_Modbus_Master", 235, 193}}, 441, 482},
        {MODEL_GARVO, {{"GB_J1939", 70, 159}, {"GB_CAN", 235, 58}}, 306, 347},
        {MODEL_COBRIN, {{"GB_J1939", 70, 159}, {"GB_CAN", 235, 58}, {"GB_Ethernet", 299, 190}}, 502, 543},
        {MODEL_SULVO, {{"GB_J1939", 70, 193}, {"GB_PROFIBUS_Slave", 269, 158}}, 440, 481},
        {MODEL_QUIBBO, {{"GB_J1939", 70, 58}, {"GB_CAN", 134, 58}, {"GB_CustomTrelda", 198, 260}}, 471, 512},
    };
    for (const Row& r : rows) {
        // Tags any failure with the model's code.
        SCOPED_TRACE(r.model);
        Expect_Stack(Compute_ParGen_Layout(r.model, 0, {}), r.boxes, r.buttons_top, r.client_height);
    }

    // Rows of the J1939 box by model.
    const ParGen_Layout pelmo = Compute_ParGen_Layout(MODEL_PELMO, 0, {});
    EXPECT_EQ(Top(pelmo, "L_J1939_RTR_SA"), 262);
    EXPECT_EQ(Top(pelmo, "E_J1939_RTR_SA"), 259);
    EXPECT_FALSE(Shown(pelmo, "E_J1939_DevID"));
    const ParGen_Layout daskel = Compute_ParGen_Layout(MODEL_DASKEL, 0, {});
    EXPECT_EQ(Top(daskel, "CB_J1939_Send_DM1"), 160);
    EXPECT_EQ(Top(daskel, "CB_J1939_StopSendFrame"), 194);
    EXPECT_EQ(Top(daskel, "E_J1939_SSF_NumFails"), 225);
    // Left is checked as well as top, since the row's label is placed at an x of its own.
    EXPECT_EQ(daskel.controls.value("L_J1939_SSF_NumFails").left, 32);
    EXPECT_FALSE(Shown(daskel, "E_J1939_ModReg_TO"));
    const ParGen_Layout sulvo = Compute_ParGen_Layout(MODEL_SULVO, 0, {});
    // 34 apart, the usual row spacing, with the edit field 3 px above the row.
    EXPECT_EQ(Top(sulvo, "E_J1939_FilterFECA"), 123);
    EXPECT_EQ(Top(sulvo, "E_J1939_DevID"), 157);
    const ParGen_Layout quibbo = Compute_ParGen_Layout(MODEL_QUIBBO, 0, {});
    EXPECT_FALSE(Shown(quibbo, "E_TO_J1939"));
    EXPECT_FALSE(Shown(quibbo, "CB_En_Peer_J1939"));
    const ParGen_Layout brelix = Compute_ParGen_Layout(MODEL_BRELIX, 0, {});
    EXPECT_FALSE(Shown(brelix, "CB_ModTCPs_EnWriteOnReq"));
    const ParGen_Layout cobrin = Compute_ParGen_Layout(MODEL_COBRIN, 0, {});
    // The Ethernet box differs by model: Cobrin shows the gateway but neither port nor protocol,
    // while Mirkel shows the port but not the protocol.
    EXPECT_FALSE(Shown(cobrin, "E_ETH_PORT"));
    EXPECT_FALSE(Shown(cobrin, "CB_Ethernet_Protocol"));
    EXPECT_TRUE(Shown(cobrin, "E_ETH_GAT4"));
    const ParGen_Layout mirkel = Compute_ParGen_Layout(MODEL_MIRKEL, 0, {});
    EXPECT_TRUE(Shown(mirkel, "E_ETH_PORT"));
    EXPECT_FALSE(Shown(mirkel, "CB_Ethernet_Protocol"));
}

TEST(ParGenLayout, CollapsedBoxes)
{
    // A collapsed box is 26 high, its first row hidden; the others move up.
    ParGen_Layout L = Compute_ParGen_Layout(MODEL_LUNTAR, 0, {"GB_J1939"});
    // Collapsing J1939 moves the Modbus box up to 134+26+6=166, and the buttons to 166+325+13=504.
    Expect_Stack(L, {{"GB_select_Device", 70, 58}, {"GB_J1939", 134, 26}, {"GB_Modbus_TCP_Slave", 166, 325}}, 504, 545);
    EXPECT_FALSE(Shown(L, "CB_Baud_J1939"));
    EXPECT_FALSE(Shown(L, "L_J1939_Baud"));
    EXPECT_TRUE(Shown(L, "L_TCPS_IP"));

    L = Compute_ParGen_Layout(MODEL_LUNTAR, 1, {"GB_select_Device", "GB_Modbus_TCP_Slave"});
    // With two boxes collapsed: 70+26+6=102, 102+228+6=336, and 336+26+13=375.
    Expect_Stack(L, {{"GB_select_Device", 70, 26}, {"GB_J1939", 102, 228}, {"GB_Modbus_TCP_Slave", 336, 26}}, 375, 416);
    EXPECT_FALSE(Shown(L, "CB_Select_Device"));
    EXPECT_FALSE(Shown(L, "L_TCPS_IP"));
    EXPECT_TRUE(Shown(L, "CB_Baud_J1939"));

    L = Compute_ParGen_Layout(MODEL_VENDRA, 0, {"GB_CANopen"});
    // 235+26+13=274; collapsing CANopen hides its ID field and its label.
    Expect_Stack(L, {{"GB_J1939", 70, 159}, {"GB_CANopen", 235, 26}}, 274, 315);
    EXPECT_FALSE(Shown(L, "E_ID_CANopen"));
    EXPECT_FALSE(Shown(L, "L_CANopen_ID"));

    // Expanding again gives the model's height, not the J1939 box's 398; the custom box is 278
    // high once it has been collapsed and expanded.
    Expect_Stack(Compute_ParGen_Layout(MODEL_QUIBBO, 0, {}, true),
                 {{"GB_J1939", 70, 58}, {"GB_CAN", 134, 58}, {"GB_CustomTrelda", 198, 278}}, 489, 530);
    L = Compute_ParGen_Layout(MODEL_QUIBBO, 0, {"GB_CustomTrelda", "GB_CAN"});
    // 134+26+6=166 and 166+26+13=205; the collapsed CAN and custom boxes hide their fields.
    Expect_Stack(L, {{"GB_J1939", 70, 58}, {"GB_CAN", 134, 26}, {"GB_CustomTrelda", 166, 26}}, 205, 246);
    EXPECT_FALSE(Shown(L, "E_Custom_CAN_RX"));
    EXPECT_FALSE(Shown(L, "CAN_Baud"));
}
