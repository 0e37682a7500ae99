// Vendra's bank.bin: the Par_CAN_Family header at image offset 0, then seven tables packed one
// after the other from 2048: J1939 receive frames, J1939 transmit frames, server SDOs read,
// server SDOs written, transmit PDOs, receive PDOs, node-guarding nodes. The device holds the
// image from 0x68000, so each table address in the header is its offset + 0x68000.

#include "compiler/core/compile_error.h"
#include "compiler/core/conversions.h"
#include "compiler/core/param_header.h"
#include "compiler/models/models.h"
#include "compiler/records/can_family_input.h"
#include "compiler/records/can_family_j1939.h"
#include "compiler/records/canopen_tables.h"
#include "compiler/records/par_can_family.h"
#include "ground/model_codes.h"
#include "ground/text_number.h"

#include <algorithm>
#include "project/schema/project_schema.h"

#include <array>

namespace {
// The receive offset list: the data offset of each receive row, for the SDO and PDO entries.
constexpr int RX_OFFSET_LIST_SIZE = 251;

struct Vendra_Compile {
    Par_CAN_Family par = Init_Par_CAN_Family();
    Byte_Image bank = Byte_Image(BANK_BUF_CAPACITY);
    int p = PARAM_HEADER_SIZE; // the next free image offset
    std::array<uint32_t, RX_OFFSET_LIST_SIZE> rx_offsets{};
};

void Read_J1939_Receive(Vendra_Compile& c, const Table_File& rx)
{
    c.par.Table1_Address = static_cast<uint32_t>(c.p);
    rx.Check_Capacity(RX_OFFSET_LIST_SIZE);
    uint32_t running = 0;
    for (int i = 0; i < rx.Row_Count(); ++i) {
        const J1939_Frame_Rec e = Read_CAN_Family_Rx_Row(rx.Row(i), running);
        Check_Room(c.bank, c.p, PACKED_RX_ENTRY_SIZE, rx.Name(), rx.Row_Count(), i);
        c.p = Write_Packed_Rx_Entry(c.bank, c.p, e);
        c.rx_offsets[static_cast<std::size_t>(i)] = e.Data_Offset;
        running += e.Byte_Count;
        ++c.par.Table1_Count;
    }
}

void Read_J1939_Transmit(Vendra_Compile& c, const Table_File& tx)
{
    c.par.Table2_Address = static_cast<uint32_t>(c.p);
    for (int i = 0; i < tx.Row_Count(); ++i) {
        J1939_Frame_Rec e = Read_CAN_Family_Tx_Row(tx.Row(i));
        e.Data_Offset = (8u * static_cast<uint32_t>(i)) & 0xFFFFu;
        Check_Room(c.bank, c.p, PACKED_TX_ENTRY_SIZE, tx.Name(), tx.Row_Count(), i);
        c.p = Write_Packed_Tx_Entry(c.bank, c.p, e);
        ++c.par.Table2_Count;
    }
}

// Stops the compile at a row of f past the rows kept: however many of them the table would
// skip, the file has more rows than the count entries written and the room left for them.
void Check_Kept(const Vendra_Compile& c, const Table_File& f, int i, int entry_size, uint32_t count)
{
    if (i >= f.Rows_Kept())
        throw Compile_Error(Too_Many_Rows_Message(f.Name(), f.Row_Count(),
                                                  static_cast<int>(count) + std::max(0, c.bank.Size() - c.p) / entry_size));
}

// Tables 3 and 4: the rows whose NrPdo names an existing frame of their table.
void Read_Server_SDOs(Vendra_Compile& c, const QString& path, bool written)
{
    uint32_t& count = written ? c.par.Table4_Count : c.par.Table3_Count;
    (written ? c.par.Table4_Address : c.par.Table3_Address) = static_cast<uint32_t>(c.p);
    const int frames = static_cast<int>(written ? c.par.Table2_Count : c.par.Table1_Count);
    if (frames <= 0)
        return;
    const Table_File f = Table_File::Load(path);
    const int size = written ? SDO_WRITE_REC_SIZE : SDO_READ_REC_SIZE;
    for (int i = 0; i < f.Row_Count(); ++i) {
        Check_Kept(c, f, i, size, count);
        const Table_Row row = f.Row(i);
        const int n = SDO_Frame(row);
        if (n < 0 || n >= frames)
            continue;
        SDO_Server_Rec r = Read_SDO_Server_Row(row, written);
        r.Frame_Index = static_cast<uint32_t>(n);
        r.Frame_Data_Offset = written ? (8u * static_cast<uint32_t>(n)) & 0xFFFFu : c.rx_offsets[static_cast<std::size_t>(n)];
        Check_Room(c.bank, c.p, size, f.Name(), f.Row_Count(), static_cast<int>(count));
        c.p = written ? Write_SDO_Write_Rec(c.bank, c.p, r) : Write_SDO_Read_Rec(c.bank, c.p, r);
        ++count;
    }
}

// Tables 5 and 6: the rows with a Frame_J1939 that names an existing frame of their table.
void Read_PDOs(Vendra_Compile& c, const QString& path, bool receive_pdos)
{
    uint32_t& count = receive_pdos ? c.par.Table6_Count : c.par.Table5_Count;
    (receive_pdos ? c.par.Table6_Address : c.par.Table5_Address) = static_cast<uint32_t>(c.p);
    const int frames = static_cast<int>(receive_pdos ? c.par.Table2_Count : c.par.Table1_Count);
    if (frames <= 0)
        return;
    const Table_File f = Table_File::Load(path);
    for (int i = 0; i < f.Row_Count(); ++i) {
        Check_Kept(c, f, i, receive_pdos ? RPDO_REC_SIZE : TPDO_REC_SIZE, count);
        const Table_Row row = f.Row(i);
        const int n = PDO_Frame(row);
        if (n < 0 || n >= frames)
            continue;
        if (receive_pdos) {
            RPDO_Rec r = Read_RPDO_Row(row);
            r.Frame_Data_Offset = (8u * static_cast<uint32_t>(n)) & 0xFFFFu;
            Check_Room(c.bank, c.p, RPDO_REC_SIZE, f.Name(), f.Row_Count(), static_cast<int>(count));
            c.p = Write_RPDO_Rec(c.bank, c.p, r);
        } else {
            TPDO_Rec r = Read_TPDO_Row(row);
            r.Frame_Index = static_cast<uint32_t>(n);
            r.Frame_Data_Offset = c.rx_offsets[static_cast<std::size_t>(n)];
            Check_Room(c.bank, c.p, TPDO_REC_SIZE, f.Name(), f.Row_Count(), static_cast<int>(count));
            c.p = Write_TPDO_Rec(c.bank, c.p, r);
        }
        ++count;
    }
}

void Read_Node_Guarding(Vendra_Compile& c, const QString& path, bool node_guarding)
{
    c.par.Table7_Address = static_cast<uint32_t>(c.p);
    if (!node_guarding)
        return;
    const Table_File f = Table_File::Load_Named(path, CANopen_Table_Schema(CANopen_Table::Node_Guard).root);
    if (!f.Exists())
        return;
    if (!f.Has_Root())
        throw Compile_Error(f.Missing_Root_Message());
    for (int i = 0; i < f.Row_Count(); ++i) {
        const Node_Guard_Rec r = Read_Node_Guard_Row(f.Row(i));
        Check_Room(c.bank, c.p, NODE_GUARD_REC_SIZE, f.Name(), f.Row_Count(), i);
        c.p = Write_Node_Guard_Rec(c.bank, c.p, r);
        ++c.par.Table7_Count;
    }
}

// One SDO-client or node-guarding frame identifier from row k, or its default when the file
// has no such root or row, or the row lacks a part or holds a part that is not a number.
uint32_t Frame_Id(const Table_File& f, int k, bool with_priority)
{
    if (!f.Has_Root() || k >= f.Row_Count())
        return Default_Frame_Id(k);
    const Table_Row row = f.Row(k);
    int part[4] = {0, 0, 0, 0}; // Priority, DataPage, PGN, SA
    // Both frame tables have the same columns.
    const QStringList& names = CANopen_Table_Schema(CANopen_Table::SDO_Client).attributes;
    for (int i = with_priority ? FRAMES_COL_PRIORITY : FRAMES_COL_DATA_PAGE; i <= FRAMES_COL_SA; ++i) {
        const QString& name = names.at(i);
        if (!row.Has(name) || !Try_Str_To_Int(row.Text(name), part[i]))
            return Default_Frame_Id(k);
    }
    return with_priority ? J1939_Transmit_Id(part[0], part[1], part[2], part[3])
                         : J1939_Receive_Id(part[1], part[2], part[3]);
}

void Read_ParGen_Vendra(Par_CAN_Family& par, const Par_Gen_File& f, const Project_Files& paths)
{
    const auto u = [](int v) { return static_cast<uint32_t>(v); };
    par.J1939_Baud_Rate = J1939_Rate_Table(f.Guarded(ParGen_Name::J1939_BAUDRATE, 5));
    par.J1939_TimeOut_ms = u(f.Guarded(ParGen_Name::J1939_TIMEOUT, 0)) * 1000u;
    par.Peer_To_Peer = f.Switch(ParGen_Name::J1939_PEER_TO_PEER) ? 1u : 0u;
    par.J1939_Device_Address = u(f.Guarded(ParGen_Name::J1939_Device_ID, 0));
    par.CANopen_Node_ID = u(f.Guarded(ParGen_Name::CANopen_ID, 5));
    par.Second_Bus_Baud_Rate = J1939_Rate_Table(f.Guarded(ParGen_Name::CANopen_Baud, 8));
    par.CANopen_Switches = 0;
    const std::pair<const char*, uint32_t> switches[] = {
        {ParGen_Name::CANopen_Set_Operational, CANOPEN_SET_OPERATIONAL}, {ParGen_Name::CANopen_Net_Operational, CANOPEN_NET_OPERATIONAL},
        {ParGen_Name::CANopen_En_SDO_Client, CANOPEN_EN_SDO_CLIENT},     {ParGen_Name::CANopen_En_NodeGuard, CANOPEN_EN_NODE_GUARD},
        {ParGen_Name::CANopen_NG_Send_Frames, CANOPEN_NG_SEND_FRAMES},
    };
    for (const auto& [name, bit] : switches) {
        if (f.Switch(QLatin1String(name)))
            par.CANopen_Switches |= bit;
    }
    par.Network_Start_Delay_ms = u(f.Guarded(ParGen_Name::CANopen_Delay, 10)) * 1000u;
    par.SDO_Client_TimeOut = u(f.Guarded(ParGen_Name::CANopen_SDO_Client_TimeOut, 10000));
    par.Node_State_Send_Period = u(f.Guarded(ParGen_Name::CANopen_NG_Time_Send_Frames, 1000));

    // Read request, read answer (with priority), write requests 1/2 and 2/2, write answer
    // (with priority).
    const Table_File client = Table_File::Load_Named(paths.Path(Project_File::SDO_Client), CANopen_Table_Schema(CANopen_Table::SDO_Client).root);
    const bool client_priority[CAN_FAMILY_FRAME_IDS] = {false, true, false, false, true};
    for (int k = 0; k < CAN_FAMILY_FRAME_IDS; ++k)
        par.*CAN_FAMILY_SDO_CLIENT_ID[k] = Frame_Id(client, k, client_priority[k]);
    const Table_File guard = Table_File::Load_Named(paths.Path(Project_File::NodeGuard_J1939), CANopen_Table_Schema(CANopen_Table::Node_Guard_J1939).root);
    for (int k = 0; k < CAN_FAMILY_FRAME_IDS; ++k)
        par.*CAN_FAMILY_NODE_GUARD_ID[k] = Frame_Id(guard, k, true);
}
} // namespace

