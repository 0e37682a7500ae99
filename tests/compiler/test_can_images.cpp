// The J1939 / CAN images: Garvo (CAN frame table, Par_CAN_Family header at 0x4000, packed
// J1939 entries), Quibbo (the header alone) and Cobrin (CAN table, fixed J1939 tables,
// Par_Cobrin header), checked at chosen offsets.

#include "compiler/Compile_Bank.h"
#include "compiler/core/record_layout.h"
#include "compiler/records/can_family_j1939.h"
#include "compiler/records/can_frame_rec.h"
#include "compiler/records/canopen_tables.h"
#include "compiler/records/par_can_family.h"
#include "compiler/records/par_cobrin.h"
#include "shell/bank_steps.h"
#include "state/UComon.h"
#include "tests/compiler/support/compile_fixtures.h"
#include "tests/compiler/support/compile_run.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
constexpr int CAN_TX = 256 * 32;         // the first transmit entry of the CAN table
// Garvo's header and J1939 area, and Cobrin's J1939 receive, transmit and header areas, as byte
// offsets into bank.bin.
constexpr int GARVO_HDR = 0x4000;
constexpr int GARVO_J1939 = 0x4800;
constexpr int COBRIN_RX = 0x4000, COBRIN_TX = 0x6000, COBRIN_HDR = 0x8000;

// The same 2044-byte sum as Header_Sum_At, but it reads bytes without a bounds check, so pos +
// 2044 must lie inside the image; the sum wraps modulo 2^32.
uint32_t Sum_Of_Header(const QByteArray& image, int pos)
{
    uint32_t s = 0;
    for (int i = 0; i < 2044; ++i)
        s += static_cast<uint8_t>(image[pos + i]);
    return s;
}

// Byte1 to Byte8 are always written; slots past the given list become empty attributes, not
// missing ones. A one-item list, for example, gives Byte2 to Byte8 empty.
Attrs Can_Rx(const QString& id, const QString& type, const QString& dim, const QStringList& bytes, const QString& timeout)
{
    Attrs a = {{"Cob-ID", id}, {"Type", type}, {"Dimension", dim}};
    for (int k = 0; k < 8; ++k)
        a.append(QPair<QString, QString>(QStringLiteral("Byte%1").arg(k + 1), k < bytes.size() ? bytes[k] : QString()));
    a.append(QPair<QString, QString>("TimeOut", timeout));
    a.append(QPair<QString, QString>("Mnemonic", ""));
    return a;
}

// The same Byte1 to Byte8 filling as Can_Rx, followed by the transmit timing attributes.
Attrs Can_Tx(const QString& id, const QString& type, const QString& dim, const QStringList& bytes, const QString& change,
             const QString& time, const QString& time_ms)
{
    Attrs a = {{"Cob-ID", id}, {"Type", type}, {"Dimension", dim}};
    for (int k = 0; k < 8; ++k)
        a.append(QPair<QString, QString>(QStringLiteral("Byte%1").arg(k + 1), k < bytes.size() ? bytes[k] : QString()));
    a.append(QPair<QString, QString>("DataChange", change));
    a.append(QPair<QString, QString>("Time", time));
    a.append(QPair<QString, QString>("Time_ms", time_ms));
    a.append(QPair<QString, QString>("Mnemonic", ""));
    return a;
}

// Removes only the first attribute of that name, and a missing name leaves a unchanged; a is taken
// by value, so the caller's list is not touched.
Attrs Without(Attrs a, const QString& name)
{
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].first == name) {
            a.removeAt(i);
            break;
        }
    }
    return a;
}

// A J1939 receive row with source 0x10, start byte 1 and on-request time 200 fixed; only pgn, tp
// and num vary.
Attrs Rx(const QString& pgn, const QString& tp, const QString& num)
{
    return {{"DataPage", "0"}, {"PGN", pgn}, {"SourceAddress", "0x10"}, {"TransportProtocol", tp}, {"StartByte", "1"},
            {"NumBytes", num}, {"CancelData", "N"}, {"OnRequest", "Y"}, {"OnReq_Time", "200"}, {"Mnemonic", ""}};
}

Attrs Tx(const QString& pgn, const QString& num)
{
    Attrs a = {{"Priority", "6"}, {"DataPage", "0"}, {"PGN", pgn}, {"SourceAddress", "0x21"}, {"NumByte", num},
               {"OnRequest", "N"}, {"DataChange", "Y"}, {"OnTimer", "Y"}, {"OnTimer_Time", "250"}, {"Mnemonic", ""}};
    // A null num drops NumByte entirely, while an empty string still writes NumByte as an empty
    // attribute.
    return num.isNull() ? Without(a, "NumByte") : a;
}

