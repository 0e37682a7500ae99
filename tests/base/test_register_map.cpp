// Frame-to-register maps without widgets: frame lists read from the frame tables, the four map
// file layouts, entries whose frame is gone, and the index checks with their messages.
#include "editors/core/register_map.h"
#include "project/table_file.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test gets its own temporary folder for the files it writes, and starts with the English
// texts built so message checks can compare against them.
class RegisterMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs in both SetUp and TearDown, so each test starts from and leaves the same shared
        // state.
        Reset_Shared_State();
        // The message checks compare LT results with English strings, so the language tables must
        // exist before any test body runs.
        Build_English_Texts();
        // Every Write and dir.filePath call needs a usable folder; a fatal failure here skips the
        // test body.
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { Reset_Shared_State(); }

    // Writes the XML as UTF-8 into the temporary folder and returns the full path; a failed write
    // is recorded as a non-fatal failure and the path is still returned.
    QString Write(const QString& name, const QString& xml)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(Write_Test_File(path, xml.toUtf8()));
        return path;
    }

    // Removed with its contents when the fixture is destroyed, so one test's files never reach
    // another.
    QTemporaryDir dir;
};

// Builds count bare frames whose PGN texts are the decimal numbers 0xFEF0 + k (65264, 65265, ...),
// each offering num_byte bytes.
Frame_List Frames(int count, int num_byte = 8)
{
    Frame_List frames;
    for (int k = 0; k < count; ++k) {
        TJ1939_Frame f;
        f.PGN = QString::number(0xFEF0 + k);
        f.Num_Byte = num_byte;
        frames.append(f);
    }
    return frames;
}

// Builds one map entry from an index text taken as given, untrimmed and unchecked, the high and
// low byte positions, and a write flag that defaults to 0.
TMod_Reg Reg(const QString& index, int hi, int lo, int write = 0)
{
    TMod_Reg r;
    r.Ind_Mod = index;
    r.HiPart = hi;
    r.LoPart = lo;
    r.Write = write;
    return r;
}

// Converts to std::string so gtest can print both sides of a failed comparison.
std::string S(const QString& s) { return s.toStdString(); }

// ---------------------------------------------------------------- frame lists

TEST_F(RegisterMap, ReceiveFramesOfferTheirBytesByModel)
{
    // Pelmo / Brelix names; the transport flag is trimmed and upper-cased.
    const QString pelmo = Write("J1939_Receive.xml",
        "<ReceiveJ1939>"
        "<row DataPage=\"0\" PGN=\"0xFEF1\" SourceAddress=\"3\" TransportProtocol=\" y \" NumBytes=\"20\"/>"
        "<row DataPage=\"1\" PGN=\"61444\" SourceAddress=\"0\" TransportProtocol=\"N\" NumBytes=\"20\"/>"
        "<row DataPage=\"0\" PGN=\"1\" TransportProtocol=\"Y\" NumBytes=\"\"/>"
        "<row PGN=\"2\" TransportProtocol=\"Y\" NumBytes=\"0x10\"/>"
        "</ReceiveJ1939><!--SW_VERSION = 1.0-->");
    Frame_List frames;
    // exists and unreadable together tell a missing table from a broken one.
    const Map_Read r = Load_Frame_List(Map_Direction::Receive, MODEL_PELMO, pelmo, frames);
    EXPECT_TRUE(r.exists);
    EXPECT_FALSE(r.unreadable);
    ASSERT_EQ(frames.size(), 4);
    // Row 0's transport flag " y " trims and upper-cases to Y, so its NumBytes of 20 is taken as
    // is.
    EXPECT_EQ(frames[0].Num_Byte, 20);
    EXPECT_EQ(frames[1].Num_Byte, 8) << "a single frame offers 8 bytes whatever NumBytes says";
    EXPECT_EQ(frames[2].Num_Byte, 0) << "multi-packet frame without a byte count offers only None";
    // NumBytes "0x10" is read as hexadecimal: 16.
    EXPECT_EQ(frames[3].Num_Byte, 16);
    EXPECT_EQ(S(frames[0].Data_Page), "0");
    EXPECT_EQ(S(frames[0].PGN), "0xFEF1");
    EXPECT_EQ(S(frames[0].Source_Address), "3");
    EXPECT_EQ(S(frames[3].Source_Address), "") << "missing attribute reads as empty text";
    // A receive frame's list text joins data page, PGN and source address with tabs; the byte
    // count is not part of it.
    EXPECT_EQ(S(Frame_Item_Text(Map_Direction::Receive, frames[0])), "0\t0xFEF1\t3");

    // Luntar names: ID_DEV, MultiFrame, NByte; the Pelmo names mean nothing there.
    const QString luntar = Write("RCobDef.xml",
        "<COBID>"
        "<row DataPage=\"0\" PGN=\"100\" ID_DEV=\"7\" MultiFrame=\"Y\" NByte=\"12\" SourceAddress=\"9\"/>"
        "<row DataPage=\"0\" PGN=\"101\" ID_DEV=\"7\" TransportProtocol=\"Y\" NumBytes=\"30\"/>"
        "</COBID>");
    // Luntar reads other attribute names. Row 0's source address comes from ID_DEV (7), not
    // SourceAddress (9), and its byte count comes from NByte because MultiFrame is Y.
    ASSERT_FALSE(Load_Frame_List(Map_Direction::Receive, MODEL_LUNTAR, luntar, frames).unreadable);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].Num_Byte, 12);
    EXPECT_EQ(S(frames[0].Source_Address), "7");
    // Row 1 has only the Pelmo names, so it counts as a single frame and offers 8 bytes.
    EXPECT_EQ(frames[1].Num_Byte, 8);
}

