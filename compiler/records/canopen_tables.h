#pragma once
// Vendra's CANopen table entries: the server SDOs read and written by the CANopen master, the
// transmit and receive PDOs and the node-guarding nodes. Each entry names its J1939 frame by
// the frame's 0-based index and carries that frame's data offset.

#include "compiler/core/byte_image.h"
#include "compiler/core/project_input.h"
#include "compiler/core/record_layout.h"

#include <cstdint>
#include <span>

struct SDO_Server_Rec {
    uint32_t Frame_Index = 0;
    uint32_t Frame_Data_Offset = 0;
    uint32_t Index = 0;     // CANopen object index
    uint32_t SubIndex = 0;
    uint32_t Size = 0;      // SDO size in bytes: 4, 2 or 1
    uint32_t B1 = 0, B2 = 0, B3 = 0, B4 = 0; // frame byte of SDO byte 1..4 (0 none)
    uint32_t Send_SDO = 0;  // written SDOs: send the J1939 frame on a write
};
constexpr int SDO_READ_REC_SIZE = 16;
constexpr int SDO_WRITE_REC_SIZE = 20;

struct TPDO_Rec {
    uint32_t COB_ID = 0;
    uint32_t Dimension = 0;
    uint32_t Flags = 0;     // TPDO_FLAG_* bits
    uint32_t Offset = 0;    // start byte, from 1
    uint32_t Frame_Index = 0;
    uint32_t Frame_Data_Offset = 0;
    uint32_t Send_Timer = 0;
};
constexpr int TPDO_REC_SIZE = 16;
constexpr uint32_t TPDO_FLAG_DATA_CHANGE = 1u << 0;
constexpr uint32_t TPDO_FLAG_ON_CAN = 1u << 1;
constexpr uint32_t TPDO_FLAG_ON_TIMER = 1u << 2;

struct RPDO_Rec {
    uint32_t COB_ID = 0;
    uint32_t Dimension = 0;
    uint32_t Offset = 0;
    uint32_t Frame_Data_Offset = 0; // of the transmit frame: 8 * its index
};
constexpr int RPDO_REC_SIZE = 8;

struct Node_Guard_Rec {
    uint32_t Node_ID = 0;
    uint32_t Life_Time_Factor = 0;
    uint32_t Guard_Time = 0;
};
constexpr int NODE_GUARD_REC_SIZE = 4;

std::span<const Record_Field<SDO_Server_Rec>> SDO_Read_Rec_Layout();
std::span<const Record_Field<SDO_Server_Rec>> SDO_Write_Rec_Layout();
std::span<const Record_Field<TPDO_Rec>> TPDO_Rec_Layout();
std::span<const Record_Field<RPDO_Rec>> RPDO_Rec_Layout();
std::span<const Record_Field<Node_Guard_Rec>> Node_Guard_Rec_Layout();

int Write_SDO_Read_Rec(Byte_Image& image, int pos, const SDO_Server_Rec& rec);   // pos + 16
int Write_SDO_Write_Rec(Byte_Image& image, int pos, const SDO_Server_Rec& rec);  // pos + 20
int Write_TPDO_Rec(Byte_Image& image, int pos, const TPDO_Rec& rec);             // pos + 16
int Write_RPDO_Rec(Byte_Image& image, int pos, const RPDO_Rec& rec);             // pos + 8
int Write_Node_Guard_Rec(Byte_Image& image, int pos, const Node_Guard_Rec& rec); // pos + 4

// The SDO size of a Dimension code: 0 gives 4 bytes, 1 gives 2, any other 1; only the low
// byte of the code counts.
uint32_t SDO_Size(int dimension);

// The 0-based frame a server SDO row names (NrPdo - 1; a NrPdo that is not a number gives
// -2). A row without NrPdo stops the compile.
int SDO_Frame(const Table_Row& row);
// The 0-based frame a PDO row names (Frame_J1939 - 1), or -1 when the row has no Frame_J1939
// (saved without a chosen frame); a Frame_J1939 that is not a number gives -2.
int PDO_Frame(const Table_Row& row);

// The fields of a kept row (the frame reference is already checked). Every attribute read
// must be there, except OnCAN of a transmit PDO (missing: the flag is clear).
SDO_Server_Rec Read_SDO_Server_Row(const Table_Row& row, bool written);
TPDO_Rec Read_TPDO_Row(const Table_Row& row);
RPDO_Rec Read_RPDO_Row(const Table_Row& row);
Node_Guard_Rec Read_Node_Guard_Row(const Table_Row& row);
