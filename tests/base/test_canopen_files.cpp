// CANopen tables of Vendra projects without widgets: the server SDO files (frames from the frame
// tables, SDOs whose frame is gone, layouts, checks with their messages), the five-frame block
// of the SDO-client and node-guarding frame files (roots by name, defaults per frame) and the
// PDO editors' frame list and frame attribute.
#include "editors/core/canopen_frames.h"
#include "editors/core/canopen_pdo.h"
#include "editors/core/canopen_server_sdo.h"
#include "project/table_file.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "ground/xml_reader.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_shapes.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Server_SDO;

namespace {

std::string S(const QString& s) { return s.toStdString(); }

class CANopenFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
        Device_Model = MODEL_VENDRA;
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { Reset_Shared_State(); }

    QString Write(const QString& name, const QString& xml)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(Write_Test_File(path, xml.toUtf8()));
        return path;
    }
    // The file's text without the line breaks and indentation between elements.
    QString Text(const QString& name)
    {
        QString t = QString::fromUtf8(Read_Test_File(dir.filePath(name)));
        t.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
        return t.trimmed();
    }

    QTemporaryDir dir;
};

const char* Receive_Frames =
    "<ReceiveNMEA2000>"
    "<row DataPage=\"0\" PGN=\"0xFEF1\" SourceAddress=\"3\" TransportProtocol=\" y \" NumBytes=\"20\"/>"
    "<row DataPage=\"1\" PGN=\"61444\" SourceAddress=\"0\" TransportProtocol=\"N\" NumBytes=\"20\"/>"
    "<row DataPage=\"0\" PGN=\"65280\" SourceAddress=\"7\" TransportProtocol=\"Y\" NumBytes=\"many\"/>"
    "<row PGN=\"1\"/>"
    "</ReceiveNMEA2000><!--SW_VERSION = 1.100-->";

// ---- Server SDOs ----

TEST_F(CANopenFiles, SdoFramesFromTheFrameTables)
{
    const QString rx = Write("J1939_Receive.xml", Receive_Frames);
    SDO_Frame_List frames;
    const SDO_Read r = Load_SDO_Frames(SDO_Direction::Read, rx, frames);
    EXPECT_TRUE(r.exists);
    EXPECT_FALSE(r.unreadable);
    ASSERT_EQ(frames.size(), 4);
    // Transport flag trimmed and upper-cased; a count that is not a number offers no byte.
    EXPECT_EQ(frames[0].Num_Byte, 20);
    EXPECT_EQ(frames[1].Num_Byte, 8);
    EXPECT_EQ(frames[2].Num_Byte, 0);
    EXPECT_EQ(frames[3].Num_Byte, 8);
    EXPECT_EQ(S(SDO_Frame_Text(frames[0])), "0\t0xFEF1\t3");
    EXPECT_EQ(S(SDO_Frame_Text(frames[3])), "\t1\t");

    // The write editor offers eight bytes whatever the row says.
    SDO_Frame_List tx;
    Load_SDO_Frames(SDO_Direction::Write, rx, tx);
    ASSERT_EQ(tx.size(), 4);
    for (const TJ1939_Frame& f : tx)
        EXPECT_EQ(f.Num_Byte, 8);

    // A missing table gives no frames; an unreadable one is reported.
    EXPECT_FALSE(Load_SDO_Frames(SDO_Direction::Read, dir.filePath("none.xml"), frames).exists);
    EXPECT_TRUE(frames.isEmpty());
    const SDO_Read bad = Load_SDO_Frames(SDO_Direction::Read, Write("bad.xml", "<a><row></a>"), frames);
    EXPECT_TRUE(bad.unreadable);
    EXPECT_FALSE(bad.error.isEmpty());
}