TEST_F(RegisterMap, TransmitFramesOfferTheirBytesByModel)
{
    // A transmit table in the Pelmo layout, read below with MODEL_BRELIX, which shares it.
    const QString pelmo = Write("J1939_Transmit.xml",
        "<TransmitJ1939>"
        "<row Priority=\"6\" DataPage=\"1\" PGN=\"0xFF00\" SourceAddress=\"5\" NumByte=\"20\"/>"
        "</TransmitJ1939>");
    Frame_List frames;
    Load_Frame_List(Map_Direction::Transmit, MODEL_BRELIX, pelmo, frames);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].Num_Byte, 8) << "Pelmo and Brelix transmit frames always offer 8 bytes";
    // A transmit frame's list text puts the priority in front of data page, PGN and source
    // address.
    EXPECT_EQ(S(Frame_Item_Text(Map_Direction::Transmit, frames[0])), "6\t1\t0xFF00\t5");

    const QString luntar = Write("TCobDef.xml",
        "<COBID>"
        "<row Priority=\"3\" DP=\"1\" PGN=\"200\" ID_DEV=\"4\" NumByte=\"20\" DataPage=\"0\"/>"
        "<row Priority=\"3\" DP=\"0\" PGN=\"201\" ID_DEV=\"4\" Mnemonic=\"written by the Atmel editor\"/>"
        "<row Priority=\"3\" DP=\"0\" PGN=\"202\" ID_DEV=\"4\" NumByte=\"abc\"/>"
        "</COBID>");
    // Luntar transmit rows take their byte count from NumByte; row 0 also carries DataPage="0",
    // which is passed over in favour of DP.
    Load_Frame_List(Map_Direction::Transmit, MODEL_LUNTAR, luntar, frames);
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].Num_Byte, 20);
    EXPECT_EQ(S(frames[0].Data_Page), "1") << "Luntar's data page attribute is DP";
    EXPECT_EQ(S(frames[0].Source_Address), "4");
    // Row 1 has no NumByte and row 2 a non-numeric one; both fall back to 8 bytes.
    EXPECT_EQ(frames[1].Num_Byte, 8);
    EXPECT_EQ(frames[2].Num_Byte, 8);
}

TEST_F(RegisterMap, ByteListsOfferNoneThenTheFramesBytes)
{
    // The none text comes first, then the byte text with 1 to count appended, so the list holds
    // count + 1 items: 21 for 20 bytes.
    EXPECT_EQ(Byte_List_Items(0, "None", "Byte "), QStringList{"None"});
    EXPECT_EQ(Byte_List_Items(3, "None", "Byte "), (QStringList{"None", "Byte 1", "Byte 2", "Byte 3"}));
    EXPECT_EQ(Byte_List_Items(20, "None", "Byte ").size(), 21);
    EXPECT_EQ(S(Byte_List_Items(20, "None", "Byte ").last()), "Byte 20");

    TJ1939_Frame f;
    f.Num_Byte = -4;
    // Offered_Bytes clamps the frame's count: a negative count offers none, counts up to the limit
    // pass through (1785 does), and larger ones stop at Max_Offered_Bytes.
    EXPECT_EQ(Offered_Bytes(f), 0);
    f.Num_Byte = 1785;
    EXPECT_EQ(Offered_Bytes(f), 1785);
    f.Num_Byte = 2000000000; // hand-edited table: the list stays bounded
    EXPECT_EQ(Offered_Bytes(f), Max_Offered_Bytes);

    // Each direction has its own none and byte texts, read here in English.
    EXPECT_EQ(S(Map_None_Text(Map_Direction::Receive)), "None");
    EXPECT_EQ(S(Map_Byte_Text(Map_Direction::Transmit)), "Byte ");
}

