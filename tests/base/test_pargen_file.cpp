// The general parameters file: defaults, reading rules, the written document, refusals.
#include "project/ParGen_File.h"
#include "ground/project_xml.h"
#include "state/UComon.h"
#include "ground/xml_reader.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_shapes.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

QString Xml(const QString& body)
{
    return QStringLiteral("<Par_Gen>%1</Par_Gen><!--SW_VERSION = 1.000-->").arg(body);
}

ParGen_Values Read_Body(QTemporaryDir& dir, int model, const QString& body)
{
    const QString path = dir.filePath("ParGen.xml");
    EXPECT_TRUE(Write_Test_File(path, Xml(body).toUtf8()));
    const ParGen_Read r = Read_ParGen(path, model);
    EXPECT_TRUE(r.file_exists);
    EXPECT_TRUE(r.well_formed);
    return r.values;
}

} // namespace

TEST(ParGenFile, DefaultsWithoutAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");

    const ParGen_Read l = Read_ParGen(path, MODEL_LUNTAR);
    EXPECT_FALSE(l.file_exists);
    EXPECT_TRUE(l.error.isEmpty());
    const ParGen_Values& v = l.values;
    EXPECT_EQ(v.value("CB_Select_Device"), "0");
    EXPECT_EQ(v.value("CB_Baud_J1939"), "5");
    EXPECT_EQ(v.value("E_J1939_FilterFECA"), "0");
    EXPECT_EQ(v.value("E_J1939_SendFrame"), "100");
    EXPECT_EQ(v.value("E_J1939_DevID"), "1");
    EXPECT_EQ(QStringList({v["E_IP1"], v["E_IP2"], v["E_IP3"], v["E_IP4"]}).join('.'), "192.168.0.10");
    EXPECT_EQ(QStringList({v["E_SM1"], v["E_SM2"], v["E_SM3"], v["E_SM4"]}).join('.'), "255.255.255.0");
    EXPECT_EQ(QStringList({v["E_GAT1"], v["E_GAT2"], v["E_GAT3"], v["E_GAT4"]}).join('.'), "192.168.0.1");
    EXPECT_EQ(v.value("E_PORT"), "502");
    int checks = 0;
    for (const ParGen_Element& e : ParGen_Elements(MODEL_LUNTAR))
        if (e.form == Par_Form::Flag) {
            EXPECT_EQ(v.value(e.control), "0") << e.name.toStdString();
            ++checks;
        }
    EXPECT_EQ(checks, 8);
    EXPECT_EQ(ParGen_Elements(MODEL_LUNTAR).size(), 33);
    EXPECT_EQ(ParGen_Elements(MODEL_HESKAR).size(), 23);

    // Brelix: the fourth gateway octet is "10" without a file, "1" when only the element is missing.
    EXPECT_EQ(Read_ParGen(path, MODEL_BRELIX).values.value("E_GAT4"), "10");
    EXPECT_EQ(Read_Body(dir, MODEL_BRELIX, "<J1939_TIMEOUT>3</J1939_TIMEOUT>").value("E_GAT4"), "1");
    // Heskar's FECA time starts at 50, its protocol at TCP.
    QFile::remove(path);
    EXPECT_EQ(Read_ParGen(path, MODEL_HESKAR).values.value("E_J1939_FilterFECA"), "50");
    EXPECT_EQ(Read_ParGen(path, MODEL_HESKAR).values.value("CB_Ethernet_Protocol"), "1");
    EXPECT_EQ(Read_ParGen(path, MODEL_QUIBBO).values.value("E_Custom_J1939_TX2"), "0x18FFC7C6");
}