TEST_F(CANopenFiles, SdoFileRoundTripAndLayout)
{
    SDO_Frame_List frames(3);
    TSDO a;
    a.Index = " 0x2000";
    a.SubIndex = "1";
    a.Dimension = 1;
    a.Byte1 = 3;
    a.Byte2 = 4;
    a.Send_on_Write = 1;
    TSDO b;
    b.Index = "$2001";
    b.SubIndex = "0x10";
    b.Dimension = 2;
    b.Byte1 = 8;
    // Created on frame 3 first, then frame 1: written frame 1 first.
    frames[2].Lista_SDOs.append(a);
    frames[0].Lista_SDOs.append(b);
    frames[0].Lista_SDOs.append(a);

    const QString path = dir.filePath("CANopen_Define_Server_SDO_Write.xml");
    const Op_Result saved = Save_SDO_File(SDO_Direction::Write, path, frames);
    ASSERT_TRUE(saved.ok) << S(saved.error);
    EXPECT_EQ(S(Text("CANopen_Define_Server_SDO_Write.xml")),
              "<DefineSDOServerTraJ1939>"
              "<row NrPdo=\"1\" Index=\"$2001\" SubIndex=\"0x10\" Dimension=\"2\" B1=\"8\" B2=\"0\" B3=\"0\" B4=\"0\" Send_SDO=\"0\"/>"
              "<row NrPdo=\"1\" Index=\" 0x2000\" SubIndex=\"1\" Dimension=\"1\" B1=\"3\" B2=\"4\" B3=\"0\" B4=\"0\" Send_SDO=\"1\"/>"
              "<row NrPdo=\"3\" Index=\" 0x2000\" SubIndex=\"1\" Dimension=\"1\" B1=\"3\" B2=\"4\" B3=\"0\" B4=\"0\" Send_SDO=\"1\"/>"
              "</DefineSDOServerTraJ1939><!--SW_VERSION = 1.100-->");

    SDO_Frame_List back(3);
    EXPECT_EQ(Load_SDOs(SDO_Direction::Write, path, back).dropped, 0);
    ASSERT_EQ(back[0].Lista_SDOs.size(), 2);
    EXPECT_EQ(S(back[0].Lista_SDOs[1].Index), " 0x2000");
    EXPECT_EQ(back[0].Lista_SDOs[1].Send_on_Write, 1);
    EXPECT_EQ(back[0].Lista_SDOs[0].Dimension, 2);
    EXPECT_EQ(back[0].Lista_SDOs[0].Byte1, 8);
    EXPECT_EQ(back[2].Lista_SDOs.size(), 1);
    EXPECT_TRUE(back[1].Lista_SDOs.isEmpty());

    // The read file has its own root and no Send_SDO.
    ASSERT_TRUE(Save_SDO_File(SDO_Direction::Read, dir.filePath("r.xml"), frames));
    EXPECT_TRUE(Text("r.xml").startsWith("<DefineSDOServerRecJ1939><row NrPdo=\"1\" Index=\"$2001\" SubIndex=\"0x10\" "
                                         "Dimension=\"2\" B1=\"8\" B2=\"0\" B3=\"0\" B4=\"0\"/>"));
    EXPECT_FALSE(Text("r.xml").contains("Send_SDO"));

    // An empty list writes the root alone.
    ASSERT_TRUE(Save_SDO_File(SDO_Direction::Read, dir.filePath("e.xml"), SDO_Frame_List(2)));
    EXPECT_EQ(S(Text("e.xml")), "<DefineSDOServerRecJ1939/><!--SW_VERSION = 1.100-->");
}

