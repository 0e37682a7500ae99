// Mirkel's bank.bin, Heskar's bank_k.bin + bank.bin and Sulvo's bank.bin: a parameter header,
// then the frame entries from offset 2048, checked at chosen offsets.

#include "compiler/Compile_Bank.h"
#include "compiler/models/models.h"
#include "shell/bank_steps.h"
#include "state/UComon.h"
#include "tests/compiler/support/compile_fixtures.h"
#include "tests/compiler/support/compile_run.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
constexpr int ENTRIES = 2048;        // the first frame entry
constexpr int SULVO_TX = 2048 + 960; // Sulvo's transmit table

// Builds a Mirkel ParGen attribute list from the base values below, in their order. A key in set
// replaces that element's value and a key in omit drops the element entirely, so callers can test
// an empty value and a missing element separately.
Attrs Mirkel_Par_Gen(const QMap<QString, QString>& set = {}, const QStringList& omit = {})
{
    const Attrs base = {
        {"J1939_BAUDRATE", "6"}, {"J1939_TIMEOUT", "3"}, {"J1939_PEER_TO_PEER", "1"}, {"J1939_Device_ID", "0x21"},
        {"ETHERNET_IP1", "10"}, {"ETHERNET_IP2", "1"}, {"ETHERNET_IP3", "2"}, {"ETHERNET_IP4", "3"},
        {"ETHERNET_SM1", "255"}, {"ETHERNET_SM2", "255"}, {"ETHERNET_SM3", "0"}, {"ETHERNET_SM4", "0"},
        {"ETHERNET_EN_GAT", "1"}, {"ETHERNET_GAT1", "10"}, {"ETHERNET_GAT2", "1"}, {"ETHERNET_GAT3", "2"},
        {"ETHERNET_GAT4", "254"}, {"ETHERNET_Port", "1502"},
    };
    Attrs out;
    for (const auto& e : base) {
        if (!omit.contains(e.first))
            out.append({e.first, set.value(e.first, e.second)});
    }
    return out;
}

// Builds one receive-table row. Empty start and count strings go with TransportProtocol N, which
// the images below turn into start byte 0 and 8 bytes.
Attrs Mirkel_Rx(const QString& dp, const QString& pgn, const QString& sa, const QString& tp, const QString& start,
                const QString& n, const QString& cancel, const QString& on_request = "N", const QString& time = "1000")
{
    return {{"DataPage", dp}, {"PGN", pgn}, {"SourceAddress", sa}, {"TransportProtocol", tp}, {"StartByte", start},
            {"NumBytes", n}, {"CancelData", cancel}, {"OnRequest", on_request}, {"OnReq_Time", time}, {"Mnemonic", ""}};
}

// Builds one Heskar row for RCobDef.xml. DataPage, OnRequest and OnReq_Time are fixed, and ID_DEV
// takes the place that SourceAddress has in Mirkel_Rx.
Attrs Heskar_Rx(const QString& pgn, const QString& id, const QString& multi, const QString& start, const QString& n,
                const QString& del)
{
    return {{"DataPage", "0"}, {"PGN", pgn}, {"ID_DEV", id}, {"MultiFrame", multi}, {"StartByte", start}, {"NByte", n},
            {"Delete", del}, {"OnRequest", "N"}, {"OnReq_Time", "1000"}, {"Mnemonic", ""}};
}

// Builds one Sulvo transmit row. The PGN is 0xFF00 + i, so rows differ, and with priority 6 row 0
// packs to the identifier 0x18FF0001 checked in HeaderAndBothTables.
Attrs Sulvo_Tx(int i, const QString& num_byte = "8", const QString& timer = "100")
{
    return {{"Priority", "6"}, {"DataPage", "0"}, {"PGN", QString::number(0xFF00 + i)}, {"SourceAddress", "1"},
            {"NumByte", num_byte}, {"OnRequest", "N"}, {"DataChange", "Y"}, {"OnTimer", "Y"}, {"OnTimer_Time", timer},
            {"Mnemonic", ""}};
}

