// Compiles the largest project of every model - as many rows in each file as the model's images
// hold (beyond them the compile stops with its "too many rows" message) - and writes its bank
// files, interleaved with the floor: the same files stream-read by a plain QXmlStreamReader that
// converts every value, and bank files of the same sizes written. Prints one line per project
// with the medians and their ratio. Then the hostile files, each in a child process: a file
// nested 40 000 levels deep (as a table and as Plexar.xml) and a 50 MB table file, with the
// time and the peak resident memory.
//
// Usage: compile_bench [runs]   (default 31 interleaved runs)

#include "benchmarks/peak_memory.h"
#include "compiler/Compile_Bank.h"
#include "compiler/core/bank_writer.h"
#include "ground/model_codes.h"
#include "ground/text_number.h"
#include "state/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
using Attrs = QList<QPair<QString, QString>>;

// Creates or truncates path, lets body write the whole document, then appends one XML comment
// after whatever body wrote, so in every generated file that comment follows the closing root tag.
// writeStartDocument is never called, so no XML declaration is written. Any open failure ends the
// whole benchmark with status 1.
void Write(const QString& path, const std::function<void(QXmlStreamWriter&)>& body)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    // The writer is declared after the file, so it is destroyed first; the QFile destructor then
    // closes the file when the function returns.
    QXmlStreamWriter w(&f);
    // Auto-formatting puts each element on its own indented line. The file sizes include that
    // whitespace, and Floor's reader meets whitespace-only text nodes, which it skips.
    w.setAutoFormatting(true);
    body(w);
    w.writeComment(QStringLiteral("SW_VERSION = 3.300"));
}

// One table file of a project: its root element and rows rows, each with the attributes row(i).
struct Table_Spec {
    // Bare file name, joined to the project folder with a slash by Write_Project.
    const char* file;
    const char* root;
    // Count of row elements written; row is called with 0 to rows - 1.
    int rows;
    // A row's attributes depend only on its index, so a project is written identically on every
    // run.
    std::function<Attrs(int)> row;
};

// A project: the general-parameters elements (in order) and the table files.
struct Project_Spec {
    // Label printed at the start of each result line (padded to 84 columns) and in a
    // failed-compile message.
    QString what;
    // Model code handed to Compile_Project; main stops unless every entry of All_Models appears in
    // at least one project.
    int model;
    // Subfolder of the temporary directory. Each project has its own, so the two Luntar and two
    // Heskar variants, which share a model, do not overwrite each other.
    const char* folder;
    // Written as text elements in this order under Par_Gen.
    Attrs par_gen;
    // May be empty (Quibbo), in which case only ParGen.xml is written.
    std::vector<Table_Spec> tables;
};

// Writes ParGen.xml and one file per table into folder, after creating folder and its bin
// subfolder. The bin subfolder is where main and Floor write bank files. mkpath's result is not
// checked; a missing folder shows up as Write's open failure instead.
void Write_Project(const QString& folder, const Project_Spec& p)
{
    QDir().mkpath(folder + QStringLiteral("/bin"));
    Write(folder + QStringLiteral("/ParGen.xml"), [&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("Par_Gen"));
        for (const auto& e : p.par_gen)
            w.writeTextElement(e.first, e.second);
        w.writeEndElement();
    });
    for (const Table_Spec& t : p.tables) {
        Write(folder + QLatin1Char('/') + QLatin1String(t.file), [&](QXmlStreamWriter& w) {
            w.writeStartElement(QLatin1String(t.root));
            // Each row element gets the attributes of t.row(i) in list order.
            for (int i = 0; i < t.rows; ++i) {
                w.writeStartElement(QStringLiteral("row"));
                for (const auto& a : t.row(i))
                    w.writeAttribute(a.first, a.second);
                w.writeEndElement();
            }
            w.writeEndElement();
        });
    }
}

// Decimal text, e.g. N(-3) gives "-3".
QString N(int v)
{
    return QString::number(v);
}

// Upper-case hex digits behind a lower-case 0x prefix, unpadded: Hex(255) gives "0xFF", Hex(5)
// gives "0x5".
QString Hex(int v)
{
    return QStringLiteral("0x") + QString::number(v, 16).toUpper();
}

// "[a,b]" pairs for a Kalvo request's n points.
QString Status_Map(int n, int base)
{
    // Concatenates n bracketed pairs with no separator. The first value is base + k wrapped below
    // 2000, and the second cycles 1 to 8. Status_Map(3, 1999) gives "[1999,1][0,2][1,3]". Kalvo
    // calls it with 11, matching its rows' NPoint of 11.
    QString s;
    for (int k = 0; k < n; ++k)
        s += QStringLiteral("[%1,%2]").arg((base + k) % 2000).arg(k % 8 + 1);
    return s;
}

// The J1939 receive and transmit rows most models share (J1939_Receive.xml and J1939_Transmit.xml).
Attrs Rx_Row(int i)
{
    // Every fourth row (0, 4, 8 ...) is multi-frame, and only those fill StartByte and NumBytes.
    // Row 0 also gets CancelData and OnRequest "Y", being divisible by 3 and 5, while row 4 has
    // both "N". PGNs cycle through 1000 values from 61444, so Garvo's 2900 rows repeat PGNs.
    const bool multi = i % 4 == 0;
    return {{"DataPage", N(i % 2)}, {"PGN", N(61444 + i % 1000)}, {"SourceAddress", N(i % 256)},
            {"TransportProtocol", multi ? "Y" : "N"}, {"StartByte", multi ? "1" : ""}, {"NumBytes", multi ? "16" : ""},
            {"CancelData", i % 3 ? "N" : "Y"}, {"OnRequest", i % 5 ? "N" : "Y"}, {"OnReq_Time", "1000"}, {"Mnemonic", N(i)}};
}

Attrs Tx_Row(int i)
{
    // Priority cycles 0-7, PGN cycles 256 values from 65280 and SourceAddress runs 0-253.
    // DataChange alternates starting with "N" at row 0, and every row is on a 100 timer.
    return {{"Priority", N(i % 8)}, {"DataPage", N(i % 2)}, {"PGN", N(65280 + i % 256)}, {"SourceAddress", N(i % 254)},
            {"NumByte", "8"}, {"OnRequest", "N"}, {"DataChange", i % 2 ? "Y" : "N"}, {"OnTimer", "Y"},
            {"OnTimer_Time", "100"}, {"Mnemonic", N(i)}};
}

