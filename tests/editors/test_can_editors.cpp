// The raw CAN frame editors: validation of both tables with the exact messages, the file
// round trip through the real dialogs, the row buttons and the texts kept from creation.
#include "editors/can/can_editors.h"
#include "project/table_file.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/dialog_registry.h"
#include "forms/message_box.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTemporaryDir>

namespace {

// Each test gets fresh shared state, English texts and a project in its own temporary folder, and
// message boxes are recorded into boxes instead of being shown.
class CANEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
        Device_Model = MODEL_GARVO;
        Project_Folder = dir.path();
        // Set_Files runs after the model and folder are set, because the file paths derive from
        // them.
        Set_Files();
        SW_Code_Text = QStringLiteral("SWGarvo");
        // Question boxes are answered with answer, so a test sets it to false to answer No.
        Record_Message_Boxes(boxes, &answer);
    }
    void TearDown() override
    {
        // The hook and the registered dialogs are dropped before the shared state is reset, so no
        // later test sees this test's recorder or dialogs.
        Set_Message_Hook(nullptr);
        Clear_Dialogs();
        Reset_Shared_State();
    }
    void Open(TGrid_Editor& d)
    {
        // Clearing first leaves in boxes only what the show's file load recorded; processEvents
        // then runs what the show queued.
        boxes.clear();
        d.show();
        QApplication::processEvents();
    }
    QTemporaryDir dir;
    std::vector<std::pair<Box_Kind, QString>> boxes;
    bool answer = true;
};

// One validation case, checked through the grid rules rather than a dialog.
struct Case {
    const char* name;
    QStringList row;     // data row 2 (row 1 always passes)
    const char* message; // nullptr: passes
};

// Row 1 is always good, so any failure must be reported at row 2, and every pass case also needs
// the empty padding rows up to the table's row count to pass.
void Run_Cases(const Grid_Editor_Config& cfg, const QStringList& good, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        Grid_Rows rows = {good, c.row};
        while (rows.size() < cfg.table.rows)
            rows.append(QStringList());
        const Grid_Check_Result r = Check_Grid_Rows(cfg.table, rows);
        if (!c.message) {
            EXPECT_TRUE(r.ok) << c.name << ": " << r.message.toStdString();
        } else {
            EXPECT_FALSE(r.ok) << c.name;
            EXPECT_EQ(r.row, 2) << c.name;
            EXPECT_EQ(r.message.toStdString(), std::string(c.message)) << c.name;
        }
    }
}

// These are the two type texts the rules compare against; the messages quote them exactly.
const QString A = QStringLiteral("2.0A (11bits)");
const QString B = QStringLiteral("2.0B (29bits)");

// Cob-ID, Type, Dimension, Byte1..Byte8, then TimeOut, Mnemonic.
QStringList Rx(const QString& id, const QString& type, const QString& dim, QStringList bytes, const QString& timeout)
{
    // Bytes are padded to eight, so a receive row is always 13 cells: 3, plus 8 bytes, plus
    // TimeOut and Mnemonic.
    QStringList r = {id, type, dim};
    while (bytes.size() < 8)
        bytes.append(QString());
    r += bytes;
    r << timeout << QStringLiteral("m");
    return r;
}

// Cob-ID, Type, Dimension, Byte1..Byte8, DataChange, Time, Time_ms, Mnemonic.
QStringList Tx(const QString& id, const QString& type, const QString& dim, QStringList bytes, const QString& time, const QString& ms)
{
    QStringList r = {id, type, dim};
    while (bytes.size() < 8)
        bytes.append(QString());
    r += bytes;
    // DataChange is always N and Mnemonic is always m, so each transmit row has 15 cells.
    r << QStringLiteral("N") << time << ms << QStringLiteral("m");
    return r;
}

