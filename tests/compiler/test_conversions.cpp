// Conversions, bit-rate tables, identifier words, the byte image, the record layouts and the
// parameter header sum.

#include "compiler/core/byte_image.h"
#include "compiler/core/compile_error.h"
#include "compiler/core/conversions.h"
#include "compiler/core/param_header.h"
#include "compiler/records/compact_map_rows.h"
#include "compiler/records/compact_receive.h"
#include "compiler/records/j1939_frame_rec.h"
#include "compiler/records/par_daskel.h"
#include "compiler/records/reg_map_rec.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
// Runs f and returns the message of the Compile_Error it throws, or an empty QString when f
// returns normally. Each expectation can then compare the exact text. An exception of any other
// type is not caught, so it fails the test.
QString Error_Of(auto&& f)
{
    try {
        f();
    } catch (const Compile_Error& e) {
        return e.message();
    }
    return QString();
}
} // namespace

// For every text the three converters must agree. A text that parses gives the same int from all
// three. A text that does not makes Tolerant_Int return its fallback 99, Strict_Int throw a
// message that quotes the text, and Variant_Int(true, ...) throw the String-to-Integer message.
TEST(Conversions, TolerantStrictAndVariantAgreeOnWhatIsANumber)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Hex accepts a "$", "0x" or bare "x" prefix, so "$1F" and "0x1F" are 31 and "x10" is 16.
    // Leading blanks are skipped but a trailing blank fails. "0xFFFFFFFF" wraps to -1, while
    // decimal "2147483648", one past INT_MAX, fails, as does a bare "0x".
    const Case cases[] = {
        {"0", 0}, {"502", 502}, {"  7", 7}, {"-3", -3}, {"$1F", 31}, {"0x1F", 31}, {"x10", 16},
        {"0xFFFFFFFF", -1}, {"2147483647", 2147483647},
        {"", std::nullopt}, {"abc", std::nullopt}, {"12 ", std::nullopt}, {"1.5", std::nullopt},
        {"2147483648", std::nullopt}, {"0x", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_EQ(Tolerant_Int(text, 99), *c.value);
            EXPECT_EQ(Strict_Int(text), *c.value);
            EXPECT_EQ(Variant_Int(true, text), *c.value);
        } else {
            EXPECT_EQ(Tolerant_Int(text, 99), 99);
            EXPECT_EQ(Error_Of([&] { Strict_Int(text); }), QStringLiteral("'%1' is not a valid integer value").arg(text));
            EXPECT_EQ(Error_Of([&] { Variant_Int(true, text); }),
                      QStringLiteral("Could not convert variant of type (String) into type (Integer)"));
        }
    }
    // A false first argument marks a missing value, which gives the Null message whatever the text
    // is.
    EXPECT_EQ(Error_Of([] { Variant_Int(false, QString()); }),
              QStringLiteral("Could not convert variant of type (Null) into type (Integer)"));
    EXPECT_EQ(Error_Of([] { Strict_Int(QStringLiteral("x")); }), QStringLiteral("'x' is not a valid integer value"));
}

// Flag_Y accepts only "Y" or "y", with no trimming and no longer words. Switch_On accepts only the
// exact text "1", so "01", " 1" and "Y" all read as off.
TEST(Conversions, FlagsAndSwitches)
{
    EXPECT_TRUE(Flag_Y("Y"));
    EXPECT_TRUE(Flag_Y("y"));
    EXPECT_FALSE(Flag_Y("N"));
    EXPECT_FALSE(Flag_Y(""));
    EXPECT_FALSE(Flag_Y(" Y"));
    EXPECT_FALSE(Flag_Y("YES"));
    EXPECT_TRUE(Switch_On("1"));
    EXPECT_FALSE(Switch_On("01"));
    EXPECT_FALSE(Switch_On(" 1"));
    EXPECT_FALSE(Switch_On("Y"));
    EXPECT_FALSE(Switch_On(""));
}

TEST(Conversions, BitRateTables)
{
    // Indexes 9 and 10 of the plain J1939 table repeat 250000, while the extended table puts
    // 667000 and 750000 there. The CAN table inserts 62500 at index 3, which moves every later
    // rate up one place.
    const uint32_t j1939[] = {10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000, 250000, 250000};
    const uint32_t j1939_ext[] = {10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000, 667000, 750000};
    const uint32_t can[] = {10000, 20000, 50000, 62500, 100000, 125000, 250000, 500000, 800000, 1000000, 250000};
    const uint32_t serial[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 9600, 9600, 9600};
    for (int i = 0; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(J1939_Rate_Table(i), j1939[i]);
        EXPECT_EQ(J1939_Rate_Table_Ext(i), j1939_ext[i]);
        EXPECT_EQ(CAN_Rate_Table(i), can[i]);
        EXPECT_EQ(Serial_Rate_Table(i), serial[i]);
    }
    // Any index outside 0..10, negative or large, falls back to 250000 in the three CAN tables and
    // to 9600 in the serial table.
    for (int i : {-1, 11, 1000}) {
        EXPECT_EQ(J1939_Rate_Table(i), 250000u);
        EXPECT_EQ(J1939_Rate_Table_Ext(i), 250000u);
        EXPECT_EQ(CAN_Rate_Table(i), 250000u);
        EXPECT_EQ(Serial_Rate_Table(i), 9600u);
    }
}

