// The CANopen EDS file of small Vendra projects: the fixed part, the PDO and SDO sections at
// the places that carry the project's data, the limits of the PDO tables, the conversions that
// stop the operation without writing, and the save command with its chosen file name.
#include "descriptions/UEDS.h"
#include "descriptions/description_commands.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "tests/support/message_recorder.h"
#include "ground/xml_reader.h"
#include "project/table_file.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_shapes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

// Readable failures for text lists.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class EDS : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
        Device_Model = MODEL_VENDRA;
        Record_Message_Boxes(boxes);
        Use({});
    }
    void TearDown() override
    {
        Set_Message_Hook(nullptr);
        Set_Save_File_Hook(nullptr);
        Reset_Shared_State();
    }
    // Writes a fresh project folder with these files (keys: rpdo, tpdo, sdo_read, sdo_write).
    void Use(const QMap<QString, QString>& files)
    {
        Project_Folder = dir.path() + "/P" + QString::number(++count);
        Set_Files();
        const QMap<QString, QString> names = {
            {"rpdo", QFileInfo(Project_Path(Project_File::CANopen_RPDO)).fileName()},
            {"tpdo", QFileInfo(Project_Path(Project_File::CANopen_TPDO)).fileName()},
            {"sdo_read", QFileInfo(Project_Path(Project_File::SDO_Server_Read)).fileName()},
            {"sdo_write", QFileInfo(Project_Path(Project_File::SDO_Server_Write)).fileName()},
        };
        QMap<QString, QString> out;
        for (auto it = files.begin(); it != files.end(); ++it)
            out[names.value(it.key())] = it.value();
        Write_Project_Folder(Project_Folder, out);
    }
    // Writes the file and returns its lines (the text split at CR LF; the split leaves an
    // empty last item for the final line end).
    QStringList Write()
    {
        const QString path = Project_Folder + "/out.eds";
        const EDS_Result r = Create_EDS_File(path);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        bytes = Read_Test_File(path);
        EXPECT_FALSE(bytes.replace("\r\n", "").contains('\n')) << "every line ends with CR LF";
        QStringList lines = QString::fromLatin1(Read_Test_File(path)).split("\r\n");
        EXPECT_EQ(lines.last(), QString());
        lines.removeLast();
        return lines;
    }
    // The EDS command with a new file chosen and with an existing one: each time one error box
    // with the message, no new file, the existing file left as it was.
    void Expect_Command_Refuses(const QString& message)
    {
        const QString fresh = Project_Folder + "/new.eds";
        const QString path = Project_Folder + "/old.eds";
        ASSERT_TRUE(Write_Test_File(path, "old"));
        for (const QString& chosen : {fresh, path}) {
            Set_Save_File_Hook([chosen](const Save_File_Request&) { return chosen; });
            boxes.clear();
            Create_EDS(nullptr);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].first, Box_Kind::Error);
            EXPECT_EQ(boxes[0].second, message);
        }
        EXPECT_FALSE(QFileInfo::exists(fresh));
        EXPECT_EQ(Read_Test_File(path), QByteArray("old"));
    }
    // The writer refuses with the message and writes no file; so does the command.
    void Expect_Refuses(const QString& message)
    {
        const QString path = Project_Folder + "/out.eds";
        const EDS_Result r = Create_EDS_File(path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, message);
        EXPECT_FALSE(QFileInfo::exists(path));
        Expect_Command_Refuses(message);
    }
    QTemporaryDir dir;
    int count = 0;
    QByteArray bytes;
    std::vector<std::pair<Box_Kind, QString>> boxes;
};

// The lines of a section from its name to the empty line (or the next section) after it.
QStringList Section(const QStringList& lines, const QString& name)
{
    const int at = lines.indexOf("[" + name + "]");
    QStringList out;
    if (at < 0)
        return out;
    for (int i = at + 1; i < lines.size() && !lines[i].isEmpty() && !lines[i].startsWith('['); ++i)
        out.append(lines[i]);
    return out;
}

QStringList Names(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith('['))
            out.append(l);
    return out;
}

QString Pdo(const QString& root, const QStringList& rows)
{
    QString s = "<" + root + ">";
    for (const QString& r : rows)
        s += "<row " + r + "/>";
    return s + "</" + root + "><!--SW_VERSION = 1.100-->";
}