QList<Attrs> Sulvo_Tx_Rows(int n)
{
    QList<Attrs> rows;
    for (int i = 0; i < n; ++i)
        rows.append(Sulvo_Tx(i));
    return rows;
}

// Builds n single-frame receive rows with PGNs 0xFE00 + i and source address 3, each worth 8 data
// bytes. Row 29 therefore packs to 0x00FE1D03.
QList<Attrs> Single_Frame_Rows(int n)
{
    QList<Attrs> rows;
    for (int i = 0; i < n; ++i)
        rows.append(Mirkel_Rx("0", QString::number(0xFE00 + i), "3", "N", "", "", "N"));
    return rows;
}

// Unlike Mirkel_Par_Gen, this builder can only override values. Every element stays present, so it
// never tests missing elements.
Attrs Sulvo_Par_Gen(const QMap<QString, QString>& set = {})
{
    Attrs a = {
        {"Can_Baud", "4"}, {"Can_TimeOut", "2"}, {"Can_Peer", "1"}, {"Filter_FECA", "1"}, {"TimeOut_FECA", "250"},
        {"J1939_Device_ID", "7"}, {"Profi_ID", "12"}, {"Profi_Baud", "0"}, {"Profi_Module", "1"}, {"Profi_Send_J1939", "1"},
    };
    for (auto& e : a)
        e.second = set.value(e.first, e.second);
    return a;
}

// The stored word at 2044 must equal Header_Sum_At over the header from offset 0. The non-zero
// check makes the comparison fail when both sides are zero.
void Expect_Header_Sum(const QByteArray& b)
{
    EXPECT_EQ(U32_At(b, 2044), Header_Sum_At(b, 0));
    EXPECT_NE(U32_At(b, 2044), 0u);
}
} // namespace

TEST(MirkelImage, HeaderAndUsedReceiveEntries)
{
    // Three rows cover the flag byte. Row one packs to 7 (all of TransportProtocol, CancelData and
    // OnRequest are Y), row three to 1, so TransportProtocol is bit 0.
    const Compiled c = Compile_Files(MODEL_MIRKEL, {
        {"ParGen.xml", Par_Gen_Xml(Mirkel_Par_Gen())},
        {"J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", {
            Mirkel_Rx("0", "65262", "0x17", "Y", "3", "20", "Y", "Y", "500"),
            Mirkel_Rx("1", "61444", "0", "N", "9", "99", "N"),
            Mirkel_Rx("0", "0xFEF1", "255", "y", "0", "4", "n", "n", "x"),
        })},
    });
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    EXPECT_EQ(c.Names(), QStringList{"bank.bin"});
    const QByteArray b = c.File("bank.bin");
    // The header is 2048 bytes, then one 32-byte entry per row: 2048 + 3 * 32 = 2144.
    ASSERT_EQ(b.size(), 2048 + 96);

    // Baud code 6 is expected to give 500000 in both words at 0 and 4.
    EXPECT_EQ(U32_At(b, 0), 500000u);
    EXPECT_EQ(U32_At(b, 4), 500000u);
    EXPECT_EQ(U32_At(b, 8), 9600u);
    EXPECT_EQ(U32_At(b, 20), 1u);
    EXPECT_EQ(U32_At(b, 28), 1000u);
    // Address, mask and gateway are written as four bytes each, in element order: IP1..IP4, then
    // SM1..SM4, then GAT1..GAT4.
    EXPECT_EQ(b.mid(40, 12), QByteArray::fromHex("0a010203 ffff0000 0a0102fe"));
    EXPECT_EQ(U16_At(b, 52), 10000u);
    EXPECT_EQ(U16_At(b, 54), 1502u);
    EXPECT_EQ(U16_At(b, 56), 1502u);
    EXPECT_EQ(U32_At(b, 60), 9600u);
    EXPECT_EQ(b.mid(64, 404 - 64), QByteArray(404 - 64, '\0'));
    EXPECT_EQ(U32_At(b, 404), 3u);
    EXPECT_EQ(U32_At(b, 408), 0x68800u);
    // Total data bytes: 20 from row one, 8 from the single-frame row two and 4 from row three.
    EXPECT_EQ(U32_At(b, 412), 20u + 8u + 4u);
    EXPECT_EQ(U32_At(b, 416), 1u);
    // The timeout element is multiplied by 1000: 3 gives 3000, and the defaults below give 5000.
    EXPECT_EQ(U32_At(b, 420), 3000u);
    EXPECT_EQ(U32_At(b, 424), 0x21u);
    EXPECT_EQ(b.mid(428, 2044 - 428), QByteArray(2044 - 428, '\0'));
    Expect_Header_Sum(b);

    // First entry: multi-frame with delete and on request; the start byte as read; peer-to-peer
    // leaves the source address in the identifier.
    EXPECT_EQ(b.mid(ENTRIES, 32), QByteArray::fromHex("17eefe00 07 00 0300 1400 0000 f4010000") + QByteArray(16, '\0'));
    // Single frame: start byte 0, 8 bytes, data offset after the first entry's 20.
    EXPECT_EQ(b.mid(ENTRIES + 32, 16), QByteArray::fromHex("0004f001 00 00 0000 0800 1400 e8030000"));
    // Lower-case flags count; a start byte of 0 stays 0; an on-request time that is no number is 0.
    EXPECT_EQ(b.mid(ENTRIES + 64, 16), QByteArray::fromHex("fff1fe00 01 00 0000 0400 1c00 00000000"));
}