TEST_F(CANEditors, ReceiveRules)
{
    const Grid_Editor_Config cfg = Receive_CAN_Config();
    // The eighth byte, 1999, is the top of the byte range.
    const QStringList eight = {"0", "1", "2", "3", "4", "5", "6", "1999"};
    // Only the exact, trimmed, case-sensitive text of A caps Cob-ID at 2047; any other non-blank
    // type allows up to 536870911 (0x1FFFFFFF). Ids accept $ and 0x hex. Cob-ID is checked before
    // Dimension, and bytes past Dimension are never checked. An empty byte or TimeOut fails.
    Run_Cases(cfg, Rx("1", A, "8", eight, "0"), {
        {"11-bit top", Rx("2047", A, "1", {"0"}, "100"), nullptr},
        {"11-bit 2048", Rx("2048", A, "1", {"0"}, "100"), "Error in row 2!! Cob-ID must be between 0 and 2047"},
        {"29-bit 2048", Rx("2048", B, "1", {"0"}, "100"), nullptr},
        {"29-bit top", Rx("536870911", B, "1", {"0"}, "100"), nullptr},
        {"29-bit above", Rx("536870912", B, "1", {"0"}, "100"), "Error in row 2!! Cob-ID must be between 0 and 0x1FFFFFFF"},
        {"negative id", Rx("-1", A, "1", {"0"}, "100"), "Error in row 2!! Cob-ID must be between 0 and 2047"},
        {"hex $", Rx("$7FF", A, "1", {"0"}, "100"), nullptr},
        {"hex 0x", Rx("0x7FF", A, "1", {"0"}, "100"), nullptr},
        {"hex 0x800", Rx("0x800", A, "1", {"0"}, "100"), "Error in row 2!! Cob-ID must be between 0 and 2047"},
        {"no type", Rx("5", " ", "1", {"0"}, "100"), "Error in row 2!! Type must be \"2.0A (11bits)\" or \"2.0B (29bits)\""},
        {"other type is 29-bit", Rx("4000", "CAN FD", "1", {"0"}, "100"), nullptr},
        {"11-bit text with blanks is trimmed", Rx("4000", " 2.0A (11bits) ", "1", {"0"}, "100"), "Error in row 2!! Cob-ID must be between 0 and 2047"},
        {"lower case is not the 11-bit type", Rx("4000", "2.0a (11bits)", "1", {"0"}, "100"), nullptr},
        {"bad id before dimension", Rx("x", A, "0", {}, ""), "Error in row 2!! Cob-ID must be between 0 and 2047"},
        {"dimension 0", Rx("5", A, "0", {"x"}, "100"), "Error in row 2!! Dimension must be between 1 and 8"},
        {"dimension 9", Rx("5", A, "9", eight, "100"), "Error in row 2!! Dimension must be between 1 and 8"},
        {"bytes past dimension unchecked", Rx("5", A, "2", {"10", "11", "x", "-4"}, "100"), nullptr},
        {"byte 3 of 3", Rx("5", A, "3", {"10", "11", "2000"}, "100"), "Error in row 2!! Byte3 must be between 0 and 1999"},
        {"byte 8 empty", Rx("5", A, "8", {"0", "1", "2", "3", "4", "5", "6", ""}, "100"), "Error in row 2!! Byte8 must be between 0 and 1999"},
        {"byte 1 negative", Rx("5", A, "1", {"-1"}, "100"), "Error in row 2!! Byte1 must be between 0 and 1999"},
        {"timeout top", Rx("5", A, "1", {"0"}, "100000000"), nullptr},
        {"timeout above", Rx("5", A, "1", {"0"}, "100000001"), "Error in row 2!! TimeOut must be between 0 and 100000000 ms"},
        {"timeout empty", Rx("5", A, "1", {"0"}, ""), "Error in row 2!! TimeOut must be between 0 and 100000000 ms"},
    });
}

