// Every table of every model's images at its capacity and one row past it: at the capacity the
// project compiles and the image counts every row; one row more stops the compile with the
// message that names the file, its rows and what the table holds (or, for Sulvo, the rows past
// the thirtieth are left out). Where two or three files fill one table, their rows count
// together. Capacities that the image buffer sets (100001 bytes) are reached with the other
// tables empty, or with the one frame that a table's rows refer to. (Quibbo's image has no
// table.)
#include "compiler/core/project_input.h"
#include "ground/model_codes.h"
#include "project/schema/project_schema.h"
#include "tests/compiler/support/compile_fixtures.h"
#include "tests/compiler/support/compile_run.h"

#include <gtest/gtest.h>

#include <QMap>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int BUFFER = 100001; // the image buffer of bank.bin and bank2.bin
constexpr int HEADER = 2048;

// n rows of a table as its editor writes them, every attribute "1" (a number, an unticked
// flag, a text the reader takes as it stands) unless set.
QString Rows(const Table_Schema& s, int n, const QMap<QString, QString>& set = {})
{
    Attrs row;
    for (const QString& a : s.attributes)
        row.append({a, set.value(a, QStringLiteral("1"))});
    return Table_Xml(s.root, QList<Attrs>(n, row));
}

QString Too_Many(const QString& file, int rows, int limit)
{
    return QStringLiteral("The file \"%1\" has %2 rows; its table holds at most %3").arg(file).arg(rows).arg(limit);
}

QString No_Room(const QString& file, int rows, int room)
{
    return QStringLiteral("The file \"%1\" has %2 rows; bank.bin has room for at most %3 of them").arg(file).arg(rows).arg(room);
}

QString Shared_Requests(const QString& file, int rows, int before, int limit)
{
    return QStringLiteral("The file \"%1\" has %2 rows; with the %3 requests of the files before it, the request table "
                          "holds at most %4")
        .arg(file)
        .arg(rows)
        .arg(before)
        .arg(limit);
}

const Table_Schema& Rx(Naming n) { return Frame_Table_Schema(Frame_Table::Receive_Vendra, n); }
const Table_Schema& Tx(Naming n) { return Frame_Table_Schema(Frame_Table::Transmit_Vendra, n); }
const Table_Schema& Master_Tx() { return Frame_Table_Schema(Frame_Table::Transmit_Daskel, Naming::Common); }
const Table_Schema& Pelmo_Tx() { return Frame_Table_Schema(Frame_Table::Transmit, Naming::Common); }

// Where an image keeps a table's count.
struct Count_At {
    QString file; // empty: not checked
    int offset = 0;
    int width = 4;
    int before = 0; // rows of the other files that the same count takes
};

struct Capacity {
    std::string what;
    int model;
    QMap<QString, QString> others;          // the project's other files
    QString file;                           // the file whose rows fill the table
    std::function<QString(int rows)> table; // its text with that many rows
    int limit;                              // rows of that file that the table takes
    QString over;                           // the message for one row more; empty: it is left out
    Count_At count;
};

uint32_t Count_Of(const Compiled& c, const Count_At& at)
{
    const QByteArray image = c.File(at.file);
    return at.width == 2 ? U16_At(image, at.offset) : U32_At(image, at.offset);
}