TEST(MirkelImage, WithoutParGenTheDefaultsAndAnEmptyTable)
{
    // With no files the image is the bare 2048-byte header, holding the defaults and a row count
    // of 0.
    const Compiled c = Compile_Files(MODEL_MIRKEL, {});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank.bin");
    ASSERT_EQ(b.size(), 2048);
    EXPECT_EQ(U32_At(b, 0), 250000u);
    EXPECT_EQ(U32_At(b, 4), 250000u);
    EXPECT_EQ(b.mid(40, 12), QByteArray::fromHex("c0a8000a ffffff00 ffffffff"));
    EXPECT_EQ(U16_At(b, 54), 10001u);
    EXPECT_EQ(U16_At(b, 56), 10001u);
    EXPECT_EQ(U32_At(b, 404), 0u);
    EXPECT_EQ(U32_At(b, 408), 0x68800u);
    EXPECT_EQ(U32_At(b, 412), 0u);
    EXPECT_EQ(U32_At(b, 416), 0u);
    EXPECT_EQ(U32_At(b, 420), 5000u);
    EXPECT_EQ(U32_At(b, 424), 1u);
    Expect_Header_Sum(b);
}

TEST(MirkelImage, BadOrMissingElementsGiveTheirDefaults)
{
    // Elements that are no numbers; the gateway enabled but its parts bad.
    {
        // Each bad part falls back to its own default: IP1 and GAT1 become c0, SM3 becomes ff and
        // GAT4 becomes 01, while the valid parts (1, 2, 3) are kept.
        const Compiled c = Compile_Files(MODEL_MIRKEL, {{"ParGen.xml", Par_Gen_Xml(Mirkel_Par_Gen({
            {"J1939_BAUDRATE", "abc"}, {"J1939_TIMEOUT", ""}, {"J1939_Device_ID", "x"}, {"ETHERNET_IP1", "q"},
            {"ETHERNET_SM3", "-"}, {"ETHERNET_GAT1", "?"}, {"ETHERNET_GAT4", ""}, {"ETHERNET_Port", "port"},
            {"J1939_PEER_TO_PEER", "Y"}}))}});
        ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
        const QByteArray b = c.File("bank.bin");
        EXPECT_EQ(U32_At(b, 0), 250000u);
        EXPECT_EQ(b.mid(40, 12), QByteArray::fromHex("c0010203 ffffff00 c0010201"));
        // A port that is no number gives 502, while a project without ParGen.xml gives 10001.
        EXPECT_EQ(U16_At(b, 54), 502u);
        // Peer-to-peer Y is expected to count as 0, not as on.
        EXPECT_EQ(U32_At(b, 416), 0u);
        EXPECT_EQ(U32_At(b, 420), 5000u);
        EXPECT_EQ(U32_At(b, 424), 1u);
    }
    // The gateway's enable element missing: all four parts 255; the port element missing: 502.
    {
        // The enable, port and timeout elements are left out entirely, rather than given empty
        // values.
        const Compiled c = Compile_Files(MODEL_MIRKEL, {{"ParGen.xml", Par_Gen_Xml(Mirkel_Par_Gen({},
            {"ETHERNET_EN_GAT", "ETHERNET_Port", "J1939_TIMEOUT"}))}});
        ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
        const QByteArray b = c.File("bank.bin");
        EXPECT_EQ(b.mid(48, 4), QByteArray::fromHex("ffffffff"));
        EXPECT_EQ(U16_At(b, 54), 502u);
        EXPECT_EQ(U32_At(b, 420), 5000u);
    }
}