// Modbus-master transmit rows (Daskel, Kalvo): with the request and default-value cells.
Attrs Master_Tx_Row(int i, bool defaults)
{
    // Differs from Tx_Row in Request ("Y" every seventh row), SendTimer and DefaultValues.
    // DefaultValues is either empty or eight numbers whose last is i % 256, so row 300 with
    // defaults gives "1,2,3,4,5,6,7,44". Daskel passes false for all rows, Kalvo true below 256.
    return {{"Priority", N(i % 8)}, {"DataPage", N(i % 2)}, {"PGN", N(65280 + i % 256)}, {"SourceAddress", N(i % 254)},
            {"NumByte", "8"}, {"Request", i % 7 ? "N" : "Y"}, {"DataChange", i % 2 ? "Y" : "N"}, {"OnTimer", "Y"},
            {"SendTimer", "100"}, {"DefaultValues", defaults ? QStringLiteral("1,2,3,4,5,6,7,%1").arg(i % 256) : QString()},
            {"Mnemonic", N(i)}};
}

// A map row naming frame i % frames, numbered from first.
Attrs Map_Row(int i, int frames, bool transmit, int first = 1)
{
    // With frames 250 and first 1, row 251 names frame 2 with Byte_HiPart 4 and Byte_LoPart 5. The
    // two parts are always neighbouring positions 1-8 with wrap, so row 7 has 8 and 1. With first
    // 0 (Pelmo), row 251 names frame 1.
    Attrs a = {{"Num_Frame", N(i % frames + first)}, {"Mod_Index", N(i)}, {"Byte_HiPart", N(i % 8 + 1)},
               {"Byte_LoPart", N((i + 1) % 8 + 1)}};
    // Only transmit maps get Send_on_Write, alternating 0 and 1 from row 0.
    if (transmit)
        a.append({"Send_on_Write", N(i % 2)});
    return a;
}

// The CAN frame rows (Garvo, Cobrin).
Attrs Can_Row(int i, bool transmit)
{
    // Cob-ID counts up from 0x18FF0000, so every row's id differs, e.g. row 2 has "0x18FF0002".
    Attrs a = {{"Cob-ID", Hex(0x18FF0000 + i)}, {"Type", "2.0B (29bits)"}, {"Dimension", "8"}};
    // Byte1-Byte8 hold eight consecutive numbers from 8 * i, wrapped below 2000. Row 2 gets 16 to
    // 23, and row 250 starts at 2000, so it wraps to 0 to 7.
    for (int k = 0; k < 8; ++k)
        a.emplaceBack(QStringLiteral("Byte%1").arg(k + 1), N((8 * i + k) % 2000));
    // Transmit rows end with DataChange, Time and Time_ms, receive rows with TimeOut, and both
    // then add Mnemonic. A row therefore carries 15 or 13 attributes.
    if (transmit) {
        a.emplaceBack("DataChange", i % 2 ? "Y" : "N");
        a.emplaceBack("Time", "Y");
        a.emplaceBack("Time_ms", "100");
    } else {
        a.emplaceBack("TimeOut", "500");
    }
    a.emplaceBack("Mnemonic", N(i));
    return a;
}

// Fixed Luntar general parameters; Device_Type is the only value passed in, and the two Luntar
// projects differ in it alone.
Attrs Luntar_Par_Gen(const char* device_type)
{
    return {{"Device_Type", device_type}, {"BaudRateCAN", "5"}, {"CANType", "1"}, {"TimeOut_Data", "5"},
            {"TO_ModReg", "1000"}, {"Peer_to_Peer", "0"}, {"Filter_FECA", "1"}, {"TimeOut_FECA", "50"},
            {"En_Rem_Req", "1"}, {"Pri_Des", "1001"}, {"PGN1", "1002"}, {"PGN2", "1003"}, {"SA", "1004"},
            {"Enable_SFE", "1"}, {"Deley_FE", "100"}, {"J1939_Device_ID", "0x80"}, {"IP1", "192"}, {"IP2", "168"},
            {"IP3", "0"}, {"IP4", "10"}, {"SN1", "255"}, {"SN2", "255"}, {"SN3", "255"}, {"SN4", "0"},
            {"Enable_GAT", "1"}, {"GA1", "192"}, {"GA2", "168"}, {"GA3", "0"}, {"GA4", "1"}, {"PORT", "502"},
            {"Write_J1939", "1"}, {"Enable_FUN", "1"}, {"WMR_in_Read", "0"}};
}

// Fixed Heskar general parameters; only Device_Type varies between the two Heskar projects.
Attrs Heskar_Par_Gen(const char* device_type)
{
    return {{"Device_Type", device_type}, {"BaudRateCAN", "5"}, {"CANType", "1"}, {"TimeOut_Data", "5"},
            {"Peer_to_Peer", "0"}, {"Filter_FECA", "1"}, {"TimeOut_FECA", "50"}, {"J1939_Device_ID", "1"},
            {"IP1", "192"}, {"IP2", "168"}, {"IP3", "0"}, {"IP4", "10"}, {"SN1", "255"}, {"SN2", "255"},
            {"SN3", "255"}, {"SN4", "0"}, {"Enable_GAT", "1"}, {"GAT1", "192"}, {"GAT2", "168"}, {"GAT3", "0"},
            {"GAT4", "1"}, {"PORT", "502"}, {"Protocol", "1"}};
}

// Shared Ethernet address block. port_element names the element that gets "1502" appended last, or
// nullptr to leave the port out: Mirkel passes "ETHERNET_Port", Cobrin nullptr.
Attrs Ethernet_Par_Gen(const char* port_element)
{
    Attrs a = {{"ETHERNET_IP1", "10"}, {"ETHERNET_IP2", "1"}, {"ETHERNET_IP3", "2"}, {"ETHERNET_IP4", "3"},
               {"ETHERNET_SM1", "255"}, {"ETHERNET_SM2", "255"}, {"ETHERNET_SM3", "0"}, {"ETHERNET_SM4", "0"},
               {"ETHERNET_EN_GAT", "1"}, {"ETHERNET_GAT1", "10"}, {"ETHERNET_GAT2", "1"}, {"ETHERNET_GAT3", "2"},
               {"ETHERNET_GAT4", "254"}};
    if (port_element)
        a.emplaceBack(QLatin1String(port_element), "1502");
    return a;
}

