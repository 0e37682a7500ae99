/*
 * Maps Par_Daskel, the record shared by Daskel, Brelix and Luntar, onto its 296-byte area and sets
 * its starting values. The layout rows give each member's byte offset and stored width, so a field
 * held as 32 bits in the struct may take one, two or four bytes in the image.
 * Write_Param_Header_Daskel passes those rows and PAR_DASKEL_SIZE to Write_Param_Header.
 */
#include "compiler/records/par_daskel.h"

#include "compiler/core/param_header.h"

namespace {
using P = Par_Daskel;
// The two serial data-bit counts are stored in two bytes (at 16 and 64), and the address octets
// and the four Daskel bytes in one byte each. The last row, Num_Read_Requests at 292 with width 4,
// ends at byte 296. No row covers offsets such as 4..11 or 20..27.
const Record_Field<P> layout[] = {
    {&P::J1939_Baud_Rate, 0, 4, "J1939_Baud_Rate"},
    {&P::Serial_Baud_Rate_1, 12, 4, "Serial_Baud_Rate_1"},
    {&P::Serial_Data_Bits_1, 16, 2, "Serial_Data_Bits_1"},
    {&P::J1939_Device_Address, 28, 4, "J1939_Device_Address"},
    {&P::Modbus_TimeOut, 32, 4, "Modbus_TimeOut"},
    {&P::Modbus_Cyclic_Delay, 36, 4, "Modbus_Cyclic_Delay"},
    {&P::IP1, 40, 1, "IP1"},
    {&P::IP2, 41, 1, "IP2"},
    {&P::IP3, 42, 1, "IP3"},
    {&P::IP4, 43, 1, "IP4"},
    {&P::SM1, 44, 1, "SM1"},
    {&P::SM2, 45, 1, "SM2"},
    {&P::SM3, 46, 1, "SM3"},
    {&P::SM4, 47, 1, "SM4"},
    {&P::GW1, 48, 1, "GW1"},
    {&P::GW2, 49, 1, "GW2"},
    {&P::GW3, 50, 1, "GW3"},
    {&P::GW4, 51, 1, "GW4"},
    {&P::TCP_Constant, 52, 2, "TCP_Constant"},
    {&P::TCP_Port, 54, 2, "TCP_Port"},
    {&P::TCP_Port_Again, 56, 2, "TCP_Port_Again"},
    {&P::Serial_Baud_Rate_2, 60, 4, "Serial_Baud_Rate_2"},
    {&P::Serial_Data_Bits_2, 64, 2, "Serial_Data_Bits_2"},
    {&P::Num_Modbus_Requests, 72, 4, "Num_Modbus_Requests"},
    {&P::Daskel_Byte_1, 96, 1, "Daskel_Byte_1"},
    {&P::Daskel_Byte_2, 97, 1, "Daskel_Byte_2"},
    {&P::Daskel_Byte_3, 98, 1, "Daskel_Byte_3"},
    {&P::Daskel_Byte_4, 99, 1, "Daskel_Byte_4"},
    {&P::Data_Area_Size_1, 116, 4, "Data_Area_Size_1"},
    {&P::Data_Area_Size_2, 120, 4, "Data_Area_Size_2"},
    {&P::Num_Rx_Frames, 144, 4, "Num_Rx_Frames"},
    {&P::Num_Tx_Frames, 148, 4, "Num_Tx_Frames"},
    {&P::Switches, 152, 4, "Switches"},
    {&P::Rx_Frame_Table_Address, 204, 4, "Rx_Frame_Table_Address"},
    {&P::Tx_Frame_Table_Address, 208, 4, "Tx_Frame_Table_Address"},
    {&P::ModReg_TimeOut_Register, 252, 4, "ModReg_TimeOut_Register"},
    {&P::FECA_TimeOut, 256, 4, "FECA_TimeOut"},
    {&P::Num_Rx_Map, 260, 4, "Num_Rx_Map"},
    {&P::Num_Tx_Map, 264, 4, "Num_Tx_Map"},
    {&P::Rx_Map_Address, 268, 4, "Rx_Map_Address"},
    {&P::Tx_Map_Address, 272, 4, "Tx_Map_Address"},
    {&P::J1939_TimeOut_ms, 276, 4, "J1939_TimeOut_ms"},
    {&P::Num_DM1_Alarms, 280, 4, "Num_DM1_Alarms"},
    {&P::DM1_Table_Address, 284, 4, "DM1_Table_Address"},
    {&P::SSF_Num_Fails, 288, 4, "SSF_Num_Fails"},
    {&P::Num_Read_Requests, 292, 4, "Num_Read_Requests"},
};
} // namespace

std::span<const Record_Field<Par_Daskel>> Par_Daskel_Layout()
{
    return layout;
}

Par_Daskel Init_Par_Daskel()
{
    // Only the serial settings, the J1939 rate and TCP_Constant get non-zero values. Addresses,
    // ports, counts, Switches and all table addresses stay 0.
    Par_Daskel p;
    p.J1939_Baud_Rate = 250000;
    p.Serial_Baud_Rate_1 = 9600;
    p.Serial_Data_Bits_1 = 8;
    p.TCP_Constant = 10000;
    p.Serial_Baud_Rate_2 = 9600;
    p.Serial_Data_Bits_2 = 8;
    return p;
}

int Write_Param_Header_Daskel(Byte_Image& image, int pos, const Par_Daskel& par)
{
    return Write_Param_Header(image, pos, par, Par_Daskel_Layout(), PAR_DASKEL_SIZE);
}
