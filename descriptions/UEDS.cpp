#include "descriptions/UEDS.h"

#include "compiler/core/conversions.h"
#include "editors/core/canopen_server_sdo.h"
#include "project/table_file.h"
#include "project/schema/project_schema.h"
#include "ground/text_number.h"
#include "state/UComon.h"
#include "ground/file_save.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <utility>

namespace {

// The largest COB-ID the PDO editors accept (11 bits).
constexpr int Max_COB_ID = 0x7FF;

QString Hex(uint32_t x, int width)
{
    return QString::number(x, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

// One number for a server SDO's Index and SubIndex (in their ranges).
uint32_t SDO_Pair(int index, int sub)
{
    return (uint32_t(index) << 8) | uint32_t(sub);
}

// The most sub-entries of one server SDO index: its record's SubNumber is one byte.
constexpr int Max_SDO_Sub_Entries = 255;

// A server SDO's Dimension as the editors' size list shows it ("4 Bytes", in quotes), or the
// code itself where the list has no item for it.
QString Dimension_Name(int dimension)
{
    const QStringList items = Server_SDO::SDO_Dimension_Items();
    if (dimension >= 0 && dimension < items.size())
        return QLatin1Char('"') + items.at(dimension) + QLatin1Char('"');
    return QString::number(dimension);
}

// A server SDO list as its editor's window names it, in quotes.
QString List_Name(Server_SDO::SDO_Direction direction)
{
    return QLatin1Char('"') + Server_SDO::SDO_Editor_Caption(direction) + QLatin1Char('"');
}

// The message for a table row that the writer refuses: the row (from 1), the file and what is
// wrong with it (a sentence).
QString Row_Error(int row, const QString& path, const QString& what)
{
    return QStringLiteral("Error in row %1 of %2: %3 The EDS file was not written.").arg(row).arg(QFileInfo(path).fileName(), what);
}

// The PDOs of one file (none when the file does not exist), or the reader's message when the
// file exists but cannot be read.
struct PDO_File_Read {
    bool ok = true;
    QString error;
    QList<PDO_Entry> entries; // at most Max_PDO_Entries
};

PDO_File_Read Read_PDO_File(const QString& path)
{
    PDO_File_Read read;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return read;
    const Xml_File file = Read_Table_File(path, Max_PDO_Entries);
    if (!file.well_formed) {
        read.ok = false;
        read.error = file.error;
        return read;
    }
    for (const Xml_Row_View row : file.Row_Views()) {
        if (read.entries.size() >= Max_PDO_Entries)
            break; // the tables hold ten PDOs of each kind
        PDO_Entry e;
        // Both PDO tables begin with the identifier and the length.
        const QStringList& a = CANopen_Table_Schema(CANopen_Table::TPDO).attributes;
        // A COB-ID that is missing or no number is 0x201. A number outside the 11-bit range
        // the editors allow would not survive the 16 bits it is kept in (0x1FFFFFFF would
        // become 0xFFFF, 0x80000181 a valid 0x181), so it stops the writer.
        const QString cob_text = row.Value(a.at(PDO_COL_COB_ID));
        int cob = 0x201;
        if (Try_Str_To_Int(cob_text, cob) && (cob < 0 || cob > Max_COB_ID)) {
            read.ok = false;
            read.error = Row_Error(static_cast<int>(read.entries.size()) + 1, path,
                                   QStringLiteral("COB-ID \"%1\" must be between 0x000 and 0x7FF.").arg(cob_text));
            return read;
        }
        e.Cob_ID = static_cast<uint16_t>(cob);
        const QString& dimension = a.at(PDO_COL_DIMENSION);
        int dim = row.Has(dimension) ? Tolerant_Int(row.Value(dimension), 8) : 8;
        if (dim > 8)
            dim = 8;
        if (dim < 0)
            dim = 0;
        e.Dimension = static_cast<uint8_t>(dim);
        read.entries.append(e);
    }
    return read;
}

// The server SDOs of one file in row order (none when the file does not exist), or the message
// of the first row that cannot be read or that the editors would not have let through.
struct SDO_File_Read {
    bool ok = true;
    QString error;
    struct Row {
        uint16_t index = 0;
        SDO_Sub_Type sub;
        int dimension = 0; // the Dimension as read (sub.Quantity keeps its low byte)
    };
    QList<Row> rows;
};

SDO_File_Read Read_SDO_File(const QString& path, bool readonly)
{
    SDO_File_Read read;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return read;
    const Xml_File file = Read_Table_File(path);
    if (!file.well_formed) {
        read.ok = false;
        read.error = file.error;
        return read;
    }
    // The row (from 1) of each pair of Index and SubIndex, compared as numbers.
    QHash<uint32_t, int> rows_of_pairs;
    int row_number = 0;
    for (const Xml_Row_View row : file.Row_Views()) {
        ++row_number;
        // Strict: a missing attribute or a text that is no integer stops with the message
        // naming the text.
        int values[3] = {};
        QString texts[3];
        const QStringList& a = CANopen_Table_Schema(readonly ? CANopen_Table::SDO_Server_Read : CANopen_Table::SDO_Server_Write).attributes;
        const QString names[3] = {a.at(SDO_COL_INDEX), a.at(SDO_COL_SUB_INDEX), a.at(SDO_COL_DIMENSION)};
        for (int k = 0; k < 3; ++k) {
            texts[k] = row.Value(names[k]);
            if (!Try_Str_To_Int(texts[k], values[k])) {
                read.ok = false;
                read.error = Strict_Int_Message(texts[k]);
                return read;
            }
        }
        // The editors' checks, in their order. An Index outside the manufacturer's range would
        // give a section that a fixed or PDO object has or an index past 16 bits, a SubIndex past
        // its byte a sub-index of another row, a pair twice two sections of one name.
        QString refused;
        const uint32_t pair = SDO_Pair(values[0], values[1]);
        if (values[0] < SDO_Index_Min || values[0] > SDO_Index_Max)
            refused = QStringLiteral("Index \"%1\" must be between 0x2000 and 0x5FFF.").arg(texts[0]);
        else if (values[1] < 0 || values[1] > SDO_Sub_Index_Max)
            refused = QStringLiteral("SubIndex \"%1\" must be between 0 and 255.").arg(texts[1]);
        else if (rows_of_pairs.contains(pair))
            refused = QStringLiteral("Index \"%1\" and SubIndex \"%2\" are already used in row %3.")
                          .arg(texts[0], texts[1])
                          .arg(rows_of_pairs.value(pair));
        if (!refused.isEmpty()) {
            read.ok = false;
            read.error = Row_Error(row_number, path, refused);
            return read;
        }
        rows_of_pairs.insert(pair, row_number);
        SDO_Sub_Type s;
        s.Sub = static_cast<uint8_t>(values[1]);
        s.Quantity = static_cast<uint8_t>(values[2]);
        s.Readonly = readonly;
        read.rows.append({static_cast<uint16_t>(values[0]), s, values[2]});
    }
    return read;
}

// Builds the lines section by section.
class EDS_Builder {
public:
    QStringList lines;

    void Line(const QString& s) { lines.append(s); }
    void Empty() { lines.append(QString()); }

    // A variable section; an empty default leaves the DefaultValue line out.
    void Variable(const QString& name, const QString& param, const QString& type, const QString& access,
                  const QString& def, int pdo_mapping, bool empty_after = true)
    {
        Line(QLatin1Char('[') + name + QLatin1Char(']'));
        Line(QStringLiteral("ParameterName=") + param);
        Line(QStringLiteral("ObjectType=0x07"));
        Line(QStringLiteral("DataType=") + type);
        Line(QStringLiteral("AccessType=") + access);
        if (!def.isEmpty())
            Line(QStringLiteral("DefaultValue=") + def);
        Line(QStringLiteral("PDOMapping=") + QString::number(pdo_mapping));
        if (empty_after)
            Empty();
    }

    // A record (object type "0x09"; the server SDO records "0x9") or array ("0x08") section.
    void Record(const QString& name, int sub_number, const QString& param, const char* object_type = "0x09")
    {
        Line(QLatin1Char('[') + name + QLatin1Char(']'));
        Line(QStringLiteral("SubNumber=") + QString::number(sub_number));
        Line(QStringLiteral("ParameterName=") + param);
        Line(QStringLiteral("ObjectType=") + QLatin1String(object_type));
        Empty();
    }
};

// Identity of the example device that the fixed part describes.
const char* const Example_Description = "J1939 / CANopen - Converter";
const char* const Example_Author = "configurator@plexar-devices.example";
const char* const Example_Vendor = "Plexar Devices";
const char* const Example_Vendor_Number = "0x00000000";
const char* const Example_Product = "HDVendra";
const char* const Example_Product_Number = "0x00000001";
const char* const Example_Order_Code = "HDVendra-A1";

const char Rpdo_Letters[] = "bcdefghjki";
const char Tpdo_Letters[] = "lmnopqrstu";

} // namespace

QString File_Create_Error(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason);
}

int Find_SDO_Index(const QList<SDO_Index>& list, uint16_t index)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].Index == index)
            return i;
    }
    return -1;
}