TEST(MirkelImage, TooManyRowsAndMissingRequiredAttributesStop)
{
    // 256 rows is the limit and still compiles. Each single-frame row adds 32 bytes of entry and 8
    // data bytes.
    const Compiled full = Compile_Files(MODEL_MIRKEL, {{"J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", Single_Frame_Rows(256))}});
    ASSERT_TRUE(full.out.ok) << full.out.error.toStdString();
    EXPECT_EQ(full.File("bank.bin").size(), 2048 + 256 * 32);
    EXPECT_EQ(U32_At(full.File("bank.bin"), 412), 256u * 8u);

    // One row over the limit fails the whole compile, and no file is returned.
    const Compiled over = Compile_Files(MODEL_MIRKEL, {{"J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", Single_Frame_Rows(257))}});
    EXPECT_FALSE(over.out.ok);
    EXPECT_EQ(over.out.error, QStringLiteral("The file \"J1939_Receive.xml\" has 257 rows; its table holds at most 256"));
    EXPECT_TRUE(over.out.files.isEmpty());

    QList<Attrs> rows = Single_Frame_Rows(2);
    // Dropping a required attribute from the second row names that row with a 1-based number.
    rows[1].removeIf([](const QPair<QString, QString>& a) { return a.first == "CancelData"; });
    const Compiled missing = Compile_Files(MODEL_MIRKEL, {{"J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", rows)}});
    EXPECT_FALSE(missing.out.ok);
    EXPECT_EQ(missing.out.error, QStringLiteral("Row 2 of the file \"J1939_Receive.xml\" has no attribute \"CancelData\""));

    // OnRequest and OnReq_Time are guarded: rows without them compile.
    QList<Attrs> old_rows = Single_Frame_Rows(1);
    old_rows[0].removeIf([](const QPair<QString, QString>& a) { return a.first.startsWith("OnReq"); });
    EXPECT_TRUE(Compile_Files(MODEL_MIRKEL, {{"J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", old_rows)}}).out.ok);
}