TEST_F(RegisterMap, FrameTableThatCannotBeReadIsReportedAndMissingIsNot)
{
    Frame_List frames = Frames(2);
    // A missing table is not an error: exists and unreadable are both false, and the two frames
    // passed in are cleared, not kept.
    const Map_Read missing = Load_Frame_List(Map_Direction::Receive, MODEL_PELMO, dir.filePath("none.xml"), frames);
    EXPECT_FALSE(missing.exists);
    EXPECT_FALSE(missing.unreadable);
    EXPECT_TRUE(frames.isEmpty());

    // The row element is never closed, so parsing fails: the file exists but is unreadable, an
    // error text is given, and the frames are cleared again.
    const QString broken = Write("J1939_Receive.xml", "<ReceiveJ1939><row PGN=\"1\"></ReceiveJ1939>");
    frames = Frames(2);
    const Map_Read bad = Load_Frame_List(Map_Direction::Receive, MODEL_PELMO, broken, frames);
    EXPECT_TRUE(bad.exists);
    EXPECT_TRUE(bad.unreadable);
    EXPECT_FALSE(bad.error.isEmpty());
    EXPECT_TRUE(frames.isEmpty());

    // With no frames every entry of the map is dropped, and the map's rows are counted: the window
    // cannot show them.
    const QString map = Write("Define_J1939_Rec.xml", "<DefineRecJ1939><row Num_Frame=\"0\" Mod_Index=\"1\"/></DefineRecJ1939>");
    // Load_Frames_And_Map reads the frame table and then the map; the map is still parsed and its
    // row counted though no frame is left to take it.
    const Map_Show_Read show = Load_Frames_And_Map(Map_Direction::Receive, MODEL_PELMO, broken, map, frames);
    EXPECT_TRUE(show.frames.unreadable);
    EXPECT_TRUE(show.map.exists);
    EXPECT_FALSE(show.map.unreadable);
    EXPECT_EQ(show.map.rows, 1);
    EXPECT_EQ(show.map.dropped, 1);
    EXPECT_TRUE(frames.isEmpty());

    // A folder in the frame table's place cannot be read.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("J1939_Folder.xml")));
    const Map_Read folder = Load_Frame_List(Map_Direction::Receive, MODEL_PELMO, dir.filePath("J1939_Folder.xml"), frames);
    EXPECT_TRUE(folder.unreadable);
    EXPECT_EQ(S(folder.error), "it is a folder, not a file");
}

// A map file whose rows carry none of the map's attributes is another table's file: it cannot be
// read, and nothing of it is attached; rows that carry some of them are read.
TEST_F(RegisterMap, MapOfAnotherTableCannotBeRead)
{
    // Two frames with empty entry lists, so any entry attached from the map would show in
    // Lista_Mod_Reg.
    Frame_List frames = Frames(2);
    // PGN and DataPage are frame-table attributes, so no row here carries an attribute of the
    // receive map.
    const QString other = Write("Define_J1939_Rec.xml", "<COBID><row PGN=\"1\" DataPage=\"0\"/><row PGN=\"2\"/></COBID>");
    const Map_Read foreign = Load_Register_Map(Map_Direction::Receive, MODEL_PELMO, other, frames);
    EXPECT_TRUE(foreign.exists);
    EXPECT_TRUE(foreign.unreadable);
    EXPECT_EQ(S(foreign.error), "it holds no row of this table: not one of its rows has an attribute of this table "
                                "(its root element is \"COBID\")");
    // A map that cannot be read attaches nothing, so the entry list stays empty.
    EXPECT_TRUE(frames[0].Lista_Mod_Reg.isEmpty());

    // Row 0 has no map attribute, row 1 has Num_Frame; one matching row is enough for the file to
    // be read, and the unknown Other attribute does not stop it.
    const QString partial = Write("Define_J1939_Rec.xml", "<COBID><row PGN=\"1\"/><row Num_Frame=\"1\" Other=\"x\"/></COBID>");
    const Map_Read some = Load_Register_Map(Map_Direction::Receive, MODEL_PELMO, partial, frames);
    EXPECT_FALSE(some.unreadable);
    EXPECT_EQ(some.rows, 2);
    EXPECT_EQ(some.dropped, 1); // the row without a frame
    EXPECT_EQ(frames[1].Lista_Mod_Reg.size(), 1);
}