// Three receive rows for Expect_Can_Table: one with Dimension 2 and later bytes that are never
// read, one using all eight bytes, and one with a $ identifier and no Type.
QString Can_Receive_File()
{
    return Table_Xml("Receive_CAN", {
        Can_Rx("0x18FEF100", "2.0B (29bits)", "2", {"10", "11", "x", "", "7", "7", "7", "7"}, "500"),
        Can_Rx("0x7FF", "2.0b (29bits)", "8", {"0", "1", "2", "3", "4", "5", "6", "1999"}, "0"), // case counts
        Without(Can_Rx("$123", "", "1", {"300"}, "100000000"), "Type"),                          // no Type
    });
}

// Two transmit rows: a 29-bit identifier with a lower-case y for Time, and an 11-bit one.
QString Can_Transmit_File()
{
    return Table_Xml("Transmit_CAN", {
        Can_Tx("0x1FFFFFFF", "2.0B (29bits)", "3", {"20", "21", "22"}, "Y", "y", "1000"),
        Can_Tx("5", "2.0A (11bits)", "1", {"0"}, "N", "N", "abc"), // a Time_ms that is no number gives 0
    });
}

// Five elements used by Garvo and, through Cobrin_Par_Gen, by Cobrin; set replaces values of
// listed names only.
Attrs Garvo_Par_Gen(const QMap<QString, QString>& set = {})
{
    Attrs a = {{"J1939_BAUDRATE", "10"}, {"J1939_TIMEOUT", "2"}, {"J1939_PEER_TO_PEER", "1"},
               {"J1939_Device_ID", "0x33"}, {"CAN_Baudrate", "3"}};
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

// Garvo's five elements followed by thirteen ETHERNET_ elements, so ETHERNET_EN_GAT is fifth from
// the end, which is the position GatewayAndBadElements removes; set is applied to both parts.
Attrs Cobrin_Par_Gen(const QMap<QString, QString>& set = {})
{
    Attrs a = Garvo_Par_Gen();
    const Attrs eth = {{"ETHERNET_IP1", "10"}, {"ETHERNET_IP2", "1"}, {"ETHERNET_IP3", "2"}, {"ETHERNET_IP4", "300"},
                       {"ETHERNET_SM1", "255"}, {"ETHERNET_SM2", "255"}, {"ETHERNET_SM3", "0"}, {"ETHERNET_SM4", "0"},
                       {"ETHERNET_EN_GAT", "1"}, {"ETHERNET_GAT1", "10"}, {"ETHERNET_GAT2", "1"}, {"ETHERNET_GAT3", "2"},
                       {"ETHERNET_GAT4", "254"}};
    a.append(eth);
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

// The CAN frame table's checks, shared by Garvo and Cobrin (both lay it at image offset 0).
void Expect_Can_Table(const QByteArray& b)
{
    // Receive entry 0: identifier with bit 31, time-out, length, positions 10, 11 and six -1.
    EXPECT_EQ(U32_At(b, 0), 0x98FEF100u);
    EXPECT_EQ(U32_At(b, 4), 0u);
    EXPECT_EQ(U32_At(b, 8), 500u);
    EXPECT_EQ(U8_At(b, 13), 0u);
    EXPECT_EQ(U8_At(b, 14), 2u);
    EXPECT_EQ(U16_At(b, 16), 10u);
    EXPECT_EQ(U16_At(b, 18), 11u);
    // Dimension 2 limits the row to two positions, so Byte3 "x" and the 7s in Byte5 to Byte8 are
    // never read and every later slot keeps 0xFFFF.
    for (int k = 2; k < 8; ++k)
        EXPECT_EQ(U16_At(b, 16 + 2 * k), 0xFFFFu) << k;
    // Entry 1: a Type that differs in case leaves bit 31 clear; all eight positions used.
    EXPECT_EQ(U32_At(b, 32), 0x7FFu);
    EXPECT_EQ(U8_At(b, 32 + 14), 8u);
    // Byte8 "1999" is stored as given in the last slot, 16 + 2 * 7 bytes into the entry.
    EXPECT_EQ(U16_At(b, 32 + 30), 1999u);
    // Entry 2: no Type attribute; "$123"; the longest time-out.
    EXPECT_EQ(U32_At(b, 64), 0x123u);
    // Dimension 1: only Byte1 "300" is used.
    EXPECT_EQ(U16_At(b, 64 + 16), 300u);
    EXPECT_EQ(U16_At(b, 64 + 18), 0xFFFFu);
    EXPECT_EQ(U32_At(b, 64 + 8), 100000000u);
    // Entry 3 and the last receive entry stay cleared.
    EXPECT_EQ(b.mid(96, 32), QByteArray(16, '\0') + QByteArray(16, '\xFF'));
    EXPECT_EQ(b.mid(255 * 32, 32), QByteArray(16, '\0') + QByteArray(16, '\xFF'));

    // Transmit entries from 256: identifier, period, flags at 13, length, positions.
    EXPECT_EQ(U32_At(b, CAN_TX), 0x9FFFFFFFu);
    EXPECT_EQ(U32_At(b, CAN_TX + 4), 1000u);
    EXPECT_EQ(U32_At(b, CAN_TX + 8), 0u);
    EXPECT_EQ(U8_At(b, CAN_TX + 13), 6u); // data change and time ("y")
    EXPECT_EQ(U8_At(b, CAN_TX + 14), 3u);
    // Byte3 "22" sits in the third slot at 16 + 2 * 2, and the fourth slot stays 0xFFFF because
    // Dimension is 3.
    EXPECT_EQ(U16_At(b, CAN_TX + 20), 22u);
    EXPECT_EQ(U16_At(b, CAN_TX + 22), 0xFFFFu);
    EXPECT_EQ(U32_At(b, CAN_TX + 32), 5u);
    // The second transmit row's Time_ms "abc" gives period 0, and DataChange N with Time N leave
    // its flag byte at 0.
    EXPECT_EQ(U32_At(b, CAN_TX + 36), 0u);
    EXPECT_EQ(U8_At(b, CAN_TX + 32 + 13), 0u);
    // The last of the transmit entries, index 511, stays cleared.
    EXPECT_EQ(b.mid(511 * 32, 32), QByteArray(16, '\0') + QByteArray(16, '\xFF'));
}
} // namespace

TEST(GarvoImage, CanTableHeaderAndJ1939Entries)
{
    const Compiled c = Compile_Files(MODEL_GARVO, {
        {"ParGen.xml", Par_Gen_Xml(Garvo_Par_Gen())},
        {"CAN_Define_Receive.xml", Can_Receive_File()},
        {"CAN_Define_Transmit.xml", Can_Transmit_File()},
        {"J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", {Rx("0xFEF1", "N", "40"), Rx("0xFEF2", "Y", "20"), Rx("0xFEF3", "N", "")})},
        {"J1939_Transmit.xml", Table_Xml("ReceiveNMEA2000", {Tx("0xFF00", "8"), Tx("0xFF01", "8")})},
    });
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    ASSERT_EQ(c.Names(), QStringList{"bank.bin"});
    const QByteArray b = c.File("bank.bin");
    // The CAN table and the header fill 0x4800 bytes; three 16-byte receive entries end at 0x4830,
    // and two 12-byte transmit entries follow.
    ASSERT_EQ(b.size(), 0x4830 + 2 * 12);
    Expect_Can_Table(b);

    // Header at 0x4000.
    const int h = GARVO_HDR;
    EXPECT_EQ(U32_At(b, h + 0), 750000u); // index 10 of the extended table
    EXPECT_EQ(U32_At(b, h + 4), 2000u);
    EXPECT_EQ(U32_At(b, h + 8), 1u);
    EXPECT_EQ(U32_At(b, h + 12), 0x33u);
    EXPECT_EQ(U32_At(b, h + 16), 10u);    // not Garvo's: reset value
    EXPECT_EQ(U32_At(b, h + 20), 62500u); // CAN bit rate index 3
    // From h + 40 the header holds count and address pairs of 8 bytes. The addresses are image
    // offsets plus 0x64000, so 0x68800 is the J1939 receive area at 0x4800 and 0x68830 is the
    // transmit entries at 0x4830.
    EXPECT_EQ(U32_At(b, h + 40), 3u);
    EXPECT_EQ(U32_At(b, h + 44), 0x68800u);
    EXPECT_EQ(U32_At(b, h + 48), 2u);
    EXPECT_EQ(U32_At(b, h + 52), 0x68830u);
    // The five unused pairs hold count 0 and address 2048.
    for (int t = 2; t < 7; ++t) {
        EXPECT_EQ(U32_At(b, h + 40 + 8 * t), 0u);
        EXPECT_EQ(U32_At(b, h + 44 + 8 * t), 2048u);
    }
    EXPECT_EQ(U32_At(b, h + 96), 257u);
    // The CAN tables' pairs: 3 receive rows at 0x64000, the image start, and 2 transmit rows at
    // 0x66000, which is CAN_TX further on.
    EXPECT_EQ(U32_At(b, h + 136), 3u);
    EXPECT_EQ(U32_At(b, h + 140), 0x64000u);
    EXPECT_EQ(U32_At(b, h + 144), 2u);
    EXPECT_EQ(U32_At(b, h + 148), 0x66000u);
    EXPECT_EQ(U32_At(b, h + 160), 0x0CFFC400u);
    // The word at 2044 holds the sum of the 2044 header bytes before it.
    EXPECT_EQ(U32_At(b, h + 2044), Sum_Of_Header(b, h));

    // J1939 receive entries (16 bytes) from 0x4800, data offsets summed from 0.
    int e = GARVO_J1939;
    EXPECT_EQ(U32_At(b, e), 0x00FEF110u);
    EXPECT_EQ(U8_At(b, e + 4), 4u);
    // Entry 0 has TransportProtocol N, so its count is 8 whatever NumBytes 40 says, while entry 1,
    // with Y, keeps its 20.
    EXPECT_EQ(U16_At(b, e + 8), 8u);
    EXPECT_EQ(U32_At(b, e + 12), 200u);
    EXPECT_EQ(U8_At(b, e + 16 + 4), 5u);
    EXPECT_EQ(U16_At(b, e + 16 + 6), 1u);
    EXPECT_EQ(U16_At(b, e + 16 + 8), 20u);
    EXPECT_EQ(U16_At(b, e + 16 + 10), 8u);
    // Data offsets accumulate: 0, then 8, then 8 + 20 = 28.
    EXPECT_EQ(U16_At(b, e + 32 + 10), 28u);
    // Transmit entries (12 bytes) after them.
    e = 0x4830;
    EXPECT_EQ(U32_At(b, e), 0x18FF0021u);
    EXPECT_EQ(U8_At(b, e + 4), 6u);
    // The first transmit entry's data starts at 0 and the second's at 8, after the first entry's 8
    // bytes.
    EXPECT_EQ(U16_At(b, e + 6), 0u);
    EXPECT_EQ(U32_At(b, e + 8), 250u);
    EXPECT_EQ(U16_At(b, e + 12 + 6), 8u);
}

