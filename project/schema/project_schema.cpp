/*
 * Maps each model and table kind to the file names, root elements and attribute lists of the
 * project files. The model's naming scheme, from Naming_For, picks one of two spellings for each
 * file in File_Table and for each J1939 column in the Rx/Tx name lists. Each table schema is built
 * once, on the first call of its lookup, in a function-local static, and returned by reference, so
 * callers may keep the reference. Several tables are built from another by dropping columns, so
 * the column enums in the header must keep matching these lists.
 */
#include "project/schema/project_schema.h"

#include "ground/model_codes.h"

#include <QLatin1Char>

#include <array>

bool Has_Hardware_Variants(int model)
{
    return model == MODEL_LUNTAR || model == MODEL_HESKAR;
}

Naming Naming_For(int model)
{
    return Has_Hardware_Variants(model) ? Naming::Variant : Naming::Common;
}

// Any model outside the two gives false whatever device_type is, so callers need not check the
// model first.
bool Is_Newer_Variant(int model, int device_type)
{
    return Has_Hardware_Variants(model) && device_type == 1;
}

namespace {

// The two spellings of one file, chosen by Project_File_Name through the model's naming scheme.
struct File_Names {
    const char* common;
    const char* variant;
};

// In the order of Project_File; only the four J1939 frame files differ between the schemes.
constexpr File_Names File_Table[Project_File_Count] = {
    {"ParGen.xml", "ParGen.xml"},
    {"J1939_Receive.xml", "RCobDef.xml"},
    {"Define_J1939_Rec.xml", "RInfoCob.xml"},
    {"J1939_Transmit.xml", "TCobDef.xml"},
    {"Define_J1939_Tra.xml", "TInfoCob.xml"},
    {"Modbus_Write_Req.xml", "Modbus_Write_Req.xml"},
    {"Modbus_Read_Req.xml", "Modbus_Read_Req.xml"},
    {"Modbus_Read_Req_DM1.xml", "Modbus_Read_Req_DM1.xml"},
    {"Define_Alarms_DM1.xml", "Define_Alarms_DM1.xml"},
    {"CANopen_TPDO.xml", "CANopen_TPDO.xml"},
    {"CANopen_RPDO.xml", "CANopen_RPDO.xml"},
    {"CANopen_Define_Server_SDO_Read.xml", "CANopen_Define_Server_SDO_Read.xml"},
    {"CANopen_Define_Server_SDO_Write.xml", "CANopen_Define_Server_SDO_Write.xml"},
    {"CANopen_Define_Client_SDO.xml", "CANopen_Define_Client_SDO.xml"},
    {"CANopen_Define_NodeGuard.xml", "CANopen_Define_NodeGuard.xml"},
    {"CANopen_Define_NG_J1939_Frames.xml", "CANopen_Define_NG_J1939_Frames.xml"},
    {"CAN_Define_Receive.xml", "CAN_Define_Receive.xml"},
    {"CAN_Define_Transmit.xml", "CAN_Define_Transmit.xml"},
};

// Indexed by J1939_Rx_Column, so each list must keep ten names in the enum's order. The two
// schemes differ only at the source, multi-frame, byte-count and delete positions.
const QStringList Rx_Common = {"DataPage", "PGN", "SourceAddress", "TransportProtocol", "StartByte", "NumBytes", "CancelData",
                               "OnRequest", "OnReq_Time", "Mnemonic"};
const QStringList Rx_Variant = {"DataPage", "PGN", "ID_DEV", "MultiFrame", "StartByte", "NByte", "Delete",
                                "OnRequest", "OnReq_Time", "Mnemonic"};
// Indexed by J1939_Tx_Column. The two schemes differ only at the data page ("DataPage"/"DP") and
// source ("SourceAddress"/"ID_DEV") positions.
const QStringList Tx_Common = {"Priority", "DataPage", "PGN", "SourceAddress", "NumByte", "OnRequest", "DataChange",
                               "OnTimer", "OnTimer_Time", "Mnemonic"};
const QStringList Tx_Variant = {"Priority", "DP", "PGN", "ID_DEV", "NumByte", "OnRequest", "DataChange",
                                "OnTimer", "OnTimer_Time", "Mnemonic"};

const QStringList& Rx_Names(Naming n) { return n == Naming::Variant ? Rx_Variant : Rx_Common; }
const QStringList& Tx_Names(Naming n) { return n == Naming::Variant ? Tx_Variant : Tx_Common; }

// The receive table: the seven frame columns, then the mnemonic.
QStringList Receive_Attributes(Naming n)
{
    // mid(0, 7) keeps data page through delete, then the mnemonic at position 9 is added. For
    // example, the common scheme gives DataPage, PGN, SourceAddress, TransportProtocol, StartByte,
    // NumBytes, CancelData, Mnemonic.
    QStringList a = Rx_Names(n).mid(RX_COL_DATA_PAGE, RX_COL_DELETE + 1);
    a << Rx_Names(n).at(RX_COL_MNEMONIC);
    return a;
}

// Only Receive, Receive_Vendra and Transmit_Vendra depend on n, through the "COBID" root and the
// scheme's names. Transmit and Transmit_Daskel are the same in both schemes. Transmit_Luntar
// always takes the variant names.
Table_Schema Make(Frame_Table table, Naming n)
{
    const bool variant = n == Naming::Variant;
    const QString cob = QStringLiteral("COBID");
    switch (table) {
    case Frame_Table::Receive:
        return {variant ? cob : QStringLiteral("ReceiveJ1939"), Receive_Attributes(n)};
    case Frame_Table::Receive_Vendra:
        return {variant ? cob : QStringLiteral("ReceiveNMEA2000"), Rx_Names(n)};
    case Frame_Table::Transmit:
        return {QStringLiteral("TransmitJ1939"),
                {"Priority", "DataPage", "PGN", "SourceAddress", "TransmitionType", "SendTimer", "Mnemonic"}};
    case Frame_Table::Transmit_Daskel:
        return {QStringLiteral("TransmitJ1939"),
                {"Priority", "DataPage", "PGN", "SourceAddress", "NumByte", "Request", "DataChange", "OnTimer",
                 "SendTimer", "DefaultValues", "Mnemonic"}};
    case Frame_Table::Transmit_Vendra:
        return {variant ? cob : QStringLiteral("ReceiveNMEA2000"), Tx_Names(n)};
    case Frame_Table::Transmit_Luntar: {
        const QStringList& v = Tx_Variant;
        return {cob, {v.at(TX_COL_PRIORITY), v.at(TX_COL_DATA_PAGE), v.at(TX_COL_PGN), v.at(TX_COL_SOURCE), v.at(TX_COL_MNEMONIC)}};
    }
    }
    // Reached only for a value outside Frame_Table: an empty root and no attributes.
    return {};
}

// Must equal the number of Frame_Table members. Frame_Table_Schema sizes its cache by it and
// indexes it by the enum's value, so a new member without a larger count would read past the
// array.
constexpr int Frame_Table_Count = 6;

} // namespace