std::vector<Capacity> Capacities()
{
    const Naming C = Naming::Common;
    const Naming V = Naming::Variant;
    const QString par_gen = QStringLiteral("ParGen.xml");
    const auto rows_of = [](const Table_Schema& s, const QMap<QString, QString>& set = {}) {
        return [schema = &s, set](int n) { return Rows(*schema, n, set); };
    };
    const Table_Schema& brelix_rx_map = Map_Table_Schema(Map_Table::Define_Rec);
    const Table_Schema& brelix_tx_map = Map_Table_Schema(Map_Table::Define_Trans);
    const Table_Schema& tcp_read = Modbus_TCP_Table_Schema(Modbus_TCP_Table::Read_Request);
    const Table_Schema& tcp_write = Modbus_TCP_Table_Schema(Modbus_TCP_Table::Write_Request);
    const Table_Schema& tcp_dm1 = Modbus_TCP_Table_Schema(Modbus_TCP_Table::Read_Request_DM1);
    const Table_Schema& rtu_read = Modbus_RTU_Table_Schema(Modbus_RTU_Table::Read_Request);
    const Table_Schema& rtu_write = Modbus_RTU_Table_Schema(Modbus_RTU_Table::Write_Request);
    const QMap<QString, QString> ip = {{"IP_Address", "10.0.0.2"}};
    const QString dm1_on = Par_Gen_Xml({{"J1939_Send_DM1", "1"}});
    const QString node_guarding_on = Par_Gen_Xml({{"CANopen_En_NodeGuard", "1"}});
    // A Kalvo request whose map text holds no group: it owns NPoint entries (0, 0) of bank2.bin.
    const auto rtu = [](const Table_Schema& s, int points) {
        return Rows(s, 1, {{"NPoint", QString::number(points)}, {"Regs_Status_Map", ""}});
    };
    // Kalvo transmit frames of 8 bytes with eight default values each.
    const QMap<QString, QString> eight_values = {{"NumByte", "8"}, {"DefaultValues", "1,2,3,4,5,6,7,8"}};
    const int brelix_hdr = 0x14000;

    return {
        // Brelix: bank.bin's four tables.
        {"Brelix receive frames", MODEL_BRELIX, {}, "J1939_Receive.xml", rows_of(Rx(C)), 256, Too_Many("J1939_Receive.xml", 257, 256),
         {"bank.bin", brelix_hdr + 144}},
        {"Brelix transmit frames", MODEL_BRELIX, {}, "J1939_Transmit.xml", rows_of(Tx(C)), 256,
         Too_Many("J1939_Transmit.xml", 257, 256), {"bank.bin", brelix_hdr + 148}},
        {"Brelix receive map", MODEL_BRELIX, {{"J1939_Receive.xml", Rows(Rx(C), 1)}}, "Define_J1939_Rec.xml",
         rows_of(brelix_rx_map, {{"Num_Frame", "0"}}), 4096, Too_Many("Define_J1939_Rec.xml", 4097, 4096),
         {"bank.bin", brelix_hdr + 260}},
        {"Brelix transmit map", MODEL_BRELIX, {{"J1939_Transmit.xml", Rows(Tx(C), 1)}}, "Define_J1939_Tra.xml",
         rows_of(brelix_tx_map, {{"Num_Frame", "0"}}), 4096, Too_Many("Define_J1939_Tra.xml", 4097, 4096),
         {"bank.bin", brelix_hdr + 264}},

        // Luntar: the compact images hold fewer receive rows and receive-map rows than bank.bin,
        // bank.bin fewer transmit rows and transmit-map rows than bank_data.bin.
        {"Luntar receive frames", MODEL_LUNTAR, {{par_gen, Par_Gen_Xml(Luntar_Par_Gen())}}, "RCobDef.xml", rows_of(Rx(V)), 250,
         Too_Many("RCobDef.xml", 251, 250), {"bank_pg.bin", 15, 2}},
        {"Luntar transmit frames", MODEL_LUNTAR, {{par_gen, Par_Gen_Xml(Luntar_Par_Gen())}}, "TCobDef.xml", rows_of(Tx(V)), 256,
         Too_Many("TCobDef.xml", 257, 256), {"bank_pg.bin", 63, 2}},
        {"Luntar receive map", MODEL_LUNTAR, {{par_gen, Par_Gen_Xml(Luntar_Par_Gen())}, {"RCobDef.xml", Rows(Rx(V), 1)}},
         "RInfoCob.xml", rows_of(Map_Table_Schema(Map_Table::RInfoCob)), 3750, Too_Many("RInfoCob.xml", 3751, 3750),
         {"bank_pg.bin", 17, 2}},
        {"Luntar transmit map", MODEL_LUNTAR, {{par_gen, Par_Gen_Xml(Luntar_Par_Gen())}, {"TCobDef.xml", Rows(Tx(V), 1)}},
         "TInfoCob.xml", rows_of(Map_Table_Schema(Map_Table::TInfoCob)), 4096, Too_Many("TInfoCob.xml", 4097, 4096),
         {"bank_pg.bin", 65, 2}},

        // Mirkel and Heskar (Heskar's compact bank.bin holds fewer than bank_k.bin).
        {"Mirkel receive frames", MODEL_MIRKEL, {}, "J1939_Receive.xml", rows_of(Rx(C)), 256, Too_Many("J1939_Receive.xml", 257, 256),
         {"bank.bin", 404}},
        {"Heskar receive frames", MODEL_HESKAR, {}, "RCobDef.xml", rows_of(Rx(V)), 250, Too_Many("RCobDef.xml", 251, 250),
         {"bank_k.bin", 404}},

        // Sulvo: thirty frames a direction; later rows are left out.
        {"Sulvo receive frames", MODEL_SULVO, {}, "J1939_Receive.xml", rows_of(Rx(C)), 30, QString(), {"bank.bin", 180}},
        {"Sulvo transmit frames", MODEL_SULVO, {}, "J1939_Transmit.xml", rows_of(Tx(C)), 30, QString(), {"bank.bin", 184}},

        // Daskel: 512 frames a direction, 128 alarms, and one request table of 960 entries that
        // the read, the DM1 read (while DM1 is on) and the write requests fill in this order.
        {"Daskel receive frames", MODEL_DASKEL, {}, "J1939_Receive.xml", rows_of(Frame_Table_Schema(Frame_Table::Receive, C)), 512,
         Too_Many("J1939_Receive.xml", 513, 512), {"bank1.bin", 144}},
        {"Daskel transmit frames", MODEL_DASKEL, {}, "J1939_Transmit.xml", rows_of(Master_Tx()), 512,
         Too_Many("J1939_Transmit.xml", 513, 512), {"bank1.bin", 148}},
        {"Daskel read requests alone", MODEL_DASKEL, {}, "Modbus_Read_Req.xml", rows_of(tcp_read, ip), 960,
         Shared_Requests("Modbus_Read_Req.xml", 961, 0, 960), {"bank1.bin", 72}},
        {"Daskel write requests alone", MODEL_DASKEL, {}, "Modbus_Write_Req.xml", rows_of(tcp_write, ip), 960,
         Shared_Requests("Modbus_Write_Req.xml", 961, 0, 960), {"bank1.bin", 72}},
        {"Daskel DM1 read requests after the read requests", MODEL_DASKEL,
         {{par_gen, dm1_on}, {"Modbus_Read_Req.xml", Rows(tcp_read, 900, ip)}}, "Modbus_Read_Req_DM1.xml", rows_of(tcp_dm1, ip), 60,
         Shared_Requests("Modbus_Read_Req_DM1.xml", 61, 900, 960), {"bank1.bin", 72, 4, 900}},
        {"Daskel write requests after the read and DM1 read requests", MODEL_DASKEL,
         {{par_gen, dm1_on}, {"Modbus_Read_Req.xml", Rows(tcp_read, 400, ip)}, {"Modbus_Read_Req_DM1.xml", Rows(tcp_dm1, 100, ip)}},
         "Modbus_Write_Req.xml", rows_of(tcp_write, ip), 460, Shared_Requests("Modbus_Write_Req.xml", 461, 500, 960),
         {"bank1.bin", 72, 4, 500}},
        {"Daskel write requests after the read requests, DM1 off", MODEL_DASKEL,
         {{"Modbus_Read_Req.xml", Rows(tcp_read, 480, ip)}, {"Modbus_Read_Req_DM1.xml", Rows(tcp_dm1, 100, ip)}},
         "Modbus_Write_Req.xml", rows_of(tcp_write, ip), 480, Shared_Requests("Modbus_Write_Req.xml", 481, 480, 960),
         {"bank1.bin", 72, 4, 480}},
        {"Daskel DM1 alarms", MODEL_DASKEL, {{par_gen, dm1_on}}, "Define_Alarms_DM1.xml",
         rows_of(Modbus_TCP_Table_Schema(Modbus_TCP_Table::DM1_Alarms)), 128, Too_Many("Define_Alarms_DM1.xml", 129, 128),
         {"bank1.bin", 280}},

        // Kalvo: one frame table of 1024 entries for the receive and the transmit frames, one
        // request table of 1024 for the write and the read requests, bank2.bin within 100000
        // bytes and the 2048-byte default-values area.
        {"Kalvo receive frames alone", MODEL_KALVO, {}, "J1939_Receive.xml", rows_of(Frame_Table_Schema(Frame_Table::Receive, C)),
         1024, Too_Many("J1939_Receive.xml", 1025, 1024), {"bank1.bin", 44}},
        {"Kalvo transmit frames alone", MODEL_KALVO, {}, "J1939_Transmit.xml", rows_of(Master_Tx()), 1024,
         "The file \"J1939_Transmit.xml\" has 1025 rows; with the 0 receive frames, the frame table holds at most 1024",
         {"bank1.bin", 52}},
        {"Kalvo transmit frames after the receive frames", MODEL_KALVO,
         {{"J1939_Receive.xml", Rows(Frame_Table_Schema(Frame_Table::Receive, C), 1000)}}, "J1939_Transmit.xml", rows_of(Master_Tx()),
         24, "The file \"J1939_Transmit.xml\" has 25 rows; with the 1000 receive frames, the frame table holds at most 1024",
         {"bank1.bin", 52}},
        {"Kalvo write requests alone", MODEL_KALVO, {}, "Modbus_Write_Req.xml", rows_of(rtu_write), 1024,
         Too_Many("Modbus_Write_Req.xml", 1025, 1024), {"bank1.bin", 60}},
        {"Kalvo read requests alone", MODEL_KALVO, {}, "Modbus_Read_Req.xml", rows_of(rtu_read), 1024,
         "The file \"Modbus_Read_Req.xml\" has 1025 rows; with the 0 write requests, the request table holds at most 1024",
         {"bank1.bin", 68}},
        {"Kalvo read requests after the write requests", MODEL_KALVO, {{"Modbus_Write_Req.xml", Rows(rtu_write, 1000)}},
         "Modbus_Read_Req.xml", rows_of(rtu_read), 24,
         "The file \"Modbus_Read_Req.xml\" has 25 rows; with the 1000 write requests, the request table holds at most 1024",
         {"bank1.bin", 68}},
        // bank2.bin: 32 bytes a frame, 20 a request, 4 a point. One receive and one transmit
        // frame and a write request of one point leave 100000 - 64 - 40 - 4 bytes for the
        // points of the read request.
        {"Kalvo bank2.bin, the points of the read request", MODEL_KALVO,
         {{"J1939_Receive.xml", Rows(Frame_Table_Schema(Frame_Table::Receive, C), 1)},
          {"J1939_Transmit.xml", Rows(Master_Tx(), 1)},
          {"Modbus_Write_Req.xml", rtu(rtu_write, 1)}},
         "Modbus_Read_Req.xml", [rtu, schema = &rtu_read](int points) { return rtu(*schema, points); }, (100000 - 64 - 40 - 4) / 4,
         "The files \"Modbus_Write_Req.xml\" and \"Modbus_Read_Req.xml\" map 24975 points; with them bank2.bin would have 100004 "
         "bytes, and it holds at most 100000",
         {}},
        {"Kalvo default values", MODEL_KALVO, {}, "J1939_Transmit.xml", rows_of(Master_Tx(), eight_values), 2048 / 8,
         "Row 257 of the file \"J1939_Transmit.xml\": its default values would end after byte 2056; the default-values area holds "
         "2048 bytes",
         {"bank1.bin", 52}},

        // Pelmo: 250 receive rows (the receive offset list); the other tables as bank.bin has
        // room after the tables before them.
        {"Pelmo receive frames", MODEL_PELMO, {}, "J1939_Receive.xml", rows_of(Frame_Table_Schema(Frame_Table::Receive, C)), 250,
         Too_Many("J1939_Receive.xml", 251, 250), {"bank.bin", 144}},
        {"Pelmo transmit frames", MODEL_PELMO, {}, "J1939_Transmit.xml", rows_of(Pelmo_Tx()), (BUFFER - HEADER) / 16,
         No_Room("J1939_Transmit.xml", (BUFFER - HEADER) / 16 + 1, (BUFFER - HEADER) / 16), {"bank.bin", 148}},
        {"Pelmo receive map", MODEL_PELMO, {{"J1939_Receive.xml", Rows(Frame_Table_Schema(Frame_Table::Receive, C), 1)}},
         "Define_J1939_Rec.xml", rows_of(brelix_rx_map, {{"Num_Frame", "0"}}), (BUFFER - HEADER - 16) / 12,
         No_Room("Define_J1939_Rec.xml", (BUFFER - HEADER - 16) / 12 + 1, (BUFFER - HEADER - 16) / 12), {"bank.bin", 152}},
        {"Pelmo transmit map", MODEL_PELMO, {{"J1939_Transmit.xml", Rows(Pelmo_Tx(), 1)}}, "Define_J1939_Tra.xml",
         rows_of(brelix_tx_map, {{"Num_Frame", "0"}}), (BUFFER - HEADER - 16) / 12,
         No_Room("Define_J1939_Tra.xml", (BUFFER - HEADER - 16) / 12 + 1, (BUFFER - HEADER - 16) / 12), {"bank.bin", 156}},

        // Vendra: 251 receive rows (the receive offset list); the six other tables as the
        // buffer has room after the header and the frame that their rows refer to.
        {"Vendra receive frames", MODEL_VENDRA, {}, "J1939_Receive.xml", rows_of(Rx(C)), 251, Too_Many("J1939_Receive.xml", 252, 251),
         {"bank.bin", 40}},
        {"Vendra transmit frames", MODEL_VENDRA, {}, "J1939_Transmit.xml", rows_of(Tx(C)), (BUFFER - HEADER) / 12,
         Too_Many("J1939_Transmit.xml", (BUFFER - HEADER) / 12 + 1, (BUFFER - HEADER) / 12), {"bank.bin", 48}},
        {"Vendra server SDOs read", MODEL_VENDRA, {{"J1939_Receive.xml", Rows(Rx(C), 1)}}, "CANopen_Define_Server_SDO_Read.xml",
         rows_of(CANopen_Table_Schema(CANopen_Table::SDO_Server_Read)), (BUFFER - HEADER - 16) / 16,
         Too_Many("CANopen_Define_Server_SDO_Read.xml", (BUFFER - HEADER - 16) / 16 + 1, (BUFFER - HEADER - 16) / 16),
         {"bank.bin", 56}},
        {"Vendra server SDOs written", MODEL_VENDRA, {{"J1939_Transmit.xml", Rows(Tx(C), 1)}}, "CANopen_Define_Server_SDO_Write.xml",
         rows_of(CANopen_Table_Schema(CANopen_Table::SDO_Server_Write)), (BUFFER - HEADER - 12) / 20,
         Too_Many("CANopen_Define_Server_SDO_Write.xml", (BUFFER - HEADER - 12) / 20 + 1, (BUFFER - HEADER - 12) / 20),
         {"bank.bin", 64}},
        {"Vendra transmit PDOs", MODEL_VENDRA, {{"J1939_Receive.xml", Rows(Rx(C), 1)}}, "CANopen_TPDO.xml",
         rows_of(CANopen_Table_Schema(CANopen_Table::TPDO)), (BUFFER - HEADER - 16) / 16,
         Too_Many("CANopen_TPDO.xml", (BUFFER - HEADER - 16) / 16 + 1, (BUFFER - HEADER - 16) / 16), {"bank.bin", 72}},
        {"Vendra receive PDOs", MODEL_VENDRA, {{"J1939_Transmit.xml", Rows(Tx(C), 1)}}, "CANopen_RPDO.xml",
         rows_of(CANopen_Table_Schema(CANopen_Table::RPDO)), (BUFFER - HEADER - 12) / 8,
         Too_Many("CANopen_RPDO.xml", (BUFFER - HEADER - 12) / 8 + 1, (BUFFER - HEADER - 12) / 8), {"bank.bin", 80}},
        {"Vendra node-guarding nodes", MODEL_VENDRA, {{par_gen, node_guarding_on}}, "CANopen_Define_NodeGuard.xml",
         rows_of(CANopen_Table_Schema(CANopen_Table::Node_Guard)), (BUFFER - HEADER) / 4,
         Too_Many("CANopen_Define_NodeGuard.xml", (BUFFER - HEADER) / 4 + 1, (BUFFER - HEADER) / 4), {"bank.bin", 88}},

        // Garvo: 256 CAN frames a direction; the J1939 frames as the buffer has room after the
        // CAN table and the header (0x4800 bytes).
        {"Garvo CAN receive frames", MODEL_GARVO, {}, "CAN_Define_Receive.xml", rows_of(CAN_Table_Schema(CAN_Table::Receive)), 256,
         Too_Many("CAN_Define_Receive.xml", 257, 256), {"bank.bin", 0x4000 + 136}},
        {"Garvo CAN transmit frames", MODEL_GARVO, {}, "CAN_Define_Transmit.xml", rows_of(CAN_Table_Schema(CAN_Table::Transmit)),
         256, Too_Many("CAN_Define_Transmit.xml", 257, 256), {"bank.bin", 0x4000 + 144}},
        {"Garvo J1939 receive frames", MODEL_GARVO, {}, "J1939_Receive.xml", rows_of(Rx(C)), (BUFFER - 0x4800) / 16,
         Too_Many("J1939_Receive.xml", (BUFFER - 0x4800) / 16 + 1, (BUFFER - 0x4800) / 16), {"bank.bin", 0x4000 + 40}},
        {"Garvo J1939 transmit frames", MODEL_GARVO, {}, "J1939_Transmit.xml", rows_of(Tx(C)), (BUFFER - 0x4800) / 12,
         Too_Many("J1939_Transmit.xml", (BUFFER - 0x4800) / 12 + 1, (BUFFER - 0x4800) / 12), {"bank.bin", 0x4000 + 48}},

        // Cobrin: 256 CAN frames and 256 J1939 frames a direction.
        {"Cobrin CAN receive frames", MODEL_COBRIN, {}, "CAN_Define_Receive.xml", rows_of(CAN_Table_Schema(CAN_Table::Receive)),
         256, Too_Many("CAN_Define_Receive.xml", 257, 256), {"bank.bin", 0x8000 + 308}},
        {"Cobrin CAN transmit frames", MODEL_COBRIN, {}, "CAN_Define_Transmit.xml", rows_of(CAN_Table_Schema(CAN_Table::Transmit)),
         256, Too_Many("CAN_Define_Transmit.xml", 257, 256), {"bank.bin", 0x8000 + 312}},
        {"Cobrin J1939 receive frames", MODEL_COBRIN, {}, "J1939_Receive.xml", rows_of(Rx(C)), 256,
         Too_Many("J1939_Receive.xml", 257, 256), {"bank.bin", 0x8000 + 144}},
        {"Cobrin J1939 transmit frames", MODEL_COBRIN, {}, "J1939_Transmit.xml", rows_of(Tx(C)), 256,
         Too_Many("J1939_Transmit.xml", 257, 256), {"bank.bin", 0x8000 + 148}},
    };
}

