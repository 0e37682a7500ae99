// Kalvo Modbus RTU master image: bank1.bin (the Par_Kalvo header and the 2048-byte
// default-values area) and bank2.bin, laid out for device address 0x50000: the used receive
// and transmit frame entries, the write and read request entries and the register/status map
// entries, packed one after the other.

#include "compiler/core/compile_error.h"
#include "compiler/core/conversions.h"
#include "compiler/core/param_header.h"
#include "compiler/models/models.h"
#include "compiler/records/kalvo_records.h"
#include "compiler/records/master_frame_rec.h"
#include "compiler/records/j1939_frame_rows.h"
#include "ground/model_codes.h"
#include "ground/text_number.h"
#include "project/schema/project_schema.h"

#include <vector>

namespace {
// The receive and transmit frames share one table of 1024 entries, so the receive rows reduce the
// room left for transmit rows.
constexpr int FRAME_ENTRIES = 1024;     // receive plus transmit
constexpr int REQUEST_ENTRIES = 1024;   // write plus read
constexpr int DEFAULT_VALUES_SIZE = 2048;
// 2048 bytes of header followed by 2048 bytes of default values.
constexpr int BANK1_SIZE = PARAM_HEADER_SIZE + DEFAULT_VALUES_SIZE; // 4096
// The largest bank2.bin size that Read_Modbus_Req_Kalvo accepts; the total of frame, request and
// map bytes is checked against it.
constexpr int BANK2_CAPACITY = 100000;

using Image_Word::U;

// map_text is kept until all requests are read, because map addresses start only after the last
// request entry; register_kind tells Parse_Regs_Status_Map whether the points are registers or
// bits.
struct Request {
    Modbus_Req_Rec rec;
    QString map_text;
    bool register_kind = true;
};

struct Kalvo_Tables {
    std::vector<J1939_Master_Frame_Rec> frames; // receive entries, then transmit entries
    std::vector<Request> requests;              // write requests, then read requests
    std::vector<Reg_Status_Def> map;
    // Filled with 0xFF, so any byte that no transmit row sets stays 0xFF in bank1.bin.
    QByteArray default_values = QByteArray(DEFAULT_VALUES_SIZE, static_cast<char>(0xFF));
};

void Read_ParGen_Kalvo(Par_Kalvo& par, const Par_Gen_File& f)
{
    // Without a general-parameters file, the header keeps its initial values, including the
    // peer-to-peer switch and the timeout that the frame reader uses.
    if (!f.Exists())
        return;
    par.J1939_Baud_Rate = par.J1939_Baud_Rate_Again = J1939_Rate_Table(f.Guarded(ParGen_Name::J1939_BAUDRATE, 5));
    par.J1939_TimeOut_ms = U(f.Guarded(ParGen_Name::J1939_TIMEOUT, 5)) * 1000u;
    par.Switches = f.Switch(ParGen_Name::J1939_PEER_TO_PEER) ? PAR_KALVO_PEER_TO_PEER : 0u;
    par.J1939_Device_Address = U(f.Guarded(ParGen_Name::J1939_Device_ID, 1));
    par.Serial_Baud_Rate = Serial_Rate_Table(f.Guarded(ParGen_Name::MODBUS_MASTER_BAUDRATE, 7));
    const int parity = f.Guarded(ParGen_Name::MODBUS_MASTER_PARITY, 0);
    // A parity setting of 1 is stored as 3 and any other value as read; a stop-bit setting of 1 is
    // stored as 2, and anything else as 0.
    par.Parity = parity == 1 ? 3u : U(parity);
    par.Stop_Bits = f.Guarded(ParGen_Name::MODBUS_MASTER_STOPBITS, 0) == 1 ? 2u : 0u;
    par.Modbus_TimeOut = U(f.Guarded(ParGen_Name::MODBUS_MASTER_TimeOut, 1000));
    par.Cyclic_Delay = U(f.Guarded(ParGen_Name::MODBUS_MASTER_CyclicDelay, 100));
}

void Read_J1939_Frames_Kalvo(Par_Kalvo& par, Kalvo_Tables& t, const Table_File& rx, const Table_File& tx)
{
    const J1939_Frame_Names& n = J1939_Frame_Names_For(Naming::Common);
    // This reads the switches and the timeout from par, so Read_ParGen_Kalvo must run first.
    const bool peer_to_peer = par.Switches & PAR_KALVO_PEER_TO_PEER;
    rx.Check_Capacity(FRAME_ENTRIES);
    uint32_t sum = 0;
    for (int i = 0; i < rx.Row_Count(); ++i) {
        const Table_Row row = rx.Row(i);
        J1939_Master_Frame_Rec e = Cleared_Master_Frame(0);
        const int data_page = row.Tolerant_Required(n.rx_dp, 0);
        const int pgn = row.Tolerant_Required(n.rx_pgn, 0);
        // In peer-to-peer mode the source column is not read and the identifier always uses source
        // 0.
        const int source = peer_to_peer ? 0 : row.Tolerant_Required(n.rx_source, 0);
        e.Identifier = J1939_Receive_Id(data_page, pgn, source);
        e.Send_Period = 0xFFFFFFFFu;
        // Only rows marked "Y" in the delete column get the J1939 timeout; the others get 0.
        e.Time_Out = row.Text(n.rx_delete) == QLatin1String("Y") ? par.J1939_TimeOut_ms : 0u;
        const bool transport = row.Text(n.rx_multi) == QLatin1String("Y");
        e.Transport_Protocol = transport ? 1 : 0;
        if (transport) {
            e.Start_Byte = U(row.Tolerant(n.rx_start, 0)) & 0xFFFFu;
            e.Byte_Count = U(row.Tolerant(n.rx_nbytes, 0)) & 0xFFFFu;
        } else {
            const int start = row.Tolerant(n.rx_start, -1);
            const int count = row.Tolerant(n.rx_nbytes, -1);
            // Without transport, a missing start or count makes the entry take the whole 8-byte
            // frame: a start of 2 with no count gives start 0 and count 8.
            const bool whole_frame = start == -1 || count == -1;
            e.Start_Byte = whole_frame ? 0u : U(start) & 0xFFFFu;
            e.Byte_Count = whole_frame ? 8u : U(count) & 0xFFFFu;
        }
        // Receive data is packed one frame after another: byte counts 8 and 3 give offsets 0 and
        // 8, and a total of 11.
        e.Data_Offset = sum & 0xFFFFu;
        sum += e.Byte_Count;
        t.frames.push_back(e);
    }
    par.Num_Rx_Frames = U(rx.Row_Count());
    par.Rx_Frames_Address = KALVO_BANK2_ADDRESS;
    par.Rx_Data_Total = sum;
    // The transmit frame entries follow the receive frame entries: with 4 receive frames they
    // start 4 × J1939_MASTER_FRAME_REC_SIZE bytes past KALVO_BANK2_ADDRESS.
    par.Tx_Frames_Address = par.Rx_Frames_Address + U(J1939_MASTER_FRAME_REC_SIZE) * par.Num_Rx_Frames;

    // This is checked only after the receive rows are read, because the limit applies to both
    // files together.
    if (rx.Row_Count() + tx.Row_Count() > FRAME_ENTRIES)
        throw Compile_Error(QStringLiteral("The file \"%1\" has %2 rows; with the %3 receive frames, the frame table "
                                           "holds at most %4")
                                .arg(tx.Name())
                                .arg(tx.Row_Count())
                                .arg(rx.Row_Count())
                                .arg(FRAME_ENTRIES));
    // Transmit data has its own running offset, which also places the default values.
    sum = 0;
    for (int i = 0; i < tx.Row_Count(); ++i) {
        const Table_Row row = tx.Row(i);
        const J1939_Master_Frame_Rec e = Read_Master_Tx_Frame(row, Master_Tx_Id_Parts::Tolerant_Required, sum);
        const int count = row.Tolerant(n.tx_num_byte, 8);
        // The default values are written at the current sum, which is the sum of the byte counts
        // of the earlier transmit frames: after frames of 8 and 4 bytes they start at byte 12.
        const QByteArray values = Parse_Default_Values(Trim(row.Text(n.tx_default_values)), count);
        if (!values.isEmpty()) {
            if (sum + static_cast<uint32_t>(values.size()) > static_cast<uint32_t>(DEFAULT_VALUES_SIZE))
                throw Compile_Error(QStringLiteral("Row %1 of the file \"%2\": its default values would end after byte %3; "
                                                   "the default-values area holds %4 bytes")
                                        .arg(row.Number())
                                        .arg(tx.Name())
                                        .arg(sum + static_cast<uint32_t>(values.size()))
                                        .arg(DEFAULT_VALUES_SIZE));
            // The replacement keeps the area at 2048 bytes, since the check above ensures the
            // values end inside it.
            t.default_values.replace(static_cast<int>(sum), static_cast<int>(values.size()), values);
        }
        sum += e.Byte_Count;
        t.frames.push_back(e);
    }
    par.Num_Tx_Frames = U(tx.Row_Count());
    par.Tx_Data_Total = sum;
    // The write request entries follow the last transmit frame entry.
    par.Write_Requests_Address = par.Tx_Frames_Address + U(J1939_MASTER_FRAME_REC_SIZE) * par.Num_Tx_Frames;
}

Request Read_Request(const Table_Row& row, bool write)
{
    const QStringList& names
        = Modbus_RTU_Table_Schema(write ? Modbus_RTU_Table::Write_Request : Modbus_RTU_Table::Read_Request).attributes;
    // The write table has the two flag columns the read table lacks.
    const auto a = [&](Modbus_RTU_Write_Column write_col, Modbus_RTU_Read_Column read_col) {
        // Picks the column from whichever table is being read; the two enums give each column's
        // index in its own schema.
        return names.at(write ? static_cast<int>(write_col) : static_cast<int>(read_col));
    };
    Request r;
    r.rec.Slave_ID = U(row.Variant(a(RTUW_COL_SLAVE, RTUR_COL_SLAVE)));
    r.rec.Address = U(row.Variant(a(RTUW_COL_ADDRESS, RTUR_COL_ADDRESS)));
    // The point count is kept to 16 bits before it sizes the map.
    r.rec.Num_Points = U(row.Variant(a(RTUW_COL_NPOINT, RTUR_COL_NPOINT))) & 0xFFFFu;
    const QString type = row.Required(a(RTUW_COL_TYPE, RTUR_COL_TYPE));
    const int points = static_cast<int>(r.rec.Num_Points);
    r.rec.Function_Code = write ? Kalvo_Write_Function(type, points) : Kalvo_Read_Function(type);
    r.rec.Flags = 0;
    if (write) {
        if (row.Text(names.at(RTUW_COL_ON_CHANGE)) == QLatin1String("Y"))
            r.rec.Flags |= KALVO_REQ_FLAG_ON_CHANGE;
        if (row.Text(names.at(RTUW_COL_ON_CMD)) == QLatin1String("Y"))
            r.rec.Flags |= KALVO_REQ_FLAG_ON_CMD;
    }
    r.rec.Poll_Time = U(row.Variant(a(RTUW_COL_POLL, RTUR_COL_POLL)));
    r.rec.Max_Error = U(row.Variant(a(RTUW_COL_MAX_ERROR, RTUR_COL_MAX_ERROR)));
    r.map_text = row.Required(a(RTUW_COL_MAP, RTUR_COL_MAP));
    const uint32_t fc = r.rec.Function_Code;
    // Modbus function codes 5 and 15 write coils, and 1 and 2 read coils or discrete inputs, so
    // those requests map bits; every other code maps registers.
    r.register_kind = write ? (fc != 5 && fc != 15) : (fc != 1 && fc != 2);
    return r;
}

void Read_Modbus_Req_Kalvo(Par_Kalvo& par, Kalvo_Tables& t, const Table_File& wr, const Table_File& rd)
{
    wr.Check_Capacity(REQUEST_ENTRIES);
    for (int i = 0; i < wr.Row_Count(); ++i)
        t.requests.push_back(Read_Request(wr.Row(i), true));
    par.Num_Write_Requests = U(wr.Row_Count());
    // The read request entries follow the write request entries.
    par.Read_Requests_Address = par.Write_Requests_Address + U(MODBUS_REQ_REC_SIZE) * par.Num_Write_Requests;

    if (wr.Row_Count() + rd.Row_Count() > REQUEST_ENTRIES)
        throw Compile_Error(QStringLiteral("The file \"%1\" has %2 rows; with the %3 write requests, the request table "
                                           "holds at most %4")
                                .arg(rd.Name())
                                .arg(rd.Row_Count())
                                .arg(wr.Row_Count())
                                .arg(REQUEST_ENTRIES));
    for (int i = 0; i < rd.Row_Count(); ++i)
        t.requests.push_back(Read_Request(rd.Row(i), false));
    par.Num_Read_Requests = U(rd.Row_Count());

    // Every request owns exactly NPoint map entries; they follow the request entries.
    int64_t points = 0;
    for (const Request& r : t.requests)
        points += r.rec.Num_Points;
    const int64_t bank2 = int64_t(J1939_MASTER_FRAME_REC_SIZE) * int64_t(t.frames.size())
        + int64_t(MODBUS_REQ_REC_SIZE) * int64_t(t.requests.size()) + int64_t(REG_STATUS_DEF_SIZE) * points;
    if (bank2 > BANK2_CAPACITY)
        throw Compile_Error(QStringLiteral("The files \"%1\" and \"%2\" map %3 points; with them bank2.bin would have %4 "
                                           "bytes, and it holds at most %5")
                                .arg(wr.Name(), rd.Name())
                                .arg(points)
                                .arg(bank2)
                                .arg(BANK2_CAPACITY));
    t.map.reserve(static_cast<std::size_t>(points));
    // The map entries start after the last read request entry, in the same order as the requests:
    // write requests first.
    uint32_t address = par.Read_Requests_Address + U(MODBUS_REQ_REC_SIZE) * par.Num_Read_Requests;
    for (Request& r : t.requests) {
        r.rec.Map_Address = address;
        // Each request's Map_Address is where its entries begin; the parser returns the address
        // after them, which becomes the next request's start.
        address = Parse_Regs_Status_Map(r.map_text, static_cast<int>(r.rec.Num_Points), address, t.map, r.register_kind);
    }
}
} // namespace

