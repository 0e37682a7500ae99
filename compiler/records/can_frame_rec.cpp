/*
 * Reads the receive and transmit CAN frame files into one fixed 512-entry table and writes it as
 * 32-byte records. Receive row i goes to entry i, and transmit row i goes to entry 256 + i.
 * Entries with no row keep the cleared form. Both directions read the identifier and data bytes
 * through shared helpers, which take their column names from the receive schema. The writer emits
 * every entry in order, whatever the row counts.
 */
#include "compiler/records/can_frame_rec.h"

#include "compiler/core/conversions.h"
#include "project/schema/project_schema.h"

namespace {
using C = CAN_Frame_Rec;
// Bytes 12 and 15 have no field. Flags and Data_Length are one byte each, and the eight positions
// fill bytes 16 to 31 in pairs.
const Record_Field<C> layout[] = {
    {&C::Identifier, 0, 4, "Identifier"},
    {&C::Period, 4, 4, "Period"},
    {&C::TimeOut, 8, 4, "TimeOut"},
    {&C::Flags, 13, 1, "Flags"},
    {&C::Data_Length, 14, 1, "Data_Length"},
    {&C::Position1, 16, 2, "Position1"},
    {&C::Position2, 18, 2, "Position2"},
    {&C::Position3, 20, 2, "Position3"},
    {&C::Position4, 22, 2, "Position4"},
    {&C::Position5, 24, 2, "Position5"},
    {&C::Position6, 26, 2, "Position6"},
    {&C::Position7, 28, 2, "Position7"},
    {&C::Position8, 30, 2, "Position8"},
};

// The fields both directions share: identifier with its Type bit, data length and positions.
void Read_Identifier(CAN_Frame_Rec& e, const Table_Row& row)
{
    const QStringList& a = CAN_Table_Schema(CAN_Table::Receive).attributes; // the shared columns
    // The value comes from a variant conversion and is cast to 32 bits before the Type bit is
    // added.
    e.Identifier = static_cast<uint32_t>(row.Variant(a.at(CAN_COL_COB_ID)));
    const QString& type = a.at(CAN_COL_TYPE);
    // Type is optional: when it is missing, or its text differs in any way from the exact marker,
    // bit 31 stays clear.
    if (row.Has(type) && row.Text(type) == QLatin1String(CAN_TYPE_29_BITS))
        e.Identifier |= CAN_ID_EXTENDED;
}

void Read_Data_Bytes(CAN_Frame_Rec& e, const Table_Row& row)
{
    const QStringList& a = CAN_Table_Schema(CAN_Table::Receive).attributes; // the shared columns
    // Only the low byte of Dimension is kept, so 260 gives a length of 4. Any length above 8 reads
    // all eight bytes.
    e.Data_Length = static_cast<uint32_t>(row.Variant(a.at(CAN_COL_DIMENSION))) & 0xFFu;
    // With a length of 3, Position1 to Position3 come from Byte1 to Byte3 and Position4 to
    // Position8 get 0xFFFF. The column index assumes the Byte columns follow each other in the
    // schema.
    for (uint32_t k = 1; k <= 8; ++k) {
        // A byte beyond the data length is not read at all.
        e.*CAN_FRAME_POSITION[k - 1] = k <= e.Data_Length
            ? static_cast<uint32_t>(row.Variant(a.at(CAN_COL_BYTE1 + static_cast<int>(k) - 1))) & 0xFFFFu
            : CAN_NO_POSITION;
    }
}
} // namespace

std::span<const Record_Field<CAN_Frame_Rec>> CAN_Frame_Rec_Layout()
{
    return layout;
}

int Write_CAN_Frame_Rec(Byte_Image& image, int pos, const CAN_Frame_Rec& rec)
{
    return Write_Record(image, pos, rec, CAN_Frame_Rec_Layout(), CAN_FRAME_REC_SIZE);
}

CAN_Frame_Rec Cleared_CAN_Frame()
{
    CAN_Frame_Rec e;
    // The other fields keep their zero initializers from the struct, so only the positions need
    // setting.
    for (auto m : CAN_FRAME_POSITION)
        e.*m = CAN_NO_POSITION;
    return e;
}

CAN_Frame_Table Read_CAN_Frames(const Table_File& rx, const Table_File& tx)
{
    CAN_Frame_Table t;
    const QStringList& rx_names = CAN_Table_Schema(CAN_Table::Receive).attributes;
    const QStringList& tx_names = CAN_Table_Schema(CAN_Table::Transmit).attributes;
    // The capacity check comes before any row is read; this keeps index i below 256 so receive
    // rows never reach the transmit half.
    rx.Check_Capacity(CAN_FRAMES_PER_DIRECTION);
    for (int i = 0; i < rx.Row_Count(); ++i) {
        const Table_Row row = rx.Row(i);
        // Each row starts from a cleared entry. A field this direction does not read (Period here,
        // TimeOut for transmit) therefore stays 0, and unused positions stay 0xFFFF.
        CAN_Frame_Rec e = Cleared_CAN_Frame();
        Read_Identifier(e, row);
        Read_Data_Bytes(e, row);
        e.TimeOut = static_cast<uint32_t>(row.Strict(rx_names.at(CAN_COL_RX_TIMEOUT)));
        t.entries[static_cast<std::size_t>(i)] = e;
        ++t.rx_count;
    }
    tx.Check_Capacity(CAN_FRAMES_PER_DIRECTION);
    for (int i = 0; i < tx.Row_Count(); ++i) {
        const Table_Row row = tx.Row(i);
        CAN_Frame_Rec e = Cleared_CAN_Frame();
        Read_Identifier(e, row);
        e.Period = static_cast<uint32_t>(row.Tolerant_Required(tx_names.at(CAN_COL_TX_TIME_MS), 0));
        if (row.Flag_Required(tx_names.at(CAN_COL_TX_DATA_CHANGE)))
            e.Flags |= CAN_TX_FLAG_DATA_CHANGE;
        if (row.Flag_Required(tx_names.at(CAN_COL_TX_TIME)))
            e.Flags |= CAN_TX_FLAG_TIME;
        Read_Data_Bytes(e, row);
        // Transmit entries are offset by 256; the first transmit row lands at entry 256.
        t.entries[static_cast<std::size_t>(CAN_FRAMES_PER_DIRECTION + i)] = e;
        ++t.tx_count;
    }
    return t;
}

int Write_CAN_Frames(Byte_Image& image, int pos, const CAN_Frame_Table& table)
{
    // All 512 entries are written, cleared ones included, each advancing pos by 32, so the table
    // takes 512 × 32 = 16384 (0x4000) bytes.
    for (const CAN_Frame_Rec& e : table.entries)
        pos = Write_CAN_Frame_Rec(image, pos, e);
    return pos;
}