TEST(HeskarImages, BankKWithTheMirkelLayoutThenTheCompactBank)
{
    // The Heskar ParGen uses its own element names. Baud code 3 is expected to give 100000, and
    // timeout 4 gives 4000.
    const QMap<QString, QString> project = {
        {"ParGen.xml", Par_Gen_Xml(Heskar_Par_Gen({{"BaudRateCAN", "3"}, {"TimeOut_Data", "4"}, {"Peer_to_Peer", "1"},
                                                   {"J1939_Device_ID", "9"}, {"IP4", "77"}, {"SN4", "128"},
                                                   {"Enable_GAT", "1"}, {"GAT4", "9"}, {"PORT", "10002"}}))},
        {"RCobDef.xml", Table_Xml("COBID", {
            Heskar_Rx("300", "0x1A", "Y", "1", "4", "Y"),
            Heskar_Rx("301", "2", "Y", "0", "6", "N"),
            Heskar_Rx("302", "3", "Y", "5", "2", "N"),
            Heskar_Rx("303", "4", "N", "", "", "N"),
        })},
    };
    const Compiled c = Compile_Files(MODEL_HESKAR, project);
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    // Both images come from one compile, in this order.
    EXPECT_EQ(c.Names(), (QStringList{"bank_k.bin", "bank.bin"}));

    const QByteArray k = c.File("bank_k.bin");
    // bank_k.bin keeps the Mirkel layout: 2048 header bytes plus 32 per row.
    ASSERT_EQ(k.size(), 2048 + 4 * 32);
    // The Heskar element names.
    EXPECT_EQ(U32_At(k, 0), 100000u);
    EXPECT_EQ(U32_At(k, 4), 100000u);
    EXPECT_EQ(k.mid(40, 12), QByteArray::fromHex("c0a8004d ffffff80 c0a80009"));
    EXPECT_EQ(U16_At(k, 54), 10002u);
    EXPECT_EQ(U32_At(k, 404), 4u);
    EXPECT_EQ(U32_At(k, 408), 0x68800u);
    // Data bytes: 4 + 6 + 2 from the multi-frame rows, plus 8 for the single-frame fourth row.
    EXPECT_EQ(U32_At(k, 412), 4u + 6u + 2u + 8u);
    EXPECT_EQ(U32_At(k, 416), 1u);
    EXPECT_EQ(U32_At(k, 420), 4000u);
    EXPECT_EQ(U32_At(k, 424), 9u);
    Expect_Header_Sum(k);
    // ID_DEV in the identifier (peer-to-peer does not clear it); MultiFrame and Delete as bits 0, 1.
    EXPECT_EQ(U32_At(k, ENTRIES), 0x00012C1Au);
    EXPECT_EQ(U8_At(k, ENTRIES + 4), 0x03u);
    // Start byte 1 gives 0, 0 stays 0, 5 gives 4.
    EXPECT_EQ(U16_At(k, ENTRIES + 6), 0u);
    EXPECT_EQ(U16_At(k, ENTRIES + 8), 4u);
    EXPECT_EQ(U16_At(k, ENTRIES + 32 + 6), 0u);
    EXPECT_EQ(U16_At(k, ENTRIES + 32 + 8), 6u);
    EXPECT_EQ(U16_At(k, ENTRIES + 64 + 6), 4u);
    // The third entry's data offset is 4 + 6 = 10, and the fourth's below is 4 + 6 + 2 = 12.
    EXPECT_EQ(U16_At(k, ENTRIES + 64 + 10), 10u);
    EXPECT_EQ(U16_At(k, ENTRIES + 96 + 8), 8u);
    EXPECT_EQ(U16_At(k, ENTRIES + 96 + 10), 12u);

    // bank.bin is the compact image of the same project.
    QTemporaryDir dir;
    // The same files are written to a folder so the stand-alone compact compiler can read them.
    // Its bytes must match the combined compile's bank.bin.
    Write_Project_Folder(dir.path(), project);
    EXPECT_EQ(c.File("bank.bin"), Compile_Bank_Heskar_Compact(Project_Files{MODEL_HESKAR, dir.path()}));
    EXPECT_EQ(c.File("bank.bin").size(), 8 + 4 * 11 + 21 + 32 + 4 * 4);
}

TEST(HeskarImages, AFailureInEitherImageGivesNoFiles)
{
    // A strict element of the compact image.
    const Compiled strict = Compile_Files(MODEL_HESKAR, {{"ParGen.xml", Par_Gen_Xml(Heskar_Par_Gen({{"PORT", "p"}}))}});
    EXPECT_FALSE(strict.out.ok);
    EXPECT_EQ(strict.out.error, QStringLiteral("'p' is not a valid integer value"));
    EXPECT_TRUE(strict.out.files.isEmpty());

    // The compact image holds 250 rows, so 251 stop before bank_k.bin is built.
    QList<Attrs> rows;
    // 251 rows stays within bank_k.bin's 256 limit but exceeds the compact image's 250, and the
    // error names the compact limit.
    for (int i = 0; i < 251; ++i)
        rows.append(Heskar_Rx(QString::number(i), "1", "N", "", "", "N"));
    const Compiled over = Compile_Files(MODEL_HESKAR, {{"RCobDef.xml", Table_Xml("COBID", rows)}});
    EXPECT_FALSE(over.out.ok);
    EXPECT_EQ(over.out.error, QStringLiteral("The file \"RCobDef.xml\" has 251 rows; its table holds at most 250"));
    EXPECT_TRUE(over.out.files.isEmpty());
}