// Luntar's receive (RCobDef.xml, also Heskar's) and transmit (TCobDef.xml) frames and its maps.
Attrs Cob_Rx_Row(int i)
{
    // Same every-fourth multi-frame pattern as Rx_Row, but with the COB file's attribute names and
    // PGNs in hex from 0xF000. The 50 MB hostile file repeats one row of this same shape.
    const bool multi = i % 4 == 0;
    return {{"DataPage", N(i % 2)}, {"PGN", Hex(0xF000 + i)}, {"ID_DEV", N(i % 256)}, {"MultiFrame", multi ? "Y" : "N"},
            {"StartByte", multi ? "1" : ""}, {"NByte", multi ? "16" : ""}, {"Delete", i % 3 ? "N" : "Y"},
            {"OnRequest", i % 5 ? "N" : "Y"}, {"OnReq_Time", "1000"}, {"Mnemonic", N(i)}};
}

// Every Luntar compile builds the compact images and the frame-and-map image, whatever the
// hardware variant: the compact receive list bounds the receive frames (250), the frame table
// the transmit frames (256), the data bank the receive map (3750) and the frame-and-map image
// the transmit map (4096).
std::vector<Table_Spec> Luntar_Tables()
{
    // Built fresh on each call, so each Luntar project holds its own table list.
    return {
        {"RCobDef.xml", "COBID", 250, Cob_Rx_Row},
        {"TCobDef.xml", "COBID", 256,
         [](int i) {
             // Every transmit frame carries ID_DEV "0x80", the same text as Luntar's
             // J1939_Device_ID. PGNs count up from 0xFF00, written in decimal.
             return Attrs{{"Priority", N(i % 8)}, {"DP", N(i % 2)}, {"PGN", N(0xFF00 + i)}, {"ID_DEV", "0x80"},
                          {"NumByte", "8"}, {"OnRequest", "N"}, {"DataChange", "Y"}, {"OnTimer", "Y"},
                          {"OnTimer_Time", "100"}, {"Mnemonic", N(i)}};
         }},
        {"RInfoCob.xml", "RInfoCob", 3750,
         [](int i) {
             // PosComp packs two byte positions as (i % 8 + 1) * 65536 + ((i + 1) % 8 + 1), so row
             // 7 gives 8 * 65536 + 1 = 524289. NrPdo cycles 1-250, the count of receive frames.
             return Attrs{{"Index", N(i)}, {"NrPdo", N(i % 250 + 1)}, {"PosComp", N((i % 8 + 1) * 65536 + (i + 1) % 8 + 1)}};
         }},
        {"TInfoCob.xml", "TInfoCob", 4096,
         [](int i) {
             // The same position pair is packed as hi * 16 + lo (row 7: 8 * 16 + 1 = 129) and also
             // listed separately. NrPdo cycles 1-256, the count of transmit frames.
             const int hi = i % 8 + 1, lo = (i + 1) % 8 + 1;
             return Attrs{{"Index", N(i)}, {"NrPdo", N(i % 256 + 1)}, {"PosComp", N(hi * 16 + lo)},
                          {"Write_J1939", N(i % 2)}, {"Byte_HiPart", N(hi)}, {"Byte_LoPart", N(lo)}};
         }},
    };
}

Attrs Brelix_Rx_Row(int i)
{
    // Every Brelix receive row is single-frame with nothing cancelled or requested. Its PGN is
    // 61444 + i without wrap, so all 256 PGNs differ.
    return {{"DataPage", N(i % 2)}, {"PGN", N(61444 + i)}, {"SourceAddress", N(i % 256)}, {"TransportProtocol", "N"},
            {"StartByte", "1"}, {"NumBytes", "8"}, {"CancelData", "N"}, {"OnRequest", "N"}, {"OnReq_Time", "1000"},
            {"Mnemonic", N(i)}};
}

Attrs Sdo_Row(int i, int frames, bool write)
{
    // NrPdo points at frames 1 to frames round-robin; Vendra passes 251 for reads and 256 for
    // writes, its receive and transmit frame counts. Index counts from 0x2000 in hex and Dimension
    // cycles 0-2.
    Attrs a = {{"NrPdo", N(i % frames + 1)}, {"Index", Hex(0x2000 + i)}, {"SubIndex", N(i % 8)}, {"Dimension", N(i % 3)},
               {"B1", N(i % 8 + 1)}, {"B2", "2"}, {"B3", "3"}, {"B4", "4"}};
    // Write rows add Send_SDO, alternating 0 and 1.
    if (write)
        a.append({"Send_SDO", N(i % 2)});
    return a;
}

Attrs Frame_Id_Row(int i)
{
    // PGN counts from 0xEF00 and SA from 16, so the five rows Vendra writes get SA 16 to 20;
    // Mnemonic is always empty.
    return {{"Priority", N(i % 8)}, {"DataPage", "0"}, {"PGN", Hex(0xEF00 + i)}, {"SA", N(0x10 + i)}, {"Mnemonic", ""}};
}

