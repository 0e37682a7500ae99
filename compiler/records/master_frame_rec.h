#pragma once
// TJ1939_Master_Frame_Rec: the 32-byte J1939 frame entry of the two Modbus master images
// (Daskel and Kalvo). Both use the same byte layout; what a receive and a transmit entry
// hold differs per model and is filled in by the model's reader.

#include "compiler/core/byte_image.h"
#include "compiler/core/project_input.h"
#include "compiler/core/record_layout.h"

#include <cstdint>
#include <span>

struct J1939_Master_Frame_Rec {
    uint32_t Identifier = 0xFFFFFFFFu;   // 0, 4 bytes
    uint32_t Send_Period = 0xFFFFFFFFu;  // 4, 4 bytes: transmit period (receive: 0 or all ones)
    uint32_t Time_Out = 0xFFFFFFFFu;     // 8, 4 bytes: receive time-out (transmit: all ones)
    uint32_t Data_Offset = 0;            // 12, 2 bytes
    uint32_t Start_Byte = 0;             // 14, 2 bytes
    uint32_t Byte_Count = 0;             // 16, 2 bytes
    uint32_t Transport_Protocol = 0;     // 28, 2 bytes
    uint32_t Flags = 0;                  // 30, 1 byte
};

constexpr int J1939_MASTER_FRAME_REC_SIZE = 32;

// Transmit flags (byte 30): bit 0 is always set in a transmit entry.
constexpr uint32_t MASTER_TX_FLAG_FRAME = 0x01;
constexpr uint32_t MASTER_TX_FLAG_ON_TIMER = 0x10;
constexpr uint32_t MASTER_TX_FLAG_DATA_CHANGE = 0x20;
constexpr uint32_t MASTER_TX_FLAG_REQUEST = 0x40;

std::span<const Record_Field<J1939_Master_Frame_Rec>> J1939_Master_Frame_Rec_Layout();

// The entry that no row fills: bytes 0..11 all ones, the rest 0 but for the flag byte.
J1939_Master_Frame_Rec Cleared_Master_Frame(uint32_t flags);

// How a transmit row's identifier parts (Priority, DataPage, PGN, SourceAddress) are read.
enum class Master_Tx_Id_Parts {
    Strict,            // each a number
    Tolerant_Required, // each present; a text that is no number reads 0
};

// The transmit entry of a J1939 transmit row: its identifier, the flags and period of the
// Request, DataChange and OnTimer choices, and NumByte bytes (8 when it is no number) from
// data_offset on, with the transport protocol for more than 8.
J1939_Master_Frame_Rec Read_Master_Tx_Frame(const Table_Row& row, Master_Tx_Id_Parts id_parts, uint32_t data_offset);

// Writes the entry at pos; returns pos + 32.
int Write_J1939_Master_Frame_Rec(Byte_Image& image, int pos, const J1939_Master_Frame_Rec& rec);
