#pragma once
// The Pelmo image's records: Par_Pelmo (176 bytes at the start of its parameter header), the
// 16-byte frame entry TPelmo_Frame_Rec and the 12-byte register map entry TPelmo_Map_Rec
// (receive and transmit forms share each layout).

#include "compiler/core/byte_image.h"
#include "compiler/core/record_layout.h"

#include <cstdint>
#include <span>

struct Par_Pelmo {
    uint32_t J1939_Baud_Rate = 0;       // 0
    uint32_t J1939_Baud_Rate_Again = 0; // 4
    uint32_t Serial_Baud_Rate = 0;      // 8
    uint32_t Parity = 0;                // 12
    uint32_t Modbus_Slave_Address = 0;  // 20
    uint32_t Fixed_1000 = 0;            // 28
    uint32_t Fixed_1 = 0;               // 52
    uint32_t Fixed_2 = 0;               // 104
    uint32_t Fixed_255 = 0;             // 112
    uint32_t J1939_TimeOut = 0;         // 116: as read, seconds
    uint32_t ModReg_TimeOut_Register = 0; // 120
    uint32_t Switches = 0;              // 124: bit 0 peer-to-peer, bit 1 remote requests
    uint32_t RTR_Pri_Dest = 0;          // 128
    uint32_t RTR_PGN1 = 0;              // 132
    uint32_t RTR_PGN2 = 0;              // 136
    uint32_t RTR_SA = 0;                // 140
    uint32_t Num_Rx_Frames = 0;         // 144
    uint32_t Num_Tx_Frames = 0;         // 148
    uint32_t Num_Rx_Map = 0;            // 152
    uint32_t Num_Tx_Map = 0;            // 156
    uint32_t Rx_Frames_Address = 0;     // 160
    uint32_t Tx_Frames_Address = 0;     // 164
    uint32_t Rx_Map_Address = 0;        // 168
    uint32_t Tx_Map_Address = 0;        // 172
};

constexpr int PAR_PELMO_SIZE = 176;
constexpr uint32_t PAR_PELMO_PEER_TO_PEER = 1u << 0;
constexpr uint32_t PAR_PELMO_REMOTE_REQUEST = 1u << 1;

std::span<const Record_Field<Par_Pelmo>> Par_Pelmo_Layout();
// The record as it stands when no general-parameters file exists.
Par_Pelmo Init_Par_Pelmo();
// The parameter header at pos (the three reserved tables inside it stay zero); returns pos + 2048.
int Write_Param_Header_Pelmo(Byte_Image& image, int pos, const Par_Pelmo& par);

struct Pelmo_Frame_Rec {
    uint32_t Identifier = 0;  // 0, 4 bytes
    uint32_t Start_Byte = 0;  // 4, 2 bytes
    uint32_t Byte_Count = 0;  // 6, 2 bytes
    uint32_t Send_Period = 0; // 8, 2 bytes: transmit, on timer
    uint32_t Data_Offset = 0; // 10, 2 bytes
    uint32_t Flags = 0;       // 12, 1 byte: receive flags, or the transmit kind
};

constexpr int PELMO_FRAME_REC_SIZE = 16;
constexpr uint32_t PELMO_RX_TRANSPORT = 1u << 0;
constexpr uint32_t PELMO_RX_CANCEL_DATA = 1u << 1;
constexpr uint32_t PELMO_TX_ON_DATA_CHANGE = 4;
constexpr uint32_t PELMO_TX_ON_TIMER = 8;
constexpr uint32_t PELMO_TX_ID_29_BIT = 0x80000000u;

std::span<const Record_Field<Pelmo_Frame_Rec>> Pelmo_Frame_Rec_Layout();
int Write_Pelmo_Frame_Rec(Byte_Image& image, int pos, const Pelmo_Frame_Rec& rec);

struct Pelmo_Map_Rec {
    uint32_t Mod_Index = 0;     // 0, 2 bytes
    uint32_t High_Part = 0;     // 2, 2 bytes
    uint32_t Low_Part = 0;      // 4, 2 bytes
    uint32_t Data_Offset = 0;   // 6, 2 bytes: the frame's data offset
    uint32_t Send_On_Write = 0; // 8, 1 byte: transmit map
    uint32_t Num_Frame = 0;     // 9, 1 byte: transmit map
};

constexpr int PELMO_MAP_REC_SIZE = 12;

std::span<const Record_Field<Pelmo_Map_Rec>> Pelmo_Map_Rec_Layout();
int Write_Pelmo_Map_Rec(Byte_Image& image, int pos, const Pelmo_Map_Rec& rec);