TEST(ParGenFile, IndexFlagAndTextForms)
{
    QTemporaryDir dir;
    // Index: a number outside the list gives no chosen item, text that is no number the default,
    // the integer reader's forms are taken.
    ParGen_Values v = Read_Body(dir, MODEL_PELMO,
                                "<J1939_BAUDRATE>12</J1939_BAUDRATE><MODBUS_SLAVE_BAUDRATE>abc</MODBUS_SLAVE_BAUDRATE>"
                                "<MODBUS_SLAVE_PARITY> $2</MODBUS_SLAVE_PARITY>"
                                "<J1939_PEER_TO_PEER>Y</J1939_PEER_TO_PEER><J1939_Remote_Request>1</J1939_Remote_Request>"
                                "<J1939_TIMEOUT> 0x5A2 </J1939_TIMEOUT>");
    EXPECT_EQ(v.value("CB_Baud_J1939"), "-1");
    EXPECT_EQ(v.value("CB_Baud_Modbus_Slave"), "7");
    EXPECT_EQ(v.value("CB_Par_Modbus_Slave"), "2");
    EXPECT_EQ(v.value("CB_En_Peer_J1939"), "0");
    EXPECT_EQ(v.value("CB_En_Remote_Req_J1939"), "1");
    EXPECT_EQ(v.value("E_TO_J1939"), " 0x5A2 "); // text exactly as stored
    EXPECT_EQ(v.value("E_ID_Modbus_Slave"), "10"); // missing element

    v = Read_Body(dir, MODEL_PELMO, "<J1939_PEER_TO_PEER>true</J1939_PEER_TO_PEER><J1939_BAUDRATE>-1</J1939_BAUDRATE>");
    EXPECT_EQ(v.value("CB_En_Peer_J1939"), "0");
    EXPECT_EQ(v.value("CB_Baud_J1939"), "-1");

    // Garvo's J1939 list has two more items; index 10 is "750K" there only.
    EXPECT_EQ(ParGen_List_Items("CB_Baud_J1939", MODEL_GARVO).value(10), "750K");
    EXPECT_EQ(Read_Body(dir, MODEL_GARVO, "<J1939_BAUDRATE>10</J1939_BAUDRATE>").value("CB_Baud_J1939"), "10");
    EXPECT_EQ(Read_Body(dir, MODEL_VENDRA, "<J1939_BAUDRATE>10</J1939_BAUDRATE>").value("CB_Baud_J1939"), "-1");
    EXPECT_EQ(Read_Body(dir, MODEL_GARVO, "<J1939_BAUDRATE>11</J1939_BAUDRATE>").value("CB_Baud_J1939"), "-1");
}

TEST(ParGenFile, LookupByNameUnderTheFirstNode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    // The first element of a name counts; elements of other models are ignored.
    ParGen_Values v = Read_Body(dir, MODEL_LUNTAR,
                                "<TimeOut_Data>7</TimeOut_Data><TimeOut_Data>8</TimeOut_Data>"
                                "<J1939_TIMEOUT>9</J1939_TIMEOUT><timeout_data>6</timeout_data>");
    EXPECT_EQ(v.value("E_TO_J1939"), "7");

    // A file of another model: the elements it lacks take their defaults.
    v = Read_Body(dir, MODEL_MIRKEL, "<Device_Type>1</Device_Type><TimeOut_Data>5</TimeOut_Data><J1939_Device_ID>33</J1939_Device_ID>");
    EXPECT_EQ(v.value("E_TO_J1939"), "0");
    EXPECT_EQ(v.value("E_J1939_DevID"), "33"); // the name both schemes share
    EXPECT_EQ(v.value("E_ETH_PORT"), "502");

    // A declaration or a comment before the root is passed over.
    Write_Test_File(path, "<?xml version=\"1.0\"?><!-- c --><Par_Gen><TimeOut_Data>5</TimeOut_Data></Par_Gen>");
    ParGen_Read r = Read_ParGen(path, MODEL_LUNTAR);
    EXPECT_TRUE(r.well_formed);
    EXPECT_EQ(r.values.value("E_TO_J1939"), "5");
    // The root's name is not checked.
    Write_Test_File(path, "<Other><TimeOut_Data>5</TimeOut_Data></Other>");
    EXPECT_EQ(Read_ParGen(path, MODEL_LUNTAR).values.value("E_TO_J1939"), "5");
    // Nested elements are not looked at.
    Write_Test_File(path, "<Par_Gen><X><TimeOut_Data>5</TimeOut_Data></X></Par_Gen>");
    EXPECT_EQ(Read_ParGen(path, MODEL_LUNTAR).values.value("E_TO_J1939"), "0");
}

