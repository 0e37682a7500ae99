/*
 * Tests Write_Ethernet_Update_Xml by writing the file for an Ethernet_Update_Choice into a
 * temporary folder, parsing it back and comparing elements in order. The fixture fills in the
 * address and folders, Load writes and parses the file, Expect_Head checks the first eight root
 * children and the protection constants, and Expect_Operations checks each Operation's fixed and
 * varying fields. Parameterized cases map a model and four boxes to the operations expected for
 * the device and for its ESP32 module. Further tests cover replacing an existing file, failures
 * that leave it untouched, and the protection constants of each model.
 */
#include "update/core/ethernet_update_xml.h"

#include "ground/model_codes.h"
#include "tests/support/test_files.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {
// The element names and texts of an element's children, in order.
QList<QPair<QString, QString>> Children(const QDomElement& e)
{
    QList<QPair<QString, QString>> out;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out.append({c.tagName(), c.firstChildElement().isNull() ? c.text() : QStringLiteral("<elements>")});
    return out;
}

// The fields of one Operation that differ between operations (the rest is checked once).
struct Op {
    QString file;
    QString start;
    QString bank_type;
    QString read_back;
    QString write_css;
    QString address_css;
    QString go_to_app;
};

void Expect_Operation(const QDomElement& op, const Op& want)
{
    // The list fixes both the order and every field shared by all operations; only the seven
    // fields of Op vary between them.
    const QList<QPair<QString, QString>> expected{
        {"Ope_Protection_Enabled", ""}, {"Ope_GoToBoot_Before", "0"}, {"Ope_GoToApp_Before", "0"},
        {"Ope_IP_Address", ""}, {"Ope_Port", "2008"}, {"Ope_Port_Sec", "2007"}, {"Ope_Erase_Memory", "0"},
        {"Ope_FileName", want.file}, {"Ope_Start_Address", want.start}, {"Ope_Memory_Type", "0"},
        {"Ope_Bank_Type", want.bank_type}, {"Ope_Read_Back", want.read_back}, {"Ope_Write_CSS", want.write_css},
        {"Ope_Address_CSS", want.address_css}, {"Ope_Command_CSS", "0x0B"}, {"Ope_Write_Internal_Data", "0"},
        {"Ope_WID_Address", "0x78200"}, {"Ope_WID_Command", "0x0B"}, {"Ope_WID_Data", ""},
        {"Ope_GoToApp_After", want.go_to_app},
    };
    EXPECT_EQ(op.tagName(), QStringLiteral("Operation"));
    // Streaming the file name makes a failure show which operation differed.
    EXPECT_EQ(Children(op), expected) << want.file.toStdString();
}

void Expect_Operations(const QDomElement& list, const QList<Op>& want)
{
    ASSERT_EQ(list.tagName(), QStringLiteral("Operations"));
    QList<QDomElement> ops;
    for (QDomElement c = list.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        ops.append(c);
    // The count is asserted before indexing, so a mismatch stops this helper before want[i] can go
    // out of range.
    ASSERT_EQ(ops.size(), want.size());
    for (int i = 0; i < ops.size(); ++i)
        Expect_Operation(ops[i], want[i]);
}

struct Xml_Fixture : ::testing::Test {
    QTemporaryDir dir;
    Ethernet_Update_Choice c;
    QString master, project;
    void SetUp() override
    {
        master = dir.filePath("MASTER");
        // The space, ampersand and angle brackets in the folder name check that the paths are
        // escaped when written and come back unchanged when parsed.
        project = dir.filePath("PROJECTS/My Project & <Co>");
        c.ip_address = "192.168.2.205";
        c.master_folder = master;
        c.project_folder = project;
        // This name begins the title, for example "Plexar - SWLuntar Ethernet Update".
        c.maker_web_name = "Plexar";
    }
    QDomElement Load(QByteArray* raw = nullptr)
    {
        const QString path = dir.filePath("Ethernet_Update.xml");
        const Op_Result written = Write_Ethernet_Update_Xml(path, c);
        EXPECT_TRUE(written.ok) << written.error.toStdString();
        const QByteArray bytes = Read_Test_File(path);
        // The raw bytes are handed out before parsing so callers can check the formatting, which
        // the DOM does not keep.
        if (raw)
            *raw = bytes;
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(bytes));
        return doc.documentElement();
    }
    void Expect_Head(const QDomElement& root, const QString& title, int protections)
    {
        // If the root has fewer than eight children, the shorter list fails the comparison.
        const QList<QPair<QString, QString>> head = Children(root).mid(0, 8);
        const QList<QPair<QString, QString>> expected{
            {"Version", "1000"}, {"Title", title}, {"IP_Address_Dev", "192.168.2.205"},
            {"Application_Port", "10000"}, {"Boot_Port", "2008"}, {"Boot_Port_Sec", "2007"},
            {"Address_Protection", "0x78000"}, {"Protections", "<elements>"},
        };
        EXPECT_EQ(head, expected);
        const QDomElement prot = root.firstChildElement("Protections");
        int n = 0;
        for (QDomElement p = prot.firstChildElement(); !p.isNull(); p = p.nextSiblingElement(), ++n) {
            EXPECT_EQ(p.tagName(), QStringLiteral("Protection"));
            // Only the form is checked here: uppercase hexadecimal with two or three digits after
            // "0x". The values are checked in ProtectionConstantsOfEachModel.
            EXPECT_TRUE(QRegularExpression("^0x[0-9A-F]{2,3}$").match(p.text()).hasMatch()) << p.text().toStdString();
        }
        EXPECT_EQ(n, protections);
    }
};