TEST(GarvoImage, EmptyProjectAndBitRates)
{
    // Without any file: the CAN table, the header and no J1939 entries; addresses still device
    // addresses, the reset parameters.
    Compiled c = Compile_Files(MODEL_GARVO, {});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    QByteArray b = c.File("bank.bin");
    // With no J1939 rows the image ends exactly where the J1939 area would begin.
    ASSERT_EQ(b.size(), 0x4800);
    EXPECT_EQ(b.mid(0, 32), QByteArray(16, '\0') + QByteArray(16, '\xFF'));
    EXPECT_EQ(U32_At(b, GARVO_HDR + 0), 250000u);
    EXPECT_EQ(U32_At(b, GARVO_HDR + 20), 250u);
    EXPECT_EQ(U32_At(b, GARVO_HDR + 44), 0x68800u);
    // With no rows both pairs point at the start of the J1939 area.
    EXPECT_EQ(U32_At(b, GARVO_HDR + 52), 0x68800u);
    EXPECT_EQ(U32_At(b, GARVO_HDR + 136), 0u);

    // Bad or missing elements give their defaults: J1939 index 5, CAN index 9.
    c = Compile_Files(MODEL_GARVO, {{"ParGen.xml", Par_Gen_Xml({{"J1939_BAUDRATE", "9"}, {"CAN_Baudrate", "x"}})}});
    ASSERT_TRUE(c.out.ok);
    b = c.File("bank.bin");
    EXPECT_EQ(U32_At(b, GARVO_HDR + 0), 667000u);
    // J1939_TIMEOUT and J1939_Device_ID are absent here and are stored as 0.
    EXPECT_EQ(U32_At(b, GARVO_HDR + 4), 0u);
    EXPECT_EQ(U32_At(b, GARVO_HDR + 12), 0u);
    EXPECT_EQ(U32_At(b, GARVO_HDR + 20), 1000000u);
}