TEST(ParGenFile, MalformedFileGivesDefaultsAndTheParsersError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    Write_Test_File(path, "<Par_Gen><TimeOut_Data>5</TimeOut_Data>");
    const ParGen_Read r = Read_ParGen(path, MODEL_LUNTAR);
    EXPECT_TRUE(r.file_exists);
    EXPECT_FALSE(r.well_formed);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(r.values, ParGen_Defaults(MODEL_LUNTAR, true));
}

// Another file in the general parameters' place (a table file, or a model's whose elements are
// none of this model's) and a folder cannot be read: the defaults of missing elements, with the
// reason. One element of the model is enough for the file to be read, and a file without
// elements reads as the defaults without a fault.
TEST(ParGenFile, AFileOfNoGeneralParameterOrAFolderCannotBeRead)
{
    QTemporaryDir dir;
    const QString none = QStringLiteral("it holds no general parameter: not one of its elements is a general parameter of "
                                        "this model (its root element is \"%1\")");
    struct Case {
        const char* what;
        const char* text; // null: a folder
        int model;
        QString error;    // empty: read
    };
    const std::vector<Case> cases{
        {"a table file", "<COBID><row PGN=\"1\"/><row PGN=\"2\"/></COBID>", MODEL_LUNTAR, none.arg("COBID")},
        {"a Pelmo file in a Luntar project", "<Par_Gen><J1939_BAUDRATE>3</J1939_BAUDRATE><J1939_TIMEOUT>7</J1939_TIMEOUT></Par_Gen>",
         MODEL_LUNTAR, none.arg("Par_Gen")},
        {"a folder", nullptr, MODEL_PELMO, QStringLiteral("it is a folder, not a file")},
        {"one element of the model", "<Par_Gen><Other>1</Other><J1939_TIMEOUT>7</J1939_TIMEOUT></Par_Gen>", MODEL_PELMO, {}},
        {"no element", "<Par_Gen/>", MODEL_PELMO, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromLatin1(c.what));
        ASSERT_TRUE(c.text ? Write_Test_File(path, c.text) : QDir().mkpath(path));
        const ParGen_Read r = Read_ParGen(path, c.model);
        EXPECT_TRUE(r.file_exists);
        EXPECT_EQ(r.well_formed, c.error.isEmpty());
        EXPECT_EQ(r.error.toStdString(), c.error.toStdString());
        if (!c.error.isEmpty()) {
            EXPECT_EQ(r.values, ParGen_Defaults(c.model, true));
        }
    }
    EXPECT_EQ(Read_ParGen(dir.filePath("one element of the model"), MODEL_PELMO).values.value("E_TO_J1939"), "7");
}

