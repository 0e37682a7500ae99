/*
 * Hands the 32-byte J1939 frame entry's byte layout to the shared Write_Record; both the receive
 * and the transmit readers fill this one struct.
 */
#include "compiler/records/j1939_frame_rec.h"

namespace {
using F = J1939_Frame_Rec;
// Byte 5 and bytes 20..31 belong to no field.
const Record_Field<F> layout[] = {
    {&F::Identifier, 0, 4, "Identifier"},
    {&F::Flags, 4, 1, "Flags"},
    {&F::Start_Byte, 6, 2, "Start_Byte"},
    {&F::Byte_Count, 8, 2, "Byte_Count"},
    {&F::Data_Offset, 10, 2, "Data_Offset"},
    {&F::On_Req_Time, 12, 4, "On_Req_Time"},
    {&F::Timer_Period, 16, 4, "Timer_Period"},
};
} // namespace

std::span<const Record_Field<J1939_Frame_Rec>> J1939_Frame_Rec_Layout()
{
    return layout;
}

int Write_J1939_Frame_Rec(Byte_Image& image, int pos, const J1939_Frame_Rec& rec)
{
    return Write_Record(image, pos, rec, J1939_Frame_Rec_Layout(), J1939_FRAME_REC_SIZE);
}