TEST(QuibboImage, HeaderAloneWithCustomIdentifiers)
{
    Compiled c = Compile_Files(MODEL_QUIBBO, {{"ParGen.xml", Par_Gen_Xml({{"J1939_BAUDRATE", "10"}})}});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    ASSERT_EQ(c.Names(), QStringList{"bank.bin"});
    QByteArray b = c.File("bank.bin");
    // Quibbo's image is the 2048-byte header alone, so its fields sit at offset 0.
    ASSERT_EQ(b.size(), 2048);
    EXPECT_EQ(U32_At(b, 0), 250000u); // index 10 is outside Quibbo's table
    EXPECT_EQ(U32_At(b, 20), 1000000u);
    EXPECT_EQ(U32_At(b, 152), 0x5A2u);
    EXPECT_EQ(U32_At(b, 156), 0x4A0u);
    EXPECT_EQ(U32_At(b, 160), 0x8CFFC400u);
    EXPECT_EQ(U32_At(b, 164), 0x8CFFB9C6u);
    EXPECT_EQ(U32_At(b, 168), 0x98FFC7C6u);
    EXPECT_EQ(U32_At(b, 172), 1000u);
    EXPECT_EQ(U32_At(b, 176), 1000u);
    // Quibbo has no tables: all seven count slots from 40 hold 0.
    for (int t = 0; t < 7; ++t)
        EXPECT_EQ(U32_At(b, 40 + 8 * t), 0u);
    EXPECT_EQ(U32_At(b, 2044), Sum_Of_Header(b, 0));

    // The elements as the dialog writes them, hexadecimal included.
    c = Compile_Files(MODEL_QUIBBO, {{"ParGen.xml", Par_Gen_Xml({
        {"J1939_BAUDRATE", "4"}, {"CAN_Baudrate", "3"}, {"CUSTOM_CAN_RX", "0x5A3"}, {"CUSTOM_CAN_TX", "$4A1"},
        {"CUSTOM_J1939_RX", "0x18FEF100"}, {"CUSTOM_J1939_TX1", "abc"}, {"CUSTOM_J1939_TX2", "0x98FFC7C6"},
        {"CUSTOM_CAN_TIMEOUT", "250"}, {"CUSTOM_J1939_TIMEOUT", ""}})}});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    b = c.File("bank.bin");
    EXPECT_EQ(U32_At(b, 0), 125000u);
    EXPECT_EQ(U32_At(b, 20), 62500u);
    EXPECT_EQ(U32_At(b, 152), 0x5A3u);
    // A $ prefix is read as hexadecimal, like 0x.
    EXPECT_EQ(U32_At(b, 156), 0x4A1u);
    // 0x18FEF100 is stored with bit 31 added.
    EXPECT_EQ(U32_At(b, 160), 0x98FEF100u);
    EXPECT_EQ(U32_At(b, 164), 0x8CFFB9C6u); // not a number: the default, with bit 31
    // A value that already has bit 31 set is stored unchanged.
    EXPECT_EQ(U32_At(b, 168), 0x98FFC7C6u);
    EXPECT_EQ(U32_At(b, 172), 250u);
    // An empty CUSTOM_J1939_TIMEOUT falls back to 1000.
    EXPECT_EQ(U32_At(b, 176), 1000u);

    // Without ParGen.xml the same defaults, bit 31 included.
    c = Compile_Files(MODEL_QUIBBO, {});
    ASSERT_TRUE(c.out.ok);
    b = c.File("bank.bin");
    EXPECT_EQ(U32_At(b, 20), 250u);
    EXPECT_EQ(U32_At(b, 160), 0x8CFFC400u);
    EXPECT_EQ(U32_At(b, 164), 0x8CFFB9C6u);
    EXPECT_EQ(U32_At(b, 168), 0x98FFC7C6u);
}

