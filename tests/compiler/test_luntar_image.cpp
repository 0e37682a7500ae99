// Luntar projects compiled into their five bank files, checked at chosen offsets: the
// frame-and-map image with its header, the ESP32 images and the compact bank_pg / bank_data.

#include "compiler/core/param_header.h"
#include "compiler/models/models.h"
#include "ground/model_codes.h"
#include "tests/compiler/support/compile_fixtures.h"
#include "tests/compiler/support/compile_run.h"
#include "ground/xml_reader.h"
#include "compiler/core/project_input.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_shapes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
constexpr int RX = 0x00000, TX = 0x02000, RXMAP = 0x04000, TXMAP = 0x0C000, HDR = 0x14000;

// Receive and transmit frames as the newer variant's (Vendra-type) editors write them.
QString Receive_Vendra()
{
    // Three receive rows for the traced cases. A multi-frame row marked "y", start 3, 20 bytes, on
    // request every 500. A single frame on data page 1 marked for deletion, with empty start and
    // count. A single frame whose start 9 and count 99 are ignored because MultiFrame is "N".
    return Table_Xml("COBID", {
        {{"DataPage", "0"}, {"PGN", "0xFEF1"}, {"ID_DEV", "23"}, {"MultiFrame", "y"}, {"StartByte", "3"}, {"NByte", "20"},
         {"Delete", "N"}, {"OnRequest", "Y"}, {"OnReq_Time", "500"}, {"Mnemonic", "first"}},
        {{"DataPage", "1"}, {"PGN", "61444"}, {"ID_DEV", "0"}, {"MultiFrame", "N"}, {"StartByte", ""}, {"NByte", ""},
         {"Delete", "Y"}, {"OnRequest", "N"}, {"OnReq_Time", "1000"}, {"Mnemonic", ""}},
        {{"DataPage", "0"}, {"PGN", "65262"}, {"ID_DEV", "5"}, {"MultiFrame", "N"}, {"StartByte", "9"}, {"NByte", "99"},
         {"Delete", "N"}, {"OnRequest", "N"}, {"OnReq_Time", "1000"}, {"Mnemonic", "third"}},
    });
}

QString Transmit_Vendra()
{
    // Byte counts 3, 5 and 8 give data offsets 0, 3 and 8, which are added to the transmit-map
    // positions.
    return Table_Xml("COBID", {
        {{"Priority", "6"}, {"DP", "0"}, {"PGN", "61443"}, {"ID_DEV", "0x21"}, {"NumByte", "3"}, {"OnRequest", "N"},
         {"DataChange", "Y"}, {"OnTimer", "N"}, {"OnTimer_Time", "1000"}, {"Mnemonic", ""}},
        {{"Priority", "3"}, {"DP", "1"}, {"PGN", "0xFF00"}, {"ID_DEV", "0"}, {"NumByte", "5"}, {"OnRequest", "Y"},
         {"DataChange", "N"}, {"OnTimer", "Y"}, {"OnTimer_Time", "250"}, {"Mnemonic", ""}},
        {{"Priority", "7"}, {"DP", "0"}, {"PGN", "100"}, {"ID_DEV", "255"}, {"NumByte", "8"}, {"OnRequest", "N"},
         {"DataChange", "N"}, {"OnTimer", "N"}, {"OnTimer_Time", "1000"}, {"Mnemonic", ""}},
    });
}

// The older variant's editors: no OnRequest / OnReq_Time, and a transmit table of five columns.
QString Receive_Old()
{
    // Start byte 0 shows the wrap when the start is stored minus 1.
    return Table_Xml("COBID", {
        {{"DataPage", "0"}, {"PGN", "0xFEF1"}, {"ID_DEV", "23"}, {"MultiFrame", "Y"}, {"StartByte", "0"}, {"NByte", "20"},
         {"Delete", "N"}, {"Mnemonic", ""}},
        {{"DataPage", "1"}, {"PGN", "61444"}, {"ID_DEV", "0"}, {"MultiFrame", "N"}, {"StartByte", ""}, {"NByte", ""},
         {"Delete", "Y"}, {"Mnemonic", ""}},
    });
}

QString Transmit_Old()
{
    // Without NumByte or timer attributes, each frame takes the fallbacks of 8 bytes and 1000.
    return Table_Xml("COBID", {
        {{"Priority", "6"}, {"DP", "0"}, {"PGN", "61443"}, {"ID_DEV", "0x21"}, {"Mnemonic", ""}},
        {{"Priority", "3"}, {"DP", "1"}, {"PGN", "0xFF00"}, {"ID_DEV", "0"}, {"Mnemonic", ""}},
        {{"Priority", "7"}, {"DP", "0"}, {"PGN", "100"}, {"ID_DEV", "255"}, {"Mnemonic", ""}},
    });
}

QString Receive_Map()
{
    // PosComp packs two positions into its high and low 16 bits, for example 131073 = 2 × 65536 +
    // 1. NrPdo is the 1-based frame number.
    return Table_Xml("RInfoCob", {
        {{"Index", "100"}, {"NrPdo", "1"}, {"PosComp", "131073"}},
        {{"Index", "101"}, {"NrPdo", "0"}, {"PosComp", "5"}},  // names no frame: skipped
        {{"Index", "102"}, {"NrPdo", "4"}, {"PosComp", "5"}},  // beyond the three frames: skipped
        {{"Index", "103"}, {"NrPdo", "3"}, {"PosComp", "0"}},
        {{"Index", "0x68"}, {"NrPdo", "2"}, {"PosComp", "196612"}}, // 3 x 65536 + 4
    });
}

