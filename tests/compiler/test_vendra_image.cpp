// Vendra's bank.bin: the Par_CAN_Family header and the seven packed tables (J1939 frames,
// server SDOs, PDOs, node-guarding nodes), checked at chosen offsets.

#include "compiler/records/par_can_family.h"
#include "ground/model_codes.h"
#include "tests/compiler/support/compile_fixtures.h"
#include "tests/compiler/support/compile_run.h"

#include <gtest/gtest.h>

namespace {
// Each table address stored in the header is DEV plus the table's offset in the image, so an empty
// table right after the 2048-byte header reads as 0x68000 + 2048 = 0x68800.
constexpr uint32_t DEV = 0x68000; // the device address of image offset 0

// Adds bytes pos to pos + 2043 as unsigned values. The header test compares this sum with the u32
// at offset 2044, the last four bytes of the 2048-byte header. The largest possible sum, 2044 x
// 255 = 521220, fits easily in 32 bits.
uint32_t Sum_Of_Header(const QByteArray& image, int pos)
{
    uint32_t s = 0;
    for (int i = 0; i < 2044; ++i)
        s += static_cast<uint8_t>(image[pos + i]);
    return s;
}

// Builds the ParGen attributes in a fixed order. `set` replaces the value of a listed element, and
// `omit` drops an element entirely. A key in `set` that is not in the base list is ignored,
// because only base entries are copied.
Attrs Vendra_Par_Gen(const QMap<QString, QString>& set = {}, const QStringList& omit = {})
{
    const Attrs base = {
        {"J1939_BAUDRATE", "6"}, {"J1939_TIMEOUT", "3"}, {"J1939_PEER_TO_PEER", "1"}, {"J1939_Device_ID", "0x21"},
        {"CANopen_ID", "7"}, {"CANopen_Baud", "4"}, {"CANopen_Set_Operational", "1"}, {"CANopen_Net_Operational", "0"},
        {"CANopen_Delay", "2"}, {"CANopen_En_SDO_Client", "1"}, {"CANopen_SDO_Client_TimeOut", "500"},
        {"CANopen_En_NodeGuard", "1"}, {"CANopen_NG_Send_Frames", "1"}, {"CANopen_NG_Time_Send_Frames", "250"},
    };
    Attrs out;
    for (const auto& e : base) {
        if (!omit.contains(e.first))
            out.append({e.first, set.value(e.first, e.second)});
    }
    return out;
}

// The attribute order is significant: the failure test removes index 6 (CancelData) and index 5
// (NumBytes) by position.
Attrs Rx(const QString& dp, const QString& pgn, const QString& sa, const QString& tp, const QString& start,
         const QString& num, const QString& cancel, const QString& on_req, const QString& time)
{
    return {{"DataPage", dp}, {"PGN", pgn}, {"SourceAddress", sa}, {"TransportProtocol", tp}, {"StartByte", start},
            {"NumBytes", num}, {"CancelData", cancel}, {"OnRequest", on_req}, {"OnReq_Time", time}, {"Mnemonic", ""}};
}

// NumByte is always "8". The flags come from OnRequest, DataChange and OnTimer, which table 2
// reads back.
Attrs Tx(const QString& pri, const QString& dp, const QString& pgn, const QString& sa, const QString& on_req,
         const QString& change, const QString& timer, const QString& time)
{
    return {{"Priority", pri}, {"DataPage", dp}, {"PGN", pgn}, {"SourceAddress", sa}, {"NumByte", "8"},
            {"OnRequest", on_req}, {"DataChange", change}, {"OnTimer", timer}, {"OnTimer_Time", time}, {"Mnemonic", ""}};
}

// `b` must hold at least four texts, which become B1 to B4 at indices 4 to 7. Removing index 6
// therefore drops B3.
Attrs Sdo(const QString& nr, const QString& index, const QString& sub, const QString& dim, const QStringList& b)
{
    return {{"NrPdo", nr}, {"Index", index}, {"SubIndex", sub}, {"Dimension", dim},
            {"B1", b[0]}, {"B2", b[1]}, {"B3", b[2]}, {"B4", b[3]}};
}

// The source address goes under "SA" here, not "SourceAddress" as in the receive and transmit
// rows.
Attrs Frame(const QString& pri, const QString& dp, const QString& pgn, const QString& sa)
{
    return {{"Priority", pri}, {"DataPage", dp}, {"PGN", pgn}, {"SA", sa}, {"Mnemonic", ""}};
}

// These five rows give byte counts 8, 8, 8, 20 and 8, so their data offsets run 0, 8, 16, 24 and
// 44. The SDO and TPDO rows below refer to them by 1-based frame number.
QString Receive_File()
{
    return Table_Xml("ReceiveNMEA2000", {
        Rx("0", "65262", "0", "N", "", "", "Y", "Y", "100"),
        Rx("1", "0xF004", "3", "N", "2", "30", "N", "N", "1000"), // single frame: start and count not taken
        Rx("0", "0xFEF1", "0x20", "n", "", "", "N", "N", "1000"),
        Rx("0", "0xFEF2", "0", "y", "3", "20", "N", "N", "1000"),
        Rx("0", "0xFEF3", "0", "N", "", "", "N", "N", "1000"),
    });
}

// Two rows, written to table 2 as 12-byte entries. Their data offsets are 8 x row index, so 0 and
// 8.
QString Transmit_File()
{
    return Table_Xml("ReceiveNMEA2000", {
        Tx("6", "0", "0xFF00", "1", "N", "Y", "Y", "100"),
        Tx("3", "1", "0xFF01", "2", "Y", "N", "N", "x"),
    });
}

// The node file begins with a comment: its root is found by name, not as the first node.
QString Node_File(const QList<Attrs>& rows)
{
    return "<!-- nodes -->\n" + Table_Xml("Node_Guarding", rows);
}

// Covers every input file the Vendra compile reads. The seven table files fill tables 1 to 7, and
// the two frame files fill the SDO-client and node-guarding identifiers in the header.
QMap<QString, QString> Full_Project()
{
    // Packs B1 to B4 into the four-element list that Sdo requires.
    auto b = [](const char* a, const char* b2, const char* c, const char* d) { return QStringList{a, b2, c, d}; };
    // Dimension 256 is stored as size 4, and Send_SDO "1" keeps the row in table 4.
    Attrs write = Sdo("2", "0x3000", "5", "256", b("8", "7", "6", "5"));
    write.append(QPair<QString, QString>("Send_SDO", "1"));
    // With Send_SDO "0" this row is left out, so table 4 counts only 1.
    Attrs write_skipped = Sdo("3", "0x3001", "0", "0", b("1", "0", "0", "0"));
    write_skipped.append(QPair<QString, QString>("Send_SDO", "0"));
    return {
        {"ParGen.xml", Par_Gen_Xml(Vendra_Par_Gen())},
        {"J1939_Receive.xml", Receive_File()},
        {"J1939_Transmit.xml", Transmit_File()},
        {"CANopen_Define_Server_SDO_Read.xml", Table_Xml("DefineSDOServerRecJ1939", {
            Sdo("0", "0x2005", "0", "0", b("1", "2", "3", "4")),      // names no frame
            {{"NrPdo", "6"}},                                       // one above the count: skipped unread
            Sdo("1", "0x2000", "1", "0", b("1", "2", "3", "4")),
            Sdo("4", "8193", "2", "1", b("5", "6", "0", "0")),
            Sdo("abc", "0x2006", "0", "0", b("1", "2", "3", "4")),    // not a number
            Sdo("5", "0x2002", "0", "2", b("1", "0", "0", "0")),
        })},
        {"CANopen_Define_Server_SDO_Write.xml", Table_Xml("DefineSDOServerTraJ1939", {write, write_skipped})},
        {"CANopen_TPDO.xml", Table_Xml("Define_TPDO", {
            {{"COB-ID", "0x181"}, {"Dimension", "4"}, {"Offset", "1"}, {"DataChange", "Y"}, {"OnCAN", "Y"},
             {"OnTimer", "Y"}, {"SendTimer", "9"}, {"Mnemonic", ""}}, // saved without a frame
            {{"COB-ID", "0x182"}, {"Dimension", "2"}, {"Offset", "3"}, {"Frame_J1939", "4"}, {"DataChange", "Y"},
             {"OnTimer", "Y"}, {"SendTimer", "500"}, {"Mnemonic", ""}}, // no OnCAN: flag clear
            {{"COB-ID", "0x183"}, {"Dimension", "8"}, {"Offset", "1"}, {"Frame_J1939", "2"}, {"DataChange", "N"},
             {"OnCAN", "y"}, {"OnTimer", "N"}, {"SendTimer", "0"}, {"Mnemonic", ""}},
        })},
        {"CANopen_RPDO.xml", Table_Xml("Define_RPDO", {
            {{"COB-ID", "0x201"}, {"Dimension", "8"}, {"Offset", "1"}, {"Frame_J1939", "2"}, {"Mnemonic", ""}},
            {{"COB-ID", "0x202"}, {"Dimension", "4"}, {"Offset", "5"}, {"Frame_J1939", "3"}, {"Mnemonic", ""}},
        })},
        {"CANopen_Define_NodeGuard.xml", Node_File({
            {{"NodeID", "5"}, {"GuardTime", "1000"}, {"LifeTimeFactor", "3"}, {"Mnemonic", ""}},
            {{"NodeID", "127"}, {"GuardTime", "65535"}, {"LifeTimeFactor", "255"}, {"Mnemonic", ""}},
        })},
        {"CANopen_Define_Client_SDO.xml", Table_Xml("J1939_Frames_SDOClient", {
            Frame("0", "1", "0xEF00", "0x10"),
            Frame("6", "0", "0xEF01", "0x11"),
            Frame("7", "0", "0xEF02", "0x12"), // a request frame: its priority is not used
        })},
        {"CANopen_Define_NG_J1939_Frames.xml", Table_Xml("NG_J1939_Frames", {
            Frame("1", "0", "0xFF00", "1"),
            {{"Priority", "0"}, {"DataPage", "0"}, {"PGN", "0xFF11"}}, // no SA: this frame's default
            Frame("6", "0", "0xFF10", "0x20"),
            Frame("0", "0", "zz", "1"),                                // PGN no number: default
            Frame("7", "1", "0xFFFF", "0xFD"),
        })},
    };
}

// Every test in this file compiles under MODEL_VENDRA through this wrapper.
Compiled Compile_Vendra(const QMap<QString, QString>& files)
{
    return Compile_Files(MODEL_VENDRA, files);
}
} // namespace