// ---------------------------------------------------------------- file layouts

struct Layout_Case {
    // Direction and model pick the layout; root is the element the saved text must begin with.
    // Rows are matched with contains, so a case lists only the rows it pins down, and the row
    // count is checked separately.
    Map_Direction direction;
    int model;
    const char* root;
    // Expected row elements for the fixture below, exactly as written.
    std::vector<const char*> rows;
};

TEST_F(RegisterMap, EveryLayoutWritesItsRowsAndReadsThemBack)
{
    // Frame 0: register "100" bytes 1/2 (send), and " 0x10" (typed with a blank, hexadecimal) with
    // only a high byte; frame 1 has nothing; frame 2: register 7 with bytes 3/4 and 20/3.
    Frame_List source = Frames(3, 20);
    // Four entries in all, so every layout writes four rows; only entry 0 has write flag 1.
    source[0].Lista_Mod_Reg = {Reg("100", 1, 2, 1), Reg(" 0x10", 1, 0)};
    source[2].Lista_Mod_Reg = {Reg("7", 3, 4), Reg("8", 20, 3)};

    // Pelmo counts frames from 0 in Num_Frame, while Luntar counts them from 1 in NrPdo and packs
    // both bytes into PosComp. Receive packs high * 65536 + low (1 * 65536 + 2 = 65538, 20 * 65536
    // + 3 = 1310723), transmit packs high * 16 + low (1 * 16 + 2 = 18, 20 * 16 + 3 = 323).
    const Layout_Case cases[] = {
        {Map_Direction::Receive, MODEL_PELMO, "DefineRecJ1939",
         {"<row Num_Frame=\"0\" Mod_Index=\"100\" Byte_HiPart=\"1\" Byte_LoPart=\"2\"/>",
          "<row Num_Frame=\"0\" Mod_Index=\" 0x10\" Byte_HiPart=\"1\" Byte_LoPart=\"0\"/>",
          "<row Num_Frame=\"2\" Mod_Index=\"7\" Byte_HiPart=\"3\" Byte_LoPart=\"4\"/>",
          "<row Num_Frame=\"2\" Mod_Index=\"8\" Byte_HiPart=\"20\" Byte_LoPart=\"3\"/>"}},
        {Map_Direction::Receive, MODEL_BRELIX, "DefineRecJ1939",
         {"<row Num_Frame=\"0\" Mod_Index=\"100\" Byte_HiPart=\"1\" Byte_LoPart=\"2\"/>"}},
        {Map_Direction::Transmit, MODEL_PELMO, "DefineTransJ1939",
         {"<row Num_Frame=\"0\" Mod_Index=\"100\" Byte_HiPart=\"1\" Byte_LoPart=\"2\" Send_on_Write=\"1\"/>",
          "<row Num_Frame=\"0\" Mod_Index=\" 0x10\" Byte_HiPart=\"1\" Byte_LoPart=\"0\" Send_on_Write=\"0\"/>",
          "<row Num_Frame=\"2\" Mod_Index=\"8\" Byte_HiPart=\"20\" Byte_LoPart=\"3\" Send_on_Write=\"0\"/>"}},
        {Map_Direction::Receive, MODEL_LUNTAR, "RInfoCob",
         {"<row Index=\"100\" NrPdo=\"1\" PosComp=\"65538\"/>",
          "<row Index=\" 0x10\" NrPdo=\"1\" PosComp=\"65536\"/>",
          "<row Index=\"7\" NrPdo=\"3\" PosComp=\"196612\"/>",
          "<row Index=\"8\" NrPdo=\"3\" PosComp=\"1310723\"/>"}},
        {Map_Direction::Transmit, MODEL_LUNTAR, "TInfoCob",
         {"<row Index=\"100\" NrPdo=\"1\" PosComp=\"18\" Write_J1939=\"1\" Byte_HiPart=\"1\" Byte_LoPart=\"2\"/>",
          "<row Index=\"7\" NrPdo=\"3\" PosComp=\"52\" Write_J1939=\"0\" Byte_HiPart=\"3\" Byte_LoPart=\"4\"/>",
          "<row Index=\"8\" NrPdo=\"3\" PosComp=\"323\" Write_J1939=\"0\" Byte_HiPart=\"20\" Byte_LoPart=\"3\"/>"}},
    };
    for (const Layout_Case& c : cases) {
        SCOPED_TRACE(c.root);
        Device_Model = c.model;
        // The model is part of the name, so the Pelmo and Brelix receive cases, which share a
        // root, each keep their own file.
        const QString path = dir.filePath(QString("%1_%2.xml").arg(c.root).arg(c.model));
        const Op_Result saved = Save_Register_Map(c.direction, c.model, path, source);
        ASSERT_TRUE(saved.ok) << S(saved.error);
        const QString text = QString::fromUtf8(Read_Test_File(path));
        EXPECT_TRUE(text.startsWith(QString("<%1>").arg(c.root))) << S(text);
        // Each saved map ends with a comment carrying the model's software version text.
        EXPECT_TRUE(text.contains("<!--SW_VERSION = " + SW_Version(c.model) + "-->")) << S(text);
        for (const char* row : c.rows)
            EXPECT_TRUE(text.contains(QString::fromUtf8(row))) << row << "\n" << S(text);
        // Counting row openings also covers the rows a case does not list.
        EXPECT_EQ(text.count("<row "), 4);

        // Fresh frames of the same shape, so any entries present after loading came from the file.
        Frame_List back = Frames(3, 20);
        const Map_Read r = Load_Register_Map(c.direction, c.model, path, back);
        EXPECT_FALSE(r.unreadable);
        // Every saved row names an existing frame, so none is dropped on reload.
        EXPECT_EQ(r.dropped, 0);
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(back[k].Lista_Mod_Reg.size(), source[k].Lista_Mod_Reg.size()) << "frame " << k;
            for (int i = 0; i < back[k].Lista_Mod_Reg.size(); ++i) {
                const TMod_Reg& a = source[k].Lista_Mod_Reg[i];
                const TMod_Reg& b = back[k].Lista_Mod_Reg[i];
                EXPECT_EQ(S(b.Ind_Mod), S(a.Ind_Mod));
                EXPECT_EQ(b.HiPart, a.HiPart) << "frame " << k << " entry " << i;
                EXPECT_EQ(b.LoPart, a.LoPart) << "frame " << k << " entry " << i;
                // Receive layouts store no write flag, so entry 0's 1 comes back as 0 there;
                // transmit layouts keep it.
                EXPECT_EQ(b.Write, c.direction == Map_Direction::Transmit ? a.Write : 0);
            }
        }
    }
}