QString Transmit_Map()
{
    // Rows 201 and 202 have only PosComp: its low byte 0x21 splits into 2 and 1 before the frame's
    // data offset is added. In row 200, Byte_HiPart and Byte_LoPart replace PosComp.
    return Table_Xml("TInfoCob", {
        {{"Index", "200"}, {"NrPdo", "1"}, {"PosComp", "323"}, {"Write_J1939", "1"}, {"Byte_HiPart", "20"}, {"Byte_LoPart", "3"}},
        {{"Index", "201"}, {"NrPdo", "2"}, {"PosComp", "33"}, {"Write_J1939", "0"}},
        {{"Index", "202"}, {"NrPdo", "3"}, {"PosComp", "0x21"}, {"Write_J1939", "1"}},
    });
}

QMap<QString, QString> Vendra_Project(const Attrs& par_gen)
{
    QMap<QString, QString> files = {
        {"RCobDef.xml", Receive_Vendra()}, {"TCobDef.xml", Transmit_Vendra()},
        {"RInfoCob.xml", Receive_Map()}, {"TInfoCob.xml", Transmit_Map()},
    };
    // ParGen.xml is added only for a non-empty set, so Vendra_Project({}) builds a project without
    // general parameters.
    if (!par_gen.isEmpty())
        files.insert("ParGen.xml", Par_Gen_Xml(par_gen));
    return files;
}

// The values differ from the defaults so each one can be found in the header and in bank_pg.bin.
// GA1 10 and GA4 254, for instance, show as the first and last gateway bytes.
const QMap<QString, QString> Chosen_Parameters = {
    {"Device_Type", "1"}, {"BaudRateCAN", "3"}, {"TimeOut_Data", "300"}, {"TO_ModReg", "40000"},
    {"Filter_FECA", "1"}, {"TimeOut_FECA", "70"}, {"En_Rem_Req", "1"}, {"Pri_Des", "10"}, {"PGN1", "11"},
    {"PGN2", "12"}, {"SA", "13"}, {"J1939_Device_ID", "0x80"}, {"IP1", "10"}, {"IP2", "1"}, {"IP3", "2"},
    {"IP4", "3"}, {"SN3", "0"}, {"Enable_GAT", "1"}, {"GA1", "10"}, {"GA4", "254"}, {"Write_J1939", "1"},
};
} // namespace

TEST(LuntarImage, FilesInOrderWithTheirSizes)
{
    const Compiled c = Compile_Files(MODEL_LUNTAR, Vendra_Project(Luntar_Par_Gen()));
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    EXPECT_EQ(c.Names(), (QStringList{"bank_pg.bin", "bank_data.bin", "bank_ESP32_1.bin", "bank_ESP32_2.bin", "bank.bin"}));
    EXPECT_EQ(c.File("bank_pg.bin").size(), 3000);
    EXPECT_EQ(c.File("bank_data.bin").size(), 65535);
    EXPECT_EQ(c.File("bank_ESP32_1.bin").size(), 2048);
    EXPECT_EQ(c.File("bank_ESP32_2.bin").size(), 81920);
    EXPECT_EQ(c.File("bank.bin").size(), 83968);
}