TEST_F(EDS, ProjectWithoutTablesIsTheFixedDescription)
{
    const QStringList l = Write();
    EXPECT_EQ(l.mid(0, 5), QStringList({"[FileInfo]", "FileName=s1.eds", "FileVersion=1", "FileRevision=0", "EDSVersion=4.0"}));
    EXPECT_TRUE(l[5].startsWith("Description="));
    EXPECT_EQ(l[6], "CreationTime=12:09PM");
    EXPECT_EQ(l[7], "CreationDate=08-15-2005");
    EXPECT_TRUE(l[8].startsWith("CreatedBy="));
    EXPECT_EQ(l[10], "ModificationDate=12-09-2013");
    EXPECT_EQ(l[12], "");
    const QStringList dev = Section(l, "DeviceInfo");
    ASSERT_EQ(dev.size(), 22);
    EXPECT_EQ(dev[4], "RevisionNumber=0x0");
    EXPECT_EQ(dev.mid(6, 8), QStringList({"BaudRate_10=1", "BaudRate_20=1", "BaudRate_50=1", "BaudRate_125=1", "BaudRate_250=1",
                                          "BaudRate_500=1", "BaudRate_800=0", "BaudRate_1000=1"}));
    EXPECT_EQ(dev.mid(20), QStringList({"NrOfRXPDO=0", "NrOfTXPDO=0"}));
    EXPECT_EQ(Section(l, "Comments"), QStringList({"Lines=0"}));
    EXPECT_EQ(Section(l, "DummyUsage").size(), 7);
    EXPECT_EQ(Section(l, "DummyUsage").last(), "Dummy0007=0");
    EXPECT_EQ(Section(l, "MandatoryObjects"), QStringList({"SupportedObjects=3", "1=0x1000", "2=0x1001", "3=0x1018"}));
    EXPECT_EQ(Section(l, "OptionalObjects"),
              QStringList({"SupportedObjects=5", "1=0x1005", "2=0x1006", "3=0x1008", "4=0x1017", "5=0x1280"}));
    EXPECT_EQ(Section(l, "ManufacturerObjects"), QStringList({"SupportedObjects=0"}));
    EXPECT_EQ(Section(l, "1000"), QStringList({"ParameterName=Device Type", "ObjectType=0x07", "DataType=0x0007",
                                               "AccessType=const", "DefaultValue=0x0000000", "PDOMapping=0"}));
    EXPECT_EQ(Section(l, "1008").at(4), "DefaultValue=s1");
    EXPECT_EQ(Section(l, "1018"), QStringList({"SubNumber=5", "ParameterName=Identity Object", "ObjectType=0x09"}));
    EXPECT_EQ(Section(l, "1018sub2"), QStringList({"ParameterName=Product Code", "ObjectType=0x07", "DataType=0x0007",
                                                   "AccessType=ro", "PDOMapping=0"}));
    EXPECT_EQ(Names(l).mid(7), QStringList({"[1000]", "[1001]", "[1005]", "[1006]", "[1008]", "[1017]", "[1018]", "[1018sub0]",
                                            "[1018sub1]", "[1018sub2]", "[1018sub3]", "[1018sub4]", "[1280]", "[1280sub0]",
                                            "[1280sub1]", "[1280sub2]", "[1280sub3]"}));
    // The file ends with [1280sub3]'s PDOMapping line and one empty line.
    EXPECT_EQ(l.mid(l.size() - 7), QStringList({"[1280sub3]", "ParameterName=Node ID of the SDO Server", "ObjectType=0x07",
                                                "DataType=0x0005", "AccessType=rw", "PDOMapping=0", ""}));
}

TEST_F(EDS, OneReceiveAndOneTransmitPdo)
{
    Use({{"rpdo", Pdo("Define_RPDO", {"COB-ID=\"0x201\" Dimension=\"8\""})},
         {"tpdo", Pdo("Define_TPDO", {"COB-ID=\"0x181\" Dimension=\"2\""})}});
    const QStringList l = Write();
    EXPECT_EQ(Section(l, "DeviceInfo").mid(20), QStringList({"NrOfRXPDO=1", "NrOfTXPDO=1"}));
    EXPECT_EQ(Section(l, "OptionalObjects").mid(0, 1), QStringList({"SupportedObjects=11"}));
    EXPECT_EQ(Section(l, "OptionalObjects").mid(6),
              QStringList({"6=0x1400", "7=0x1600", "8=0x1800", "9=0x1A00", "10=0x6000", "11=0x6050"}));
    EXPECT_EQ(Section(l, "1400"), QStringList({"SubNumber=4", "ParameterName=Receive PDO Communication Parameter", "ObjectType=0x09"}));
    EXPECT_EQ(Section(l, "1400sub1"), QStringList({"ParameterName=COB-ID", "ObjectType=0x07", "DataType=0x0007",
                                                   "AccessType=rw", "DefaultValue=0x00000201", "PDOMapping=0"}));
    EXPECT_EQ(Section(l, "1400sub2").at(4), "DefaultValue=0xFE");
    EXPECT_EQ(Section(l, "1400sub3").at(2), "DataType=0x0006");
    EXPECT_EQ(Section(l, "1800").at(1), "ParameterName=Transmit PDO Communication Parameter 1");
    EXPECT_EQ(Section(l, "1800sub1").at(4), "DefaultValue=0x40000181");
    EXPECT_EQ(Section(l, "1600").at(0), "SubNumber=9");
    EXPECT_EQ(Section(l, "1600").at(1), "ParameterName=Receive PDO Mapping Parameter");
    EXPECT_EQ(Section(l, "1600sub0").at(4), "DefaultValue=0x08");
    EXPECT_EQ(Section(l, "1600sub1"), QStringList({"ParameterName=Mapping Entry 1", "ObjectType=0x07", "DataType=0x0007",
                                                   "AccessType=ro", "DefaultValue=0x60000108", "PDOMapping=0"}));
    EXPECT_EQ(Section(l, "1600sub8").at(4), "DefaultValue=0x60000808");
    EXPECT_TRUE(Section(l, "1600sub9").isEmpty());
    EXPECT_EQ(Section(l, "1A00").mid(0, 2), QStringList({"SubNumber=3", "ParameterName=Transmit PDO Mapping Parameter 1"}));
    EXPECT_EQ(Section(l, "1A00sub0").at(4), "DefaultValue=0x02");
    EXPECT_EQ(Section(l, "1A00sub1").at(4), "DefaultValue=0x60500108");
    EXPECT_EQ(Section(l, "1A00sub2").at(4), "DefaultValue=0x60500208");
    EXPECT_EQ(Section(l, "6000"), QStringList({"SubNumber=9", "ParameterName=RPDO1", "ObjectType=0x08"}));
    EXPECT_EQ(Section(l, "6000sub0"), QStringList({"ParameterName=Number of Entries", "ObjectType=0x07", "DataType=0x0005",
                                                   "AccessType=ro", "DefaultValue=0x8", "PDOMapping=0"}));
    EXPECT_EQ(Section(l, "6000sub1"), QStringList({"ParameterName=b1", "ObjectType=0x07", "DataType=0x0005",
                                                   "AccessType=rww", "DefaultValue=0x0", "PDOMapping=1"}));
    EXPECT_EQ(Section(l, "6000sub8").at(0), "ParameterName=b8");
    EXPECT_EQ(Section(l, "6050sub0").at(3), "AccessType=rw");
    EXPECT_EQ(Section(l, "6050sub0").at(4), "DefaultValue=0x2");
    EXPECT_EQ(Section(l, "6050sub2"), QStringList({"ParameterName=l2", "ObjectType=0x07", "DataType=0x0005",
                                                   "AccessType=rwr", "DefaultValue=0x0", "PDOMapping=1"}));
    // [1280sub3] runs straight into the first project section; the order of the project objects.
    EXPECT_EQ(l[l.indexOf("[1280sub3]") + 6], "[1400]");
    const QStringList names = Names(l);
    auto pos = [&names](const char* n) { return names.indexOf(QString("[") + n + "]"); };
    EXPECT_LT(pos("1400sub3"), pos("1600"));
    EXPECT_LT(pos("1600sub8"), pos("1800"));
    EXPECT_LT(pos("1800sub3"), pos("1A00"));
    EXPECT_LT(pos("1A00sub2"), pos("6000"));
    EXPECT_LT(pos("6000sub8"), pos("6050"));
    EXPECT_EQ(names.last(), "[6050sub2]");
    EXPECT_EQ(l.mid(l.size() - 2), QStringList({"", ""})); // the section's empty line and the final one
}