TEST(HeskarImages, UpdateRoadWritesBothFilesInBin)
{
    // The shell steps share global state: Device_Model and Project_Folder are set, then Set_Files,
    // Compile_Bank and Save_Bank_Files are called in that order. The reset before and after keeps
    // other tests unaffected.
    Reset_Shared_State();
    QTemporaryDir dir;
    Write_Project_Folder(dir.path(), {{"RCobDef.xml", Table_Xml("COBID", {Heskar_Rx("300", "1", "N", "", "", "N")})}});
    ASSERT_TRUE(QDir(dir.path()).mkpath("bin"));
    // other.bin must survive the save unchanged, so saving writes its two files without clearing
    // bin.
    Write_Test_File(dir.path() + "/bin/other.bin", "keep");
    Device_Model = MODEL_HESKAR;
    Project_Folder = dir.path();
    Set_Files();
    const Op_Result compiled = Compile_Bank();
    ASSERT_TRUE(compiled.ok) << compiled.error.toStdString();
    const Op_Result saved = Save_Bank_Files();
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    const QDir bin(dir.path() + "/bin");
    EXPECT_EQ(bin.entryList(QDir::Files, QDir::Name), (QStringList{"bank.bin", "bank_k.bin", "other.bin"}));
    EXPECT_EQ(Read_Test_File(bin.filePath("bank_k.bin")).size(), 2048 + 32);
    // With one single-frame row and no ParGen, the compact image is 8 + 11 bytes.
    EXPECT_EQ(Read_Test_File(bin.filePath("bank.bin")).size(), 8 + 11);
    EXPECT_EQ(Read_Test_File(bin.filePath("other.bin")), QByteArray("keep"));
    Reset_Shared_State();
}

TEST(SulvoImage, ProfibusSizesFromTheFrames)
{
    // The receive rows hold 8 + 4 = 12 data bytes, which is the base of every input size below.
    const QString rx = Table_Xml("ReceiveNMEA2000", {
        Mirkel_Rx("0", "65262", "0", "N", "", "", "N"),
        Mirkel_Rx("0", "61444", "5", "Y", "2", "4", "Y", "Y", "250"),
    });
    struct Case {
        int tx_rows;
        QString send;
        uint32_t input, output;
    };
    // Each case gives tx_rows, Profi_Send_J1939, then the expected input and output sizes. For
    // example, 9 rows with send 1 gives 12 + 2 input and 72 + 2 output. With send 0 the extra byte
    // is gone, and with 0 rows the output is 0.
    for (const Case& t : {Case{3, "1", 13, 25}, Case{9, "1", 14, 74}, Case{3, "0", 12, 24}, Case{0, "1", 12, 0}}) {
        const Compiled c = Compile_Files(MODEL_SULVO, {
            {"ParGen.xml", Par_Gen_Xml(Sulvo_Par_Gen({{"Profi_Send_J1939", t.send}}))},
            {"J1939_Receive.xml", rx},
            {"J1939_Transmit.xml", Table_Xml("TransmitNMEA2000", Sulvo_Tx_Rows(t.tx_rows))},
        });
        ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
        const QByteArray b = c.File("bank.bin");
        // The Sulvo image is always 2048 + 960 + 960 bytes: header, 30 receive entries and 30
        // transmit entries, whatever the row counts.
        ASSERT_EQ(b.size(), 3968);
        EXPECT_EQ(U32_At(b, 44), t.input) << t.tx_rows << " " << t.send.toStdString();
        EXPECT_EQ(U32_At(b, 48), t.output) << t.tx_rows << " " << t.send.toStdString();
        EXPECT_EQ(U32_At(b, 160), t.send == "1" ? 1u : 0u);
        EXPECT_EQ(U32_At(b, 184), static_cast<uint32_t>(t.tx_rows));
    }
}