TEST_F(RegisterMap, IndexTextIsKeptAsItStandsInEveryLayout)
{
    // Only a hand-edited file brings such an index (the dialogs accept numbers only); it is
    // written back unchanged, escaped in the file.
    const QString odd = " a&b<c>\"d' ";
    for (Map_Direction direction : {Map_Direction::Receive, Map_Direction::Transmit}) {
        for (int model : {MODEL_PELMO, MODEL_LUNTAR}) {
            Device_Model = model;
            Frame_List frames = Frames(1);
            frames[0].Lista_Mod_Reg = {Reg(odd, 1, 2), Reg("", 0, 0)};
            const QString path = dir.filePath("odd.xml");
            // The same file name serves all four layouts; each save replaces the last one before
            // it is read back.
            ASSERT_TRUE(Save_Register_Map(direction, model, path, frames));
            Frame_List back = Frames(1);
            Load_Register_Map(direction, model, path, back);
            ASSERT_EQ(back[0].Lista_Mod_Reg.size(), 2);
            EXPECT_EQ(S(back[0].Lista_Mod_Reg[0].Ind_Mod), S(odd));
            EXPECT_EQ(S(back[0].Lista_Mod_Reg[1].Ind_Mod), "");
        }
    }
}

// For Luntar transmit rows the bytes come from Byte_HiPart and Byte_LoPart only when both are
// present; otherwise PosComp is split into two 4-bit halves.
TEST_F(RegisterMap, LuntarPosCompIsReadWhenTheByteAttributesAreMissing)
{
    Device_Model = MODEL_LUNTAR;
    Frame_List frames = Frames(1, 20);
    const QString t = Write("TInfoCob.xml",
        "<TInfoCob>"
        "<row Index=\"1\" NrPdo=\"1\" PosComp=\"323\" Write_J1939=\"1\"/>"            // nibbles: 4 and 3
        "<row Index=\"2\" NrPdo=\"1\" PosComp=\"52\" Byte_HiPart=\"9\"/>"             // one byte attribute: PosComp
        "<row Index=\"3\" NrPdo=\"1\" PosComp=\"52\" Byte_HiPart=\"\" Byte_LoPart=\"x\"/>" // both present: they win
        "</TInfoCob>");
    Load_Register_Map(Map_Direction::Transmit, MODEL_LUNTAR, t, frames);
    const QList<TMod_Reg>& regs = frames[0].Lista_Mod_Reg;
    ASSERT_EQ(regs.size(), 3);
    // 323 is 0x143: the low nibble gives 3 and the next gives 4, while the 1 above is not used. A
    // byte above 15, such as the 20 saved as 323, therefore comes back only through the byte
    // attributes.
    EXPECT_EQ(regs[0].HiPart, 4);
    EXPECT_EQ(regs[0].LoPart, 3);
    EXPECT_EQ(regs[0].Write, 1);
    // Byte_HiPart alone is not enough: 52 = 3 * 16 + 4 gives 3 and 4, and the 9 is passed over.
    EXPECT_EQ(regs[1].HiPart, 3);
    EXPECT_EQ(regs[1].LoPart, 4);
    // With both attributes present, an empty one and a non-numeric one both read as 0, and PosComp
    // is not consulted.
    EXPECT_EQ(regs[2].HiPart, 0);
    EXPECT_EQ(regs[2].LoPart, 0);

    // Receive: PosComp as a 32-bit value, halves of 16 bits; a hand-made -1 survives a rewrite.
    frames = Frames(1, 20);
    // 0x00030004 splits into 3 and 4; -1 is all ones in 32 bits, so both halves read 65535; a row
    // without PosComp gets 0.
    const QString r = Write("RInfoCob.xml",
        "<RInfoCob><row Index=\"5\" NrPdo=\"1\" PosComp=\"0x00030004\"/><row Index=\"6\" NrPdo=\"1\" PosComp=\"-1\"/>"
        "<row Index=\"7\" NrPdo=\"1\"/></RInfoCob>");
    Load_Register_Map(Map_Direction::Receive, MODEL_LUNTAR, r, frames);
    ASSERT_EQ(frames[0].Lista_Mod_Reg.size(), 3);
    EXPECT_EQ(frames[0].Lista_Mod_Reg[0].HiPart, 3);
    EXPECT_EQ(frames[0].Lista_Mod_Reg[0].LoPart, 4);
    EXPECT_EQ(frames[0].Lista_Mod_Reg[1].HiPart, 65535);
    EXPECT_EQ(frames[0].Lista_Mod_Reg[1].LoPart, 65535);
    EXPECT_EQ(frames[0].Lista_Mod_Reg[2].HiPart, 0);
    // Register_Map_Rows gives each entry's texts in the order Index, NrPdo, PosComp. Halves of
    // 65535 and 65535 rebuild to -1 as a signed 32-bit value, so the hand-made text survives.
    const QList<QStringList> rows = Register_Map_Rows(Map_Layout::RInfoCob, frames);
    EXPECT_EQ(rows[1], (QStringList{"6", "1", "-1"}));
}

