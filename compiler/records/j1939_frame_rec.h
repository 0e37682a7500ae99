#pragma once
// TJ1939_Frame_Rec: the 32-byte J1939 frame entry of the frame tables (receive and transmit
// forms share it; each form leaves the other's fields 0).

#include "compiler/core/byte_image.h"
#include "compiler/core/record_layout.h"

#include <cstdint>
#include <span>

struct J1939_Frame_Rec {
    uint32_t Identifier = 0;
    uint32_t Flags = 0;
    uint32_t Start_Byte = 0;   // receive
    uint32_t Byte_Count = 0;
    uint32_t Data_Offset = 0;
    uint32_t On_Req_Time = 0;  // receive
    uint32_t Timer_Period = 0; // transmit
};

constexpr int J1939_FRAME_REC_SIZE = 32;

// Receive flags.
constexpr uint32_t RX_FLAG_MULTI_FRAME = 1u << 0;
constexpr uint32_t RX_FLAG_DELETE_DATA = 1u << 1;
constexpr uint32_t RX_FLAG_ON_REQUEST = 1u << 2;
// Transmit flags.
constexpr uint32_t TX_FLAG_ON_REQUEST = 1u << 0;
constexpr uint32_t TX_FLAG_DATA_CHANGE = 1u << 1;
constexpr uint32_t TX_FLAG_ON_TIMER = 1u << 2;

std::span<const Record_Field<J1939_Frame_Rec>> J1939_Frame_Rec_Layout();

// Writes the entry at pos; returns pos + 32.
int Write_J1939_Frame_Rec(Byte_Image& image, int pos, const J1939_Frame_Rec& rec);
