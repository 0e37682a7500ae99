// The Daskel Modbus TCP master image: bank1.bin (header and request entries) and bank2.bin
// (receive and transmit frame entries, DM1 alarms), checked at chosen offsets.

#include "compiler/records/daskel_tables.h"
#include "ground/model_codes.h"
#include "tests/compiler/support/compile_fixtures.h"
#include "tests/compiler/support/compile_run.h"

#include <gtest/gtest.h>

namespace {
// The first 2048 bytes of bank1.bin are the parameter header, and 32-byte request entries follow
// it. The 32768-byte file therefore holds (32768 - 2048) / 32 = 960 entries, the limit tested
// further down.
constexpr int REQ = 2048;            // first request entry in bank1.bin
// In bank2.bin, 32-byte receive entries fill 0..0x3FFF and transmit entries fill 0x4000..0x7FFF,
// 512 of each. The DM1 alarm area runs from 0x8000 to the file's end at 34816, which is 2048
// bytes.
constexpr int TX = 0x4000, DM1 = 0x8000; // in bank2.bin

// Recomputes the header sum independently by adding bytes 0..2043 as unsigned values. The cast
// keeps 0xFF at 255 rather than -1. The result is compared with the word the compiler stores at
// 2044.
uint32_t Sum_Of_Header(const QByteArray& b)
{
    uint32_t s = 0;
    for (int i = 0; i < 2044; ++i)
        s += static_cast<uint8_t>(b[i]);
    return s;
}

// Builds the ParGen attributes from the defaults, in their order. A name in omit is dropped, and a
// name in set takes that value. A key of set that is not among the defaults is ignored, so
// overrides can only change attributes that already exist.
Attrs Daskel_Par_Gen(const QMap<QString, QString>& set = {}, const QStringList& omit = {})
{
    Attrs a = {
        {"J1939_BAUDRATE", "6"}, {"J1939_TIMEOUT", "3"}, {"J1939_PEER_TO_PEER", "0"}, {"J1939_Device_ID", "40"},
        {"J1939_Send_DM1", "1"}, {"J1939_Stop_Send_Frames", "1"}, {"J1939_SSF_Num_Fails", "7"},
        {"MODBUS_TCP_MASTER_IP1", "10"}, {"MODBUS_TCP_MASTER_IP2", "1"}, {"MODBUS_TCP_MASTER_IP3", "2"},
        {"MODBUS_TCP_MASTER_IP4", "3"}, {"MODBUS_TCP_MASTER_SM1", "255"}, {"MODBUS_TCP_MASTER_SM2", "255"},
        {"MODBUS_TCP_MASTER_SM3", "0"}, {"MODBUS_TCP_MASTER_SM4", "0"}, {"MODBUS_TCP_MASTER_EN_GAT", "0"},
        {"MODBUS_TCP_MASTER_GAT1", "10"}, {"MODBUS_TCP_MASTER_GAT2", "1"}, {"MODBUS_TCP_MASTER_GAT3", "2"},
        {"MODBUS_TCP_MASTER_GAT4", "254"}, {"MODBUS_TCP_MASTER_Port", "1502"}, {"MODBUS_TCP_MASTER_TimeOut", "750"},
        {"MODBUS_TCP_MASTER_CyclicDelay", "20"},
    };
    Attrs out;
    for (auto e : a) {
        if (omit.contains(e.first))
            continue;
        e.second = set.value(e.first, e.second);
        out.append(e);
    }
    return out;
}

// Builds a read-request row from defaults. set replaces only names already in the row and cannot
// add one, so a test that needs a missing attribute must remove it from the result.
Attrs Read_Row(const QString& ip, const QString& type, const QString& npoint, const QString& position,
               const QMap<QString, QString>& set = {})
{
    Attrs a = {{"IP_Address", ip}, {"Port", "502"}, {"SlaveID", "3"}, {"Type", type}, {"Address", "100"},
               {"NPoint", npoint}, {"PollTime", "250"}, {"MaxError", "4"}, {"Position", position},
               {"StartBit", "2"}, {"Swap", "N"}, {"Mnemonic", ""}};
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

// Write rows differ from read rows by an OnChange attribute, a fixed Position of 40 and their own
// defaults. Overrides work the same way.
Attrs Write_Row(const QString& type, const QString& npoint, const QMap<QString, QString>& set = {})
{
    Attrs a = {{"IP_Address", "10.0.0.9"}, {"Port", "502"}, {"SlaveID", "9"}, {"Type", type}, {"Address", "7"},
               {"NPoint", npoint}, {"PollTime", "0"}, {"OnChange", "N"}, {"MaxError", "1"}, {"Position", "40"},
               {"StartBit", "0"}, {"Swap", "N"}, {"Mnemonic", ""}};
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

// Builds an alarm row at position 5, bit 3, with lamp values 1, 2, 3, 0 and flash values 1, 0, 2,
// 3. Index 7 of the list is RSL.
Attrs Alarm_Row(const QString& spn, const QString& fmi, const QString& cm, const QString& ver)
{
    return {{"Position", "5"}, {"Bit_Pos", "3"}, {"SNP", spn}, {"FMI", fmi}, {"CM", cm}, {"Ver_CM", ver},
            {"MIL", "1"}, {"RSL", "2"}, {"AWL", "3"}, {"PL", "0"}, {"FMIL", "1"}, {"FRSL", "0"}, {"FAWL", "2"},
            {"FPL", "3"}, {"Mnemonic", ""}};
}

// Builds the reference project. Each row carries something to exercise: blanks inside an IP
// address, a port and a source address that are not numbers, a slave id of 0x1FF, a missing
// NumByte, a send timer of "soon", and an FMI of 35, which needs more than five bits.
QMap<QString, QString> Daskel_Project(const Attrs& par_gen)
{
    return {
        {"ParGen.xml", Par_Gen_Xml(par_gen)},
        {"Modbus_Read_Req.xml", Table_Xml("ModbusReadRequest", {
            Read_Row(" 192 . 168 .1. 7 ", "Holding Register", "10", "0"),
            Read_Row("192.168.1.8", "coil status", "130", "30", {{"Swap", "y"}, {"Port", "abc"}}),
            Read_Row("192.168.1.9", "Input Status", "8", "60", {{"SlaveID", "0x1FF"}}),
        })},
        {"Modbus_Read_Req_DM1.xml", Table_Xml("ModbusReadRequest_DM1", {
            Read_Row("192.168.1.10", "Input Register", "2", "5"),
        })},
        {"Modbus_Write_Req.xml", Table_Xml("ModbusWriteRequest", {
            Write_Row("Coil Status", "1", {{"OnChange", "y"}}),
            Write_Row("Coil Status", "2"),
            Write_Row("Holding Register", "1", {{"Swap", "Y"}}),
            Write_Row("Input Register", "3"),
        })},
        {"J1939_Receive.xml", Table_Xml("ReceiveJ1939", {
            {{"DataPage", "0"}, {"PGN", "65262"}, {"SourceAddress", "0x21"}, {"TransportProtocol", "N"},
             {"StartByte", ""}, {"NumBytes", ""}, {"CancelData", "Y"}, {"Mnemonic", ""}},
            {{"DataPage", "1"}, {"PGN", "61444"}, {"SourceAddress", "3"}, {"TransportProtocol", "N"},
             {"StartByte", "2"}, {"NumBytes", "4"}, {"CancelData", "y"}, {"Mnemonic", ""}},
            {{"DataPage", "0"}, {"PGN", "65226"}, {"SourceAddress", "abc"}, {"TransportProtocol", "Y"},
             {"StartByte", "3"}, {"NumBytes", "20"}, {"CancelData", "N"}, {"Mnemonic", ""}},
        })},
        {"J1939_Transmit.xml", Table_Xml("TransmitJ1939", {
            {{"Priority", "6"}, {"DataPage", "0"}, {"PGN", "65280"}, {"SourceAddress", "1"}, {"NumByte", "12"},
             {"Request", "y"}, {"DataChange", "N"}, {"OnTimer", "Y"}, {"SendTimer", "100"}, {"DefaultValues", ""},
             {"Mnemonic", ""}},
            {{"Priority", "3"}, {"DataPage", "1"}, {"PGN", "0xFF01"}, {"SourceAddress", "2"}, {"NumByte", ""},
             {"Request", "N"}, {"DataChange", "Y"}, {"OnTimer", "Y"}, {"SendTimer", "soon"}, {"DefaultValues", ""},
             {"Mnemonic", ""}},
            {{"Priority", "6"}, {"DataPage", "0"}, {"PGN", "65282"}, {"SourceAddress", "1"}, {"NumByte", "8"},
             {"Mnemonic", ""}},
        })},
        {"Define_Alarms_DM1.xml", Table_Xml("Define_Alarms_DM1", {
            Alarm_Row("0x12345", "3", "0", "4"),
            Alarm_Row("0x12345", "3", "1", "1"),
            Alarm_Row("0x12345", "35", "1", "2"),
            Alarm_Row("0x12345", "3", "1", "3"),
        })},
    };
}
} // namespace

TEST(DaskelImage, TwoFilesOfFixedSize)
{
    // Both the full project and an empty file set compile to exactly two files of fixed size, so
    // the image size does not depend on the input.
    for (const auto& files : {Daskel_Project(Daskel_Par_Gen()), QMap<QString, QString>()}) {
        const Compiled c = Compile_Files(MODEL_DASKEL, files);
        ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
        EXPECT_EQ(c.Names(), (QStringList{"bank1.bin", "bank2.bin"}));
        EXPECT_EQ(c.File("bank1.bin").size(), 32768);
        EXPECT_EQ(c.File("bank2.bin").size(), 34816);
    }
}

TEST(DaskelImage, HeaderFromTheGeneralParameters)
{
    const Compiled c = Compile_Files(MODEL_DASKEL, Daskel_Project(Daskel_Par_Gen()));
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank1.bin");
    // J1939_BAUDRATE 6 indexes the J1939 rate table, which gives 500000.
    EXPECT_EQ(U32_At(b, 0), 500000u);
    EXPECT_EQ(U32_At(b, 12), 9600u);
    EXPECT_EQ(U16_At(b, 16), 8u);
    // The device id 40, timeout 750 and cyclic delay 20 are stored as given in their attributes.
    EXPECT_EQ(U32_At(b, 28), 40u);
    EXPECT_EQ(U32_At(b, 32), 750u);
    EXPECT_EQ(U32_At(b, 36), 20u);
    EXPECT_EQ(b.mid(40, 12), QByteArray::fromHex("0a010203ffff0000ffffffff")); // gateway off: all 255
    EXPECT_EQ(U16_At(b, 52), 10000u);
    // The configured port 1502 appears at both 54 and 56.
    EXPECT_EQ(U16_At(b, 54), 1502u);
    EXPECT_EQ(U16_At(b, 56), 1502u);
    EXPECT_EQ(U32_At(b, 72), 8u);  // 3 read + 1 DM1 read + 4 write
    EXPECT_EQ(b.mid(96, 4), QByteArray::fromHex("01000010"));
    EXPECT_EQ(U32_At(b, 116), 2000u);
    EXPECT_EQ(U32_At(b, 120), 2000u);
    EXPECT_EQ(U32_At(b, 144), 3u);
    EXPECT_EQ(U32_At(b, 148), 3u);
    // In this word, DM1 contributes 4 and peer-to-peer contributes 1, so the last case below reads
    // 5 with both on.
    EXPECT_EQ(U32_At(b, 152), 4u); // DM1 on, peer-to-peer off
    for (int off : {204, 208, 252, 256, 268, 272, 276})
        EXPECT_EQ(U32_At(b, off), 0u) << off;
    // Offset 280 counts the 4 alarm rows. Offset 288 holds the SSF failure count 7, because
    // J1939_Stop_Send_Frames is "1".
    EXPECT_EQ(U32_At(b, 280), 4u);
    EXPECT_EQ(U32_At(b, 284), 0x60000u);
    EXPECT_EQ(U32_At(b, 288), 7u);
    EXPECT_EQ(U32_At(b, 292), 3u); // read requests only, before the DM1 ones
    // The stored header sum must match the independent recomputation.
    EXPECT_EQ(U32_At(b, 2044), Sum_Of_Header(b));

    // The gateway when it is enabled; the failure count's own defaults.
    struct Case {
        QMap<QString, QString> set;
        QStringList omit;
        int offset, width;
        uint32_t expected;
    };
    const Case cases[] = {
        {{{"MODBUS_TCP_MASTER_EN_GAT", "1"}}, {}, 48, 4, 0xFE02010Au},
        {{{"MODBUS_TCP_MASTER_EN_GAT", "1"}, {"MODBUS_TCP_MASTER_GAT4", "x"}}, {}, 48, 4, 0x0102010Au},
        {{{"J1939_SSF_Num_Fails", "many"}}, {}, 288, 4, 1u},
        {{}, {"J1939_SSF_Num_Fails"}, 288, 4, 0u},
        {{{"J1939_Stop_Send_Frames", "Y"}}, {}, 288, 4, 0u},
        {{{"J1939_BAUDRATE", "x"}, {"J1939_PEER_TO_PEER", "1"}}, {}, 0, 4, 250000u},
        {{{"MODBUS_TCP_MASTER_Port", "p"}}, {}, 54, 2, 502u},
        {{{"MODBUS_TCP_MASTER_TimeOut", ""}}, {}, 32, 4, 1000u},
        {{}, {"MODBUS_TCP_MASTER_CyclicDelay"}, 36, 4, 100u},
        {{{"J1939_PEER_TO_PEER", "1"}}, {}, 152, 4, 5u},
    };
    for (const Case& k : cases) {
        const Compiled v = Compile_Files(MODEL_DASKEL, Daskel_Project(Daskel_Par_Gen(k.set, k.omit)));
        ASSERT_TRUE(v.out.ok) << v.out.error.toStdString();
        const QByteArray h = v.File("bank1.bin");
        // The width chooses between a u16 and a u32 read at the case's offset.
        EXPECT_EQ(k.width == 2 ? U16_At(h, k.offset) : U32_At(h, k.offset), k.expected) << k.offset;
    }
}

TEST(DaskelImage, RequestEntries)
{
    const Compiled c = Compile_Files(MODEL_DASKEL, Daskel_Project(Daskel_Par_Gen()));
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank1.bin");
    // Read: holding registers, blanks around the address parts.
    int e = REQ;
    // Request entry layout: position u16 at +0, start bit u16 at +2, poll time u32 at +4, slave id
    // at +8, function code at +9, address at +10, point count at +12 and port at +14. The IP
    // address sits at +16 with its parts reversed, max errors at +24, the data byte count at +30
    // and the flags at +31.
    EXPECT_EQ(U16_At(b, e + 0), 0u);
    EXPECT_EQ(U16_At(b, e + 2), 2u);
    EXPECT_EQ(U32_At(b, e + 4), 250u);
    EXPECT_EQ(U8_At(b, e + 8), 3u);
    EXPECT_EQ(U8_At(b, e + 9), 3u);
    EXPECT_EQ(U16_At(b, e + 10), 100u);
    EXPECT_EQ(U16_At(b, e + 12), 10u);
    EXPECT_EQ(U16_At(b, e + 14), 502u);
    EXPECT_EQ(b.mid(e + 16, 4), QByteArray::fromHex("0701a8c0"));
    EXPECT_EQ(U32_At(b, e + 20), 0u);
    EXPECT_EQ(U32_At(b, e + 24), 4u);
    // 10 holding registers occupy 20 data bytes.
    EXPECT_EQ(U8_At(b, e + 30), 20u);
    EXPECT_EQ(U8_At(b, e + 31), 0u);
    // Read: 130 coils in 17 bytes; a port that is no number gives 502; swap "y".
    e += 32;
    EXPECT_EQ(U8_At(b, e + 9), 1u);
    // 130 coils pack into (130 + 7) / 8 = 17 bytes. Function code 1 is for coils, 3 for holding
    // registers, 2 for input status and 4 for input registers.
    EXPECT_EQ(U8_At(b, e + 30), 17u);
    EXPECT_EQ(U16_At(b, e + 14), 502u);
    EXPECT_EQ(U8_At(b, e + 31), 2u);
    // Read: input status; the slave id keeps its low byte.
    e += 32;
    // 8 input bits fit in one data byte.
    EXPECT_EQ(U8_At(b, e + 8), 0xFFu);
    EXPECT_EQ(U8_At(b, e + 9), 2u);
    EXPECT_EQ(U8_At(b, e + 30), 1u);
    // DM1 read: its position counts from the DM1 area.
    e += 32;
    // 5 + 1900 = 1905. The entry's 2 input registers give 4 data bytes.
    EXPECT_EQ(U16_At(b, e + 0), 1905u);
    EXPECT_EQ(U8_At(b, e + 9), 4u);
    EXPECT_EQ(U8_At(b, e + 30), 4u);
    // Writes: coils 5 and 15, holding register 6, input register 0; no data byte count.
    e += 32;
    // Write codes are: one coil 5, two coils 15, one holding register 6, input register 0. Flag 1
    // comes from OnChange "y" and flag 2 from Swap "Y", the same 2 that Swap "y" sets on a read.
    const uint32_t codes[] = {5, 15, 6, 0};
    const uint32_t flags[] = {1, 0, 2, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(U8_At(b, e + 32 * i + 9), codes[i]) << i;
        EXPECT_EQ(U8_At(b, e + 32 * i + 30), 0u) << i;
        EXPECT_EQ(U8_At(b, e + 32 * i + 31), flags[i]) << i;
        // Every write keeps the Write_Row position of 40.
        EXPECT_EQ(U16_At(b, e + 32 * i + 0), 40u) << i;
    }
    // Every unused entry is zero.
    EXPECT_EQ(b.mid(REQ + 8 * 32), QByteArray(32768 - REQ - 8 * 32, '\0'));
}

TEST(DaskelImage, FrameEntries)
{
    const Compiled c = Compile_Files(MODEL_DASKEL, Daskel_Project(Daskel_Par_Gen()));
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank2.bin");
    // Receive 0: single frame without start and count: 0 and 8; CancelData "Y" gives 3 s.
    EXPECT_EQ(U32_At(b, 0), 0x00FEEE21u);
    EXPECT_EQ(U32_At(b, 4), 0u);
    EXPECT_EQ(U32_At(b, 8), 3000u);
    EXPECT_EQ(U16_At(b, 12), 0u);
    EXPECT_EQ(U16_At(b, 14), 0u);
    // Data offsets accumulate: receive 0 takes 8 bytes at 0, receive 1 takes 4 bytes at 8, and
    // receive 2 takes 20 bytes at 12.
    EXPECT_EQ(U16_At(b, 16), 8u);
    EXPECT_EQ(U16_At(b, 28), 0u);
    EXPECT_EQ(U8_At(b, 30), 0u);
    // Receive 1: start 2, count 4; "y" is not exactly "Y".
    EXPECT_EQ(U32_At(b, 32), 0x01F00403u);
    // Only the exact text "Y" yields the 3000 ms cancel time, so "y" leaves 0.
    EXPECT_EQ(U32_At(b, 32 + 8), 0u);
    EXPECT_EQ(U16_At(b, 32 + 12), 8u);
    EXPECT_EQ(U16_At(b, 32 + 14), 2u);
    EXPECT_EQ(U16_At(b, 32 + 16), 4u);
    // Receive 2: transport protocol; a source address that is no number counts 0.
    EXPECT_EQ(U32_At(b, 64), 0x00FECA00u);
    EXPECT_EQ(U16_At(b, 64 + 12), 12u);
    EXPECT_EQ(U16_At(b, 64 + 14), 3u);
    EXPECT_EQ(U16_At(b, 64 + 16), 20u);
    EXPECT_EQ(U16_At(b, 64 + 28), 1u);
    // Receive 3 is unused: its cleared form.
    const QByteArray cleared_rx = QByteArray(12, '\xFF') + QByteArray(20, '\0');
    EXPECT_EQ(b.mid(96, 32), cleared_rx);
    EXPECT_EQ(b.mid(TX - 32, 32), cleared_rx);

    // Transmit 0: 12 bytes with transport protocol, on timer and request.
    EXPECT_EQ(U32_At(b, TX), 0x18FF0001u);
    EXPECT_EQ(U32_At(b, TX + 4), 100u);
    EXPECT_EQ(U32_At(b, TX + 8), 0xFFFFFFFFu);
    EXPECT_EQ(U16_At(b, TX + 12), 0u);
    EXPECT_EQ(U16_At(b, TX + 16), 12u);
    EXPECT_EQ(U16_At(b, TX + 28), 1u);
    // The flag byte always has 0x01. OnTimer "Y" adds 0x10 and Request "y" adds 0x40, giving 0x51.
    // Transmit 1 has 0x01 + 0x10 + 0x20 from DataChange, giving 0x31.
    EXPECT_EQ(U8_At(b, TX + 30), 0x51u);
    // Transmit 1: offset 12; missing count 8; a period that is no number is 0, the flag stays.
    EXPECT_EQ(U32_At(b, TX + 32), 0x0DFF0102u);
    EXPECT_EQ(U32_At(b, TX + 32 + 4), 0u);
    EXPECT_EQ(U16_At(b, TX + 32 + 12), 12u);
    EXPECT_EQ(U16_At(b, TX + 32 + 16), 8u);
    EXPECT_EQ(U16_At(b, TX + 32 + 28), 0u);
    EXPECT_EQ(U8_At(b, TX + 32 + 30), 0x31u);
    // Transmit 2: no flag attributes at all; offset 20.
    EXPECT_EQ(U16_At(b, TX + 64 + 12), 20u);
    EXPECT_EQ(U32_At(b, TX + 64 + 4), 0u);
    EXPECT_EQ(U8_At(b, TX + 64 + 30), 0x01u);
    // Unused transmit entries: the flag byte is 1.
    const QByteArray cleared_tx = QByteArray(12, '\xFF') + QByteArray(18, '\0') + QByteArray("\x01\x00", 2);
    EXPECT_EQ(b.mid(TX + 96, 32), cleared_tx);
    EXPECT_EQ(b.mid(DM1 - 32, 32), cleared_tx);
}

TEST(DaskelImage, DM1AlarmsAndTroubleCodes)
{
    const Compiled c = Compile_Files(MODEL_DASKEL, Daskel_Project(Daskel_Par_Gen()));
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank2.bin");
    // A DM1 entry is 16 bytes: position 5 + 1900 at +0, bit 3 at +2, zero at +3 and the
    // trouble-code word at +4. Eight lamp bytes follow at +8 in row order MIL, RSL, AWL, PL, FMIL,
    // FRSL, FAWL, FPL.
    EXPECT_EQ(U16_At(b, DM1), 1905u);
    EXPECT_EQ(U8_At(b, DM1 + 2), 3u);
    EXPECT_EQ(U8_At(b, DM1 + 3), 0u);
    EXPECT_EQ(b.mid(DM1 + 4, 4), QByteArray::fromHex("00232345"));
    EXPECT_EQ(b.mid(DM1 + 8, 8), QByteArray::fromHex("0102030001000203"));
    // Entries 1 and 2 both carry CM 1 and, after masking, FMI 3, yet their words differ. Versions
    // 1 and 2 therefore arrange the SPN bits differently. The CM 1 rows all show 0x80 in their
    // first byte.
    EXPECT_EQ(b.mid(DM1 + 16 + 4, 4), QByteArray::fromHex("80a36824"));
    EXPECT_EQ(b.mid(DM1 + 32 + 4, 4), QByteArray::fromHex("80a32468")); // FMI 35 keeps its low 5 bits
    EXPECT_EQ(b.mid(DM1 + 48 + 4, 4), QByteArray::fromHex("80232345")); // version 3: the CM 0 order
    // The 1984 bytes after the four alarms are zero.
    EXPECT_EQ(b.mid(DM1 + 64), QByteArray(2048 - 64, '\0'));

    // The largest 19-bit SPN and 5-bit FMI, with CM 0 and version 4, fill every byte but the low
    // one. CM 1 with all parts zero sets only 0x80.
    EXPECT_EQ(DM1_DTC_Word(0x7FFFF, 31, 0, 4), 0xFFFFFF00u);
    EXPECT_EQ(DM1_DTC_Word(0, 0, 1, 1), 0x80u);
}

TEST(DaskelImage, DM1DisabledReadsNoDM1File)
{
    QMap<QString, QString> files = Daskel_Project(Daskel_Par_Gen({{"J1939_Send_DM1", "0"}}));
    // Neither DM1 file is read: bad values in them change nothing.
    files["Define_Alarms_DM1.xml"] = Table_Xml("Define_Alarms_DM1", {{{"Position", "x"}}});
    files["Modbus_Read_Req_DM1.xml"] = Table_Xml("ModbusReadRequest_DM1", {{{"IP_Address", "1.2"}}});
    const Compiled c = Compile_Files(MODEL_DASKEL, files);
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank1.bin");
    // DM1 is off and peer-to-peer is off, so the word is 0. The request count is 3 reads + 4
    // writes = 7, with the read count still 3.
    EXPECT_EQ(U32_At(b, 152), 0u);
    EXPECT_EQ(U32_At(b, 72), 7u);
    EXPECT_EQ(U32_At(b, 292), 3u);
    // With DM1 off no alarms are counted, while 284 keeps its constant.
    EXPECT_EQ(U32_At(b, 280), 0u);
    EXPECT_EQ(U32_At(b, 284), 0x60000u);
    EXPECT_EQ(U8_At(b, REQ + 3 * 32 + 9), 5u); // the writes follow the reads directly
    // The DM1 area stays all zero.
    EXPECT_EQ(c.File("bank2.bin").mid(DM1), QByteArray(2048, '\0'));
}

TEST(DaskelImage, WithoutFilesTheResetValues)
{
    const Compiled c = Compile_Files(MODEL_DASKEL, {});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank1.bin");
    // With no ParGen, the baud rate falls back to 250000. Device id, timeout, addresses and port
    // are 0, unlike the 502 and 1000 that replace a port or timeout that is present but not a
    // number.
    EXPECT_EQ(U32_At(b, 0), 250000u);
    EXPECT_EQ(U32_At(b, 28), 0u);
    EXPECT_EQ(U32_At(b, 32), 0u);
    EXPECT_EQ(b.mid(40, 12), QByteArray(12, '\0'));
    EXPECT_EQ(U16_At(b, 54), 0u);
    // These constants are the same as in the compiled project.
    EXPECT_EQ(b.mid(96, 4), QByteArray::fromHex("01000010"));
    EXPECT_EQ(U32_At(b, 116), 2000u);
    EXPECT_EQ(U32_At(b, 120), 2000u);
    EXPECT_EQ(U32_At(b, 284), 0x60000u);
    for (int off : {72, 144, 148, 152, 280, 288, 292})
        EXPECT_EQ(U32_At(b, off), 0u) << off;
    EXPECT_EQ(U32_At(b, 2044), Sum_Of_Header(b));
    EXPECT_EQ(b.mid(REQ), QByteArray(32768 - REQ, '\0'));
    const QByteArray t = c.File("bank2.bin");
    // Even with no rows, receive entries take the cleared form and transmit entries carry flag 1.
    EXPECT_EQ(t.mid(0, 32), QByteArray(12, '\xFF') + QByteArray(20, '\0'));
    EXPECT_EQ(U8_At(t, TX + 30), 1u);
}

TEST(DaskelImage, PeerToPeerLeavesTheReceiveSourceOut)
{
    QMap<QString, QString> files = Daskel_Project(Daskel_Par_Gen({{"J1939_PEER_TO_PEER", "1"}}));
    files["J1939_Receive.xml"] = Table_Xml("ReceiveJ1939", {
        {{"DataPage", "0"}, {"PGN", "65262"}, {"SourceAddress", "0x21"}, {"TransportProtocol", "N"}, {"CancelData", "N"}},
        {{"DataPage", "0"}, {"PGN", "65263"}, {"TransportProtocol", "N"}, {"CancelData", "N"}},
    });
    const Compiled c = Compile_Files(MODEL_DASKEL, files);
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank2.bin");
    // The source 0x21 is dropped, giving 0x00FEEE00. The second row has no SourceAddress at all
    // and still compiles, with 65263 = 0xFEEF.
    EXPECT_EQ(U32_At(b, 0), 0x00FEEE00u);
    EXPECT_EQ(U32_At(b, 32), 0x00FEEF00u);
    EXPECT_EQ(U32_At(b, TX), 0x18FF0001u); // transmit identifiers keep theirs
}

TEST(DaskelImage, ConversionFailuresStopTheCompile)
{
    struct Case {
        const char* what;
        QString file;
        QString xml;
        QString message;
    };
    // Each case replaces one file of the valid project. The compile must fail with this exact
    // message and produce no files. The IP-part messages quote the text and give 1-based row
    // numbers. A part that is not a number gives the strict message with no row. A missing
    // Position gives the Null message and a bad NPoint the String message.
    const Case cases[] = {
        {"three address parts", "Modbus_Read_Req.xml",
         Table_Xml("ModbusReadRequest", {Read_Row("192.168.1", "Holding Register", "1", "0")}),
         "Row 1 of the file \"Modbus_Read_Req.xml\": \"192.168.1\" is not an IP address of four parts"},
        {"five address parts", "Modbus_Write_Req.xml",
         Table_Xml("ModbusWriteRequest", {Write_Row("Coil Status", "1", {{"IP_Address", "1.2.3.4.5"}})}),
         "Row 1 of the file \"Modbus_Write_Req.xml\": \"1.2.3.4.5\" is not an IP address of four parts"},
        {"address part no number", "Modbus_Read_Req.xml",
         Table_Xml("ModbusReadRequest", {Read_Row("192.168.x.1", "Holding Register", "1", "0")}),
         "'x' is not a valid integer value"},
        {"missing position", "Modbus_Read_Req.xml",
         Table_Xml("ModbusReadRequest", {{{"IP_Address", "1.2.3.4"}, {"Type", "Coil Status"}, {"NPoint", "1"}}}),
         "Could not convert variant of type (Null) into type (Integer)"},
        {"npoint no number", "Modbus_Write_Req.xml",
         Table_Xml("ModbusWriteRequest", {Write_Row("Coil Status", "abc")}),
         "Could not convert variant of type (String) into type (Integer)"},
        {"write without OnChange", "Modbus_Write_Req.xml",
         Table_Xml("ModbusWriteRequest", {{{"IP_Address", "1.2.3.4"}, {"SlaveID", "1"}, {"Type", "Coil Status"},
                                           {"Address", "1"}, {"NPoint", "1"}, {"PollTime", "0"}, {"MaxError", "0"},
                                           {"Position", "0"}, {"StartBit", "0"}}}),
         "Row 1 of the file \"Modbus_Write_Req.xml\" has no attribute \"OnChange\""},
        {"transmit priority no number", "J1939_Transmit.xml",
         Table_Xml("TransmitJ1939", {{{"Priority", "high"}, {"DataPage", "0"}, {"PGN", "1"}, {"SourceAddress", "1"}}}),
         "'high' is not a valid integer value"},
        {"transmit without source", "J1939_Transmit.xml",
         Table_Xml("TransmitJ1939", {{{"Priority", "6"}, {"DataPage", "0"}, {"PGN", "1"}}}),
         "Row 1 of the file \"J1939_Transmit.xml\" has no attribute \"SourceAddress\""},
    };
    for (const Case& k : cases) {
        QMap<QString, QString> files = Daskel_Project(Daskel_Par_Gen());
        files[k.file] = k.xml;
        const Compiled c = Compile_Files(MODEL_DASKEL, files);
        EXPECT_FALSE(c.out.ok) << k.what;
        EXPECT_EQ(c.out.error, k.message) << k.what;
        EXPECT_TRUE(c.out.files.isEmpty()) << k.what;
    }

    // A lamp that is no number stops; 480 reads, 100 DM1 reads and 380 writes just fit.
    QMap<QString, QString> files = Daskel_Project(Daskel_Par_Gen());
    Attrs alarm = Alarm_Row("1", "1", "0", "4");
    // Index 7 is RSL, and its value "on" must stop the compile.
    alarm[7].second = "on";
    files["Define_Alarms_DM1.xml"] = Table_Xml("Define_Alarms_DM1", {alarm});
    EXPECT_EQ(Compile_Files(MODEL_DASKEL, files).out.error, "Could not convert variant of type (String) into type (Integer)");

    // 480 + 100 + 380 = 960 entries, exactly the space from 2048 to 32768.
    QList<Attrs> reads, dm1, writes;
    for (int i = 0; i < 480; ++i)
        reads.append(Read_Row("1.2.3.4", "Holding Register", "1", "0"));
    for (int i = 0; i < 100; ++i)
        dm1.append(Read_Row("1.2.3.4", "Holding Register", "1", "0"));
    for (int i = 0; i < 380; ++i)
        writes.append(Write_Row("Coil Status", "1"));
    files = Daskel_Project(Daskel_Par_Gen());
    files["Modbus_Read_Req.xml"] = Table_Xml("ModbusReadRequest", reads);
    files["Modbus_Read_Req_DM1.xml"] = Table_Xml("ModbusReadRequest_DM1", dm1);
    files["Modbus_Write_Req.xml"] = Table_Xml("ModbusWriteRequest", writes);
    Compiled full = Compile_Files(MODEL_DASKEL, files);
    ASSERT_TRUE(full.out.ok) << full.out.error.toStdString();
    // The request count is 960, and the final entry at 32768 - 32 is a single-coil write with code
    // 5.
    EXPECT_EQ(U32_At(full.File("bank1.bin"), 72), 960u);
    EXPECT_EQ(U8_At(full.File("bank1.bin"), 32768 - 32 + 9), 5u);
    // One more write row overflows the table. The message names its 381 rows and the 580 requests
    // before them.
    writes.append(Write_Row("Coil Status", "1"));
    files["Modbus_Write_Req.xml"] = Table_Xml("ModbusWriteRequest", writes);
    EXPECT_EQ(Compile_Files(MODEL_DASKEL, files).out.error,
              "The file \"Modbus_Write_Req.xml\" has 381 rows; with the 580 requests of the files before it, the "
              "request table holds at most 960");
}

// The Start Bit cell: the editors leave it as it stands on register rows (mostly empty). An
// empty cell is bit 0; a register request has no bit position, so any text reads tolerantly;
// on a coil or discrete-input request a text that is no number still stops the compile.
TEST(DaskelImage, StartBitOfRequests)
{
    struct Case {
        const char* what;
        bool write;
        QString type, start_bit;
        int stored; // -1: the compile stops
        QString message;
    };
    const QString no_number = "Could not convert variant of type (String) into type (Integer)";
    // On register types an empty cell, blanks and "x" all store 0, and a number is kept. On coil
    // and input-status types a number is stored and a non-number stops the compile.
    const std::vector<Case> cases = {
        {"read holding, empty", false, "Holding Register", "", 0, {}},
        {"read input register, empty", false, "Input Register", "", 0, {}},
        {"read input register, blanks", false, "Input Register", "  ", 0, {}},
        {"read holding, a number", false, "Holding Register", "2", 2, {}},
        {"read holding, no number", false, "Holding Register", "x", 0, {}},
        {"write holding, empty", true, "Holding Register", "", 0, {}},
        {"read coils, empty", false, "Coil Status", "", 0, {}},
        {"read inputs, 7", false, "Input Status", "7", 7, {}},
        {"write coils, 5", true, "Coil Status", "5", 5, {}},
        {"read coils, no number", false, "Coil Status", "x", -1, no_number},
        {"write coils, no number", true, "Coil Status", "bit", -1, no_number},
    };
    for (const Case& k : cases) {
        // DM1 is off and only one request file is given, so the row is the first entry at REQ and
        // its start bit is at REQ + 2.
        QMap<QString, QString> files = {{"ParGen.xml", Par_Gen_Xml(Daskel_Par_Gen({{"J1939_Send_DM1", "0"}}))}};
        if (k.write)
            files["Modbus_Write_Req.xml"] = Table_Xml("ModbusWriteRequest", {Write_Row(k.type, "2", {{"StartBit", k.start_bit}})});
        else
            files["Modbus_Read_Req.xml"] = Table_Xml("ModbusReadRequest", {Read_Row("1.2.3.4", k.type, "2", "0", {{"StartBit", k.start_bit}})});
        const Compiled c = Compile_Files(MODEL_DASKEL, files);
        if (k.stored < 0) {
            EXPECT_FALSE(c.out.ok) << k.what;
            EXPECT_EQ(c.out.error, k.message) << k.what;
        } else {
            ASSERT_TRUE(c.out.ok) << k.what << ": " << c.out.error.toStdString();
            EXPECT_EQ(U16_At(c.File("bank1.bin"), REQ + 2), static_cast<uint32_t>(k.stored)) << k.what;
        }
    }
}

// Every request attribute of the variant conversion, left out of a row of any of the three
// request files, on a register and on a bit request: the compile stops with the conversion's
// message for a missing value.
TEST(DaskelImage, MissingVariantAttributeOfARequest)
{
    struct File {
        QString name, root;
        bool write;
    };
    const File request_files[] = {
        {"Modbus_Read_Req.xml", "ModbusReadRequest", false},
        {"Modbus_Read_Req_DM1.xml", "ModbusReadRequest_DM1", false},
        {"Modbus_Write_Req.xml", "ModbusWriteRequest", true},
    };
    const char* const types[] = {"Holding Register", "Coil Status"};
    // Each of these seven attributes goes through the variant conversion. A missing StartBit stops
    // the compile even on a holding register, where an empty or non-numeric cell stores 0.
    const char* const variant_attributes[] = {"Position", "StartBit", "PollTime", "SlaveID", "NPoint", "Address", "MaxError"};
    for (const File& f : request_files) {
        for (const char* type : types) {
            for (const char* name : variant_attributes) {
                const QString what = f.name + ", " + type + ", without " + name;
                Attrs row = f.write ? Write_Row(type, "2") : Read_Row("1.2.3.4", type, "2", "0");
                // removeIf must remove exactly one entry, which confirms the name exists in the
                // row builder.
                ASSERT_EQ(row.removeIf([name](const auto& a) { return a.first == QLatin1String(name); }), 1) << what.toStdString();
                // The default ParGen has DM1 on, so the DM1 request file is read as well.
                QMap<QString, QString> files = {{"ParGen.xml", Par_Gen_Xml(Daskel_Par_Gen())}};
                files[f.name] = Table_Xml(f.root, {row});
                const Compiled c = Compile_Files(MODEL_DASKEL, files);
                EXPECT_FALSE(c.out.ok) << what.toStdString();
                EXPECT_EQ(c.out.error, "Could not convert variant of type (Null) into type (Integer)") << what.toStdString();
                EXPECT_TRUE(c.out.files.isEmpty()) << what.toStdString();
            }
        }
    }
}

TEST(DaskelImage, ADeclarationBeforeTheRootsChangesNoImage)
{
    // The helper gets the model and the reference project. The test's name states that a
    // declaration before the XML roots must leave both images unchanged.
    Expect_Same_Images_With_Prolog(MODEL_DASKEL, Daskel_Project(Daskel_Par_Gen()));
}