TEST_F(CANopenFiles, SdosWhoseFrameIsGoneAreDropped)
{
    const QString rx = Write("J1939_Receive.xml", Receive_Frames); // 4 frames
    const QString sdo = Write("sdo.xml",
                              "<DefineSDOServerRecJ1939>"
                              "<row NrPdo=\"2\" Index=\"8192\" SubIndex=\"1\" Dimension=\"x\" B1=\"\" B2=\"2\"/>"
                              "<row NrPdo=\"0\" Index=\"8193\" SubIndex=\"1\"/>"
                              "<row NrPdo=\"5\" Index=\"8194\" SubIndex=\"1\"/>"
                              "<row NrPdo=\"two\" Index=\"8195\" SubIndex=\"1\"/>"
                              "<row Index=\"8196\" SubIndex=\"1\"/>"
                              "<row NrPdo=\"0x4\" Index=\"8197\"/>"
                              "</DefineSDOServerRecJ1939>");
    SDO_Frame_List frames;
    const SDO_Show_Read r = Load_Frames_And_SDOs(SDO_Direction::Read, rx, sdo, frames);
    EXPECT_EQ(r.sdos.dropped, 4);
    ASSERT_EQ(frames.size(), 4);
    ASSERT_EQ(frames[1].Lista_SDOs.size(), 1);
    const TSDO& s = frames[1].Lista_SDOs[0];
    EXPECT_EQ(s.Dimension, 0); // not a number
    EXPECT_EQ(s.Byte1, 0);
    EXPECT_EQ(s.Byte2, 2);
    ASSERT_EQ(frames[3].Lista_SDOs.size(), 1);
    EXPECT_TRUE(frames[3].Lista_SDOs[0].SubIndex.isEmpty()); // absent attribute: empty text

    // After a save the dropped rows are gone from the file.
    ASSERT_TRUE(Save_SDO_File(SDO_Direction::Read, sdo, frames));
    const Xml_File back = Read_Table_File(sdo);
    ASSERT_EQ(back.rows.size(), 2);
    EXPECT_EQ(S(back.Row(0).Value("NrPdo")), "2");
    EXPECT_EQ(S(back.Row(1).Value("NrPdo")), "4");
    EXPECT_EQ(S(back.Row(1).Value("SubIndex")), "");

    // With the second frame row deleted, NrPdo 2 now names what was the third frame, and the
    // SDO of frame 4 disappears.
    Write("J1939_Receive.xml", "<ReceiveNMEA2000><row PGN=\"0xFEF1\"/><row PGN=\"65280\"/><row PGN=\"1\"/></ReceiveNMEA2000>");
    Load_Frames_And_SDOs(SDO_Direction::Read, rx, sdo, frames);
    ASSERT_EQ(frames.size(), 3);
    ASSERT_EQ(frames[1].Lista_SDOs.size(), 1);
    EXPECT_EQ(S(frames[1].PGN), "65280");
    EXPECT_TRUE(frames[2].Lista_SDOs.isEmpty());

    // Without frames every SDO is dropped, and the file's rows are counted: the window cannot show
    // them.
    Write("J1939_Receive.xml", "<ReceiveNMEA2000/>");
    const SDO_Show_Read none = Load_Frames_And_SDOs(SDO_Direction::Read, rx, sdo, frames);
    EXPECT_TRUE(frames.isEmpty());
    EXPECT_TRUE(none.sdos.exists);
    EXPECT_EQ(none.sdos.rows, 2);
    EXPECT_EQ(none.sdos.dropped, 2);

    // A file whose rows carry none of the SDO file's attributes (another table's) cannot be read.
    Write("J1939_Receive.xml", "<ReceiveNMEA2000><row PGN=\"1\"/></ReceiveNMEA2000>");
    const SDO_Show_Read foreign = Load_Frames_And_SDOs(SDO_Direction::Read, rx, rx, frames);
    EXPECT_TRUE(foreign.sdos.unreadable);
    EXPECT_EQ(S(foreign.sdos.error), "it holds no row of this table: not one of its rows has an attribute of this table "
                                     "(its root element is \"ReceiveNMEA2000\")");
    EXPECT_TRUE(frames[0].Lista_SDOs.isEmpty());
}