EDS_Result Load_PDO_Tables(EDS_Tables& tables, const QString& rpdo_path, const QString& tpdo_path)
{
    tables.Nr_RPDO = 0;
    tables.Nr_TPDO = 0;
    const auto load = [](const QString& path, PDO_Entry* table, int& count) {
        const PDO_File_Read read = Read_PDO_File(path);
        if (!read.ok)
            return EDS_Result::Failure(read.error);
        for (const PDO_Entry& e : read.entries)
            table[count++] = e;
        return EDS_Result::Success();
    };
    EDS_Result r = load(rpdo_path, tables.RPDO_Table, tables.Nr_RPDO);
    if (r)
        r = load(tpdo_path, tables.TPDO_Table, tables.Nr_TPDO);
    return r;
}

EDS_Result Load_SDO_Tables(EDS_Tables& tables, const QString& read_path, const QString& write_path)
{
    // The Dimension of each index and sub-index pair of the read file (each pair stands once
    // in a file).
    QHash<uint32_t, int> read_dimensions;
    // A row whose index is in the list already adds its sub-index to that index's entry. A pair
    // of the write file that the read file holds too is one variable that the master reads and
    // writes: its entry of the read file becomes read-write, with the one Dimension of both.
    const auto load = [&](const QString& path, bool readonly) {
        const SDO_File_Read read = Read_SDO_File(path, readonly);
        if (!read.ok)
            return EDS_Result::Failure(read.error);
        for (const SDO_File_Read::Row& row : read.rows) {
            const uint32_t pair = SDO_Pair(row.index, row.sub.Sub);
            int pos = Find_SDO_Index(tables.SDO_List, row.index);
            if (readonly) {
                read_dimensions.insert(pair, row.dimension);
            } else if (read_dimensions.contains(pair)) {
                const int read_dimension = read_dimensions.value(pair);
                if (read_dimension != row.dimension)
                    return EDS_Result::Failure(
                        QStringLiteral("Error: the server SDO with Index 0x%1 and SubIndex %2 has Dimension %3 in %4 and "
                                       "Dimension %5 in %6; an SDO in both lists must have one Dimension. "
                                       "The EDS file was not written.")
                            .arg(Hex(row.index, 4))
                            .arg(row.sub.Sub)
                            .arg(Dimension_Name(read_dimension), List_Name(Server_SDO::SDO_Direction::Read),
                                 Dimension_Name(row.dimension), List_Name(Server_SDO::SDO_Direction::Write)));
                for (SDO_Sub_Type& sub : tables.SDO_List[pos].Sub_Indexs) {
                    if (sub.Sub == row.sub.Sub) {
                        sub.Readonly = false;
                        break;
                    }
                }
                continue;
            }
            if (pos < 0) {
                SDO_Index entry;
                entry.Index = row.index;
                tables.SDO_List.append(entry);
                pos = static_cast<int>(tables.SDO_List.size()) - 1;
            }
            tables.SDO_List[pos].Sub_Indexs.append(row.sub);
        }
        return EDS_Result::Success();
    };
    EDS_Result r = load(read_path, true);
    if (r)
        r = load(write_path, false);
    if (!r)
        return r;
    // An index's record counts its sub-entries in SubNumber, one byte (at most 255), while the
    // sub-indexes 0 to 255 allow 256 of them.
    for (const SDO_Index& index : tables.SDO_List) {
        if (index.Sub_Indexs.size() > Max_SDO_Sub_Entries)
            return EDS_Result::Failure(QStringLiteral("Error: Index 0x%1 has %2 server SDOs; an Index of the EDS file holds at "
                                                      "most %3 (its SubNumber is one byte). The EDS file was not written.")
                                           .arg(Hex(index.Index, 4))
                                           .arg(index.Sub_Indexs.size())
                                           .arg(Max_SDO_Sub_Entries));
    }
    return r;
}