TEST(TableCapacities, FullTablesCompileAndOneRowMoreIsRefused)
{
    const auto check = [](const Capacity& k) {
        SCOPED_TRACE(k.what);
        QMap<QString, QString> files = k.others;
        files[k.file] = k.table(k.limit);
        const Compiled full = Compile_Files(k.model, files);
        ASSERT_TRUE(full.out.ok) << full.out.error.toStdString();
        if (!k.count.file.isEmpty()) {
            EXPECT_EQ(Count_Of(full, k.count), static_cast<uint32_t>(k.count.before + k.limit));
        }

        files[k.file] = k.table(k.limit + 1);
        const Compiled over = Compile_Files(k.model, files);
        if (k.over.isEmpty()) {
            // The row past the table is left out.
            ASSERT_TRUE(over.out.ok) << over.out.error.toStdString();
            EXPECT_EQ(Count_Of(over, k.count), static_cast<uint32_t>(k.count.before + k.limit));
            EXPECT_EQ(over.out.files.size(), full.out.files.size());
            for (const Bank_File& f : full.out.files)
                EXPECT_TRUE(over.File(f.name) == f.data) << f.name.toStdString();
        } else {
            EXPECT_FALSE(over.out.ok);
            EXPECT_EQ(over.out.error.toStdString(), k.over.toStdString());
            EXPECT_TRUE(over.out.files.isEmpty());
        }
    };
    for (const Capacity& k : Capacities())
        check(k);
}