TEST(SulvoImage, HeaderAndBothTables)
{
    const Compiled c = Compile_Files(MODEL_SULVO, {
        {"ParGen.xml", Par_Gen_Xml(Sulvo_Par_Gen())},
        {"J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", {
            Mirkel_Rx("0", "65262", "0", "N", "", "", "N"),
            Mirkel_Rx("0", "61444", "5", "Y", "2", "4", "Y", "Y", "250"),
        })},
        {"J1939_Transmit.xml", Table_Xml("TransmitNMEA2000", {Sulvo_Tx(0, "3", "x"), Sulvo_Tx(1, "", "40")})},
    });
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank.bin");
    ASSERT_EQ(b.size(), 3968);
    EXPECT_EQ(U32_At(b, 0), 125000u);
    EXPECT_EQ(U32_At(b, 4), 125000u);
    EXPECT_EQ(U32_At(b, 8), 9600u);
    EXPECT_EQ(U32_At(b, 28), 1000u);
    EXPECT_EQ(U32_At(b, 32), 100u);
    EXPECT_EQ(U32_At(b, 40), 12u);
    EXPECT_EQ(b.mid(52, 104), QByteArray(104, '\0'));
    EXPECT_EQ(U32_At(b, 156), 1u);
    EXPECT_EQ(U32_At(b, 164), 2000u);
    EXPECT_EQ(U32_At(b, 168), 3u);
    EXPECT_EQ(U32_At(b, 172), 7u);
    EXPECT_EQ(U32_At(b, 176), 250u);
    EXPECT_EQ(U32_At(b, 180), 2u);
    EXPECT_EQ(U32_At(b, 184), 2u);
    EXPECT_EQ(U32_At(b, 188), 0x68800u);
    // The second table address is 0x3C0, that is 960, above the first, matching the 960-byte gap
    // between the tables in the file.
    EXPECT_EQ(U32_At(b, 192), 0x68BC0u);
    EXPECT_EQ(b.mid(196, 2044 - 196), QByteArray(2044 - 196, '\0'));
    Expect_Header_Sum(b);

    // Receive entries as the Brelix form: the start byte as read.
    EXPECT_EQ(b.mid(ENTRIES + 32, 16), QByteArray::fromHex("0504f000 07 00 0200 0400 0800 fa000000"));
    EXPECT_EQ(b.mid(ENTRIES + 64, 960 - 64), QByteArray(960 - 64, '\0'));
    // Transmit entries: data offsets 8 x index; missing or bad numbers give 8 bytes and 1000 ms.
    EXPECT_EQ(b.mid(SULVO_TX, 20), QByteArray::fromHex("0100ff18 06 00 0000 0300 0000 00000000 e8030000"));
    // An empty NumByte gives 8, the data offset is 1 * 8, and timer 40 is kept (0x28).
    EXPECT_EQ(b.mid(SULVO_TX + 32, 20), QByteArray::fromHex("0101ff18 06 00 0000 0800 0800 00000000 28000000"));
    EXPECT_EQ(b.mid(SULVO_TX + 64), QByteArray(960 - 64, '\0'));
}