TEST_F(EDS, PdoRowsReadWithTheirDefaultsAndLimits)
{
    QStringList rx = {"COB-ID=\"$181\" Dimension=\"12\"", "COB-ID=\"abc\" Dimension=\"0\"", "Dimension=\"x\""};
    for (int i = 3; i < 11; ++i)
        rx << QString("COB-ID=\"%1\" Dimension=\"1\"").arg(0x300 + i);
    Use({{"rpdo", Pdo("Define_RPDO", rx)}});
    const QStringList l = Write();
    EXPECT_EQ(Section(l, "DeviceInfo").mid(20), QStringList({"NrOfRXPDO=10", "NrOfTXPDO=0"}));
    EXPECT_EQ(Section(l, "OptionalObjects").at(0), "SupportedObjects=35");
    EXPECT_EQ(Section(l, "OptionalObjects").last(), "35=0x6009");
    EXPECT_EQ(Section(l, "1400sub1").at(4), "DefaultValue=0x00000181");
    EXPECT_EQ(Section(l, "1600").at(0), "SubNumber=9"); // 12 bytes are written as 8
    EXPECT_EQ(Section(l, "1401sub1").at(4), "DefaultValue=0x00000201"); // not a number
    EXPECT_EQ(Section(l, "1601").mid(0, 2), QStringList({"SubNumber=1", "ParameterName=Receive PDO Mapping Parameter 2"}));
    EXPECT_EQ(Section(l, "1601sub0").at(4), "DefaultValue=0x00");
    EXPECT_TRUE(Section(l, "1601sub1").isEmpty());
    EXPECT_EQ(Section(l, "1602").at(0), "SubNumber=9"); // Dimension not a number: 8
    EXPECT_EQ(Section(l, "1402sub1").at(4), "DefaultValue=0x00000201"); // missing COB-ID
    EXPECT_EQ(Section(l, "1602sub3").at(4), "DefaultValue=0x60020308");
    EXPECT_EQ(Section(l, "1409").at(1), "ParameterName=Receive PDO Communication Parameter 10");
    EXPECT_EQ(Section(l, "1609sub1").at(4), "DefaultValue=0x60090108");
    EXPECT_EQ(Section(l, "6002sub0").at(3), "AccessType=rw");
    EXPECT_EQ(Section(l, "6001sub0").at(3), "AccessType=ro");
    EXPECT_EQ(Section(l, "6002sub3").at(0), "ParameterName=d3");
    EXPECT_EQ(Section(l, "6009sub1").at(0), "ParameterName=i1");
    EXPECT_EQ(Section(l, "6008sub1").at(0), "ParameterName=k1");
    EXPECT_TRUE(Section(l, "140A").isEmpty()); // the eleventh row is not stored
}