TEST(LuntarImage, FramesAndMapsOfTheNewerVariantsEditors)
{
    const Compiled c = Compile_Files(MODEL_LUNTAR, Vendra_Project(Luntar_Par_Gen(Chosen_Parameters)));
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank.bin");

    // Receive frames: "y" counts as ticked; the start byte is stored minus 1; single frames take 8.
    EXPECT_EQ(U32_At(b, RX + 0), 0x00FEF117u);
    // Flag bits: bit 0 multi-frame, bit 2 on request (0x05 here), bit 1 delete (0x02 on the second
    // row). The start byte is stored minus 1, so 3 gives 2; +8 holds the count and +10 the data
    // offset.
    EXPECT_EQ(U8_At(b, RX + 4), 0x05u); // multi-frame, on request
    EXPECT_EQ(U16_At(b, RX + 6), 2u);
    EXPECT_EQ(U16_At(b, RX + 8), 20u);
    EXPECT_EQ(U16_At(b, RX + 10), 0u);
    EXPECT_EQ(U32_At(b, RX + 12), 500u);
    // Data page 1 sets bit 24: 0x01F00400 for PGN 61444 from device 0. Its empty count becomes 8,
    // so the third frame's offset is 20 + 8 = 28.
    EXPECT_EQ(U32_At(b, RX + 32), 0x01F00400u);
    EXPECT_EQ(U8_At(b, RX + 32 + 4), 0x02u); // delete data
    EXPECT_EQ(U16_At(b, RX + 32 + 6), 0u);
    EXPECT_EQ(U16_At(b, RX + 32 + 8), 8u);
    EXPECT_EQ(U16_At(b, RX + 32 + 10), 20u);
    EXPECT_EQ(U16_At(b, RX + 64 + 6), 0u); // "N": 9 and 99 are not used
    EXPECT_EQ(U16_At(b, RX + 64 + 8), 8u);
    EXPECT_EQ(U16_At(b, RX + 64 + 10), 28u);
    EXPECT_EQ(b.mid(RX + 96, TX - RX - 96), QByteArray(TX - RX - 96, '\0'));

    // Transmit frames: Luntar's data offsets sum the byte counts.
    EXPECT_EQ(U32_At(b, TX + 0), 0x18F00321u);
    // Priority 6 shifted left 26, PGN 61443 = 0xF003 shifted left 8 and device 0x21 give
    // 0x18F00321. The second row, priority 3 on data page 1, gives 0x0C000000 + 0x01000000 +
    // 0xFF0000 = 0x0DFF0000.
    EXPECT_EQ(U8_At(b, TX + 4), 0x02u);
    EXPECT_EQ(U16_At(b, TX + 8), 3u);
    EXPECT_EQ(U16_At(b, TX + 10), 0u);
    EXPECT_EQ(U32_At(b, TX + 16), 1000u);
    EXPECT_EQ(U32_At(b, TX + 32), 0x0DFF0000u);
    EXPECT_EQ(U8_At(b, TX + 32 + 4), 0x05u);
    EXPECT_EQ(U16_At(b, TX + 32 + 10), 3u);
    EXPECT_EQ(U32_At(b, TX + 32 + 16), 250u);
    EXPECT_EQ(U32_At(b, TX + 64), 0x1C0064FFu);
    EXPECT_EQ(U16_At(b, TX + 64 + 10), 8u);

    // Receive map: rows naming no frame take no entry.
    EXPECT_EQ(U16_At(b, RXMAP + 0), 100u);
    // Entries are 8 bytes: index, 0-based frame, then the PosComp halves plus the frame's data
    // offset. Row 100 goes to frame 0 with 2 and 1. Row 103 goes to frame 2, and its PosComp 0
    // stays 0 rather than becoming 28. Row 104 goes to frame 1 with 3 and 4 plus 20. Skipped rows
    // leave no gap.
    EXPECT_EQ(U16_At(b, RXMAP + 2), 0u);
    EXPECT_EQ(U16_At(b, RXMAP + 4), 2u);
    EXPECT_EQ(U16_At(b, RXMAP + 6), 1u);
    EXPECT_EQ(U16_At(b, RXMAP + 8), 103u);
    EXPECT_EQ(U16_At(b, RXMAP + 10), 2u);
    EXPECT_EQ(U32_At(b, RXMAP + 12), 0u); // position 0 stays 0
    EXPECT_EQ(U16_At(b, RXMAP + 16), 104u);
    EXPECT_EQ(U16_At(b, RXMAP + 18), 1u);
    EXPECT_EQ(U16_At(b, RXMAP + 20), 23u); // data offset 20 + 3
    EXPECT_EQ(U16_At(b, RXMAP + 22), 24u);
    EXPECT_EQ(U32_At(b, RXMAP + 24), 0u);

    // Transmit map: the byte attributes win over PosComp; bit 15 marks send-on-write.
    EXPECT_EQ(U16_At(b, TXMAP + 0), 200u);
    // The frame number is 0-based, and Write_J1939 1 adds 0x8000. Row 200 takes 20 and 3 from its
    // byte attributes with frame offset 0. Row 201 turns 0x21 into 2 and 1 and adds offset 3.
    EXPECT_EQ(U16_At(b, TXMAP + 2), 0x8000u);
    EXPECT_EQ(U16_At(b, TXMAP + 4), 20u);
    EXPECT_EQ(U16_At(b, TXMAP + 6), 3u);
    EXPECT_EQ(U16_At(b, TXMAP + 10), 1u);
    EXPECT_EQ(U16_At(b, TXMAP + 12), 5u); // offset 3 + 2
    EXPECT_EQ(U16_At(b, TXMAP + 14), 4u);
    EXPECT_EQ(U16_At(b, TXMAP + 18), 0x8002u);
    EXPECT_EQ(U16_At(b, TXMAP + 20), 10u); // offset 8 + 2
    EXPECT_EQ(U16_At(b, TXMAP + 22), 9u);

    // Header.
    EXPECT_EQ(U32_At(b, HDR + 0), 100000u);
    // With the chosen values, 0 holds 100000 against 250000 without ParGen.xml. J1939_Device_ID
    // 0x80 lands at 28, TO_ModReg 40000 at 252, and TimeOut_FECA 70 at 256. TimeOut_Data 300
    // becomes 300000 at 276.
    EXPECT_EQ(U32_At(b, HDR + 12), 9600u);
    EXPECT_EQ(U16_At(b, HDR + 16), 8u);
    EXPECT_EQ(U32_At(b, HDR + 28), 0x80u);
    // Twelve bytes: IP1 to IP4, the four SN bytes, then the four gateway bytes.
    EXPECT_EQ(b.mid(HDR + 40, 12), QByteArray::fromHex("0a010203ffff0000 0aa800fe"));
    EXPECT_EQ(U16_At(b, HDR + 52), 10000u);
    EXPECT_EQ(U16_At(b, HDR + 54), 502u);
    EXPECT_EQ(U16_At(b, HDR + 56), 502u);
    EXPECT_EQ(U32_At(b, HDR + 60), 9600u);
    EXPECT_EQ(U16_At(b, HDR + 64), 8u);
    // Words 144 and 148 count frames; 260 and 264 count map rows actually written, the two skipped
    // receive rows left out.
    EXPECT_EQ(U32_At(b, HDR + 144), 3u);
    EXPECT_EQ(U32_At(b, HDR + 148), 3u);
    // Filter_FECA 1 sets bit 1; Peer_to_Peer 1 sets bit 0 instead, as the peer-to-peer test shows.
    EXPECT_EQ(U32_At(b, HDR + 152), 0x02u); // FECA filter
    // Each table address is 0x54000 plus the table's offset in bank.bin: + 0x2000 = 0x56000, +
    // 0x4000 = 0x58000, + 0xC000 = 0x60000.
    EXPECT_EQ(U32_At(b, HDR + 204), 0x54000u);
    EXPECT_EQ(U32_At(b, HDR + 208), 0x56000u);
    EXPECT_EQ(U32_At(b, HDR + 252), 40000u);
    EXPECT_EQ(U32_At(b, HDR + 256), 70u);
    EXPECT_EQ(U32_At(b, HDR + 260), 3u);
    EXPECT_EQ(U32_At(b, HDR + 264), 3u);
    EXPECT_EQ(U32_At(b, HDR + 268), 0x58000u);
    EXPECT_EQ(U32_At(b, HDR + 272), 0x60000u);
    EXPECT_EQ(U32_At(b, HDR + 276), 300000u);
    EXPECT_EQ(b.mid(HDR + 296, 2044 - 296), QByteArray(2044 - 296, '\0'));
    EXPECT_EQ(U32_At(b, HDR + 2044), Header_Sum_At(b, HDR));

    // ESP32 images: the tables alone, and the header with the ESP32 table addresses.
    const QByteArray e1 = c.File("bank_ESP32_1.bin");
    // bank_ESP32_1.bin is a header alone with its table addresses based at 0x310000, and it
    // carries its own checksum. The loop checks that every other byte before 2044 matches
    // bank.bin's header.
    EXPECT_EQ(c.File("bank_ESP32_2.bin"), b.left(HDR));
    EXPECT_EQ(U32_At(e1, 204), 0x310000u);
    EXPECT_EQ(U32_At(e1, 208), 0x312000u);
    EXPECT_EQ(U32_At(e1, 268), 0x314000u);
    EXPECT_EQ(U32_At(e1, 272), 0x31C000u);
    EXPECT_EQ(U32_At(e1, 2044), Header_Sum_At(e1, 0));
    const QByteArray h = b.mid(HDR);
    for (int i = 0; i < 2044; ++i) {
        // The four address words span bytes 204 to 211 and 268 to 275.
        const bool address = (i >= 204 && i < 212) || (i >= 268 && i < 276);
        if (!address) {
            ASSERT_EQ(e1[i], h[i]) << "header byte " << i;
        }
    }
}