// The largest project of every model and variant. The row counts are the capacities the
// compiler checks; where tables share one image buffer, their rows fill it.
std::vector<Project_Spec> Largest_Projects()
{
    // Four J1939 parameters that Mirkel and Quibbo copy and then extend with their own elements.
    const Attrs j1939 = {{"J1939_BAUDRATE", "6"}, {"J1939_TIMEOUT", "3"}, {"J1939_PEER_TO_PEER", "0"}, {"J1939_Device_ID", "0x21"}};
    // Push order is both the order projects are timed in each run and the order of the printed
    // lines.
    std::vector<Project_Spec> p;

    // Pelmo: 250 receive frames (the receive offset list), the rest of the 100001-byte image
    // filled by transmit frames and the two maps.
    p.push_back({"Pelmo: 250 + 250 frames, 3748 + 3748 map rows", MODEL_PELMO, "pelmo",
                 {{"J1939_BAUDRATE", "6"}, {"J1939_TIMEOUT", "3"}, {"J1939_ModReg_TO", "120"}, {"J1939_PEER_TO_PEER", "0"},
                  {"J1939_Remote_Request", "1"}, {"J1939_RTR_Pri_Dest", "201"}, {"J1939_RTR_PGN1", "202"},
                  {"J1939_RTR_PGN2", "203"}, {"J1939_RTR_SA", "0x20"}, {"MODBUS_SLAVE_BAUDRATE", "5"},
                  {"MODBUS_SLAVE_PARITY", "2"}, {"MODBUS_SLAVE_IDDEVICE", "17"}},
                 {{"J1939_Receive.xml", "ReceiveJ1939", 250, Rx_Row},
                  {"J1939_Transmit.xml", "TransmitJ1939", 250,
                   [](int i) {
                       // Every Pelmo transmit row has SourceAddress "0x21", and TransmitionType
                       // alternates starting with "On Timer" at row 0.
                       return Attrs{{"Priority", N(i % 8)}, {"DataPage", N(i % 2)}, {"PGN", N(0xFE00 + i)},
                                    {"SourceAddress", "0x21"}, {"TransmitionType", i % 2 ? "On Data Change" : "On Timer"},
                                    {"SendTimer", "250"}, {"Mnemonic", N(i)}};
                   }},
                  // Pelmo's map rows count their frames from 0.
                  {"Define_J1939_Rec.xml", "DefineRecJ1939", 3748, [](int i) { return Map_Row(i, 250, false, 0); }},
                  {"Define_J1939_Tra.xml", "DefineTransJ1939", 3748, [](int i) { return Map_Row(i, 250, true, 0); }}}});

    // Brelix takes its receive rows from Brelix_Rx_Row and its transmit rows from Tx_Row, with
    // both maps over 256 frames numbered from 1. Its general parameters add a Modbus TCP slave
    // address block after the J1939 ones.
    p.push_back({"Brelix: 256 + 256 frames, 4096 + 4096 map rows", MODEL_BRELIX, "brelix",
                 {{"J1939_BAUDRATE", "6"}, {"J1939_TIMEOUT", "2"}, {"J1939_ModReg_TO", "7"}, {"J1939_PEER_TO_PEER", "1"},
                  {"J1939_Device_ID", "33"}, {"MODBUS_TCP_SLAVE_IP1", "172"}, {"MODBUS_TCP_SLAVE_IP2", "16"},
                  {"MODBUS_TCP_SLAVE_IP3", "0"}, {"MODBUS_TCP_SLAVE_IP4", "30"}, {"MODBUS_TCP_SLAVE_SM1", "255"},
                  {"MODBUS_TCP_SLAVE_SM2", "255"}, {"MODBUS_TCP_SLAVE_SM3", "0"}, {"MODBUS_TCP_SLAVE_SM4", "0"},
                  {"MODBUS_TCP_SLAVE_EN_GAT", "1"}, {"MODBUS_TCP_SLAVE_GAT1", "172"}, {"MODBUS_TCP_SLAVE_GAT2", "16"},
                  {"MODBUS_TCP_SLAVE_GAT3", "0"}, {"MODBUS_TCP_SLAVE_GAT4", "1"}, {"MODBUS_TCP_SLAVE_Port", "1502"}},
                 {{"J1939_Receive.xml", "ReceiveNMEA2000", 256, Brelix_Rx_Row},
                  {"J1939_Transmit.xml", "ReceiveNMEA2000", 256, Tx_Row},
                  {"Define_J1939_Rec.xml", "DefineRecJ1939", 4096, [](int i) { return Map_Row(i, 256, false); }},
                  {"Define_J1939_Tra.xml", "DefineTransJ1939", 4096, [](int i) { return Map_Row(i, 256, true); }}}});

    // Daskel: 960 requests shared by the three request files, 512 frames each way, 128 alarms.
    p.push_back({"Daskel: 400 + 160 + 400 requests, 512 + 512 frames, 128 alarms", MODEL_DASKEL, "daskel",
                 {{"J1939_BAUDRATE", "6"}, {"J1939_TIMEOUT", "3"}, {"J1939_PEER_TO_PEER", "0"}, {"J1939_Device_ID", "40"},
                  {"J1939_Send_DM1", "1"}, {"J1939_Stop_Send_Frames", "1"}, {"J1939_SSF_Num_Fails", "7"},
                  {"MODBUS_TCP_MASTER_IP1", "10"}, {"MODBUS_TCP_MASTER_IP2", "1"}, {"MODBUS_TCP_MASTER_IP3", "2"},
                  {"MODBUS_TCP_MASTER_IP4", "3"}, {"MODBUS_TCP_MASTER_SM1", "255"}, {"MODBUS_TCP_MASTER_SM2", "255"},
                  {"MODBUS_TCP_MASTER_SM3", "0"}, {"MODBUS_TCP_MASTER_SM4", "0"}, {"MODBUS_TCP_MASTER_EN_GAT", "1"},
                  {"MODBUS_TCP_MASTER_GAT1", "10"}, {"MODBUS_TCP_MASTER_GAT2", "1"}, {"MODBUS_TCP_MASTER_GAT3", "2"},
                  {"MODBUS_TCP_MASTER_GAT4", "254"}, {"MODBUS_TCP_MASTER_Port", "1502"}, {"MODBUS_TCP_MASTER_TimeOut", "750"},
                  {"MODBUS_TCP_MASTER_CyclicDelay", "20"}},
                 {{"Modbus_Read_Req.xml", "ModbusReadRequest", 400,
                   [](int i) {
                       // The IP's last octet cycles 1-250, SlaveID 1-247 and Type alternates
                       // starting with "Coil Status". Position advances by 4 and wraps below 1896,
                       // so row 474 is back at 0. StartBit is filled only on even rows.
                       return Attrs{{"IP_Address", QStringLiteral("192.168.1.%1").arg(i % 250 + 1)}, {"Port", "502"},
                                    {"SlaveID", N(i % 247 + 1)}, {"Type", i % 2 ? "Holding Register" : "Coil Status"},
                                    {"Address", N(100 + i)}, {"NPoint", "2"}, {"PollTime", "250"}, {"MaxError", "4"},
                                    {"Position", N(4 * i % 1896)}, {"StartBit", i % 2 ? "" : N(i % 8)}, {"Swap", "N"},
                                    {"Mnemonic", N(i)}};
                   }},
                  {"Modbus_Read_Req_DM1.xml", "ModbusReadRequest_DM1", 160,
                   [](int i) {
                       // DM1 requests read one point each, with Position wrapping below 98.
                       return Attrs{{"IP_Address", QStringLiteral("192.168.2.%1").arg(i % 250 + 1)}, {"Port", "502"},
                                    {"SlaveID", N(i % 247 + 1)}, {"Type", "Input Register"}, {"Address", N(i)},
                                    {"NPoint", "1"}, {"PollTime", "500"}, {"MaxError", "4"}, {"Position", N(i % 98)},
                                    {"StartBit", ""}, {"Swap", "N"}, {"Mnemonic", N(i)}};
                   }},
                  {"Modbus_Write_Req.xml", "ModbusWriteRequest", 400,
                   [](int i) {
                       // Write requests poll with 0 and set OnChange "Y" every third row. They
                       // share the Position and StartBit pattern of the read requests.
                       return Attrs{{"IP_Address", QStringLiteral("10.0.0.%1").arg(i % 250 + 1)}, {"Port", "502"},
                                    {"SlaveID", N(i % 247 + 1)}, {"Type", i % 2 ? "Holding Register" : "Coil Status"},
                                    {"Address", N(i)}, {"NPoint", "2"}, {"PollTime", "0"}, {"OnChange", i % 3 ? "N" : "Y"},
                                    {"MaxError", "1"}, {"Position", N(4 * i % 1896)}, {"StartBit", i % 2 ? "" : N(i % 8)},
                                    {"Swap", "N"}, {"Mnemonic", N(i)}};
                   }},
                  {"J1939_Receive.xml", "ReceiveJ1939", 512, Rx_Row},
                  {"J1939_Transmit.xml", "TransmitJ1939", 512, [](int i) { return Master_Tx_Row(i, false); }},
                  {"Define_Alarms_DM1.xml", "Define_Alarms_DM1", 128,
                   [](int i) {
                       // Alarm rows cycle Bit_Pos 0-7 and FMI 0-31, with SNP counting up from
                       // 0x1000 in decimal.
                       return Attrs{{"Position", N(i % 100)}, {"Bit_Pos", N(i % 8)}, {"SNP", N(0x1000 + i)}, {"FMI", N(i % 32)},
                                    {"CM", "1"}, {"Ver_CM", "1"}, {"MIL", "1"}, {"RSL", "2"}, {"AWL", "3"}, {"PL", "0"},
                                    {"FMIL", "1"}, {"FRSL", "0"}, {"FAWL", "2"}, {"FPL", "3"}, {"Mnemonic", N(i)}};
                   }}}});

    // A copy, so j1939 stays unchanged for Quibbo.
    Attrs mirkel_par = j1939;
    mirkel_par.append(Ethernet_Par_Gen("ETHERNET_Port"));
    p.push_back({"Mirkel: 256 receive frames", MODEL_MIRKEL, "mirkel", mirkel_par,
                 {{"J1939_Receive.xml", "ReceiveNMEA2000", 256, Rx_Row}}});

    // Vendra: 251 receive frames (the receive offset list); transmit frames, server SDOs, PDOs
    // and guarded nodes fill the rest of the 100001-byte image (to 100000 bytes). The SDO-client
    // and node-guarding frame files hold their five identifiers.
    p.push_back({"Vendra: 251 + 256 frames, 1500 + 1517 server SDOs, 1500 + 1502 PDOs, 127 nodes", MODEL_VENDRA, "vendra",
                 {{"J1939_BAUDRATE", "6"}, {"J1939_TIMEOUT", "3"}, {"J1939_PEER_TO_PEER", "0"}, {"J1939_Device_ID", "0x21"},
                  {"CANopen_ID", "7"}, {"CANopen_Baud", "4"}, {"CANopen_Set_Operational", "1"}, {"CANopen_Net_Operational", "0"},
                  {"CANopen_Delay", "2"}, {"CANopen_En_SDO_Client", "1"}, {"CANopen_SDO_Client_TimeOut", "500"},
                  {"CANopen_En_NodeGuard", "1"}, {"CANopen_NG_Send_Frames", "1"}, {"CANopen_NG_Time_Send_Frames", "250"}},
                 {{"J1939_Receive.xml", "ReceiveNMEA2000", 251, Rx_Row},
                  {"J1939_Transmit.xml", "ReceiveNMEA2000", 256, Tx_Row},
                  {"CANopen_Define_Server_SDO_Read.xml", "DefineSDOServerRecJ1939", 1500, [](int i) { return Sdo_Row(i, 251, false); }},
                  {"CANopen_Define_Server_SDO_Write.xml", "DefineSDOServerTraJ1939", 1517, [](int i) { return Sdo_Row(i, 256, true); }},
                  {"CANopen_TPDO.xml", "Define_TPDO", 1500,
                   [](int i) {
                       // TPDO COB-IDs cycle 127 values from 0x181, so row 127 is back at 0x181.
                       // Frame_J1939 cycles 1-251.
                       return Attrs{{"COB-ID", Hex(0x181 + i % 0x7F)}, {"Dimension", "8"}, {"Offset", "1"},
                                    {"Frame_J1939", N(i % 251 + 1)}, {"DataChange", "Y"}, {"OnCAN", "Y"}, {"OnTimer", "Y"},
                                    {"SendTimer", "500"}, {"Mnemonic", N(i)}};
                   }},
                  {"CANopen_RPDO.xml", "Define_RPDO", 1502,
                   [](int i) {
                       // RPDO COB-IDs cycle 127 values from 0x201, and Frame_J1939 cycles 1-256.
                       return Attrs{{"COB-ID", Hex(0x201 + i % 0x7F)}, {"Dimension", "8"}, {"Offset", "1"},
                                    {"Frame_J1939", N(i % 256 + 1)}, {"Mnemonic", N(i)}};
                   }},
                  {"CANopen_Define_NodeGuard.xml", "Node_Guarding", 127,
                   [](int i) {
                       // Node IDs 1 to 127, one per row.
                       return Attrs{{"NodeID", N(i + 1)}, {"GuardTime", "1000"}, {"LifeTimeFactor", "3"}, {"Mnemonic", N(i)}};
                   }},
                  {"CANopen_Define_Client_SDO.xml", "J1939_Frames_SDOClient", 5, Frame_Id_Row},
                  {"CANopen_Define_NG_J1939_Frames.xml", "NG_J1939_Frames", 5, Frame_Id_Row}}});

    // Kalvo: 1024 frame entries and 1024 request entries, each split evenly; the first 256
    // transmit frames fill the 2048-byte default-values area; the requests' points fill bank2.bin.
    p.push_back({"Kalvo: 512 + 512 frames, 512 + 512 requests of 11 points", MODEL_KALVO, "kalvo",
                 {{"J1939_BAUDRATE", "4"}, {"J1939_TIMEOUT", "2"}, {"J1939_PEER_TO_PEER", "0"}, {"J1939_Device_ID", "77"},
                  {"MODBUS_MASTER_BAUDRATE", "4"}, {"MODBUS_MASTER_PARITY", "1"}, {"MODBUS_MASTER_STOPBITS", "1"},
                  {"MODBUS_MASTER_TimeOut", "300"}, {"MODBUS_MASTER_CyclicDelay", "30"}},
                 {{"J1939_Receive.xml", "ReceiveJ1939", 512, Rx_Row},
                  {"J1939_Transmit.xml", "TransmitJ1939", 512, [](int i) { return Master_Tx_Row(i, i < 256); }},
                  {"Modbus_Write_Req.xml", "ModbusWriteRequest", 512,
                   [](int i) {
                       // Each write request has 11 points, Address from 300 and a status map
                       // seeded with its index. OnChange alternates starting with "N", and OnCMD
                       // is "Y" every third row.
                       return Attrs{{"SlaveID", N(i % 247 + 1)}, {"Type", "Holding Register"}, {"Address", N(300 + i)},
                                    {"NPoint", "11"}, {"PollTime", "50"}, {"OnChange", i % 2 ? "Y" : "N"},
                                    {"OnCMD", i % 3 ? "N" : "Y"}, {"MaxError", "3"}, {"Regs_Status_Map", Status_Map(11, i)},
                                    {"Mnemonic", N(i)}};
                   }},
                  {"Modbus_Read_Req.xml", "ModbusWriteRequest", 512,
                   [](int i) {
                       // Read requests use Address from 40 and a status map seeded with 7 * i, so
                       // row 1's map starts "[7,1][8,2]".
                       return Attrs{{"SlaveID", N(i % 247 + 1)}, {"Type", i % 2 ? "Input Register" : "Coil Status"},
                                    {"Address", N(40 + i)}, {"NPoint", "11"}, {"PollTime", "1000"}, {"MaxError", "9"},
                                    {"Regs_Status_Map", Status_Map(11, 7 * i)}, {"Mnemonic", N(i)}};
                   }}}});

    // Garvo: 256 CAN frames each way; the J1939 entries fill the rest of the 100001-byte image.
    const Attrs garvo_par = {{"J1939_BAUDRATE", "10"}, {"J1939_TIMEOUT", "2"}, {"J1939_PEER_TO_PEER", "0"},
                             {"J1939_Device_ID", "0x33"}, {"CAN_Baudrate", "3"}};
    // Garvo's own general parameters, kept in garvo_par so Cobrin can start from them.
    p.push_back({"Garvo: 256 + 256 CAN frames, 2900 + 2930 J1939 frames", MODEL_GARVO, "garvo", garvo_par,
                 {{"CAN_Define_Receive.xml", "Receive_CAN", 256, [](int i) { return Can_Row(i, false); }},
                  {"CAN_Define_Transmit.xml", "Transmit_CAN", 256, [](int i) { return Can_Row(i, true); }},
                  {"J1939_Receive.xml", "ReceiveNMEA2000", 2900, Rx_Row},
                  {"J1939_Transmit.xml", "ReceiveNMEA2000", 2930, Tx_Row}}});

    // The two Luntar projects share model and tables and differ only in Device_Type and folder.
    p.push_back({"Luntar (compact, Device_Type 0): 250 + 256 frames, 3750 + 4096 map rows", MODEL_LUNTAR, "luntar0",
                 Luntar_Par_Gen("0"), Luntar_Tables()});
    p.push_back({"Luntar (frame-and-map, Device_Type 1): 250 + 256 frames, 3750 + 4096 map rows", MODEL_LUNTAR,
                 "luntar1", Luntar_Par_Gen("1"), Luntar_Tables()});

    // Sulvo: its tables hold 30 frames each way (rows beyond are not read).
    p.push_back({"Sulvo: 30 + 30 frames", MODEL_SULVO, "sulvo",
                 {{"Can_Baud", "4"}, {"Can_TimeOut", "2"}, {"Can_Peer", "0"}, {"Filter_FECA", "1"}, {"TimeOut_FECA", "250"},
                  {"J1939_Device_ID", "7"}, {"Profi_ID", "12"}, {"Profi_Baud", "0"}, {"Profi_Module", "1"},
                  {"Profi_Send_J1939", "1"}},
                 {{"J1939_Receive.xml", "ReceiveNMEA2000", 30, Rx_Row},
                  {"J1939_Transmit.xml", "TransmitNMEA2000", 30, Tx_Row}}});

    // Heskar: the compact image's 250 receive rows bound both images.
    p.push_back({"Heskar (Device_Type 0): 250 receive frames", MODEL_HESKAR, "heskar0", Heskar_Par_Gen("0"),
                 {{"RCobDef.xml", "COBID", 250, Cob_Rx_Row}}});
    // Second Heskar variant, same single table, with Device_Type 1.
    p.push_back({"Heskar (Device_Type 1): 250 receive frames", MODEL_HESKAR, "heskar1", Heskar_Par_Gen("1"),
                 {{"RCobDef.xml", "COBID", 250, Cob_Rx_Row}}});

    // Cobrin starts from Garvo's five parameters and adds the Ethernet block without a port
    // element.
    Attrs cobrin_par = garvo_par;
    cobrin_par.append(Ethernet_Par_Gen(nullptr));
    p.push_back({"Cobrin: 256 + 256 CAN frames, 256 + 256 J1939 frames", MODEL_COBRIN, "cobrin", cobrin_par,
                 {{"CAN_Define_Receive.xml", "Receive_CAN", 256, [](int i) { return Can_Row(i, false); }},
                  {"CAN_Define_Transmit.xml", "Transmit_CAN", 256, [](int i) { return Can_Row(i, true); }},
                  {"J1939_Receive.xml", "ReceiveNMEA2000", 256, Rx_Row},
                  {"J1939_Transmit.xml", "ReceiveNMEA2000", 256, Tx_Row}}});

    Attrs quibbo_par = j1939;
    // Quibbo appends its custom CAN and J1939 identifiers and timeouts to the shared J1939 four.
    quibbo_par.append({{"CAN_Baudrate", "3"}, {"CUSTOM_CAN_RX", "0x5A2"}, {"CUSTOM_CAN_TX", "0x4A0"},
                       {"CUSTOM_J1939_RX", "0x0CFFC400"}, {"CUSTOM_J1939_TX1", "0x0CFFB9C6"},
                       {"CUSTOM_J1939_TX2", "0x18FFC7C6"}, {"CUSTOM_CAN_TIMEOUT", "1000"}, {"CUSTOM_J1939_TIMEOUT", "1000"}});
    // With an empty table list, Write_Project writes only ParGen.xml.
    p.push_back({"Quibbo: the general parameters (its only file)", MODEL_QUIBBO, "quibbo", quibbo_par, {}});
    return p;
}
// The floor: every file read once with a plain stream reader, each attribute and element text
// converted to an integer, and bank files of the given sizes written.
long long Floor(const QString& folder, const QList<Bank_File>& sizes)
{
    // Every converted value is added here, so the result depends on all that was read.
    long long sum = 0;
    // Only .xml files directly in folder are read; the bin subfolder is not. In the run loop that
    // means exactly the files Write_Project wrote.
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            std::exit(1);
        // Each file is read whole into memory and then parsed.
        const QByteArray data = f.readAll();
        QXmlStreamReader r(data);
        while (!r.atEnd()) {
            const auto t = r.readNext();
            // Attributes are converted per element. Text nodes are converted only when not
            // whitespace-only, which drops the auto-formatting indents and keeps ParGen's values.
            if (t == QXmlStreamReader::StartElement) {
                for (const QXmlStreamAttribute& a : r.attributes())
                    sum += Str_To_Int_Def(a.value().toString(), 0);
            } else if (t == QXmlStreamReader::Characters && !r.isWhitespace()) {
                sum += Str_To_Int_Def(r.text().toString(), 0);
            }
        }
    }
    // The files get the compile output's names and sizes, filled with one byte, sum & 0x7F. A sum
    // of 300 gives 44, so the written bytes depend on what was read.
    QList<Bank_File> files;
    for (const Bank_File& b : sizes)
        files.append({b.name, QByteArray(b.data.size(), char(sum & 0x7F))});
    // Written into the same bin folder under the compile's file names; a failed write ends the
    // benchmark with status 1.
    if (!Write_Bank_Files(folder + QStringLiteral("/bin"), files))
        std::exit(1);
    // The sum is added into main's sink.
    return sum;
}

