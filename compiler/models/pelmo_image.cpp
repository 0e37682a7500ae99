// Pelmo image: bank.bin, laid out for device address 0x68000: the Par_Pelmo header, then from
// offset 2048 the receive frames, the transmit frames, the receive map and the transmit map,
// packed one after the other; the header holds each table's device address and count.

#include "compiler/core/compile_error.h"
#include "compiler/core/conversions.h"
#include "compiler/core/param_header.h"
#include "compiler/models/models.h"
#include "compiler/records/pelmo_records.h"
#include "compiler/records/j1939_frame_rows.h"
#include "ground/model_codes.h"
#include "ground/text_number.h"
#include "project/schema/project_schema.h"

#include <vector>

namespace {
// Builds Pelmo's bank.bin in two passes. First the general parameters go into Par_Pelmo and the
// four tables into Pelmo_Tables, while bank_len tracks where each table will start. Each table's
// header address is DEVICE_ADDRESS plus that start, so the addresses depend on the counts of the
// tables before it. Then an image of exactly bank_len bytes is filled in the same table order from
// PARAM_HEADER_SIZE, and the header is written last at offset 0. The order of steps matters: the
// parameters must come before the receive frames, which must come before the receive map, and the
// transmit frames must come before the transmit map.
constexpr uint32_t DEVICE_ADDRESS = 0x68000;
// The receive file's Check_Capacity gets this limit, and rx_offsets holds one value per receive
// row.
constexpr int RX_OFFSET_LIST = 250;   // receive rows the receive map can refer to
// Check_Room measures room as the bytes left below this size after bank_len.
constexpr int BANK_CAPACITY = 100001; // the image buffer

using Image_Word::U;

struct Pelmo_Tables {
    std::vector<Pelmo_Frame_Rec> rx, tx;
    std::vector<Pelmo_Map_Rec> rx_map, tx_map;
    // Parallel to rx, so a receive map row naming frame n takes rx_offsets[n].
    std::vector<uint32_t> rx_offsets; // data offset of receive row i
};

// Without a file, par keeps the values from Init_Par_Pelmo. Both baud fields get the same table
// value.
void Read_ParGen_Pelmo(Par_Pelmo& par, const Par_Gen_File& f)
{
    if (!f.Exists())
        return;
    par.J1939_Baud_Rate = par.J1939_Baud_Rate_Again = J1939_Rate_Table(f.Guarded(ParGen_Name::J1939_BAUDRATE, 5));
    par.J1939_TimeOut = U(f.Guarded(ParGen_Name::J1939_TIMEOUT, 0));
    par.ModReg_TimeOut_Register = U(f.Guarded(ParGen_Name::J1939_ModReg_TO, 0));
    // Switches is rebuilt from zero, so only the two bits set from the file remain.
    par.Switches = 0;
    if (f.Switch(ParGen_Name::J1939_PEER_TO_PEER))
        par.Switches |= PAR_PELMO_PEER_TO_PEER;
    if (f.Switch(ParGen_Name::J1939_Remote_Request))
        par.Switches |= PAR_PELMO_REMOTE_REQUEST;
    par.RTR_Pri_Dest = U(f.Guarded(ParGen_Name::J1939_RTR_Pri_Dest, 0));
    par.RTR_PGN1 = U(f.Guarded(ParGen_Name::J1939_RTR_PGN1, 0));
    par.RTR_PGN2 = U(f.Guarded(ParGen_Name::J1939_RTR_PGN2, 0));
    par.RTR_SA = U(f.Guarded(ParGen_Name::J1939_RTR_SA, 0));
    par.Serial_Baud_Rate = Serial_Rate_Table(f.Guarded(ParGen_Name::MODBUS_SLAVE_BAUDRATE, 7));
    par.Parity = U(f.Guarded(ParGen_Name::MODBUS_SLAVE_PARITY, 0));
    par.Modbus_Slave_Address = U(f.Guarded(ParGen_Name::MODBUS_SLAVE_IDDEVICE, 10));
}

// A check-box text of the Pelmo tables: trimmed and upper-cased, "Y".
bool Trimmed_Flag(const QString& text)
{
    // " y " matches, but "YES" and "N" do not.
    return Upper_Ascii(Trim(text)) == QLatin1String("Y");
}

// Stops the compile when a table of rows entries of entry_size bytes from bank_len would not fit.
void Check_Room(int bank_len, int rows, int entry_size, const QString& file_name)
{
    // For example, with bank_len 2048 and 16-byte entries, room is (100001 - 2048) / 16 = 6122. A
    // negative room is reported as 0.
    const int room = (BANK_CAPACITY - bank_len) / entry_size;
    if (rows > room)
        throw Compile_Error(QStringLiteral("The file \"%1\" has %2 rows; bank.bin has room for at most %3 of them")
                                .arg(file_name)
                                .arg(rows)
                                .arg(room < 0 ? 0 : room));
}

void Read_J1939_Rx_Pelmo(const Par_Pelmo& par, Pelmo_Tables& t, const Table_File& f)
{
    f.Check_Capacity(RX_OFFSET_LIST);
    // This reads the switch set by Read_ParGen_Pelmo, so the parameters must already be loaded.
    const bool peer_to_peer = par.Switches & PAR_PELMO_PEER_TO_PEER;
    uint32_t sum = 0;
    for (int i = 0; i < f.Row_Count(); ++i) {
        const Table_Row row = f.Row(i);
        Pelmo_Frame_Rec e;
        const J1939_Frame_Names& n = J1939_Frame_Names_For(Naming::Common);
        const uint32_t data_page = U(row.Variant(n.rx_dp));
        const uint32_t pgn = U(row.Variant(n.rx_pgn)) & 0xFFFFu;
        const uint32_t source = peer_to_peer ? 0u : U(row.Variant(n.rx_source)) & 0xFFu;
        // The data page goes at bit 24, the PGN at bits 8 to 23, and the source in the low byte.
        // For example, data page 1, PGN 0xFEF1 and source 0x20 give 0x01FEF120, and peer-to-peer
        // makes the low byte 0.
        e.Identifier = data_page * 0x1000000u + pgn * 0x100u + source;
        const bool transport = Trimmed_Flag(row.Required(n.rx_multi));
        const bool cancel = Trimmed_Flag(row.Required(n.rx_delete));
        // A frame that is not transport takes the fixed 8 bytes from byte 0, and its start and
        // count columns are not read.
        if (transport) {
            e.Start_Byte = U(row.Variant(n.rx_start)) & 0xFFFFu;
            e.Byte_Count = U(row.Variant(n.rx_nbytes)) & 0xFFFFu;
        } else {
            e.Start_Byte = 0;
            e.Byte_Count = 8;
        }
        // Offsets are a running sum of byte counts; rows of 8, 20 and 8 bytes get offsets 0, 8 and
        // 28.
        e.Data_Offset = sum & 0xFFFFu;
        e.Flags = (transport ? PELMO_RX_TRANSPORT : 0u) | (cancel ? PELMO_RX_CANCEL_DATA : 0u);
        t.rx_offsets.push_back(e.Data_Offset);
        sum += e.Byte_Count;
        t.rx.push_back(e);
    }
}

void Read_J1939_Tx_Pelmo(Pelmo_Tables& t, const Table_File& f)
{
    const J1939_Frame_Names& n = J1939_Frame_Names_For(Naming::Common);
    for (int i = 0; i < f.Row_Count(); ++i) {
        const Table_Row row = f.Row(i);
        Pelmo_Frame_Rec e;
        const uint32_t priority = U(row.Variant(n.tx_priority));
        const uint32_t data_page = U(row.Variant(n.tx_dp)) & 0xFFu;
        const uint32_t pgn = U(row.Variant(n.tx_pgn)) & 0xFFFFu;
        const uint32_t source = U(row.Variant(n.tx_source)) & 0xFFu;
        // The priority goes at bit 26. For example, priority 6, data page 0, PGN 0xFEF1 and source
        // 0x20 give 0x18FEF120 before the 29-bit flag is ORed in.
        e.Identifier = (priority * 0x4000000u + data_page * 0x1000000u + pgn * 0x100u + source) | PELMO_TX_ID_29_BIT;
        const QString kind = Upper_Ascii(Trim(row.Required(n.tx_type)));
        // Any text other than "ON DATA CHANGE", including an empty one, means a timer frame.
        e.Flags = kind == QLatin1String("ON DATA CHANGE") ? PELMO_TX_ON_DATA_CHANGE : PELMO_TX_ON_TIMER;
        e.Send_Period = e.Flags == PELMO_TX_ON_TIMER ? U(row.Variant(n.tx_send_timer)) & 0xFFFFu : 0u;
        e.Start_Byte = 0;
        e.Byte_Count = 8;
        // Transmit frames sit in fixed 8-byte slots, so row 3 is at offset 24.
        e.Data_Offset = (8u * U(i)) & 0xFFFFu;
        t.tx.push_back(e);
    }
}

// The frame a map row names, or -1 when it names none of the frame_count frames.
int Map_Frame(const Table_Row& row, int frame_count)
{
    // The frame number is 0-based. Unreadable text turns into -1, and so does any number outside 0
    // to frame_count - 1.
    const int n = Tolerant_Int(row.Required(Map_Table_Schema(Map_Table::Define_Rec).attributes.at(DMAP_COL_NUM_FRAME)), -1);
    return n >= 0 && n < frame_count ? n : -1;
}

Pelmo_Map_Rec Read_Map_Entry(const Table_Row& row)
{
    // The columns the two maps share, by the receive map's names.
    const QStringList& a = Map_Table_Schema(Map_Table::Define_Rec).attributes;
    Pelmo_Map_Rec m;
    // Both maps are read by the receive map's column names.
    m.Mod_Index = U(row.Variant(a.at(DMAP_COL_MOD_INDEX)));
    m.High_Part = U(row.Variant(a.at(DMAP_COL_HI_PART)));
    m.Low_Part = U(row.Variant(a.at(DMAP_COL_LO_PART)));
    return m;
}

void Read_Rx_Map_Pelmo(Pelmo_Tables& t, const Table_File& f, int bank_len)
{
    for (int i = 0; i < f.Row_Count(); ++i) {
        // Once i passes the rows kept, Check_Room compares the file's full row count with the room
        // left after bank_len. If that count is too high it stops the compile; otherwise reading
        // goes on.
        if (i >= f.Rows_Kept())
            Check_Room(bank_len, f.Row_Count(), PELMO_MAP_REC_SIZE, f.Name()); // more rows than bank.bin has room for
        const Table_Row row = f.Row(i);
        const int n = Map_Frame(row, static_cast<int>(t.rx.size()));
        if (n < 0)
            continue;
        Pelmo_Map_Rec m = Read_Map_Entry(row);
        m.Data_Offset = t.rx_offsets[static_cast<std::size_t>(n)];
        t.rx_map.push_back(m);
    }
}

void Read_Tx_Map_Pelmo(Pelmo_Tables& t, const Table_File& f, int bank_len)
{
    for (int i = 0; i < f.Row_Count(); ++i) {
        if (i >= f.Rows_Kept())
            Check_Room(bank_len, f.Row_Count(), PELMO_MAP_REC_SIZE, f.Name()); // more rows than bank.bin has room for
        const Table_Row row = f.Row(i);
        const int n = Map_Frame(row, static_cast<int>(t.tx.size()));
        if (n < 0)
            continue;
        Pelmo_Map_Rec m = Read_Map_Entry(row);
        // Matches the transmit frame's slot at 8 * n.
        m.Data_Offset = (8u * U(n)) & 0xFFFFu;
        // Only this column is read by the transmit map's own name.
        m.Send_On_Write = U(row.Variant(Map_Table_Schema(Map_Table::Define_Trans).attributes.at(DMAP_COL_SEND_ON_WRITE))) & 0xFFu;
        m.Num_Frame = U(n) & 0xFFu;
        t.tx_map.push_back(m);
    }
}
} // namespace