TEST_F(CANEditors, TransmitRules)
{
    const Grid_Editor_Config cfg = Transmit_CAN_Config();
    // Time counts as on only for the exact text Y; when it is empty or a lower-case y, Time_ms is
    // not checked at all, even when it is not a number.
    Run_Cases(cfg, Tx("1", A, "1", {"0"}, "N", ""), {
        {"11-bit 2048", Tx("2048", A, "1", {"0"}, "N", ""), "Error in row 2!! Cob-ID must be between 0 and 2047"},
        {"29-bit above", Tx("0x20000000", B, "1", {"0"}, "N", ""), "Error in row 2!! Cob-ID must be between 0 and 0x1FFFFFFF"},
        {"no type", Tx("1", "", "1", {"0"}, "N", ""), "Error in row 2!! Type must be \"2.0A (11bits)\" or \"2.0B (29bits)\""},
        {"dimension 9", Tx("1", A, "9", {}, "N", ""), "Error in row 2!! Dimension must be between 1 and 8"},
        {"byte 2", Tx("1", A, "2", {"0", "2000"}, "N", ""), "Error in row 2!! Byte2 must be between 0 and 1999"},
        {"time off, ms not a number", Tx("1", A, "1", {"0"}, "N", "abc"), nullptr},
        {"time never touched", Tx("1", A, "1", {"0"}, "", "abc"), nullptr},
        {"time lower-case y is not ticked", Tx("1", A, "1", {"0"}, "y", "abc"), nullptr},
        {"time on, ms empty", Tx("1", A, "1", {"0"}, "Y", ""), "Error in row 2!! Time(ms) must be between 0 and 100000000 ms"},
        {"time on, ms top", Tx("1", A, "1", {"0"}, "Y", "100000000"), nullptr},
        {"time on, ms above", Tx("1", A, "1", {"0"}, "Y", "100000001"), "Error in row 2!! Time(ms) must be between 0 and 100000000 ms"},
    });
}

TEST_F(CANEditors, EmptyCobIdEndsValidationAndSaving)
{
    TFReceive_CAN_Frames d;
    Open(d);
    const QStringList good = Rx("0x100", A, "2", {"10", "11", "x"}, "500");
    // Set_Cell takes column and then row; columns start at 1 because column 0 is the N column.
    for (int c = 0; c < good.size(); ++c)
        d.sga->Set_Cell(c + 1, 1, good[c]);
    // Row 2's Cob-ID is blank, while the rest of row 2 and all of row 3 would fail (99999 and 9999
    // are over 2047, and Dimension is 0). A clean accept with no box therefore shows that a blank
    // Cob-ID ends both validation and saving.
    d.sga->Set_Cell(1, 2, QStringLiteral("  "));
    const QStringList bad = Rx("99999", A, "0", {}, "");
    // Starting at 1 leaves the blank Cob-ID set above in place.
    for (int c = 1; c < bad.size(); ++c)
        d.sga->Set_Cell(c + 1, 2, bad[c]);
    const QStringList third = Rx("9999", A, "0", {}, "");
    for (int c = 0; c < third.size(); ++c)
        d.sga->Set_Cell(c + 1, 3, third[c]);
    d.Btn_OK->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.result(), QDialog::Accepted);

    const Xml_File f = Read_Table_File(Project_Path(Project_File::CAN_Receive));
    ASSERT_TRUE(f.well_formed);
    EXPECT_EQ(f.root_name, QStringLiteral("Receive_CAN"));
    // Only row 1, the row before the blank Cob-ID, is written.
    ASSERT_EQ(f.rows.size(), 1);
    EXPECT_EQ(f.Row(0).Value("Cob-ID"), QStringLiteral("0x100")); // kept as typed
    EXPECT_EQ(f.Row(0).Value("Byte3"), QStringLiteral("x"));      // written whatever the Dimension
    EXPECT_TRUE(f.Row(0).Has("Byte8"));
    const QByteArray bytes = Read_Test_File(Project_Path(Project_File::CAN_Receive));
    // No file existed before, so this is the version the save writes; the transmit test below
    // keeps a loaded file's version instead.
    EXPECT_TRUE(bytes.contains("<!--SW_VERSION = 1.102-->")) << bytes.constData();
    // Attributes in column order.
    const QByteArray row = bytes.mid(bytes.indexOf("<row"));
    const char* order[] = {"Cob-ID=", "Type=", "Dimension=", "Byte1=", "Byte2=", "Byte3=", "Byte4=", "Byte5=",
                           "Byte6=", "Byte7=", "Byte8=", "TimeOut=", "Mnemonic="};
    // Each attribute must start at or after the one before; at starts at 0, so the first check is
    // next > -1. A missing attribute gives -1 and fails wherever it falls.
    int at = 0;
    for (const char* a : order) {
        const int next = row.indexOf(a);
        EXPECT_GT(next, at - 1) << a;
        at = next;
    }
}

