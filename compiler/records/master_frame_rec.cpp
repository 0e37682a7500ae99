/*
 * Lays out the 32-byte Modbus-master J1939 frame entry for Write_Record and builds its cleared and
 * transmit forms. Read_Master_Tx_Frame starts from the cleared entry, so any field it does not set
 * keeps the cleared value. It always looks attributes up by the common naming's names.
 */
#include "compiler/records/master_frame_rec.h"

#include "compiler/core/conversions.h"
#include "compiler/records/j1939_frame_rows.h"

namespace {
using F = J1939_Master_Frame_Rec;
// Bytes 18..27 and byte 31 belong to no field.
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

// Only the flags differ from a default-built entry, whose member initialisers already make the
// identifier, period and time-out all ones.
J1939_Master_Frame_Rec Cleared_Master_Frame(uint32_t flags)
{
    J1939_Master_Frame_Rec r;
    r.Flags = flags;
    return r;
}

J1939_Master_Frame_Rec Read_Master_Tx_Frame(const Table_Row& row, Master_Tx_Id_Parts id_parts, uint32_t data_offset)
{
    const J1939_Frame_Names& n = J1939_Frame_Names_For(Naming::Common);
    using Image_Word::U;
    // Bit 0 marks a transmit entry and is set before any choice flag is added.
    J1939_Master_Frame_Rec e = Cleared_Master_Frame(MASTER_TX_FLAG_FRAME);
    if (id_parts == Master_Tx_Id_Parts::Strict)
        e.Identifier = J1939_Transmit_Id(row.Strict(n.tx_priority), row.Strict(n.tx_dp),
                                         row.Strict(n.tx_pgn), row.Strict(n.tx_source));
    else
        e.Identifier = J1939_Transmit_Id(row.Tolerant_Required(n.tx_priority, 0),
                                         row.Tolerant_Required(n.tx_dp, 0),
                                         row.Tolerant_Required(n.tx_pgn, 0),
                                         row.Tolerant_Required(n.tx_source, 0));
    if (row.Flag(n.tx_request))
        e.Flags |= MASTER_TX_FLAG_REQUEST;
    if (row.Flag(n.tx_data_change))
        e.Flags |= MASTER_TX_FLAG_DATA_CHANGE;
    const bool on_timer = row.Flag(n.tx_on_timer);
    if (on_timer)
        e.Flags |= MASTER_TX_FLAG_ON_TIMER;
    // A period that is no number leaves 0, the flag staying set.
    e.Send_Period = on_timer ? U(row.Tolerant(n.tx_send_timer, 0)) : 0u;
    // This already holds all ones from the cleared entry and is set again here explicitly.
    e.Time_Out = 0xFFFFFFFFu;
    e.Byte_Count = U(row.Tolerant(n.tx_num_byte, 8)) & 0xFFFFu;
    // Example: a NumByte of 20 sets the transport protocol to 1, while 8 or fewer leave it 0. The
    // count is cut to 16 bits first, so 65544 reads as 8.
    e.Transport_Protocol = e.Byte_Count > 8 ? 1 : 0;
    e.Start_Byte = 0;
    // The offset comes from the caller; only its low 16 bits are stored.
    e.Data_Offset = data_offset & 0xFFFFu;
    return e;
}

int Write_J1939_Master_Frame_Rec(Byte_Image& image, int pos, const J1939_Master_Frame_Rec& rec)
{
    return Write_Record(image, pos, rec, J1939_Master_Frame_Rec_Layout(), J1939_MASTER_FRAME_REC_SIZE);
}
