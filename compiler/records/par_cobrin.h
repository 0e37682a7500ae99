#pragma once
// Par_Cobrin: Cobrin's parameter record (360 bytes at the start of its parameter header;
// header offset = record offset). Offsets that no field names stay 0.

#include "compiler/core/byte_image.h"
#include "compiler/core/record_layout.h"

#include <cstdint>
#include <span>

struct Par_Cobrin {
    uint32_t J1939_Baud_Rate = 0;   // bit/s
    uint32_t CAN_Baud_Rate = 0;     // bit/s
    uint32_t Serial_Baud_Rate_1 = 0; // fixed 9600
    uint32_t Fixed_One = 0;          // fixed 1
    uint32_t IP1 = 0, IP2 = 0, IP3 = 0, IP4 = 0;
    uint32_t SM1 = 0, SM2 = 0, SM3 = 0, SM4 = 0;
    uint32_t GW1 = 0, GW2 = 0, GW3 = 0, GW4 = 0;
    uint32_t TCP_Constant = 0;       // fixed 10000
    uint32_t Port_1 = 0;             // fixed 10001
    uint32_t Port_2 = 0;             // fixed 10001
    uint32_t Serial_Baud_Rate_2 = 0; // fixed 9600
    uint32_t Num_J1939_Rx = 0;
    uint32_t Num_J1939_Tx = 0;
    uint32_t Peer_To_Peer = 0;       // 1 or 0
    uint32_t CAN_Rx_Address = 0;     // device addresses of the four tables, fixed
    uint32_t CAN_Tx_Address = 0;
    uint32_t Num_CAN_Rx = 0;
    uint32_t Num_CAN_Tx = 0;
    uint32_t J1939_Rx_Address = 0;
    uint32_t J1939_Tx_Address = 0;
    uint32_t J1939_Device_Address = 0;
    uint32_t J1939_TimeOut_ms = 0;
};

constexpr int PAR_COBRIN_SIZE = 360;

std::span<const Record_Field<Par_Cobrin>> Par_Cobrin_Layout();

// The record as it stands when no general-parameters file exists.
Par_Cobrin Init_Par_Cobrin();

// Sets the four fixed table addresses (0x60000, 0x62000, 0x64000, 0x66000).
void Set_Cobrin_Table_Addresses(Par_Cobrin& par);

// The parameter header of the record at pos; returns pos + 2048.
int Write_Param_Header_Cobrin(Byte_Image& image, int pos, const Par_Cobrin& par);
