// Brelix and Luntar frame-and-map image: 256 receive and 256 transmit frame entries, 4096
// receive and 4096 transmit register map entries, then the Par_Daskel header.

#include "compiler/core/compile_error.h"
#include "compiler/core/conversions.h"
#include "compiler/core/param_header.h"
#include "compiler/models/models.h"
#include "compiler/records/j1939_frame_rec.h"
#include "compiler/records/j1939_frame_rows.h"
#include "compiler/records/par_daskel.h"
#include "compiler/records/reg_map_rec.h"
#include "ground/model_codes.h"
#include "project/schema/project_schema.h"

#include <vector>

namespace {
// Each frame table holds 256 entries and each register map table 4096; Write_Tables_Luntar writes
// every one of them, used or not, so the image size does not depend on how many rows the project
// files have.
constexpr int FRAMES_PER_TABLE = 256;
constexpr int MAP_ENTRIES_PER_TABLE = 4096;
// 0x14000 is 81920 bytes for the four tables; adding the 2048-byte parameter header gives the
// 83968-byte bank, and the header starts right where the tables end.
constexpr int TABLES_SIZE = 0x14000;
constexpr int BANK_SIZE = TABLES_SIZE + PARAM_HEADER_SIZE; // 83968

struct Table_Addresses {
    uint32_t rx_frames, tx_frames, rx_map, tx_map;
};
// Device addresses recorded in the header for each table: the transmit frame table starts 0x2000
// after the receive frame table, the receive map another 0x2000 later, and the transmit map 0x8000
// after the receive map.
constexpr Table_Addresses BANK_ADDRESSES{0x54000, 0x56000, 0x58000, 0x60000};
// The same four tables at a second set of addresses, used only for the separate ESP32 images that
// a Luntar project also gets.
constexpr Table_Addresses ESP32_ADDRESSES{0x310000, 0x312000, 0x314000, 0x31C000};

// Element and attribute names: Brelix uses the common scheme, Luntar the variant scheme.
struct Names {
    // Set when the model uses the variant naming; it also turns on the FECA settings and the
    // Luntar decoding of map rows.
    bool luntar;
    // ParGen.xml
    QString baud, timeout, modreg_to, peer, device_id, en_gat, port;
    QString ip_prefix, sm_prefix, gat_prefix; // the parts are prefix1 .. prefix4
    // frame files
    J1939_Frame_Names frames;
    // maps
    QString map_index;
    // Schemas of the receive and transmit map files, chosen by Names_For; the readers take column
    // names from their attribute lists by column index.
    const Table_Schema* rx_map = nullptr;
    const Table_Schema* tx_map = nullptr;
};

// Builds every element and attribute name once, so that the readers can handle both schemes
// without checking the model again.
Names Names_For(int model)
{
    Names n;
    n.luntar = Naming_For(model) == Naming::Variant;
    // Each name in the common scheme, then in the variant scheme.
    const auto pick = [&n](const char* common, const char* variant) { return QString::fromLatin1(n.luntar ? variant : common); };
    n.baud = pick(ParGen_Name::J1939_BAUDRATE, ParGen_Name::BaudRateCAN);
    n.timeout = pick(ParGen_Name::J1939_TIMEOUT, ParGen_Name::TimeOut_Data);
    n.modreg_to = pick(ParGen_Name::J1939_ModReg_TO, ParGen_Name::TO_ModReg);
    n.peer = pick(ParGen_Name::J1939_PEER_TO_PEER, ParGen_Name::Peer_to_Peer);
    // The device ID has a single name, used in both schemes.
    n.device_id = ParGen_Name::J1939_Device_ID;
    n.en_gat = pick(ParGen_Name::MODBUS_TCP_SLAVE_EN_GAT, ParGen_Name::Enable_GAT);
    n.port = pick(ParGen_Name::MODBUS_TCP_SLAVE_Port, ParGen_Name::PORT);
    n.ip_prefix = pick(ParGen_Name::MODBUS_TCP_SLAVE_IP, ParGen_Name::IP);
    n.sm_prefix = pick(ParGen_Name::MODBUS_TCP_SLAVE_SM, ParGen_Name::SN);
    n.gat_prefix = pick(ParGen_Name::MODBUS_TCP_SLAVE_GAT, ParGen_Name::GA);
    n.frames = J1939_Frame_Names_For(Naming_For(model));
    n.rx_map = &Map_Table_Schema(n.luntar ? Map_Table::RInfoCob : Map_Table::Define_Rec);
    n.tx_map = &Map_Table_Schema(n.luntar ? Map_Table::TInfoCob : Map_Table::Define_Trans);
    // The register-index column is looked up in the receive map schema; the transmit loop looks up
    // its own column in the transmit schema.
    n.map_index = n.rx_map->attributes.at(n.luntar ? int(IMAP_COL_INDEX) : int(DMAP_COL_MOD_INDEX));
    return n;
}

// Every entry of all four vectors is written to the image, so entries past the counts stay
// default-constructed; the counts give how many leading entries are in use and go to the header.
struct Tables {
    std::vector<J1939_Frame_Rec> rx_frames = std::vector<J1939_Frame_Rec>(FRAMES_PER_TABLE);
    std::vector<J1939_Frame_Rec> tx_frames = std::vector<J1939_Frame_Rec>(FRAMES_PER_TABLE);
    std::vector<Reg_Map_Rec> rx_map = std::vector<Reg_Map_Rec>(MAP_ENTRIES_PER_TABLE);
    std::vector<Reg_Map_Rec> tx_map = std::vector<Reg_Map_Rec>(MAP_ENTRIES_PER_TABLE);
    int rx_count = 0, tx_count = 0, rx_map_count = 0, tx_map_count = 0;
};

void Read_ParGen_Luntar(Par_Daskel& par, const Par_Gen_File& f, const Names& n)
{
    // Without a general-parameters file, every header field keeps its value from Init_Par_Daskel.
    if (!f.Exists())
        return;
    const auto u = [](int v) { return static_cast<uint32_t>(v); };
    // The baud setting is read as an index, default 5, and J1939_Rate_Table gives the value that
    // is stored.
    par.J1939_Baud_Rate = J1939_Rate_Table(f.Guarded(n.baud, 5));
    par.J1939_Device_Address = u(f.Guarded(n.device_id, 1));
    const std::array<int, 4> ip = f.Guarded_Parts(n.ip_prefix, {192, 168, 0, 10});
    const std::array<int, 4> sm = f.Guarded_Parts(n.sm_prefix, {255, 255, 255, 0});
    const std::array<int, 4> gw = f.Switch(n.en_gat) ? f.Guarded_Parts(n.gat_prefix, {192, 168, 0, 1})
                                                     : std::array<int, 4>{255, 255, 255, 255};
    par.IP1 = u(ip[0]), par.IP2 = u(ip[1]), par.IP3 = u(ip[2]), par.IP4 = u(ip[3]);
    par.SM1 = u(sm[0]), par.SM2 = u(sm[1]), par.SM3 = u(sm[2]), par.SM4 = u(sm[3]);
    par.GW1 = u(gw[0]), par.GW2 = u(gw[1]), par.GW3 = u(gw[2]), par.GW4 = u(gw[3]);
    par.TCP_Port = par.TCP_Port_Again = u(f.Guarded(n.port, 502));
    // Cleared first, so that only the bits set below come from this file.
    par.Switches = 0;
    if (f.Switch(n.peer))
        par.Switches |= PAR_DASKEL_PEER_TO_PEER;
    // The FECA filter switch and the FECA timeout are read only for Luntar; Brelix keeps the
    // initial values.
    if (n.luntar && f.Switch(ParGen_Name::Filter_FECA))
        par.Switches |= PAR_DASKEL_FILTER_FECA;
    par.ModReg_TimeOut_Register = u(f.Guarded(n.modreg_to, 0));
    if (n.luntar)
        par.FECA_TimeOut = u(f.Guarded(ParGen_Name::TimeOut_FECA, 50));
    // The file gives the timeout in seconds and the header takes milliseconds: the default 5 is
    // stored as 5000.
    par.J1939_TimeOut_ms = u(f.Guarded(n.timeout, 5)) * 1000u;
}

void Read_J1939_Frames_Luntar(Tables& t, const Table_File& rx, const Table_File& tx, const Names& n)
{
    rx.Check_Capacity(FRAMES_PER_TABLE);
    const Start_Byte_Rule start_rule = n.luntar ? Start_Byte_Rule::Minus_One : Start_Byte_Rule::As_Read;
    // sum is passed by non-const reference, so each Read_J1939_Rx_Row call can advance the running
    // receive data total that the next row sees.
    uint32_t sum = 0;
    for (int i = 0; i < rx.Row_Count(); ++i) {
        t.rx_frames[static_cast<std::size_t>(i)] = Read_J1939_Rx_Row(rx.Row(i), n.frames, start_rule, sum);
        ++t.rx_count;
    }

    tx.Check_Capacity(FRAMES_PER_TABLE);
    sum = 0;
    for (int i = 0; i < tx.Row_Count(); ++i) {
        J1939_Frame_Rec& e = t.tx_frames[static_cast<std::size_t>(i)];
        e = Read_J1939_Tx_Row(tx.Row(i), n.frames);
        // Luntar packs transmit data one frame after another: byte counts 8, 4 and 2 give offsets
        // 0, 8 and 12.
        if (n.luntar) {
            e.Data_Offset = sum & 0xFFFFu;
            sum += e.Byte_Count;
        } else {
            // Brelix gives each transmit frame a fixed 8-byte slot: the frame in row 3 starts at
            // 24, whatever its byte count.
            e.Data_Offset = (8u * static_cast<uint32_t>(i)) & 0xFFFFu;
        }
        ++t.tx_count;
    }
}

// The 0-based frame a map row names; -1 or less when it names none (a missing or non-numeric
// frame attribute names none).
int Map_Frame(const Table_Row& row, const Table_Schema& map, bool luntar)
{
    // Luntar numbers frames from 1: a value of 3 names frame 2, a stored 0 gives -1 and the
    // default -1 gives -2, and the callers skip both of these.
    if (luntar)
        return row.Tolerant(map.attributes.at(IMAP_COL_NR_PDO), -1) - 1;
    return row.Tolerant(map.attributes.at(DMAP_COL_NUM_FRAME), -1);
}

void Read_Reg_Maps_Luntar(Tables& t, const Table_File& rx_map, const Table_File& tx_map, const Names& n)
{
    const QStringList& ra = n.rx_map->attributes;
    rx_map.Check_Capacity(MAP_ENTRIES_PER_TABLE);
    for (int i = 0; i < rx_map.Row_Count(); ++i) {
        const Table_Row row = rx_map.Row(i);
        const int frame = Map_Frame(row, *n.rx_map, n.luntar);
        // Rows that name no frame, or a frame past the rows actually read, are skipped without
        // error; kept rows are packed from index 0 by rx_map_count, so an entry number can differ
        // from its row number.
        if (frame < 0 || frame >= t.rx_count)
            continue;
        Reg_Map_Rec& m = t.rx_map[static_cast<std::size_t>(t.rx_map_count)];
        m.Register_Index = static_cast<uint32_t>(row.Tolerant_Required(n.map_index, 100));
        m.Frame_Index = static_cast<uint32_t>(frame);
        uint32_t hi, lo;
        // Luntar packs both positions in one value: 0x00030001 gives a high part of 3 and a low
        // part of 1.
        if (n.luntar) {
            const uint32_t p = static_cast<uint32_t>(row.Tolerant(ra.at(IMAP_COL_POS_COMP), 0));
            hi = p >> 16;
            lo = p & 0xFFFFu;
        } else {
            hi = static_cast<uint32_t>(row.Tolerant(ra.at(DMAP_COL_HI_PART), 0));
            lo = static_cast<uint32_t>(row.Tolerant(ra.at(DMAP_COL_LO_PART), 0));
        }
        // Positions are built from the frame's Data_Offset, so this needs Read_J1939_Frames_Luntar
        // to have run first, as Compile_Frame_Map_Bank does.
        const uint32_t offset = t.rx_frames[static_cast<std::size_t>(frame)].Data_Offset;
        m.High_Position = Map_Position(offset, hi);
        m.Low_Position = Map_Position(offset, lo);
        ++t.rx_map_count;
    }

    const QStringList& ta = n.tx_map->attributes;
    tx_map.Check_Capacity(MAP_ENTRIES_PER_TABLE);
    for (int i = 0; i < tx_map.Row_Count(); ++i) {
        const Table_Row row = tx_map.Row(i);
        const int frame = Map_Frame(row, *n.tx_map, n.luntar);
        if (frame < 0 || frame >= t.tx_count)
            continue;
        Reg_Map_Rec& m = t.tx_map[static_cast<std::size_t>(t.tx_map_count)];
        m.Register_Index = static_cast<uint32_t>(row.Tolerant_Required(ta.at(n.luntar ? int(IMAP_COL_INDEX) : int(DMAP_COL_MOD_INDEX)), 100));
        const int send = row.Tolerant(ta.at(n.luntar ? int(IMAP_COL_WRITE) : int(DMAP_COL_SEND_ON_WRITE)), 0);
        // Only a value of exactly 1 sets TX_MAP_SEND_ON_WRITE, which is ORed into the frame index
        // of the entry.
        m.Frame_Index = static_cast<uint32_t>(frame) | (send == 1 ? TX_MAP_SEND_ON_WRITE : 0u);
        uint32_t hi, lo;
        const QString& hi_name = ta.at(n.luntar ? int(IMAP_COL_HI_PART) : int(DMAP_COL_HI_PART));
        const QString& lo_name = ta.at(n.luntar ? int(IMAP_COL_LO_PART) : int(DMAP_COL_LO_PART));
        // A Luntar row that lacks either part column falls back to the packed column with one
        // nibble each: 0x31 gives a high part of 3 and a low part of 1, and higher bits are
        // dropped.
        if (!n.luntar || (row.Has(hi_name) && row.Has(lo_name))) {
            hi = static_cast<uint32_t>(row.Tolerant(hi_name, 0));
            lo = static_cast<uint32_t>(row.Tolerant(lo_name, 0));
        } else {
            const uint32_t p = static_cast<uint32_t>(row.Tolerant(ta.at(IMAP_COL_POS_COMP), 0));
            hi = (p >> 4) & 15u;
            lo = p & 15u;
        }
        const uint32_t offset = t.tx_frames[static_cast<std::size_t>(frame)].Data_Offset;
        m.High_Position = Map_Position(offset, hi);
        m.Low_Position = Map_Position(offset, lo);
        ++t.tx_map_count;
    }
}

// Writes the receive frames, transmit frames, receive map and transmit map in that order and
// returns the position after the last entry, where the caller places the header.
int Write_Tables_Luntar(Byte_Image& image, int pos, const Tables& t)
{
    for (const J1939_Frame_Rec& e : t.rx_frames)
        pos = Write_J1939_Frame_Rec(image, pos, e);
    for (const J1939_Frame_Rec& e : t.tx_frames)
        pos = Write_J1939_Frame_Rec(image, pos, e);
    for (const Reg_Map_Rec& m : t.rx_map)
        pos = Write_Reg_Map_Rec(image, pos, m);
    for (const Reg_Map_Rec& m : t.tx_map)
        pos = Write_Reg_Map_Rec(image, pos, m);
    return pos;
}

void Set_Addresses(Par_Daskel& par, const Table_Addresses& a)
{
    par.Rx_Frame_Table_Address = a.rx_frames;
    par.Tx_Frame_Table_Address = a.tx_frames;
    par.Rx_Map_Address = a.rx_map;
    par.Tx_Map_Address = a.tx_map;
}
} // namespace