TEST(VendraImage, FullProjectAtChosenOffsets)
{
    const Compiled c = Compile_Vendra(Full_Project());
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    ASSERT_EQ(c.Names(), QStringList{"bank.bin"});
    const QByteArray b = c.File("bank.bin");
    // 2048 + 5 x 16 + 2 x 12 + 3 x 16 + 1 x 20 + 2 x 16 + 1 x 8 + 2 x 4
    ASSERT_EQ(b.size(), 2268);

    // Parameters.
    EXPECT_EQ(U32_At(b, 0), 500000u);
    // J1939_TIMEOUT "3" is written as 3000.
    EXPECT_EQ(U32_At(b, 4), 3000u);
    EXPECT_EQ(U32_At(b, 8), 1u);
    // "0x21" is read as hexadecimal, giving 33.
    EXPECT_EQ(U32_At(b, 12), 33u);
    EXPECT_EQ(U32_At(b, 16), 7u);
    // CANopen_Baud index 4 gives 125000.
    EXPECT_EQ(U32_At(b, 20), 125000u);
    // 29 = 1 + 4 + 8 + 16. Bit 1 is Set_Operational (see the "true" case below, which gives 28),
    // and bit 8 is node guarding (see the node-guarding test).
    EXPECT_EQ(U32_At(b, 24), 29u); // set operational, SDO client, node guarding, send frames
    // CANopen_Delay "2" is written as 2000. The next two values are stored as given.
    EXPECT_EQ(U32_At(b, 28), 2000u);
    EXPECT_EQ(U32_At(b, 32), 500u);
    EXPECT_EQ(U32_At(b, 36), 250u);

    // Counts and device addresses of the seven tables.
    const uint32_t counts[7] = {5, 2, 3, 1, 2, 1, 2};
    // Each offset is the previous one plus count x entry size, for example 2048 + 5 x 16 = 2128.
    // Table 6 counts 1 although the RPDO file has two rows: the second names Frame_J1939 3, and
    // the transmit file has only two rows.
    const uint32_t offsets[7] = {2048, 2128, 2152, 2200, 2220, 2252, 2260};
    for (int t = 0; t < 7; ++t) {
        // The header holds a count/address pair per table at 40 + 8t and 44 + 8t, covering bytes
        // 40 to 95.
        EXPECT_EQ(U32_At(b, 40 + 8 * t), counts[t]) << "table " << t + 1;
        EXPECT_EQ(U32_At(b, 44 + 8 * t), DEV + offsets[t]) << "table " << t + 1;
    }

    // SDO-client identifiers: three from the file, the last two their defaults.
    const uint32_t client[5] = {0x01EF0010, 0x18EF0111, 0x00EF0212, 1028, 1285};
    // Node-guarding identifiers: each row on its own.
    const uint32_t guard[5] = {0x04FF0001, 514, 0x18FF1020, 1028, 0x1DFFFFFD};
    // The identifier is priority << 26 | data page << 24 | PGN << 8 | SA. For example, 6 << 26 =
    // 0x18000000 gives 0x18EF0111, while priority 7 on the third client frame is dropped, giving
    // 0x00EF0212. A fallback value is 257 x (k + 1): 514 for the guard row without SA, and 1028
    // for the guard row whose PGN is "zz".
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(U32_At(b, 96 + 4 * k), client[k]) << "SDO client " << k;
        EXPECT_EQ(U32_At(b, 116 + 4 * k), guard[k]) << "node guarding " << k;
    }
    // Fields of the other models keep their reset values.
    EXPECT_EQ(U32_At(b, 140), 0x64000u);
    EXPECT_EQ(U32_At(b, 148), 0x66000u);
    EXPECT_EQ(U32_At(b, 152), 0x5A2u);
    EXPECT_EQ(U32_At(b, 164), 0x0CFFB9C6u);
    EXPECT_EQ(U32_At(b, 176), 1000u);
    // The rest of the header, up to the checksum, stays zero.
    for (int i = 180; i < 2044; ++i)
        ASSERT_EQ(U8_At(b, i), 0u) << i;
    EXPECT_EQ(U32_At(b, 2044), Sum_Of_Header(b, 0));

    // Table 1: identifier, flags, start byte, byte count, data offset, request period.
    int e = 2048;
    // PGN 65262 is 0xFEEE. With data page 0 and SA 0, this gives 0x00FEEE00.
    EXPECT_EQ(U32_At(b, e), 0x00FEEE00u);
    // CancelData "Y" and OnRequest "Y" give 6. The transport-protocol bit 1 is clear because
    // TransportProtocol is "N".
    EXPECT_EQ(U8_At(b, e + 4), 6u);
    EXPECT_EQ(U8_At(b, e + 5), 0u);
    EXPECT_EQ(U16_At(b, e + 6), 0u);
    // A single-frame row always counts 8 bytes, whatever its empty StartByte and NumBytes say.
    EXPECT_EQ(U16_At(b, e + 8), 8u);
    EXPECT_EQ(U16_At(b, e + 10), 0u);
    EXPECT_EQ(U32_At(b, e + 12), 100u);
    e += 16;
    // Data page 1, PGN 0xF004 and SA 3 give 0x01F00403.
    EXPECT_EQ(U32_At(b, e), 0x01F00403u);
    EXPECT_EQ(U16_At(b, e + 6), 0u); // single frame: StartByte 2 not taken
    EXPECT_EQ(U16_At(b, e + 8), 8u);
    // The data offset is the running sum of the earlier byte counts: 8 after row 1.
    EXPECT_EQ(U16_At(b, e + 10), 8u);
    e += 16;
    EXPECT_EQ(U8_At(b, e + 4), 0u); // "n" is not "Y"
    EXPECT_EQ(U16_At(b, e + 10), 16u);
    e += 16;
    EXPECT_EQ(U8_At(b, e + 4), 1u); // "y" is "Y" after upper-casing
    EXPECT_EQ(U16_At(b, e + 6), 3u);
    EXPECT_EQ(U16_At(b, e + 8), 20u);
    EXPECT_EQ(U16_At(b, e + 10), 24u);
    e += 16;
    // 24 + 20 from the multi-frame row 4.
    EXPECT_EQ(U16_At(b, e + 10), 44u);

    // Table 2: identifier, flags, data offset 8 x index, timer period.
    e = 2128;
    // Priority 6 << 26 plus PGN 0xFF00 << 8 plus SA 1.
    EXPECT_EQ(U32_At(b, e), 0x18FF0001u);
    // DataChange and OnTimer give 6. OnRequest, clear here, is bit 1, as the next row shows.
    EXPECT_EQ(U8_At(b, e + 4), 6u);
    EXPECT_EQ(U16_At(b, e + 6), 0u);
    EXPECT_EQ(U32_At(b, e + 8), 100u);
    // Priority 3 (0x0C000000) plus data page 1 (0x01000000), PGN 0xFF01 and SA 2.
    EXPECT_EQ(U32_At(b, e + 12), 0x0DFF0102u);
    EXPECT_EQ(U8_At(b, e + 16), 1u);
    EXPECT_EQ(U16_At(b, e + 18), 8u);
    EXPECT_EQ(U32_At(b, e + 20), 0u); // "x" is no number

    // Table 3: the kept SDO rows with their frame's index and data offset.
    struct Sdo_Entry { uint32_t frame, offset, index, sub, size, b1, b2, b3, b4; };
    // The NrPdo values 1, 4 and 5 become 0-based frames 0, 3 and 4, taking those receive rows'
    // data offsets 0, 24 and 44. The rows with NrPdo 0, 6 (above the five frames) and "abc" are
    // dropped. 8193 is 0x2001, written as given. Dimension 0 → 4, 1 → 2 and 2 → 1.
    const Sdo_Entry read[3] = {{0, 0, 0x2000, 1, 4, 1, 2, 3, 4}, {3, 24, 8193, 2, 2, 5, 6, 0, 0}, {4, 44, 0x2002, 0, 1, 1, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        // Table 3 entries are 16 bytes: frame u16, offset u16, index u16, subindex u8, size u8,
        // then B1 to B4 as u16.
        const int p = 2152 + 16 * i;
        EXPECT_EQ(U16_At(b, p), read[i].frame) << i;
        EXPECT_EQ(U16_At(b, p + 2), read[i].offset) << i;
        EXPECT_EQ(U16_At(b, p + 4), read[i].index) << i;
        EXPECT_EQ(U8_At(b, p + 6), read[i].sub) << i;
        EXPECT_EQ(U8_At(b, p + 7), read[i].size) << i;
        EXPECT_EQ(U16_At(b, p + 8), read[i].b1) << i;
        EXPECT_EQ(U16_At(b, p + 10), read[i].b2) << i;
        EXPECT_EQ(U16_At(b, p + 12), read[i].b3) << i;
        EXPECT_EQ(U16_At(b, p + 14), read[i].b4) << i;
    }

    // Table 4: frame 1, data offset 8, Dimension 256 counts as 0 (4 bytes), Send_SDO.
    e = 2200;
    // NrPdo 2 gives frame 1 and that receive row's data offset 8.
    EXPECT_EQ(U16_At(b, e), 1u);
    EXPECT_EQ(U16_At(b, e + 2), 8u);
    EXPECT_EQ(U16_At(b, e + 4), 0x3000u);
    EXPECT_EQ(U8_At(b, e + 6), 5u);
    EXPECT_EQ(U8_At(b, e + 7), 4u);
    EXPECT_EQ(U16_At(b, e + 8), 8u);
    EXPECT_EQ(U16_At(b, e + 14), 5u);
    // Table 4 entries are 20 bytes: the table 3 layout followed by a Send_SDO byte and three zero
    // bytes.
    EXPECT_EQ(U8_At(b, e + 16), 1u);
    EXPECT_EQ(U8_At(b, e + 17) | U16_At(b, e + 18), 0u);

    // Table 5: the row without a frame is skipped.
    e = 2220;
    // TPDO entries are 16 bytes: COB-ID u16, Dimension u8, flags u8, Offset u16, frame u16, data
    // offset u16, zero u16, timer u32. Only 0x182 and 0x183 are written.
    EXPECT_EQ(U16_At(b, e), 0x182u);
    EXPECT_EQ(U8_At(b, e + 2), 2u);
    // DataChange and OnTimer together give 5, so they are bits 1 and 4. OnCAN is bit 2, as the
    // next entry shows.
    EXPECT_EQ(U8_At(b, e + 3), 5u); // data change, on timer; no OnCAN attribute
    EXPECT_EQ(U16_At(b, e + 4), 3u);
    // Frame_J1939 4 becomes 0-based frame 3, whose receive data offset is 24.
    EXPECT_EQ(U16_At(b, e + 6), 3u);
    EXPECT_EQ(U16_At(b, e + 8), 24u);
    EXPECT_EQ(U16_At(b, e + 10), 0u);
    EXPECT_EQ(U32_At(b, e + 12), 500u);
    e += 16;
    EXPECT_EQ(U16_At(b, e), 0x183u);
    EXPECT_EQ(U8_At(b, e + 3), 2u); // OnCAN "y"
    EXPECT_EQ(U16_At(b, e + 6), 1u);
    EXPECT_EQ(U16_At(b, e + 8), 8u);

    // Table 6: the transmit frame's data offset 8 x (Frame_J1939 - 1).
    e = 2252;
    // RPDO entries are 8 bytes: COB-ID u16, Dimension u8, zero u8, Offset u16, data offset u16.
    // Frame_J1939 2 gives 8 x (2 - 1) = 8.
    EXPECT_EQ(U16_At(b, e), 0x201u);
    EXPECT_EQ(U8_At(b, e + 2), 8u);
    EXPECT_EQ(U8_At(b, e + 3), 0u);
    EXPECT_EQ(U16_At(b, e + 4), 1u);
    EXPECT_EQ(U16_At(b, e + 6), 8u);

    // Table 7: NodeID, LifeTimeFactor, GuardTime.
    EXPECT_EQ(b.mid(2260, 8), QByteArray::fromHex("0503e8037fffffff"));
}