TEST(LuntarImage, OlderVariantsEditorLayout)
{
    const Compiled c = Compile_Files(MODEL_LUNTAR, {
        {"RCobDef.xml", Receive_Old()}, {"TCobDef.xml", Transmit_Old()}, {"ParGen.xml", Par_Gen_Xml(Luntar_Par_Gen())}});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank.bin");
    EXPECT_EQ(U8_At(b, RX + 4), 0x01u);      // no OnRequest attribute: bit 2 clear
    EXPECT_EQ(U16_At(b, RX + 6), 0xFFFFu);   // start byte 0 minus 1 in 16 bits
    EXPECT_EQ(U32_At(b, RX + 12), 0u);       // no OnReq_Time
    EXPECT_EQ(U16_At(b, RX + 32 + 10), 20u);
    // A missing NumByte gives 8 bytes per frame, so offsets run 0, 8, 16, and a missing
    // OnTimer_Time gives 1000. With no flag attributes, the transmit flags byte is 0.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(U8_At(b, TX + 32 * i + 4), 0u);
        EXPECT_EQ(U16_At(b, TX + 32 * i + 8), 8u);         // NumByte missing: 8
        EXPECT_EQ(U16_At(b, TX + 32 * i + 10), 8u * i);    // 0, 8, 16
        EXPECT_EQ(U32_At(b, TX + 32 * i + 16), 1000u);     // OnTimer_Time missing: 1000
    }
    EXPECT_EQ(U32_At(b, TX + 0), 0x18F00321u);
    // The older receive file has two rows against three transmit rows.
    EXPECT_EQ(U32_At(b, HDR + 144), 2u);
    EXPECT_EQ(U32_At(b, HDR + 148), 3u);
    // The compact data bank takes the same rows; the start byte stays as written.
    const QByteArray d = c.File("bank_data.bin");
    // Compact receive rows are 11 bytes: data page, PGN low byte first, device, flags, start as
    // written, count, and the data offset at +9. Start 0 stays 0, not 0xFFFF. The deleted row's
    // flags byte is 0 and its empty count stays 0.
    EXPECT_EQ(d.mid(0, 11), QByteArray::fromHex("00f1fe17010000140000 00"));
    EXPECT_EQ(d.mid(11, 11), QByteArray::fromHex("0104f000000000000014 00"));
    // Compact transmit identifiers are 4 bytes each from 5000, with 0xFFFFFFFF after the last.
    EXPECT_EQ(U32_At(d, 5000), 0x18F00321u);
    EXPECT_EQ(U32_At(d, 5008), 0x1C0064FFu);
    EXPECT_EQ(U32_At(d, 5012), 0xFFFFFFFFu);
}

