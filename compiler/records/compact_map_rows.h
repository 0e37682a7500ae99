#pragma once
// The map rows of Luntar's data bank: an 8-byte receive map row (a register, the data offset
// of its receive frame and the two halves of the raw PosComp) and a 5-byte transmit map row.

#include "compiler/core/byte_image.h"
#include "compiler/core/record_layout.h"

#include <cstdint>
#include <span>

struct Compact_Rx_Map_Row {
    uint32_t Index = 0;
    uint32_t Data_Offset = 0; // of the receive row that NrPdo names
    uint32_t Pos_High = 0;    // PosComp >> 16
    uint32_t Pos_Low = 0;     // PosComp & 0xFFFF
};

struct Compact_Tx_Map_Row {
    uint32_t Index = 0;
    uint32_t NrPdo = 0;
    uint32_t PosComp = 0;
    uint32_t Write_J1939 = 0;
};

constexpr int COMPACT_RX_MAP_ROW_SIZE = 8;
constexpr int COMPACT_TX_MAP_ROW_SIZE = 5;

std::span<const Record_Field<Compact_Rx_Map_Row>> Compact_Rx_Map_Row_Layout();
std::span<const Record_Field<Compact_Tx_Map_Row>> Compact_Tx_Map_Row_Layout();

// Write the row at pos; return pos + the row's size.
int Write_Compact_Rx_Map_Row(Byte_Image& image, int pos, const Compact_Rx_Map_Row& row);
int Write_Compact_Tx_Map_Row(Byte_Image& image, int pos, const Compact_Tx_Map_Row& row);