// File_Table is indexed by the enum's value, so its rows must stay in Project_File order. For
// example, J1939_Receive gives "RCobDef.xml" for Luntar and "J1939_Receive.xml" for a
// common-scheme model.
QString Project_File_Name(int model, Project_File file)
{
    const File_Names& f = File_Table[static_cast<int>(file)];
    return QString::fromLatin1(Naming_For(model) == Naming::Variant ? f.variant : f.common);
}

// The folder is joined with '/' as given, with no check for a trailing separator.
QString Project_Files::Path(Project_File file) const
{
    return folder + QLatin1Char('/') + Project_File_Name(model, file);
}

// Gives an empty name for a value outside Bank_Image.
QString Bank_File_Name(Bank_Image image)
{
    switch (image) {
    case Bank_Image::Bank:
        return QStringLiteral("bank.bin");
    case Bank_Image::Bank1:
        return QStringLiteral("bank1.bin");
    case Bank_Image::Bank2:
        return QStringLiteral("bank2.bin");
    case Bank_Image::Bank_K:
        return QStringLiteral("bank_k.bin");
    case Bank_Image::Pg:
        return QStringLiteral("bank_pg.bin");
    case Bank_Image::Data:
        return QStringLiteral("bank_data.bin");
    case Bank_Image::ESP32_1:
        return QStringLiteral("bank_ESP32_1.bin");
    case Bank_Image::ESP32_2:
        return QStringLiteral("bank_ESP32_2.bin");
    }
    return QString();
}

QString Project_Files::Bin_Folder() const
{
    return folder + QStringLiteral("/bin");
}

// For example, folder "/p" and Bank1 give "/p/bin/bank1.bin".
QString Project_Files::Bank_Path(Bank_Image image) const
{
    return Bin_Folder() + QLatin1Char('/') + Bank_File_Name(image);
}

// The row starts with one empty string per attribute, so unnamed columns stay empty. A later pair
// for the same column overwrites an earlier one. Each column must be below the attribute count.
// For example, with five attributes, {{4, "M"}} gives "", "", "", "", "M".
QStringList Schema_Row(const Table_Schema& schema, std::initializer_list<std::pair<int, QString>> cells)
{
    QStringList row(schema.attributes.size());
    for (const auto& [column, value] : cells)
        row[column] = value;
    return row;
}