TEST(ParGenFile, WrittenDocumentAndRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    ParGen_Values v = ParGen_Defaults(MODEL_LUNTAR, false);
    v["CB_Select_Device"] = "1";
    v["E_TO_J1939"] = "0x5A2";
    v["E_J1939_ModReg_TO"] = " 12";
    v["E_J1939_RTR_SA"] = "12 ";
    v["E_J1939_RTR_PGN1"] = "abc <&> \"x\"";
    v["E_J1939_SendFrame"] = "a\rb\tc";
    v["E_IP1"] = "$C0";
    v["E_IP2"] = "";
    v["CB_En_Peer_J1939"] = "1";
    v["CB_ModTCPs_WriteModRegInRead"] = "1";
    v["CB_Baud_J1939"] = "-1";
    const Op_Result written = Write_ParGen(path, MODEL_LUNTAR, v);
    ASSERT_TRUE(written.ok) << written.error.toStdString();

    const QByteArray data = Read_Test_File(path);
    EXPECT_TRUE(data.startsWith("<Par_Gen>")) << data.left(40).constData();
    EXPECT_FALSE(data.contains("<?xml"));
    EXPECT_TRUE(data.contains("<CANType>1</CANType>"));
    EXPECT_TRUE(data.contains("<Device_Type>1</Device_Type>"));
    EXPECT_TRUE(data.contains("<BaudRateCAN>-1</BaudRateCAN>"));
    EXPECT_TRUE(data.contains("<Peer_to_Peer>1</Peer_to_Peer>"));
    EXPECT_TRUE(data.contains("<Filter_FECA>0</Filter_FECA>"));

    // Top level: the root, then the version comment; the root holds the model's elements in order.
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(data));
    const QDomNodeList top = doc.childNodes();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top.at(0).nodeName(), "Par_Gen");
    ASSERT_TRUE(top.at(1).isComment());
    EXPECT_EQ(top.at(1).nodeValue(), "SW_VERSION = 3.300");
    QStringList names;
    for (QDomElement e = top.at(0).firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        names << e.tagName();
        EXPECT_FALSE(e.hasAttributes());
    }
    QStringList expected;
    for (const ParGen_Element& e : ParGen_Elements(MODEL_LUNTAR))
        expected << e.name;
    EXPECT_EQ(names, expected);

    // Every value comes back as it was: texts as typed, the index and flags in their forms.
    const ParGen_Read r = Read_ParGen(path, MODEL_LUNTAR);
    EXPECT_TRUE(r.well_formed);
    EXPECT_EQ(r.values, v);
    // The single-element reader used elsewhere sees the same texts.
    EXPECT_EQ(ParGen_Texts::Read(path).Text("TimeOut_Data"), "0x5A2");
    EXPECT_EQ(ParGen_Texts::Read(path).Text("Deley_FE"), "a\rb\tc");
    EXPECT_EQ(ParGen_Texts::Read(path).Text("Device_Type"), "1");

    // The version comment follows the model.
    EXPECT_TRUE(ParGen_Document(MODEL_QUIBBO, ParGen_Defaults(MODEL_QUIBBO, false)).contains("<!--SW_VERSION = 1.100-->"));
    EXPECT_TRUE(ParGen_Document(MODEL_SULVO, ParGen_Defaults(MODEL_SULVO, false)).contains("<Profi_Baud>0</Profi_Baud>"));
}

TEST(ParGenFile, TextsOfBlanksStayAsTheyStand)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        const char* element; // the E_TO_J1939 element's content as it stands in the file
        const char* text;    // what the field shows
    };
    const Case cases[] = {
        {"two blanks", "  ", "  "},
        {"two blanks in a CDATA section", "<![CDATA[  ]]>", "  "},
        {"blanks, CDATA and blanks", " <![CDATA[ ]]> ", "   "},
        {"blanks around a comment", " <!--c--> ", "  "},
        {"a tab and line breaks", "\t\n\r\n", "\t\n\n"},
        {"text with blanks around", "  5 ", "  5 "},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString body = QStringLiteral("\n  <J1939_TIMEOUT>%1</J1939_TIMEOUT>\n  <J1939_BAUDRATE>3</J1939_BAUDRATE>\n")
                                 .arg(QString::fromUtf8(c.element));
        const ParGen_Values v = Read_Body(dir, MODEL_PELMO, body);
        EXPECT_EQ(v.value("E_TO_J1939"), QString::fromUtf8(c.text));
        EXPECT_EQ(v.value("CB_Baud_J1939"), "3");
        EXPECT_EQ(ParGen_Texts::Read(dir.filePath("ParGen.xml")).Text("J1939_TIMEOUT"), QString::fromUtf8(c.text));
    }

    // Written and read again, a field of blanks keeps them.
    const QString path = dir.filePath("ParGen.xml");
    ParGen_Values v = ParGen_Defaults(MODEL_LUNTAR, false);
    v["E_TO_J1939"] = "  ";
    v["E_J1939_RTR_SA"] = " ";
    ASSERT_TRUE(Write_ParGen(path, MODEL_LUNTAR, v).ok);
    EXPECT_EQ(Read_ParGen(path, MODEL_LUNTAR).values, v);

    // Blank text between elements is still no content: an element that holds elements has
    // the text of its elements only.
    const Xml_File f = Read_Xml_Bytes("<R>\n <A>\n  <B> </B>\n  <C><![CDATA[ ]]></C>\n </A>\n <D> <E/> </D>\n</R>");
    ASSERT_TRUE(f.well_formed);
    ASSERT_EQ(f.rows.size(), 2u);
    EXPECT_EQ(f.rows[0].text, " "); // C's CDATA section; the blanks between A's elements are not kept
    ASSERT_EQ(f.rows[0].children.size(), 2u);
    EXPECT_EQ(f.rows[0].children[0].text, " ");
    EXPECT_EQ(f.rows[0].children[1].text, " ");
    EXPECT_EQ(f.rows[1].text, "");
}