TEST_F(EDS, SdoVariablesGroupedByIndex)
{
    const QString read = Pdo("DefineSDOServerRecJ1939", {
        "NrPdo=\"1\" Index=\"0x2000\" SubIndex=\"1\" Dimension=\"2\" B1=\"1\"",
        "NrPdo=\"1\" Index=\"0x3000\" SubIndex=\"10\" Dimension=\"1\"",
    });
    const QString write = Pdo("DefineSDOServerTraJ1939", {
        "NrPdo=\"1\" Index=\"8192\" SubIndex=\"$2\" Dimension=\"0\" Send_SDO=\"0\"",
    });
    Use({{"sdo_read", read}, {"sdo_write", write}});
    const QStringList l = Write();
    const QStringList names = Names(l);
    EXPECT_EQ(names.mid(names.indexOf("[1280sub3]") + 1),
              QStringList({"[2000]", "[2000sub1]", "[2000sub2]", "[3000]", "[3000subA]"}));
    EXPECT_EQ(Section(l, "2000"), QStringList({"SubNumber=2", "ParameterName=Application Variables", "ObjectType=0x9"}));
    EXPECT_EQ(Section(l, "3000"), QStringList({"SubNumber=1", "ParameterName=Application Variables", "ObjectType=0x9"}));
    EXPECT_EQ(l[l.indexOf("[2000]") + 4], ""); // the record's empty line
    EXPECT_EQ(Section(l, "ManufacturerObjects"), QStringList({"SupportedObjects=2", "1=0x2000", "2=0x3000"}));
    EXPECT_EQ(l[l.indexOf("[ManufacturerObjects]") + 4], "");
    EXPECT_EQ(Section(l, "2000sub1"), QStringList({"ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0005",
                                                   "LowLimit=0x00", "HighLimit=0xFF", "DefaultValue=0x00", "AccessType=ro",
                                                   "PDOMapping=0"}));
    EXPECT_EQ(Section(l, "2000sub2"), QStringList({"ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0007",
                                                   "LowLimit=0x00000000", "HighLimit=0xFFFFFFFF", "DefaultValue=0x00000000",
                                                   "AccessType=rw", "PDOMapping=0"}));
    EXPECT_EQ(Section(l, "3000subA").mid(2, 4), QStringList({"DataType=0x0006", "LowLimit=0x0000", "HighLimit=0xFFFF", "DefaultValue=0x0000"}));
    EXPECT_EQ(Section(l, "OptionalObjects").at(0), "SupportedObjects=5"); // SDO indexes are the manufacturer's
    EXPECT_EQ(l.mid(l.size() - 3), QStringList({"PDOMapping=0", "", ""}));

    EDS_Tables t;
    ASSERT_TRUE(Load_SDO_Tables(t, Project_Path(Project_File::SDO_Server_Read), Project_Path(Project_File::SDO_Server_Write)).ok);
    EXPECT_EQ(Find_SDO_Index(t.SDO_List, 0x2000), 0);
    EXPECT_EQ(Find_SDO_Index(t.SDO_List, 0x3000), 1);
    EXPECT_EQ(Find_SDO_Index(t.SDO_List, 0x4000), -1);
    ASSERT_EQ(t.SDO_List[0].Sub_Indexs.size(), 2);
    EXPECT_TRUE(t.SDO_List[0].Sub_Indexs[0].Readonly);
    EXPECT_FALSE(t.SDO_List[0].Sub_Indexs[1].Readonly);
    EXPECT_TRUE(t.SDO_List[0].Sub_Indexs[1].Mnemonic.isEmpty());
}

// The file as a reader of EDS files takes it: sections with their keys, each name once.
struct Eds_File {
    QStringList order;                          // section names in file order
    QMap<QString, QMap<QString, QString>> keys; // section name -> key -> value
    QStringList repeated;                       // names that stand more than once
    QStringList stray;                          // lines outside a section or without "="
};

Eds_File Read_Eds(const QStringList& lines)
{
    Eds_File f;
    QString current;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            current = line.mid(1, line.size() - 2).toUpper();
            if (f.keys.contains(current))
                f.repeated.append(current);
            f.order.append(current);
            f.keys[current];
            continue;
        }
        const int eq = line.indexOf('=');
        if (current.isEmpty() || eq <= 0) {
            f.stray.append(line);
            continue;
        }
        f.keys[current][line.left(eq).toUpper()] = line.mid(eq + 1);
    }
    return f;
}

int Number(const QString& text)
{
    bool ok = false;
    const int v = text.startsWith("0x", Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok);
    return ok ? v : -1;
}

// What a CANopen master's tool asks of the file's objects: each section once; every sub-entry
// section of an object that has its own section, whose SubNumber counts the sub-entries; every
// object in exactly one of the three lists and every listed object with its section; every
// list's SupportedObjects the number of its lines.
void Expect_Readable_Eds(const Eds_File& f)
{
    EXPECT_TRUE(f.repeated.isEmpty()) << f.repeated.join(", ").toStdString();
    EXPECT_TRUE(f.stray.isEmpty()) << f.stray.join(" | ").toStdString();
    const QRegularExpression object("^[0-9A-F]{4}$");
    const QRegularExpression sub("^([0-9A-F]{4})SUB([0-9A-F]+)$");
    QMap<QString, int> subs;
    for (const QString& name : f.order) {
        const QRegularExpressionMatch m = sub.match(name);
        if (m.hasMatch()) {
            EXPECT_TRUE(f.keys.contains(m.captured(1))) << "[" << name.toStdString() << "] has no object section";
            ++subs[m.captured(1)];
        }
    }
    QMap<QString, int> listed;
    for (const char* list : {"MANDATORYOBJECTS", "OPTIONALOBJECTS", "MANUFACTUREROBJECTS"}) {
        ASSERT_TRUE(f.keys.contains(list)) << list;
        const QMap<QString, QString>& entries = f.keys[list];
        const int supported = Number(entries.value("SUPPORTEDOBJECTS"));
        EXPECT_EQ(supported, entries.size() - 1) << list;
        for (int k = 1; k <= supported; ++k) {
            const QString value = entries.value(QString::number(k));
            EXPECT_TRUE(QRegularExpression("^0x[0-9A-F]{4}$").match(value).hasMatch()) << list << " line " << k << ": " << value.toStdString();
            const QString index = value.mid(2).toUpper();
            ++listed[index];
            EXPECT_TRUE(f.keys.contains(index)) << list << " lists " << value.toStdString() << " without its section";
        }
    }
    for (const QString& name : f.order) {
        if (!object.match(name).hasMatch())
            continue;
        EXPECT_EQ(listed.value(name), 1) << "[" << name.toStdString() << "] in the object lists";
        const QMap<QString, QString>& k = f.keys[name];
        if (k.contains("SUBNUMBER")) {
            EXPECT_EQ(Number(k["SUBNUMBER"]), subs.value(name)) << "[" << name.toStdString() << "]";
        } else {
            EXPECT_EQ(subs.value(name), 0) << "[" << name.toStdString() << "] has sub-entries but no SubNumber";
        }
    }
}