Frame_Map_Images Compile_Frame_Map_Bank(int model, const Project_Files& paths)
{
    // Frames must be read before maps, because map positions use frame offsets and map rows are
    // checked against the frame counts.
    const Names n = Names_For(model);
    Par_Daskel par = Init_Par_Daskel();
    Tables t;

    Read_ParGen_Luntar(par, Par_Gen_File::Load(paths.Path(Project_File::ParGen)), n);
    Read_J1939_Frames_Luntar(t, Table_File::Load(paths.Path(Project_File::J1939_Receive)),
                             Table_File::Load(paths.Path(Project_File::J1939_Transmit)), n);
    Read_Reg_Maps_Luntar(t, Table_File::Load(paths.Path(Project_File::Define_J1939_Rec)),
                         Table_File::Load(paths.Path(Project_File::Define_J1939_Tra)), n);

    par.Num_Rx_Frames = static_cast<uint32_t>(t.rx_count);
    par.Num_Tx_Frames = static_cast<uint32_t>(t.tx_count);
    par.Num_Rx_Map = static_cast<uint32_t>(t.rx_map_count);
    par.Num_Tx_Map = static_cast<uint32_t>(t.tx_map_count);
    // The bank header gets the bank addresses before it is written; par is changed again only
    // after the bank bytes are taken.
    Set_Addresses(par, BANK_ADDRESSES);

    Frame_Map_Images out;
    Byte_Image bank(BANK_SIZE);
    // Because all tables are written in full, header_pos is always the same, whatever the row
    // counts.
    const int header_pos = Write_Tables_Luntar(bank, 0, t);
    Write_Param_Header_Daskel(bank, header_pos, par);
    out.bank = bank.Bytes();

    // For Luntar the same tables go out a second time, with the ESP32 addresses: esp32_2 holds the
    // tables alone and esp32_1 holds the header alone, each in its own image.
    if (n.luntar) {
        Set_Addresses(par, ESP32_ADDRESSES);
        Byte_Image tables(TABLES_SIZE);
        Write_Tables_Luntar(tables, 0, t);
        Byte_Image header(PARAM_HEADER_SIZE);
        Write_Param_Header_Daskel(header, 0, par);
        out.esp32_2 = tables.Bytes();
        out.esp32_1 = header.Bytes();
    }
    return out;
}

QList<Bank_File> Compile_Bank_Brelix_Luntar(const Project_Files& paths)
{
    // Models other than Luntar get only the bank image; the ESP32 images are empty for them.
    if (paths.model != MODEL_LUNTAR)
        return {{Bank_File_Name(Bank_Image::Bank), Compile_Frame_Map_Bank(paths.model, paths).bank}};
    // Luntar gets five files: the Pg and Data images from Compile_Bank_Pg_Data, both ESP32 images,
    // and the bank.
    const Pg_Data_Images compact = Compile_Bank_Pg_Data(paths);
    const Frame_Map_Images images = Compile_Frame_Map_Bank(paths.model, paths);
    return {{Bank_File_Name(Bank_Image::Pg), compact.pg},
            {Bank_File_Name(Bank_Image::Data), compact.data},
            {Bank_File_Name(Bank_Image::ESP32_1), images.esp32_1},
            {Bank_File_Name(Bank_Image::ESP32_2), images.esp32_2},
            {Bank_File_Name(Bank_Image::Bank), images.bank}};
}
