// Plain logic of the Modbus master requests: the slave IP check, the data-area positions from
// the DM1 switch, the register/status map text (check, walk, format) and the J1939 frame list
// whose bytes a map numbers.
#include "editors/core/modbus_requests.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Check_IP_Address returns true for a text it rejects: it needs four dot-separated parts of 0 to
// 255, each read by the integer reader, which takes $ and 0x hexadecimal and leading blanks but
// not trailing ones.
TEST(ModbusRequests, CheckIpAddressIsTrueForInvalidAddresses)
{
    struct {
        const char* ip;
        bool invalid;
    } cases[] = {
        {"192.168.1.125", false}, {"10.0.0.1", false},     {"0.0.0.0", false},       {"255.255.255.255", false},
        {"0x0A.0.0.$1", false}, // each part is read by the integer reader
        {" 10.0.0.1", false},   // leading blanks belong to the number
        {"", true},             {"192.168.1", true},      {"10.0.0", true},         {"192.168.1.125.7", true},
        {"192.168..1", true},   {"192.168.1.256", true},  {"192.168.1.-1", true},   {"10.0.0.1 ", true},
        {"a.b.c.d", true},      {"1.2.3.4.", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Check_IP_Address(QString::fromUtf8(c.ip)), c.invalid) << c.ip;
}

// Daskel_Read_Positions gives 1900 only when the file is well-formed XML and J1939_Send_DM1 holds
// exactly 1; a missing file, a missing element, 0 or a padded 1 give 2000.
TEST(ModbusRequests, ReadPositionsFollowTheDm1SwitchOfTheGeneralParameters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    EXPECT_EQ(Daskel_Read_Positions(path), 2000); // no file
    struct {
        const char* xml;
        int positions;
    } cases[] = {
        {"<Par_Gen><J1939_Send_DM1>1</J1939_Send_DM1></Par_Gen>", 1900},
        {"<Par_Gen><J1939_Send_DM1>0</J1939_Send_DM1></Par_Gen>", 2000},
        {"<Par_Gen><J1939_Send_DM1> 1</J1939_Send_DM1></Par_Gen>", 2000}, // exactly "1"
        {"<Par_Gen><J1939_BAUDRATE>250</J1939_BAUDRATE></Par_Gen>", 2000},
        {"<Par_Gen><J1939_Send_DM1>1</J1939_Send_DM1>", 2000}, // not well-formed
    };
    for (const auto& c : cases) {
        // The same path is rewritten for every case.
        ASSERT_TRUE(Write_Test_File(path, c.xml));
        EXPECT_EQ(Daskel_Read_Positions(path), c.positions) << c.xml;
    }
}

// Check_Map codes as the cases show: 1 accepted, 2 malformed, 3 a value out of range, 4 a group
// count other than points. Register maps (type non-zero) take 0 to 2000 for both values; status
// maps (type 0) take a bit of 1 to 8 as the second value. An empty or blank map is malformed even
// with zero points.
TEST(ModbusRequests, CheckMapResults)
{
    struct {
        const char* map;
        int points;
        int type; // non-zero: register type
        int result;
    } cases[] = {
        {"[1,2][3,4]", 2, 1, 1},
        {"[1,2][3,4]", 3, 1, 4},
        {"[1,2][3,4", 2, 1, 2},
        {"[1,2001]", 1, 1, 3},
        {"[2001,1]", 1, 1, 3},
        {"[0,0]", 1, 1, 1},
        {"[2000,2000]", 1, 1, 1},
        {"", 0, 1, 2},
        {"   ", 1, 1, 2},
        {" [ 1 , 2 ] ", 1, 1, 1},
        {"  [ 1 , 2 ]  [ 3 , 4 ]  ", 2, 1, 1},
        {"abc[1,2]", 1, 1, 1},           // text before a "[" is skipped
        {"[1,2]x", 1, 1, 2},              // trailing text without "["
        {"[1,2]x[3,4]", 2, 1, 1},
        {"[1;2]", 1, 1, 2},
        {"[1,2,3]", 1, 1, 2},
        {"[a,2]", 1, 1, 2},
        {"[,2]", 1, 1, 2},
        {"[$10,0x11]", 1, 1, 1},          // hexadecimal numbers
        {"[5,0]", 1, 0, 3},               // bit 0 is out of range
        {"[0,8]", 1, 0, 1},
        {"[0,9]", 1, 0, 3},
        {"[5,1]", 1, 0, 1},
        {"[-1,1]", 1, 0, 2},              // a value read as -1 counts as malformed
        {"[-2,1]", 1, 0, 3},
        {"[1,-1]", 1, 1, 2},
        {"[0,0][0,0][0,0]", 3, 0, 3},     // a status map dialog closed with every cell at none
        {"[1,2][3,4][5,6]", 2, 1, 4},
        {"[1,2][3,4][9999,6]", 2, 1, 3},  // range before count
    };
    for (const auto& c : cases)
        EXPECT_EQ(Check_Map(QString::fromUtf8(c.map), c.points, c.type), c.result) << c.map << " points " << c.points << " type " << c.type;
}

TEST(ModbusRequests, WalkKeepsTheGroupsBeforeTheFirstFailure)
{
    // Walk_Regs_Status_Map returns the code and the groups read; with true the [0,0] group passes,
    // as it does for a register map.
    Map_Walk w = Walk_Regs_Status_Map(" [1,2] [3, 4][0,0]", true);
    EXPECT_EQ(w.code, 1);
    ASSERT_EQ(w.groups.size(), 3);
    EXPECT_EQ(w.groups[1].a, 3);
    EXPECT_EQ(w.groups[1].b, 4);
    // With false, [8,9] fails with code 3 like a status bit past 8, and only the group before it
    // is kept.
    w = Walk_Regs_Status_Map("[7,3][8,9][1,1]", false);
    EXPECT_EQ(w.code, 3);
    ASSERT_EQ(w.groups.size(), 1);
    EXPECT_EQ(w.groups[0].a, 7);
    EXPECT_EQ(w.groups[0].b, 3);
}

TEST(ModbusRequests, FormatWritesDecimalGroupsAndZeroForNone)
{
    // Each pair becomes [a,b] in decimal: hexadecimal input is converted, empty text or
    // Map_None_Item becomes 0, and an empty list gives empty text.
    EXPECT_EQ(Format_Regs_Status_Map({{"1", "2"}, {"3", "4"}, {Map_None_Item, Map_None_Item}}), "[1,2][3,4][0,0]");
    EXPECT_EQ(Format_Regs_Status_Map({{"", ""}}), "[0,0]");
    EXPECT_EQ(Format_Regs_Status_Map({{"0x10", "$A"}}), "[16,10]");
    EXPECT_EQ(Format_Regs_Status_Map({}), "");
    EXPECT_EQ(Map_None_Item.size(), 6);
    // What the dialog writes, the check reads back as the same groups.
    const QString text = Format_Regs_Status_Map({{"12", "13"}, {"2000", Map_None_Item}});
    // The none cell became 0, so [12,13][2000,0] is a valid register map of two points.
    EXPECT_EQ(Check_Map(text, 2, 1), 1);
}

TEST(ModbusRequests, PointTypes)
{
    // Status types match without regard to case or surrounding blanks; only Coil Status counts as
    // a coil.
    EXPECT_TRUE(Is_Status_Type("Coil Status"));
    EXPECT_TRUE(Is_Status_Type(" input status "));
    EXPECT_FALSE(Is_Status_Type("Holding Register"));
    EXPECT_FALSE(Is_Status_Type(""));
    EXPECT_TRUE(Is_Coil_Status(" COIL status"));
    EXPECT_FALSE(Is_Coil_Status("Input Status"));
}

TEST(ModbusRequests, TransmitFramesNumberTheirBytesAcrossTheTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("J1939_Transmit.xml");
    // A missing file gives no frames.
    EXPECT_TRUE(Read_Map_Frames(path, true).isEmpty());
    ASSERT_TRUE(Write_Test_File(path,
                                "<TransmitJ1939>"
                                "<row Priority=\"6\" DataPage=\"0\" PGN=\"65280\" SourceAddress=\"1\" NumByte=\"8\"/>"
                                "<row Priority=\"3\" DataPage=\"1\" PGN=\"0xFF01\" SourceAddress=\"2\" NumByte=\" 4 \"/>"
                                "<row PGN=\"7\" NumByte=\"x\"/>"
                                "</TransmitJ1939><!--SW_VERSION = 1.402-->"));
    // Transmit rows (true) read NumByte and put PRI first in the description; attribute texts such
    // as 0xFF01 are copied as written, a missing one is empty, and a count that is not a number
    // becomes 0.
    const QList<TFrame_J1939> f = Read_Map_Frames(path, true);
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0].Description, "PRI: 6; DP: 0; PGN: 65280; SA: 1; (8)");
    EXPECT_EQ(f[1].Description, "PRI: 3; DP: 1; PGN: 0xFF01; SA: 2; (4)");
    EXPECT_EQ(f[2].Description, "PRI: ; DP: ; PGN: 7; SA: ; (0)");
    // Offset_Start adds up the earlier counts: 0, then 8, then 8 + 4 = 12.
    EXPECT_EQ(f[0].Offset_Start, 0);
    EXPECT_EQ(f[1].Offset_Start, 8);
    EXPECT_EQ(f[1].NumByte, 4);
    EXPECT_EQ(f[2].Offset_Start, 12);
    // Frame_Of_Byte takes a byte number from 1: bytes 1-8 are frame 0 and 9-12 frame 1; the
    // zero-byte frame 2 owns none, so 13 and 0 give -1.
    EXPECT_EQ(Frame_Of_Byte(f, 1), 0);
    EXPECT_EQ(Frame_Of_Byte(f, 8), 0);
    EXPECT_EQ(Frame_Of_Byte(f, 9), 1);
    EXPECT_EQ(Frame_Of_Byte(f, 12), 1);
    EXPECT_EQ(Frame_Of_Byte(f, 13), -1);
    EXPECT_EQ(Frame_Of_Byte(f, 0), -1);
}

