/*
 * Lays out Reg_Map_Rec's four two-byte fields and computes the positions stored in them.
 */
#include "compiler/records/reg_map_rec.h"

namespace {
using M = Reg_Map_Rec;
const Record_Field<M> layout[] = {
    {&M::Register_Index, 0, 2, "Register_Index"},
    {&M::Frame_Index, 2, 2, "Frame_Index"},
    {&M::High_Position, 4, 2, "High_Position"},
    {&M::Low_Position, 6, 2, "Low_Position"},
};
} // namespace

std::span<const Record_Field<Reg_Map_Rec>> Reg_Map_Rec_Layout()
{
    return layout;
}

int Write_Reg_Map_Rec(Byte_Image& image, int pos, const Reg_Map_Rec& rec)
{
    return Write_Record(image, pos, rec, Reg_Map_Rec_Layout(), REG_MAP_REC_SIZE);
}

// Position 0 stays 0. Any other position is added to the frame's data offset and kept to 16 bits:
// offset 10 with position 3 gives 13, and offset 0xFFFE with position 5 gives 3.
uint32_t Map_Position(uint32_t frame_data_offset, uint32_t position)
{
    return position == 0 ? 0u : ((frame_data_offset + position) & 0xFFFFu);
}