QString Sdo_Row(const char* index, const char* sub, const char* dimension)
{
    return QString("NrPdo=\"1\" Index=\"%1\" SubIndex=\"%2\" Dimension=\"%3\" B1=\"1\"").arg(index, sub, dimension);
}

TEST_F(EDS, ServerSdoProjectsReadAsEdsFiles)
{
    struct Case {
        const char* name;
        QStringList read, write;   // rows of the two server SDO files (empty: no file)
        QStringList sdo_sections;  // the SDO sections, in file order
        QStringList manufacturer;  // [ManufacturerObjects]
        QMap<QString, QString> access; // AccessType of some SDO sections
    };
    const std::vector<Case> cases = {
        {"no server SDO", {}, {}, {}, {"SupportedObjects=0"}, {}},
        {"one index, read file only",
         {Sdo_Row("0x2000", "1", "2"), Sdo_Row("0x2000", "2", "1")}, {},
         {"2000", "2000SUB1", "2000SUB2"}, {"SupportedObjects=1", "1=0x2000"}, {{"2000SUB2", "ro"}}},
        {"one index, write file only",
         {}, {Sdo_Row("0x5FFF", "255", "0")},
         {"5FFF", "5FFFSUBFF"}, {"SupportedObjects=1", "1=0x5FFF"}, {{"5FFFSUBFF", "rw"}}},
        {"several indexes interleaved between the files, a sub-index 0",
         {Sdo_Row("0x2000", "1", "2"), Sdo_Row("0x3000", "1", "1"), Sdo_Row("0x2000", "2", "0")},
         {Sdo_Row("0x4000", "0", "2"), Sdo_Row("0x2000", "10", "1"), Sdo_Row("12288", "$2", "0")},
         {"2000", "2000SUB1", "2000SUB2", "2000SUBA", "3000", "3000SUB1", "3000SUB2", "4000", "4000SUB0"},
         {"SupportedObjects=3", "1=0x2000", "2=0x3000", "3=0x4000"},
         {{"2000SUB2", "ro"}, {"2000SUBA", "rw"}, {"4000SUB0", "rw"}}},
        {"one pair in both files with one Dimension",
         {Sdo_Row("0x2000", "1", "2"), Sdo_Row("0x2001", "1", "0"), Sdo_Row("0x2000", "3", "1")},
         {Sdo_Row("0x2001", "2", "0"), Sdo_Row("8192", "0x1", "2")},
         {"2000", "2000SUB1", "2000SUB3", "2001", "2001SUB1", "2001SUB2"},
         {"SupportedObjects=2", "1=0x2000", "2=0x2001"},
         {{"2000SUB1", "rw"}, {"2000SUB3", "ro"}, {"2001SUB1", "ro"}, {"2001SUB2", "rw"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMap<QString, QString> files = {{"rpdo", Pdo("Define_RPDO", {"COB-ID=\"0x201\" Dimension=\"8\"", "COB-ID=\"0x202\" Dimension=\"1\""})},
                                        {"tpdo", Pdo("Define_TPDO", {"COB-ID=\"0x181\" Dimension=\"2\""})}};
        if (!c.read.isEmpty())
            files["sdo_read"] = Pdo("DefineSDOServerRecJ1939", c.read);
        if (!c.write.isEmpty())
            files["sdo_write"] = Pdo("DefineSDOServerTraJ1939", c.write);
        Use(files);
        const QStringList l = Write();
        const Eds_File f = Read_Eds(l);
        Expect_Readable_Eds(f);
        EXPECT_EQ(f.order.mid(f.order.indexOf("6050SUB2") + 1), c.sdo_sections);
        EXPECT_EQ(Section(l, "ManufacturerObjects"), c.manufacturer);
        for (auto it = c.access.begin(); it != c.access.end(); ++it)
            EXPECT_EQ(f.keys[it.key()].value("ACCESSTYPE"), it.value()) << it.key().toStdString();
    }
    // The pair in both files: one variable of the Dimension's type, read and written.
    EXPECT_EQ(Section(Write(), "2000sub1"), QStringList({"ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0005",
                                                         "LowLimit=0x00", "HighLimit=0xFF", "DefaultValue=0x00", "AccessType=rw",
                                                         "PDOMapping=0"}));
}

// One pair in both server SDO files with two Dimensions: the message names the sizes as the
// editors' size list shows them and the two lists by their editors' window captions (in the
// interface language), and no file is written.
TEST_F(EDS, PairInBothFilesWithTwoDimensionsWritesNoFile)
{
    struct Case {
        const char* read_dimension;
        const char* write_dimension;
        QString read_size, write_size; // as the message names them
    };
    const std::vector<Case> cases = {
        {"2", "1", "\"1 Bytes\"", "\"2 Bytes\""},
        {"0", "2", "\"4 Bytes\"", "\"1 Bytes\""},
        {"1", "0", "\"2 Bytes\"", "\"4 Bytes\""},
        {"5", "0", "5", "\"4 Bytes\""}, // a code the list has no item for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.read_dimension) + " / " + c.write_dimension);
        Use({{"sdo_read", Pdo("DefineSDOServerRecJ1939", {Sdo_Row("0x2000", "1", "0"), Sdo_Row("0x2001", "10", c.read_dimension)})},
             {"sdo_write", Pdo("DefineSDOServerTraJ1939", {Sdo_Row("0x2000", "2", "1"), Sdo_Row("8193", "0xA", c.write_dimension)})}});
        const QString message = QString("Error: the server SDO with Index 0x2001 and SubIndex 10 has Dimension %1 in \"Define SDO "
                                        "Server in Read\" and Dimension %2 in \"Define SDO Server in Write\"; an SDO in both "
                                        "lists must have one Dimension. The EDS file was not written.")
                                    .arg(c.read_size, c.write_size);
        Expect_Refuses(message);
    }

    // The lists are named in the interface language, as the editors' windows are.
    Lang_Texts[static_cast<int>(T_Define_SDO_Server_In_Read)] = "SDO-Server lesen";
    Lang_Texts[static_cast<int>(T_Define_SDO_Server_In_Write)] = "SDO-Server schreiben";
    Use({{"sdo_read", Pdo("DefineSDOServerRecJ1939", {Sdo_Row("0x3000", "0", "2")})},
         {"sdo_write", Pdo("DefineSDOServerTraJ1939", {Sdo_Row("0x3000", "0", "0")})}});
    Expect_Command_Refuses("Error: the server SDO with Index 0x3000 and SubIndex 0 has Dimension \"1 Bytes\" in \"SDO-Server "
                           "lesen\" and Dimension \"4 Bytes\" in \"SDO-Server schreiben\"; an SDO in both lists must have one "
                           "Dimension. The EDS file was not written.");
}

// Rows of server SDO files with the sub-indexes first to last of one Index.
QStringList Sdo_Rows(const char* index, int first, int last, const char* dimension = "2")
{
    QStringList rows;
    for (int sub = first; sub <= last; ++sub)
        rows << Sdo_Row(index, QByteArray::number(sub).constData(), dimension);
    return rows;
}

// An Index's record counts its sub-entries in SubNumber, one byte: 255 server SDOs of one Index
// are written, 256 (the sub-indexes 0 to 255, from one file or both) stop the writer with a
// message naming the Index; a pair in both files is one sub-entry.
TEST_F(EDS, IndexWithMoreThan255ServerSdosWritesNoFile)
{
    struct Case {
        const char* name;
        QStringList read, write;
        QString refused_index; // empty: written
        int sub_number;        // written: the Index's SubNumber
    };
    const std::vector<Case> cases = {
        {"255 in the read file", Sdo_Rows("0x2000", 0, 254), {}, "", 255},
        {"255 in the write file", {}, Sdo_Rows("0x2000", 1, 255), "", 255},
        {"255 over both files, 51 pairs in both", Sdo_Rows("0x2000", 0, 200), Sdo_Rows("0x2000", 150, 254), "", 255},
        {"256 in the read file", Sdo_Rows("0x2000", 0, 255), {}, "2000", 0},
        {"256 in the write file", {}, Sdo_Rows("0x5FFF", 0, 255, "0"), "5FFF", 0},
        {"256 over both files", Sdo_Rows("0x2000", 0, 127), Sdo_Rows("0x2000", 128, 255), "2000", 0},
        {"256 of the second Index", Sdo_Rows("0x2000", 0, 9) + Sdo_Rows("0x3000", 0, 200), Sdo_Rows("12288", 201, 255), "3000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMap<QString, QString> files;
        if (!c.read.isEmpty())
            files["sdo_read"] = Pdo("DefineSDOServerRecJ1939", c.read);
        if (!c.write.isEmpty())
            files["sdo_write"] = Pdo("DefineSDOServerTraJ1939", c.write);
        Use(files);
        if (c.refused_index.isEmpty()) {
            const QStringList l = Write();
            Expect_Readable_Eds(Read_Eds(l));
            EXPECT_EQ(Section(l, "2000").value(0), "SubNumber=" + QString::number(c.sub_number));
            continue;
        }
        Expect_Refuses("Error: Index 0x" + c.refused_index + " has 256 server SDOs; an Index of the EDS file holds at most 255 "
                       "(its SubNumber is one byte). The EDS file was not written.");
    }
}

// A server SDO row that the editors refuse stops the writer, naming the file, the row and the
// values: an Index outside 0x2000..0x5FFF (a fixed or PDO object's section, or past 16 bits), a
// SubIndex outside 0..255 (past its byte), a pair of Index and SubIndex that an earlier row of
// the same file holds, compared as numbers (two sections of one name). The bounds are written.
TEST_F(EDS, ServerSdoRowsTheEditorsRefuseWriteNoFile)
{
    struct Case {
        const char* file; // sdo_read or sdo_write: the file of the rows
        QStringList rows;
        QString message;   // empty: written
        QStringList names; // written: the SDO sections
    };
    const QString read = "Error in row %1 of CANopen_Define_Server_SDO_Read.xml: %2 The EDS file was not written.";
    const QString write = "Error in row %1 of CANopen_Define_Server_SDO_Write.xml: %2 The EDS file was not written.";
    const std::vector<Case> cases = {
        {"sdo_read", {Sdo_Row("0x2000", "1", "2"), Sdo_Row("0x2001", "1", "2"), Sdo_Row("8192", "1", "2")},
         read.arg(3).arg("Index \"8192\" and SubIndex \"1\" are already used in row 1."), {}},
        {"sdo_write", {Sdo_Row("0x2000", "1", "0"), Sdo_Row("0x2000", "0x1", "1")},
         write.arg(2).arg("Index \"0x2000\" and SubIndex \"0x1\" are already used in row 1."), {}},
        {"sdo_write", {Sdo_Row("$5FFF", "255", "0"), Sdo_Row("0x2000", "2", "0"), Sdo_Row("24575", "0xFF", "0")},
         write.arg(3).arg("Index \"24575\" and SubIndex \"0xFF\" are already used in row 1."), {}},
        {"sdo_read", {Sdo_Row("0x2000", "1", "2"), Sdo_Row("0x1FFF", "1", "2")},
         read.arg(2).arg("Index \"0x1FFF\" must be between 0x2000 and 0x5FFF."), {}},
        {"sdo_write", {Sdo_Row("0x6000", "1", "2")}, write.arg(1).arg("Index \"0x6000\" must be between 0x2000 and 0x5FFF."), {}},
        {"sdo_read", {Sdo_Row("0x10000", "1", "2")}, read.arg(1).arg("Index \"0x10000\" must be between 0x2000 and 0x5FFF."), {}},
        {"sdo_read", {Sdo_Row("4096", "0", "2")}, read.arg(1).arg("Index \"4096\" must be between 0x2000 and 0x5FFF."), {}},
        {"sdo_write", {Sdo_Row("0x2000", "0", "2"), Sdo_Row("0x2000", "256", "2")},
         write.arg(2).arg("SubIndex \"256\" must be between 0 and 255."), {}},
        {"sdo_read", {Sdo_Row("0x2000", "-1", "2")}, read.arg(1).arg("SubIndex \"-1\" must be between 0 and 255."), {}},
        {"sdo_read", {Sdo_Row("0x2000", "0", "2"), Sdo_Row("0x5FFF", "255", "1"), Sdo_Row("0x2000", "255", "0")}, "",
         {"2000", "2000SUB0", "2000SUBFF", "5FFF", "5FFFSUBFF"}},
        {"sdo_write", {Sdo_Row("8192", "0", "2"), Sdo_Row("24575", "0xFF", "1")}, "", {"2000", "2000SUB0", "5FFF", "5FFFSUBFF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.rows.join(" | ").toStdString());
        Use({{c.file, Pdo(QString(c.file) == "sdo_read" ? "DefineSDOServerRecJ1939" : "DefineSDOServerTraJ1939", c.rows)}});
        const QString path = Project_Folder + "/out.eds";
        if (c.message.isEmpty()) {
            const Eds_File f = Read_Eds(Write());
            Expect_Readable_Eds(f);
            EXPECT_EQ(f.order.mid(f.order.indexOf("1280SUB3") + 1), c.names);
            continue;
        }
        const EDS_Result r = Create_EDS_File(path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.message);
        EXPECT_FALSE(QFileInfo::exists(path));
        const QString old = Project_Folder + "/old.eds";
        ASSERT_TRUE(Write_Test_File(old, "old"));
        EXPECT_EQ(Create_EDS_File(old).error, c.message);
        EXPECT_EQ(Read_Test_File(old), QByteArray("old"));
    }

    // Through the command: the message in an error box, an existing file left as it was; the
    // pair repeated in the write file while the read file holds it too.
    Use({{"sdo_read", Pdo("DefineSDOServerRecJ1939", {Sdo_Row("0x2000", "1", "2")})},
         {"sdo_write", Pdo("DefineSDOServerTraJ1939", {Sdo_Row("0x2000", "1", "2"), Sdo_Row("0x2001", "1", "2"), Sdo_Row("8192", "1", "2")})}});
    Expect_Command_Refuses(write.arg(3).arg("Index \"8192\" and SubIndex \"1\" are already used in row 1."));
}

// A PDO COB-ID that is a number outside the editors' 11 bits stops the writer naming the file
// and the row; the 16 bits it is kept in would make another, valid-looking COB-ID of it.
TEST_F(EDS, PdoCobIdOutsideElevenBitsWritesNoFile)
{
    struct Case {
        const char* file; // rpdo or tpdo
        QString cob_id;
        QString written; // the [1x01sub1] DefaultValue; empty: refused
    };
    const std::vector<Case> cases = {
        {"rpdo", "0x1FFFFFFF", ""},
        {"tpdo", "0x1FFFFFFF", ""},
        {"tpdo", "0x80000181", ""},
        {"rpdo", "0x800", ""},
        {"rpdo", "2048", ""},
        {"tpdo", "-1", ""},
        {"rpdo", "0x7FF", "DefaultValue=0x000007FF"},
        {"tpdo", "0", "DefaultValue=0x40000000"},
        {"rpdo", "0x", "DefaultValue=0x00000201"}, // not a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.cob_id.toStdString());
        const bool rpdo = QString(c.file) == "rpdo";
        const QString root = rpdo ? "Define_RPDO" : "Define_TPDO";
        Use({{c.file, Pdo(root, {"COB-ID=\"0x201\" Dimension=\"8\"", "COB-ID=\"" + c.cob_id + "\" Dimension=\"8\""})}});
        const QString path = Project_Folder + "/out.eds";
        const EDS_Result r = Create_EDS_File(path);
        if (c.written.isEmpty()) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, QString("Error in row 2 of %1: COB-ID \"%2\" must be between 0x000 and 0x7FF. The EDS file was not written.")
                                   .arg(rpdo ? "CANopen_RPDO.xml" : "CANopen_TPDO.xml", c.cob_id));
            EXPECT_FALSE(QFileInfo::exists(path));
        } else {
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_EQ(Section(Write(), rpdo ? "1401sub1" : "1801sub1").at(4), c.written);
        }
    }
}

TEST_F(EDS, ConversionFailureWritesNoFile)
{
    struct Case {
        const char* row;
        const char* message;
    };
    const Case cases[] = {
        {"NrPdo=\"1\" Index=\"0x2000\" SubIndex=\"x\" Dimension=\"0\"", "'x' is not a valid integer value"},
        {"NrPdo=\"1\" Index=\"abc\" SubIndex=\"1\" Dimension=\"0\"", "'abc' is not a valid integer value"},
        {"NrPdo=\"1\" SubIndex=\"1\" Dimension=\"0\"", "'' is not a valid integer value"},
        {"NrPdo=\"1\" Index=\"0x2000\" SubIndex=\"1\" Dimension=\"\"", "'' is not a valid integer value"},
        {"NrPdo=\"1\" Index=\"0x2000\" SubIndex=\"1\" Dimension=\"4 bytes\"", "'4 bytes' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        Use({{"rpdo", Pdo("Define_RPDO", {"COB-ID=\"0x201\" Dimension=\"8\""})},
             {"sdo_read", Pdo("DefineSDOServerRecJ1939", {"NrPdo=\"1\" Index=\"0x2000\" SubIndex=\"1\" Dimension=\"0\""})},
             {"sdo_write", Pdo("DefineSDOServerTraJ1939", {c.row})}});
        const QString path = Project_Folder + "/out.eds";
        const EDS_Result r = Create_EDS_File(path);
        EXPECT_FALSE(r.ok) << c.row;
        EXPECT_EQ(r.error.toStdString(), std::string(c.message)) << c.row;
        EXPECT_FALSE(QFileInfo::exists(path)) << c.row;
    }
    // Through the command: the message in an error box, an existing file left as it was.
    Expect_Command_Refuses("'4 bytes' is not a valid integer value");
}

