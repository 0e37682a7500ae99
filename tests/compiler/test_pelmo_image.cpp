// The Pelmo image: bank.bin with the Par_Pelmo header, then the packed frame and map tables
// whose device addresses (image offset + 0x68000) the header holds.

#include "ground/model_codes.h"
#include "tests/compiler/support/compile_fixtures.h"
#include "tests/compiler/support/compile_run.h"

#include <gtest/gtest.h>

namespace {
// Device address of image offset 0. Each table pointer in the header is BASE plus that table's
// offset in bank.bin, so an empty project points all four at 0x68000 + 2048 = 0x68800.
constexpr uint32_t BASE = 0x68000;

// Adds bytes 0 to 2043 as unsigned values; at most 2044 * 255 = 521220, so the sum cannot wrap.
// The tests expect the word at 2044 to hold it.
uint32_t Sum_Of_Header(const QByteArray& b)
{
    uint32_t s = 0;
    for (int i = 0; i < 2044; ++i)
        s += static_cast<uint8_t>(b[i]);
    return s;
}

// A key in set replaces that default; keys of set that are not among the defaults are dropped,
// because only the default list is walked.
Attrs Pelmo_Par_Gen(const QMap<QString, QString>& set = {})
{
    Attrs a = {{"J1939_BAUDRATE", "6"}, {"J1939_TIMEOUT", "3"}, {"J1939_ModReg_TO", "120"}, {"J1939_PEER_TO_PEER", "0"},
               {"J1939_Remote_Request", "1"}, {"J1939_RTR_Pri_Dest", "201"}, {"J1939_RTR_PGN1", "202"},
               {"J1939_RTR_PGN2", "203"}, {"J1939_RTR_SA", "0x20"}, {"MODBUS_SLAVE_BAUDRATE", "5"},
               {"MODBUS_SLAVE_PARITY", "2"}, {"MODBUS_SLAVE_IDDEVICE", "17"}};
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

// One receive row built from the shared defaults, with the same override rule as Pelmo_Par_Gen.
Attrs Rx(const QString& tp, const QString& start, const QString& count, const QMap<QString, QString>& set = {})
{
    Attrs a = {{"DataPage", "0"}, {"PGN", "65262"}, {"SourceAddress", "0x21"}, {"TransportProtocol", tp},
               {"StartByte", start}, {"NumBytes", count}, {"CancelData", "N"}, {"Mnemonic", ""}};
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

Attrs Tx(const QString& kind, const QString& timer, const QMap<QString, QString>& set = {})
{
    Attrs a = {{"Priority", "6"}, {"DataPage", "0"}, {"PGN", "0xFEF1"}, {"SourceAddress", "0x21"},
               {"TransmitionType", kind}, {"SendTimer", timer}, {"Mnemonic", ""}};
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

Attrs Map_Row(const QString& frame, const QString& index, const QString& hi, const QString& lo)
{
    return {{"Num_Frame", frame}, {"Mod_Index", index}, {"Byte_HiPart", hi}, {"Byte_LoPart", lo}};
}

// Three receive frames, four transmit frames, six receive-map rows of which three name an existing
// frame, and three transmit-map rows of which two are kept.
QMap<QString, QString> Pelmo_Project(const Attrs& par_gen)
{
    Attrs tx_map = Map_Row("1", "600", "8", "7");
    tx_map.append(QPair<QString, QString>("Send_on_Write", "1"));
    Attrs tx_map2 = Map_Row("3", "601", "1", "2");
    // Send_on_Write 0x102 ends up in one byte, so the second kept transmit-map row holds 2 there.
    tx_map2.append(QPair<QString, QString>("Send_on_Write", "0x102"));
    Attrs tx_map_skip = Map_Row("4", "602", "1", "2");
    tx_map_skip.append(QPair<QString, QString>("Send_on_Write", "x")); // skipped before its values are read
    return {
        {"ParGen.xml", Par_Gen_Xml(par_gen)},
        {"J1939_Receive.xml", Table_Xml("ReceiveJ1939", {
            Rx(" y ", "3", "20", {{"CancelData", " y"}}),
            Rx("N", "x", "", {{"PGN", "0x1FEF0"}, {"DataPage", "2"}, {"SourceAddress", "0x1FF"}}),
            Rx("n", "", "", {{"CancelData", "Y"}}),
        })},
        {"J1939_Transmit.xml", Table_Xml("TransmitJ1939", {
            Tx("On Data Change", "soon"),
            Tx("On Timer", "250", {{"Priority", "3"}, {"DataPage", "1"}}),
            Tx("  on data change ", ""),
            Tx("whatever", "0x10000", {{"DataPage", "0x101"}, {"SourceAddress", "0x1FE"}}),
        })},
        {"Define_J1939_Rec.xml", Table_Xml("DefineRecJ1939", {
            Map_Row("0", "100", "1", "2"),
            Map_Row("2", "101", "3", "0"),
            Map_Row("3", "102", "1", "2"),   // the receive count: no frame
            Map_Row("-1", "103", "1", "2"),
            Map_Row("two", "104", "x", "2"), // no number: no frame
            Map_Row("1", "0x10005", "9", "10"),
        })},
        {"Define_J1939_Tra.xml", Table_Xml("DefineTransJ1939", {tx_map, tx_map_skip, tx_map2})},
    };
}
} // namespace

TEST(PelmoImage, OnlyTheGeneralParameters)
{
    // With only ParGen, bank.bin is the 2048-byte header alone: every count is 0 and every table
    // pointer is the address just after the header.
    const Compiled c = Compile_Files(MODEL_PELMO, {{"ParGen.xml", Par_Gen_Xml(Pelmo_Par_Gen())}});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    EXPECT_EQ(c.Names(), QStringList{"bank.bin"});
    const QByteArray b = c.File("bank.bin");
    ASSERT_EQ(b.size(), 2048);
    // Baud code 6 becomes 500000 in both of the first two words and Modbus code 5 becomes 38400;
    // parity and device ID are stored as read.
    EXPECT_EQ(U32_At(b, 0), 500000u);
    EXPECT_EQ(U32_At(b, 4), 500000u);
    EXPECT_EQ(U32_At(b, 8), 38400u);
    EXPECT_EQ(U32_At(b, 12), 2u);
    EXPECT_EQ(U32_At(b, 16), 0u);
    EXPECT_EQ(U32_At(b, 20), 17u);
    EXPECT_EQ(U32_At(b, 28), 1000u);
    EXPECT_EQ(U32_At(b, 52), 1u);
    EXPECT_EQ(U32_At(b, 104), 2u);
    EXPECT_EQ(U32_At(b, 112), 255u);
    EXPECT_EQ(U32_At(b, 116), 3u); // seconds, as read
    EXPECT_EQ(U32_At(b, 120), 120u);
    // Word 124 is 2 with J1939_Remote_Request 1; the peer-to-peer test adds J1939_PEER_TO_PEER 1
    // and sees 3.
    EXPECT_EQ(U32_At(b, 124), 2u);
    EXPECT_EQ(U32_At(b, 128), 201u);
    EXPECT_EQ(U32_At(b, 132), 202u);
    EXPECT_EQ(U32_At(b, 136), 203u);
    EXPECT_EQ(U32_At(b, 140), 0x20u);
    for (int off : {144, 148, 152, 156})
        EXPECT_EQ(U32_At(b, off), 0u) << off;
    for (int off : {160, 164, 168, 172})
        EXPECT_EQ(U32_At(b, off), 0x68800u) << off;
    EXPECT_EQ(b.mid(176, 2044 - 176), QByteArray(2044 - 176, '\0'));
    EXPECT_EQ(U32_At(b, 2044), Sum_Of_Header(b));
}

TEST(PelmoImage, WithoutParGenAndBadElements)
{
    // With no ParGen at all, the image holds 250000 and 9600 baud and device ID 0.
    const QByteArray b = Compile_Files(MODEL_PELMO, {}).File("bank.bin");
    ASSERT_EQ(b.size(), 2048);
    const std::pair<int, uint32_t> reset[] = {{0, 250000}, {4, 250000}, {8, 9600}, {12, 0}, {20, 0}, {28, 1000},
                                              {52, 1}, {104, 2}, {112, 255}, {116, 0}, {124, 0}, {160, 0x68800}};
    for (const auto& [off, v] : reset)
        EXPECT_EQ(U32_At(b, off), v) << off;

    // Unreadable values fall back one by one. The J1939 baud becomes 250000 and an empty Modbus
    // baud becomes 115200, not the 9600 of a missing file. Parity, timeout and RTR_SA become 0,
    // Remote_Request Y clears word 124, and the untouched J1939_ModReg_TO stays 120.
    const QMap<QString, QString> bad = {{"J1939_BAUDRATE", "x"}, {"J1939_TIMEOUT", "x"}, {"MODBUS_SLAVE_BAUDRATE", ""},
                                        {"MODBUS_SLAVE_PARITY", "odd"}, {"MODBUS_SLAVE_IDDEVICE", "ten"},
                                        {"J1939_Remote_Request", "Y"}, {"J1939_RTR_SA", "-"}};
    const QByteArray d = Compile_Files(MODEL_PELMO, {{"ParGen.xml", Par_Gen_Xml(Pelmo_Par_Gen(bad))}}).File("bank.bin");
    const std::pair<int, uint32_t> defaults[] = {{0, 250000}, {4, 250000}, {8, 115200}, {12, 0}, {20, 10}, {116, 0},
                                                 {124, 0}, {140, 0}, {120, 120}};
    for (const auto& [off, v] : defaults)
        EXPECT_EQ(U32_At(d, off), v) << off;
}

TEST(PelmoImage, FramesAndMapsPacked)
{
    const Compiled c = Compile_Files(MODEL_PELMO, Pelmo_Project(Pelmo_Par_Gen()));
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank.bin");
    // Receive frames start at 2048 and transmit frames at 2048 + 48 = 2096. The receive map is at
    // 2096 + 64 = 2160 and the transmit map at 2160 + 36 = 2196, so the image ends at 2196 + 24 =
    // 2220 bytes.
    const int rx = 2048, tx = rx + 3 * 16, rx_map = tx + 4 * 16, tx_map = rx_map + 3 * 12, end = tx_map + 2 * 12;
    ASSERT_EQ(b.size(), end);
    EXPECT_EQ(U32_At(b, 144), 3u);
    EXPECT_EQ(U32_At(b, 148), 4u);
    EXPECT_EQ(U32_At(b, 152), 3u);
    EXPECT_EQ(U32_At(b, 156), 2u);
    EXPECT_EQ(U32_At(b, 160), BASE + rx);
    EXPECT_EQ(U32_At(b, 164), BASE + tx);
    EXPECT_EQ(U32_At(b, 168), BASE + rx_map);
    EXPECT_EQ(U32_At(b, 172), BASE + tx_map);
    EXPECT_EQ(U32_At(b, 2044), Sum_Of_Header(b));

    // Receive: lower-case y with blanks is transport protocol; the others are whole frames.
    EXPECT_EQ(b.mid(rx, 16), QByteArray::fromHex("21eefe00" "0300" "1400" "0000" "0000" "03" "000000"));
    // DataPage 2 gives 0x02000000, PGN 0x1FEF0 becomes 0xFEF0 and source 0x1FF becomes 0xFF. Its
    // StartByte x reads 0 and its empty NumBytes reads 8.
    EXPECT_EQ(U32_At(b, rx + 16), 0x02FEF0FFu); // DataPage unmasked, PGN and source masked
    EXPECT_EQ(U16_At(b, rx + 16 + 4), 0u);
    EXPECT_EQ(U16_At(b, rx + 16 + 6), 8u);
    // Data offsets accumulate: the first frame takes 20 bytes, so the second starts at 20 and the
    // third at 20 + 8 = 28.
    EXPECT_EQ(U16_At(b, rx + 16 + 10), 20u);
    // Byte 12 is 3 for the first row, whose TransportProtocol and CancelData are both a
    // blank-padded y. It is 0 here with both N, and 2 for the third row, where only CancelData is
    // Y.
    EXPECT_EQ(U8_At(b, rx + 16 + 12), 0u);
    EXPECT_EQ(U16_At(b, rx + 32 + 10), 28u);
    EXPECT_EQ(U8_At(b, rx + 32 + 12), 2u);

    // Transmit: bit 31 set; kind 4 without reading the period, kind 8 with it.
    EXPECT_EQ(b.mid(tx, 16), QByteArray::fromHex("21f1fe98" "0000" "0800" "0000" "0000" "04" "000000"));
    // Priority 3 gives 0x0C000000 and DataPage 1 gives 0x01000000; adding bit 31 and 0xFEF121
    // yields 0x8DFEF121.
    EXPECT_EQ(U32_At(b, tx + 16), 0x8DFEF121u);
    EXPECT_EQ(U16_At(b, tx + 16 + 8), 250u);
    EXPECT_EQ(U16_At(b, tx + 16 + 10), 8u);
    EXPECT_EQ(U8_At(b, tx + 16 + 12), 8u);
    EXPECT_EQ(U8_At(b, tx + 32 + 12), 4u);
    EXPECT_EQ(U16_At(b, tx + 32 + 10), 16u);
    // The fourth row's unknown kind reads as kind 8. DataPage 0x101 adds only 0x01000000 and
    // SourceAddress 0x1FE becomes 0xFE.
    EXPECT_EQ(U32_At(b, tx + 48), 0x99FEF1FEu);
    EXPECT_EQ(U8_At(b, tx + 48 + 12), 8u);
    EXPECT_EQ(U16_At(b, tx + 48 + 8), 0u); // 0x10000 in 16 bits

    // Receive map: frames 0, 2 and 1 kept with their data offsets; the index in 16 bits.
    EXPECT_EQ(b.mid(rx_map, 12), QByteArray::fromHex("6400" "0100" "0200" "0000" "00000000"));
    // The second kept row names frame 2 and the third names frame 1, hence data offsets 28 and 20.
    // Rows naming frame 3 (past the three receive frames), -1 or two are dropped.
    EXPECT_EQ(U16_At(b, rx_map + 12), 101u);
    EXPECT_EQ(U16_At(b, rx_map + 12 + 6), 28u);
    EXPECT_EQ(U16_At(b, rx_map + 24 + 0), 5u);
    EXPECT_EQ(U16_At(b, rx_map + 24 + 6), 20u);
    // Transmit map: 8 x frame number, the send flag and the frame number's low bytes.
    EXPECT_EQ(b.mid(tx_map, 12), QByteArray::fromHex("5802" "0800" "0700" "0800" "01" "01" "0000"));
    // This row names frame 3, so the value here is 8 * 3 = 24, and byte 9 holds the frame number
    // 3.
    EXPECT_EQ(U16_At(b, tx_map + 12 + 6), 24u);
    EXPECT_EQ(U8_At(b, tx_map + 12 + 8), 2u);
    EXPECT_EQ(U8_At(b, tx_map + 12 + 9), 3u);
}

TEST(PelmoImage, PeerToPeerNeedsNoSourceAddress)
{
    // Peer-to-peer leaves the source byte of receive identifiers at 0, so neither a text source
    // address nor a missing one stops the compile.
    QMap<QString, QString> files = Pelmo_Project(Pelmo_Par_Gen({{"J1939_PEER_TO_PEER", "1"}}));
    files["J1939_Receive.xml"] = Table_Xml("ReceiveJ1939", {
        Rx("N", "", "", {{"SourceAddress", "not read"}}),
        {{"DataPage", "0"}, {"PGN", "65263"}, {"TransportProtocol", "N"}, {"CancelData", "N"}},
    });
    const Compiled c = Compile_Files(MODEL_PELMO, files);
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank.bin");
    EXPECT_EQ(U32_At(b, 124), 3u);
    EXPECT_EQ(U32_At(b, 2048), 0x00FEEE00u);
    EXPECT_EQ(U32_At(b, 2048 + 16), 0x00FEEF00u);
    // The first transmit frame follows the two 16-byte receive frames, at 2048 + 32.
    EXPECT_EQ(U32_At(b, 2048 + 32), 0x98FEF121u);
}

TEST(PelmoImage, FailuresStopTheCompile)
{
    QList<Attrs> rx_rows;
    for (int i = 0; i < 251; ++i)
        rx_rows.append(Rx("N", "", ""));
    QList<Attrs> map_rows;
    Attrs m = Map_Row("0", "1", "1", "2");
    // 8200 rows overrun bank.bin, which has room for (100001 - 2048 - 3 * 16 - 4 * 16) / 12 = 8153
    // rows after the header and the frame tables.
    for (int i = 0; i < 8200; ++i)
        map_rows.append(m);

    struct Case {
        const char* what;
        QString file, xml, message;
    };
    // Each case swaps one file of the full project. The receive DataPage must be a number even
    // though StartByte x and an empty NumBytes read as defaults, and a transport row or an On
    // Timer row needs its count or period.
    const Case cases[] = {
        {"receive without TransportProtocol", "J1939_Receive.xml",
         Table_Xml("ReceiveJ1939", {{{"DataPage", "0"}, {"PGN", "1"}, {"SourceAddress", "1"}, {"CancelData", "N"}}}),
         "Row 1 of the file \"J1939_Receive.xml\" has no attribute \"TransportProtocol\""},
        {"data page no number", "J1939_Receive.xml", Table_Xml("ReceiveJ1939", {Rx("N", "", "", {{"DataPage", "x"}})}),
         "Could not convert variant of type (String) into type (Integer)"},
        {"transport without count", "J1939_Receive.xml",
         Table_Xml("ReceiveJ1939", {{{"DataPage", "0"}, {"PGN", "1"}, {"SourceAddress", "1"}, {"TransportProtocol", "Y"},
                                     {"StartByte", "1"}, {"CancelData", "N"}}}),
         "Could not convert variant of type (Null) into type (Integer)"},
        {"on timer without period", "J1939_Transmit.xml", Table_Xml("TransmitJ1939", {Tx("On Timer", "")}),
         "Could not convert variant of type (String) into type (Integer)"},
        {"map row without frame", "Define_J1939_Rec.xml",
         Table_Xml("DefineRecJ1939", {{{"Mod_Index", "1"}, {"Byte_HiPart", "1"}, {"Byte_LoPart", "1"}}}),
         "Row 1 of the file \"Define_J1939_Rec.xml\" has no attribute \"Num_Frame\""},
        {"map index no number", "Define_J1939_Rec.xml", Table_Xml("DefineRecJ1939", {Map_Row("0", "r1", "1", "2")}),
         "Could not convert variant of type (String) into type (Integer)"},
        {"transmit map without send flag", "Define_J1939_Tra.xml", Table_Xml("DefineTransJ1939", {Map_Row("0", "1", "1", "2")}),
         "Could not convert variant of type (Null) into type (Integer)"},
        {"251 receive rows", "J1939_Receive.xml", Table_Xml("ReceiveJ1939", rx_rows),
         "The file \"J1939_Receive.xml\" has 251 rows; its table holds at most 250"},
        {"map beyond the image", "Define_J1939_Rec.xml", Table_Xml("DefineRecJ1939", map_rows),
         "The file \"Define_J1939_Rec.xml\" has 8200 rows; bank.bin has room for at most 8153 of them"},
    };
    for (const Case& k : cases) {
        QMap<QString, QString> files = Pelmo_Project(Pelmo_Par_Gen());
        files[k.file] = k.xml;
        const Compiled c = Compile_Files(MODEL_PELMO, files);
        EXPECT_FALSE(c.out.ok) << k.what;
        EXPECT_EQ(c.out.error, k.message) << k.what;
        // A failed compile yields no file at all, not even bank.bin.
        EXPECT_TRUE(c.out.files.isEmpty()) << k.what;
    }
}

TEST(PelmoImage, ADeclarationBeforeTheRootsChangesNoImage)
{
    // A declaration before the root elements must leave every image unchanged.
    Expect_Same_Images_With_Prolog(MODEL_PELMO, Pelmo_Project(Pelmo_Par_Gen()));
}