TEST(SulvoImage, RowsBeyondThirtyAreNotRead)
{
    QList<Attrs> rx = Single_Frame_Rows(40);
    QList<Attrs> tx = Sulvo_Tx_Rows(35);
    // Row 36 of receive and row 32 of transmit lack every required attribute. They still compile
    // only because reading stops after 30 rows.
    rx[35] = {{"Mnemonic", "a row the receive table has no room for"}};
    tx[31] = {{"Mnemonic", "nor the transmit table"}};
    const Compiled c = Compile_Files(MODEL_SULVO, {{"J1939_Receive.xml", Table_Xml("ReceiveNMEA2000", rx)},
                                                   {"J1939_Transmit.xml", Table_Xml("TransmitNMEA2000", tx)}});
    ASSERT_TRUE(c.out.ok) << c.out.error.toStdString();
    const QByteArray b = c.File("bank.bin");
    ASSERT_EQ(b.size(), 3968);
    EXPECT_EQ(U32_At(b, 180), 30u);
    EXPECT_EQ(U32_At(b, 184), 30u);
    // 30 rows of 8 bytes give 240 for both sizes.
    EXPECT_EQ(U32_At(b, 44), 240u);
    EXPECT_EQ(U32_At(b, 48), 240u);
    EXPECT_EQ(U32_At(b, ENTRIES + 29 * 32), 0x00FE1D03u);
    // Transmit data offsets are 8 times the row index: 29 * 8 = 232.
    EXPECT_EQ(U16_At(b, SULVO_TX + 29 * 32 + 10), 232u);
}

TEST(SulvoImage, EmptyProjectAndBadElements)
{
    const Compiled empty = Compile_Files(MODEL_SULVO, {});
    ASSERT_TRUE(empty.out.ok) << empty.out.error.toStdString();
    const QByteArray b = empty.File("bank.bin");
    ASSERT_EQ(b.size(), 3968);
    EXPECT_EQ(U32_At(b, 0), 250000u);
    EXPECT_EQ(U32_At(b, 40), 0u);
    EXPECT_EQ(U32_At(b, 44), 0u);
    EXPECT_EQ(U32_At(b, 48), 0u);
    EXPECT_EQ(U32_At(b, 164), 5000u);
    EXPECT_EQ(U32_At(b, 168), 0u);
    EXPECT_EQ(U32_At(b, 172), 1u);
    EXPECT_EQ(U32_At(b, 176), 100u);
    EXPECT_EQ(U32_At(b, 188), 0x68800u);
    EXPECT_EQ(U32_At(b, 192), 0x68BC0u);
    // With no rows, both tables are all zero.
    EXPECT_EQ(b.mid(2048), QByteArray(1920, '\0'));

    // Bad values fall back to their defaults, and only 1 counts as on: Y, true, yes and 2 all give
    // 0. Device ID, FECA timeout and Profi_ID give 1, 100 and 10.
    const Compiled bad = Compile_Files(MODEL_SULVO, {{"ParGen.xml", Par_Gen_Xml(Sulvo_Par_Gen({
        {"Can_Baud", "z"}, {"Can_TimeOut", "abc"}, {"Profi_ID", "x"}, {"J1939_Device_ID", ""}, {"TimeOut_FECA", "-"},
        {"Can_Peer", "Y"}, {"Filter_FECA", "true"}, {"Profi_Module", "yes"}, {"Profi_Send_J1939", "2"}}))}});
    ASSERT_TRUE(bad.out.ok) << bad.out.error.toStdString();
    const QByteArray d = bad.File("bank.bin");
    EXPECT_EQ(U32_At(d, 0), 250000u);
    EXPECT_EQ(U32_At(d, 40), 10u);
    EXPECT_EQ(U32_At(d, 156), 0u);
    EXPECT_EQ(U32_At(d, 160), 0u);
    EXPECT_EQ(U32_At(d, 164), 5000u);
    EXPECT_EQ(U32_At(d, 168), 0u);
    EXPECT_EQ(U32_At(d, 172), 1u);
    EXPECT_EQ(U32_At(d, 176), 100u);

    // A malformed frame file stops the compile with the parser's message.
    const Compiled broken = Compile_Files(MODEL_SULVO, {{"J1939_Transmit.xml", "<TransmitNMEA2000><row"}});
    EXPECT_FALSE(broken.out.ok);
    EXPECT_TRUE(broken.out.error.startsWith("J1939_Transmit.xml: ")) << broken.out.error.toStdString();
}