TEST_F(CANopenFiles, SdoEntryChecks)
{
    SDO_Frame_List frames(2);
    TSDO a;
    a.Index = "0x2000";
    a.SubIndex = "1";
    frames[0].Lista_SDOs.append(a);
    TSDO b;
    b.Index = "0x3000";
    b.SubIndex = "0";
    frames[1].Lista_SDOs.append(b);

    const std::string range = "Error!! Index of SDO must be between 0x2000 and 0x5FFF";
    const std::string sub = "Error!! SubIndex of SDO must be between 0 and 255";
    const std::string used = "Error!! Index and SubIndex of SDO is already used";
    struct Case {
        const char* index;
        const char* subindex;
        int frame, entry;
        std::string text;
    } cases[] = {
        {"0x1FFF", "0", 0, -1, range},
        {"0x6000", "0", 0, -1, range},
        {"", "0", 0, -1, range},
        {"0x2000 ", "2", 0, -1, range},   // a trailing blank is not a number
        {" 0x2000", "2", 0, -1, ""},      // a leading blank is
        {"0x5FFF", "255", 1, -1, ""},
        {"0x2001", "", 0, -1, sub},
        {"0x2001", "256", 0, -1, sub},
        {"0x2001", "-1", 0, -1, sub},
        {"8192", "1", 1, -1, used},       // the same pair in decimal, on another frame
        {"$2000", "1", 0, -1, used},
        {"x2000", "0x01", 0, -1, used},
        {"0x2000", "1", 0, 0, ""},        // modify keeping its own pair
        {"0x3000", "0", 0, 0, used},      // modify onto another SDO's pair
        {"0x3000", "0", 1, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(Check_SDO_Entry(SDO_Direction::Read, frames, c.index, c.subindex, c.frame, c.entry)), c.text)
            << c.index << " / " << c.subindex;
    }
    // The write editor's own texts.
    Lang_Texts[497] = "W497";
    Lang_Texts[498] = "W498";
    Lang_Texts[499] = "W499";
    EXPECT_EQ(S(Check_SDO_Entry(SDO_Direction::Write, frames, "1", "0", 0, -1)), "W497");
    EXPECT_EQ(S(Check_SDO_Entry(SDO_Direction::Write, frames, "0x2001", "x", 0, -1)), "W498");
    EXPECT_EQ(S(Check_SDO_Entry(SDO_Direction::Write, frames, "0x2000", "1", 1, -1)), "W499");
    EXPECT_FALSE(Check_SDO_in_Use(frames, 0x2000, 2, -1, -1));
    EXPECT_TRUE(Check_SDO_in_Use(frames, 0x3000, 0, 0, 0));
    EXPECT_EQ(S(SDO_Item_Text(a)), "Index : 0x2000; Sub : 1;");
}

// ---- Five-frame block ----