TEST(CobrinImage, WithoutFilesClearedTablesAndResetRecord)
{
    const Compiled c = Compile_Files(MODEL_COBRIN, {});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    ASSERT_EQ(c.Names(), QStringList{"bank.bin"});
    const QByteArray b = c.File("bank.bin");
    ASSERT_EQ(b.size(), 34816);
    // All 512 CAN entries, receive and transmit, keep the cleared pattern of 16 zero bytes
    // followed by 16 0xFF bytes.
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(b.mid(32 * i, 32), QByteArray(16, '\0') + QByteArray(16, '\xFF')) << i;
    // Both J1939 areas, receive from 0x4000 and transmit from 0x6000, are zero up to the header.
    EXPECT_EQ(b.mid(COBRIN_RX, 0x4000), QByteArray(0x4000, '\0'));

    const int h = COBRIN_HDR;
    // The offset, width in bytes and expected value of each reset field; the width selects the
    // reader below.
    struct Field { int offset, width; uint32_t value; };
    const Field fields[] = {
        {0, 4, 250000}, {4, 4, 250000}, {8, 4, 0}, {12, 4, 9600}, {20, 4, 1},
        {40, 1, 192}, {41, 1, 168}, {42, 1, 2}, {43, 1, 205}, {44, 1, 255}, {47, 1, 0},
        {48, 4, 0xFFFFFFFF}, {52, 2, 10000}, {54, 2, 10001}, {56, 2, 10001}, {60, 4, 9600},
        {144, 4, 0}, {148, 4, 0}, {152, 4, 0}, {272, 4, 0x60000}, {276, 4, 0x62000}, {308, 4, 0}, {312, 4, 0},
        {344, 4, 0x64000}, {348, 4, 0x66000}, {352, 4, 0}, {356, 4, 5000},
    };
    for (const Field& f : fields) {
        const uint32_t v = f.width == 1 ? U8_At(b, h + f.offset) : f.width == 2 ? U16_At(b, h + f.offset) : U32_At(b, h + f.offset);
        EXPECT_EQ(v, f.value) << "offset " << f.offset;
    }
    // Every byte after the listed fields, up to the sum, must be zero.
    for (int i = 360; i < 2044; ++i)
        ASSERT_EQ(U8_At(b, h + i), 0u) << i;
    EXPECT_EQ(U32_At(b, h + 2044), Sum_Of_Header(b, h));
}

