#pragma once
// Par_Sulvo: the parameter record of Sulvo (196 bytes at the start of the parameter header;
// 30 receive and 30 transmit frame entries follow the header at 0x68800 and 0x68BC0).

#include "compiler/core/byte_image.h"
#include "compiler/core/record_layout.h"

#include <cstdint>
#include <span>

struct Par_Sulvo {
    uint32_t J1939_Baud_Rate = 0;       // bit/s
    uint32_t J1939_Baud_Rate_Again = 0;
    uint32_t Serial_Baud_Rate = 0;      // fixed 9600
    uint32_t Fixed_1000 = 0;            // fixed 1000
    uint32_t Fixed_100 = 0;             // fixed 100
    uint32_t Profi_Station_Address = 0;
    uint32_t Profi_Input_Size = 0;      // bytes the master reads
    uint32_t Profi_Output_Size = 0;     // bytes the master writes
    uint32_t Profi_Module = 0;          // 1: one module per J1939 frame
    uint32_t Profi_Send_J1939 = 0;      // 1: J1939 frames sent by the master
    uint32_t J1939_TimeOut_ms = 0;
    uint32_t Switches = 0;              // bit 0 peer-to-peer, bit 1 FECA filter
    uint32_t J1939_Device_Address = 0;
    uint32_t FECA_TimeOut = 0;
    uint32_t Num_Rx_Frames = 0;
    uint32_t Num_Tx_Frames = 0;
    uint32_t Rx_Frame_Table_Address = 0;
    uint32_t Tx_Frame_Table_Address = 0;
};

constexpr int PAR_SULVO_SIZE = 196;
constexpr uint32_t PAR_SULVO_PEER_TO_PEER = 1u << 0;
constexpr uint32_t PAR_SULVO_FILTER_FECA = 1u << 1;
constexpr uint32_t SULVO_RX_TABLE_ADDRESS = 0x68800;
constexpr uint32_t SULVO_TX_TABLE_ADDRESS = 0x68BC0;

std::span<const Record_Field<Par_Sulvo>> Par_Sulvo_Layout();

// The record as it stands when no general-parameters file exists (before the frame counts).
Par_Sulvo Init_Par_Sulvo();

// The parameter header of the record at pos; returns pos + 2048.
int Write_Param_Header_Sulvo(Byte_Image& image, int pos, const Par_Sulvo& par);
