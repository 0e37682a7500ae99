/*
 * Lays out Par_Mirkel, used by Mirkel and by Heskar's bank_k.bin, as a 428-byte record and gives
 * its starting values. Write_Param_Header_Mirkel pairs the layout with PAR_MIRKEL_SIZE for
 * Write_Param_Header.
 */
#include "compiler/records/par_mirkel.h"

#include "compiler/core/param_header.h"

namespace {
using P = Par_Mirkel;
// Offsets jump from 60 to 404, so bytes 64..403 carry no field. The last row ends at 424 + 4 =
// 428, the record size.
const Record_Field<P> layout[] = {
    {&P::J1939_Baud_Rate, 0, 4, "J1939_Baud_Rate"},
    {&P::J1939_Baud_Rate_Again, 4, 4, "J1939_Baud_Rate_Again"},
    {&P::Serial_Baud_Rate_1, 8, 4, "Serial_Baud_Rate_1"},
    {&P::Fixed_One, 20, 4, "Fixed_One"},
    {&P::Fixed_1000, 28, 4, "Fixed_1000"},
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
    {&P::Port, 54, 2, "Port"},
    {&P::Port_Again, 56, 2, "Port_Again"},
    {&P::Serial_Baud_Rate_2, 60, 4, "Serial_Baud_Rate_2"},
    {&P::Num_Rx_Frames, 404, 4, "Num_Rx_Frames"},
    {&P::Rx_Frame_Table_Address, 408, 4, "Rx_Frame_Table_Address"},
    {&P::Rx_Data_Total, 412, 4, "Rx_Data_Total"},
    {&P::Switches, 416, 4, "Switches"},
    {&P::J1939_TimeOut_ms, 420, 4, "J1939_TimeOut_ms"},
    {&P::J1939_Device_Address, 424, 4, "J1939_Device_Address"},
};
} // namespace

std::span<const Record_Field<Par_Mirkel>> Par_Mirkel_Layout()
{
    return layout;
}

Par_Mirkel Init_Par_Mirkel()
{
    Par_Mirkel p;
    // Each value with an _Again twin is stored at two offsets, and both copies start equal.
    p.J1939_Baud_Rate = p.J1939_Baud_Rate_Again = 250000;
    p.Serial_Baud_Rate_1 = p.Serial_Baud_Rate_2 = 9600;
    p.Fixed_One = 1;
    p.Fixed_1000 = 1000;
    p.IP1 = 192, p.IP2 = 168, p.IP3 = 0, p.IP4 = 10;
    p.SM1 = 255, p.SM2 = 255, p.SM3 = 255, p.SM4 = 0;
    p.GW1 = p.GW2 = p.GW3 = p.GW4 = 255;
    p.TCP_Constant = 10000;
    p.Port = p.Port_Again = 10001;
    // The receive table follows the 2048-byte header at 0x68800, so that header begins at 0x68000.
    // Num_Rx_Frames, Rx_Data_Total and Switches start at 0.
    p.Rx_Frame_Table_Address = MIRKEL_RX_TABLE_ADDRESS;
    p.J1939_TimeOut_ms = 5000;
    p.J1939_Device_Address = 1;
    return p;
}

int Write_Param_Header_Mirkel(Byte_Image& image, int pos, const Par_Mirkel& par)
{
    return Write_Param_Header(image, pos, par, Par_Mirkel_Layout(), PAR_MIRKEL_SIZE);
}