// All twelve schemas are built together on the first call, as one static, and live for the rest of
// the program.
const Table_Schema& Frame_Table_Schema(Frame_Table table, Naming naming)
{
    static const auto all = [] {
        std::array<std::array<Table_Schema, 2>, Frame_Table_Count> a;
        for (int t = 0; t < Frame_Table_Count; ++t) {
            a[t][0] = Make(static_cast<Frame_Table>(t), Naming::Common);
            a[t][1] = Make(static_cast<Frame_Table>(t), Naming::Variant);
        }
        return a;
    }();
    // Slot 1 holds the variant scheme and slot 0 the common one.
    return all[static_cast<int>(table)][naming == Naming::Variant ? 1 : 0];
}

namespace {
// Byte1 .. Byte8 follow the three leading columns, so the receive table has 13 attributes and the
// transmit table 15. This matches CAN_COL_BYTE1 + 8 being the first attribute after the bytes in
// both enums.
Table_Schema Make_CAN(CAN_Table table)
{
    QStringList a = {"Cob-ID", "Type", "Dimension"};
    for (int k = 1; k <= 8; ++k)
        a << CAN_Byte_Attribute(k);
    if (table == CAN_Table::Receive)
        return {QStringLiteral("Receive_CAN"), a << "TimeOut" << "Mnemonic"};
    return {QStringLiteral("Transmit_CAN"), a << "DataChange" << "Time" << "Time_ms" << "Mnemonic"};
}
} // namespace

// k is not range-checked; for example, 3 gives "Byte3".
QString CAN_Byte_Attribute(int k)
{
    return QStringLiteral("Byte%1").arg(k);
}

const Table_Schema& CAN_Table_Schema(CAN_Table table)
{
    static const Table_Schema rx = Make_CAN(CAN_Table::Receive);
    static const Table_Schema tx = Make_CAN(CAN_Table::Transmit);
    // Any value other than Receive gives the transmit schema.
    return table == CAN_Table::Receive ? rx : tx;
}

const Table_Schema& CANopen_Table_Schema(CANopen_Table table)
{
    static const Table_Schema tpdo = {QStringLiteral("Define_TPDO"),
                                      {"COB-ID", "Dimension", "Offset", "Frame_J1939", "DataChange", "OnCAN", "OnTimer",
                                       "SendTimer", "Mnemonic"}};
    static const Table_Schema rpdo = {QStringLiteral("Define_RPDO"), {"COB-ID", "Dimension", "Offset", "Frame_J1939", "Mnemonic"}};
    static const Table_Schema node_guard = {QStringLiteral("Node_Guarding"), {"NodeID", "GuardTime", "LifeTimeFactor", "Mnemonic"}};
    static const Table_Schema sdo_write = {QStringLiteral("DefineSDOServerTraJ1939"),
                                           {"NrPdo", "Index", "SubIndex", "Dimension", "B1", "B2", "B3", "B4", "Send_SDO"}};
    // Declared after sdo_write, which a local static needs in order to be built first. mid(0, 8)
    // drops Send_SDO, leaving NrPdo through B4.
    static const Table_Schema sdo_read = {QStringLiteral("DefineSDOServerRecJ1939"), sdo_write.attributes.mid(0, SDO_COL_SEND_SDO)};
    static const QStringList frames = {"Priority", "DataPage", "PGN", "SA", "Mnemonic"};
    // The SDO-client and node-guarding frame tables share the same five attributes and differ only
    // in root.
    static const Table_Schema sdo_client = {QStringLiteral("J1939_Frames_SDOClient"), frames};
    static const Table_Schema node_guard_j1939 = {QStringLiteral("NG_J1939_Frames"), frames};
    switch (table) {
    case CANopen_Table::TPDO:
        return tpdo;
    case CANopen_Table::RPDO:
        return rpdo;
    case CANopen_Table::Node_Guard:
        return node_guard;
    case CANopen_Table::SDO_Server_Read:
        return sdo_read;
    case CANopen_Table::SDO_Server_Write:
        return sdo_write;
    case CANopen_Table::SDO_Client:
        return sdo_client;
    case CANopen_Table::Node_Guard_J1939:
        break;
    }
    // Node_Guard_J1939 and any value outside the enum end here.
    return node_guard_j1939;
}

