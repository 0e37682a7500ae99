/*
 * Lays out Par_Sulvo as a 196-byte record and fills its starting values. Write_Param_Header_Sulvo
 * hands the layout and PAR_SULVO_SIZE to Write_Param_Header.
 */
#include "compiler/records/par_sulvo.h"

#include "compiler/core/param_header.h"

namespace {
using P = Par_Sulvo;
// Every row is four bytes wide, and the last, Tx_Frame_Table_Address at 192, ends at 196. Bytes
// 52..155 carry no field.
const Record_Field<P> layout[] = {
    {&P::J1939_Baud_Rate, 0, 4, "J1939_Baud_Rate"},
    {&P::J1939_Baud_Rate_Again, 4, 4, "J1939_Baud_Rate_Again"},
    {&P::Serial_Baud_Rate, 8, 4, "Serial_Baud_Rate"},
    {&P::Fixed_1000, 28, 4, "Fixed_1000"},
    {&P::Fixed_100, 32, 4, "Fixed_100"},
    {&P::Profi_Station_Address, 40, 4, "Profi_Station_Address"},
    {&P::Profi_Input_Size, 44, 4, "Profi_Input_Size"},
    {&P::Profi_Output_Size, 48, 4, "Profi_Output_Size"},
    {&P::Profi_Module, 156, 4, "Profi_Module"},
    {&P::Profi_Send_J1939, 160, 4, "Profi_Send_J1939"},
    {&P::J1939_TimeOut_ms, 164, 4, "J1939_TimeOut_ms"},
    {&P::Switches, 168, 4, "Switches"},
    {&P::J1939_Device_Address, 172, 4, "J1939_Device_Address"},
    {&P::FECA_TimeOut, 176, 4, "FECA_TimeOut"},
    {&P::Num_Rx_Frames, 180, 4, "Num_Rx_Frames"},
    {&P::Num_Tx_Frames, 184, 4, "Num_Tx_Frames"},
    {&P::Rx_Frame_Table_Address, 188, 4, "Rx_Frame_Table_Address"},
    {&P::Tx_Frame_Table_Address, 192, 4, "Tx_Frame_Table_Address"},
};
} // namespace

std::span<const Record_Field<Par_Sulvo>> Par_Sulvo_Layout()
{
    return layout;
}

Par_Sulvo Init_Par_Sulvo()
{
    Par_Sulvo p;
    p.J1939_Baud_Rate = p.J1939_Baud_Rate_Again = 250000;
    p.Serial_Baud_Rate = 9600;
    p.Fixed_1000 = 1000;
    p.Fixed_100 = 100;
    p.J1939_TimeOut_ms = 5000;
    p.J1939_Device_Address = 1;
    p.FECA_TimeOut = 100;
    // The receive table has 0x68BC0 - 0x68800 = 0x3C0 = 960 bytes before the transmit table, which
    // is 32 bytes for each of its 30 entries. Num_Rx_Frames and Num_Tx_Frames are left at 0 here.
    p.Rx_Frame_Table_Address = SULVO_RX_TABLE_ADDRESS;
    p.Tx_Frame_Table_Address = SULVO_TX_TABLE_ADDRESS;
    return p;
}

int Write_Param_Header_Sulvo(Byte_Image& image, int pos, const Par_Sulvo& par)
{
    return Write_Param_Header(image, pos, par, Par_Sulvo_Layout(), PAR_SULVO_SIZE);
}
