#pragma once
// Par_Mirkel: the parameter record of Mirkel and Heskar's bank_k.bin (428 bytes at the start
// of the parameter header; the receive table follows the header at device address 0x68800).

#include "compiler/core/byte_image.h"
#include "compiler/core/record_layout.h"

#include <cstdint>
#include <span>

struct Par_Mirkel {
    uint32_t J1939_Baud_Rate = 0;       // bit/s
    uint32_t J1939_Baud_Rate_Again = 0;
    uint32_t Serial_Baud_Rate_1 = 0;    // fixed 9600
    uint32_t Fixed_One = 0;             // fixed 1
    uint32_t Fixed_1000 = 0;            // fixed 1000
    uint32_t IP1 = 0, IP2 = 0, IP3 = 0, IP4 = 0;
    uint32_t SM1 = 0, SM2 = 0, SM3 = 0, SM4 = 0;
    uint32_t GW1 = 0, GW2 = 0, GW3 = 0, GW4 = 0;
    uint32_t TCP_Constant = 0;          // fixed 10000
    uint32_t Port = 0;                  // TCP/UDP port
    uint32_t Port_Again = 0;
    uint32_t Serial_Baud_Rate_2 = 0;    // fixed 9600
    uint32_t Num_Rx_Frames = 0;
    uint32_t Rx_Frame_Table_Address = 0;
    uint32_t Rx_Data_Total = 0;         // the sum of the receive byte counts
    uint32_t Switches = 0;              // bit 0 peer-to-peer
    uint32_t J1939_TimeOut_ms = 0;
    uint32_t J1939_Device_Address = 0;
};

constexpr int PAR_MIRKEL_SIZE = 428;
constexpr uint32_t PAR_MIRKEL_PEER_TO_PEER = 1u << 0;
constexpr uint32_t MIRKEL_RX_TABLE_ADDRESS = 0x68800;

std::span<const Record_Field<Par_Mirkel>> Par_Mirkel_Layout();

// The record as it stands when no general-parameters file exists.
Par_Mirkel Init_Par_Mirkel();

// The parameter header of the record at pos; returns pos + 2048.
int Write_Param_Header_Mirkel(Byte_Image& image, int pos, const Par_Mirkel& par);
