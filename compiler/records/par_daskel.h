#pragma once
// Par_Daskel: the parameter record of Daskel, Brelix and Luntar (296 bytes at the start of
// their parameter header). Every field is held as a 32-bit value; the layout table stores it
// in its own width.

#include "compiler/core/byte_image.h"
#include "compiler/core/record_layout.h"

#include <cstdint>
#include <span>

struct Par_Daskel {
    uint32_t J1939_Baud_Rate = 0;      // bit/s
    uint32_t Serial_Baud_Rate_1 = 0;   // fixed 9600
    uint32_t Serial_Data_Bits_1 = 0;   // fixed 8
    uint32_t J1939_Device_Address = 0;
    uint32_t Modbus_TimeOut = 0;       // Daskel
    uint32_t Modbus_Cyclic_Delay = 0;  // Daskel
    uint32_t IP1 = 0, IP2 = 0, IP3 = 0, IP4 = 0;
    uint32_t SM1 = 0, SM2 = 0, SM3 = 0, SM4 = 0;
    uint32_t GW1 = 0, GW2 = 0, GW3 = 0, GW4 = 0;
    uint32_t TCP_Constant = 0;         // fixed 10000
    uint32_t TCP_Port = 0;
    uint32_t TCP_Port_Again = 0;
    uint32_t Serial_Baud_Rate_2 = 0;   // fixed 9600
    uint32_t Serial_Data_Bits_2 = 0;   // fixed 8
    uint32_t Num_Modbus_Requests = 0;  // Daskel
    uint32_t Daskel_Byte_1 = 0, Daskel_Byte_2 = 0, Daskel_Byte_3 = 0, Daskel_Byte_4 = 0;
    uint32_t Data_Area_Size_1 = 0;     // Daskel 2000
    uint32_t Data_Area_Size_2 = 0;     // Daskel 2000
    uint32_t Num_Rx_Frames = 0;
    uint32_t Num_Tx_Frames = 0;
    uint32_t Switches = 0;             // bit 0 peer-to-peer, bit 1 FECA filter, bit 2 DM1
    uint32_t Rx_Frame_Table_Address = 0;
    uint32_t Tx_Frame_Table_Address = 0;
    uint32_t ModReg_TimeOut_Register = 0;
    uint32_t FECA_TimeOut = 0;
    uint32_t Num_Rx_Map = 0;
    uint32_t Num_Tx_Map = 0;
    uint32_t Rx_Map_Address = 0;
    uint32_t Tx_Map_Address = 0;
    uint32_t J1939_TimeOut_ms = 0;
    uint32_t Num_DM1_Alarms = 0;       // Daskel
    uint32_t DM1_Table_Address = 0;    // Daskel
    uint32_t SSF_Num_Fails = 0;        // Daskel
    uint32_t Num_Read_Requests = 0;    // Daskel
};

constexpr int PAR_DASKEL_SIZE = 296;

constexpr uint32_t PAR_DASKEL_PEER_TO_PEER = 1u << 0;
constexpr uint32_t PAR_DASKEL_FILTER_FECA = 1u << 1;
constexpr uint32_t PAR_DASKEL_SEND_DM1 = 1u << 2;

std::span<const Record_Field<Par_Daskel>> Par_Daskel_Layout();

// The record as it stands when no general-parameters file exists.
Par_Daskel Init_Par_Daskel();

// The parameter header of the record at pos; returns pos + 2048.
int Write_Param_Header_Daskel(Byte_Image& image, int pos, const Par_Daskel& par);
