// Daskel Modbus TCP master image: bank1.bin (the Par_Daskel header and 960 request entries)
// and bank2.bin (512 receive and 512 transmit frame entries, then 128 DM1 alarm entries).

#include "compiler/core/compile_error.h"
#include "compiler/core/conversions.h"
#include "compiler/core/param_header.h"
#include "compiler/models/models.h"
#include "compiler/records/daskel_tables.h"
#include "compiler/records/j1939_frame_rows.h"
#include "compiler/records/master_frame_rec.h"
#include "compiler/records/par_daskel.h"
#include "project/schema/project_schema.h"
#include "ground/text_number.h"
#include "ground/model_codes.h"

#include <vector>

namespace {
// Builds the two Daskel images from the general parameters, three Modbus TCP request files, the
// J1939 receive and transmit tables and the DM1 alarm table. Compile_Bank_Daskel reads the general
// parameters first, because their switches decide whether the DM1 request file and the alarm table
// are read, and their timeout goes into each receive entry that asks for one. Every table is
// gathered into a Daskel_Tables before any byte is written. Both images have fixed sizes, so slots
// no row fills are written as default-constructed or cleared entries.
constexpr int REQUESTS_IN_IMAGE = 960;
constexpr int FRAMES_PER_DIRECTION = 512;
constexpr int DM1_ALARMS = 128;
// bank1 holds the header followed by every request slot, used or not.
constexpr int BANK1_SIZE = PARAM_HEADER_SIZE + REQUESTS_IN_IMAGE * MODBUS_TCP_REQ_REC_SIZE; // 32768
constexpr int BANK2_TX_FRAMES = FRAMES_PER_DIRECTION * J1939_MASTER_FRAME_REC_SIZE;       // 0x4000
constexpr int BANK2_DM1 = 2 * BANK2_TX_FRAMES;                                            // 0x8000
constexpr int BANK2_SIZE = BANK2_DM1 + DM1_ALARMS * DM1_ALARM_REC_SIZE;                   // 0x8800
constexpr uint32_t DM1_TABLE_ADDRESS = 0x60000;
// DM1 request and alarm positions are shifted by this so they land in the last
// NUM_DM1_BYTES_Daskel bytes of the data area: a position of 5 becomes 1905.
constexpr int DM1_AREA_START = NUM_DATA_BYTES_Daskel - NUM_DM1_BYTES_Daskel; // 1900

// requests grows as the files are read, up to REQUESTS_IN_IMAGE; the frame and alarm vectors are
// given their full sizes in Compile_Bank_Daskel and filled by row index.
struct Daskel_Tables {
    std::vector<Modbus_TCP_Req_Rec> requests;
    std::vector<J1939_Master_Frame_Rec> rx_frames, tx_frames;
    std::vector<DM1_Alarm_Rec> alarms;
    uint32_t rx_time_out_ms = 0; // J1939_TIMEOUT x 1000, for the receive entries
};

using Image_Word::U;

void Read_ParGen_Daskel(Par_Daskel& par, Daskel_Tables& t, const Par_Gen_File& f)
{
    // Set before the existence check, so these hold with or without a general-parameters file;
    // when the file is missing, everything below keeps Init_Par_Daskel's value and rx_time_out_ms
    // stays 0.
    par.Daskel_Byte_1 = 1;
    par.Daskel_Byte_2 = 0;
    par.Daskel_Byte_3 = 0;
    par.Daskel_Byte_4 = 16;
    par.Data_Area_Size_1 = NUM_DATA_BYTES_Daskel;
    par.Data_Area_Size_2 = NUM_DATA_BYTES_Daskel;
    if (!f.Exists())
        return;

    par.J1939_Baud_Rate = J1939_Rate_Table(f.Guarded(ParGen_Name::J1939_BAUDRATE, 5));
    // Default 5 seconds, stored as 5000 ms in the tables rather than the header, since only
    // receive rows marked for deletion take it.
    t.rx_time_out_ms = U(f.Guarded(ParGen_Name::J1939_TIMEOUT, 5)) * 1000u;
    // Switches is rebuilt from nothing, so any bits from Init_Par_Daskel are dropped when the file
    // exists.
    par.Switches = 0;
    if (f.Switch(ParGen_Name::J1939_PEER_TO_PEER))
        par.Switches |= PAR_DASKEL_PEER_TO_PEER;
    par.J1939_Device_Address = U(f.Guarded(ParGen_Name::J1939_Device_ID, 1));
    if (f.Switch(ParGen_Name::J1939_Send_DM1))
        par.Switches |= PAR_DASKEL_SEND_DM1;
    // The failure count: 1 when its text is not a number, 0 when the element is missing.
    const QString fails = ParGen_Name::J1939_SSF_Num_Fails;
    par.SSF_Num_Fails = f.Switch(ParGen_Name::J1939_Stop_Send_Frames) ? (f.Has(fails) ? U(f.Guarded(fails, 1)) : 0u) : 0u;

    namespace N = ParGen_Name;
    const int ip_def[4] = {192, 168, 0, 10};
    const int sm_def[4] = {255, 255, 255, 0};
    const int gat_def[4] = {192, 168, 0, 1};
    uint32_t* ip[4] = {&par.IP1, &par.IP2, &par.IP3, &par.IP4};
    uint32_t* sm[4] = {&par.SM1, &par.SM2, &par.SM3, &par.SM4};
    uint32_t* gw[4] = {&par.GW1, &par.GW2, &par.GW3, &par.GW4};
    // Without the gateway switch the GAT elements are never read and every gateway part is 255.
    const bool gateway = f.Switch(N::MODBUS_TCP_MASTER_EN_GAT);
    for (int i = 0; i < 4; ++i) {
        *ip[i] = U(f.Guarded(ParGen_Group_Element(N::MODBUS_TCP_MASTER_IP, i + 1), ip_def[i]));
        *sm[i] = U(f.Guarded(ParGen_Group_Element(N::MODBUS_TCP_MASTER_SM, i + 1), sm_def[i]));
        *gw[i] = gateway ? U(f.Guarded(ParGen_Group_Element(N::MODBUS_TCP_MASTER_GAT, i + 1), gat_def[i])) : 255u;
    }
    // The same port value, 502 by default, goes into both header fields.
    par.TCP_Port = par.TCP_Port_Again = U(f.Guarded(N::MODBUS_TCP_MASTER_Port, 502));
    par.Modbus_TimeOut = U(f.Guarded(N::MODBUS_TCP_MASTER_TimeOut, 1000));
    par.Modbus_Cyclic_Delay = U(f.Guarded(N::MODBUS_TCP_MASTER_CyclicDelay, 100));
}

enum class Request_Kind { Read, DM1_Read, Write };

// Coils and discrete inputs are addressed down to the bit: only their requests carry a bit
// position in the data area.
bool Bit_Function(uint32_t function_code)
{
    // Codes 1, 2, 5 and 15 are the Modbus read coils, read discrete inputs, write single coil and
    // write multiple coils.
    return function_code == 1 || function_code == 2 || function_code == 5 || function_code == 15;
}

// The request editors leave the Start Bit cell of a register row as it stands, mostly empty,
// and an empty cell is bit 0. A register request has no bit position: whatever its cell holds
// reads tolerantly (0 when it is no number). A bit request needs a number or an empty cell.
// A row without the attribute stops the compile with the variant conversion's message, as any
// other request field of that conversion.
uint32_t Request_Start_Bit(const Table_Row& row, const QString& name, uint32_t function_code)
{
    // Checked first, so a missing cell stops the compile the same way for bit and register
    // requests.
    if (!row.Has(name))
        return U(row.Variant(name));
    // For a register request a non-numeric cell gives 0 instead of stopping the compile.
    if (!Bit_Function(function_code))
        return U(row.Tolerant(name, 0));
    // For a bit request a cell that is blank after Trim is bit 0; any other text must pass the
    // variant conversion.
    if (Trim(row.Text(name)).isEmpty())
        return 0;
    return U(row.Variant(name));
}

Modbus_TCP_Req_Rec Read_Request(const Table_Row& row, Request_Kind kind, const QString& file_name)
{
    const bool write = kind == Request_Kind::Write;
    // Each kind has its own attribute list, so every column name is looked up in the list for this
    // row's table.
    const QStringList& names = Modbus_TCP_Table_Schema(write                                ? Modbus_TCP_Table::Write_Request
                                                       : kind == Request_Kind::DM1_Read ? Modbus_TCP_Table::Read_Request_DM1
                                                                                        : Modbus_TCP_Table::Read_Request)
                                   .attributes;
    // The write table has the on-change column the read tables lack.
    const auto a = [&](Modbus_TCP_Write_Column write_col, Modbus_TCP_Read_Column read_col) {
        // Uses the write-table index for write rows and the read-table index for both read kinds,
        // which this lambda treats as having one column order.
        return names.at(write ? static_cast<int>(write_col) : static_cast<int>(read_col));
    };
    Modbus_TCP_Req_Rec r;
    const int position = row.Variant(a(MBW_COL_POSITION, MBR_COL_POSITION));
    // DM1 read positions are moved into the DM1 area, so 12 becomes 1912.
    r.Position = U(kind == Request_Kind::DM1_Read ? position + DM1_AREA_START : position);
    const QString type = row.Required(a(MBW_COL_TYPE, MBR_COL_TYPE));
    const int points = row.Variant(a(MBW_COL_NPOINT, MBR_COL_NPOINT));
    // The function code is worked out before the start bit because Request_Start_Bit depends on
    // it; a write's code also depends on the point count.
    const uint32_t function_code = write ? Daskel_Write_Function(type, points) : Daskel_Read_Function(type);
    r.Start_Bit = Request_Start_Bit(row, a(MBW_COL_START_BIT, MBR_COL_START_BIT), function_code);
    r.Poll_Time = U(row.Variant(a(MBW_COL_POLL, MBR_COL_POLL)));
    r.Slave_ID = U(row.Variant(a(MBW_COL_SLAVE, MBR_COL_SLAVE)));
    r.Address = U(row.Variant(a(MBW_COL_ADDRESS, MBR_COL_ADDRESS)));
    r.Num_Points = U(points);
    r.Port = U(row.Tolerant(a(MBW_COL_PORT, MBR_COL_PORT), 502));
    // The row number and file name are passed for IP_Address_Word's message.
    r.IP_Address = IP_Address_Word(row.Required(a(MBW_COL_IP, MBR_COL_IP)),
                                   QStringLiteral("Row %1 of the file \"%2\"").arg(row.Number()).arg(file_name));
    r.Max_Error = U(row.Variant(a(MBW_COL_MAX_ERROR, MBR_COL_MAX_ERROR)));
    r.Function_Code = function_code;
    r.Flags = 0;
    if (write) {
        // Write requests carry no read byte count, and only the write table has the required
        // on-change column, so its index is used only here.
        r.Data_Byte_Count = 0;
        if (row.Flag_Required(names.at(MBW_COL_ON_CHANGE)))
            r.Flags |= TCP_REQ_FLAG_ON_CHANGE;
    } else {
        // The read byte count comes from the function code and point count.
        r.Data_Byte_Count = Daskel_Read_Byte_Count(r.Function_Code, points);
    }
    // Swap is a guarded read, so a missing cell leaves the flag clear.
    if (row.Flag(a(MBW_COL_SWAP, MBR_COL_SWAP)))
        r.Flags |= TCP_REQ_FLAG_SWAP;
    return r;
}

// Appends the file's rows; the three request files share one table of REQUESTS_IN_IMAGE entries.
void Read_Request_File(Daskel_Tables& t, const Table_File& file, Request_Kind kind)
{
    const int before = static_cast<int>(t.requests.size());
    // Checked against the whole file before any row is read, counting the rows already taken: 900
    // read requests plus a 70-row write file make 970, over 960, and stop the compile.
    if (before + file.Row_Count() > REQUESTS_IN_IMAGE)
        throw Compile_Error(QStringLiteral("The file \"%1\" has %2 rows; with the %3 requests of the files before it, "
                                           "the request table holds at most %4")
                                .arg(file.Name())
                                .arg(file.Row_Count())
                                .arg(before)
                                .arg(REQUESTS_IN_IMAGE));
    for (int i = 0; i < file.Row_Count(); ++i)
        t.requests.push_back(Read_Request(file.Row(i), kind, file.Name()));
}

void Read_Modbus_TCP_Req(Par_Daskel& par, Daskel_Tables& t, const Project_Files& p)
{
    Read_Request_File(t, Table_File::Load(p.Path(Project_File::Modbus_Read_Req)), Request_Kind::Read);
    // Counted before the DM1 reads, so Num_Read_Requests covers only the plain read file; DM1 read
    // requests sit between those and the writes and count only in Num_Modbus_Requests.
    par.Num_Read_Requests = U(static_cast<int>(t.requests.size()));
    // Depends on the Send_DM1 switch from Read_ParGen_Daskel, which must run first.
    if (par.Switches & PAR_DASKEL_SEND_DM1)
        Read_Request_File(t, Table_File::Load(p.Path(Project_File::Modbus_Read_Req_DM1)), Request_Kind::DM1_Read);
    Read_Request_File(t, Table_File::Load(p.Path(Project_File::Modbus_Write_Req)), Request_Kind::Write);
    par.Num_Modbus_Requests = U(static_cast<int>(t.requests.size()));
}

void Read_J1939_Frames_Daskel(Par_Daskel& par, Daskel_Tables& t, const Table_File& rx, const Table_File& tx)
{
    const bool peer_to_peer = par.Switches & PAR_DASKEL_PEER_TO_PEER;
    rx.Check_Capacity(FRAMES_PER_DIRECTION);
    uint32_t sum = 0;
    for (int i = 0; i < rx.Row_Count(); ++i) {
        const Table_Row row = rx.Row(i);
        J1939_Master_Frame_Rec e = Cleared_Master_Frame(0);
        const J1939_Frame_Names& n = J1939_Frame_Names_For(Naming::Common);
        // In peer-to-peer mode the source cell is ignored and 0 is used.
        const int source = peer_to_peer ? 0 : row.Tolerant(n.rx_source, 0);
        e.Identifier = J1939_Receive_Id(row.Tolerant(n.rx_dp, 0), row.Tolerant(n.rx_pgn, 0), source);
        e.Send_Period = 0;
        // Only an exact "Y" counts; "y" or "Yes" leaves the entry without a timeout, and the same
        // holds for the multi-frame cell below.
        e.Time_Out = row.Text(n.rx_delete) == QLatin1String("Y") ? t.rx_time_out_ms : 0u;
        const bool transport = row.Text(n.rx_multi) == QLatin1String("Y");
        // Transport-protocol rows take start and count as given, 0 when missing.
        if (transport) {
            e.Start_Byte = U(row.Tolerant(n.rx_start, 0)) & 0xFFFFu;
            e.Byte_Count = U(row.Tolerant(n.rx_nbytes, 0)) & 0xFFFFu;
        } else {
            // -1 marks a missing cell; when start or count is -1 the entry covers the whole 8-byte
            // frame from byte 0, so start 2 with no count gives start 0 and count 8.
            const int start = row.Tolerant(n.rx_start, -1);
            const int count = row.Tolerant(n.rx_nbytes, -1);
            const bool whole_frame = start == -1 || count == -1;
            e.Start_Byte = whole_frame ? 0u : U(start) & 0xFFFFu;
            e.Byte_Count = whole_frame ? 8u : U(count) & 0xFFFFu;
        }
        e.Transport_Protocol = transport ? 1 : 0;
        e.Flags = 0;
        // Receive data is packed back to back in row order; the sum keeps running past 16 bits,
        // but each stored offset keeps only its low 16.
        e.Data_Offset = sum & 0xFFFFu;
        sum += e.Byte_Count;
        t.rx_frames[static_cast<std::size_t>(i)] = e;
    }

    tx.Check_Capacity(FRAMES_PER_DIRECTION);
    sum = 0;
    for (int i = 0; i < tx.Row_Count(); ++i) {
        // Identifier parts are read with Master_Tx_Id_Parts::Strict, and the reader gets the
        // running sum of earlier transmit byte counts, which restarts at 0.
        const J1939_Master_Frame_Rec e = Read_Master_Tx_Frame(tx.Row(i), Master_Tx_Id_Parts::Strict, sum);
        sum += e.Byte_Count;
        t.tx_frames[static_cast<std::size_t>(i)] = e;
    }
    // The header counts are the files' row counts, already held to 512 by Check_Capacity.
    par.Num_Rx_Frames = U(rx.Row_Count());
    par.Num_Tx_Frames = U(tx.Row_Count());
}

void Read_DM1_Alarms(Par_Daskel& par, Daskel_Tables& t, const QString& path)
{
    // The table address is written even when DM1 is off; in that case the count stays 0 and the
    // file is never loaded.
    par.DM1_Table_Address = DM1_TABLE_ADDRESS;
    par.Num_DM1_Alarms = 0;
    if (!(par.Switches & PAR_DASKEL_SEND_DM1))
        return;
    const Table_File f = Table_File::Load(path);
    f.Check_Capacity(DM1_ALARMS);
    const QStringList& n = Modbus_TCP_Table_Schema(Modbus_TCP_Table::DM1_Alarms).attributes;
    for (int i = 0; i < f.Row_Count(); ++i) {
        const Table_Row row = f.Row(i);
        DM1_Alarm_Rec a;
        // Alarm positions are relative to the DM1 area, like the DM1 read requests.
        a.Position = U(row.Variant(n.at(DM1_COL_POSITION)) + DM1_AREA_START);
        // A row without the bit attribute stops the compile, since this is an unguarded read; 0 is
        // the default Tolerant_Required applies otherwise.
        a.Bit_Pos = U(row.Tolerant_Required(n.at(DM1_COL_BIT), 0));
        const int spn = row.Variant(n.at(DM1_COL_SPN));
        const int fmi = row.Variant(n.at(DM1_COL_FMI));
        const int cm = row.Variant(n.at(DM1_COL_CM));
        const int ver_cm = row.Variant(n.at(DM1_COL_VER_CM));
        a.DTC = DM1_DTC_Word(U(spn), U(fmi), cm, ver_cm);
        a.MIL = U(row.Variant(n.at(DM1_COL_MIL)));
        a.RSL = U(row.Variant(n.at(DM1_COL_RSL)));
        a.AWL = U(row.Variant(n.at(DM1_COL_AWL)));
        a.PL = U(row.Variant(n.at(DM1_COL_PL)));
        a.FMIL = U(row.Variant(n.at(DM1_COL_FMIL)));
        a.FRSL = U(row.Variant(n.at(DM1_COL_FRSL)));
        a.FAWL = U(row.Variant(n.at(DM1_COL_FAWL)));
        a.FPL = U(row.Variant(n.at(DM1_COL_FPL)));
        t.alarms[static_cast<std::size_t>(i)] = a;
    }
    par.Num_DM1_Alarms = U(f.Row_Count());
}
} // namespace

