// CANopen grid tables without widgets: the PDO tables' checks with their exact messages, where
// the table ends, the J1939 frame column on load and save, and the node table of the
// node-guarding dialog.
#include "editors/canopen/canopen_tables.h"
#include "state/UComon.h"
#include "state/ULanguage.h"

#include <gtest/gtest.h>

namespace {

// Converts to std::string so gtest prints the value in a failure message.
std::string S(const QString& s) { return s.toStdString(); }

// Every test starts from reset shared state, English texts and the Vendra model, since the
// expected messages are the English ones. TearDown resets again so that texts a test overwrites
// (entries 445 to 449 below) do not reach the next test.
class CANopenRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
        Device_Model = MODEL_VENDRA;
    }
    void TearDown() override { Reset_Shared_State(); }

    // Shared with the config that PDO_Config builds. FrameColumnLoadAndSave changes SL and
    // unreadable after the config exists, and the load, save and check see those changes.
    std::shared_ptr<PDO_Frame_State> state = std::make_shared<PDO_Frame_State>();
};

// Ten rows of the table, the first ones given (missing cells empty).
Grid_Rows Rows(int columns, const QList<QStringList>& given, int count = PDO_Rows)
{
    // given.value(r) yields an empty list past the given rows, so those rows are all empty cells.
    // Each row is padded to the column count, but a longer row is kept as it is. Example: Rows(9,
    // {{"1", "8", "1"}}) gives one row of three values and six empty cells, then nine empty rows.
    Grid_Rows rows;
    for (int r = 0; r < count; ++r) {
        QStringList cells = given.value(r);
        while (cells.size() < columns)
            cells.append(QString());
        rows.append(cells);
    }
    return rows;
}

TEST_F(CANopenRules, TransmitPdoChecks)
{
    const Grid_Editor_Config cfg = PDO_Config(PDO_Kind::Transmit, state);
    ASSERT_EQ(cfg.table.columns.size(), 9);
    EXPECT_EQ(cfg.table.Attributes(), (QStringList{"COB-ID", "Dimension", "Offset", "Frame_J1939", "DataChange", "OnCAN",
                                                   "OnTimer", "SendTimer", "Mnemonic"}));
    EXPECT_EQ(cfg.table.rows, 10);
    EXPECT_EQ(S(cfg.table.root), "Define_TPDO");

    // A valid first row puts each case in the second row, which is why every message says row 2.
    // Dimension 8 at Start Byte 1 fills bytes 1 to 8 exactly.
    const QString ok_row = "0x181";
    struct Case {
        QStringList row; // COB-ID, Dimension, Start Byte, Frame, DataChange, OnCAN, OnTimer, SendTimer, Mnemonic
        std::string message; // empty: passes
    } cases[] = {
        {{"0x7FF", "8", "1"}, ""},
        {{"0x7FF", "8", "2"}, "Error in row 2!! Dimension and Start Byte are not correct together"},
        {{"0x800", "8", "1"}, "Error in row 2!! COB-ID must be between 0x000 and 0x7FF"},
        {{"-1", "8", "1"}, "Error in row 2!! COB-ID must be between 0x000 and 0x7FF"},
        {{"0x181", "", "1"}, "Error in row 2!! Dimension must be between 1 and 8"},
        {{"0x181", "9", "1"}, "Error in row 2!! Dimension must be between 1 and 8"},
        {{"0x181", "1", "0"}, "Error in row 2!! Start Byte must be between 1 and 8"},
        {{"0x181", "1", "8"}, ""},
        {{"0x181", "2", "8"}, "Error in row 2!! Dimension and Start Byte are not correct together"},
        {{"0x181", "4", "5", "", "Y", "Y", "N", ""}, ""},         // On Timer unticked: no timer needed
        {{"0x181", "4", "5", "", "", "", "", "0"}, ""},
        {{"0x181", "4", "5", "", "", "", "Y", ""}, "Error in row 2!! Send Timer must be between 1 and 1000000 ms"},
        {{"0x181", "4", "5", "", "", "", "y", "0"}, "Error in row 2!! Send Timer must be between 1 and 1000000 ms"},
        {{"0x181", "4", "5", "", "", "", "Y", "1000001"}, "Error in row 2!! Send Timer must be between 1 and 1000000 ms"},
        {{"0x181", "4", "5", "", "", "", "Y", "1000000"}, ""},
        {{"0x181", "4", "5", "", "", "", " Y", "0"}, ""},          // upper-cased but not trimmed
        {{" 0", "1", "1"}, ""},
        {{"0 ", "1", "1"}, "Error in row 2!! COB-ID must be between 0x000 and 0x7FF"},
    };
    // The cases show the rules. Start Byte plus Dimension minus one may not pass 8: 4 at 5 ends at
    // byte 8 and passes, while 2 at 8 ends at byte 9 and fails. Send Timer is checked only when On
    // Timer upper-cases to Y. A COB-ID may start with a blank but not end with one.
    for (const Case& c : cases) {
        const Grid_Check_Result r = Check_Grid_Rows(cfg.table, Rows(9, {{ok_row, "8", "1"}, c.row}));
        EXPECT_EQ(r.ok, c.message.empty()) << S(c.row.join('|'));
        EXPECT_EQ(S(r.message), c.message) << S(c.row.join('|'));
    }

    // Rows 1 and 2 filled, row 3 empty (blank key), row 4 wrong: only rows 1 and 2 count and are saved.
    const Grid_Rows rows = Rows(9, {{"1", "8", "1"}, {"2", "8", "1"}, {"  ", "x"}, {"0x900", "x", "x"}});
    EXPECT_TRUE(Check_Grid_Rows(cfg.table, rows).ok);
    // The saved rows are the same two that the check counted. The blank key ends the table for
    // both, so the wrong fourth row is never checked.
    EXPECT_EQ(Grid_File_Rows(cfg.table, rows).size(), 2);
}

