// The Brelix frame-and-map image and Heskar's compact bank.bin.

#include "compiler/core/compile_error.h"
#include "compiler/models/models.h"
#include "ground/model_codes.h"
#include "tests/compiler/support/compile_fixtures.h"
#include "tests/compiler/support/compile_run.h"
#include "tests/support/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Byte offsets of the Brelix bank.bin areas: receive frames, transmit frames, receive map,
// transmit map and the parameter header.
constexpr int RX = 0x00000, TX = 0x02000, RXMAP = 0x04000, TXMAP = 0x0C000, HDR = 0x14000;

// Starts from all the defaults; set replaces the values of listed names only and never adds a
// name.
Attrs Brelix_Par_Gen(const QMap<QString, QString>& set = {})
{
    Attrs a = {
        {"J1939_BAUDRATE", "6"}, {"J1939_TIMEOUT", "2"}, {"J1939_ModReg_TO", "7"}, {"J1939_PEER_TO_PEER", "1"},
        {"J1939_Device_ID", "33"}, {"MODBUS_TCP_SLAVE_IP1", "172"}, {"MODBUS_TCP_SLAVE_IP2", "16"},
        {"MODBUS_TCP_SLAVE_IP3", "0"}, {"MODBUS_TCP_SLAVE_IP4", "300"}, {"MODBUS_TCP_SLAVE_SM1", "255"},
        {"MODBUS_TCP_SLAVE_SM2", "255"}, {"MODBUS_TCP_SLAVE_SM3", "0"}, {"MODBUS_TCP_SLAVE_SM4", "0"},
        {"MODBUS_TCP_SLAVE_EN_GAT", "1"}, {"MODBUS_TCP_SLAVE_GAT1", "172"}, {"MODBUS_TCP_SLAVE_GAT2", "16"},
        {"MODBUS_TCP_SLAVE_GAT3", "0"}, {"MODBUS_TCP_SLAVE_GAT4", "1"}, {"MODBUS_TCP_SLAVE_Port", "1502"},
        // A Luntar-only element in a Brelix file is not read.
        {"TimeOut_FECA", "99"},
    };
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

// The transmit table's root is ReceiveNMEA2000 as well. The rows include values the first test
// expects to be defaulted or skipped: an OnTimer_Time of x, map rows with frame -1, 2 or none, and
// a Mod_Index of abc.
QMap<QString, QString> Brelix_Project()
{
    return {
        {"ParGen.xml", Par_Gen_Xml(Brelix_Par_Gen())},
        {"J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", {
            {{"DataPage", "0"}, {"PGN", "65262"}, {"SourceAddress", "0"}, {"TransportProtocol", "Y"}, {"StartByte", "1"},
             {"NumBytes", "16"}, {"CancelData", "Y"}, {"OnRequest", "Y"}, {"OnReq_Time", "100"}, {"Mnemonic", ""}},
            {{"DataPage", "0"}, {"PGN", "61444"}, {"SourceAddress", "3"}, {"TransportProtocol", "N"}, {"StartByte", "1"},
             {"NumBytes", "16"}, {"CancelData", "N"}, {"OnRequest", "N"}, {"OnReq_Time", "1000"}, {"Mnemonic", ""}},
        })},
        {"J1939_Transmit.xml", Table_Xml("ReceiveNMEA2000", {
            {{"Priority", "6"}, {"DataPage", "0"}, {"PGN", "65280"}, {"SourceAddress", "1"}, {"NumByte", "3"},
             {"OnRequest", "N"}, {"DataChange", "N"}, {"OnTimer", "Y"}, {"OnTimer_Time", "100"}, {"Mnemonic", ""}},
            {{"Priority", "6"}, {"DataPage", "0"}, {"PGN", "65281"}, {"SourceAddress", "1"}, {"NumByte", "5"},
             {"OnRequest", "N"}, {"DataChange", "N"}, {"OnTimer", "Y"}, {"OnTimer_Time", "x"}, {"Mnemonic", ""}},
            {{"Priority", "6"}, {"DataPage", "0"}, {"PGN", "65282"}, {"SourceAddress", "1"}, {"NumByte", "8"},
             {"OnRequest", "N"}, {"DataChange", "N"}, {"OnTimer", "Y"}, {"OnTimer_Time", "100"}, {"Mnemonic", ""}},
        })},
        {"Define_J1939_Rec.xml", Table_Xml("DefineRecJ1939", {
            {{"Num_Frame", "1"}, {"Mod_Index", "10"}, {"Byte_HiPart", "1"}, {"Byte_LoPart", "2"}},
            {{"Num_Frame", "-1"}, {"Mod_Index", "11"}, {"Byte_HiPart", "1"}, {"Byte_LoPart", "2"}},
            {{"Num_Frame", "2"}, {"Mod_Index", "12"}, {"Byte_HiPart", "1"}, {"Byte_LoPart", "2"}},
            {{"Mod_Index", "13"}, {"Byte_HiPart", "1"}, {"Byte_LoPart", "2"}}, // no frame number: names no frame
            {{"Num_Frame", "0"}, {"Mod_Index", "abc"}, {"Byte_LoPart", "16"}},
        })},
        {"Define_J1939_Tra.xml", Table_Xml("DefineTransJ1939", {
            {{"Num_Frame", "2"}, {"Mod_Index", "20"}, {"Byte_HiPart", "8"}, {"Byte_LoPart", "0"}, {"Send_on_Write", "1"}},
            {{"Num_Frame", "1"}, {"Mod_Index", "21"}, {"Byte_HiPart", "1"}, {"Byte_LoPart", "2"}, {"Send_on_Write", "2"}},
        })},
    };
}

