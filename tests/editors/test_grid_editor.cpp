// The generic grid editor's variants that later tables use: skipped empty keys, untrimmed end
// keys, roots found by name, list items computed at show, double-click hook, a Delete button
// without action and a prompt with a tail text.
#include "editors/common/grid_editor.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each test starts from reset shared state with the English texts and records every message box as
// a (kind, text) pair in boxes; TearDown detaches that recording hook before the state is reset
// again.
class GridEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
        Record_Message_Boxes(boxes);
    }
    void TearDown() override
    {
        Set_Message_Hook(nullptr);
        Reset_Shared_State();
    }
    // A six-row table under the root Node_Guarding with a key column (column 1) and a list column
    // (column 2). Its one Range_Rule is on column 1, and the tests below expect its message when
    // the key 10 is entered. The delete texts make a Delete button and its prompt.
    Grid_Editor_Config Config()
    {
        Grid_Editor_Config cfg;
        // The path is computed from the temporary folder each time it is asked for, so every test
        // reads and writes its own t.xml.
        cfg.file_path = [this] { return dir.filePath("t.xml"); };
        cfg.table.rows = 6;
        cfg.table.root = "Node_Guarding";
        cfg.table.row_prefix_text = T_Error_Row_267; // "Error row "
        Grid_Column key;
        key.attribute = "Key";
        key.fixed_header = "Key";
        Grid_Column list;
        list.attribute = "Pos";
        list.kind = Cell_Kind::List;
        cfg.table.columns = {key, list};
        cfg.table.rules = {Range_Rule(1, 1, 9, T_Slave_ID_Must_Be_Between_1_And_247_268)};
        cfg.del_row_text = T_Delete_Row_264;
        cfg.delete_prompt_text = T_Are_You_Sure_To_Delete_The_Row_Number_265;
        cfg.delete_prompt_tail_text = T_Question_Mark_266;
        return cfg;
    }
    QTemporaryDir dir;
    std::vector<std::pair<Box_Kind, QString>> boxes;
};

// With Skip_Blank_Key, the empty rows 2 and 4 are passed over instead of ending the table. So row
// 5's key 10 is still checked, and it fails the rule.
TEST_F(GridEditor, SkipEmptyKeyValidatesAndSavesEveryOtherRow)
{
    Grid_Editor_Config cfg = Config();
    cfg.table.end = Table_End::Skip_Blank_Key;
    TGrid_Editor d(cfg);
    d.show();
    d.sga->Set_Cell(1, 1, "1");
    d.sga->Set_Cell(1, 3, "3");
    d.sga->Set_Cell(1, 5, "10");
    d.Btn_OK->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, "Error row 5!! Slave ID must be between 1 and 247");
    boxes.clear();
    // A single blank counts as an empty key under Skip_Blank_Key, so row 5 is skipped and OK saves
    // without a message.
    d.sga->Set_Cell(1, 5, " ");
    d.Btn_OK->click();
    ASSERT_TRUE(boxes.empty());
    const Xml_File in = Read_Table_File(dir.filePath("t.xml"));
    // Only rows 1 and 3 are saved, and Row is zero-based, so the second saved row holds key 3.
    ASSERT_EQ(in.rows.size(), 2);
    EXPECT_EQ(in.Row(1).Value("Key"), "3");
}

TEST_F(GridEditor, UntrimmedEndKeyAndRootByName)
{
    Grid_Editor_Config cfg = Config();
    cfg.table.end = Table_End::Stop_At_Empty_Key;
    cfg.table.root_by_name = true;
    // The comment before the root element shows that the root is found by its name, not by its
    // position in the file.
    ASSERT_TRUE(Write_Test_File(dir.filePath("t.xml"), "<!-- x --><Node_Guarding><row Key=\"2\" Pos=\"b\"/></Node_Guarding>"));
    // before_load runs at show before the file is read, so column 2 has its items when the row
    // with Pos b is loaded.
    cfg.before_load = [&](TGrid_Editor& e) { e.sga->Set_List_Items(2, {"a", "b"}); };
    TGrid_Editor d(cfg);
    d.show();
    // Lets any message raised by the load appear before boxes is checked.
    QApplication::processEvents();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.sga->Cell(1, 1), "2");
    EXPECT_EQ(d.sga->List_Items(2), QStringList({"a", "b"}));
    d.sga->Set_Cell(1, 2, " "); // a blank is not empty here: the row is checked
    d.Btn_OK->click();
    ASSERT_EQ(boxes.size(), 1u);
    // Row 1's key 2 passes. Row 2's untrimmed blank does not end the table under
    // Stop_At_Empty_Key, so that row is checked and fails the range rule.
    EXPECT_EQ(boxes[0].second, "Error row 2!! Slave ID must be between 1 and 247");
}

TEST_F(GridEditor, DoubleClickHookDeleteWithoutActionAndPromptTail)
{
    Grid_Editor_Config cfg = Config();
    int clicked_row = 0, clicked_col = 0;
    // The hook gets 1-based data rows and grid columns. Returning true for column 2 takes the
    // click, so no list editor opens.
    cfg.double_click = [&](TGrid_Editor&, int row, int col) {
        clicked_row = row;
        clicked_col = col;
        return col == 2;
    };
    {
        TGrid_Editor d(cfg);
        d.show();
        // Model row 2 is data row 3 and model column 2 is the list column, because model column 0
        // holds the row numbers.
        const QRect rect = d.sga->visualRect(d.sga->model()->index(2, 2));
        // A real double click: press, release, then the double-click event.
        QTest::mousePress(d.sga->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(d.sga->viewport(), Qt::LeftButton, {}, rect.center(), 1);
        QTest::mouseDClick(d.sga->viewport(), Qt::LeftButton, {}, rect.center(), 1);
        EXPECT_EQ(clicked_row, 3);
        EXPECT_EQ(clicked_col, 2);
        QApplication::processEvents();
        EXPECT_TRUE(d.sga->findChildren<QComboBox*>().isEmpty()); // the click was taken: no editing
        d.sga->Set_Cell(1, 3, "x");
        d.sga->Select_Cell(1, 3);
        // The delete asks a Question built from the prompt, the row number and the tail. The row
        // is then cleared, so that question was answered to go ahead.
        d.Btn_DelRow->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, Box_Kind::Question);
        EXPECT_EQ(boxes[0].second, "Are you sure to delete the Row number 3?");
        EXPECT_EQ(d.sga->Cell(1, 3), "");
    }
    boxes.clear();
    // The first dialog was destroyed at the end of the block. This one still has a Delete button,
    // but with del_row_acts false a click neither asks nor deletes.
    cfg.del_row_acts = false;
    TGrid_Editor d(cfg);
    d.show();
    d.sga->Set_Cell(1, 1, "x");
    d.sga->Select_Cell(1, 1);
    ASSERT_NE(d.Btn_DelRow, nullptr);
    d.Btn_DelRow->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.sga->Cell(1, 1), "x");
    // Cancel writes nothing.
    d.Btn_Cancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Nothing was saved in this test, so no file exists after Cancel.
    EXPECT_FALSE(QFile::exists(dir.filePath("t.xml")));
}

} // namespace
