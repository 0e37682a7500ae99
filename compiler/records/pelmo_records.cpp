/*
 * Maps the Pelmo image's three record kinds onto bytes: the 176-byte parameter record, the 16-byte
 * frame entry and the 12-byte register map entry. Each kind has a layout table of member, offset
 * and width. The parameter record goes through Write_Param_Header, which writes a whole header,
 * while each frame or map entry goes through Write_Record at its own size. Receive and transmit
 * entries share one layout each.
 */
#include "compiler/records/pelmo_records.h"

#include "compiler/core/param_header.h"

namespace {
using P = Par_Pelmo;
// All rows are four bytes wide. Gaps such as 16..19, 24..27 and 32..51 carry no field, and
// Tx_Map_Address at 172 ends at 176.
const Record_Field<P> par_layout[] = {
    {&P::J1939_Baud_Rate, 0, 4, "J1939_Baud_Rate"},
    {&P::J1939_Baud_Rate_Again, 4, 4, "J1939_Baud_Rate_Again"},
    {&P::Serial_Baud_Rate, 8, 4, "Serial_Baud_Rate"},
    {&P::Parity, 12, 4, "Parity"},
    {&P::Modbus_Slave_Address, 20, 4, "Modbus_Slave_Address"},
    {&P::Fixed_1000, 28, 4, "Fixed_1000"},
    {&P::Fixed_1, 52, 4, "Fixed_1"},
    {&P::Fixed_2, 104, 4, "Fixed_2"},
    {&P::Fixed_255, 112, 4, "Fixed_255"},
    {&P::J1939_TimeOut, 116, 4, "J1939_TimeOut"},
    {&P::ModReg_TimeOut_Register, 120, 4, "ModReg_TimeOut_Register"},
    {&P::Switches, 124, 4, "Switches"},
    {&P::RTR_Pri_Dest, 128, 4, "RTR_Pri_Dest"},
    {&P::RTR_PGN1, 132, 4, "RTR_PGN1"},
    {&P::RTR_PGN2, 136, 4, "RTR_PGN2"},
    {&P::RTR_SA, 140, 4, "RTR_SA"},
    {&P::Num_Rx_Frames, 144, 4, "Num_Rx_Frames"},
    {&P::Num_Tx_Frames, 148, 4, "Num_Tx_Frames"},
    {&P::Num_Rx_Map, 152, 4, "Num_Rx_Map"},
    {&P::Num_Tx_Map, 156, 4, "Num_Tx_Map"},
    {&P::Rx_Frames_Address, 160, 4, "Rx_Frames_Address"},
    {&P::Tx_Frames_Address, 164, 4, "Tx_Frames_Address"},
    {&P::Rx_Map_Address, 168, 4, "Rx_Map_Address"},
    {&P::Tx_Map_Address, 172, 4, "Tx_Map_Address"},
};

using F = Pelmo_Frame_Rec;
// Flags at 12 is the last named byte, so bytes 13..15 of each 16-byte entry carry no field.
// Identifier keeps all 32 bits, so PELMO_TX_ID_29_BIT in bit 31 reaches the image.
const Record_Field<F> frame_layout[] = {
    {&F::Identifier, 0, 4, "Identifier"},
    {&F::Start_Byte, 4, 2, "Start_Byte"},
    {&F::Byte_Count, 6, 2, "Byte_Count"},
    {&F::Send_Period, 8, 2, "Send_Period"},
    {&F::Data_Offset, 10, 2, "Data_Offset"},
    {&F::Flags, 12, 1, "Flags"},
};

using M = Pelmo_Map_Rec;
// Num_Frame at 9 ends at byte 10, which leaves bytes 10 and 11 of the 12-byte entry without a
// field.
const Record_Field<M> map_layout[] = {
    {&M::Mod_Index, 0, 2, "Mod_Index"},
    {&M::High_Part, 2, 2, "High_Part"},
    {&M::Low_Part, 4, 2, "Low_Part"},
    {&M::Data_Offset, 6, 2, "Data_Offset"},
    {&M::Send_On_Write, 8, 1, "Send_On_Write"},
    {&M::Num_Frame, 9, 1, "Num_Frame"},
};
} // namespace

std::span<const Record_Field<Par_Pelmo>> Par_Pelmo_Layout()
{
    return par_layout;
}

Par_Pelmo Init_Par_Pelmo()
{
    // J1939_TimeOut, Switches, Parity, the remote-request fields and all counts and addresses
    // start at 0.
    Par_Pelmo p;
    p.J1939_Baud_Rate = 250000;
    p.J1939_Baud_Rate_Again = 250000;
    p.Serial_Baud_Rate = 9600;
    p.Fixed_1000 = 1000;
    p.Fixed_1 = 1;
    p.Fixed_2 = 2;
    p.Fixed_255 = 255;
    return p;
}

int Write_Param_Header_Pelmo(Byte_Image& image, int pos, const Par_Pelmo& par)
{
    // The reserved tables at 732..2043 lie in the zeroed rest of the header.
    return Write_Param_Header(image, pos, par, Par_Pelmo_Layout(), PAR_PELMO_SIZE);
}

std::span<const Record_Field<Pelmo_Frame_Rec>> Pelmo_Frame_Rec_Layout()
{
    return frame_layout;
}

int Write_Pelmo_Frame_Rec(Byte_Image& image, int pos, const Pelmo_Frame_Rec& rec)
{
    return Write_Record(image, pos, rec, Pelmo_Frame_Rec_Layout(), PELMO_FRAME_REC_SIZE);
}

std::span<const Record_Field<Pelmo_Map_Rec>> Pelmo_Map_Rec_Layout()
{
    return map_layout;
}

int Write_Pelmo_Map_Rec(Byte_Image& image, int pos, const Pelmo_Map_Rec& rec)
{
    return Write_Record(image, pos, rec, Pelmo_Map_Rec_Layout(), PELMO_MAP_REC_SIZE);
}
