#pragma once
// Reading J1939 frame table rows into TJ1939_Frame_Rec entries. The receive and transmit files
// of the common scheme (J1939_Receive.xml, J1939_Transmit.xml) and of the variant scheme
// (RCobDef.xml, TCobDef.xml) differ only in a few attribute names. The identifier parts,
// the start byte, the byte count (receive) and the two receive flags of bits 0 and 1 are
// required; the other attributes give their defaults when missing.

#include "compiler/core/project_input.h"
#include "compiler/records/j1939_frame_rec.h"
#include "project/schema/project_schema.h"

#include <QString>

#include <cstdint>

// Attribute names of a frame file, from the project files' schema.
struct J1939_Frame_Names {
    QString rx_dp, rx_pgn, rx_source, rx_multi, rx_start, rx_nbytes, rx_delete, rx_on_request, rx_on_req_time; // receive
    QString tx_priority, tx_dp, tx_pgn, tx_source, tx_num_byte, tx_on_request, tx_data_change, tx_on_timer,
        tx_on_timer_time; // transmit
    QString tx_type, tx_send_timer;                  // the Pelmo transmit file
    QString tx_request, tx_default_values;           // the Modbus masters' transmit file (with tx_send_timer)
};
// Naming::Variant: the RCobDef.xml / TCobDef.xml names (ID_DEV, MultiFrame, NByte, Delete, DP).
const J1939_Frame_Names& J1939_Frame_Names_For(Naming naming);

// How a multi-frame row's start byte is stored (in 16 bits).
enum class Start_Byte_Rule {
    As_Read,            // the row's value
    Minus_One,          // the row's value minus 1 (0 gives 0xFFFF)
    Minus_One_Keep_Zero // the row's value minus 1, but 0 stays 0
};

// The receive entry of a row. data_sum is the sum of the byte counts of the earlier entries:
// it becomes the entry's data offset (in 16 bits) and grows by the entry's byte count.
J1939_Frame_Rec Read_J1939_Rx_Row(const Table_Row& row, const J1939_Frame_Names& n, Start_Byte_Rule rule, uint32_t& data_sum);

// The transmit entry of a row, data offset 0 (the image's layout sets it).
J1939_Frame_Rec Read_J1939_Tx_Row(const Table_Row& row, const J1939_Frame_Names& n);