// Takes the samples by value, so sorting leaves the caller's order. The vector is never empty,
// since each project gets one sample per run and runs is at least 1. 31 samples give index 15, the
// exact middle; 4 samples give index 2, the upper of the two middle ones.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}


// Runs work in a child process and prints its time and peak resident memory.
void In_Child(const char* what, double file_mb, const std::function<QString()>& work)
{
    // Flushing before fork keeps text still in stdout's buffer from being copied into the child
    // and printed twice.
    std::fflush(stdout);
    // The work runs in the child's copy of the process, so its allocations and any crash stay out
    // of the parent. The reading taken before the work shows how much of the peak was already
    // there.
    const pid_t pid = fork();
    if (pid == 0) {
        const long before = Peak_Kb();
        QElapsedTimer t;
        t.start();
        const QString result = work();
        // Nanoseconds converted to milliseconds.
        const double ms = t.nsecsElapsed() / 1e6;
        // The result is the work's error text, cut to its first 110 characters.
        std::printf("%-34s %8.1f ms  peak RSS %6.1f MB (%.1f MB before; file %.1f MB)  %s\n", what, ms, Peak_Kb() / 1024.0,
                    before / 1024.0, file_mb, qPrintable(result.left(110)));
        std::fflush(stdout);
        // _exit skips destructors and stdio flushing. The child's copies of the application and
        // the QTemporaryDir are therefore not torn down, and the directory the parent still uses
        // stays in place. That is why stdout is flushed by hand first.
        _exit(0);
    }
    // The parent blocks until the child ends and does not look at the status. A child that dies
    // simply prints no line, and the next case runs.
    int status = 0;
    waitpid(pid, &status, 0);
}