// The expected words follow receive = dp<<24 + pgn<<8 + sa and transmit = the same sum plus
// prio<<26. For example, prio 6 gives 0x18000000, and adding 0xF004<<8 = 0x00F00400 gives
// 0x18F00400.
TEST(Conversions, IdentifierWords)
{
    struct Case {
        int prio, dp, pgn, sa;
        uint32_t rx, tx;
    };
    // Priority 64 shifted by 26 is 2^32, which wraps to 0. A data page of -1 shifted by 24 leaves
    // 0xFF in the top byte.
    const Case cases[] = {
        {0, 0, 0, 0, 0u, 0u},
        {6, 0, 0xF004, 0x00, 0x00F00400u, 0x18F00400u},
        {3, 1, 0xFEF1, 0x17, 0x01FEF117u, 0x0DFEF117u},
        {7, 1, 0xFFFF, 0xFF, 0x01FFFFFFu, 0x1DFFFFFFu},
        // Parts are added without masking: a PGN beyond 16 bits runs into the data page,
        // a source address beyond 8 bits into the PGN, and sums wrap in 32 bits.
        {0, 0, 0x1FFFF, 0, 0x01FFFF00u, 0x01FFFF00u},
        {0, 0, 0, 0x100, 0x100u, 0x100u},
        {64, 0, 0, 0, 0u, 0u},
        {0, -1, 0, 0, 0xFF000000u, 0xFF000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prio << " " << c.dp << " " << c.pgn << " " << c.sa);
        EXPECT_EQ(J1939_Receive_Id(c.dp, c.pgn, c.sa), c.rx);
        EXPECT_EQ(J1939_Transmit_Id(c.prio, c.dp, c.pgn, c.sa), c.tx);
    }
    // The masked form trims each part before adding: data page 0x101 to 1, PGN 0x1FFFF to 0xFFFF
    // and source 0x1FF to 0xFF, giving 0x01FFFFFF. For parts already in range it equals
    // J1939_Receive_Id.
    EXPECT_EQ(J1939_Receive_Id_Masked(0x101, 0x1FFFF, 0x1FF), 0x01FFFFFFu);
    EXPECT_EQ(J1939_Receive_Id_Masked(1, 0xFEF1, 0x17), 0x01FEF117u);
}

TEST(ByteImage, LittleEndianWritesAndBounds)
{
    // Writes are little-endian into an image filled with 0xFF. Byte 7 is never written, so it
    // keeps ff.
    Byte_Image img(8, 0xFF);
    img.Put_U32(0, 0x12345678u);
    img.Put_U16(4, 0x1ABCDu); // low 16 bits only
    img.Put_U8(6, 1000);      // 1000 keeps its low byte, 232
    EXPECT_EQ(img.Bytes(), QByteArray::fromHex("78563412cdabe8ff"));
    EXPECT_EQ(img.Get_U32(0), 0x12345678u);
    // A U32 at 5 would need bytes 5..8 of an 8-byte image, so it throws, as do index 8, index -1
    // and Fill(4, 5, 0).
    EXPECT_THROW(img.Put_U32(5, 0), Compile_Error);
    EXPECT_THROW(img.Put_U8(8, 0), Compile_Error);
    EXPECT_THROW(img.Put_U8(-1, 0), Compile_Error);
    EXPECT_THROW(img.Fill(4, 5, 0), Compile_Error);
    EXPECT_EQ(img.Bytes(), QByteArray::fromHex("78563412cdabe8ff")); // failed writes change nothing
}