TEST(ModbusRequests, ReceiveFramesCountEightBytesForAnEmptyCount)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("J1939_Receive.xml");
    ASSERT_TRUE(Write_Test_File(path,
                                "<ReceiveJ1939>"
                                "<row DataPage=\"0\" PGN=\"61444\" SourceAddress=\"0\" NumBytes=\"\"/>"
                                "<row DataPage=\"0\" PGN=\"65262\" SourceAddress=\"3\" NumBytes=\"20\" Priority=\"9\"/>"
                                "<row DataPage=\"0\" PGN=\"1\" SourceAddress=\"3\"/>"
                                "</ReceiveJ1939>"));
    // Receive rows (false) read NumBytes, count 8 when it is empty or missing, and leave PRI out
    // even when Priority is set.
    const QList<TFrame_J1939> f = Read_Map_Frames(path, false);
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0].Description, "DP: 0; PGN: 61444; SA: 0; (8)");
    EXPECT_EQ(f[1].Description, "DP: 0; PGN: 65262; SA: 3; (20)"); // no priority part
    EXPECT_EQ(f[1].Offset_Start, 8);
    EXPECT_EQ(f[2].NumByte, 8);
    // 28 is 8 + 20 from the first two frames.
    EXPECT_EQ(f[2].Offset_Start, 28);
    // A file that is not well-formed gives no frames.
    ASSERT_TRUE(Write_Test_File(path, "<ReceiveJ1939><row"));
    EXPECT_TRUE(Read_Map_Frames(path, false).isEmpty());
}

TEST(ModbusRequests, HugeHandEditedCountsDoNotOverflowTheOffsets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.xml");
    ASSERT_TRUE(Write_Test_File(path, "<T><row NumByte=\"2147483647\"/><row NumByte=\"2147483647\"/><row NumByte=\"8\"/></T>"));
    const QList<TFrame_J1939> f = Read_Map_Frames(path, true);
    ASSERT_EQ(f.size(), 3);
    // The running offset stops at 2147483647 (INT_MAX) instead of wrapping negative once the two
    // huge counts are added.
    EXPECT_EQ(f[1].Offset_Start, 2147483647);
    EXPECT_EQ(f[2].Offset_Start, 2147483647);
    EXPECT_EQ(Frame_Of_Byte(f, 5), 0);
}

TEST(ModbusRequests, NumberItems)
{
    // Number_Items lists first to last inclusive as decimal text, and nothing when last is below
    // first.
    EXPECT_EQ(Number_Items(0, 3), QStringList({"0", "1", "2"}));
    EXPECT_EQ(Number_Items(1, 2000).last(), "2000");
    EXPECT_TRUE(Number_Items(0, -5).isEmpty());
}

} // namespace