TEST(LuntarImage, WithoutParGenTheHeaderKeepsTheResetValues)
{
    const Compiled c = Compile_Files(MODEL_LUNTAR, Vendra_Project({}));
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank.bin");
    // The header keeps its reset values, 250000 at 0 and zeros elsewhere, while counts and
    // addresses still come from the tables.
    EXPECT_EQ(U32_At(b, HDR + 0), 250000u);
    EXPECT_EQ(U32_At(b, HDR + 28), 0u);
    EXPECT_EQ(b.mid(HDR + 40, 12), QByteArray(12, '\0'));
    EXPECT_EQ(U16_At(b, HDR + 54), 0u);
    EXPECT_EQ(U32_At(b, HDR + 152), 0u);
    EXPECT_EQ(U32_At(b, HDR + 256), 0u);
    EXPECT_EQ(U32_At(b, HDR + 276), 0u);
    EXPECT_EQ(U32_At(b, HDR + 144), 3u); // the tables are read all the same
    EXPECT_EQ(U32_At(b, HDR + 204), 0x54000u);
    EXPECT_EQ(U32_At(b, HDR + 2044), Header_Sum_At(b, HDR));
    // bank_pg.bin is all 0xFF without the general parameters; the data bank has the rows.
    EXPECT_EQ(c.File("bank_pg.bin"), QByteArray(3000, '\xFF'));
    const QByteArray d = c.File("bank_data.bin");
    // Offsets 20 and 28 show that the empty-count row still advances the offset by 8. Byte 33
    // follows three 11-byte rows and stays 0xFF.
    EXPECT_EQ(U16_At(d, 1), 0xFEF1u);
    EXPECT_EQ(U16_At(d, 11 + 9), 20u);
    EXPECT_EQ(U16_At(d, 22 + 9), 28u);
    EXPECT_EQ(U8_At(d, 33), 0xFFu);
}

TEST(LuntarImage, EmptyProject)
{
    // With no files, the tables, counts and compact banks stay empty, yet the four header
    // addresses are still written.
    const Compiled c = Compile_Files(MODEL_LUNTAR, {});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank.bin");
    ASSERT_EQ(b.size(), 83968);
    EXPECT_EQ(b.left(HDR), QByteArray(HDR, '\0'));
    for (int off : {144, 148, 260, 264})
        EXPECT_EQ(U32_At(b, HDR + off), 0u) << off;
    EXPECT_EQ(U32_At(b, HDR + 204), 0x54000u);
    EXPECT_EQ(U32_At(b, HDR + 208), 0x56000u);
    EXPECT_EQ(U32_At(b, HDR + 268), 0x58000u);
    EXPECT_EQ(U32_At(b, HDR + 272), 0x60000u);
    EXPECT_EQ(c.File("bank_pg.bin"), QByteArray(3000, '\xFF'));
    EXPECT_EQ(c.File("bank_data.bin"), QByteArray(65535, '\xFF'));
    EXPECT_EQ(c.File("bank_ESP32_2.bin"), QByteArray(0x14000, '\0'));
}

TEST(LuntarImage, CompactParameterPageAndDataBank)
{
    const Compiled c = Compile_Files(MODEL_LUNTAR, Vendra_Project(Luntar_Par_Gen(Chosen_Parameters)));
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray pg = c.File("bank_pg.bin");
    // Byte 0 is BaudRateCAN + 1, so 3 gives 4, and byte 1 is the low byte of TimeOut_Data (0x12C
    // gives 0x2C). Bytes 2 and 3 hold 40000 = 0x9C40, low byte first. 5 to 8 hold the IP and 9 to
    // 12 the SN bytes; 13 and 14 give 502, and 17 and 18 the receive-map row count.
    EXPECT_EQ(pg.left(19), QByteArray::fromHex("042c409c00 0a010203 ffff0000 f601 0300 0300"));
    // A 32-byte deletion bitmap from byte 19 in file-row order: row i sets bit i % 8 of byte 19 +
    // i / 8. Bytes 51 to 59 stay 0xFF.
    EXPECT_EQ(U8_At(pg, 19), 0x02u); // row 2 (index 1) marked for deletion
    EXPECT_EQ(pg.mid(20, 31), QByteArray(31, '\0'));
    EXPECT_EQ(pg.mid(51, 9), QByteArray(9, '\xFF'));
    // From 60: Filter_FECA, TimeOut_FECA 70 = 0x46, the gateway bytes at 71 to 74, and Pri_Des,
    // PGN1, PGN2 and SA as 16-bit values 10 to 13 at 79 to 86.
    EXPECT_EQ(pg.mid(60, 27), QByteArray::fromHex("01 4600 0300 0300 01 00 6400 0aa800fe 01 00 00 01 0a00 0b00 0c00 0d00"));
    EXPECT_EQ(pg.mid(87, 413), QByteArray(413, '\xFF'));
    // The receive identifiers from 500 are sorted ascending, not in row order, so the third row's
    // 0x00FEEE05 comes first.
    EXPECT_EQ(U32_At(pg, 500), 0x00FEEE05u);
    EXPECT_EQ(U32_At(pg, 504), 0x00FEF117u);
    EXPECT_EQ(U32_At(pg, 508), 0x01F00400u);
    EXPECT_EQ(pg.mid(512), QByteArray(3000 - 512, '\xFF'));

    const QByteArray d = c.File("bank_data.bin");
    // Start 3 stays 3 here, and the flags byte has only the multi-frame bit, 0x01, with no
    // on-request bit.
    EXPECT_EQ(d.mid(0, 11), QByteArray::fromHex("00f1fe17010300140000 00"));
    EXPECT_EQ(U16_At(d, 22 + 9), 28u);
    EXPECT_EQ(d.mid(33, 5000 - 33), QByteArray(5000 - 33, '\xFF'));
    EXPECT_EQ(U32_At(d, 5000), 0x18F00321u);
    EXPECT_EQ(U32_At(d, 5004), 0x0DFF0000u);
    EXPECT_EQ(U32_At(d, 5008), 0x1C0064FFu);
    // Receive map: the two rows naming no frame are skipped; raw positions and the frame's offset.
    EXPECT_EQ(d.mid(10000, 24), QByteArray::fromHex("6400 0000 0200 0100  6700 1c00 0000 0000  6800 1400 0300 0400"));
    // Three 8-byte rows end at 10024, and the word after them stays 0xFFFFFFFF.
    EXPECT_EQ(U32_At(d, 10024), 0xFFFFFFFFu);
    EXPECT_EQ(U16_At(pg, 17), 3u);
    // Transmit map: 5 bytes a row, PosComp's low byte, frame numbers 1-based.
    EXPECT_EQ(d.mid(40000, 15), QByteArray::fromHex("c800 01 43 01  c900 02 21 00  ca00 03 21 01"));
    // 323 = 0x143 keeps 0x43. Byte 40015 follows three rows and stays 0xFF, as does the last byte,
    // 65534.
    EXPECT_EQ(U8_At(d, 40015), 0xFFu);
    EXPECT_EQ(U8_At(d, 65534), 0xFFu);
}