TEST_F(CANopenFiles, FiveFramesDefaultsAndLayout)
{
    // No file: the defaults, which pass the checks, and their rows.
    const Five_Frames_Layout client = Client_SDO_Layout();
    const Five_Frames_Read r = Load_Five_Frames(client, dir.filePath("CANopen_Define_Client_SDO.xml"));
    EXPECT_FALSE(r.exists);
    ASSERT_EQ(r.frames.size(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(S(r.frames[k].PGN), "0x000" + std::to_string(k + 1));
        EXPECT_EQ(S(r.frames[k].SA), "0x0" + std::to_string(k + 1));
        EXPECT_EQ(r.frames[k].Priority, 0);
        EXPECT_EQ(r.frames[k].Data_Page, 0);
        EXPECT_FALSE(r.from_file[k]);
    }
    EXPECT_TRUE(Check_Five_Frames(client, r.frames).isEmpty());

    // Request frames are always written with Priority "0"; the answer frames with their own.
    QList<CANopen_J1939_Frame> frames = r.frames;
    for (auto& f : frames)
        f.Priority = 6;
    frames[1].Data_Page = 1;
    frames[4].Mnemonic = "Ans <W> & \"x\"";
    const QString path = dir.filePath("c.xml");
    ASSERT_TRUE(Save_Five_Frames(client, path, frames).ok);
    EXPECT_EQ(S(Text("c.xml")),
              "<J1939_Frames_SDOClient>"
              "<row Priority=\"0\" DataPage=\"0\" PGN=\"0x0001\" SA=\"0x01\" Mnemonic=\"\"/>"
              "<row Priority=\"6\" DataPage=\"1\" PGN=\"0x0002\" SA=\"0x02\" Mnemonic=\"\"/>"
              "<row Priority=\"0\" DataPage=\"0\" PGN=\"0x0003\" SA=\"0x03\" Mnemonic=\"\"/>"
              "<row Priority=\"0\" DataPage=\"0\" PGN=\"0x0004\" SA=\"0x04\" Mnemonic=\"\"/>"
              "<row Priority=\"6\" DataPage=\"0\" PGN=\"0x0005\" SA=\"0x05\" Mnemonic=\"Ans &lt;W&gt; &amp; &quot;x&quot;\"/>"
              "</J1939_Frames_SDOClient><!--SW_VERSION = 1.100-->");
    const Five_Frames_Read back = Load_Five_Frames(client, path);
    EXPECT_EQ(back.frames[4].Priority, 6);
    EXPECT_EQ(back.frames[1].Priority, 6);
    EXPECT_EQ(back.frames[0].Priority, 0);
    EXPECT_EQ(back.frames[1].Data_Page, 1);
    EXPECT_EQ(S(back.frames[4].Mnemonic), "Ans <W> & \"x\"");

    // The node-guarding frames keep every priority.
    const Five_Frames_Layout ng = Node_Guard_Frames_Layout();
    frames[2].Data_Page = 5;
    ASSERT_TRUE(Save_Five_Frames(ng, dir.filePath("n.xml"), frames).ok);
    const Xml_File n = Read_Table_File(dir.filePath("n.xml"));
    EXPECT_EQ(S(n.root_name), "NG_J1939_Frames");
    ASSERT_EQ(n.rows.size(), 5);
    EXPECT_EQ(S(n.Row(0).Value("Priority")), "6");
    EXPECT_EQ(S(n.Row(2).Value("DataPage")), "5");
    EXPECT_EQ(Load_Five_Frames(ng, dir.filePath("n.xml")).frames[2].Data_Page, 5);
}

TEST_F(CANopenFiles, FiveFramesReadOneByOne)
{
    const Five_Frames_Layout client = Client_SDO_Layout();
    // The root is found by name, after a comment and a processing instruction; frame 2 lacks SA, frame 3
    // has a data page its list lacks, frame 4 a priority that is not read (request frame), frame 5
    // a priority that is not a number. A sixth row is ignored.
    const QString path = Write("c.xml",
                               "<?mark x?><!--before-->"
                               "<J1939_Frames_SDOClient>"
                               "<row Priority=\"3\" DataPage=\"1\" PGN=\"100\" SA=\"10\" Mnemonic=\"one\"/>"
                               "<row Priority=\"5\" DataPage=\"1\" PGN=\"200\" Mnemonic=\"two\"/>"
                               "<row Priority=\"0\" DataPage=\"3\" PGN=\"300\" SA=\"30\" Mnemonic=\"three\"/>"
                               "<row Priority=\"zz\" DataPage=\"0x1\" PGN=\"400\" SA=\"40\" Mnemonic=\"four\"/>"
                               "<row Priority=\"x\" DataPage=\"0\" PGN=\"500\" SA=\"50\" Mnemonic=\"five\"/>"
                               "<row Priority=\"1\" DataPage=\"0\" PGN=\"600\" SA=\"60\" Mnemonic=\"six\"/>"
                               "</J1939_Frames_SDOClient>");
    const Five_Frames_Read r = Load_Five_Frames(client, path);
    EXPECT_TRUE(r.root_found);
    EXPECT_EQ(r.from_file, (QList<bool>{true, false, false, true, false}));
    EXPECT_EQ(S(r.frames[0].PGN), "100");
    EXPECT_EQ(r.frames[0].Priority, 0); // request frame: its Priority is not read
    EXPECT_EQ(r.frames[0].Data_Page, 1);
    EXPECT_EQ(S(r.frames[1].PGN), "0x0002");
    EXPECT_EQ(S(r.frames[1].SA), "0x02");
    EXPECT_TRUE(r.frames[1].Mnemonic.isEmpty());
    EXPECT_EQ(S(r.frames[2].PGN), "0x0003");
    EXPECT_EQ(S(r.frames[3].Mnemonic), "four");
    EXPECT_EQ(r.frames[3].Data_Page, 1);
    EXPECT_EQ(S(r.frames[4].PGN), "0x0005");

    // The same file for the node-guarding frames: every priority is read.
    const Five_Frames_Read ng = Load_Five_Frames(Node_Guard_Frames_Layout(), Write("n.xml",
        "<NG_J1939_Frames>"
        "<row Priority=\"7\" DataPage=\"7\" PGN=\"1\" SA=\"1\" Mnemonic=\"\"/>"
        "<row Priority=\"8\" DataPage=\"0\" PGN=\"2\" SA=\"2\" Mnemonic=\"\"/>"
        "<row DataPage=\"0\" PGN=\"3\" SA=\"3\" Mnemonic=\"\"/>"
        "</NG_J1939_Frames>"));
    EXPECT_EQ(ng.from_file, (QList<bool>{true, false, false, false, false}));
    EXPECT_EQ(ng.frames[0].Priority, 7);
    EXPECT_EQ(ng.frames[0].Data_Page, 7);

    // A file without the named root cannot be read: reported, all defaults.
    const Five_Frames_Read other = Load_Five_Frames(client, Write("o.xml", "<NG_J1939_Frames><row/></NG_J1939_Frames>"));
    EXPECT_TRUE(other.exists);
    EXPECT_FALSE(other.root_found);
    EXPECT_TRUE(other.unreadable);
    EXPECT_EQ(S(other.error), "it has no element \"J1939_Frames_SDOClient\" (its root element is \"NG_J1939_Frames\")");
    EXPECT_EQ(other.from_file, (QList<bool>{false, false, false, false, false}));
    // An unreadable file: reported, all defaults.
    const Five_Frames_Read bad = Load_Five_Frames(client, Write("b.xml", "<J1939_Frames_SDOClient><row>"));
    EXPECT_TRUE(bad.unreadable);
    EXPECT_EQ(S(bad.frames[0].PGN), "0x0001");
}

TEST_F(CANopenFiles, FiveFrameChecks)
{
    struct Case {
        int frame;      // 0-based
        const char* pgn;
        const char* sa;
        std::optional<Text_Id> client_text; // expected text (client layout); none: passes
        std::optional<Text_Id> ng_text;
    } cases[] = {
        {0, "0x10000", "0", T_Error_In_Request_SDO_Read_PGN_Must_Be_Between_0x0000, T_Error_In_Frame_J1939_1_PGN_Must_Be_Between_0x0000},
        {0, "65535", "0", std::nullopt, std::nullopt},
        {0, "0xFFFF", "253", std::nullopt, std::nullopt},
        {1, "0", "254", T_Error_In_Answer_SDO_Read_Source_Address_Must_Be_Between, T_Error_In_Frame_J1939_2_Source_Address_Must_Be_Between},
        {1, "", "0", T_Error_In_Answer_SDO_Read_PGN_Must_Be_Between_0x0000, T_Error_In_Frame_J1939_2_PGN_Must_Be_Between_0x0000},
        {2, "0x1F", "-1", T_Error_In_Request_SDO_Write_1_2_Source_Address_Must, T_Error_In_Frame_J1939_3_Source_Address_Must_Be_Between},
        {3, "-1", "1", T_Error_In_Request_SDO_Write_2_2_PGN_Must_Be, T_Error_In_Frame_J1939_4_PGN_Must_Be_Between_0x0000},
        {4, "1", "0xFE", T_Error_In_Answer_SDO_Write_Source_Address_Must_Be_Between, T_Error_In_Frame_J1939_5_Source_Address_Must_Be_Between},
        {4, "abc", "999", T_Error_In_Answer_SDO_Write_PGN_Must_Be_Between_0x0000, T_Error_In_Frame_J1939_5_PGN_Must_Be_Between_0x0000}, // the PGN is checked first
    };
    for (const Case& c : cases) {
        QList<CANopen_J1939_Frame> frames = Default_Frames();
        frames[c.frame].PGN = c.pgn;
        frames[c.frame].SA = c.sa;
        const std::string client = S(Text_Or(c.client_text));
        const std::string ng = S(Text_Or(c.ng_text));
        EXPECT_EQ(S(Check_Five_Frames(Client_SDO_Layout(), frames)), client) << c.frame << " " << c.pgn << " " << c.sa;
        EXPECT_EQ(S(Check_Five_Frames(Node_Guard_Frames_Layout(), frames)), ng) << c.frame << " " << c.pgn << " " << c.sa;
    }
    EXPECT_EQ(S(LT(T_Error_In_Answer_SDO_Read_Source_Address_Must_Be_Between)), "Error in Answer SDO Read!! Source Address must be between 0 and 253");
    EXPECT_EQ(S(LT(T_Error_In_Frame_J1939_5_Source_Address_Must_Be_Between)), "Error in Frame J1939 5. Source Address must be between 0 and 253");
    // The first failing frame is named, not a later one.
    QList<CANopen_J1939_Frame> frames = Default_Frames();
    frames[1].SA = "300";
    frames[0].PGN = "x";
    EXPECT_EQ(S(Check_Five_Frames(Client_SDO_Layout(), frames)), S(LT(T_Error_In_Request_SDO_Read_PGN_Must_Be_Between_0x0000)));
}

// ---- PDO frame list ----

TEST_F(CANopenFiles, PdoFrameListAndAttribute)
{
    const PDO_Frame_Items items = Load_PDO_Frame_Items(Write("J1939_Receive.xml", Receive_Frames));
    EXPECT_EQ(items.items, (QStringList{"1;0xFEF1;3;", "2;61444;0;", "3;65280;7;", "4;1;;"}));
    EXPECT_FALSE(Load_PDO_Frame_Items(dir.filePath("none.xml")).exists);
    EXPECT_TRUE(Load_PDO_Frame_Items(Write("bad.xml", "<a>")).unreadable);

    struct Cell_Case {
        const char* value; // nullptr: attribute absent
        const char* cell;
    } cells[] = {
        {"1", "1;0xFEF1;3;"}, {"0x4", "4;1;;"}, {"5", ""}, {"0", ""}, {"-1", ""}, {"two", ""}, {"", ""}, {nullptr, ""},
    };
    for (const Cell_Case& c : cells) {
        const QByteArray row = c.value ? QByteArray("<row Frame_J1939=\"") + c.value + "\"/>" : QByteArray("<row/>");
        const Xml_File file = Read_Xml_Bytes("<RCobDef>" + row + "</RCobDef>");
        ASSERT_EQ(file.rows.size(), 1u);
        EXPECT_EQ(S(PDO_Frame_Cell(file.Row(0), items.items)), c.cell) << (c.value ? c.value : "(absent)");
    }

    struct Attr_Case {
        const char* cell;
        const char* attribute; // nullptr: no attribute
    } attrs[] = {
        {"3;65280;7;", "3"}, {"12;a;b;", "12"}, {"0x2;a;b;", "2"}, {"", nullptr}, {"0;x;y;", nullptr},
        {"-2;x;", nullptr}, {"abc", nullptr}, {"7", "7"},
    };
    for (const Attr_Case& a : attrs) {
        const std::optional<QString> v = PDO_Frame_Attribute(a.cell);
        if (a.attribute) {
            ASSERT_TRUE(v.has_value()) << a.cell;
            EXPECT_EQ(S(*v), a.attribute);
        } else {
            EXPECT_FALSE(v.has_value()) << a.cell;
        }
    }
}

} // namespace

// The SDO-client and node-guarding files, whose roots are found by name: a file past a bound of
// the reader is not readable, with the bound's message, and every frame keeps its defaults.
TEST_F(CANopenFiles, FiveFramesFilePastTheReadersBoundsIsNotReadable)
{
    for (const Five_Frames_Layout& layout : {Client_SDO_Layout(), Node_Guard_Frames_Layout()}) {
        const QByteArray root = layout.root.toUtf8();
        for (const Xml_Shape& s : Past_The_Bounds(root, "<row Priority=\"3\" DataPage=\"1\" PGN=\"100\" SA=\"10\" Mnemonic=\"one\"/>\n",
                                                  Table_Read_Row_Limit + Xml_Max_Elements)) {
            SCOPED_TRACE(root.toStdString() + ": " + s.what);
            const QString path = dir.filePath("frames.xml");
            ASSERT_TRUE(Write_Test_File(path, s.bytes));
            const Five_Frames_Read r = Load_Five_Frames(layout, path);
            EXPECT_TRUE(r.exists);
            EXPECT_TRUE(r.unreadable);
            EXPECT_EQ(r.error.toStdString(), s.error.toStdString());
            EXPECT_EQ(r.from_file, (QList<bool>{false, false, false, false, false}));
        }
    }
}