TEST_F(CANopenRules, ReceivePdoChecksAndTexts)
{
    // The receive table lacks the four sending columns, so it has no timer check. Its Mnemonic
    // takes any text, as the last case shows.
    const Grid_Editor_Config cfg = PDO_Config(PDO_Kind::Receive, state);
    EXPECT_EQ(cfg.table.Attributes(), (QStringList{"COB-ID", "Dimension", "Offset", "Frame_J1939", "Mnemonic"}));
    EXPECT_EQ(S(cfg.table.root), "Define_RPDO");
    EXPECT_EQ(cfg.caption_text, T_Define_Receive_PDO_433);
    EXPECT_EQ(cfg.desc_text, T_Define_Receive_PDO_434);
    EXPECT_EQ(cfg.delete_prompt_text, T_Are_You_Sure_To_Delete_The_Row_Number_450);
    // The receive editor's own texts, told apart from the transmit editor's.
    for (int i = 445; i <= 449; ++i)
        Lang_Texts[i] = QStringLiteral("R%1").arg(i);
    // Each receive message is text 445, then the row number, then the text of the failing check:
    // 446 for COB-ID, 447 for Dimension, 448 for Start Byte, 449 for Dimension and Start Byte
    // together. The case row is the only one given, so the row number is 1.
    struct Case {
        QStringList row;
        std::string message;
    } cases[] = {
        {{"0x800", "1", "1"}, "R4451R446"},
        {{"1", "0", "1"}, "R4451R447"},
        {{"1", "1", "9"}, "R4451R448"},
        {{"1", "5", "5"}, "R4451R449"},
        {{"1", "5", "4", "", "anything"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(Check_Grid_Rows(cfg.table, Rows(5, {c.row})).message), c.message) << S(c.row.join('|'));
}

TEST_F(CANopenRules, FrameColumnLoadAndSave)
{
    const Grid_Editor_Config cfg = PDO_Config(PDO_Kind::Transmit, state);
    // Each frame entry begins with its frame number. A row's Frame_J1939 loads as the whole entry
    // of that number, so 2 becomes 2;61444;0; and 0x4 becomes 4;1;;, while 5, absent from the
    // table, loads empty.
    state->SL = {"1;0xFEF1;3;", "2;61444;0;", "3;65280;7;", "4;1;;"};
    // Builds one self-closing row element from attribute pairs, in the given order, with the
    // values written as they are.
    auto row = [](std::initializer_list<std::pair<const char*, const char*>> attrs) {
        QByteArray r = "<row";
        for (const auto& [n, v] : attrs)
            r += QByteArray(" ") + n + "=\"" + v + "\"";
        return r + "/>";
    };
    const Xml_File file = Read_Xml_Bytes(
        "<TInfoCob>"
        + row({{"COB-ID", "0x181"}, {"Dimension", "8"}, {"Offset", "1"}, {"Frame_J1939", "2"}, {"DataChange", "Y"},
               {"OnCAN", "N"}, {"OnTimer", "Y"}, {"SendTimer", "100"}, {"Mnemonic", "m1"}})
        + row({{"COB-ID", "0x182"}, {"Dimension", "8"}, {"Offset", "1"}, {"Frame_J1939", "5"}}) // the table has 4
        + row({{"COB-ID", "0x183"}, {"Dimension", "8"}, {"Offset", "1"}})                     // no frame
        + row({{"COB-ID", "0x184"}, {"Frame_J1939", "0x4"}, {"Mnemonic", "m4"}})
        + "</TInfoCob>");
    ASSERT_TRUE(file.well_formed && file.root_found) << S(file.error);
    const Grid_Load_Result loaded = Load_Grid_Rows(cfg.table, file);
    // The load gives the table's ten rows: the four file rows fill the first four and the rest
    // stay empty.
    ASSERT_EQ(loaded.rows.size(), 10);
    EXPECT_EQ(loaded.rows[0], (QStringList{"0x181", "8", "1", "2;61444;0;", "Y", "N", "Y", "100", "m1"}));
    EXPECT_EQ(S(loaded.rows[1][PDO_COL_FRAME]), "");
    EXPECT_EQ(S(loaded.rows[2][PDO_COL_FRAME]), "");
    EXPECT_EQ(S(loaded.rows[3][PDO_COL_FRAME]), "4;1;;");

    // Only four rows are written, since rows five to ten have an empty COB-ID. The frame cell is
    // written back as its leading number only.
    const QList<Table_Row_Out> out = Grid_File_Rows(cfg.table, loaded.rows);
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[0], (Table_Row_Out{{"COB-ID", "0x181"}, {"Dimension", "8"}, {"Offset", "1"}, {"Frame_J1939", "2"},
                                      {"DataChange", "Y"}, {"OnCAN", "N"}, {"OnTimer", "Y"}, {"SendTimer", "100"},
                                      {"Mnemonic", "m1"}}));
    // A row without a chosen frame has no Frame_J1939 at all; the rest of the row is whole.
    EXPECT_EQ(out[1], (Table_Row_Out{{"COB-ID", "0x182"}, {"Dimension", "8"}, {"Offset", "1"}, {"DataChange", ""},
                                      {"OnCAN", ""}, {"OnTimer", ""}, {"SendTimer", ""}, {"Mnemonic", ""}}));
    // The fourth row has no Dimension or Offset in the file, yet both are still written as empty
    // pairs, so the frame is its fourth attribute. The 0x4 that was read in is written back as 4.
    EXPECT_EQ(out[3][3], (std::pair<QString, QString>{"Frame_J1939", "4"}));

    // A frame table that was there but unreadable makes the validation refuse to save.
    state->unreadable = true;
    // The row given is valid, so the refusal comes from the unreadable flag alone.
    const Grid_Check_Result refused = Check_Grid_Rows(cfg.table, Rows(9, {{"1", "8", "1"}}));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(S(refused.message), S(PDO_Refused_Save_Text()));
}

TEST_F(CANopenRules, NodeTable)
{
    const Grid_Table t = Node_Guard_Table();
    EXPECT_EQ(t.Attributes(), (QStringList{"NodeID", "GuardTime", "LifeTimeFactor", "Mnemonic"}));
    EXPECT_EQ(t.rows, 32);
    EXPECT_TRUE(t.root_by_name);
    EXPECT_EQ(S(t.root), "Node_Guarding");
    // Values may be hex, as 0x7F, 0xFFFF and 0xFF reach the upper bounds. In the PDO table a blank
    // COB-ID ends the table; here a blank NodeID counts as filled and fails the range check.
    struct Case {
        QStringList row;
        std::string message;
    } cases[] = {
        {{"1", "1", "1"}, ""},
        {{"127", "65535", "255", "x"}, ""},
        {{"0x7F", "0xFFFF", "0xFF"}, ""},
        {{" ", "1", "1"}, "Error in row 2!! Node ID must be between 1 and 127"}, // a blank is not empty
        {{"0", "1", "1"}, "Error in row 2!! Node ID must be between 1 and 127"},
        {{"128", "1", "1"}, "Error in row 2!! Node ID must be between 1 and 127"},
        {{"5", "0", "1"}, "Error in row 2!! Guard Time must be between 1 and 65535 ms"},
        {{"5", "65536", "1"}, "Error in row 2!! Guard Time must be between 1 and 65535 ms"},
        {{"5", "100", "0"}, "Error in row 2!! Life Time Factor must be between 1 and 255"},
        {{"5", "100", "256"}, "Error in row 2!! Life Time Factor must be between 1 and 255"},
    };
    for (const Case& c : cases) {
        // The table has 32 rows, and a valid first row puts each case in row 2.
        const Grid_Check_Result r = Check_Grid_Rows(t, Rows(4, {{"1", "100", "3"}, c.row}, 32));
        EXPECT_EQ(S(r.message), c.message) << S(c.row.join('|'));
    }
    // Rows 1 and 2 filled, row 3 empty, row 4 wrong: only rows 1 and 2 are checked and written.
    const Grid_Rows rows = Rows(4, {{"1", "100", "3"}, {"2", "100", "3"}, {}, {"0", "0", "0"}}, 32);
    EXPECT_TRUE(Check_Grid_Rows(t, rows).ok);
    EXPECT_EQ(Grid_File_Rows(t, rows).size(), 2);
}

} // namespace