QList<Bank_File> Compile_Bank_Pelmo(const Project_Files& p)
{
    Par_Pelmo par = Init_Par_Pelmo();
    Pelmo_Tables t;

    // This must come before the receive frames, whose identifiers depend on the peer-to-peer
    // switch.
    Read_ParGen_Pelmo(par, Par_Gen_File::Load(p.Path(Project_File::ParGen)));

    int bank_len = PARAM_HEADER_SIZE;
    const Table_File rx = Table_File::Load(p.Path(Project_File::J1939_Receive));
    Read_J1939_Rx_Pelmo(par, t, rx);
    // The address is taken before the table's size is added, so an empty table shares its address
    // with the next table.
    par.Rx_Frames_Address = DEVICE_ADDRESS + U(bank_len); // 0x68800
    bank_len += PELMO_FRAME_REC_SIZE * static_cast<int>(t.rx.size());

    const Table_File tx = Table_File::Load(p.Path(Project_File::J1939_Transmit));
    // The transmit rows are checked before reading, while the receive rows rely on Check_Capacity.
    Check_Room(bank_len, tx.Row_Count(), PELMO_FRAME_REC_SIZE, tx.Name());
    Read_J1939_Tx_Pelmo(t, tx);
    par.Tx_Frames_Address = DEVICE_ADDRESS + U(bank_len);
    bank_len += PELMO_FRAME_REC_SIZE * static_cast<int>(t.tx.size());

    const Table_File rx_map = Table_File::Load(p.Path(Project_File::Define_J1939_Rec));
    Read_Rx_Map_Pelmo(t, rx_map, bank_len);
    // Only the entries kept are checked, since rows naming no frame were skipped.
    Check_Room(bank_len, static_cast<int>(t.rx_map.size()), PELMO_MAP_REC_SIZE, rx_map.Name());
    par.Rx_Map_Address = DEVICE_ADDRESS + U(bank_len);
    bank_len += PELMO_MAP_REC_SIZE * static_cast<int>(t.rx_map.size());

    const Table_File tx_map = Table_File::Load(p.Path(Project_File::Define_J1939_Tra));
    Read_Tx_Map_Pelmo(t, tx_map, bank_len);
    Check_Room(bank_len, static_cast<int>(t.tx_map.size()), PELMO_MAP_REC_SIZE, tx_map.Name());
    par.Tx_Map_Address = DEVICE_ADDRESS + U(bank_len);
    bank_len += PELMO_MAP_REC_SIZE * static_cast<int>(t.tx_map.size());

    par.Num_Rx_Frames = U(static_cast<int>(t.rx.size()));
    par.Num_Tx_Frames = U(static_cast<int>(t.tx.size()));
    par.Num_Rx_Map = U(static_cast<int>(t.rx_map.size()));
    par.Num_Tx_Map = U(static_cast<int>(t.tx_map.size()));

    // Sized exactly to the tables, so the loops below fill it from PARAM_HEADER_SIZE up to its
    // end.
    Byte_Image bank(bank_len);
    int pos = PARAM_HEADER_SIZE;
    for (const Pelmo_Frame_Rec& e : t.rx)
        pos = Write_Pelmo_Frame_Rec(bank, pos, e);
    for (const Pelmo_Frame_Rec& e : t.tx)
        pos = Write_Pelmo_Frame_Rec(bank, pos, e);
    for (const Pelmo_Map_Rec& m : t.rx_map)
        pos = Write_Pelmo_Map_Rec(bank, pos, m);
    for (const Pelmo_Map_Rec& m : t.tx_map)
        pos = Write_Pelmo_Map_Rec(bank, pos, m);
    // The header is written last, after every address and count in par is set.
    Write_Param_Header_Pelmo(bank, 0, par);
    return {{Bank_File_Name(Bank_Image::Bank), bank.Bytes()}};
}