TEST(LuntarImage, GuardedParametersFallBackStrictOnesStop)
{
    {
        // Guarded in both images: bad texts give the defaults.
        const Compiled c = Compile_Files(MODEL_LUNTAR, {{"ParGen.xml", Par_Gen_Xml(Luntar_Par_Gen(
            {{"Filter_FECA", "x"}, {"TimeOut_FECA", "abc"}, {"Enable_GAT", "1"}, {"GA1", "q"}, {"J1939_Device_ID", ""}},
            {"Deley_FE"}))}});
        ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
        const QByteArray b = c.File("bank.bin");
        const QByteArray pg = c.File("bank_pg.bin");
        // Bad texts in guarded elements fall back: Filter_FECA to 0, TimeOut_FECA to 50,
        // J1939_Device_ID to 1. With GA1 "q", bank.bin holds the four bytes checked at 48 while
        // bank_pg.bin has 255 at 71. Leaving out Deley_FE is no error.
        EXPECT_EQ(U32_At(b, HDR + 152), 0u);
        EXPECT_EQ(U32_At(b, HDR + 256), 50u);
        EXPECT_EQ(b.mid(HDR + 48, 4), QByteArray::fromHex("c0a80001"));
        EXPECT_EQ(U32_At(b, HDR + 28), 1u);
        EXPECT_EQ(U8_At(pg, 60), 0u);
        EXPECT_EQ(U16_At(pg, 61), 50u);
        EXPECT_EQ(U16_At(pg, 69), 100u);
        EXPECT_EQ(U8_At(pg, 71), 255u);
    }
    {
        // Gateway off, or its switch missing: all four parts 255.
        for (const QString& en : {QStringLiteral("0"), QString()}) {
            const Compiled c = Compile_Files(MODEL_LUNTAR, {{"ParGen.xml", Par_Gen_Xml(Luntar_Par_Gen(
                {{"Enable_GAT", en}, {"GA1", "10"}, {"GA2", "0"}, {"GA3", "0"}, {"GA4", "1"}},
                en.isEmpty() ? QStringList{"Enable_GAT"} : QStringList{}))}});
            ASSERT_TRUE(c.out.ok);
            EXPECT_EQ(c.File("bank.bin").mid(HDR + 48, 4), QByteArray(4, '\xFF'));
        }
    }
    struct Case {
        QMap<QString, QString> set;
        QStringList omit;
        QString message;
    };
    // Strict elements allow no fallback: a non-number, a number with blanks around it, or an empty
    // text stops the compile with the text quoted. A missing TimeOut_Data names the element and
    // the file.
    const Case cases[] = {
        {{{"BaudRateCAN", "x"}}, {}, "'x' is not a valid integer value"},
        {{{"PORT", " 502 "}}, {}, "' 502 ' is not a valid integer value"},
        {{{"SN2", ""}}, {}, "'' is not a valid integer value"},
        {{}, {"TimeOut_Data"}, "The element \"TimeOut_Data\" is missing in the file \"ParGen.xml\""},
    };
    for (const Case& k : cases) {
        const Compiled c = Compile_Files(MODEL_LUNTAR, {{"ParGen.xml", Par_Gen_Xml(Luntar_Par_Gen(k.set, k.omit))}});
        EXPECT_FALSE(c.out.ok);
        EXPECT_EQ(c.out.error, k.message);
        EXPECT_TRUE(c.out.files.isEmpty());
    }
    // A value wider than its field keeps its low bytes; BaudRateCAN "5" gives 6.
    const Compiled c = Compile_Files(MODEL_LUNTAR, {{"ParGen.xml", Par_Gen_Xml(Luntar_Par_Gen({{"TimeOut_Data", "300"}}))}});
    // 300 & 0xFF = 44.
    EXPECT_EQ(U8_At(c.File("bank_pg.bin"), 0), 6u);
    EXPECT_EQ(U8_At(c.File("bank_pg.bin"), 1), 44u);
}