// Builds the deep and 50 MB inputs under root and runs each case through In_Child. The deep bytes
// go to two file names, so the same nesting reaches the compiler and the settings reader.
void Hostile_Files(const QString& root)
{
    std::printf("\nhostile files (each in a child process):\n");
    const QString deep_folder = root + QStringLiteral("/deep");
    QDir().mkpath(deep_folder + QStringLiteral("/bin"));
    // 40 000 opening tags, then 40 000 closing ones, form one chain of nested a elements. That is
    // 120 000 + 160 000 = 280 000 bytes, about 0.27 MB.
    const QByteArray deep = QByteArray("<a>").repeated(40000) + QByteArray("</a>").repeated(40000);
    // Identical bytes under a Luntar table file name and under Plexar.xml, the file Read_Settings
    // is pointed at.
    for (const QString& name : {QStringLiteral("/RCobDef.xml"), QStringLiteral("/Plexar.xml")}) {
        QFile f(deep_folder + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(deep) != deep.size())
            std::exit(1);
    }
    const double deep_mb = deep.size() / 1048576.0;
    // The deep folder is compiled as a Luntar project. Of Luntar's files it holds only
    // RCobDef.xml, with no ParGen.xml, and the error text is what gets printed.
    In_Child("deep table file, compile", deep_mb, [&] { return Compile_Project(MODEL_LUNTAR, deep_folder).error; });
    In_Child("deep Plexar.xml, settings read", deep_mb, [&] {
        return Read_Settings(deep_folder + QStringLiteral("/Plexar.xml")).error;
    });

    const QString big_folder = root + QStringLiteral("/big");
    QDir().mkpath(big_folder + QStringLiteral("/bin"));
    QFile f(big_folder + QStringLiteral("/RCobDef.xml"));
    if (!f.open(QIODevice::WriteOnly))
        std::exit(1);
    f.write("<COBID>\n");
    const QByteArray row = "  <row DataPage=\"0\" PGN=\"0xF004\" ID_DEV=\"0\" MultiFrame=\"N\" StartByte=\"\" NByte=\"\" Delete=\"N\" "
                           "OnRequest=\"N\" OnReq_Time=\"1000\" Mnemonic=\"x\"/>\n";
    // 50 << 20 is 52 428 800 bytes (50 MiB).
    const qint64 target = qint64(50) << 20;
    // Rows are written 1000 at a time and the size is checked between batches. The body therefore
    // ends at or past 50 MiB by less than one batch before the closing tag.
    while (f.size() < target)
        f.write(row.repeated(1000));
    f.write("</COBID>\n");
    f.close();
    // The size is read after close, from the file on disk, and printed in units of 1 048 576
    // bytes.
    const double big_mb = f.size() / 1048576.0;
    In_Child("50 MB table file, compile", big_mb, [&] { return Compile_Project(MODEL_LUNTAR, big_folder).error; });
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 31;
    if (argc > 1) {
        // toInt gives 0 for text that is not a number, so "abc" ends up like "0" or "-5": the
        // usage line and exit status 2.
        runs = QString::fromLocal8Bit(argv[1]).toInt();
        if (runs < 1) {
            std::fprintf(stderr, "usage: compile_bench [runs]   (runs >= 1, default 31)\n");
            return 2;
        }
    }
    // Holds every project folder and both hostile folders; it is removed when main returns.
    QTemporaryDir dir;
    struct Project {
        Project_Spec spec;
        QString folder;
        std::vector<double> compile_ms, floor_ms;
        QString sizes; // the bank files' sizes, to show each image is full
    };
    std::vector<Project_Spec> specs = Largest_Projects();
    // Every model of the model table has its largest project here.
    for (int model : All_Models) {
        // Stops before any timing if a model of All_Models has no project, so every model is
        // covered by the printed table.
        if (std::none_of(specs.begin(), specs.end(), [model](const Project_Spec& s) { return s.model == model; })) {
            std::fprintf(stderr, "no largest project for model %d\n", model);
            return 1;
        }
    }
    std::vector<Project> projects;
    // Each project is written once before timing, and its spec is moved into Project, so the
    // entries left in specs are not used again.
    for (Project_Spec& s : specs) {
        const QString folder = dir.path() + QLatin1Char('/') + QLatin1String(s.folder);
        Write_Project(folder, s);
        projects.push_back({std::move(s), folder, {}, {}, {}});
    }

    long long sink = 0;
    // Each run goes through every project, compile then floor, so changes in the machine's speed
    // over the runs fall on both measurements alike.
    for (int i = 0; i < runs; ++i) {
        for (Project& p : projects) {
            QElapsedTimer t;
            t.start();
            // The compile timing covers Compile_Project and Write_Bank_Files together.
            const Compile_Output out = Compile_Project(p.spec.model, p.folder);
            // Bank files are written only after a successful compile. Otherwise a default
            // Op_Result is used, and the check below already stops on !out.ok.
            const Op_Result written = out.ok ? Write_Bank_Files(p.folder + QStringLiteral("/bin"), out.files) : Op_Result();
            if (!out.ok || !written) {
                // Both error texts are printed back to back. The first failure ends the benchmark,
                // so every median comes from successful compiles.
                std::fprintf(stderr, "%s: compile failed: %s%s\n", qPrintable(p.spec.what), qPrintable(out.error),
                             qPrintable(written.error));
                return 1;
            }
            p.compile_ms.push_back(t.nsecsElapsed() / 1e6);
            // The timer restarts after the compile sample is stored, so the floor time starts
            // here.
            t.restart();
            // Sizes come from the first run's output only, joined with '+': bank files of 3 and 5
            // bytes give "3+5".
            if (p.sizes.isEmpty()) {
                QStringList sizes;
                for (const Bank_File& b : out.files)
                    sizes.append(QString::number(b.data.size()));
                p.sizes = sizes.join(QLatin1Char('+'));
            }
            // Floor gets the compile's own file list, so it writes the same names and sizes.
            sink += Floor(p.folder, out.files);
            p.floor_ms.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    std::printf("compile + bank write against the floor (stream read, convert every value, write the same sizes),\n"
                "%d runs interleaved, medians:\n", runs);
    for (const Project& p : projects) {
        // Each median is taken independently. The ratio is compile over floor, so 3.00 ms against
        // 1.50 ms prints 2.00.
        const double c = Median(p.compile_ms), f = Median(p.floor_ms);
        std::printf("%-84s compile %7.2f ms  floor %7.2f ms  ratio %.2f  (bank bytes %s)\n", qPrintable(p.spec.what), c, f,
                    c / f, qPrintable(p.sizes));
    }
    // Only the low bit of sink is printed, which keeps the floor's sums part of the program's
    // output.
    std::printf("(%lld)\n", sink & 1);

    // The hostile cases run after all timing, each in its own child process.
    Hostile_Files(dir.path());
    return 0;
}
