/*
 * Describes where each field of Par_Cobrin lands in its 360-byte record and builds the record's
 * starting values. Each layout row gives a member, its byte offset and its stored width.
 * Write_Param_Header_Cobrin hands that table and PAR_COBRIN_SIZE to Write_Param_Header to lay the
 * record into the image at pos. Init_Par_Cobrin fills the defaults and calls
 * Set_Cobrin_Table_Addresses for the four table addresses.
 */
#include "compiler/records/par_cobrin.h"

#include "compiler/core/param_header.h"

namespace {
using P = Par_Cobrin;
// Rows run in rising offset order, and the last, J1939_TimeOut_ms at 356 with width 4, ends
// exactly at byte 360. The address octets take one byte each (40..51), while the three TCP values
// take two bytes each (52..57).
const Record_Field<P> layout[] = {
    {&P::J1939_Baud_Rate, 0, 4, "J1939_Baud_Rate"},
    {&P::CAN_Baud_Rate, 4, 4, "CAN_Baud_Rate"},
    {&P::Serial_Baud_Rate_1, 12, 4, "Serial_Baud_Rate_1"},
    {&P::Fixed_One, 20, 4, "Fixed_One"},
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
    {&P::Port_1, 54, 2, "Port_1"},
    {&P::Port_2, 56, 2, "Port_2"},
    {&P::Serial_Baud_Rate_2, 60, 4, "Serial_Baud_Rate_2"},
    {&P::Num_J1939_Rx, 144, 4, "Num_J1939_Rx"},
    {&P::Num_J1939_Tx, 148, 4, "Num_J1939_Tx"},
    {&P::Peer_To_Peer, 152, 4, "Peer_To_Peer"},
    {&P::CAN_Rx_Address, 272, 4, "CAN_Rx_Address"},
    {&P::CAN_Tx_Address, 276, 4, "CAN_Tx_Address"},
    {&P::Num_CAN_Rx, 308, 4, "Num_CAN_Rx"},
    {&P::Num_CAN_Tx, 312, 4, "Num_CAN_Tx"},
    {&P::J1939_Rx_Address, 344, 4, "J1939_Rx_Address"},
    {&P::J1939_Tx_Address, 348, 4, "J1939_Tx_Address"},
    {&P::J1939_Device_Address, 352, 4, "J1939_Device_Address"},
    {&P::J1939_TimeOut_ms, 356, 4, "J1939_TimeOut_ms"},
};
} // namespace

std::span<const Record_Field<Par_Cobrin>> Par_Cobrin_Layout()
{
    return layout;
}

void Set_Cobrin_Table_Addresses(Par_Cobrin& par)
{
    // Consecutive tables lie 0x2000 (8192) bytes apart.
    par.CAN_Rx_Address = 0x60000;
    par.CAN_Tx_Address = 0x62000;
    par.J1939_Rx_Address = 0x64000;
    par.J1939_Tx_Address = 0x66000;
}

Par_Cobrin Init_Par_Cobrin()
{
    P p;
    p.J1939_Baud_Rate = 250000;
    p.CAN_Baud_Rate = 250000;
    p.Serial_Baud_Rate_1 = 9600;
    p.Fixed_One = 1;
    p.IP1 = 192;
    p.IP2 = 168;
    p.IP3 = 2;
    p.IP4 = 205;
    p.SM1 = p.SM2 = p.SM3 = 255;
    p.SM4 = 0;
    p.GW1 = p.GW2 = p.GW3 = p.GW4 = 255;
    p.TCP_Constant = 10000;
    p.Port_1 = 10001;
    p.Port_2 = 10001;
    p.Serial_Baud_Rate_2 = 9600;
    // Num_J1939_Rx, Num_J1939_Tx, Peer_To_Peer, the CAN counts and J1939_Device_Address are not
    // set here and so stay 0.
    Set_Cobrin_Table_Addresses(p);
    p.J1939_TimeOut_ms = 5000;
    return p;
}

int Write_Param_Header_Cobrin(Byte_Image& image, int pos, const Par_Cobrin& par)
{
    return Write_Param_Header(image, pos, par, Par_Cobrin_Layout(), PAR_COBRIN_SIZE);
}