TEST(LuntarImage, PeerToPeerClearsTheSourceOfTheSortedIdentifiers)
{
    const QString rx = Table_Xml("COBID", {
        {{"DataPage", "0"}, {"PGN", "1"}, {"ID_DEV", "0xA0"}, {"MultiFrame", "N"}, {"StartByte", ""}, {"NByte", ""}, {"Delete", "Y"}},
        {{"DataPage", "0"}, {"PGN", "1"}, {"ID_DEV", "0x05"}, {"MultiFrame", "N"}, {"StartByte", ""}, {"NByte", ""}, {"Delete", "N"}},
        {{"DataPage", "0"}, {"PGN", "0"}, {"ID_DEV", "0x07"}, {"MultiFrame", "N"}, {"StartByte", ""}, {"NByte", ""}, {"Delete", "N"}},
    });
    const Compiled c = Compile_Files(MODEL_LUNTAR, {{"RCobDef.xml", rx}, {"ParGen.xml", Par_Gen_Xml(Luntar_Par_Gen({{"Peer_to_Peer", "1"}}))}});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray pg = c.File("bank_pg.bin");
    // PGN and device give 0x1A0, 0x105 and 0x007. Sorted and with peer-to-peer clearing the low
    // byte, these become 0x000, 0x100, 0x100. The deletion bit follows row 0 of the file, which
    // sorts last.
    EXPECT_EQ(U32_At(pg, 500), 0x000u);
    EXPECT_EQ(U32_At(pg, 504), 0x100u);
    EXPECT_EQ(U32_At(pg, 508), 0x100u);
    EXPECT_EQ(U8_At(pg, 19), 0x01u);
    EXPECT_EQ(U32_At(c.File("bank.bin"), HDR + 152), 0x01u);
    EXPECT_EQ(U32_At(c.File("bank.bin"), RX), 0x1A0u); // the frame table keeps the source address
}

TEST(LuntarImage, DeleteBitmapRowsZeroAndNine)
{
    QList<Attrs> rows;
    for (int i = 0; i < 10; ++i)
        rows.append(Attrs{{"DataPage", "0"}, {"PGN", QString::number(i)}, {"ID_DEV", "1"}, {"MultiFrame", "N"}, {"StartByte", ""},
                     {"NByte", ""}, {"Delete", i == 0 || i == 9 ? "Y" : "N"}});
    const Compiled c = Compile_Files(MODEL_LUNTAR, {{"RCobDef.xml", Table_Xml("COBID", rows)}, {"ParGen.xml", Par_Gen_Xml(Luntar_Par_Gen())}});
    ASSERT_TRUE(c.out.ok);
    // Row 9 sets bit 1 of byte 20, since 9 = 8 + 1.
    EXPECT_EQ(U8_At(c.File("bank_pg.bin"), 19), 0x01u);
    EXPECT_EQ(U8_At(c.File("bank_pg.bin"), 20), 0x02u);
    EXPECT_EQ(U8_At(c.File("bank_pg.bin"), 21), 0x00u);
}

TEST(LuntarImage, RowsAreReadOnTheirOwn)
{
    // A receive row without a frame attribute the compact image needs stops the compile,
    // naming the row, the file and the attribute.
    const QString rx = Table_Xml("COBID", {
        {{"DataPage", "0"}, {"PGN", "1"}, {"ID_DEV", "1"}, {"MultiFrame", "N"}, {"StartByte", ""}, {"NByte", ""}, {"Delete", "N"}},
        {{"DataPage", "0"}, {"ID_DEV", "1"}, {"MultiFrame", "N"}, {"StartByte", ""}, {"NByte", ""}, {"Delete", "N"}},
    });
    const Compiled c = Compile_Files(MODEL_LUNTAR, {{"RCobDef.xml", rx}});
    EXPECT_FALSE(c.out.ok);
    EXPECT_EQ(c.out.error, QStringLiteral("Row 2 of the file \"RCobDef.xml\" has no attribute \"PGN\""));

    // The frame-and-map image on its own: a map row lacking its positions gets none, and a row
    // lacking its frame number names no frame; nothing is taken over from the row before.
    QTemporaryDir dir;
    Write_Project_Folder(dir.path(), {
        {"RCobDef.xml", Receive_Vendra()}, {"TCobDef.xml", Transmit_Vendra()},
        {"RInfoCob.xml", Table_Xml("RInfoCob", {{{"Index", "1"}, {"NrPdo", "2"}, {"PosComp", "0x00050006"}},
                                                {{"Index", "2"}, {"NrPdo", "2"}},
                                                {{"Index", "3"}, {"PosComp", "1"}}})},
        {"TInfoCob.xml", Table_Xml("TInfoCob", {{{"Index", "1"}, {"NrPdo", "2"}, {"PosComp", "0x12"}, {"Write_J1939", "1"}},
                                                {{"Index", "2"}, {"NrPdo", "2"}}})},
    });
    const Frame_Map_Images f = Compile_Frame_Map_Bank(MODEL_LUNTAR, Project_Files{MODEL_LUNTAR, dir.path()});
    // Row 1's positions 5 and 6 plus frame 2's offset 20 give 0x19 and 0x1A. Row 2, without
    // PosComp, gets 0 and 0. Row 3, without NrPdo, is skipped, leaving 2 rows.
    EXPECT_EQ(U32_At(f.bank, HDR + 260), 2u);
    EXPECT_EQ(f.bank.mid(RXMAP, 16), QByteArray::fromHex("0100 0100 1900 1a00  0200 0100 0000 0000"));
    EXPECT_EQ(U32_At(f.bank, HDR + 264), 2u);
    // 0x12 splits into 1 and 2, and offset 3 makes them 4 and 5, with 0x8000 set on frame index 1.
    // Row 2 has neither the flag nor positions.
    EXPECT_EQ(f.bank.mid(TXMAP, 16), QByteArray::fromHex("0100 0180 0400 0500  0200 0100 0000 0000"));
}

