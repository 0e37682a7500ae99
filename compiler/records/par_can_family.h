#pragma once
// Par_CAN_Family: the parameter record of Vendra, Garvo and Quibbo (180 bytes, 45 unsigned
// 32-bit fields at the start of their parameter header; header offset = record offset).
// Each model sets its own fields; the others keep the reset values of Init_Par_CAN_Family.

#include "compiler/core/byte_image.h"
#include "compiler/core/record_layout.h"

#include <cstdint>
#include <span>

constexpr int CAN_FAMILY_TABLES = 7;    // Vendra's seven tables, in image order
constexpr int CAN_FAMILY_FRAME_IDS = 5; // SDO-client and node-guarding frame identifiers

struct Par_CAN_Family {
    uint32_t J1939_Baud_Rate = 0;         // bit/s
    uint32_t J1939_TimeOut_ms = 0;
    uint32_t Peer_To_Peer = 0;            // 1 or 0
    uint32_t J1939_Device_Address = 0;
    uint32_t CANopen_Node_ID = 0;         // Vendra
    uint32_t Second_Bus_Baud_Rate = 0;    // CANopen (Vendra) or CAN (Garvo, Quibbo), bit/s
    uint32_t CANopen_Switches = 0;        // Vendra, CANOPEN_* bits
    uint32_t Network_Start_Delay_ms = 0;  // Vendra
    uint32_t SDO_Client_TimeOut = 0;      // Vendra, tenths of a millisecond
    uint32_t Node_State_Send_Period = 0;  // Vendra, ms
    // Tables 1 to 7, each a count and an address: J1939 receive frames, J1939 transmit
    // frames, server SDOs read, server SDOs written, transmit PDOs, receive PDOs,
    // node-guarding nodes (Vendra; Garvo uses the first two).
    uint32_t Table1_Count = 0, Table1_Address = 0;
    uint32_t Table2_Count = 0, Table2_Address = 0;
    uint32_t Table3_Count = 0, Table3_Address = 0;
    uint32_t Table4_Count = 0, Table4_Address = 0;
    uint32_t Table5_Count = 0, Table5_Address = 0;
    uint32_t Table6_Count = 0, Table6_Address = 0;
    uint32_t Table7_Count = 0, Table7_Address = 0;
    // SDO-client frames (Vendra): read request, read answer, write request 1/2 and 2/2,
    // write answer.
    uint32_t SDO_Client_Id1 = 0, SDO_Client_Id2 = 0, SDO_Client_Id3 = 0, SDO_Client_Id4 = 0, SDO_Client_Id5 = 0;
    // Node-guarding state frames 1 to 5 (Vendra).
    uint32_t Node_Guard_Id1 = 0, Node_Guard_Id2 = 0, Node_Guard_Id3 = 0, Node_Guard_Id4 = 0, Node_Guard_Id5 = 0;
    uint32_t CAN_Rx_Count = 0;            // Garvo
    uint32_t CAN_Rx_Address = 0;
    uint32_t CAN_Tx_Count = 0;            // Garvo
    uint32_t CAN_Tx_Address = 0;
    uint32_t Custom_CAN_Rx = 0;           // Quibbo
    uint32_t Custom_CAN_Tx = 0;
    uint32_t Custom_J1939_Rx = 0;
    uint32_t Custom_J1939_Tx1 = 0;
    uint32_t Custom_J1939_Tx2 = 0;
    uint32_t Custom_CAN_TimeOut = 0;
    uint32_t Custom_J1939_TimeOut = 0;
};

constexpr int PAR_CAN_FAMILY_SIZE = 180;

// The count and address fields of table t (0 = table 1 .. 6 = table 7), and the SDO-client and
// node-guarding identifiers k (0..4), for loops over them.
inline constexpr uint32_t Par_CAN_Family::* CAN_FAMILY_TABLE_COUNT[CAN_FAMILY_TABLES] = {
    &Par_CAN_Family::Table1_Count, &Par_CAN_Family::Table2_Count, &Par_CAN_Family::Table3_Count,
    &Par_CAN_Family::Table4_Count, &Par_CAN_Family::Table5_Count, &Par_CAN_Family::Table6_Count,
    &Par_CAN_Family::Table7_Count};
inline constexpr uint32_t Par_CAN_Family::* CAN_FAMILY_TABLE_ADDRESS[CAN_FAMILY_TABLES] = {
    &Par_CAN_Family::Table1_Address, &Par_CAN_Family::Table2_Address, &Par_CAN_Family::Table3_Address,
    &Par_CAN_Family::Table4_Address, &Par_CAN_Family::Table5_Address, &Par_CAN_Family::Table6_Address,
    &Par_CAN_Family::Table7_Address};
inline constexpr uint32_t Par_CAN_Family::* CAN_FAMILY_SDO_CLIENT_ID[CAN_FAMILY_FRAME_IDS] = {
    &Par_CAN_Family::SDO_Client_Id1, &Par_CAN_Family::SDO_Client_Id2, &Par_CAN_Family::SDO_Client_Id3,
    &Par_CAN_Family::SDO_Client_Id4, &Par_CAN_Family::SDO_Client_Id5};
inline constexpr uint32_t Par_CAN_Family::* CAN_FAMILY_NODE_GUARD_ID[CAN_FAMILY_FRAME_IDS] = {
    &Par_CAN_Family::Node_Guard_Id1, &Par_CAN_Family::Node_Guard_Id2, &Par_CAN_Family::Node_Guard_Id3,
    &Par_CAN_Family::Node_Guard_Id4, &Par_CAN_Family::Node_Guard_Id5};

// CANopen switches (Vendra).
constexpr uint32_t CANOPEN_SET_OPERATIONAL = 1u << 0;
constexpr uint32_t CANOPEN_NET_OPERATIONAL = 1u << 1;
constexpr uint32_t CANOPEN_EN_SDO_CLIENT = 1u << 2;
constexpr uint32_t CANOPEN_EN_NODE_GUARD = 1u << 3;
constexpr uint32_t CANOPEN_NG_SEND_FRAMES = 1u << 4;

// Bit 31 of a custom J1939 identifier (Quibbo): a 29-bit frame.
constexpr uint32_t CUSTOM_J1939_EXTENDED = 1u << 31;

// The device address at which the header lies (Vendra's image start, Garvo's header).
constexpr uint32_t CAN_FAMILY_HEADER_ADDRESS = 0x68000;

// The default of SDO-client and node-guarding frame identifier k (0..4): 257 * (k + 1).
constexpr uint32_t Default_Frame_Id(int k) { return 257u * static_cast<uint32_t>(k + 1); }

std::span<const Record_Field<Par_CAN_Family>> Par_CAN_Family_Layout();

// The record with every field at its reset value.
Par_CAN_Family Init_Par_CAN_Family();

// The parameter header of the record at pos (record, zeros, byte sum at 2044); returns
// pos + 2048.
int Write_Param_Header_CAN_Family(Byte_Image& image, int pos, const Par_CAN_Family& par);