QList<Bank_File> Compile_Bank_Kalvo(const Project_Files& p)
{
    Par_Kalvo par = Init_Par_Kalvo();
    Kalvo_Tables t;

    Read_ParGen_Kalvo(par, Par_Gen_File::Load(p.Path(Project_File::ParGen)));
    Read_J1939_Frames_Kalvo(par, t, Table_File::Load(p.Path(Project_File::J1939_Receive)),
                            Table_File::Load(p.Path(Project_File::J1939_Transmit)));
    Read_Modbus_Req_Kalvo(par, t, Table_File::Load(p.Path(Project_File::Modbus_Write_Req)),
                          Table_File::Load(p.Path(Project_File::Modbus_Read_Req)));

    Byte_Image bank1(BANK1_SIZE);
    const int pos1 = Write_Param_Header_Kalvo(bank1, 0, par);
    // The default values follow the header at the position returned by the writer.
    bank1.Put_Bytes(pos1, t.default_values);

    // The size is exact, with no spare room: the frames, requests and map entries, in the same
    // order that their addresses were computed in.
    const int size2 = J1939_MASTER_FRAME_REC_SIZE * static_cast<int>(t.frames.size())
        + MODBUS_REQ_REC_SIZE * static_cast<int>(t.requests.size()) + REG_STATUS_DEF_SIZE * static_cast<int>(t.map.size());
    Byte_Image bank2(size2);
    int pos = 0;
    // The writing order must match the addresses stored in the header and in each request's
    // Map_Address.
    for (const J1939_Master_Frame_Rec& e : t.frames)
        pos = Write_J1939_Master_Frame_Rec(bank2, pos, e);
    for (const Request& r : t.requests)
        pos = Write_Modbus_Req_Rec(bank2, pos, r.rec);
    for (const Reg_Status_Def& m : t.map)
        pos = Write_Reg_Status_Def(bank2, pos, m);

    return {{Bank_File_Name(Bank_Image::Bank1), bank1.Bytes()}, {Bank_File_Name(Bank_Image::Bank2), bank2.Bytes()}};
}