TEST_F(CANEditors, TransmitRoundTripAndFirstFailureStopsTheSave)
{
    Device_Model = MODEL_COBRIN;
    // The new model's file paths only take effect after Set_Files.
    Set_Files();
    // Row 2 leaves out Byte2 to Byte8 and Mnemonic, and row 1's Mnemonic holds an escaped
    // ampersand.
    const QString file = QStringLiteral(
        "<Transmit_CAN><row Cob-ID=\"$7FF\" Type=\"2.0A (11bits)\" Dimension=\"3\" Byte1=\"0\" Byte2=\"1\" Byte3=\"1999\" "
        "Byte4=\"\" Byte5=\"\" Byte6=\"\" Byte7=\"\" Byte8=\"\" DataChange=\"Y\" Time=\"Y\" Time_ms=\"250\" Mnemonic=\"a &amp; b\"/>"
        "<row Cob-ID=\"0x1FFFFFFF\" Type=\"2.0B (29bits)\" Dimension=\"1\" Byte1=\"5\" DataChange=\"N\" Time=\"N\" Time_ms=\"\"/>"
        "</Transmit_CAN><!--SW_VERSION = 1.002-->");
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::CAN_Transmit), file.toUtf8()));
    TFTransmit_CAN_Frames d;
    Open(d);
    EXPECT_EQ(d.sga->Cell(1, 1), QStringLiteral("$7FF"));
    EXPECT_EQ(d.sga->Cell(2, 1), A);
    // Columns run 1 Cob-ID, 2 Type, 3 Dimension, 4 to 11 bytes, 12 DataChange, 13 Time, 14 Time_ms
    // and 15 Mnemonic, so cell 13 is Time.
    EXPECT_EQ(d.sga->Cell(13, 1), QStringLiteral("Y"));
    // The loaded text is unescaped in the grid.
    EXPECT_EQ(d.sga->Cell(15, 1), QStringLiteral("a & b"));
    EXPECT_EQ(d.sga->Cell(1, 2), QStringLiteral("0x1FFFFFFF"));
    // Column 5 is Byte2, one of the attributes row 2 leaves out.
    EXPECT_EQ(d.sga->Cell(5, 2), QString()); // missing attribute: empty, no load default

    // Row 1 has Time Y, so a non-numeric Time_ms in column 14 fails at row 1.
    d.sga->Set_Cell(14, 1, QStringLiteral("x"));
    d.Btn_OK->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, Box_Kind::Error);
    EXPECT_EQ(boxes[0].second, QStringLiteral("Error in row 1!! Time(ms) must be between 0 and 100000000 ms"));
    // The failure stops the save before anything is written, so the file keeps its exact bytes.
    EXPECT_EQ(Read_Test_File(Project_Path(Project_File::CAN_Transmit)), file.toUtf8()); // nothing saved

    boxes.clear();
    d.sga->Set_Cell(14, 1, QStringLiteral("250"));
    d.Btn_OK->click();
    EXPECT_TRUE(boxes.empty());
    const Xml_File f = Read_Table_File(Project_Path(Project_File::CAN_Transmit));
    ASSERT_EQ(f.rows.size(), 2);
    EXPECT_EQ(f.root_name, QStringLiteral("Transmit_CAN"));
    EXPECT_EQ(f.Row(0).Value("Mnemonic"), QStringLiteral("a & b"));
    EXPECT_EQ(f.Row(1).Value("Byte1"), QStringLiteral("5"));
    // Row 2 was loaded with 7 attributes and is saved with all 15 columns, the missing ones
    // included.
    EXPECT_EQ(f.Row(1).Attributes().size(), 15);
    // The version comment read from the loaded file is written back.
    EXPECT_TRUE(Read_Test_File(Project_Path(Project_File::CAN_Transmit)).contains("<!--SW_VERSION = 1.002-->"));
}

TEST_F(CANEditors, DeleteAsksWithRowNumberAndInsertDoesNot)
{
    TFTransmit_CAN_Frames d;
    Open(d);
    for (int r = 1; r <= 3; ++r)
        d.sga->Set_Cell(1, r, QString::number(r));
    d.sga->Select_Cell(1, 2);
    // With No, the question is recorded but row 2 must stay.
    answer = false;
    d.Btn_DelRow->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, Box_Kind::Question);
    EXPECT_EQ(boxes[0].second, QStringLiteral("Are you sure to delete the Row number 2"));
    EXPECT_EQ(d.sga->Cell(1, 2), QStringLiteral("2"));
    answer = true;
    d.Btn_DelRow->click();
    // After the delete, row 3's contents move up into row 2.
    EXPECT_EQ(d.sga->Cell(1, 2), QStringLiteral("3"));
    boxes.clear();
    d.sga->Select_Cell(1, 1);
    ASSERT_NE(d.Btn_InsRow, nullptr);
    // The insert puts an empty row at the selected row 1 without asking, and the old row 1 moves
    // down.
    d.Btn_InsRow->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.sga->Cell(1, 1), QString());
    EXPECT_EQ(d.sga->Cell(1, 2), QStringLiteral("1"));
}

