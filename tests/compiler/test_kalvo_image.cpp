// The Kalvo Modbus RTU master image: bank1.bin (header and default values) and bank2.bin
// (frame, request and register/status map entries packed for device address 0x50000).

#include "compiler/records/kalvo_records.h"
#include "ground/model_codes.h"
#include "tests/compiler/support/compile_fixtures.h"
#include "tests/compiler/support/compile_run.h"

#include <gtest/gtest.h>

namespace {
// Start of the default-values area in bank1.bin. The image is 4096 bytes, so the area runs from
// 2048 to the end, 2048 bytes in all. The header checksum word at 2044 sits just before it.
constexpr int DEF = 2048; // default-values area in bank1.bin

// Adds bytes 0 through 2043 as unsigned values into 32 bits. The tests compare the result with the
// word at 2044, so the stored sum covers neither itself nor the default-values area. The array
// must hold at least 2044 bytes.
uint32_t Sum_Of_Header(const QByteArray& b)
{
    uint32_t s = 0;
    // The cast to uint8_t keeps bytes at or above 0x80 positive where char is signed; without it a
    // 0xFF byte would subtract 1 from the sum.
    for (int i = 0; i < 2044; ++i)
        s += static_cast<uint8_t>(b[i]);
    return s;
}

// Returns the general parameters with the values the tests treat as the baseline. Each key found
// in set replaces its default, an empty value included. Keys of set that are not in this list are
// dropped, so a misspelled override changes nothing.
Attrs Kalvo_Par_Gen(const QMap<QString, QString>& set = {})
{
    Attrs a = {{"J1939_BAUDRATE", "4"}, {"J1939_TIMEOUT", "2"}, {"J1939_PEER_TO_PEER", "0"}, {"J1939_Device_ID", "77"},
               {"MODBUS_MASTER_BAUDRATE", "4"}, {"MODBUS_MASTER_PARITY", "1"}, {"MODBUS_MASTER_STOPBITS", "1"},
               {"MODBUS_MASTER_TimeOut", "300"}, {"MODBUS_MASTER_CyclicDelay", "30"}};
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

// One receive row: PGN 65262 from source 0x21 on data page 0. Start byte and count are passed as
// text so tests can give empty strings; set overrides the defaults as in Kalvo_Par_Gen.
Attrs Rx_Row(const QString& start, const QString& count, const QMap<QString, QString>& set = {})
{
    Attrs a = {{"DataPage", "0"}, {"PGN", "65262"}, {"SourceAddress", "0x21"}, {"TransportProtocol", "N"},
               {"StartByte", start}, {"NumBytes", count}, {"CancelData", "N"}, {"Mnemonic", ""}};
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

// One transmit row: priority 6, PGN 65280, source 1. The count and the comma-separated default
// values are passed in, and every flag attribute defaults to "N".
Attrs Tx_Row(const QString& count, const QString& defaults, const QMap<QString, QString>& set = {})
{
    Attrs a = {{"Priority", "6"}, {"DataPage", "0"}, {"PGN", "65280"}, {"SourceAddress", "1"}, {"NumByte", count},
               {"Request", "N"}, {"DataChange", "N"}, {"OnTimer", "N"}, {"SendTimer", ""}, {"DefaultValues", defaults},
               {"Mnemonic", ""}};
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

// Write request with slave 2, address 300, poll 50 and error limit 3, the values
// RequestsAndTheirMaps expects for its first four entries. NPoint decides how many 4-byte map
// entries it takes, whatever the map text holds.
Attrs Write_Req(const QString& type, const QString& npoint, const QString& map, const QMap<QString, QString>& set = {})
{
    Attrs a = {{"SlaveID", "2"}, {"Type", type}, {"Address", "300"}, {"NPoint", npoint}, {"PollTime", "50"},
               {"OnChange", "N"}, {"OnCMD", "N"}, {"MaxError", "3"}, {"Regs_Status_Map", map}, {"Mnemonic", ""}};
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

// Read request with slave 5, address 40, poll 1000 and error limit 9. It has no OnChange or OnCMD
// attribute, so its flags byte stays 0.
Attrs Read_Req(const QString& type, const QString& npoint, const QString& map, const QMap<QString, QString>& set = {})
{
    Attrs a = {{"SlaveID", "5"}, {"Type", type}, {"Address", "40"}, {"NPoint", npoint}, {"PollTime", "1000"},
               {"MaxError", "9"}, {"Regs_Status_Map", map}, {"Mnemonic", ""}};
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

// The shared project has three receive rows, three transmit rows, four write requests and two read
// requests; the read file uses the same ModbusWriteRequest root. Several tests hard-code offsets
// from this order: transmit entries at 96, requests at 192, and the map after six 20-byte
// requests. Adding, removing or reordering a row moves them all.
QMap<QString, QString> Kalvo_Project(const Attrs& par_gen)
{
    return {
        {"ParGen.xml", Par_Gen_Xml(par_gen)},
        {"J1939_Receive.xml", Table_Xml("ReceiveJ1939", {
            Rx_Row("2", "4", {{"CancelData", "Y"}}),
            Rx_Row("", "", {{"PGN", "61444"}, {"SourceAddress", "3"}, {"CancelData", "y"}}),
            Rx_Row("5", "12", {{"TransportProtocol", "Y"}, {"DataPage", "1"}}),
        })},
        {"J1939_Transmit.xml", Table_Xml("TransmitJ1939", {
            Tx_Row("8", ""),
            Tx_Row("3", "10,20,30", {{"Request", "y"}, {"OnTimer", "Y"}, {"SendTimer", "250"}}),
            Tx_Row("20", "1, 2,,3", {{"DataChange", "Y"}, {"OnTimer", "Y"}, {"SendTimer", "later"}}),
        })},
        {"Modbus_Write_Req.xml", Table_Xml("ModbusWriteRequest", {
            Write_Req("Holding Register", "3", "[1,2][3,4]", {{"OnChange", "Y"}}),
            Write_Req("Holding Register", "1", " junk [ 7 , 8 ] ", {{"OnCMD", "Y"}}),
            Write_Req("Coil Status", "1", "[9,1]", {{"OnChange", "y"}}),
            Write_Req("Input Status", "2", "[10,9][11,8][12,7]"),
        })},
        {"Modbus_Read_Req.xml", Table_Xml("ModbusWriteRequest", {
            Read_Req("Input Register", "2", "[1,2][x,4][5,6]"),
            Read_Req("holding register ", "3", "[1,2][2001,4][5,6]"),
        })},
    };
}
} // namespace

// With no project files only the header is built: bank1.bin is 4096 bytes and bank2.bin is empty.
// The four table addresses at 48, 56, 64 and 72 all point at 0x50000 because every table is empty.
TEST(KalvoImage, WithoutFilesTheHeaderAndAnEmptyTableFile)
{
    const Compiled c = Compile_Files(MODEL_KALVO, {});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    EXPECT_EQ(c.Names(), (QStringList{"bank1.bin", "bank2.bin"}));
    const QByteArray b = c.File("bank1.bin");
    ASSERT_EQ(b.size(), 4096);
    EXPECT_TRUE(c.File("bank2.bin").isEmpty());
    // Offsets 0 and 84 carry the same value in every case of these tests; both follow
    // J1939_BAUDRATE, and both are 1000000 when there is no ParGen.xml.
    EXPECT_EQ(U32_At(b, 0), 1000000u);
    EXPECT_EQ(U32_At(b, 84), 1000000u);
    EXPECT_EQ(U32_At(b, 16), 9600u);
    EXPECT_EQ(U32_At(b, 24), 1000u);
    EXPECT_EQ(U32_At(b, 28), 100u);
    for (int off : {4, 8, 12, 20, 32, 36, 40, 44, 52, 60, 68, 76, 80})
        EXPECT_EQ(U32_At(b, off), 0u) << off;
    for (int off : {48, 56, 64, 72})
        EXPECT_EQ(U32_At(b, off), 0x50000u) << off;
    EXPECT_EQ(b.mid(88, 2044 - 88), QByteArray(2044 - 88, '\0'));
    EXPECT_EQ(U32_At(b, 2044), Sum_Of_Header(b));
    // Nothing is written into the default-values area, so it keeps 0xFF in every byte.
    EXPECT_EQ(b.mid(DEF), QByteArray(2048, '\xFF'));
}

// Each case overrides at most one element and reads one header word. Codes are mapped, not copied:
// J1939_BAUDRATE 4 gives 125000 and MODBUS_MASTER_BAUDRATE 4 gives 19200. Parity 1 gives 3 while 2
// gives 2, stop bits 1 gives 2, and J1939_TIMEOUT 2 gives 2000.
TEST(KalvoImage, GeneralParameters)
{
    struct Case {
        QMap<QString, QString> set;
        int offset;
        uint32_t expected;
    };
    // A text that is no number falls back to a default that differs from the value written without
    // ParGen.xml. J1939_BAUDRATE gives 250000 against 1000000, and the Modbus baud rate gives
    // 115200 against 9600. J1939_PEER_TO_PEER "Y" gives 0, since only a number sets it.
    const Case cases[] = {
        {{}, 0, 125000u},
        {{}, 84, 125000u},
        {{}, 4, 2000u},
        {{}, 12, 77u},
        {{}, 16, 19200u},
        {{}, 20, 3u},
        {{{"MODBUS_MASTER_PARITY", "2"}}, 20, 2u},
        {{}, 32, 2u},
        {{{"MODBUS_MASTER_STOPBITS", "0"}}, 32, 0u},
        {{}, 24, 300u},
        {{}, 28, 30u},
        {{{"J1939_PEER_TO_PEER", "1"}}, 8, 1u},
        {{{"J1939_PEER_TO_PEER", "Y"}}, 8, 0u},
        // Elements that are no numbers give their defaults.
        {{{"J1939_BAUDRATE", "fast"}}, 84, 250000u},
        {{{"J1939_TIMEOUT", ""}}, 4, 5000u},
        {{{"J1939_Device_ID", "me"}}, 12, 1u},
        {{{"MODBUS_MASTER_BAUDRATE", "x"}}, 16, 115200u},
        {{{"MODBUS_MASTER_TimeOut", "x"}}, 24, 1000u},
        {{{"MODBUS_MASTER_CyclicDelay", "x"}}, 28, 100u},
    };
    // Each case is a fresh compile of ParGen.xml alone, so one override never carries into the
    // next case.
    for (const Case& k : cases) {
        const Compiled c = Compile_Files(MODEL_KALVO, {{"ParGen.xml", Par_Gen_Xml(Kalvo_Par_Gen(k.set))}});
        ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
        EXPECT_EQ(U32_At(c.File("bank1.bin"), k.offset), k.expected) << k.offset;
    }
}

// Words 44 and 52 count receive and transmit rows. 56 and 64 point past three 32-byte receive
// entries (96) and three transmit entries (192). 76 and 80 sum each direction's byte counts, an
// empty count counting as 8: 4 + 8 + 12 = 24 and 8 + 3 + 20 = 31.
TEST(KalvoImage, FrameEntriesAndDefaultValues)
{
    const Compiled c = Compile_Files(MODEL_KALVO, Kalvo_Project(Kalvo_Par_Gen()));
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray h = c.File("bank1.bin");
    const QByteArray b = c.File("bank2.bin");
    EXPECT_EQ(U32_At(h, 44), 3u);
    EXPECT_EQ(U32_At(h, 52), 3u);
    EXPECT_EQ(U32_At(h, 56), 0x50000u + 96);
    EXPECT_EQ(U32_At(h, 64), 0x50000u + 192);
    EXPECT_EQ(U32_At(h, 76), 4u + 8 + 12);
    EXPECT_EQ(U32_At(h, 80), 8u + 3 + 20);

    // Receive: start 2 / 4 bytes, then an empty count giving 0 / 8; offsets 0, 4, 12.
    EXPECT_EQ(U32_At(b, 0), 0x00FEEE21u);
    // Receive identifier at 0: PGN 65262 = 0xFEEE shifted left 8, plus source 0x21, gives
    // 0x00FEEE21. Row 1, with CancelData "Y", holds 0xFFFFFFFF at +4 and 2000 at +8; row 2's "y"
    // leaves +8 at 0.
    EXPECT_EQ(U32_At(b, 4), 0xFFFFFFFFu);
    EXPECT_EQ(U32_At(b, 8), 2000u);
    // Words at +12, +14 and +16 are data offset, start byte and count. Offsets run as the sum of
    // the earlier counts: 0, then 4, then 4 + 8 = 12.
    EXPECT_EQ(U16_At(b, 12), 0u);
    EXPECT_EQ(U16_At(b, 14), 2u);
    EXPECT_EQ(U16_At(b, 16), 4u);
    EXPECT_EQ(U16_At(b, 28), 0u);
    EXPECT_EQ(U16_At(b, 30), 0u);
    // Second row: PGN 61444 = 0xF004 from source 3 gives 0x00F00403. Its empty start and count
    // become 0 and 8.
    EXPECT_EQ(U32_At(b, 32), 0x00F00403u);
    EXPECT_EQ(U32_At(b, 32 + 8), 0u); // "y" is not exactly "Y"
    EXPECT_EQ(U16_At(b, 32 + 12), 4u);
    EXPECT_EQ(U16_At(b, 32 + 14), 0u);
    EXPECT_EQ(U16_At(b, 32 + 16), 8u);
    // DataPage 1 sets bit 24, giving 0x01FEEE21. TransportProtocol "Y" shows as 1 at +28, and
    // bytes 18 to 27 stay zero.
    EXPECT_EQ(U32_At(b, 64), 0x01FEEE21u);
    EXPECT_EQ(U16_At(b, 64 + 12), 12u);
    EXPECT_EQ(U16_At(b, 64 + 14), 5u);
    EXPECT_EQ(U16_At(b, 64 + 16), 12u);
    EXPECT_EQ(U16_At(b, 64 + 28), 1u);
    EXPECT_EQ(b.mid(64 + 18, 10), QByteArray(10, '\0'));

    // Transmit entries follow the receive entries.
    const int tx = 96;
    // Priority 6 shifted left 26 is 0x18000000; adding PGN 0xFF00 shifted left 8 and source 1
    // gives 0x18FF0001.
    EXPECT_EQ(U32_At(b, tx), 0x18FF0001u);
    EXPECT_EQ(U32_At(b, tx + 4), 0u);
    EXPECT_EQ(U32_At(b, tx + 8), 0xFFFFFFFFu);
    EXPECT_EQ(U16_At(b, tx + 16), 8u);
    EXPECT_EQ(U16_At(b, tx + 28), 0u);
    EXPECT_EQ(U8_At(b, tx + 30), 0x01u);
    // SendTimer 250 is stored at +4. The data offset at +12 is 8 after the first frame's eight
    // bytes, and 11 for the third frame, after 8 + 3.
    EXPECT_EQ(U32_At(b, tx + 32 + 4), 250u);
    EXPECT_EQ(U16_At(b, tx + 32 + 12), 8u);
    EXPECT_EQ(U8_At(b, tx + 32 + 30), 0x51u);
    EXPECT_EQ(U32_At(b, tx + 64 + 4), 0u); // period no number: 0, flag kept
    EXPECT_EQ(U16_At(b, tx + 64 + 12), 11u);
    EXPECT_EQ(U16_At(b, tx + 64 + 16), 20u);
    EXPECT_EQ(U16_At(b, tx + 64 + 28), 1u);
    EXPECT_EQ(U8_At(b, tx + 64 + 30), 0x31u);

    // Default values: only the second frame's list fits its byte count.
    EXPECT_EQ(h.mid(DEF, 8), QByteArray(8, '\xFF'));
    // Default values sit at their frame's data offset inside the area. The first frame's 8 bytes
    // stay 0xFF because its list is empty, and the second frame's three values land at 2048 + 8.
    // The third frame's "1, 2,,3" has three values for a 20-byte frame, so it is left out.
    EXPECT_EQ(h.mid(DEF + 8, 3), QByteArray::fromHex("0a141e"));
    EXPECT_EQ(h.mid(DEF + 11), QByteArray(2048 - 11, '\xFF'));
    EXPECT_EQ(U32_At(h, 2044), Sum_Of_Header(h)); // the area is not summed
}

// Parse_Default_Values returns exactly n bytes or nothing. Values may be decimal, or hexadecimal
// with 0x or $; blanks around them are allowed, and empty items between commas are skipped. Too
// few or too many values, one above 255, or one that is no number all give an empty array.
TEST(KalvoImage, DefaultValueTexts)
{
    struct Case {
        QString text;
        int n;
        QByteArray expected;
    };
    const Case cases[] = {
        {"10,20,30", 3, QByteArray::fromHex("0a141e")},
        {"1, 2,,3", 3, QByteArray::fromHex("010203")},
        {"0x10,$11, 255", 3, QByteArray::fromHex("1011ff")},
        {"10,20", 3, {}},
        {"10,300,30", 3, {}},
        {"10,x,30", 3, {}},
        {"1,2,3,4", 3, {}},
        {"", 0, {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Parse_Default_Values(k.text, k.n), k.expected) << k.text.toStdString();
}

// Requests are 20-byte entries after the six 32-byte frames: writes first, then reads, then one
// 4-byte map entry per point. The size check adds the NPoints 3 + 1 + 1 + 2 + 2 + 3 = 12, so each
// request takes 4 × NPoint bytes however many pairs its text yields.
TEST(KalvoImage, RequestsAndTheirMaps)
{
    const Compiled c = Compile_Files(MODEL_KALVO, Kalvo_Project(Kalvo_Par_Gen()));
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray h = c.File("bank1.bin");
    const QByteArray b = c.File("bank2.bin");
    const int wr = 192, rd = wr + 4 * 20, map = rd + 2 * 20;
    const uint32_t base = 0x50000;
    // Words 60 and 68 count write and read requests. 72 points at the first read entry, 0x50000 +
    // 192 + 4 × 20.
    EXPECT_EQ(U32_At(h, 60), 4u);
    EXPECT_EQ(U32_At(h, 68), 2u);
    EXPECT_EQ(U32_At(h, 72), base + rd);
    ASSERT_EQ(b.size(), map + 4 * (3 + 1 + 1 + 2 + 2 + 3));

    struct Req {
        uint32_t map_address, slave, code, npoint, flags;
    };
    // Map addresses advance by 4 × NPoint of the request before: 12, 16, 20, 28, 36. Codes are
    // Modbus function codes chosen from Type and NPoint: a holding register writes with 16 for
    // three points and 6 for one, a coil with 5, the input-status row with 15. Both reads get 4.
    // OnChange "Y" gives flag 1, OnCMD "Y" gives 2, and lowercase "y" sets nothing.
    const Req reqs[] = {
        {base + map, 2, 16, 3, 1},
        {base + map + 12, 2, 6, 1, 2},
        {base + map + 16, 2, 5, 1, 0},
        {base + map + 20, 2, 15, 2, 0},
        {base + map + 28, 5, 4, 2, 0},
        {base + map + 36, 5, 4, 3, 0}, // "holding register " is not trimmed: any other text
    };
    for (int i = 0; i < 6; ++i) {
        const int e = wr + 20 * i;
        EXPECT_EQ(U32_At(b, e + 0), reqs[i].map_address) << i;
        EXPECT_EQ(U8_At(b, e + 4), reqs[i].slave) << i;
        EXPECT_EQ(U8_At(b, e + 5), reqs[i].code) << i;
        EXPECT_EQ(U16_At(b, e + 6), i < 4 ? 300u : 40u) << i;
        EXPECT_EQ(U16_At(b, e + 8), reqs[i].npoint) << i;
        EXPECT_EQ(U8_At(b, e + 10), reqs[i].flags) << i;
        EXPECT_EQ(U8_At(b, e + 11), 0u) << i;
        EXPECT_EQ(U32_At(b, e + 12), i < 4 ? 50u : 1000u) << i;
        EXPECT_EQ(U32_At(b, e + 16), i < 4 ? 3u : 9u) << i;
    }

    // Twelve entries, one per point in request order. A skipped pair leaves its slot to the next
    // pair, and points no pair fills stay 0, 0.
    const uint32_t entries[][2] = {
        {1, 2}, {3, 4}, {0, 0},   // register, padded
        {7, 8},                   // text before "[" and blanks are skipped
        {9, 1},                   // coil
        {11, 8}, {12, 7},         // status: [10,9] has no bit 1..8
        {1, 2}, {0, 0},           // the malformed [x,4] ends the text
        {1, 2}, {5, 6}, {0, 0},   // the out-of-range pair is skipped
    };
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(U16_At(b, map + 4 * i), entries[i][0]) << i;
        EXPECT_EQ(U16_At(b, map + 4 * i + 2), entries[i][1]) << i;
    }
}

// Parse_Regs_Status_Map appends exactly n entries and returns the address moved on by 4 × n.
// Register pairs need both values in 0 to 2000; status pairs need a low value from 1 to 8. Text
// before a "[" and blanks inside are skipped, and an out-of-range pair is dropped for the next
// one. An unclosed or malformed pair ends the text, and pairs past n are ignored.
TEST(KalvoImage, MapTexts)
{
    struct Case {
        QString text;
        int n;
        bool register_kind;
        std::vector<uint32_t> expected; // HiByte, LoByte pairs
    };
    const Case cases[] = {
        {"[1,2][3,4]", 3, true, {1, 2, 3, 4, 0, 0}},
        {"[1,2][3,4][5,6]", 2, true, {1, 2, 3, 4}},
        {"[1,2][x,4][5,6]", 3, true, {1, 2, 0, 0, 0, 0}},
        {"[1,2][2001,4][5,6]", 3, true, {1, 2, 5, 6, 0, 0}},
        {"[0,0][2000,2000]", 2, true, {0, 0, 2000, 2000}},
        {"[10,9][10,8]", 2, false, {10, 8, 0, 0}},
        {"[5,0][0,1]", 1, false, {0, 1}},
        {"[1,2", 1, true, {0, 0}},
        {"[-1,2][3,4]", 2, true, {0, 0, 0, 0}},
        {"[-2,2][3,4]", 2, true, {3, 4, 0, 0}},
        {"  [ 1 , 2 ]  [3,4] tail", 2, true, {1, 2, 3, 4}},
        {"", 2, true, {0, 0, 0, 0}},
        {"[1,2]", 0, true, {}},
    };
    for (const Case& k : cases) {
        // The leading {99, 99} shows that the call appends after entries already there and never
        // clears or rewrites them.
        std::vector<Reg_Status_Def> entries = {{99, 99}}; // entries already there stay
        EXPECT_EQ(Parse_Regs_Status_Map(k.text, k.n, 0x50100, entries, k.register_kind), 0x50100u + 4u * k.n)
            << k.text.toStdString();
        ASSERT_EQ(entries.size(), 1u + k.n) << k.text.toStdString();
        EXPECT_EQ(entries[0].HiByte, 99u);
        for (int i = 0; i < k.n; ++i) {
            EXPECT_EQ(entries[1 + i].HiByte, k.expected[2 * i]) << k.text.toStdString() << " " << i;
            EXPECT_EQ(entries[1 + i].LoByte, k.expected[2 * i + 1]) << k.text.toStdString() << " " << i;
        }
    }
}

// With peer-to-peer on, receive identifiers lose their source byte: 65262 gives 0x00FEEE00 and
// 65263 gives 0x00FEEF00. The second row has no SourceAddress, StartByte or NumBytes and still
// compiles. With only two receive rows, transmit entries start at 64.
TEST(KalvoImage, PeerToPeerLeavesTheReceiveSourceOut)
{
    QMap<QString, QString> files = Kalvo_Project(Kalvo_Par_Gen({{"J1939_PEER_TO_PEER", "1"}}));
    files["J1939_Receive.xml"] = Table_Xml("ReceiveJ1939", {
        Rx_Row("", ""),
        {{"DataPage", "0"}, {"PGN", "65263"}, {"TransportProtocol", "N"}, {"CancelData", "N"}},
    });
    const Compiled c = Compile_Files(MODEL_KALVO, files);
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank2.bin");
    EXPECT_EQ(U32_At(b, 0), 0x00FEEE00u);
    EXPECT_EQ(U32_At(b, 32), 0x00FEEF00u);
    EXPECT_EQ(U32_At(b, 64), 0x18FF0001u); // the first transmit entry keeps its source
}

// Each set below breaks one limit. 1021 reads plus the four writes make 1025 requests. 400 reads
// of 65535 points plus the writes' 7 make 26214007 points; 192 frame bytes + 404 × 20 request
// bytes + 4 × 26214007 map bytes give 104864300. Transmit offsets 0, 1020 and 2040 put the 9-byte
// list's end at 2049.
TEST(KalvoImage, FailuresStopTheCompile)
{
    QList<Attrs> reads;
    for (int i = 0; i < 1021; ++i)
        reads.append(Read_Req("Holding Register", "1", "[1,2]"));
    QList<Attrs> huge;
    for (int i = 0; i < 400; ++i)
        huge.append(Read_Req("Holding Register", "65535", "[1,2]"));
    QList<Attrs> long_frames;
    for (int i = 0; i < 2; ++i)
        long_frames.append(Tx_Row("1020", ""));
    long_frames.append(Tx_Row("9", "1,2,3,4,5,6,7,8,9"));

    struct Case {
        const char* what;
        QString file, xml, message;
    };
    // A missing Type, PGN, Priority or Regs_Status_Map gives a row message. A missing or
    // non-numeric NPoint or SlaveID passes the conversion failure's own text through.
    const Case cases[] = {
        {"map text missing", "Modbus_Read_Req.xml",
         Table_Xml("ModbusWriteRequest", {{{"SlaveID", "1"}, {"Type", "Coil Status"}, {"Address", "0"}, {"NPoint", "1"},
                                           {"PollTime", "1"}, {"MaxError", "0"}}}),
         "Row 1 of the file \"Modbus_Read_Req.xml\" has no attribute \"Regs_Status_Map\""},
        {"slave id no number", "Modbus_Write_Req.xml",
         Table_Xml("ModbusWriteRequest", {Write_Req("Coil Status", "1", "[1,1]", {{"SlaveID", "one"}})}),
         "Could not convert variant of type (String) into type (Integer)"},
        {"npoint missing", "Modbus_Read_Req.xml",
         Table_Xml("ModbusWriteRequest", {{{"SlaveID", "1"}, {"Type", "Coil Status"}, {"Address", "0"}}}),
         "Could not convert variant of type (Null) into type (Integer)"},
        {"type missing", "Modbus_Write_Req.xml",
         Table_Xml("ModbusWriteRequest", {{{"SlaveID", "1"}, {"Address", "0"}, {"NPoint", "1"}}}),
         "Row 1 of the file \"Modbus_Write_Req.xml\" has no attribute \"Type\""},
        {"receive without PGN", "J1939_Receive.xml", Table_Xml("ReceiveJ1939", {{{"DataPage", "0"}, {"SourceAddress", "1"}}}),
         "Row 1 of the file \"J1939_Receive.xml\" has no attribute \"PGN\""},
        {"transmit without priority", "J1939_Transmit.xml",
         Table_Xml("TransmitJ1939", {{{"DataPage", "0"}, {"PGN", "1"}, {"SourceAddress", "1"}}}),
         "Row 1 of the file \"J1939_Transmit.xml\" has no attribute \"Priority\""},
        {"too many requests", "Modbus_Read_Req.xml", Table_Xml("ModbusWriteRequest", reads),
         "The file \"Modbus_Read_Req.xml\" has 1021 rows; with the 4 write requests, the request table holds at most 1024"},
        {"maps beyond bank2.bin", "Modbus_Read_Req.xml", Table_Xml("ModbusWriteRequest", huge),
         "The files \"Modbus_Write_Req.xml\" and \"Modbus_Read_Req.xml\" map 26214007 points; with them bank2.bin would "
         "have 104864300 bytes, and it holds at most 100000"},
        {"default values beyond the area", "J1939_Transmit.xml", Table_Xml("TransmitJ1939", long_frames),
         "Row 3 of the file \"J1939_Transmit.xml\": its default values would end after byte 2049; the default-values "
         "area holds 2048 bytes"},
    };
    for (const Case& k : cases) {
        QMap<QString, QString> files = Kalvo_Project(Kalvo_Par_Gen());
        // Only one file is replaced in an otherwise valid project, so the message can come from
        // that file alone.
        files[k.file] = k.xml;
        const Compiled c = Compile_Files(MODEL_KALVO, files);
        EXPECT_FALSE(c.out.ok) << k.what;
        EXPECT_EQ(c.out.error, k.message) << k.what;
        // A failed compile returns no images at all, not a partial set.
        EXPECT_TRUE(c.out.files.isEmpty()) << k.what;
    }

    // Exactly filling the default-values area is fine, as are 1024 requests in all.
    QMap<QString, QString> files = Kalvo_Project(Kalvo_Par_Gen());
    // 1020 + 1020 + 8 = 2048 fills the area to its last byte, which is why right(8) of bank1.bin
    // holds the third frame's values. With the last read removed, the requests total 1020 + 4 =
    // 1024.
    long_frames.last() = Tx_Row("8", "1,2,3,4,5,6,7,8");
    files["J1939_Transmit.xml"] = Table_Xml("TransmitJ1939", long_frames);
    reads.removeLast();
    files["Modbus_Read_Req.xml"] = Table_Xml("ModbusWriteRequest", reads);
    const Compiled c = Compile_Files(MODEL_KALVO, files);
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    EXPECT_EQ(c.File("bank1.bin").right(8), QByteArray::fromHex("0102030405060708"));
    EXPECT_EQ(U32_At(c.File("bank1.bin"), 68), 1020u);
}

TEST(KalvoImage, ADeclarationBeforeTheRootsChangesNoImage)
{
    Expect_Same_Images_With_Prolog(MODEL_KALVO, Kalvo_Project(Kalvo_Par_Gen()));
}