TEST(VendraImage, OnlyParGenGivesTheBareHeader)
{
    const Compiled c = Compile_Vendra({{"ParGen.xml", Par_Gen_Xml(Vendra_Par_Gen())}});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank.bin");
    ASSERT_EQ(b.size(), 2048);
    for (int t = 0; t < 7; ++t) {
        // With no table files every count is zero, and every address points just past the header
        // (DEV + 2048).
        EXPECT_EQ(U32_At(b, 40 + 8 * t), 0u);
        EXPECT_EQ(U32_At(b, 44 + 8 * t), 0x68800u);
    }
    EXPECT_EQ(U32_At(b, 2044), Sum_Of_Header(b, 0));
}

TEST(VendraImage, WithoutParGenTheResetValuesStay)
{
    QMap<QString, QString> files = Full_Project();
    files.remove("ParGen.xml");
    const Compiled c = Compile_Vendra(files);
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank.bin");
    // Without ParGen each parameter keeps its reset value, which is not the same as its parse
    // fallback; for example, CANopen_ID is 10 here but falls back to 5.
    EXPECT_EQ(U32_At(b, 0), 250000u);
    EXPECT_EQ(U32_At(b, 4), 0u);
    EXPECT_EQ(U32_At(b, 16), 10u);
    EXPECT_EQ(U32_At(b, 20), 250u);
    EXPECT_EQ(U32_At(b, 24), 0u);
    // Node guarding is off: no node entries although the node file has two.
    EXPECT_EQ(U32_At(b, 88), 0u);
    ASSERT_EQ(b.size(), 2260);
    // The table addresses are still device addresses.
    EXPECT_EQ(U32_At(b, 44), DEV + 2048);
    EXPECT_EQ(U32_At(b, 92), DEV + 2260);
    // The identifiers are read only together with the parameters.
    for (int k = 0; k < 5; ++k) {
        // Both identifier blocks keep their reset values 257, 514, 771, 1028 and 1285, even though
        // both frame files are present.
        EXPECT_EQ(U32_At(b, 96 + 4 * k), 257u * (k + 1));
        EXPECT_EQ(U32_At(b, 116 + 4 * k), 257u * (k + 1));
    }
}