// The files of the operations lie in the fixture's temporary folder.
const QString Master_Dir = QStringLiteral("MASTER/");
// The paths are relative; In_Dir prefixes the temporary folder, because the written file holds
// absolute paths.
const QString Project_Bin = QStringLiteral("PROJECTS/My Project & <Co>/bin/");

// One choice of model and boxes, and the file it gives: the head (title, number of protection
// constants), the root's elements after the head, and the operations of the device and of its
// ESP32 module (none: the file has no ESP32 element). Operation files are relative to the
// temporary folder.
struct Xml_Case {
    const char* name;
    int model;
    bool firmware, read_firm, conf, read_conf;
    QString title;
    int protections;
    // Names of the root's children after the eight head elements.
    QStringList after_head;
    QList<Op> operations;
    // nullopt means the file has no ESP32 element; an empty list means the element is present with
    // an empty Operations.
    std::optional<QList<Op>> esp32;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const Xml_Case& c) { return os << c.name; }

// In each case, Write_CSS is "1" only on a firmware operation, Read_Back follows read_firm for
// firmware files and read_conf for banks, and only the last operation of a list has GoToApp "1".
// With both firmware and conf unticked, both lists stay empty even though the read boxes are
// ticked.
const Xml_Case Xml_Cases[] = {
    {"LuntarWithEsp32AllBoxesTicked", MODEL_LUNTAR, true, true, true, true, "Plexar - SWLuntar Ethernet Update", 1,
     {"Operations", "ESP32"},
     {{Master_Dir + "simLuntarK.sim", "0x8000", "1", "1", "1", "0x78100", "0"},
      {Project_Bin + "bank.bin", "0x54000", "2", "1", "0", "0x50100", "1"}},
     QList<Op>{{Master_Dir + "SimLuntar_ESP32.sim", "0x110000", "1", "1", "0", "0x78100", "0"},
               {Project_Bin + "bank_ESP32_1.bin", "0x09000", "2", "1", "0", "0x50100", "0"},
               {Project_Bin + "bank_ESP32_2.bin", "0x310000", "2", "1", "0", "0x50100", "1"}}},
    {"LuntarFirmwareOnlyReadBackFollowsItsBox", MODEL_LUNTAR, true, false, false, true, "Plexar - SWLuntar Ethernet Update", 1,
     {"Operations", "ESP32"},
     {{Master_Dir + "simLuntarK.sim", "0x8000", "1", "0", "1", "0x78100", "1"}},
     QList<Op>{{Master_Dir + "SimLuntar_ESP32.sim", "0x110000", "1", "0", "0", "0x78100", "1"}}},
    {"LuntarConfigurationOnlyWithReadBack", MODEL_LUNTAR, false, true, true, true, "Plexar - SWLuntar Ethernet Update", 1,
     {"Operations", "ESP32"},
     {{Project_Bin + "bank.bin", "0x54000", "2", "1", "0", "0x50100", "1"}},
     QList<Op>{{Project_Bin + "bank_ESP32_1.bin", "0x09000", "2", "1", "0", "0x50100", "0"},
               {Project_Bin + "bank_ESP32_2.bin", "0x310000", "2", "1", "0", "0x50100", "1"}}},
    {"DaskelProjectOnlyHasNoEsp32", MODEL_DASKEL, false, true, true, false, "Plexar - SWDaskel Ethernet Update", 2,
     {"Operations"},
     {{Project_Bin + "bank1.bin", "0x68000", "2", "0", "0", "0x50100", "0"},
      {Project_Bin + "bank2.bin", "0x58000", "2", "0", "0", "0x50100", "1"}},
     std::nullopt},
    {"DaskelFirmwareAndProject", MODEL_DASKEL, true, true, true, false, "Plexar - SWDaskel Ethernet Update", 2,
     {"Operations"},
     {{Master_Dir + "simDaskel.sim", "0x8000", "1", "1", "1", "0x78100", "0"},
      {Project_Bin + "bank1.bin", "0x68000", "2", "0", "0", "0x50100", "0"},
      {Project_Bin + "bank2.bin", "0x58000", "2", "0", "0", "0x50100", "1"}},
     std::nullopt},
    {"NeitherBoxLeavesOperationsEmpty", MODEL_LUNTAR, false, true, false, true, "Plexar - SWLuntar Ethernet Update", 1,
     {"Operations", "ESP32"}, {}, QList<Op>{}},
};

