// Luntar's compact images: bank_pg.bin (a 3000-byte parameter page) and bank_data.bin (a
// 65535-byte data bank), both 0xFF wherever nothing is stored.

#include "compiler/core/byte_image.h"
#include "compiler/core/compile_error.h"
#include "compiler/core/conversions.h"
#include "compiler/models/models.h"
#include "compiler/records/compact_map_rows.h"
#include "compiler/records/compact_receive.h"
#include "compiler/records/j1939_frame_rows.h"
#include "project/schema/project_schema.h"

namespace {
// Builds Luntar's two compact images in 0xFF-filled buffers and cuts them to their file sizes on
// return. The data bank takes the receive rows from offset 0, the transmit identifiers from 5000,
// the receive map from 10000 and the transmit map from 40000. The parameter page is written only
// when the general-parameters file exists. The receive rows are read once and used again: the
// receive map takes each entry's data offset from them, and the page takes their count, delete
// bitmap and sorted identifiers from them. So they must be read before the receive map and the
// page.
constexpr int BUFFER_SIZE = 65536;
constexpr int PG_FILE_SIZE = 3000;
constexpr int DATA_FILE_SIZE = 65535;

// Regions of the data bank; each ends where the next begins.
constexpr int DATA_RX_ROWS = 0;
// Each region's capacity below is its span divided by its row size, and the table's Check_Capacity
// gets that capacity.
constexpr int DATA_TX_IDS = 5000;
constexpr int DATA_RX_MAP = 10000;
constexpr int DATA_TX_MAP = 40000;
constexpr int TX_ID_SIZE = 4;
constexpr int TX_ID_CAPACITY = (DATA_RX_MAP - DATA_TX_IDS) / TX_ID_SIZE;        // 1250
// For example, (40000 - 10000) / COMPACT_RX_MAP_ROW_SIZE gives the receive map's limit, so its
// rows cannot reach DATA_TX_MAP.
constexpr int RX_MAP_CAPACITY = (DATA_TX_MAP - DATA_RX_MAP) / COMPACT_RX_MAP_ROW_SIZE;  // 3750
constexpr int TX_MAP_CAPACITY = (DATA_FILE_SIZE - DATA_TX_MAP) / COMPACT_TX_MAP_ROW_SIZE; // 5107

// Offsets in the parameter page.
namespace Pg {
// The trailing numbers are byte widths. Bytes 51 to 59 and 87 to 499 are never written and keep
// 0xFF.
constexpr int Baud_Index_Plus_1 = 0;   // 1
constexpr int TimeOut_Data = 1;        // 1
constexpr int TO_ModReg = 2;           // 2
constexpr int Peer_to_Peer = 4;        // 1
constexpr int IP = 5;                  // 4 x 1
constexpr int SN = 9;                  // 4 x 1
constexpr int PORT = 13;               // 2
constexpr int Rx_Rows = 15;            // 2
constexpr int Rx_Map_Rows = 17;        // 2
constexpr int Delete_Bitmap = 19;      // 32
constexpr int Filter_FECA = 60;        // 1
constexpr int TimeOut_FECA = 61;       // 2
constexpr int Tx_Rows = 63;            // 2
constexpr int Tx_Map_Rows = 65;        // 2
constexpr int Write_J1939 = 67;        // 1
constexpr int Enable_SFE = 68;         // 1
constexpr int Deley_FE = 69;           // 2
constexpr int GA = 71;                 // 4 x 1
constexpr int Enable_GAT = 75;         // 1
constexpr int Enable_FUN = 76;         // 1
constexpr int WMR_in_Read = 77;        // 1
constexpr int En_Rem_Req = 78;         // 1
constexpr int Pri_Des = 79;            // 2
constexpr int PGN1 = 81;               // 2
constexpr int PGN2 = 83;               // 2
constexpr int SA = 85;                 // 2
// From here there are four bytes per receive row, so 100 rows reach offset 899.
constexpr int Rx_Ids = 500;            // 4 x rows
} // namespace Pg

using Image_Word::U;
} // namespace

