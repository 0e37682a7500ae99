/*
 * Field tables and writers for the two kinds of map row in Luntar's data bank. Each writer returns
 * pos plus the row's size, so rows can be written one after another.
 */
#include "compiler/records/compact_map_rows.h"

namespace {
using R = Compact_Rx_Map_Row;
// Four 2-byte fields fill the 8 bytes with no gap.
const Record_Field<R> rx_layout[] = {
    {&R::Index, 0, 2, "Index"},
    {&R::Data_Offset, 2, 2, "Data_Offset"},
    {&R::Pos_High, 4, 2, "Pos_High"},
    {&R::Pos_Low, 6, 2, "Pos_Low"},
};

using T = Compact_Tx_Map_Row;
// A 2-byte Index and three one-byte fields make 5 bytes; consecutive rows therefore start at pos,
// pos + 5, pos + 10.
const Record_Field<T> tx_layout[] = {
    {&T::Index, 0, 2, "Index"},
    {&T::NrPdo, 2, 1, "NrPdo"},
    {&T::PosComp, 3, 1, "PosComp"},
    {&T::Write_J1939, 4, 1, "Write_J1939"},
};
} // namespace

std::span<const Record_Field<Compact_Rx_Map_Row>> Compact_Rx_Map_Row_Layout()
{
    return rx_layout;
}

std::span<const Record_Field<Compact_Tx_Map_Row>> Compact_Tx_Map_Row_Layout()
{
    return tx_layout;
}

int Write_Compact_Rx_Map_Row(Byte_Image& image, int pos, const Compact_Rx_Map_Row& row)
{
    return Write_Record(image, pos, row, Compact_Rx_Map_Row_Layout(), COMPACT_RX_MAP_ROW_SIZE);
}

int Write_Compact_Tx_Map_Row(Byte_Image& image, int pos, const Compact_Tx_Map_Row& row)
{
    return Write_Record(image, pos, row, Compact_Tx_Map_Row_Layout(), COMPACT_TX_MAP_ROW_SIZE);
}
