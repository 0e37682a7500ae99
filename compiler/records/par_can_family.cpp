/*
 * Gives the CAN-family parameter record its 45-field layout and its reset values, and writes the
 * record into a parameter header. The fields run without gaps from byte 0 to byte 179.
 * Init_Par_CAN_Family reaches the table fields and the frame-identifier fields through
 * member-pointer arrays. Which fields it sets therefore follows CAN_FAMILY_TABLE_COUNT,
 * CAN_FAMILY_TABLE_ADDRESS and the two identifier arrays.
 */
#include "compiler/records/par_can_family.h"

#include "compiler/core/param_header.h"

namespace {
using P = Par_CAN_Family;
// Every field is 4 bytes wide and starts where the previous one ends.
const Record_Field<P> layout[] = {
    {&P::J1939_Baud_Rate, 0, 4, "J1939_Baud_Rate"},
    {&P::J1939_TimeOut_ms, 4, 4, "J1939_TimeOut_ms"},
    {&P::Peer_To_Peer, 8, 4, "Peer_To_Peer"},
    {&P::J1939_Device_Address, 12, 4, "J1939_Device_Address"},
    {&P::CANopen_Node_ID, 16, 4, "CANopen_Node_ID"},
    {&P::Second_Bus_Baud_Rate, 20, 4, "Second_Bus_Baud_Rate"},
    {&P::CANopen_Switches, 24, 4, "CANopen_Switches"},
    {&P::Network_Start_Delay_ms, 28, 4, "Network_Start_Delay_ms"},
    {&P::SDO_Client_TimeOut, 32, 4, "SDO_Client_TimeOut"},
    {&P::Node_State_Send_Period, 36, 4, "Node_State_Send_Period"},
    {&P::Table1_Count, 40, 4, "Table1_Count"},
    {&P::Table1_Address, 44, 4, "Table1_Address"},
    {&P::Table2_Count, 48, 4, "Table2_Count"},
    {&P::Table2_Address, 52, 4, "Table2_Address"},
    {&P::Table3_Count, 56, 4, "Table3_Count"},
    {&P::Table3_Address, 60, 4, "Table3_Address"},
    {&P::Table4_Count, 64, 4, "Table4_Count"},
    {&P::Table4_Address, 68, 4, "Table4_Address"},
    {&P::Table5_Count, 72, 4, "Table5_Count"},
    {&P::Table5_Address, 76, 4, "Table5_Address"},
    {&P::Table6_Count, 80, 4, "Table6_Count"},
    {&P::Table6_Address, 84, 4, "Table6_Address"},
    {&P::Table7_Count, 88, 4, "Table7_Count"},
    {&P::Table7_Address, 92, 4, "Table7_Address"},
    {&P::SDO_Client_Id1, 96, 4, "SDO_Client_Id1"},
    {&P::SDO_Client_Id2, 100, 4, "SDO_Client_Id2"},
    {&P::SDO_Client_Id3, 104, 4, "SDO_Client_Id3"},
    {&P::SDO_Client_Id4, 108, 4, "SDO_Client_Id4"},
    {&P::SDO_Client_Id5, 112, 4, "SDO_Client_Id5"},
    {&P::Node_Guard_Id1, 116, 4, "Node_Guard_Id1"},
    {&P::Node_Guard_Id2, 120, 4, "Node_Guard_Id2"},
    {&P::Node_Guard_Id3, 124, 4, "Node_Guard_Id3"},
    {&P::Node_Guard_Id4, 128, 4, "Node_Guard_Id4"},
    {&P::Node_Guard_Id5, 132, 4, "Node_Guard_Id5"},
    {&P::CAN_Rx_Count, 136, 4, "CAN_Rx_Count"},
    {&P::CAN_Rx_Address, 140, 4, "CAN_Rx_Address"},
    {&P::CAN_Tx_Count, 144, 4, "CAN_Tx_Count"},
    {&P::CAN_Tx_Address, 148, 4, "CAN_Tx_Address"},
    {&P::Custom_CAN_Rx, 152, 4, "Custom_CAN_Rx"},
    {&P::Custom_CAN_Tx, 156, 4, "Custom_CAN_Tx"},
    {&P::Custom_J1939_Rx, 160, 4, "Custom_J1939_Rx"},
    {&P::Custom_J1939_Tx1, 164, 4, "Custom_J1939_Tx1"},
    {&P::Custom_J1939_Tx2, 168, 4, "Custom_J1939_Tx2"},
    {&P::Custom_CAN_TimeOut, 172, 4, "Custom_CAN_TimeOut"},
    {&P::Custom_J1939_TimeOut, 176, 4, "Custom_J1939_TimeOut"},
};
// Stops the build if a field is added to or dropped from the table without this count changing
// too.
static_assert(std::size(layout) == 45);
} // namespace

std::span<const Record_Field<Par_CAN_Family>> Par_CAN_Family_Layout()
{
    return layout;
}

Par_CAN_Family Init_Par_CAN_Family()
{
    // Fields not set below keep whatever Par_CAN_Family's own initialisers give them.
    P p;
    p.J1939_Baud_Rate = 250000;
    p.CANopen_Node_ID = 10;
    p.Second_Bus_Baud_Rate = 250; // the reset value is 250, not 250000
    // Each table reached through the count and address member-pointer arrays starts with a count
    // of 0 at address 2048.
    for (int t = 0; t < CAN_FAMILY_TABLES; ++t) {
        p.*CAN_FAMILY_TABLE_COUNT[t] = 0;
        p.*CAN_FAMILY_TABLE_ADDRESS[t] = 2048;
    }
    // The SDO client and node guard identifiers at the same index both get that index's
    // Default_Frame_Id value.
    for (int k = 0; k < CAN_FAMILY_FRAME_IDS; ++k) {
        p.*CAN_FAMILY_SDO_CLIENT_ID[k] = Default_Frame_Id(k);
        p.*CAN_FAMILY_NODE_GUARD_ID[k] = Default_Frame_Id(k);
    }
    p.CAN_Rx_Address = 0x64000;
    p.CAN_Tx_Address = 0x66000;
    p.Custom_CAN_Rx = 0x5A2;
    p.Custom_CAN_Tx = 0x4A0;
    p.Custom_J1939_Rx = 0x0CFFC400;
    p.Custom_J1939_Tx1 = 0x0CFFB9C6;
    p.Custom_J1939_Tx2 = 0x18FFC7C6;
    p.Custom_CAN_TimeOut = 1000;
    p.Custom_J1939_TimeOut = 1000;
    return p;
}

// Forwards to the shared parameter header writer with this record's layout and size, and returns
// whatever position that writer returns.
int Write_Param_Header_CAN_Family(Byte_Image& image, int pos, const Par_CAN_Family& par)
{
    return Write_Param_Header(image, pos, par, Par_CAN_Family_Layout(), PAR_CAN_FAMILY_SIZE);
}
