#pragma once
// TReg_Map_Rec: the 8-byte register map entry (a Modbus register and the frame bytes that
// feed its high and low byte).

#include "compiler/core/byte_image.h"
#include "compiler/core/record_layout.h"

#include <cstdint>
#include <span>

struct Reg_Map_Rec {
    uint32_t Register_Index = 0;
    uint32_t Frame_Index = 0;   // 0-based entry of the same direction's frame table
    uint32_t High_Position = 0; // frame data offset + position, 0 for no byte
    uint32_t Low_Position = 0;
};

constexpr int REG_MAP_REC_SIZE = 8;
constexpr uint32_t TX_MAP_SEND_ON_WRITE = 1u << 15; // in Frame_Index

std::span<const Record_Field<Reg_Map_Rec>> Reg_Map_Rec_Layout();

// Writes the entry at pos; returns pos + 8.
int Write_Reg_Map_Rec(Byte_Image& image, int pos, const Reg_Map_Rec& rec);

// A byte position of a map entry: 0 stays 0 (no byte), any other is added to the frame's
// data offset (in 16 bits).
uint32_t Map_Position(uint32_t frame_data_offset, uint32_t position);