TEST(CobrinImage, TablesAndParameters)
{
    const Compiled c = Compile_Files(MODEL_COBRIN, {
        {"ParGen.xml", Par_Gen_Xml(Cobrin_Par_Gen())},
        {"CAN_Define_Receive.xml", Can_Receive_File()},
        {"CAN_Define_Transmit.xml", Can_Transmit_File()},
        {"J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", {Rx("0xFEF1", "Y", "12"), Rx("0xFEF2", "N", "")})},
        {"J1939_Transmit.xml", Table_Xml("ReceiveNMEA2000", {Tx("0xFF00", "4"), Tx("0xFF01", QString()), Tx("0xFF02", "2"), Tx("0xFF03", "z")})},
    });
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank.bin");
    ASSERT_EQ(b.size(), 34816);
    Expect_Can_Table(b);

    // J1939 receive entries (32 bytes).
    EXPECT_EQ(U32_At(b, COBRIN_RX), 0x00FEF110u);
    EXPECT_EQ(U8_At(b, COBRIN_RX + 4), 5u);
    EXPECT_EQ(U16_At(b, COBRIN_RX + 6), 1u);
    EXPECT_EQ(U16_At(b, COBRIN_RX + 8), 12u);
    EXPECT_EQ(U32_At(b, COBRIN_RX + 12), 200u);
    // TransportProtocol Y keeps NumBytes 12, so the next entry's data starts at 12.
    EXPECT_EQ(U16_At(b, COBRIN_RX + 32 + 10), 12u);
    // Only two rows were given, so the third entry stays zero.
    EXPECT_EQ(b.mid(COBRIN_RX + 64, 32), QByteArray(32, '\0'));
    // Transmit entries: NumByte 4, missing, 2, not a number give counts 4, 8, 2, 8 and data
    // offsets 0, 4, 12, 14; the timer period at 12.
    const uint32_t counts[] = {4, 8, 2, 8};
    const uint32_t offsets[] = {0, 4, 12, 14};
    for (int i = 0; i < 4; ++i) {
        const int e = COBRIN_TX + 32 * i;
        EXPECT_EQ(U16_At(b, e + 8), counts[i]) << i;
        EXPECT_EQ(U16_At(b, e + 10), offsets[i]) << i;
        EXPECT_EQ(U32_At(b, e + 12), 250u) << i;
        EXPECT_EQ(U32_At(b, e + 16), 0u) << i;
    }
    EXPECT_EQ(U32_At(b, COBRIN_TX), 0x18FF0021u);
    EXPECT_EQ(U8_At(b, COBRIN_TX + 4), 6u);

    const int h = COBRIN_HDR;
    EXPECT_EQ(U32_At(b, h + 0), 250000u); // index 10 is outside Cobrin's table
    EXPECT_EQ(U32_At(b, h + 4), 62500u);
    EXPECT_EQ(b.mid(h + 40, 12), QByteArray::fromHex("0a01022cffff00000a0102fe"));
    EXPECT_EQ(U32_At(b, h + 144), 2u);
    EXPECT_EQ(U32_At(b, h + 148), 4u);
    EXPECT_EQ(U32_At(b, h + 152), 1u);
    // 308 and 312 count the CAN receive and transmit rows (3 and 2), and 144 and 148 count the
    // J1939 ones (2 and 4).
    EXPECT_EQ(U32_At(b, h + 308), 3u);
    EXPECT_EQ(U32_At(b, h + 312), 2u);
    // J1939_Device_ID 0x33 is stored as is, and J1939_TIMEOUT 2 is stored as 2000.
    EXPECT_EQ(U32_At(b, h + 352), 0x33u);
    EXPECT_EQ(U32_At(b, h + 356), 2000u);
    EXPECT_EQ(U32_At(b, h + 2044), Sum_Of_Header(b, h));
}

TEST(CobrinImage, GatewayAndBadElements)
{
    // The gateway is 255.255.255.255 unless ETHERNET_EN_GAT is "1".
    for (const QString& en : {QString("0"), QString("Y")}) {
        const Compiled c = Compile_Files(MODEL_COBRIN, {{"ParGen.xml", Par_Gen_Xml(Cobrin_Par_Gen({{"ETHERNET_EN_GAT", en}}))}});
        ASSERT_TRUE(c.out.ok);
        EXPECT_EQ(U32_At(c.File("bank.bin"), COBRIN_HDR + 48), 0xFFFFFFFFu) << en.toStdString();
    }
    // Every element bad: the Bad element values, each address part on its own.
    Attrs bad = Cobrin_Par_Gen();
    for (auto& e : bad)
        e.second = "bad";
    bad.removeAt(bad.size() - 5); // no ETHERNET_EN_GAT at all
    const Compiled c = Compile_Files(MODEL_COBRIN, {{"ParGen.xml", Par_Gen_Xml(bad)}});
    ASSERT_TRUE(c.out.ok);
    const QByteArray b = c.File("bank.bin");
    // The J1939 and CAN bit rates, the device ID and the time-out each take the value they get
    // when their element is bad.
    EXPECT_EQ(U32_At(b, COBRIN_HDR + 0), 250000u);
    EXPECT_EQ(U32_At(b, COBRIN_HDR + 4), 1000000u);
    EXPECT_EQ(b.mid(COBRIN_HDR + 40, 12), QByteArray::fromHex("c0a8000affffff00ffffffff"));
    EXPECT_EQ(U32_At(b, COBRIN_HDR + 152), 0u);
    EXPECT_EQ(U32_At(b, COBRIN_HDR + 352), 0u);
    EXPECT_EQ(U32_At(b, COBRIN_HDR + 356), 0u);

    // With the gateway enabled, bad parts give 192.168.0.1 each on its own.
    Attrs gat = Cobrin_Par_Gen({{"ETHERNET_GAT1", ""}, {"ETHERNET_GAT4", "x"}});
    const Compiled g = Compile_Files(MODEL_COBRIN, {{"ParGen.xml", Par_Gen_Xml(gat)}});
    ASSERT_TRUE(g.out.ok);
    EXPECT_EQ(g.File("bank.bin").mid(COBRIN_HDR + 48, 4), QByteArray::fromHex("c0010201"));
}

