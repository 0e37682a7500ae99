/*
 * Turns J1939 frame rows into J1939_Frame_Rec values and writes them in one of three byte layouts.
 * Read_CAN_Family_Rx_Row and Read_CAN_Family_Tx_Row read the Common column names. Each writer
 * passes a record, a field table and an entry size to Write_Record and returns its next position,
 * which chains consecutive entries. A caller reads a row, fills in what the reader leaves to it
 * (the receive data offset as an argument, the transmit byte count and data offset afterwards),
 * then writes.
 */
#include "compiler/records/can_family_j1939.h"

#include "compiler/core/conversions.h"
#include "compiler/records/j1939_frame_rows.h"

namespace {
using F = J1939_Frame_Rec;
// No field covers byte 5. The entry ends with the 4-byte On_Req_Time at 12, which fills the 16
// bytes exactly.
const Record_Field<F> packed_rx[] = {
    {&F::Identifier, 0, 4, "Identifier"},
    {&F::Flags, 4, 1, "Flags"},
    {&F::Start_Byte, 6, 2, "Start_Byte"},
    {&F::Byte_Count, 8, 2, "Byte_Count"},
    {&F::Data_Offset, 10, 2, "Data_Offset"},
    {&F::On_Req_Time, 12, 4, "On_Req_Time"},
};
// This layout holds no start byte, byte count or on-request time, so those record fields are
// dropped from the packed transmit entry. Byte 5 is uncovered here too.
const Record_Field<F> packed_tx[] = {
    {&F::Identifier, 0, 4, "Identifier"},
    {&F::Flags, 4, 1, "Flags"},
    {&F::Data_Offset, 6, 2, "Data_Offset"},
    {&F::Timer_Period, 8, 4, "Timer_Period"},
};
// Unlike the packed transmit layout, this one keeps Byte_Count and puts Data_Offset at 10 and
// Timer_Period at 12. Bytes 5 to 7 and everything from 16 on have no field.
const Record_Field<F> cobrin_tx[] = {
    {&F::Identifier, 0, 4, "Identifier"},
    {&F::Flags, 4, 1, "Flags"},
    {&F::Byte_Count, 8, 2, "Byte_Count"},
    {&F::Data_Offset, 10, 2, "Data_Offset"},
    {&F::Timer_Period, 12, 4, "Timer_Period"},
};
} // namespace

std::span<const Record_Field<J1939_Frame_Rec>> Packed_Rx_Entry_Layout() { return packed_rx; }
std::span<const Record_Field<J1939_Frame_Rec>> Packed_Tx_Entry_Layout() { return packed_tx; }
std::span<const Record_Field<J1939_Frame_Rec>> Cobrin_Tx_Entry_Layout() { return cobrin_tx; }

int Write_Packed_Rx_Entry(Byte_Image& image, int pos, const J1939_Frame_Rec& rec)
{
    return Write_Record(image, pos, rec, Packed_Rx_Entry_Layout(), PACKED_RX_ENTRY_SIZE);
}

int Write_Packed_Tx_Entry(Byte_Image& image, int pos, const J1939_Frame_Rec& rec)
{
    return Write_Record(image, pos, rec, Packed_Tx_Entry_Layout(), PACKED_TX_ENTRY_SIZE);
}

int Write_Cobrin_Tx_Entry(Byte_Image& image, int pos, const J1939_Frame_Rec& rec)
{
    // The size passed here is the full record size rather than the last field's end, so each entry
    // spans it even though the listed fields stop at byte 16.
    return Write_Record(image, pos, rec, Cobrin_Tx_Entry_Layout(), J1939_FRAME_REC_SIZE);
}

J1939_Frame_Rec Read_CAN_Family_Rx_Row(const Table_Row& row, uint32_t data_offset)
{
    const J1939_Frame_Names& n = J1939_Frame_Names_For(Naming::Common);
    J1939_Frame_Rec e;
    e.Identifier = J1939_Receive_Id(row.Tolerant_Required(n.rx_dp, 0),
                                    row.Tolerant_Required(n.rx_pgn, 0),
                                    row.Tolerant_Required(n.rx_source, 0));
    // The multi-frame flag is read once and used twice: for the flag bit and to choose where the
    // start byte and byte count come from.
    const bool multi = row.Flag_Required(n.rx_multi);
    if (multi)
        e.Flags |= RX_FLAG_MULTI_FRAME;
    if (row.Flag_Required(n.rx_delete))
        e.Flags |= RX_FLAG_DELETE_DATA;
    if (row.Flag_Required(n.rx_on_request))
        e.Flags |= RX_FLAG_ON_REQUEST;
    if (multi) {
        // Both values are cut to 16 bits to fit their 2-byte fields; a NumBytes of 70000 becomes
        // 4464.
        e.Start_Byte = static_cast<uint32_t>(row.Tolerant_Required(n.rx_start, 0)) & 0xFFFFu;
        e.Byte_Count = static_cast<uint32_t>(row.Tolerant_Required(n.rx_nbytes, 0)) & 0xFFFFu;
    } else {
        e.Start_Byte = 0;
        // A single-frame row always covers one whole 8-byte frame from byte 0, whatever StartByte
        // and NumBytes hold, and those two columns are not read.
        e.Byte_Count = 8;
    }
    // The offset is cut to 16 bits the same way, so 0x12345 is stored as 0x2345.
    e.Data_Offset = data_offset & 0xFFFFu;
    // This value is not masked, because its field is 4 bytes wide.
    e.On_Req_Time = static_cast<uint32_t>(row.Tolerant_Required(n.rx_on_req_time, 0));
    return e;
}

J1939_Frame_Rec Read_CAN_Family_Tx_Row(const Table_Row& row)
{
    const J1939_Frame_Names& n = J1939_Frame_Names_For(Naming::Common);
    J1939_Frame_Rec e;
    e.Identifier = J1939_Transmit_Id(row.Tolerant_Required(n.tx_priority, 0),
                                     row.Tolerant_Required(n.tx_dp, 0),
                                     row.Tolerant_Required(n.tx_pgn, 0),
                                     row.Tolerant_Required(n.tx_source, 0));
    if (row.Flag_Required(n.tx_on_request))
        e.Flags |= TX_FLAG_ON_REQUEST;
    if (row.Flag_Required(n.tx_data_change))
        e.Flags |= TX_FLAG_DATA_CHANGE;
    if (row.Flag_Required(n.tx_on_timer))
        e.Flags |= TX_FLAG_ON_TIMER;
    // The period is read whether or not OnTimer is set, so the attribute must be there in every
    // transmit row.
    e.Timer_Period = static_cast<uint32_t>(row.Tolerant_Required(n.tx_on_timer_time, 0));
    return e;
}