// Three rows that mix decimal and 0x values, DataPage 1, a lower-case n for MultiFrame and empty
// StartByte and NByte.
QString Heskar_Receive()
{
    return Table_Xml("COBID", {
        {{"DataPage", "0"}, {"PGN", "300"}, {"ID_DEV", "0"}, {"MultiFrame", "N"}, {"StartByte", ""}, {"NByte", ""}, {"Delete", "N"}},
        {{"DataPage", "1"}, {"PGN", "0x1FF00"}, {"ID_DEV", "0x1A0"}, {"MultiFrame", "Y"}, {"StartByte", "1"}, {"NByte", "20"}, {"Delete", "Y"}},
        {{"DataPage", "0"}, {"PGN", "100"}, {"ID_DEV", "7"}, {"MultiFrame", "n"}, {"StartByte", "4"}, {"NByte", "4"}, {"Delete", "N"}},
    });
}
} // namespace

TEST(BrelixImage, OneBankFileLaidOutLikeLuntars)
{
    const Compiled c = Compile_Files(MODEL_BRELIX, Brelix_Project());
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    EXPECT_EQ(c.Names(), QStringList{"bank.bin"});
    const QByteArray b = c.File("bank.bin");
    ASSERT_EQ(b.size(), 83968);

    // Receive: the start byte as read (not reduced), CancelData as bit 1.
    EXPECT_EQ(U32_At(b, RX), 0x00FEEE00u);
    EXPECT_EQ(U8_At(b, RX + 4), 0x07u);
    EXPECT_EQ(U16_At(b, RX + 6), 1u);
    EXPECT_EQ(U16_At(b, RX + 8), 16u);
    EXPECT_EQ(U32_At(b, RX + 12), 100u);
    // Receive and transmit frames are 32 bytes apart, so RX + 32 is the second row.
    EXPECT_EQ(U16_At(b, RX + 32 + 8), 8u);
    EXPECT_EQ(U16_At(b, RX + 32 + 10), 16u);
    // Transmit: every frame takes 8 bytes of the data area whatever its byte count.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(U16_At(b, TX + 32 * i + 10), 8u * i) << i;
    EXPECT_EQ(U16_At(b, TX + 8), 3u);
    EXPECT_EQ(U16_At(b, TX + 32 + 8), 5u);
    EXPECT_EQ(U32_At(b, TX + 32 + 16), 1000u); // "x" is no number: 1000
    EXPECT_EQ(U32_At(b, TX), 0x18FF0001u);
    // Receive map: Num_Frame 0-based; -1, 2 (only two frames) and a missing number are skipped;
    // an index that is no number gives 100.
    EXPECT_EQ(U32_At(b, HDR + 260), 2u);
    EXPECT_EQ(b.mid(RXMAP, 16), QByteArray::fromHex("0a00 0100 1100 1200  6400 0000 0000 1000"));
    // Transmit map: only exactly 1 sets bit 15.
    EXPECT_EQ(U32_At(b, HDR + 264), 2u);
    EXPECT_EQ(b.mid(TXMAP, 16), QByteArray::fromHex("1400 0280 1800 0000  1500 0100 0900 0a00"));
    // Header: the common scheme's element names.
    EXPECT_EQ(U32_At(b, HDR + 0), 500000u);
    EXPECT_EQ(U32_At(b, HDR + 28), 33u);
    EXPECT_EQ(b.mid(HDR + 40, 12), QByteArray::fromHex("ac10002c ffff0000 ac100001"));
    EXPECT_EQ(U16_At(b, HDR + 54), 1502u);
    EXPECT_EQ(U16_At(b, HDR + 56), 1502u);
    EXPECT_EQ(U32_At(b, HDR + 152), 0x01u);
    EXPECT_EQ(U32_At(b, HDR + 252), 7u);
    EXPECT_EQ(U32_At(b, HDR + 256), 0u);
    EXPECT_EQ(U32_At(b, HDR + 276), 2000u);
    EXPECT_EQ(U32_At(b, HDR + 204), 0x54000u);
}