TEST(RecordLayouts, FieldsLieInsideTheirRecordAndNeverOverlap)
{
    // Layout_Is_Sound is given each layout together with its record size. The Par_Daskel layout is
    // also pinned at 46 fields, so adding or dropping a header field is caught here.
    EXPECT_TRUE(Layout_Is_Sound(Par_Daskel_Layout(), PAR_DASKEL_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(J1939_Frame_Rec_Layout(), J1939_FRAME_REC_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(Reg_Map_Rec_Layout(), REG_MAP_REC_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(Compact_Rx_Row_Layout(), COMPACT_RX_ROW_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(Compact_Rx_Map_Row_Layout(), COMPACT_RX_MAP_ROW_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(Compact_Tx_Map_Row_Layout(), COMPACT_TX_MAP_ROW_SIZE));
    EXPECT_EQ(Par_Daskel_Layout().size(), 46u);
}

// The map rows of the 0xFF-filled data bank name every byte of theirs: no byte of a row is
// left at the zero that the record writer puts first.
TEST(RecordLayouts, CompactMapRowsFillTheirWholeRow)
{
    // Each writer returns the offset just past its row. The receive map row is four little-endian
    // u16 fields, 8 bytes in all. The transmit row is 5 bytes: 0xFFFF1234 keeps its low half 3412,
    // 0x1FF keeps its low byte ff, then come 07 and 01. Bytes 0, 14 and 15 lie outside both rows
    // and stay ff.
    Byte_Image bank(16, 0xFF);
    Compact_Rx_Map_Row rx{0x0102, 0x0304, 0x0506, 0x0708};
    EXPECT_EQ(Write_Compact_Rx_Map_Row(bank, 1, rx), 1 + COMPACT_RX_MAP_ROW_SIZE);
    Compact_Tx_Map_Row tx{0xFFFF1234u, 0x1FF, 7, 1};
    EXPECT_EQ(Write_Compact_Tx_Map_Row(bank, 9, tx), 9 + COMPACT_TX_MAP_ROW_SIZE);
    EXPECT_EQ(bank.Bytes(), QByteArray::fromHex("ff" "0201040306050807" "3412ff0701" "ffff"));
}

TEST(RecordLayouts, FrameRecordAtChosenOffsets)
{
    // The 32-byte record is written at offset 4, and the writer returns 36. Its layout is:
    // identifier u32, flags, a zero byte, then start, count and data offset as u16, on-request
    // time and timer period as u32, and 12 zero bytes. Image bytes outside 4..35 stay ee.
    J1939_Frame_Rec r;
    r.Identifier = 0x01FEF117u;
    r.Flags = 5;
    r.Start_Byte = 0xFFFF;
    r.Byte_Count = 20;
    r.Data_Offset = 0x1234;
    r.On_Req_Time = 0xAABBCCDDu;
    r.Timer_Period = 1000;
    Byte_Image img(40, 0xEE);
    EXPECT_EQ(Write_J1939_Frame_Rec(img, 4, r), 36);
    EXPECT_EQ(img.Bytes().toHex(),
              QByteArray("eeeeeeee" "17f1fe01" "05" "00" "ffff" "1400" "3412" "ddccbbaa" "e8030000"
                         "000000000000000000000000" "eeeeeeee"));
}

TEST(ParamHeader, ByteSum)
{
    struct One {
        uint32_t v = 0;
    };
    // This single field maps One::v onto the header's first byte, which the sums below show.
    const Record_Field<One> f[] = {{&One::v, 0, 1, "v"}};
    struct Case {
        uint32_t first;
        uint32_t sum;
    };
    // All zero; one byte 0x10; and a record whose first byte is 0xFF.
    for (const Case& c : {Case{0, 0}, Case{0x10, 16}, Case{0xFF, 255}}) {
        Byte_Image img(2048 + 16, 0xAA); // bytes before the header are not summed
        One one{c.first};
        // The header is written at 16 and returns the offset 2048 past its start. Unmapped header
        // bytes such as 17 and 2043 become zero. At header offset 2044 it stores the unsigned sum
        // of header bytes 0..2043, which here is just the first byte.
        EXPECT_EQ(Write_Param_Header(img, 16, one, std::span<const Record_Field<One>>(f), 1), 16 + 2048);
        EXPECT_EQ(img.Get_U32(16 + 2044), c.sum);
        EXPECT_EQ(img.Get_U8(15), 0xAA);
        EXPECT_EQ(img.Get_U8(17), 0x00);
        EXPECT_EQ(img.Get_U8(16 + 2043), 0x00);
    }
    {
        Byte_Image img(2048, 0);
        img.Put_U32(0, 16); // first byte 0x10
        // The sum covers bytes 0..2043 only. Putting 16 at byte 0 gives 16, which is then stored
        // little-endian in the last four bytes.
        img.Put_U32(2044, Header_Sum(img, 0));
        EXPECT_EQ(img.Bytes().right(4), QByteArray::fromHex("10000000"));
    }
    {
        // Every one of the 2044 bytes 0xFF: 2044 * 255 = 521220.
        Byte_Image img(2048, 0xFF);
        EXPECT_EQ(Header_Sum(img, 0), 521220u);
    }
}

TEST(CompactReceive, SortedIdentifiers)
{
    // Identifiers sort as unsigned 32-bit values, so 0x80000000 comes last, and duplicates are
    // kept. With the flag true each identifier loses its low byte first, so 0x1A0 and 0x105 both
    // become 0x100. An empty list stays empty.
    EXPECT_EQ(Sorted_Receive_Ids({300, 100, 300}, false), (QList<uint32_t>{100, 300, 300}));
    EXPECT_EQ(Sorted_Receive_Ids({0x80000000u, 5, 0x7FFFFFFFu}, false), (QList<uint32_t>{5, 0x7FFFFFFFu, 0x80000000u}));
    EXPECT_EQ(Sorted_Receive_Ids({0x1A0, 0x105}, true), (QList<uint32_t>{0x100, 0x100}));
    EXPECT_EQ(Sorted_Receive_Ids({}, true), QList<uint32_t>{});
}