TEST_F(EDS, SaveCommandUsesTheChosenNameAndReplacesWithoutAsking)
{
    Use({{"tpdo", Pdo("Define_TPDO", {"COB-ID=\"0x181\" Dimension=\"2\""})}});
    std::vector<Save_File_Request> asked;
    QString answer;
    Set_Save_File_Hook([&](const Save_File_Request& r) {
        asked.push_back(r);
        return answer;
    });
    Create_EDS(nullptr); // Cancel
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].folder, Project_Folder);
    EXPECT_EQ(asked[0].filter, "Electronic Data Sheet (*.eds)");
    EXPECT_TRUE(QDir(Project_Folder).entryList({"*.eds"}).isEmpty());

    answer = Project_Folder + "/device"; // the writer adds no extension
    ASSERT_TRUE(Write_Test_File(answer, "old"));
    Create_EDS(nullptr);
    EXPECT_TRUE(boxes.empty()); // no overwrite question
    EXPECT_TRUE(Read_Test_File(answer).startsWith("[FileInfo]\r\nFileName=s1.eds\r\n"));
    EXPECT_TRUE(Read_Test_File(answer).contains("NrOfTXPDO=1\r\n"));

    answer = Project_Folder + "/no such folder/x.eds";
    Create_EDS(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, Box_Kind::Error);
    EXPECT_TRUE(boxes[0].second.startsWith("Cannot create file \"" + QDir::toNativeSeparators(answer) + "\". "))
        << boxes[0].second.toStdString();
}

TEST_F(EDS, UnreadablePdoFileStopsWithTheParserMessage)
{
    Use({{"rpdo", "<Define_RPDO><row COB-ID=\"1\""}});
    const QString path = Project_Folder + "/out.eds";
    const EDS_Result r = Create_EDS_File(path);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace

// A PDO file past a bound of the reader stops the writer with the bound's message, and no file
// is written.
TEST_F(EDS, PdoFilePastTheReadersBoundsStopsWithItsMessage)
{
    for (const Xml_Shape& s : Past_The_Bounds("Define_RPDO", "<row COB-ID=\"0x201\" Dimension=\"8\"/>\n", Table_Read_Row_Limit + Xml_Max_Elements)) {
        SCOPED_TRACE(s.what);
        Use({});
        ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::CANopen_RPDO), s.bytes));
        const QString path = Project_Folder + "/out.eds";
        const EDS_Result r = Create_EDS_File(path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(), s.error.toStdString());
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}
