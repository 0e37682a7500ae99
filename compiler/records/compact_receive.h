#pragma once
// The compact receive table shared by the Luntar data bank and Heskar's bank.bin: 11-byte rows
// holding the raw row values, the receive identifiers (sorted when stored) and the bitmap of
// rows marked for deletion.

#include "compiler/core/byte_image.h"
#include "compiler/core/project_input.h"
#include "compiler/core/record_layout.h"

#include <QList>

#include <array>
#include <cstdint>
#include <span>

struct Compact_Rx_Row {
    uint32_t Data_Page = 0;
    uint32_t PGN = 0;
    uint32_t ID_DEV = 0;
    uint32_t Multi_Frame = 0; // 1 or 0
    uint32_t Start_Byte = 0;  // as written in the row, 0 for a single frame
    uint32_t Byte_Count = 0;  // 0 for a single frame
    uint32_t Data_Offset = 0;
};

constexpr int COMPACT_RX_ROW_SIZE = 11;
constexpr int COMPACT_RX_CAPACITY = 250; // the identifier list's size
constexpr int DELETE_BITMAP_SIZE = 32;

std::span<const Record_Field<Compact_Rx_Row>> Compact_Rx_Row_Layout();
int Write_Compact_Rx_Row(Byte_Image& image, int pos, const Compact_Rx_Row& row);

struct Compact_Receive {
    QList<Compact_Rx_Row> rows;
    QList<uint32_t> ids;                        // file order, masked parts
    std::array<uint8_t, DELETE_BITMAP_SIZE> delete_bitmap{};
    uint32_t total_data = 0;                    // the data offset a further row would get
};

// Reads the receive frame file (every attribute it uses is required, numbers strict).
// A missing file gives an empty table; more rows than the table holds stop the compile.
Compact_Receive Read_Compact_Receive(const Table_File& file);

// Writes the 32-byte delete bitmap at pos; returns pos + 32.
int Write_Delete_Bitmap(Byte_Image& image, int pos, const Compact_Receive& rx);
// Writes the sorted identifiers (Sorted_Receive_Ids) at pos; returns the position after them.
int Write_Sorted_Ids(Byte_Image& image, int pos, const Compact_Receive& rx, bool peer_to_peer);

// The identifiers ascending as unsigned numbers (equal ones keep their order); with
// peer_to_peer the low byte (source address) of each is 0 before sorting.
QList<uint32_t> Sorted_Receive_Ids(const QList<uint32_t>& ids, bool peer_to_peer);
