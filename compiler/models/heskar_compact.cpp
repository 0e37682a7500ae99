// Heskar's compact bank.bin: two offset words, the receive rows, and - with a general-parameters
// file - the parameter block, the delete bitmap and the sorted receive identifiers.

#include "compiler/core/byte_image.h"
#include "compiler/core/conversions.h"
#include "compiler/models/models.h"
#include "compiler/records/compact_receive.h"
#include "project/schema/project_schema.h"

namespace {
// The first receive row starts at byte 8, right after the two 32-bit words at offsets 0 and 4.
constexpr int FIRST_ROW = 8;
// 21 bytes, because the last field, Rx_Data_Size, starts at 19 and is 2 bytes long.
constexpr int PARAM_BLOCK_SIZE = 21;

// Offsets in the parameter block.
namespace Blk {
constexpr int Baud_Index_Plus_1 = 0; // 1
constexpr int TimeOut_Data = 1;      // 1
constexpr int Peer_to_Peer = 2;      // 1
constexpr int Filter_FECA = 3;       // 1
constexpr int TimeOut_FECA = 4;      // 2
constexpr int IP = 6;                // 4 x 1
constexpr int SN = 10;               // 4 x 1
constexpr int PORT = 14;             // 2
constexpr int Protocol = 16;         // 1
constexpr int Rx_Rows = 17;          // 2
constexpr int Rx_Data_Size = 19;     // 2
} // namespace Blk

using Image_Word::U;
} // namespace

QByteArray Compile_Bank_Heskar_Compact(const Project_Files& paths)
{
    const Compact_Receive rx = Read_Compact_Receive(Table_File::Load(paths.Path(Project_File::J1939_Receive)));
    const int rows = static_cast<int>(rx.rows.size());
    // block is where the rows end and the parameter block begins: with 3 rows it is 8 + 3 ×
    // COMPACT_RX_ROW_SIZE.
    const int block = FIRST_ROW + COMPACT_RX_ROW_SIZE * rows;

    const Par_Gen_File par = Par_Gen_File::Load(paths.Path(Project_File::ParGen));
    // Without a general-parameters file, the image ends at block; with one, it also holds the
    // 21-byte block, the delete bitmap and 4 bytes for each row's sorted identifier.
    const int length = par.Exists() ? block + PARAM_BLOCK_SIZE + DELETE_BITMAP_SIZE + 4 * rows : block;
    Byte_Image image(length);

    image.Put_U32(0, FIRST_ROW);
    for (int i = 0; i < rows; ++i)
        Write_Compact_Rx_Row(image, FIRST_ROW + COMPACT_RX_ROW_SIZE * i, rx.rows[i]);
    // The word at 4 records where the rows end, so that a reader can find the parameter block.
    image.Put_U32(4, U(block));

    if (par.Exists()) {
        const int baud = par.Strict(ParGen_Name::BaudRateCAN);
        const int timeout = par.Strict(ParGen_Name::TimeOut_Data);
        const int peer = par.Strict(ParGen_Name::Peer_to_Peer);
        const int filter = par.Strict(ParGen_Name::Filter_FECA);
        const int feca = par.Strict(ParGen_Name::TimeOut_FECA);
        const std::array<int, 4> ip = par.Strict_Parts(ParGen_Name::IP);
        const std::array<int, 4> sn = par.Strict_Parts(ParGen_Name::SN);
        const int port = par.Strict(ParGen_Name::PORT);
        const int protocol = par.Strict(ParGen_Name::Protocol);

        // The baud index is stored one higher: index 5 is written as 6.
        image.Put_U8(block + Blk::Baud_Index_Plus_1, U(baud) + 1u);
        image.Put_U8(block + Blk::TimeOut_Data, U(timeout));
        image.Put_U8(block + Blk::Peer_to_Peer, U(peer));
        image.Put_U8(block + Blk::Filter_FECA, U(filter));
        image.Put_U16(block + Blk::TimeOut_FECA, U(feca));
        image.Put_U8_Each(block + Blk::IP, ip);
        image.Put_U8_Each(block + Blk::SN, sn);
        image.Put_U16(block + Blk::PORT, U(port));
        image.Put_U8(block + Blk::Protocol, U(protocol));
        image.Put_U16(block + Blk::Rx_Rows, U(rows));
        image.Put_U16(block + Blk::Rx_Data_Size, rx.total_data);

        // Write_Delete_Bitmap returns the position right after the bitmap, where the sorted
        // identifiers go; peer-to-peer counts as on only when the value is exactly 1.
        const int ids = Write_Delete_Bitmap(image, block + PARAM_BLOCK_SIZE, rx);
        Write_Sorted_Ids(image, ids, rx, peer == 1);
    }
    return image.Bytes();
}