TEST(VendraImage, ParametersFallBackToTheirDefaults)
{
    struct Case { QString element, text; int offset; uint32_t expected; };
    const Case cases[] = {
        {"CANopen_Baud", "9", 20, 250000},     // outside the table
        {"CANopen_Baud", "abc", 20, 1000000},  // default index 8
        {"J1939_BAUDRATE", "10", 0, 250000},
        {"J1939_BAUDRATE", "", 0, 250000},
        {"CANopen_ID", "1x", 16, 5},
        {"CANopen_Delay", "?", 28, 10000},
        {"J1939_TIMEOUT", "abc", 4, 0},
        {"CANopen_SDO_Client_TimeOut", "", 32, 10000},
        {"CANopen_NG_Time_Send_Frames", "-", 36, 1000},
        {"J1939_PEER_TO_PEER", "Y", 8, 0},
        {"CANopen_Set_Operational", "true", 24, 28}, // only "1" sets a switch
    };
    for (const Case& k : cases) {
        // Each case changes one element of an otherwise valid ParGen and reads back a single
        // header word.
        const Compiled c = Compile_Vendra({{"ParGen.xml", Par_Gen_Xml(Vendra_Par_Gen({{k.element, k.text}}))}});
        ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
        EXPECT_EQ(U32_At(c.File("bank.bin"), k.offset), k.expected) << k.element.toStdString() << " = " << k.text.toStdString();
    }
    // Missing elements take the same defaults.
    const Compiled c = Compile_Vendra({{"ParGen.xml", Par_Gen_Xml({{"J1939_BAUDRATE", "2"}})}});
    ASSERT_TRUE(c.out.ok);
    const QByteArray b = c.File("bank.bin");
    // With only J1939_BAUDRATE given, every other element takes the same fallback it would take
    // for bad text.
    EXPECT_EQ(U32_At(b, 0), 50000u);
    EXPECT_EQ(U32_At(b, 16), 5u);
    EXPECT_EQ(U32_At(b, 20), 1000000u);
    EXPECT_EQ(U32_At(b, 28), 10000u);
    EXPECT_EQ(U32_At(b, 32), 10000u);
    EXPECT_EQ(U32_At(b, 36), 1000u);
}