QStringList EDS_Lines(const EDS_Tables& t)
{
    const int rx = t.Nr_RPDO;
    const int tx = t.Nr_TPDO;
    EDS_Builder b;
    auto L = [&b](const QString& s) { b.Line(s); };

    L(QStringLiteral("[FileInfo]"));
    L(QStringLiteral("FileName=s1.eds"));
    L(QStringLiteral("FileVersion=1"));
    L(QStringLiteral("FileRevision=0"));
    L(QStringLiteral("EDSVersion=4.0"));
    L(QStringLiteral("Description=") + QLatin1String(Example_Description));
    L(QStringLiteral("CreationTime=12:09PM"));
    L(QStringLiteral("CreationDate=08-15-2005"));
    L(QStringLiteral("CreatedBy=") + QLatin1String(Example_Author));
    L(QStringLiteral("ModificationTime=12:01PM"));
    L(QStringLiteral("ModificationDate=12-09-2013"));
    L(QStringLiteral("ModifiedBy=") + QLatin1String(Example_Author));
    b.Empty();

    L(QStringLiteral("[DeviceInfo]"));
    L(QStringLiteral("VendorName=") + QLatin1String(Example_Vendor));
    L(QStringLiteral("VendorNumber=") + QLatin1String(Example_Vendor_Number));
    L(QStringLiteral("ProductName=") + QLatin1String(Example_Product));
    L(QStringLiteral("ProductNumber=") + QLatin1String(Example_Product_Number));
    L(QStringLiteral("RevisionNumber=0x0"));
    L(QStringLiteral("OrderCode=") + QLatin1String(Example_Order_Code));
    for (const char* rate : {"10=1", "20=1", "50=1", "125=1", "250=1", "500=1", "800=0", "1000=1"})
        L(QStringLiteral("BaudRate_") + QLatin1String(rate));
    L(QStringLiteral("DynamicChannelsSupported=0"));
    L(QStringLiteral("GroupMessaging=0"));
    L(QStringLiteral("LSS_Supported=0"));
    L(QStringLiteral("Granularity=0"));
    L(QStringLiteral("SimpleBootUpSlave=1"));
    L(QStringLiteral("SimpleBootUpMaster=0"));
    L(QStringLiteral("NrOfRXPDO=") + QString::number(rx));
    L(QStringLiteral("NrOfTXPDO=") + QString::number(tx));
    b.Empty();

    L(QStringLiteral("[Comments]"));
    L(QStringLiteral("Lines=0"));
    b.Empty();

    L(QStringLiteral("[DummyUsage]"));
    for (int d = 1; d <= 7; ++d)
        L(QStringLiteral("Dummy000%1=0").arg(d));
    b.Empty();

    L(QStringLiteral("[MandatoryObjects]"));
    L(QStringLiteral("SupportedObjects=3"));
    L(QStringLiteral("1=0x1000"));
    L(QStringLiteral("2=0x1001"));
    L(QStringLiteral("3=0x1018"));
    b.Empty();

    L(QStringLiteral("[OptionalObjects]"));
    L(QStringLiteral("SupportedObjects=") + QString::number(3 * rx + 3 * tx + 5));
    L(QStringLiteral("1=0x1005"));
    L(QStringLiteral("2=0x1006"));
    L(QStringLiteral("3=0x1008"));
    L(QStringLiteral("4=0x1017"));
    L(QStringLiteral("5=0x1280"));
    int k = 6;
    auto object = [&](uint32_t base, int count) {
        for (int i = 0; i < count; ++i)
            L(QString::number(k++) + QStringLiteral("=0x") + Hex(base + i, 4));
    };
    object(0x1400, rx);
    object(0x1600, rx);
    object(0x1800, tx);
    object(0x1A00, tx);
    object(0x6000, rx);
    object(0x6050, tx);
    b.Empty();

    // The server SDO indexes are the manufacturer's objects.
    L(QStringLiteral("[ManufacturerObjects]"));
    L(QStringLiteral("SupportedObjects=") + QString::number(t.SDO_List.size()));
    for (int m = 0; m < t.SDO_List.size(); ++m)
        L(QString::number(m + 1) + QStringLiteral("=0x") + Hex(t.SDO_List[m].Index, 4));
    b.Empty();

    // Fixed objects.
    b.Variable("1000", "Device Type", "0x0007", "const", "0x0000000", 0);
    b.Variable("1001", "Error Register", "0x0005", "ro", "0x00", 0);
    b.Variable("1005", "COB-ID SYNC", "0x0007", "rw", "0x80000080", 0);
    b.Variable("1006", "Communication Cycle Period", "0x0007", "rw", "0x00000000", 0);
    b.Variable("1008", "Manufacturer Device Name", "0x0009", "const", "s1", 0);
    b.Variable("1017", "Producer Heartbeat Time", "0x0006", "rw", "0x000003E8", 0);
    b.Record("1018", 5, "Identity Object");
    b.Variable("1018sub0", "number of entries", "0x0005", "ro", "0x4", 0);
    b.Variable("1018sub1", "Vendor Id", "0x0007", "ro", "", 0);
    b.Variable("1018sub2", "Product Code", "0x0007", "ro", "", 0);
    b.Variable("1018sub3", "Revision number", "0x0007", "ro", "", 0);
    b.Variable("1018sub4", "Serial number", "0x0007", "ro", "", 0);
    b.Record("1280", 4, "Client SDO Parameter 1");
    b.Variable("1280sub0", "Number of Entries", "0x0005", "ro", "0x03", 0);
    b.Variable("1280sub1", "COB-ID Client -> Server", "0x0007", "rw", "", 0);
    b.Variable("1280sub2", "COB-ID Server -> Client", "0x0007", "rw", "", 0);
    b.Variable("1280sub3", "Node ID of the SDO Server", "0x0005", "rw", "", 0, false);

    auto two = [](int i) { return QString::number(i).rightJustified(2, QLatin1Char('0')); };
    auto num = [](int n) { return QString::number(n); };

    // Communication records.
    auto communication = [&](const QString& base, const QString& param, const QString& cob) {
        b.Record(base, 4, param);
        b.Variable(base + "sub0", "Number of Entries", "0x0005", "ro", "0x03", 0);
        b.Variable(base + "sub1", "COB-ID", "0x0007", "rw", cob, 0);
        b.Variable(base + "sub2", "Transmission Type", "0x0005", "rw", "0xFE", 0);
        b.Variable(base + "sub3", "Inhibit Time", "0x0006", "rw", "0x0", 0);
    };
    auto mapping = [&](const QString& base, const QString& param, int i, int dim, const QString& object_prefix) {
        b.Record(base, dim + 1, param);
        b.Variable(base + "sub0", "Number of Entries", "0x0005", "ro", "0x0" + num(dim), 0);
        for (int s = 1; s <= dim; ++s)
            b.Variable(base + "sub" + num(s), "Mapping Entry " + num(s), "0x0007", "ro",
                       object_prefix + num(i) + "0" + num(s) + "08", 0);
    };
    for (int n = 1; n <= rx; ++n)
        communication("14" + two(n - 1),
                      n == 1 ? QStringLiteral("Receive PDO Communication Parameter") : "Receive PDO Communication Parameter " + num(n),
                      "0x" + Hex(t.RPDO_Table[n - 1].Cob_ID, 8));
    for (int n = 1; n <= rx; ++n)
        mapping("16" + two(n - 1),
                n == 1 ? QStringLiteral("Receive PDO Mapping Parameter") : "Receive PDO Mapping Parameter " + num(n),
                n - 1, t.RPDO_Table[n - 1].Dimension, QStringLiteral("0x600"));
    for (int n = 1; n <= tx; ++n)
        communication("18" + two(n - 1), "Transmit PDO Communication Parameter " + num(n),
                      "0x4" + Hex(t.TPDO_Table[n - 1].Cob_ID, 7));
    for (int n = 1; n <= tx; ++n)
        mapping("1A" + two(n - 1), "Transmit PDO Mapping Parameter " + num(n), n - 1,
                t.TPDO_Table[n - 1].Dimension, QStringLiteral("0x605"));

    // Data arrays.
    for (int n = 1; n <= rx; ++n) {
        const int dim = t.RPDO_Table[n - 1].Dimension;
        const QString base = "600" + num(n - 1);
        b.Record(base, dim + 1, "RPDO" + num(n), "0x08");
        b.Variable(base + "sub0", "Number of Entries", "0x0005", n <= 2 ? "ro" : "rw", "0x" + num(dim), 0);
        for (int s = 1; s <= dim; ++s)
            b.Variable(base + "sub" + num(s), QLatin1Char(Rpdo_Letters[n - 1]) + num(s), "0x0005", "rww", "0x0", 1);
    }
    for (int n = 1; n <= tx; ++n) {
        const int dim = t.TPDO_Table[n - 1].Dimension;
        const QString base = "605" + num(n - 1);
        b.Record(base, dim + 1, "TPDO" + num(n), "0x08");
        b.Variable(base + "sub0", "Number of Entries", "0x0005", "rw", "0x" + num(dim), 0);
        for (int s = 1; s <= dim; ++s)
            b.Variable(base + "sub" + num(s), QLatin1Char(Tpdo_Letters[n - 1]) + num(s), "0x0005", "rwr", "0x0", 1);
    }

    // Server SDO variables: each index a record of its sub-entries.
    for (const SDO_Index& index : t.SDO_List) {
        b.Record(Hex(index.Index, 4), static_cast<int>(index.Sub_Indexs.size()), QStringLiteral("Application Variables"), "0x9");
        for (const SDO_Sub_Type& sub : index.Sub_Indexs) {
            L("[" + Hex(index.Index, 4) + "sub" + QString::number(sub.Sub, 16).toUpper() + "]");
            L(QStringLiteral("ParameterName=Application Variable"));
            L(QStringLiteral("ObjectType=0x7"));
            if (sub.Quantity == 2) {
                L(QStringLiteral("DataType=0x0005"));
                L(QStringLiteral("LowLimit=0x00"));
                L(QStringLiteral("HighLimit=0xFF"));
                L(QStringLiteral("DefaultValue=0x00"));
            } else if (sub.Quantity == 1) {
                L(QStringLiteral("DataType=0x0006"));
                L(QStringLiteral("LowLimit=0x0000"));
                L(QStringLiteral("HighLimit=0xFFFF"));
                L(QStringLiteral("DefaultValue=0x0000"));
            } else {
                L(QStringLiteral("DataType=0x0007"));
                L(QStringLiteral("LowLimit=0x00000000"));
                L(QStringLiteral("HighLimit=0xFFFFFFFF"));
                L(QStringLiteral("DefaultValue=0x00000000"));
            }
            L(sub.Readonly ? QStringLiteral("AccessType=ro") : QStringLiteral("AccessType=rw"));
            L(QStringLiteral("PDOMapping=0"));
            b.Empty();
        }
    }
    b.Empty();
    return b.lines;
}

QByteArray EDS_Bytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out += line.toLatin1();
        out += "\r\n";
    }
    return out;
}

EDS_Result Create_EDS_File(const QString& path)
{
    EDS_Tables tables;
    tables.SDO_List.clear();
    EDS_Result r = Load_PDO_Tables(tables, Project_Path(Project_File::CANopen_RPDO), Project_Path(Project_File::CANopen_TPDO));
    if (!r.ok)
        return r;
    r = Load_SDO_Tables(tables, Project_Path(Project_File::SDO_Server_Read), Project_Path(Project_File::SDO_Server_Write));
    if (!r.ok)
        return r;
    const Op_Result saved = Save_File_Atomic(path, EDS_Bytes(EDS_Lines(tables)));
    if (!saved) {
        r.ok = false;
        r.error = File_Create_Error(path, saved.error);
    }
    return r;
}