QList<Bank_File> Compile_Bank_Vendra(const Project_Files& paths)
{
    Vendra_Compile c;

    const Par_Gen_File pargen = Par_Gen_File::Load(paths.Path(Project_File::ParGen));
    const bool node_guarding = pargen.Exists() && pargen.Switch(ParGen_Name::CANopen_En_NodeGuard);

    Read_J1939_Receive(c, Table_File::Load(paths.Path(Project_File::J1939_Receive)));
    Read_J1939_Transmit(c, Table_File::Load(paths.Path(Project_File::J1939_Transmit)));
    Read_Server_SDOs(c, paths.Path(Project_File::SDO_Server_Read), false);
    Read_Server_SDOs(c, paths.Path(Project_File::SDO_Server_Write), true);
    Read_PDOs(c, paths.Path(Project_File::CANopen_TPDO), false);
    Read_PDOs(c, paths.Path(Project_File::CANopen_RPDO), true);
    Read_Node_Guarding(c, paths.Path(Project_File::NodeGuard), node_guarding);

    // The table addresses are device addresses, with or without a general-parameters file.
    for (auto address : CAN_FAMILY_TABLE_ADDRESS)
        c.par.*address += CAN_FAMILY_HEADER_ADDRESS;
    if (pargen.Exists())
        Read_ParGen_Vendra(c.par, pargen, paths);

    Write_Param_Header_CAN_Family(c.bank, 0, c.par);
    return {{Bank_File_Name(Bank_Image::Bank), c.bank.Left(c.p)}};
}