// A table that skips the rows naming no frame, with more rows than a compile reads and all of
// them skipped: the compile stops with the room of the table, as for a table one row past it.
TEST(TableCapacities, SkippedRowsPastTheRowsReadNameTheTablesRoom)
{
    const int rows = Compile_Row_Limit + 1;
    const QString receive = QStringLiteral("J1939_Receive.xml"), transmit = QStringLiteral("J1939_Transmit.xml");
    const QMap<QString, QString> pelmo_rx = {{receive, Rows(Frame_Table_Schema(Frame_Table::Receive, Naming::Common), 1)}};
    const QMap<QString, QString> pelmo_tx = {{transmit, Rows(Pelmo_Tx(), 1)}};
    const QMap<QString, QString> vendra_rx = {{receive, Rows(Rx(Naming::Common), 1)}};
    const QMap<QString, QString> vendra_tx = {{transmit, Rows(Tx(Naming::Common), 1)}};
    const QMap<QString, QString> no_frame = {{"Num_Frame", "7"}, {"NrPdo", "0"}, {"Frame_J1939", "0"}};
    struct Case {
        std::string what;
        int model;
        QMap<QString, QString> others;
        QString file;
        const Table_Schema& schema;
        QString error;
    } cases[] = {
        {"Pelmo receive map", MODEL_PELMO, pelmo_rx, "Define_J1939_Rec.xml", Map_Table_Schema(Map_Table::Define_Rec),
         No_Room("Define_J1939_Rec.xml", rows, (BUFFER - HEADER - 16) / 12)},
        {"Pelmo transmit map", MODEL_PELMO, pelmo_tx, "Define_J1939_Tra.xml", Map_Table_Schema(Map_Table::Define_Trans),
         No_Room("Define_J1939_Tra.xml", rows, (BUFFER - HEADER - 16) / 12)},
        {"Vendra server SDOs read", MODEL_VENDRA, vendra_rx, "CANopen_Define_Server_SDO_Read.xml",
         CANopen_Table_Schema(CANopen_Table::SDO_Server_Read), Too_Many("CANopen_Define_Server_SDO_Read.xml", rows, (BUFFER - HEADER - 16) / 16)},
        {"Vendra server SDOs written", MODEL_VENDRA, vendra_tx, "CANopen_Define_Server_SDO_Write.xml",
         CANopen_Table_Schema(CANopen_Table::SDO_Server_Write), Too_Many("CANopen_Define_Server_SDO_Write.xml", rows, (BUFFER - HEADER - 12) / 20)},
        {"Vendra transmit PDOs", MODEL_VENDRA, vendra_rx, "CANopen_TPDO.xml", CANopen_Table_Schema(CANopen_Table::TPDO),
         Too_Many("CANopen_TPDO.xml", rows, (BUFFER - HEADER - 16) / 16)},
        {"Vendra receive PDOs", MODEL_VENDRA, vendra_tx, "CANopen_RPDO.xml", CANopen_Table_Schema(CANopen_Table::RPDO),
         Too_Many("CANopen_RPDO.xml", rows, (BUFFER - HEADER - 12) / 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMap<QString, QString> files = c.others;
        files[c.file] = Rows(c.schema, rows, no_frame);
        const Compiled over = Compile_Files(c.model, files);
        EXPECT_FALSE(over.out.ok);
        EXPECT_EQ(over.out.error.toStdString(), c.error.toStdString());
        EXPECT_TRUE(over.out.files.isEmpty());
    }
}

} // namespace