TEST_F(RegisterMap, EntriesWhoseFrameIsGoneAreDropped)
{
    struct Case {
        Map_Direction direction;
        int model;
        const char* xml;
    };
    // Two frames per case, seven rows each. Four rows are dropped: one before the first frame
    // (Num_Frame -1 or NrPdo 0), one past the last (Num_Frame 2 or NrPdo 3), one with no frame
    // number and one with a non-numeric frame number.
    const Case cases[] = {
        {Map_Direction::Receive, MODEL_PELMO,
         "<DefineRecJ1939><row Num_Frame=\"-1\" Mod_Index=\"1\"/><row Num_Frame=\"1\" Mod_Index=\"2\"/>"
         "<row Num_Frame=\"2\" Mod_Index=\"3\"/><row Mod_Index=\"4\"/><row Num_Frame=\"x\" Mod_Index=\"5\"/>"
         "<row Num_Frame=\"0\" Mod_Index=\"6\"/><row Num_Frame=\"1\" Mod_Index=\"7\"/></DefineRecJ1939>"},
        {Map_Direction::Transmit, MODEL_BRELIX,
         "<DefineTransJ1939><row Num_Frame=\"-1\" Mod_Index=\"1\"/><row Num_Frame=\"1\" Mod_Index=\"2\"/>"
         "<row Num_Frame=\"2\" Mod_Index=\"3\"/><row Mod_Index=\"4\"/><row Num_Frame=\"x\" Mod_Index=\"5\"/>"
         "<row Num_Frame=\"0\" Mod_Index=\"6\"/><row Num_Frame=\"1\" Mod_Index=\"7\"/></DefineTransJ1939>"},
        {Map_Direction::Receive, MODEL_LUNTAR,
         "<RInfoCob><row NrPdo=\"0\" Index=\"1\"/><row NrPdo=\"2\" Index=\"2\"/><row NrPdo=\"3\" Index=\"3\"/>"
         "<row Index=\"4\"/><row NrPdo=\"x\" Index=\"5\"/><row NrPdo=\"1\" Index=\"6\"/><row NrPdo=\"2\" Index=\"7\"/></RInfoCob>"},
        {Map_Direction::Transmit, MODEL_LUNTAR,
         "<TInfoCob><row NrPdo=\"0\" Index=\"1\"/><row NrPdo=\"2\" Index=\"2\"/><row NrPdo=\"3\" Index=\"3\"/>"
         "<row Index=\"4\"/><row NrPdo=\"x\" Index=\"5\"/><row NrPdo=\"1\" Index=\"6\"/><row NrPdo=\"2\" Index=\"7\"/></TInfoCob>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Device_Model = c.model;
        const QString path = Write("map.xml", c.xml);
        Frame_List frames = Frames(2);
        const Map_Read r = Load_Register_Map(c.direction, c.model, path, frames);
        EXPECT_EQ(r.dropped, 4);
        ASSERT_EQ(frames[0].Lista_Mod_Reg.size(), 1);
        EXPECT_EQ(S(frames[0].Lista_Mod_Reg[0].Ind_Mod), "6");
        ASSERT_EQ(frames[1].Lista_Mod_Reg.size(), 2);
        // Entries keep file order within a frame: 2 is read before 7.
        EXPECT_EQ(S(frames[1].Lista_Mod_Reg[0].Ind_Mod), "2");
        EXPECT_EQ(S(frames[1].Lista_Mod_Reg[1].Ind_Mod), "7");

        // Gone from the file after the next save; rows frame by frame.
        ASSERT_TRUE(Save_Register_Map(c.direction, c.model, path, frames));
        // With five frames a written-back row for frame 2 would now find its frame, so an empty
        // frame 2 shows that the dropped rows were not saved.
        Frame_List again = Frames(5);
        EXPECT_EQ(Load_Register_Map(c.direction, c.model, path, again).dropped, 0);
        EXPECT_EQ(again[0].Lista_Mod_Reg.size(), 1);
        EXPECT_EQ(again[1].Lista_Mod_Reg.size(), 2);
        EXPECT_TRUE(again[2].Lista_Mod_Reg.isEmpty());
    }
}

TEST_F(RegisterMap, AnEmptyMapIsTheRootAndTheComment)
{
    Device_Model = MODEL_LUNTAR;
    const QString path = dir.filePath("RInfoCob.xml");
    ASSERT_TRUE(Save_Register_Map(Map_Direction::Receive, MODEL_LUNTAR, path, Frames(0)));
    // simplified() collapses the line breaks, so only the empty root element, one blank and the
    // version comment remain.
    EXPECT_EQ(S(QString::fromUtf8(Read_Test_File(path)).simplified()), "<RInfoCob/> <!--SW_VERSION = 3.300-->");
}

TEST_F(RegisterMap, SaveFailureKeepsTheReason)
{
    // Two parent folders are missing: the save fails and the result keeps the reason.
    const Op_Result saved = Save_Register_Map(Map_Direction::Receive, MODEL_PELMO, dir.filePath("gone/sub/x.xml"), Frames(1));
    EXPECT_FALSE(saved.ok);
    EXPECT_FALSE(saved.error.isEmpty());
}

// ---------------------------------------------------------------- checks

TEST_F(RegisterMap, IndexRangeAndUniquenessHaveTheirMessages)
{
    const QString range_rec = "Error!! Index of Modbus Register must be between 0 and 65535";
    const QString used_rec = "Error!! Index of Modbus Register is already used";
    // The two keys of each pair give one English message, so receive and transmit show the same
    // words from separate entries.
    EXPECT_EQ(LT(T_Error_Index_Of_Modbus_Register_Must_Be_Between_0_And_133), range_rec);
    EXPECT_EQ(LT(T_Error_Index_Of_Modbus_Register_Must_Be_Between_0_And_159), range_rec);
    EXPECT_EQ(LT(T_Error_Index_Of_Modbus_Register_Is_Already_Used_134), used_rec);
    EXPECT_EQ(LT(T_Error_Index_Of_Modbus_Register_Is_Already_Used_160), used_rec);

    // In use: 5 and 0x10 (16) in frame 0, and one non-numeric index in frame 2; frame 1 has none.
    Frame_List frames = Frames(3);
    frames[0].Lista_Mod_Reg = {Reg("5", 1, 2), Reg("0x10", 0, 0)};
    frames[2].Lista_Mod_Reg = {Reg("junk", 0, 0)};

    struct Case {
        const char* text;
        int frame;
        int entry;
        const char* expected; // "" = accepted, "range", "used"
    };
    // frame and entry give the position being edited, and entry -1 means a new entry, so no holder
    // is excluded. Leading blanks and the 0x and $ prefixes are accepted, and the value must lie
    // from 0 to 65535.
    const Case cases[] = {
        {"-1", 1, -1, "range"},
        {"65536", 1, -1, "range"},
        {"abc", 1, -1, "range"},
        {"", 1, -1, "range"},
        {"7 ", 1, -1, "range"},   // nothing may follow the number
        {"0x10000", 1, -1, "range"},
        {"0", 1, -1, ""},
        {"65535", 1, -1, ""},
        {"  7", 1, -1, ""},       // leading blanks are allowed
        {"$FFFF", 1, -1, ""},
        {"5", 1, -1, "used"},     // used in another frame
        {"5", 0, -1, "used"},
        {"16", 1, -1, "used"},    // "0x10" is register 16
        {"$10", 2, -1, "used"},
        {"5", 0, 0, ""},          // modifying the entry itself keeps its index
        {"16", 0, 0, "used"},     // ... but not another entry's
        {"16", 0, 1, ""},
        {"5", 1, 0, "used"},      // entry 0 of frame 1 is not the holder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " frame " + std::to_string(c.frame) + " entry " + std::to_string(c.entry));
        // Both directions apply the same rules and differ only in their message keys.
        const QString rec = Check_Mod_Reg_Index(Map_Direction::Receive, frames, QString::fromUtf8(c.text), c.frame, c.entry);
        const QString tra = Check_Mod_Reg_Index(Map_Direction::Transmit, frames, QString::fromUtf8(c.text), c.frame, c.entry);
        const std::string want = c.expected;
        if (want.empty()) {
            EXPECT_EQ(S(rec), "");
            EXPECT_EQ(S(tra), "");
        } else if (want == "range") {
            EXPECT_EQ(S(rec), S(LT(T_Error_Index_Of_Modbus_Register_Must_Be_Between_0_And_133)));
            EXPECT_EQ(S(tra), S(LT(T_Error_Index_Of_Modbus_Register_Must_Be_Between_0_And_159)));
        } else {
            EXPECT_EQ(S(rec), S(LT(T_Error_Index_Of_Modbus_Register_Is_Already_Used_134)));
            EXPECT_EQ(S(tra), S(LT(T_Error_Index_Of_Modbus_Register_Is_Already_Used_160)));
        }
    }
    // A text that is not a number counts as -1 in the uniqueness test.
    EXPECT_TRUE(Check_Mod_Reg_in_Use(frames, -1, -1, -1));
    // Excluding that entry's own position leaves -1 free.
    EXPECT_FALSE(Check_Mod_Reg_in_Use(frames, -1, 2, 0));
    // A register no entry holds is free.
    EXPECT_FALSE(Check_Mod_Reg_in_Use(frames, 99, -1, -1));
}

TEST_F(RegisterMap, EntryTextsShowTheBytesOrNone)
{
    // The item text is the index, then the high byte, then the low byte, each followed by ";" and
    // joined by a blank. A 0 byte shows the none text, and the write flag does not appear.
    EXPECT_EQ(S(Mod_Reg_Item_Text(Reg("100", 1, 2), "None", "Byte ")), "100; Byte 1; Byte 2;");
    EXPECT_EQ(S(Mod_Reg_Item_Text(Reg("100", 1, 0), "None", "Byte ")), "100; Byte 1; None;");
    EXPECT_EQ(S(Mod_Reg_Item_Text(Reg("0x20", 0, 17, 1), "None", "Byte ")), "0x20; None; Byte 17;");
}

} // namespace