// 251 receive rows and 3751 map rows each pass a limit by one. The unclosed row element makes
// TCobDef.xml not well formed, and the reader's message comes prefixed with the file name.
TEST(LuntarImage, TablesNeverOverflow)
{
    QList<Attrs> rx;
    for (int i = 0; i < 251; ++i)
        rx.append(Attrs{{"DataPage", "0"}, {"PGN", "1"}, {"ID_DEV", "1"}, {"MultiFrame", "N"}, {"StartByte", ""}, {"NByte", ""}, {"Delete", "N"}});
    Compiled c = Compile_Files(MODEL_LUNTAR, {{"RCobDef.xml", Table_Xml("COBID", rx)}});
    EXPECT_FALSE(c.out.ok);
    EXPECT_EQ(c.out.error, QStringLiteral("The file \"RCobDef.xml\" has 251 rows; its table holds at most 250"));

    QList<Attrs> map;
    for (int i = 0; i < 3751; ++i)
        map.append(Attrs{{"Index", QString::number(i)}, {"NrPdo", "1"}, {"PosComp", "1"}});
    c = Compile_Files(MODEL_LUNTAR, {{"RInfoCob.xml", Table_Xml("RInfoCob", map)}});
    EXPECT_FALSE(c.out.ok);
    EXPECT_EQ(c.out.error, QStringLiteral("The file \"RInfoCob.xml\" has 3751 rows; its table holds at most 3750"));

    c = Compile_Files(MODEL_LUNTAR, {{"TCobDef.xml", "<COBID><row Priority=\"1\"></COBID>"}});
    EXPECT_FALSE(c.out.ok);
    EXPECT_TRUE(c.out.error.startsWith("TCobDef.xml: ")) << c.out.error.toStdString();
}

TEST(LuntarImage, ADeclarationBeforeTheRootsChangesNoImage)
{
    Expect_Same_Images_With_Prolog(MODEL_LUNTAR, Vendra_Project(Luntar_Par_Gen(Chosen_Parameters)));
}

namespace {
// The elements inside the root of a file's text.
QByteArray Inside(const QString& xml, const QString& root)
{
    // Takes the text between the first opening and the last closing root tag. The + 2 covers "<"
    // and ">", and root.size() counts characters against UTF-8 bytes; the two agree for ASCII
    // roots like these.
    const QByteArray b = xml.toUtf8();
    const qsizetype from = b.indexOf("<" + root.toUtf8() + ">") + root.size() + 2;
    return b.mid(from, b.lastIndexOf("</" + root.toUtf8() + ">") - from);
}

// Writes every project file except name as text, then name as the given raw bytes. The temporary
// folder is removed when the function returns, after the compile.
Compile_Output Compile_With(const QMap<QString, QString>& project, const QString& name, const QByteArray& bytes)
{
    QTemporaryDir dir;
    QMap<QString, QString> files = project;
    files.remove(name);
    Write_Project_Folder(dir.path(), files);
    EXPECT_TRUE(Write_Test_File(dir.filePath(name), bytes));
    return Compile_Project(MODEL_LUNTAR, dir.path());
}
} // namespace

// A project file past a bound of the reader stops the compile with the file's name and the
// bound's message, as a file that is not well formed does: a table file, and the general
// parameters, which may have no more elements than any project file. The general parameters
// at the bounds give the images of the same values without the shape.
TEST(LuntarImage, FilesPastTheReadersBoundsStopTheCompile)
{
    const QMap<QString, QString> project = Vendra_Project(Luntar_Par_Gen(Chosen_Parameters));
    const Compiled plain = Compile_Files(MODEL_LUNTAR, project);
    ASSERT_TRUE(plain.out.ok) << plain.out.error.toStdString();
    struct Target {
        QString file;
        QString root;
        int element_bound;
    } targets[] = {
        {"RCobDef.xml", "COBID", Compile_Row_Limit + Xml_Max_Elements},
        {"TInfoCob.xml", "TInfoCob", Compile_Row_Limit + Xml_Max_Elements},
        {"ParGen.xml", "Par_Gen", Xml_Max_Elements},
    };
    // Table files are bounded by the row limit plus the reader's element bound, ParGen.xml by the
    // element bound alone. Each shape past a bound must fail with the file name, a colon and the
    // reader's own message.
    for (const Target& t : targets) {
        const QByteArray body = Inside(project.value(t.file), t.root);
        for (const Xml_Shape& s : Past_The_Bounds(t.root.toUtf8(), body, t.element_bound)) {
            SCOPED_TRACE(t.file.toStdString() + ": " + s.what);
            const Compile_Output out = Compile_With(project, t.file, s.bytes);
            EXPECT_FALSE(out.ok);
            EXPECT_EQ(out.error.toStdString(), (t.file + ": " + s.error).toStdString());
        }
    }
    // Shapes at the bounds must still compile, and each image must equal the plain project's image
    // byte for byte.
    for (const Xml_Shape& s : At_The_Bounds("Par_Gen", Inside(project.value("ParGen.xml"), "Par_Gen"), Xml_Max_Elements)) {
        SCOPED_TRACE(s.what);
        const Compile_Output out = Compile_With(project, "ParGen.xml", s.bytes);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        ASSERT_EQ(out.files.size(), plain.out.files.size());
        for (int i = 0; i < out.files.size(); ++i)
            EXPECT_TRUE(out.files[i].data == plain.out.files[i].data) << out.files[i].name.toStdString();
    }
}
