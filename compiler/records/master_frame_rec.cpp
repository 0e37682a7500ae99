#include "compiler/records/master_frame_rec.h"

namespace {
using F = J1939_Master_Frame_Rec;
const Record_Field<F> layout[] = {
    {&F::Identifier, 0, 4, "Identifier"},
    {&F::Send_Period, 4, 4, "Send_Period"},
    {&F::Time_Out, 8, 4, "Time_Out"},
    {&F::Data_Offset, 12, 2, "Data_Offset"},
    {&F::Start_Byte, 14, 2, "Start_Byte"},
    {&F::Byte_Count, 16, 2, "Byte_Count"},
    {&F::Transport_Protocol, 28, 2, "Transport_Protocol"},
    {&F::Flags, 30, 1, "Flags"},
};
} // namespace

std::span<const Record_Field<J1939_Master_Frame_Rec>> J1939_Master_Frame_Rec_Layout()
{
    return layout;
}

J1939_Master_Frame_Rec Cleared_Master_Frame(uint32_t flags)
{
    J1939_Master_Frame_Rec r;
    r.Flags = flags;
    return r;
}

int Write_J1939_Master_Frame_Rec(Byte_Image& image, int pos, const J1939_Master_Frame_Rec& rec)
{
    return Write_Record(image, pos, rec, J1939_Master_Frame_Rec_Layout(), J1939_MASTER_FRAME_REC_SIZE);
}