const Table_Schema& Modbus_TCP_Table_Schema(Modbus_TCP_Table table)
{
    static const QStringList write = {"IP_Address", "Port", "SlaveID", "Type", "Address", "NPoint", "PollTime",
                                      "OnChange", "MaxError", "Position", "StartBit", "Swap", "Mnemonic"};
    static const QStringList read = [] {
        QStringList a = write;
        // Dropping index 7 (OnChange) leaves the twelve columns of Modbus_TCP_Read_Column. The
        // read and DM1 read tables share this list and differ only in root.
        a.removeAt(MBW_COL_ON_CHANGE);
        return a;
    }();
    static const Table_Schema write_req = {QStringLiteral("ModbusWriteRequest"), write};
    static const Table_Schema read_req = {QStringLiteral("ModbusReadRequest"), read};
    static const Table_Schema read_dm1 = {QStringLiteral("ModbusReadRequest_DM1"), read};
    static const Table_Schema alarms = {QStringLiteral("Define_Alarms_DM1"),
                                        {"Position", "Bit_Pos", "SNP", "FMI", "CM", "Ver_CM", "MIL", "RSL", "AWL", "PL",
                                         "FMIL", "FRSL", "FAWL", "FPL", "Mnemonic"}};
    switch (table) {
    case Modbus_TCP_Table::Write_Request:
        return write_req;
    case Modbus_TCP_Table::Read_Request:
        return read_req;
    case Modbus_TCP_Table::Read_Request_DM1:
        return read_dm1;
    case Modbus_TCP_Table::DM1_Alarms:
        break;
    }
    // DM1_Alarms and any value outside the enum end here.
    return alarms;
}

const Table_Schema& Modbus_RTU_Table_Schema(Modbus_RTU_Table table)
{
    static const Table_Schema write_req = {QStringLiteral("ModbusWriteRequest"),
                                           {"SlaveID", "Type", "Address", "NPoint", "PollTime", "OnChange", "OnCMD",
                                            "MaxError", "Regs_Status_Map", "Mnemonic"}};
    static const Table_Schema read_req = [] {
        Table_Schema r = write_req;
        // OnCMD (6) is removed before OnChange (5). In the other order, the second removal would
        // hit MaxError, which would have moved to index 6. The result is the eight columns of
        // Modbus_RTU_Read_Column under the write root.
        r.attributes.removeAt(RTUW_COL_ON_CMD);
        r.attributes.removeAt(RTUW_COL_ON_CHANGE);
        return r;
    }();
    // Any value other than Write_Request gives the read schema.
    return table == Modbus_RTU_Table::Write_Request ? write_req : read_req;
}

const Table_Schema& Map_Table_Schema(Map_Table table)
{
    static const Table_Schema define_trans = {QStringLiteral("DefineTransJ1939"),
                                              {"Num_Frame", "Mod_Index", "Byte_HiPart", "Byte_LoPart", "Send_on_Write"}};
    // mid(0, 4) drops Send_on_Write, the last of define_trans's five attributes.
    static const Table_Schema define_rec = {QStringLiteral("DefineRecJ1939"),
                                            define_trans.attributes.mid(0, DMAP_COL_SEND_ON_WRITE)};
    static const Table_Schema tinfo = {QStringLiteral("TInfoCob"),
                                       {"Index", "NrPdo", "PosComp", "Write_J1939", "Byte_HiPart", "Byte_LoPart"}};
    // mid(0, 3) keeps Index, NrPdo and PosComp.
    static const Table_Schema rinfo = {QStringLiteral("RInfoCob"), tinfo.attributes.mid(0, IMAP_COL_WRITE)};
    switch (table) {
    case Map_Table::Define_Rec:
        return define_rec;
    case Map_Table::Define_Trans:
        return define_trans;
    case Map_Table::RInfoCob:
        return rinfo;
    case Map_Table::TInfoCob:
        break;
    }
    // TInfoCob and any value outside the enum end here.
    return tinfo;
}

// column must be 0..9. For example, the variant scheme with RX_COL_SOURCE gives "ID_DEV".
QString J1939_Rx_Attribute(Naming naming, J1939_Rx_Column column)
{
    return Rx_Names(naming).at(column);
}

// For example, the variant scheme with TX_COL_DATA_PAGE gives "DP".
QString J1939_Tx_Attribute(Naming naming, J1939_Tx_Column column)
{
    return Tx_Names(naming).at(column);
}

// The number follows the name with no separator, and k is not range-checked. For example, ("IP",
// 2) gives "IP2". The group is read as a null-terminated Latin-1 string.
QString ParGen_Group_Element(const char* group, int k)
{
    return QLatin1String(group) + QString::number(k);
}
