// Brelix and Luntar frame-and-map image: 256 receive and 256 transmit frame entries, 4096
// receive and 4096 transmit register map entries, then the Par_Daskel header.

#include "compiler/core/compile_error.h"
#include "compiler/core/conversions.h"
#include "compiler/core/param_header.h"
#include "compiler/models/models.h"
#include "compiler/records/j1939_frame_rec.h"
#include "compiler/records/par_daskel.h"
#include "compiler/records/reg_map_rec.h"
#include "shell/core/UComon.h"

#include <vector>

namespace {
constexpr int FRAMES_PER_TABLE = 256;
constexpr int MAP_ENTRIES_PER_TABLE = 4096;
constexpr int TABLES_SIZE = 0x14000;
constexpr int BANK_SIZE = TABLES_SIZE + PARAM_HEADER_SIZE; // 83968

struct Table_Addresses {
    uint32_t rx_frames, tx_frames, rx_map, tx_map;
};
constexpr Table_Addresses BANK_ADDRESSES{0x54000, 0x56000, 0x58000, 0x60000};
constexpr Table_Addresses ESP32_ADDRESSES{0x310000, 0x312000, 0x314000, 0x31C000};

// Element and attribute names: Brelix uses the common scheme, Luntar the variant scheme.
struct Names {
    bool luntar;
    // ParGen.xml
    QString baud, timeout, modreg_to, peer, device_id, en_gat, port;
    QString ip[4], sm[4], gat[4];
    // receive frames
    QString rx_source, rx_multi, rx_nbytes, rx_delete;
    // transmit frames
    QString tx_dp, tx_source;
    // maps
    QString map_index;
};

Names Names_For(int model)
{
    Names n;
    n.luntar = model == MODEL_LUNTAR;
    if (n.luntar) {
        n.baud = "BaudRateCAN";
        n.timeout = "TimeOut_Data";
        n.modreg_to = "TO_ModReg";
        n.peer = "Peer_to_Peer";
        n.device_id = "J1939_Device_ID";
        n.en_gat = "Enable_GAT";
        n.port = "PORT";
        for (int i = 0; i < 4; ++i) {
            n.ip[i] = QStringLiteral("IP%1").arg(i + 1);
            n.sm[i] = QStringLiteral("SN%1").arg(i + 1);
            n.gat[i] = QStringLiteral("GA%1").arg(i + 1);
        }
        n.rx_source = "ID_DEV";
        n.rx_multi = "MultiFrame";
        n.rx_nbytes = "NByte";
        n.rx_delete = "Delete";
        n.tx_dp = "DP";
        n.tx_source = "ID_DEV";
        n.map_index = "Index";
    } else {
        n.baud = "J1939_BAUDRATE";
        n.timeout = "J1939_TIMEOUT";
        n.modreg_to = "J1939_ModReg_TO";
        n.peer = "J1939_PEER_TO_PEER";
        n.device_id = "J1939_Device_ID";
        n.en_gat = "MODBUS_TCP_SLAVE_EN_GAT";
        n.port = "MODBUS_TCP_SLAVE_Port";
        for (int i = 0; i < 4; ++i) {
            n.ip[i] = QStringLiteral("MODBUS_TCP_SLAVE_IP%1").arg(i + 1);
            n.sm[i] = QStringLiteral("MODBUS_TCP_SLAVE_SM%1").arg(i + 1);
            n.gat[i] = QStringLiteral("MODBUS_TCP_SLAVE_GAT%1").arg(i + 1);
        }
        n.rx_source = "SourceAddress";
        n.rx_multi = "TransportProtocol";
        n.rx_nbytes = "NumBytes";
        n.rx_delete = "CancelData";
        n.tx_dp = "DataPage";
        n.tx_source = "SourceAddress";
        n.map_index = "Mod_Index";
    }
    return n;
}

struct Tables {
    std::vector<J1939_Frame_Rec> rx_frames = std::vector<J1939_Frame_Rec>(FRAMES_PER_TABLE);
    std::vector<J1939_Frame_Rec> tx_frames = std::vector<J1939_Frame_Rec>(FRAMES_PER_TABLE);
    std::vector<Reg_Map_Rec> rx_map = std::vector<Reg_Map_Rec>(MAP_ENTRIES_PER_TABLE);
    std::vector<Reg_Map_Rec> tx_map = std::vector<Reg_Map_Rec>(MAP_ENTRIES_PER_TABLE);
    int rx_count = 0, tx_count = 0, rx_map_count = 0, tx_map_count = 0;
};

void Read_ParGen_Luntar(Par_Daskel& par, const Par_Gen_File& f, const Names& n)
{
    if (!f.Exists())
        return;
    const auto u = [](int v) { return static_cast<uint32_t>(v); };
    par.J1939_Baud_Rate = J1939_Rate_Table(f.Guarded(n.baud, 5));
    par.J1939_Device_Address = u(f.Guarded(n.device_id, 1));
    const int ip_def[4] = {192, 168, 0, 10};
    const int sm_def[4] = {255, 255, 255, 0};
    const int gat_def[4] = {192, 168, 0, 1};
    uint32_t* ip[4] = {&par.IP1, &par.IP2, &par.IP3, &par.IP4};
    uint32_t* sm[4] = {&par.SM1, &par.SM2, &par.SM3, &par.SM4};
    uint32_t* gw[4] = {&par.GW1, &par.GW2, &par.GW3, &par.GW4};
    for (int i = 0; i < 4; ++i) {
        *ip[i] = u(f.Guarded(n.ip[i], ip_def[i]));
        *sm[i] = u(f.Guarded(n.sm[i], sm_def[i]));
    }
    const bool gateway = f.Switch(n.en_gat);
    for (int i = 0; i < 4; ++i)
        *gw[i] = gateway ? u(f.Guarded(n.gat[i], gat_def[i])) : 255u;
    par.TCP_Port = par.TCP_Port_Again = u(f.Guarded(n.port, 502));
    par.Switches = 0;
    if (f.Switch(n.peer))
        par.Switches |= PAR_DASKEL_PEER_TO_PEER;
    if (n.luntar && f.Switch(QStringLiteral("Filter_FECA")))
        par.Switches |= PAR_DASKEL_FILTER_FECA;
    par.ModReg_TimeOut_Register = u(f.Guarded(n.modreg_to, 0));
    if (n.luntar)
        par.FECA_TimeOut = u(f.Guarded(QStringLiteral("TimeOut_FECA"), 50));
    par.J1939_TimeOut_ms = u(f.Guarded(n.timeout, 5)) * 1000u;
}

void Read_J1939_Frames_Luntar(Tables& t, const Table_File& rx, const Table_File& tx, const Names& n)
{
    rx.Check_Capacity(FRAMES_PER_TABLE);
    uint32_t sum = 0;
    for (int i = 0; i < rx.Row_Count(); ++i) {
        const Table_Row row = rx.Row(i);
        J1939_Frame_Rec& e = t.rx_frames[static_cast<std::size_t>(i)];
        e.Identifier = J1939_Receive_Id(row.Tolerant_Required(QStringLiteral("DataPage"), 0),
                                        row.Tolerant_Required(QStringLiteral("PGN"), 0),
                                        row.Tolerant_Required(n.rx_source, 0));
        const bool multi = row.Flag_Required(n.rx_multi);
        e.Flags = multi ? RX_FLAG_MULTI_FRAME : 0;
        if (row.Flag_Required(n.rx_delete))
            e.Flags |= RX_FLAG_DELETE_DATA;
        if (row.Flag(QStringLiteral("OnRequest")))
            e.Flags |= RX_FLAG_ON_REQUEST;
        if (multi) {
            const int start = row.Tolerant_Required(QStringLiteral("StartByte"), 0);
            e.Start_Byte = static_cast<uint32_t>(n.luntar ? start - 1 : start) & 0xFFFFu;
            e.Byte_Count = static_cast<uint32_t>(row.Tolerant_Required(n.rx_nbytes, 0)) & 0xFFFFu;
        } else {
            e.Start_Byte = 0;
            e.Byte_Count = 8;
        }
        e.Data_Offset = sum & 0xFFFFu;
        sum += e.Byte_Count;
        e.On_Req_Time = static_cast<uint32_t>(row.Tolerant(QStringLiteral("OnReq_Time"), 0));
        ++t.rx_count;
    }

    tx.Check_Capacity(FRAMES_PER_TABLE);
    sum = 0;
    for (int i = 0; i < tx.Row_Count(); ++i) {
        const Table_Row row = tx.Row(i);
        J1939_Frame_Rec& e = t.tx_frames[static_cast<std::size_t>(i)];
        e.Identifier = J1939_Transmit_Id(row.Tolerant_Required(QStringLiteral("Priority"), 0),
                                         row.Tolerant_Required(n.tx_dp, 0),
                                         row.Tolerant_Required(QStringLiteral("PGN"), 0),
                                         row.Tolerant_Required(n.tx_source, 0));
        e.Flags = 0;
        if (row.Flag(QStringLiteral("OnRequest")))
            e.Flags |= TX_FLAG_ON_REQUEST;
        if (row.Flag(QStringLiteral("DataChange")))
            e.Flags |= TX_FLAG_DATA_CHANGE;
        if (row.Flag(QStringLiteral("OnTimer")))
            e.Flags |= TX_FLAG_ON_TIMER;
        e.Timer_Period = static_cast<uint32_t>(row.Tolerant(QStringLiteral("OnTimer_Time"), 1000));
        e.Byte_Count = static_cast<uint32_t>(row.Tolerant(QStringLiteral("NumByte"), 8)) & 0xFFFFu;
        if (n.luntar) {
            e.Data_Offset = sum & 0xFFFFu;
            sum += e.Byte_Count;
        } else {
            e.Data_Offset = (8u * static_cast<uint32_t>(i)) & 0xFFFFu;
        }
        ++t.tx_count;
    }
}

// The 0-based frame a map row names; -1 or less when it names none (a missing or non-numeric
// frame attribute names none).
int Map_Frame(const Table_Row& row, const Names& n)
{
    if (n.luntar)
        return row.Tolerant(QStringLiteral("NrPdo"), -1) - 1;
    return row.Tolerant(QStringLiteral("Num_Frame"), -1);
}

void Read_Reg_Maps_Luntar(Tables& t, const Table_File& rx_map, const Table_File& tx_map, const Names& n)
{
    rx_map.Check_Capacity(MAP_ENTRIES_PER_TABLE);
    for (int i = 0; i < rx_map.Row_Count(); ++i) {
        const Table_Row row = rx_map.Row(i);
        const int frame = Map_Frame(row, n);
        if (frame < 0 || frame >= t.rx_count)
            continue;
        Reg_Map_Rec& m = t.rx_map[static_cast<std::size_t>(t.rx_map_count)];
        m.Register_Index = static_cast<uint32_t>(row.Tolerant_Required(n.map_index, 100));
        m.Frame_Index = static_cast<uint32_t>(frame);
        uint32_t hi, lo;
        if (n.luntar) {
            const uint32_t p = static_cast<uint32_t>(row.Tolerant(QStringLiteral("PosComp"), 0));
            hi = p >> 16;
            lo = p & 0xFFFFu;
        } else {
            hi = static_cast<uint32_t>(row.Tolerant(QStringLiteral("Byte_HiPart"), 0));
            lo = static_cast<uint32_t>(row.Tolerant(QStringLiteral("Byte_LoPart"), 0));
        }
        const uint32_t offset = t.rx_frames[static_cast<std::size_t>(frame)].Data_Offset;
        m.High_Position = Map_Position(offset, hi);
        m.Low_Position = Map_Position(offset, lo);
        ++t.rx_map_count;
    }

    tx_map.Check_Capacity(MAP_ENTRIES_PER_TABLE);
    for (int i = 0; i < tx_map.Row_Count(); ++i) {
        const Table_Row row = tx_map.Row(i);
        const int frame = Map_Frame(row, n);
        if (frame < 0 || frame >= t.tx_count)
            continue;
        Reg_Map_Rec& m = t.tx_map[static_cast<std::size_t>(t.tx_map_count)];
        m.Register_Index = static_cast<uint32_t>(row.Tolerant_Required(n.map_index, 100));
        const int send = row.Tolerant(n.luntar ? QStringLiteral("Write_J1939") : QStringLiteral("Send_on_Write"), 0);
        m.Frame_Index = static_cast<uint32_t>(frame) | (send == 1 ? TX_MAP_SEND_ON_WRITE : 0u);
        uint32_t hi, lo;
        const QString hi_name = QStringLiteral("Byte_HiPart");
        const QString lo_name = QStringLiteral("Byte_LoPart");
        if (!n.luntar || (row.Has(hi_name) && row.Has(lo_name))) {
            hi = static_cast<uint32_t>(row.Tolerant(hi_name, 0));
            lo = static_cast<uint32_t>(row.Tolerant(lo_name, 0));
        } else {
            const uint32_t p = static_cast<uint32_t>(row.Tolerant(QStringLiteral("PosComp"), 0));
            hi = (p >> 4) & 15u;
            lo = p & 15u;
        }
        const uint32_t offset = t.tx_frames[static_cast<std::size_t>(frame)].Data_Offset;
        m.High_Position = Map_Position(offset, hi);
        m.Low_Position = Map_Position(offset, lo);
        ++t.tx_map_count;
    }
}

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

Frame_Map_Images Compile_Frame_Map_Bank(int model, const Project_Paths& paths)
{
    const Names n = Names_For(model);
    Par_Daskel par = Init_Par_Daskel();
    Tables t;

    Read_ParGen_Luntar(par, Par_Gen_File::Load(paths.ParGen, Root_Rule::First_Node), n);
    Read_J1939_Frames_Luntar(t, Table_File::Load(paths.J1939_Receive, Root_Rule::First_Node),
                             Table_File::Load(paths.J1939_Transmit, Root_Rule::First_Node), n);
    Read_Reg_Maps_Luntar(t, Table_File::Load(paths.Define_J1939_Rec, Root_Rule::First_Node),
                         Table_File::Load(paths.Define_J1939_Tra, Root_Rule::First_Node), n);

    par.Num_Rx_Frames = static_cast<uint32_t>(t.rx_count);
    par.Num_Tx_Frames = static_cast<uint32_t>(t.tx_count);
    par.Num_Rx_Map = static_cast<uint32_t>(t.rx_map_count);
    par.Num_Tx_Map = static_cast<uint32_t>(t.tx_map_count);
    Set_Addresses(par, BANK_ADDRESSES);

    Frame_Map_Images out;
    Byte_Image bank(BANK_SIZE);
    const int header_pos = Write_Tables_Luntar(bank, 0, t);
    Write_Param_Header_Daskel(bank, header_pos, par);
    out.bank = bank.Bytes();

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