TEST(VendraImage, SdoSizesAndReferenceChecks)
{
    // Dimension 0, 1, 2, 7, 256 give 4, 2, 1, 1, 4.
    const QStringList dims = {"0", "1", "2", "7", "256"};
    const uint32_t sizes[] = {4, 2, 1, 1, 4};
    QList<Attrs> rows;
    for (const QString& d : dims)
        rows.append(Sdo("1", "0x2000", "1", d, {"1", "0", "0", "0"}));
    QMap<QString, QString> files = {{"ParGen.xml", Par_Gen_Xml(Vendra_Par_Gen())},
                                    {"J1939_Receive.xml", Receive_File()},
                                    {"CANopen_Define_Server_SDO_Read.xml", Table_Xml("DefineSDOServerRecJ1939", rows)}};
    Compiled c = Compile_Vendra(files);
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    QByteArray b = c.File("bank.bin");
    // Table 3 follows the five 16-byte receive entries.
    const int table3 = 2048 + 5 * 16;
    // Offset 56 is table 3's count (40 + 8 x 2). All five rows name frame 1, so all are kept.
    ASSERT_EQ(U32_At(b, 56), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(U8_At(b, table3 + 16 * i + 7), sizes[i]) << dims[i].toStdString();

    // Without the receive file the SDO rows name no frame: table 3 is empty and shares its
    // address with table 4.
    files.remove("J1939_Receive.xml");
    c = Compile_Vendra(files);
    ASSERT_TRUE(c.out.ok);
    b = c.File("bank.bin");
    EXPECT_EQ(b.size(), 2048);
    EXPECT_EQ(U32_At(b, 56), 0u);
    // Offset 60 is table 3's address and 68 is table 4's. An empty table takes the address of the
    // next one.
    EXPECT_EQ(U32_At(b, 60), U32_At(b, 68));
}

TEST(VendraImage, NodeGuardingOffLeavesTheNodeTableEmpty)
{
    QList<Attrs> nodes;
    for (int i = 1; i <= 32; ++i)
        nodes.append({{"NodeID", QString::number(i)}, {"GuardTime", "100"}, {"LifeTimeFactor", "2"}, {"Mnemonic", ""}});
    QMap<QString, QString> files = {{"ParGen.xml", Par_Gen_Xml(Vendra_Par_Gen({{"CANopen_En_NodeGuard", "0"}}))},
                                    {"CANopen_Define_NodeGuard.xml", Node_File(nodes)}};
    Compiled c = Compile_Vendra(files);
    ASSERT_TRUE(c.out.ok);
    EXPECT_EQ(c.File("bank.bin").size(), 2048);
    EXPECT_EQ(U32_At(c.File("bank.bin"), 88), 0u);
    // Bit 8 of the switch word follows CANopen_En_NodeGuard.
    EXPECT_EQ(U32_At(c.File("bank.bin"), 24) & 8u, 0u);

    files["ParGen.xml"] = Par_Gen_Xml(Vendra_Par_Gen());
    c = Compile_Vendra(files);
    ASSERT_TRUE(c.out.ok);
    EXPECT_EQ(U32_At(c.File("bank.bin"), 88), 32u);
    // With guarding on, all 32 nodes are written at 4 bytes each.
    EXPECT_EQ(c.File("bank.bin").size(), 2048 + 32 * 4);
    EXPECT_EQ(U32_At(c.File("bank.bin"), 24) & 8u, 8u);
}

TEST(VendraImage, FailuresStopTheCompileWithTheirMessage)
{
    QList<Attrs> many;
    // 252 rows is one more than table 1's limit of 251.
    for (int i = 0; i < 252; ++i)
        many.append(Rx("0", QString::number(0xFE00 + i), "0", "N", "", "", "N", "N", "1000"));
    Attrs no_cancel = Rx("0", "1", "0", "N", "", "", "N", "N", "1000");
    // Index 6 is CancelData in Rx order. Row 1 of this case is complete, so the error names row 2.
    no_cancel.removeAt(6);
    Attrs multi_no_count = Rx("0", "1", "0", "Y", "1", "", "N", "N", "1000");
    // Index 5 is NumBytes. The row is multi-frame, so its count is required; single-frame rows
    // above leave it empty without error.
    multi_no_count.removeAt(5);
    Attrs sdo_no_b3 = Sdo("1", "0x2000", "1", "0", {"1", "2", "3", "4"});
    // Index 6 is B3 in Sdo order.
    sdo_no_b3.removeAt(6);

    struct Case { QMap<QString, QString> files; QString message; };
    const QMap<QString, QString> base = {{"ParGen.xml", Par_Gen_Xml(Vendra_Par_Gen())}, {"J1939_Receive.xml", Receive_File()}};
    auto with = [&](const QString& name, const QString& xml) { QMap<QString, QString> f = base; f[name] = xml; return f; };
    const Case cases[] = {
        {with("J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", many)),
         "The file \"J1939_Receive.xml\" has 252 rows; its table holds at most 251"},
        {with("J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", {Rx("0", "1", "0", "N", "", "", "N", "N", "0"), no_cancel})),
         "Row 2 of the file \"J1939_Receive.xml\" has no attribute \"CancelData\""},
        {with("J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", {multi_no_count})),
         "Row 1 of the file \"J1939_Receive.xml\" has no attribute \"NumBytes\""},
        {with("CANopen_Define_Server_SDO_Read.xml", Table_Xml("DefineSDOServerRecJ1939", {sdo_no_b3})),
         "Row 1 of the file \"CANopen_Define_Server_SDO_Read.xml\" has no attribute \"B3\""},
        {with("CANopen_Define_Server_SDO_Read.xml", Table_Xml("DefineSDOServerRecJ1939", {{{"Index", "1"}}})),
         "Row 1 of the file \"CANopen_Define_Server_SDO_Read.xml\" has no attribute \"NrPdo\""},
        {with("CANopen_Define_NodeGuard.xml", Table_Xml("NodeGuarding", {{{"NodeID", "1"}}})),
         "The file \"CANopen_Define_NodeGuard.xml\" has no element \"Node_Guarding\""},
        {with("CANopen_Define_NodeGuard.xml", Node_File({{{"NodeID", "1"}, {"GuardTime", "1"}}})),
         "Row 1 of the file \"CANopen_Define_NodeGuard.xml\" has no attribute \"LifeTimeFactor\""},
    };
    for (const Case& k : cases) {
        const Compiled c = Compile_Vendra(k.files);
        // A failed compile produces no output files, only the error text.
        EXPECT_FALSE(c.out.ok);
        EXPECT_TRUE(c.out.files.isEmpty());
        EXPECT_EQ(c.out.error.toStdString(), k.message.toStdString());
    }

    // A file that is not well-formed XML gives the parser's message after the file name.
    const Compiled bad = Compile_Vendra(with("CANopen_TPDO.xml", "<Define_TPDO><row COB-ID=\"1\"></Define_TPDO>"));
    EXPECT_FALSE(bad.out.ok);
    // Only the prefix is checked, because the rest of the message is the XML parser's own.
    EXPECT_TRUE(bad.out.error.startsWith("CANopen_TPDO.xml: ")) << bad.out.error.toStdString();

    // Texts that are not numbers never stop it.
    const Compiled odd = Compile_Vendra(with("J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", {Rx("?", "PGN", "", "Y", "a", "b", "N", "N", "")})));
    ASSERT_TRUE(odd.out.ok) << odd.out.error.toStdString();
    // Non-numeric DataPage, PGN and SA give identifier 0, and the multi-frame NumBytes "b" gives
    // byte count 0.
    EXPECT_EQ(U32_At(odd.File("bank.bin"), 2048), 0u);
    EXPECT_EQ(U16_At(odd.File("bank.bin"), 2048 + 8), 0u);
}

TEST(VendraImage, ADeclarationBeforeTheRootsChangesNoImage)
{
    // Checks that adding an XML declaration before each file's root leaves the Vendra image
    // unchanged.
    Expect_Same_Images_With_Prolog(MODEL_VENDRA, Full_Project());
}
