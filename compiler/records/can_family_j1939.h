#pragma once
// The J1939 frame entries of the CANopen and CAN models, over the shared J1939_Frame_Rec:
// - Vendra and Garvo pack them: a 16-byte receive entry and a 12-byte transmit entry;
// - Cobrin keeps the 32-byte entries, its transmit entry holding the timer period at 12.
// The rows are those of the Vendra-family frame editors ("SourceAddress", "TransportProtocol",
// "NumBytes", "CancelData", ...); numbers are tolerant (default 0) and every attribute that
// is read must be there.

#include "compiler/core/byte_image.h"
#include "compiler/core/project_input.h"
#include "compiler/core/record_layout.h"
#include "compiler/records/j1939_frame_rec.h"

#include <cstdint>
#include <span>

constexpr int PACKED_RX_ENTRY_SIZE = 16;
constexpr int PACKED_TX_ENTRY_SIZE = 12;

std::span<const Record_Field<J1939_Frame_Rec>> Packed_Rx_Entry_Layout();
std::span<const Record_Field<J1939_Frame_Rec>> Packed_Tx_Entry_Layout();
std::span<const Record_Field<J1939_Frame_Rec>> Cobrin_Tx_Entry_Layout(); // 32 bytes

int Write_Packed_Rx_Entry(Byte_Image& image, int pos, const J1939_Frame_Rec& rec); // pos + 16
int Write_Packed_Tx_Entry(Byte_Image& image, int pos, const J1939_Frame_Rec& rec); // pos + 12
int Write_Cobrin_Tx_Entry(Byte_Image& image, int pos, const J1939_Frame_Rec& rec); // pos + 32

// A receive row: identifier, flags (TransportProtocol, CancelData, OnRequest), start byte and
// byte count (StartByte, NumBytes when multi-frame, else 0 and 8), the given data offset (in
// 16 bits) and OnReq_Time.
J1939_Frame_Rec Read_CAN_Family_Rx_Row(const Table_Row& row, uint32_t data_offset);

// A transmit row: identifier, flags (OnRequest, DataChange, OnTimer) and OnTimer_Time as the
// timer period. The byte count and the data offset are the caller's.
J1939_Frame_Rec Read_CAN_Family_Tx_Row(const Table_Row& row);