TEST(CanImages, FailuresStopTheCompileWithTheirMessage)
{
    QList<Attrs> many_can, many_j1939;
    // 257 rows is one more than the 256-row limit of the CAN receive table and of Cobrin's J1939
    // receive table.
    for (int i = 0; i < 257; ++i) {
        many_can.append(Can_Rx(QString::number(i), "2.0A (11bits)", "1", {"0"}, "0"));
        many_j1939.append(Rx(QString::number(i), "N", ""));
    }
    // The texts the compile reports when a string, or an absent attribute, is converted to an
    // integer.
    const QString variant_string = "Could not convert variant of type (String) into type (Integer)";
    const QString variant_null = "Could not convert variant of type (Null) into type (Integer)";
    struct Case { int model; QString file, xml, message; };
    // Each case is one file in an otherwise empty project, and its message must match exactly.
    const Case cases[] = {
        {MODEL_GARVO, "CAN_Define_Receive.xml", Table_Xml("Receive_CAN", {Can_Rx("1", "", "abc", {}, "0")}), variant_string},
        {MODEL_GARVO, "CAN_Define_Receive.xml", Table_Xml("Receive_CAN", {Without(Can_Rx("1", "", "1", {"0"}, "0"), "Cob-ID")}), variant_null},
        {MODEL_GARVO, "CAN_Define_Receive.xml", Table_Xml("Receive_CAN", {Can_Rx("1", "", "2", {"0", "?"}, "0")}), variant_string},
        {MODEL_COBRIN, "CAN_Define_Receive.xml", Table_Xml("Receive_CAN", {Can_Rx("1", "", "1", {"0"}, "1.5")}), "'1.5' is not a valid integer value"},
        {MODEL_COBRIN, "CAN_Define_Receive.xml", Table_Xml("Receive_CAN", {Without(Can_Rx("1", "", "1", {"0"}, "0"), "TimeOut")}),
         "Row 1 of the file \"CAN_Define_Receive.xml\" has no attribute \"TimeOut\""},
        {MODEL_COBRIN, "CAN_Define_Transmit.xml", Table_Xml("Transmit_CAN", {Without(Can_Tx("1", "", "1", {"0"}, "N", "N", "0"), "Time")}),
         "Row 1 of the file \"CAN_Define_Transmit.xml\" has no attribute \"Time\""},
        // Dimension 9: every Byte attribute is read, and Byte2 holds the empty text.
        {MODEL_GARVO, "CAN_Define_Transmit.xml", Table_Xml("Transmit_CAN", {Can_Tx("1", "", "9", {"0"}, "N", "N", "0")}), variant_string},
        {MODEL_GARVO, "CAN_Define_Transmit.xml", Table_Xml("Transmit_CAN", {Without(Can_Tx("1", "", "2", {"0", "1"}, "N", "N", "0"), "Byte2")}), variant_null},
        {MODEL_GARVO, "CAN_Define_Receive.xml", Table_Xml("Receive_CAN", many_can),
         "The file \"CAN_Define_Receive.xml\" has 257 rows; its table holds at most 256"},
        {MODEL_COBRIN, "J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", many_j1939),
         "The file \"J1939_Receive.xml\" has 257 rows; its table holds at most 256"},
        {MODEL_GARVO, "J1939_Transmit.xml", Table_Xml("ReceiveNMEA2000", {Without(Tx("1", "8"), "OnTimer_Time")}),
         "Row 1 of the file \"J1939_Transmit.xml\" has no attribute \"OnTimer_Time\""},
    };
    for (const Case& k : cases) {
        const Compiled c = Compile_Files(k.model, {{k.file, k.xml}});
        EXPECT_FALSE(c.out.ok) << k.message.toStdString();
        // A failed compile returns no files at all, not a partial set.
        EXPECT_TRUE(c.out.files.isEmpty());
        EXPECT_EQ(c.out.error.toStdString(), k.message.toStdString());
    }
    // ParGen.xml elements never stop these compiles, but a file that is not XML does.
    const Compiled q = Compile_Files(MODEL_QUIBBO, {{"ParGen.xml", "<Par_Gen><J1939_BAUDRATE>"}});
    EXPECT_FALSE(q.out.ok);
    // Only the prefix is checked: the file name, then the parser's own text.
    EXPECT_TRUE(q.out.error.startsWith("ParGen.xml: ")) << q.out.error.toStdString();
}

