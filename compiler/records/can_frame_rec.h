#pragma once
// TCAN_Frame_Rec: the 32-byte raw CAN frame entry of Garvo and Cobrin, and the 512-entry CAN
// frame table (entries 0..255 the receive frames, 256..511 the transmit frames), read from the
// two CAN frame files ("Cob-ID", "Type", "Dimension", "Byte1".."Byte8", then "TimeOut" or
// "DataChange", "Time", "Time_ms").

#include "compiler/core/byte_image.h"
#include "compiler/core/project_input.h"
#include "compiler/core/record_layout.h"

#include <cstdint>
#include <span>
#include <vector>

struct CAN_Frame_Rec {
    uint32_t Identifier = 0;   // bit 31 set for a 29-bit frame
    uint32_t Period = 0;       // transmit, ms
    uint32_t TimeOut = 0;      // receive, ms
    uint32_t Flags = 0;        // transmit, CAN_TX_FLAG_* bits
    uint32_t Data_Length = 0;
    // Data-area positions of data bytes 1..8; 0xFFFF (-1) for the bytes beyond the length.
    uint32_t Position1 = 0, Position2 = 0, Position3 = 0, Position4 = 0;
    uint32_t Position5 = 0, Position6 = 0, Position7 = 0, Position8 = 0;
};

constexpr int CAN_FRAME_REC_SIZE = 32;
constexpr int CAN_FRAMES_PER_DIRECTION = 256;
constexpr int CAN_FRAME_TABLE_ENTRIES = 2 * CAN_FRAMES_PER_DIRECTION;
constexpr int CAN_FRAME_TABLE_SIZE = CAN_FRAME_TABLE_ENTRIES * CAN_FRAME_REC_SIZE; // 0x4000

constexpr uint32_t CAN_ID_EXTENDED = 1u << 31;
constexpr uint32_t CAN_TX_FLAG_DATA_CHANGE = 1u << 1;
constexpr uint32_t CAN_TX_FLAG_TIME = 1u << 2;
constexpr uint32_t CAN_NO_POSITION = 0xFFFFu;

// The Type text that marks a 29-bit identifier (compared exactly).
inline const char* const CAN_TYPE_29_BITS = "2.0B (29bits)";

inline constexpr uint32_t CAN_Frame_Rec::* CAN_FRAME_POSITION[8] = {
    &CAN_Frame_Rec::Position1, &CAN_Frame_Rec::Position2, &CAN_Frame_Rec::Position3, &CAN_Frame_Rec::Position4,
    &CAN_Frame_Rec::Position5, &CAN_Frame_Rec::Position6, &CAN_Frame_Rec::Position7, &CAN_Frame_Rec::Position8};

std::span<const Record_Field<CAN_Frame_Rec>> CAN_Frame_Rec_Layout();
int Write_CAN_Frame_Rec(Byte_Image& image, int pos, const CAN_Frame_Rec& rec); // pos + 32

// A cleared entry: zeros and the eight positions -1.
CAN_Frame_Rec Cleared_CAN_Frame();

struct CAN_Frame_Table {
    std::vector<CAN_Frame_Rec> entries = std::vector<CAN_Frame_Rec>(CAN_FRAME_TABLE_ENTRIES, Cleared_CAN_Frame());
    int rx_count = 0;
    int tx_count = 0;
};

// Reads the receive and the transmit CAN frame files (missing files: no rows). A file with more
// rows than its direction holds, a Cob-ID, Dimension or used Byte that is missing or no number
// (variant conversion), a receive TimeOut that is missing or no integer (strict), and a missing
// transmit DataChange, Time or Time_ms stop the compile.
CAN_Frame_Table Read_CAN_Frames(const Table_File& rx, const Table_File& tx);

// Writes the 512 entries at pos; returns pos + 0x4000.
int Write_CAN_Frames(Byte_Image& image, int pos, const CAN_Frame_Table& table);