struct Xml_Case_Fixture : Xml_Fixture, ::testing::WithParamInterface<Xml_Case> {
    // The case's operations with their files in the temporary folder.
    QList<Op> In_Dir(QList<Op> ops) const
    {
        // Takes the list by value, so the shared case table is left unchanged.
        for (Op& op : ops)
            op.file = dir.filePath(op.file);
        return ops;
    }
};
} // namespace

TEST_P(Xml_Case_Fixture, ChoiceGivesItsOperations)
{
    const Xml_Case& want = GetParam();
    c.model = want.model;
    c.firmware = want.firmware;
    c.read_firm = want.read_firm;
    c.conf = want.conf;
    c.read_conf = want.read_conf;
    QByteArray raw;
    const QDomElement root = Load(&raw);
    EXPECT_TRUE(raw.startsWith("<Ethernet_Update>")) << "no declaration, root first";
    // The file has no XML declaration and no newline at all.
    EXPECT_FALSE(raw.contains('\n')) << "no indentation";
    EXPECT_EQ(root.tagName(), QStringLiteral("Ethernet_Update"));
    Expect_Head(root, want.title, want.protections);
    QStringList names;
    for (const auto& p : Children(root))
        names << p.first;
    EXPECT_EQ(names.mid(8), want.after_head);
    EXPECT_EQ(root.lastChildElement().tagName(), want.after_head.last());

    Expect_Operations(root.firstChildElement("Operations"), In_Dir(want.operations));
    const QDomElement esp = root.firstChildElement("ESP32");
    if (!want.esp32) {
        EXPECT_TRUE(esp.isNull());
        return;
    }
    const QList<QPair<QString, QString>> esp_children{{"Address_Protection", "0x7800"},
                                                      {"Operations", want.esp32->isEmpty() ? "" : "<elements>"}};
    EXPECT_EQ(Children(esp), esp_children);
    Expect_Operations(esp.firstChildElement("Operations"), In_Dir(*want.esp32));
}

INSTANTIATE_TEST_SUITE_P(Choices, Xml_Case_Fixture, ::testing::ValuesIn(Xml_Cases),
                         [](const ::testing::TestParamInfo<Xml_Case>& info) { return std::string(info.param.name); });

TEST_F(Xml_Fixture, FileIsReplacedWholeAndOtherModelsWriteNothing)
{
    const QString path = dir.filePath("Ethernet_Update.xml");
    // Five thousand filler bytes are longer than the Daskel file, so the closing tag at the end
    // shows that no old bytes remain after it.
    ASSERT_TRUE(Write_Test_File(path, QByteArray(5000, 'x')));
    c.model = MODEL_DASKEL;
    ASSERT_TRUE(Write_Ethernet_Update_Xml(path, c).ok);
    EXPECT_TRUE(Read_Test_File(path).endsWith("</Ethernet_Update>"));

    const QByteArray before = Read_Test_File(path);
    // A model without this file makes the write fail with a message and leaves the previous file
    // byte for byte.
    c.model = MODEL_BRELIX;
    Op_Result written = Write_Ethernet_Update_Xml(path, c);
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.error.isEmpty());
    EXPECT_EQ(Read_Test_File(path), before);

    c.model = MODEL_LUNTAR;
    // An address holding a control character also fails the write without touching the file.
    c.ip_address = QStringLiteral("192.168.2.2\x01");
    EXPECT_FALSE(Write_Ethernet_Update_Xml(path, c).ok);
    EXPECT_EQ(Read_Test_File(path), before);
    c.ip_address = QStringLiteral("192.168.2.2");
    // A missing parent folder gives a failure with a non-empty message.
    written = Write_Ethernet_Update_Xml(dir.filePath("no/such/folder/Ethernet_Update.xml"), c);
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.error.isEmpty());
}

TEST_F(Xml_Fixture, ProtectionConstantsOfEachModel)
{
    // The outside updater compares these with the device's own values: they are checked by
    // value, in the order written, for every model that writes the file.
    struct Model_Case {
        int model;
        QStringList protections;
    };
    // The order matters: Daskel's two constants are compared in the order written, and the counts
    // match the protections expected in Xml_Cases.
    const Model_Case cases[] = {
        {MODEL_DASKEL, {"0x5A", "0x1A5"}},
        {MODEL_LUNTAR, {"0x3C"}},
        {MODEL_COBRIN, {"0x4E"}},
    };
    for (const Model_Case& m : cases) {
        c.model = m.model;
        const QDomElement root = Load();
        QStringList found;
        for (QDomElement p = root.firstChildElement("Protections").firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
            found << p.tagName() + '=' + p.text();
        QStringList expected;
        for (const QString& v : m.protections)
            expected << "Protection=" + v;
        EXPECT_EQ(found, expected) << m.model;
    }
}