TEST(CanImages, UpdateRoadWritesOnlyBankBin)
{
    // Through the shared state: compile, then save into the project's "bin" folder.
    const int models[] = {MODEL_VENDRA, MODEL_GARVO, MODEL_QUIBBO, MODEL_COBRIN};
    const int sizes[] = {2048, 0x4800, 2048, 34816};
    for (int i = 0; i < 4; ++i) {
        QTemporaryDir dir;
        Write_Project_Folder(dir.path(), {});
        Write_Test_File(dir.path() + "/bin/other.bin", "keep");
        // Each model starts from reset state, because Compile_Bank and Save_Bank_Files work from
        // Device_Model and Project_Folder.
        Reset_Shared_State();
        Device_Model = models[i];
        Project_Folder = dir.path();
        const Op_Result compiled = Compile_Bank();
        ASSERT_TRUE(compiled.ok) << compiled.error.toStdString();
        const Op_Result saved = Save_Bank_Files();
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        // Sorted by name so the two files compare in a fixed order.
        const QStringList names = QDir(dir.path() + "/bin").entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(names, (QStringList{"bank.bin", "other.bin"})) << models[i];
        EXPECT_EQ(Read_Test_File(dir.path() + "/bin/bank.bin").size(), sizes[i]) << models[i];
        EXPECT_EQ(Read_Test_File(dir.path() + "/bin/other.bin"), QByteArray("keep"));
    }
    // Reset once more so the last model's settings do not reach later tests.
    Reset_Shared_State();
}

TEST(CanImages, RecordLayoutsAreSound)
{
    // Every field inside its record, none overlapping another.
    EXPECT_TRUE(Layout_Is_Sound(Par_CAN_Family_Layout(), PAR_CAN_FAMILY_SIZE));
    // 45 fields in the CAN family header layout, so adding or removing a field changes this count.
    EXPECT_EQ(Par_CAN_Family_Layout().size(), 45u);
    EXPECT_TRUE(Layout_Is_Sound(Par_Cobrin_Layout(), PAR_COBRIN_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(CAN_Frame_Rec_Layout(), CAN_FRAME_REC_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(Packed_Rx_Entry_Layout(), PACKED_RX_ENTRY_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(Packed_Tx_Entry_Layout(), PACKED_TX_ENTRY_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(Cobrin_Tx_Entry_Layout(), J1939_FRAME_REC_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(SDO_Read_Rec_Layout(), SDO_READ_REC_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(SDO_Write_Rec_Layout(), SDO_WRITE_REC_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(TPDO_Rec_Layout(), TPDO_REC_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(RPDO_Rec_Layout(), RPDO_REC_SIZE));
    EXPECT_TRUE(Layout_Is_Sound(Node_Guard_Rec_Layout(), NODE_GUARD_REC_SIZE));
}

TEST(CanImages, TablesNeverPassTheImageBuffer)
{
    // Vendra's transmit table can hold (100001 - 2048) / 12 = 8162 entries after an empty
    // receive table; one row more stops the compile instead of writing past the buffer.
    QList<Attrs> rows;
    for (int i = 0; i < 8163; ++i)
        rows.append(Tx(QString::number(i & 0xFFFF), "8"));
    Compiled c = Compile_Files(MODEL_VENDRA, {{"J1939_Transmit.xml", Table_Xml("ReceiveNMEA2000", rows)}});
    EXPECT_FALSE(c.out.ok);
    EXPECT_EQ(c.out.error.toStdString(), "The file \"J1939_Transmit.xml\" has 8163 rows; its table holds at most 8162");
    rows.removeLast();
    c = Compile_Files(MODEL_VENDRA, {{"J1939_Transmit.xml", Table_Xml("ReceiveNMEA2000", rows)}});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    // 2048 bytes before the table plus 8162 entries of 12 bytes make 99992, which is under the
    // 100001 bound.
    EXPECT_EQ(c.File("bank.bin").size(), 2048 + 8162 * 12);
    // Offset 48, the second count slot after 40, holds the transmit row count.
    EXPECT_EQ(U32_At(c.File("bank.bin"), 48), 8162u);
}