// Every table is loaded and written even without a general-parameters file; only the page depends
// on it.
Pg_Data_Images Compile_Bank_Pg_Data(const Project_Files& paths)
{
    // The 0xFF fill is what the files hold wherever no field or row is written.
    Byte_Image pg(BUFFER_SIZE, 0xFF);
    Byte_Image data(BUFFER_SIZE, 0xFF);

    // Receive frames.
    const Compact_Receive rx = Read_Compact_Receive(Table_File::Load(paths.Path(Project_File::J1939_Receive)));
    // Receive rows are packed from offset 0 at COMPACT_RX_ROW_SIZE apart, in file order.
    for (int i = 0; i < rx.rows.size(); ++i)
        Write_Compact_Rx_Row(data, DATA_RX_ROWS + COMPACT_RX_ROW_SIZE * i, rx.rows[i]);

    // Transmit identifiers.
    const Table_File tx = Table_File::Load(paths.Path(Project_File::J1939_Transmit));
    tx.Check_Capacity(TX_ID_CAPACITY);
    for (int i = 0; i < tx.Row_Count(); ++i) {
        const Table_Row row = tx.Row(i);
        const J1939_Frame_Names& n = J1939_Frame_Names_For(Naming::Variant);
        const int priority = row.Strict(n.tx_priority);
        const int dp = row.Strict(n.tx_dp);
        const int pgn = row.Strict(n.tx_pgn);
        const int id = row.Strict(n.tx_source);
        // Identifier i goes at 5000 + 4 * i; for example, row 3 lands at 5012.
        data.Put_U32(DATA_TX_IDS + TX_ID_SIZE * i, J1939_Transmit_Id(priority, dp, pgn, id));
    }

    // Receive map: the frame's data offset and the raw positions; a row whose NrPdo names
    // no receive row takes no entry.
    const Table_File rx_map = Table_File::Load(paths.Path(Project_File::Define_J1939_Rec));
    rx_map.Check_Capacity(RX_MAP_CAPACITY);
    // This counts entries written, not file rows. Skipped rows leave no gap, and the page's
    // Rx_Map_Rows gets this count.
    int rx_map_count = 0;
    const QStringList& ra = Map_Table_Schema(Map_Table::RInfoCob).attributes;
    for (int i = 0; i < rx_map.Row_Count(); ++i) {
        const Table_Row row = rx_map.Row(i);
        const int index = row.Strict(ra.at(IMAP_COL_INDEX));
        const int nr_pdo = row.Strict(ra.at(IMAP_COL_NR_PDO));
        const uint32_t pos_comp = U(row.Strict(ra.at(IMAP_COL_POS_COMP)));
        // NrPdo is 1-based: NrPdo 1 takes rx.rows[0], while 0, negative values, or values above
        // the receive row count are dropped.
        if (nr_pdo < 1 || nr_pdo > rx.rows.size())
            continue;
        Compact_Rx_Map_Row r;
        r.Index = U(index);
        r.Data_Offset = rx.rows[nr_pdo - 1].Data_Offset;
        // The 32-bit position is split into halves; for example, 0x00030010 gives Pos_High 0x0003
        // and Pos_Low 0x0010.
        r.Pos_High = pos_comp >> 16;
        r.Pos_Low = pos_comp & 0xFFFFu;
        Write_Compact_Rx_Map_Row(data, DATA_RX_MAP + COMPACT_RX_MAP_ROW_SIZE * rx_map_count, r);
        ++rx_map_count;
    }

    // Transmit map.
    const Table_File tx_map = Table_File::Load(paths.Path(Project_File::Define_J1939_Tra));
    tx_map.Check_Capacity(TX_MAP_CAPACITY);
    const QStringList& ta = Map_Table_Schema(Map_Table::TInfoCob).attributes;
    for (int i = 0; i < tx_map.Row_Count(); ++i) {
        const Table_Row row = tx_map.Row(i);
        Compact_Tx_Map_Row r;
        r.Index = U(row.Strict(ta.at(IMAP_COL_INDEX)));
        r.NrPdo = U(row.Strict(ta.at(IMAP_COL_NR_PDO)));
        r.PosComp = U(row.Strict(ta.at(IMAP_COL_POS_COMP)));
        // The write column may be absent or unreadable, and Tolerant gives 0 then, while the other
        // columns must be present.
        r.Write_J1939 = U(row.Tolerant(ta.at(IMAP_COL_WRITE), 0));
        // Every transmit map row is written at its own file index; NrPdo is not compared with the
        // transmit rows.
        Write_Compact_Tx_Map_Row(data, DATA_TX_MAP + COMPACT_TX_MAP_ROW_SIZE * i, r);
    }

    // Parameters, counts, bitmap and the sorted identifiers: only with a general-parameters file.
    const Par_Gen_File par = Par_Gen_File::Load(paths.Path(Project_File::ParGen));
    // Without the general-parameters file the page stays all 0xFF.
    if (par.Exists()) {
        // Every strict element first, so that a failure stops before any guarded one is read.
        const int baud = par.Strict(ParGen_Name::BaudRateCAN);
        const int timeout = par.Strict(ParGen_Name::TimeOut_Data);
        const int modreg = par.Strict(ParGen_Name::TO_ModReg);
        const int peer = par.Strict(ParGen_Name::Peer_to_Peer);
        const std::array<int, 4> ip = par.Strict_Parts(ParGen_Name::IP);
        const std::array<int, 4> sn = par.Strict_Parts(ParGen_Name::SN);
        const int port = par.Strict(ParGen_Name::PORT);

        // The baud index is stored one higher, so index 0 is written as 1.
        pg.Put_U8(Pg::Baud_Index_Plus_1, U(baud) + 1u);
        pg.Put_U8(Pg::TimeOut_Data, U(timeout));
        pg.Put_U16(Pg::TO_ModReg, U(modreg));
        pg.Put_U8(Pg::Peer_to_Peer, U(peer));
        pg.Put_U8_Each(Pg::IP, ip);
        pg.Put_U8_Each(Pg::SN, sn);
        pg.Put_U16(Pg::PORT, U(port));
        // Rx_Rows and Tx_Rows count file rows, but Rx_Map_Rows counts only the receive map entries
        // actually written.
        pg.Put_U16(Pg::Rx_Rows, U(rx.rows.size()));
        pg.Put_U16(Pg::Rx_Map_Rows, U(rx_map_count));
        Write_Delete_Bitmap(pg, Pg::Delete_Bitmap, rx);
        pg.Put_U8(Pg::Filter_FECA, U(par.Guarded(ParGen_Name::Filter_FECA, 0)));
        // Guarded's second argument is the value used for an element the file lacks: 50 here, 100
        // for Deley_FE, and 255 for each GA part.
        pg.Put_U16(Pg::TimeOut_FECA, U(par.Guarded(ParGen_Name::TimeOut_FECA, 50)));
        pg.Put_U16(Pg::Tx_Rows, U(tx.Row_Count()));
        pg.Put_U16(Pg::Tx_Map_Rows, U(tx_map.Row_Count()));
        pg.Put_U8(Pg::Write_J1939, U(par.Guarded(ParGen_Name::Write_J1939, 0)));
        pg.Put_U8(Pg::Enable_SFE, U(par.Guarded(ParGen_Name::Enable_SFE, 0)));
        pg.Put_U16(Pg::Deley_FE, U(par.Guarded(ParGen_Name::Deley_FE, 100)));
        pg.Put_U8_Each(Pg::GA, par.Guarded_Parts(ParGen_Name::GA, {255, 255, 255, 255}));
        pg.Put_U8(Pg::Enable_GAT, U(par.Guarded(ParGen_Name::Enable_GAT, 0)));
        pg.Put_U8(Pg::Enable_FUN, U(par.Guarded(ParGen_Name::Enable_FUN, 0)));
        pg.Put_U8(Pg::WMR_in_Read, U(par.Guarded(ParGen_Name::WMR_in_Read, 0)));
        pg.Put_U8(Pg::En_Rem_Req, U(par.Guarded(ParGen_Name::En_Rem_Req, 0)));
        pg.Put_U16(Pg::Pri_Des, U(par.Guarded(ParGen_Name::Pri_Des, 0)));
        pg.Put_U16(Pg::PGN1, U(par.Guarded(ParGen_Name::PGN1, 0)));
        pg.Put_U16(Pg::PGN2, U(par.Guarded(ParGen_Name::PGN2, 0)));
        pg.Put_U16(Pg::SA, U(par.Guarded(ParGen_Name::SA, 0)));

        // The identifiers go from offset 500, and the peer-to-peer choice is on only when
        // Peer_to_Peer is exactly 1.
        Write_Sorted_Ids(pg, Pg::Rx_Ids, rx, peer == 1);
    }

    // The 65536-byte buffers are cut to 3000 and 65535 bytes.
    return Pg_Data_Images{pg.Left(PG_FILE_SIZE), data.Left(DATA_FILE_SIZE)};
}
