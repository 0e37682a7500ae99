/*
 * Reads the receive table into compact rows and writes them with the delete bitmap and the sorted
 * identifier list. Each row's data offset is the running total of the bytes used by the rows
 * before it. Read_Compact_Receive also collects one masked identifier and one delete bit per row,
 * in row order. The writers then emit the bitmap as it is and the identifiers sorted apart from
 * the rows.
 */
#include "compiler/records/compact_receive.h"

#include "compiler/core/conversions.h"
#include "compiler/records/j1939_frame_rows.h"

#include <algorithm>

namespace {
using C = Compact_Rx_Row;
// The 11 bytes are packed with no gaps, so PGN starts at the odd offset 1.
const Record_Field<C> layout[] = {
    {&C::Data_Page, 0, 1, "Data_Page"},
    {&C::PGN, 1, 2, "PGN"},
    {&C::ID_DEV, 3, 1, "ID_DEV"},
    {&C::Multi_Frame, 4, 1, "Multi_Frame"},
    {&C::Start_Byte, 5, 2, "Start_Byte"},
    {&C::Byte_Count, 7, 2, "Byte_Count"},
    {&C::Data_Offset, 9, 2, "Data_Offset"},
};
} // namespace

std::span<const Record_Field<Compact_Rx_Row>> Compact_Rx_Row_Layout()
{
    return layout;
}

int Write_Compact_Rx_Row(Byte_Image& image, int pos, const Compact_Rx_Row& row)
{
    return Write_Record(image, pos, row, Compact_Rx_Row_Layout(), COMPACT_RX_ROW_SIZE);
}

Compact_Receive Read_Compact_Receive(const Table_File& file)
{
    const J1939_Frame_Names& n = J1939_Frame_Names_For(Naming::Variant);
    Compact_Receive c;
    file.Check_Capacity(COMPACT_RX_CAPACITY);
    uint32_t sum = 0;
    for (int i = 0; i < file.Row_Count(); ++i) {
        const Table_Row row = file.Row(i);
        Compact_Rx_Row r;
        // These columns are read strictly, unlike the tolerant reads of the CAN-family rows.
        const int dp = row.Strict(n.rx_dp);
        const int pgn = row.Strict(n.rx_pgn);
        const int id = row.Strict(n.rx_source);
        const bool multi = row.Flag_Required(n.rx_multi);
        r.Data_Page = static_cast<uint32_t>(dp);
        r.PGN = static_cast<uint32_t>(pgn);
        r.ID_DEV = static_cast<uint32_t>(id);
        r.Multi_Frame = multi ? 1 : 0;
        if (multi) {
            r.Start_Byte = static_cast<uint32_t>(row.Strict(n.rx_start));
            r.Byte_Count = static_cast<uint32_t>(row.Strict(n.rx_nbytes));
        }
        // The offset is taken before this row's bytes are added. Single, 20-byte multi and single
        // rows get offsets 0, 8 and 28, and a total of 36.
        r.Data_Offset = sum & 0xFFFFu;
        sum += multi ? r.Byte_Count : 8u;
        if (row.Flag_Required(n.rx_delete))
            c.delete_bitmap[static_cast<std::size_t>(i / 8)] |= static_cast<uint8_t>(1u << (i % 8));
        c.ids.append(J1939_Receive_Id_Masked(dp, pgn, id));
        c.rows.append(r);
    }
    c.total_data = sum;
    return c;
}

QList<uint32_t> Sorted_Receive_Ids(const QList<uint32_t>& ids, bool peer_to_peer)
{
    // The sort works on a copy, so rx.ids keeps its row order.
    QList<uint32_t> out = ids;
    if (peer_to_peer) {
        for (uint32_t& id : out)
            id &= 0xFFFFFF00u;
    }
    std::stable_sort(out.begin(), out.end());
    return out;
}

int Write_Delete_Bitmap(Byte_Image& image, int pos, const Compact_Receive& rx)
{
    for (int i = 0; i < DELETE_BITMAP_SIZE; ++i)
        image.Put_U8(pos + i, rx.delete_bitmap[static_cast<std::size_t>(i)]);
    return pos + DELETE_BITMAP_SIZE;
}

int Write_Sorted_Ids(Byte_Image& image, int pos, const Compact_Receive& rx, bool peer_to_peer)
{
    for (uint32_t id : Sorted_Receive_Ids(rx.ids, peer_to_peer)) {
        // Each identifier takes 4 bytes, so the list ends at pos + 4 × the row count.
        image.Put_U32(pos, id);
        pos += 4;
    }
    return pos;
}