TEST_F(CANEditors, LayoutTextsAndLanguageKeptUntilRestart)
{
    // Both dialogs are registered so that Change_Language can reach them; they are deleted at the
    // end, after the registry is cleared.
    auto* rx = new TFReceive_CAN_Frames;
    auto* tx = new TFTransmit_CAN_Frames;
    Register_Dialog(Dialog_Id::FReceive_CAN_Frames, rx);
    Register_Dialog(Dialog_Id::FTransmit_CAN_Frames, tx);
    rx->Ensure_Built();
    tx->Ensure_Built();
    EXPECT_EQ(rx->objectName(), QStringLiteral("FReceive_CAN_Frames"));
    EXPECT_EQ(rx->windowTitle(), QStringLiteral("Receive CAN Frames"));
    EXPECT_EQ(tx->windowTitle(), QStringLiteral("Transmit CAN Frames"));
    EXPECT_EQ(rx->sga->Data_Rows(), 250);
    // The receive grid has 14 columns, N plus Rx's 13 cells, and the transmit grid has 16, N plus
    // Tx's 15.
    EXPECT_EQ(rx->sga->columnCount(), 14);
    EXPECT_EQ(tx->sga->columnCount(), 16);
    EXPECT_EQ(rx->sga->Header(0), QStringLiteral("N"));
    EXPECT_EQ(rx->sga->Header(12), QStringLiteral("TimeOut"));
    EXPECT_EQ(tx->sga->Header(12), QStringLiteral("Data Change"));
    EXPECT_EQ(tx->sga->Header(14), QStringLiteral("Time(ms)"));
    EXPECT_EQ(rx->Btn_InsRow->text(), QStringLiteral("Insert Row"));
    EXPECT_EQ(tx->Btn_DelRow->text(), QStringLiteral("Delete Row"));

    // A language change: the texts change, the two dialogs keep theirs.
    Lang_Texts[595] = QStringLiteral("Trames CAN recues");
    Lang_Texts[602] = QStringLiteral("Ident");
    Lang_Texts[630] = QStringLiteral("Trames CAN emises");
    Change_Language();
    // Even after Change_Language and an explicit Set_Lang, the dialogs already built keep their
    // first texts.
    rx->Set_Lang();
    EXPECT_EQ(rx->windowTitle(), QStringLiteral("Receive CAN Frames"));
    EXPECT_EQ(rx->sga->Header(1), QStringLiteral("Cob-ID"));
    EXPECT_EQ(tx->windowTitle(), QStringLiteral("Transmit CAN Frames"));
    // A dialog created after the change (the next start) has the new texts.
    TFReceive_CAN_Frames later;
    later.Ensure_Built();
    EXPECT_EQ(later.windowTitle(), QStringLiteral("Trames CAN recues"));
    EXPECT_EQ(later.sga->Header(1), QStringLiteral("Ident"));

    // The English texts are put back before the pictures below are taken.
    Lang_Texts[595] = QStringLiteral("Receive CAN Frames");
    Lang_Texts[602] = QStringLiteral("Cob-ID");
    Lang_Texts[630] = QStringLiteral("Transmit CAN Frames");
    // The width is set below what the check further down needs, so the check shows the dialog
    // growing on its own.
    rx->resize(800, 337);
    Open(*rx);
    rx->sga->Set_Cell(1, 1, QStringLiteral("0x100"));
    rx->sga->Set_Cell(2, 1, A);
    Save_Picture(*rx, "receive_can");
    Open(*tx);
    Save_Picture(*tx, "transmit_can");
    EXPECT_GE(rx->width(), 800); // widened where its columns need it
    EXPECT_GE(tx->width(), 913);
    // The registry is cleared before the two dialogs are deleted, so it holds no pointer to a
    // deleted dialog.
    Clear_Dialogs();
    delete rx;
    delete tx;
}

} // namespace