TEST(BrelixImage, BadElementsGiveTheirDefaults)
{
    Attrs bad = Brelix_Par_Gen({{"J1939_BAUDRATE", "abc"}, {"J1939_TIMEOUT", ""}, {"J1939_Device_ID", "x"},
                                {"MODBUS_TCP_SLAVE_IP1", "q"}, {"MODBUS_TCP_SLAVE_SM4", "-"}, {"MODBUS_TCP_SLAVE_GAT4", "?"},
                                {"MODBUS_TCP_SLAVE_Port", "port"}, {"J1939_PEER_TO_PEER", "Y"}});
    const Compiled c = Compile_Files(MODEL_BRELIX, {{"ParGen.xml", Par_Gen_Xml(bad)}});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank.bin");
    EXPECT_EQ(U32_At(b, HDR + 0), 250000u);
    EXPECT_EQ(U32_At(b, HDR + 276), 5000u);
    EXPECT_EQ(U32_At(b, HDR + 28), 1u);
    // Each bad element takes its own default while the elements left as set are still read, so one
    // bad address part does not reset its neighbours.
    EXPECT_EQ(b.mid(HDR + 40, 12), QByteArray::fromHex("c010002c ffff0000 ac100001"));
    EXPECT_EQ(U16_At(b, HDR + 54), 502u);
    EXPECT_EQ(U32_At(b, HDR + 152), 0u);
}

TEST(HeskarCompact, RowsParameterBlockBitmapAndSortedIdentifiers)
{
    QTemporaryDir dir;
    Write_Project_Folder(dir.path(), {{"RCobDef.xml", Heskar_Receive()},
                                      {"ParGen.xml", Par_Gen_Xml(Heskar_Par_Gen({{"BaudRateCAN", "2"}, {"TimeOut_Data", "3"},
                                          {"Filter_FECA", "1"}, {"TimeOut_FECA", "700"}, {"IP4", "20"}, {"PORT", "10001"},
                                          {"Protocol", "0"}}))}});
    // Called directly, this returns the image itself and throws Compile_Error on failure, as
    // StrictParametersStop shows.
    const QByteArray h = Compile_Bank_Heskar_Compact(Project_Files{MODEL_HESKAR, dir.path()});
    // Eight leading bytes, 33 of rows (11 per row), 21 of parameters, 32 of bitmap and 12 of
    // identifiers (4 per row). The two leading words hold where the rows (8) and the parameters
    // (41 = 8 + 33) begin.
    ASSERT_EQ(h.size(), 8 + 33 + 21 + 32 + 12);
    EXPECT_EQ(U32_At(h, 0), 8u);
    EXPECT_EQ(U32_At(h, 4), 41u);
    EXPECT_EQ(h.mid(8, 33), QByteArray::fromHex("002c0100 00 0000 0000 0000"
                                                "0100ffa0 01 0100 1400 0800"
                                                "00640007 00 0000 0000 1c00"));
    EXPECT_EQ(h.mid(41, 21), QByteArray::fromHex("03 03 00 01 bc02 c0a80014 ffffff00 1127 00 0300 2400"));
    EXPECT_EQ(h.mid(62, 32), QByteArray::fromHex("02") + QByteArray(31, '\0'));
    // Identifiers from the masked parts, ascending.
    EXPECT_EQ(U32_At(h, 94), 0x00006407u);
    EXPECT_EQ(U32_At(h, 98), 0x00012C00u);
    EXPECT_EQ(U32_At(h, 102), 0x01FF00A0u);
}

TEST(HeskarCompact, WithoutParGenTheFileEndsAfterTheRows)
{
    QTemporaryDir dir;
    Write_Project_Folder(dir.path(), {{"RCobDef.xml", Heskar_Receive()}});
    const QByteArray h = Compile_Bank_Heskar_Compact(Project_Files{MODEL_HESKAR, dir.path()});
    // Without ParGen.xml nothing follows the rows, and the second word still holds 41, which is
    // now the file's end.
    EXPECT_EQ(h.size(), 41);
    EXPECT_EQ(U32_At(h, 4), 41u);

    QTemporaryDir empty;
    Write_Project_Folder(empty.path(), {});
    // With no files both words are 8, the size of the leading pair alone.
    EXPECT_EQ(Compile_Bank_Heskar_Compact(Project_Files{MODEL_HESKAR, empty.path()}), QByteArray::fromHex("0800000008000000"));
}

TEST(HeskarCompact, StrictParametersStop)
{
    QTemporaryDir dir;
    Write_Project_Folder(dir.path(), {{"ParGen.xml", Par_Gen_Xml(Heskar_Par_Gen({{"Protocol", "TCP"}}))}});
    // The compact compile is strict: a non-integer Protocol throws instead of taking a default.
    try {
        Compile_Bank_Heskar_Compact(Project_Files{MODEL_HESKAR, dir.path()});
        ADD_FAILURE() << "no error";
    } catch (const Compile_Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'TCP' is not a valid integer value"));
    }
}

TEST(ModelDispatch, UnknownModelSaysSo)
{
    // The message repeats the model number it was given.
    const Compiled c = Compile_Files(42, {});
    EXPECT_FALSE(c.out.ok);
    EXPECT_EQ(c.out.error, QStringLiteral("Unknown device model 42"));
}
