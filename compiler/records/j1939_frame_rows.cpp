/*
 * Builds J1939 frame entries from table rows. A set of attribute names is made once for each
 * naming, and the row readers look every value up by those names. The receive reader carries a
 * running byte sum through successive calls, so rows must be read in table order for each data
 * offset to come out right. The transmit reader keeps no state.
 */
#include "compiler/records/j1939_frame_rows.h"

#include "compiler/core/conversions.h"

namespace {
// Receive and transmit names come from the column functions, while the Pelmo and Modbus-master
// names are taken from the attribute lists of their own frame table schemas by column index.
J1939_Frame_Names Make_Names(Naming naming)
{
    const auto rx = [naming](J1939_Rx_Column c) { return J1939_Rx_Attribute(naming, c); };
    const auto tx = [naming](J1939_Tx_Column c) { return J1939_Tx_Attribute(naming, c); };
    J1939_Frame_Names n;
    n.rx_dp = rx(RX_COL_DATA_PAGE);
    n.rx_pgn = rx(RX_COL_PGN);
    n.rx_source = rx(RX_COL_SOURCE);
    n.rx_multi = rx(RX_COL_MULTI_FRAME);
    n.rx_start = rx(RX_COL_START_BYTE);
    n.rx_nbytes = rx(RX_COL_NUM_BYTES);
    n.rx_delete = rx(RX_COL_DELETE);
    n.rx_on_request = rx(RX_COL_ON_REQUEST);
    n.rx_on_req_time = rx(RX_COL_ON_REQ_TIME);
    n.tx_priority = tx(TX_COL_PRIORITY);
    n.tx_dp = tx(TX_COL_DATA_PAGE);
    n.tx_pgn = tx(TX_COL_PGN);
    n.tx_source = tx(TX_COL_SOURCE);
    n.tx_num_byte = tx(TX_COL_NUM_BYTE);
    n.tx_on_request = tx(TX_COL_ON_REQUEST);
    n.tx_data_change = tx(TX_COL_DATA_CHANGE);
    n.tx_on_timer = tx(TX_COL_ON_TIMER);
    n.tx_on_timer_time = tx(TX_COL_ON_TIMER_TIME);
    const QStringList& pelmo = Frame_Table_Schema(Frame_Table::Transmit, naming).attributes;
    n.tx_type = pelmo.at(PELMO_TX_COL_TYPE);
    n.tx_send_timer = pelmo.at(PELMO_TX_COL_SEND_TIMER);
    const QStringList& master = Frame_Table_Schema(Frame_Table::Transmit_Daskel, naming).attributes;
    n.tx_request = master.at(MASTER_TX_COL_REQUEST);
    n.tx_default_values = master.at(MASTER_TX_COL_DEFAULT_VALUES);
    return n;
}
} // namespace

const J1939_Frame_Names& J1939_Frame_Names_For(Naming naming)
{
    // Both sets are built once, on the first call; function-local statics make that initialisation
    // thread-safe, and the returned reference stays valid until the program ends. Any naming other
    // than Variant gets the common set.
    static const J1939_Frame_Names common = Make_Names(Naming::Common);
    static const J1939_Frame_Names variant = Make_Names(Naming::Variant);
    return naming == Naming::Variant ? variant : common;
}

namespace {
using Image_Word::U;

// Example: a start of 1 stores 0 under both minus-one rules, while a start of 0 stores 0xFFFF
// under Minus_One and 0 under Minus_One_Keep_Zero; every result is cut to 16 bits.
uint32_t Stored_Start_Byte(int start, Start_Byte_Rule rule)
{
    switch (rule) {
    case Start_Byte_Rule::Minus_One:
        return U(start - 1) & 0xFFFFu;
    case Start_Byte_Rule::Minus_One_Keep_Zero:
        return start == 0 ? 0u : U(start - 1) & 0xFFFFu;
    case Start_Byte_Rule::As_Read:
        break;
    }
    return U(start) & 0xFFFFu;
}
} // namespace

J1939_Frame_Rec Read_J1939_Rx_Row(const Table_Row& row, const J1939_Frame_Names& n, Start_Byte_Rule rule, uint32_t& data_sum)
{
    J1939_Frame_Rec e;
    e.Identifier = J1939_Receive_Id(row.Tolerant_Required(n.rx_dp, 0),
                                    row.Tolerant_Required(n.rx_pgn, 0),
                                    row.Tolerant_Required(n.rx_source, 0));
    // The multi-frame and delete flags must be present, while the on-request flag is optional.
    const bool multi = row.Flag_Required(n.rx_multi);
    e.Flags = multi ? RX_FLAG_MULTI_FRAME : 0;
    if (row.Flag_Required(n.rx_delete))
        e.Flags |= RX_FLAG_DELETE_DATA;
    if (row.Flag(n.rx_on_request))
        e.Flags |= RX_FLAG_ON_REQUEST;
    if (multi) {
        e.Start_Byte = Stored_Start_Byte(row.Tolerant_Required(n.rx_start, 0), rule);
        e.Byte_Count = U(row.Tolerant_Required(n.rx_nbytes, 0)) & 0xFFFFu;
    } else {
        // A single frame always counts 8 bytes from byte 0, whatever the row's start and count
        // say.
        e.Start_Byte = 0;
        e.Byte_Count = 8;
    }
    // The offset is the sum before this row, cut to 16 bits, while data_sum itself keeps growing
    // uncut. Example: rows of 8, 20 and 8 bytes get offsets 0, 8 and 28 and leave data_sum at 36.
    e.Data_Offset = data_sum & 0xFFFFu;
    data_sum += e.Byte_Count;
    // A missing or non-numeric time reads 0.
    e.On_Req_Time = U(row.Tolerant(n.rx_on_req_time, 0));
    return e;
}

J1939_Frame_Rec Read_J1939_Tx_Row(const Table_Row& row, const J1939_Frame_Names& n)
{
    J1939_Frame_Rec e;
    e.Identifier = J1939_Transmit_Id(row.Tolerant_Required(n.tx_priority, 0),
                                     row.Tolerant_Required(n.tx_dp, 0),
                                     row.Tolerant_Required(n.tx_pgn, 0),
                                     row.Tolerant_Required(n.tx_source, 0));
    if (row.Flag(n.tx_on_request))
        e.Flags |= TX_FLAG_ON_REQUEST;
    if (row.Flag(n.tx_data_change))
        e.Flags |= TX_FLAG_DATA_CHANGE;
    if (row.Flag(n.tx_on_timer))
        e.Flags |= TX_FLAG_ON_TIMER;
    // The period defaults to 1000 and the byte count to 8 when missing or not a number; the period
    // is stored whether or not the timer flag is set, and Data_Offset stays 0.
    e.Timer_Period = U(row.Tolerant(n.tx_on_timer_time, 1000));
    e.Byte_Count = U(row.Tolerant(n.tx_num_byte, 8)) & 0xFFFFu;
    return e;
}