TEST(ParGenFile, RefusesWhatXmlCannotHoldAndReportsWriteFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    ParGen_Values v = ParGen_Defaults(MODEL_LUNTAR, false);
    ASSERT_TRUE(Write_ParGen(path, MODEL_LUNTAR, v));
    const QByteArray before = Read_Test_File(path);

    v["E_J1939_RTR_PGN2"] = QStringLiteral("1\x01");
    EXPECT_EQ(ParGen_Elements(MODEL_LUNTAR)[ParGen_Unstorable(MODEL_LUNTAR, v)].name, "PGN2");
    const Op_Result refused = Write_ParGen(path, MODEL_LUNTAR, v);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains("PGN2")) << refused.error.toStdString();
    EXPECT_EQ(Read_Test_File(path), before); // the old file stays

    v["E_J1939_RTR_PGN2"] = "1";
    EXPECT_EQ(ParGen_Unstorable(MODEL_LUNTAR, v), -1);
    const QString missing_folder = dir.filePath("gone/ParGen.xml");
    const Op_Result failed = Write_ParGen(missing_folder, MODEL_LUNTAR, v);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing_folder));
}

// A file past a bound of the reader reads as a file that is not well formed, for the dialog
// (the defaults of missing elements and the bound's message) and for the main window's look-up
// of one element (not found); at the bounds its values are read.
TEST(ParGenFile, FilesPastTheReadersBoundsReadAsNotWellFormed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    const QByteArray body = "<TimeOut_Data>7</TimeOut_Data>\n<Device_Type>1</Device_Type>\n";
    for (const Xml_Shape& s : Past_The_Bounds("Par_Gen", body, Xml_Max_Elements)) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(Write_Test_File(path, s.bytes));
        const ParGen_Read r = Read_ParGen(path, MODEL_LUNTAR);
        EXPECT_TRUE(r.file_exists);
        EXPECT_FALSE(r.well_formed);
        EXPECT_EQ(r.error.toStdString(), s.error.toStdString());
        EXPECT_EQ(r.values, ParGen_Defaults(MODEL_LUNTAR, true));
        bool found = true;
        EXPECT_TRUE(ParGen_Texts::Read(path).Text("Device_Type", &found).isEmpty());
        EXPECT_FALSE(found);
    }
    for (const Xml_Shape& s : At_The_Bounds("Par_Gen", body, Xml_Max_Elements)) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(Write_Test_File(path, s.bytes));
        const ParGen_Read r = Read_ParGen(path, MODEL_LUNTAR);
        EXPECT_TRUE(r.well_formed) << r.error.toStdString();
        EXPECT_EQ(r.values.value("E_TO_J1939"), "7");
        EXPECT_EQ(r.values.value("CB_Select_Device"), "1");
        bool found = false;
        EXPECT_EQ(ParGen_Texts::Read(path).Text("Device_Type", &found), "1");
        EXPECT_TRUE(found);
    }
}