QList<Bank_File> Compile_Bank_Daskel(const Project_Files& p)
{
    Par_Daskel par = Init_Par_Daskel();
    Daskel_Tables t;
    t.requests.reserve(REQUESTS_IN_IMAGE);
    // Unused receive slots are cleared frames with no flags, while unused transmit slots carry
    // MASTER_TX_FLAG_FRAME.
    t.rx_frames.assign(FRAMES_PER_DIRECTION, Cleared_Master_Frame(0));
    t.tx_frames.assign(FRAMES_PER_DIRECTION, Cleared_Master_Frame(MASTER_TX_FLAG_FRAME));
    t.alarms.assign(DM1_ALARMS, DM1_Alarm_Rec());

    // Must run first, because the switches and receive timeout it sets are read by the request,
    // frame and alarm readers.
    Read_ParGen_Daskel(par, t, Par_Gen_File::Load(p.Path(Project_File::ParGen)));
    Read_Modbus_TCP_Req(par, t, p);
    Read_J1939_Frames_Daskel(par, t, Table_File::Load(p.Path(Project_File::J1939_Receive)),
                             Table_File::Load(p.Path(Project_File::J1939_Transmit)));
    Read_DM1_Alarms(par, t, p.Path(Project_File::Define_Alarms_DM1));

    Byte_Image bank1(BANK1_SIZE);
    int pos = Write_Param_Header_Daskel(bank1, 0, par);
    // All 960 slots are written; those past the requests read are default-constructed records.
    for (int i = 0; i < REQUESTS_IN_IMAGE; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        pos = Write_Modbus_TCP_Req_Rec(bank1, pos, k < t.requests.size() ? t.requests[k] : Modbus_TCP_Req_Rec());
    }

    Byte_Image bank2(BANK2_SIZE);
    // bank2 holds receive frames from 0, transmit frames from BANK2_TX_FRAMES and DM1 alarms from
    // BANK2_DM1, each table at its full size.
    pos = 0;
    for (const J1939_Master_Frame_Rec& e : t.rx_frames)
        pos = Write_J1939_Master_Frame_Rec(bank2, pos, e);
    for (const J1939_Master_Frame_Rec& e : t.tx_frames)
        pos = Write_J1939_Master_Frame_Rec(bank2, pos, e);
    for (const DM1_Alarm_Rec& a : t.alarms)
        pos = Write_DM1_Alarm_Rec(bank2, pos, a);

    return {{Bank_File_Name(Bank_Image::Bank1), bank1.Bytes()}, {Bank_File_Name(Bank_Image::Bank2), bank2.Bytes()}};
}
