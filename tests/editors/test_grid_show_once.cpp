// The grid editors as a user meets them: a restore of the iconified dialog keeps the edits
// (the file is loaded once per show by the program), rows of a file beyond the grid never come
// back as unchecked rows, and keys typed right after a click on the selected cell reach it.
#include "editors/can/can_editors.h"
#include "editors/canopen/client_sdo_editors.h"
#include "editors/canopen/pdo_editors.h"
#include "editors/j1939/j1939_editors.h"
#include "editors/modbus_rtu/modbus_rtu_editors.h"
#include "project/table_file.h"
#include "editors/modbus_rtu/conf_regs_kalvo.h"
#include "editors/modbus_tcp/modbus_tcp_editors.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class GridShowOnce : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
        Record_Message_Texts(boxes);
    }
    void TearDown() override
    {
        Set_Message_Hook(nullptr);
        Reset_Shared_State();
    }
    void Use_Model(int model)
    {
        Device_Model = model;
        Project_Folder = dir.path();
        Set_Files();
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // What the window manager does when the user iconifies the dialog and restores it.
    static void Iconify_And_Restore(QWidget& d)
    {
        d.showMinimized();
        Settle();
        d.showNormal();
        Settle();
    }
    QTemporaryDir dir;
    std::vector<QString> boxes;
};

// A table file of n rows; attributes(i) gives the attributes of row i (from 1).
bool Write_Rows_File(const QString& path, const char* root, int n, const std::function<QString(int)>& attributes)
{
    QString xml = QStringLiteral("<%1>").arg(QLatin1String(root));
    for (int i = 1; i <= n; ++i)
        xml += QStringLiteral("<row ") + attributes(i) + QStringLiteral("/>");
    xml += QStringLiteral("</%1>").arg(QLatin1String(root));
    return Write_Test_File(path, xml.toUtf8());
}

// One grid dialog of each family: its file, a cell to edit and the cell's loaded text.
struct Restore_Case {
    const char* name;
    int model;
    std::function<QString()> file;
    QByteArray xml;
    std::function<std::unique_ptr<TGrid_Editor>()> make;
    int col;
    QString loaded;
};

TEST_F(GridShowOnce, RestoreOfTheIconifiedGridKeepsTheEditsAndShowsNoMessageAgain)
{
    const std::vector<Restore_Case> cases = {
        {"Modbus TCP write requests", MODEL_DASKEL, [] { return Project_Path(Project_File::Modbus_Write_Req); },
         "<ModbusWriteRequest><row IP_Address=\"10.0.0.1\" Port=\"502\"/></ModbusWriteRequest>",
         [] { return std::make_unique<TFModbusWriteRequest>(); }, 2, "502"},
        {"transmit PDO", MODEL_VENDRA, [] { return Project_Path(Project_File::CANopen_TPDO); },
         "<Define_TPDO><row COB-ID=\"0x181\" Dimension=\"8\" Offset=\"1\"/></Define_TPDO>",
         [] { return std::make_unique<TFDefine_TPDO>(); }, 2, "8"},
        {"raw CAN receive frames", MODEL_GARVO, [] { return Project_Path(Project_File::CAN_Receive); },
         "<Receive_CAN><row Cob-ID=\"0x100\" Type=\"2.0A (11bits)\" Dimension=\"2\"/></Receive_CAN>",
         [] { return std::make_unique<TFReceive_CAN_Frames>(); }, 3, "2"},
    };
    for (const Restore_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use_Model(c.model);
        ASSERT_TRUE(Write_Test_File(c.file(), c.xml));
        std::unique_ptr<TGrid_Editor> d = c.make();
        d->show();
        Settle();
        ASSERT_EQ(d->sga->Cell(c.col, 1), c.loaded);
        d->sga->Set_Cell(c.col, 1, "7");
        d->sga->Set_Cell(1, 2, "typed in row 2");
        Iconify_And_Restore(*d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->sga->Cell(c.col, 1), "7");
        EXPECT_EQ(d->sga->Cell(1, 2), "typed in row 2");
        // A new show by the program loads the file again.
        d->hide();
        d->show();
        Settle();
        EXPECT_EQ(d->sga->Cell(c.col, 1), c.loaded);
        EXPECT_EQ(d->sga->Cell(1, 2), "");
        EXPECT_TRUE(boxes.empty());
    }

    // The node table of the node-guarding dialog, and the warning about surplus rows, which a
    // restore must not bring back.
    Use_Model(MODEL_VENDRA);
    ASSERT_TRUE(Write_Rows_File(Project_Path(Project_File::NodeGuard), "Node_Guarding", 33,
                                [](int i) { return QStringLiteral("NodeID=\"%1\" GuardTime=\"100\" LifeTimeFactor=\"3\"").arg(i); }));
    TFDefine_NodeGuard ng;
    ng.show();
    Settle();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Surplus_Rows_Text(33, 32));
    ng.sga->Set_Cell(2, 1, "250");
    ng.E_NG_J1939_PGN[0]->setText("0x1234");
    Iconify_And_Restore(ng);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ng.sga->Cell(2, 1), "250");
    EXPECT_EQ(ng.E_NG_J1939_PGN[0]->text(), "0x1234");
}

TEST_F(GridShowOnce, RestoreOfTheMapDialogKeepsTheChosenBytes)
{
    Use_Model(MODEL_KALVO);
    TFConf_Regs_Kalvo map;
    map.Show_Type = 1;
    map.STR_SlaveID = "1";
    map.STR_Address = "100";
    map.STR_Type = "Holding Register";
    map.STR_NPoint = "2";
    map.STR_Conf_Points = "[1,2][3,4]";
    map.show();
    Settle();
    ASSERT_EQ(map.ACG_Modbus_Regs->Cell(1, 2), "3");
    map.ACG_Modbus_Regs->Set_Cell(1, 2, "9");
    Iconify_And_Restore(map);
    EXPECT_EQ(map.ACG_Modbus_Regs->Cell(1, 2), "9");
    EXPECT_EQ(map.Map_Text(), "[1,2][9,4]");
}

// Tables whose saving stops at the first blank key: rows of the file beyond the grid are
// dropped at OK (the warning says so), so they never stand after the cut as rows that were not
// checked.
TEST_F(GridShowOnce, RowsBeyondTheGridAreDroppedAtOKAndNeverComeBackUnchecked)
{
    Use_Model(MODEL_VENDRA);
    ASSERT_TRUE(Write_Rows_File(Project_Path(Project_File::CANopen_TPDO), "Define_TPDO", 12, [](int i) {
        return QStringLiteral("COB-ID=\"%1\" Dimension=\"%2\" Offset=\"1\"").arg(0x180 + i).arg(i <= 10 ? 8 : 99);
    }));
    TFDefine_TPDO d;
    d.show();
    Settle();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Surplus_Rows_Text(12, 10));
    EXPECT_TRUE(boxes[0].contains("removes them"));
    boxes.clear();
    // The user empties row 4: saving stops there.
    d.sga->Set_Cell(1, 4, "");
    d.Btn_OK->click();
    ASSERT_TRUE(boxes.empty()) << boxes.front().toStdString();
    const Xml_File saved = Read_Table_File(Project_Path(Project_File::CANopen_TPDO));
    ASSERT_EQ(saved.rows.size(), 3);
    for (const Xml_Row_View row : saved.Row_Views())
        EXPECT_EQ(row.Value("Dimension"), "8"); // no unchecked row (Dimension 99) came in

    // At the next opening the table shows only checked rows, and no warning.
    d.show();
    Settle();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.sga->Cell(1, 3), QString::number(0x183));
    EXPECT_EQ(d.sga->Cell(1, 4), "");
}

// Every grid dialog, with a model that opens it.
struct Grid_Case {
    const char* name;
    int model;
    std::function<std::unique_ptr<TPlexarDialog>()> make;
    std::function<TPlexarGrid*(TPlexarDialog&)> grid;
    std::function<const Grid_Table&(TPlexarDialog&)> table;
    std::function<QString()> file;
};

template <class Form>
Grid_Case Editor_Case(const char* name, int model)
{
    return {name, model, [] { return std::make_unique<Form>(); }, [](TPlexarDialog& d) { return static_cast<TGrid_Editor&>(d).sga; },
            [](TPlexarDialog& d) -> const Grid_Table& { return static_cast<TGrid_Editor&>(d).Config().table; }, nullptr};
}

std::vector<Grid_Case> Grid_Cases()
{
    std::vector<Grid_Case> c = {
        Editor_Case<TFReceiveJ1939>("FReceiveJ1939", MODEL_LUNTAR),
        Editor_Case<TFReceive_J1939_Daskel>("FReceive_J1939_Daskel", MODEL_DASKEL),
        Editor_Case<TFReceive_J1939_Frame_Vendra>("FReceive_J1939_Frame_Vendra", MODEL_VENDRA),
        Editor_Case<TFTransmitJ1939>("FTransmitJ1939", MODEL_LUNTAR),
        Editor_Case<TFTransmit_J1939_Daskel>("FTransmit_J1939_Daskel", MODEL_DASKEL),
        Editor_Case<TFTransmit_J1939_Frame_Vendra>("FTransmit_J1939_Frame_Vendra", MODEL_VENDRA),
        Editor_Case<TFTransmit_J1939_Frame_Atmel_Luntar>("FTransmit_J1939_Frame_Atmel_Luntar", MODEL_LUNTAR),
        Editor_Case<TFDefine_TPDO>("FDefine_TPDO", MODEL_VENDRA),
        Editor_Case<TFDefine_RPDO>("FDefine_RPDO", MODEL_VENDRA),
        Editor_Case<TFModbusWriteRequest>("FModbusWriteRequest", MODEL_DASKEL),
        Editor_Case<TFModbusReadRequest>("FModbusReadRequest", MODEL_DASKEL),
        Editor_Case<TFModbusReadRequest_DM1_J1939>("FModbusReadRequest_DM1_J1939", MODEL_DASKEL),
        Editor_Case<TFDefineDM1_J1939>("FDefineDM1_J1939", MODEL_DASKEL),
        Editor_Case<TFModbusReadReq_Kalvo>("FModbusReadReq_Kalvo", MODEL_KALVO),
        Editor_Case<TFModbusWriteReq_Kalvo>("FModbusWriteReq_Kalvo", MODEL_KALVO),
        Editor_Case<TFReceive_CAN_Frames>("FReceive_CAN_Frames", MODEL_GARVO),
        Editor_Case<TFTransmit_CAN_Frames>("FTransmit_CAN_Frames", MODEL_GARVO),
        {"FDefine_NodeGuard", MODEL_VENDRA, [] { return std::make_unique<TFDefine_NodeGuard>(); },
         [](TPlexarDialog& d) { return static_cast<TFDefine_NodeGuard&>(d).sga; },
         [](TPlexarDialog& d) -> const Grid_Table& { return static_cast<TFDefine_NodeGuard&>(d).Table(); },
         [] { return Project_Path(Project_File::NodeGuard); }},
    };
    return c;
}

// A file with more rows than the reader of a table reads at all (far more than the grid holds):
// every grid loads its first rows with the surplus warning and no error box, and OK writes
// what the grid shows (or, when a row fails its check, nothing).
TEST_F(GridShowOnce, FilesOfMoreRowsThanTheReaderReadsLoadTheirFirstRows)
{
    const int rows = Table_Read_Row_Limit + 3616;
    for (const Grid_Case& c : Grid_Cases()) {
        SCOPED_TRACE(c.name);
        Use_Model(c.model);
        std::unique_ptr<TPlexarDialog> d = c.make();
        const Grid_Table& table = c.table(*d);
        const QString path = c.file ? c.file() : static_cast<TGrid_Editor&>(*d).Config().file_path();
        ASSERT_FALSE(path.isEmpty());
        QString row;
        for (const QString& a : table.Attributes())
            row += a + QStringLiteral("=\"1\" ");
        ASSERT_TRUE(Write_Rows_File(path, table.root.toLatin1().constData(), rows, [&](int) { return row; }));
        boxes.clear();
        d->show();
        Settle();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], Surplus_Rows_Text(rows, table.rows));
        TPlexarGrid* grid = c.grid(*d);
        EXPECT_EQ(grid->Cell(1, 1), "1");
        EXPECT_EQ(grid->Cell(1, table.rows), "1");
        const Grid_Rows shown = grid->Rows();

        boxes.clear();
        static_cast<TPlexarDialog&>(*d).findChild<QPushButton*>("Btn_OK")->click();
        Settle();
        const Xml_File saved = Read_Table_File(path, Table_Read_Row_Limit);
        ASSERT_TRUE(saved.well_formed) << saved.error.toStdString();
        if (!boxes.empty()) {
            EXPECT_EQ(saved.row_count, rows) << boxes[0].toStdString(); // a check failed: the file stays
        } else {
            const QList<Table_Row_Out> written = Grid_File_Rows(table, shown);
            ASSERT_EQ(saved.row_count, written.size());
            ASSERT_GT(written.size(), 0);
            for (int r = 0; r < written.size(); ++r)
                for (const auto& [name, value] : written[r])
                    ASSERT_EQ(saved.Row(r).Value(name), value) << r << " " << name.toStdString();
        }
        d->hide();
    }
}

// A key typed on a selected cell right after a click on it (before the double-click interval
// has passed) starts the editing with that key, which replaces the cell's text.
// Keys as the keyboard sends them: each to the widget that has the focus.
void Type(const QString& text)
{
    for (QChar ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

TEST_F(GridShowOnce, KeysTypedRightAfterAClickOnTheSelectedCellReachIt)
{
    Use_Model(MODEL_DASKEL);
    TFModbusWriteRequest d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    Settle();
    d.sga->Set_Cell(Col(MBW_COL_PORT), 3, "old");
    d.sga->setFocus();
    d.sga->Select_Cell(Col(MBW_COL_PORT), 3);
    const QPoint at = d.sga->visualRect(d.sga->model()->index(2, Col(MBW_COL_PORT))).center();
    QTest::mouseClick(d.sga->viewport(), Qt::LeftButton, {}, at);
    Type("502");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle(); // the editor commits queued
    EXPECT_EQ(d.sga->Cell(Col(MBW_COL_PORT), 3), "502");

    // The same typing without the click, and a slow click that opens the editor by itself.
    d.sga->Select_Cell(Col(MBW_COL_PORT), 4);
    Type("9");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle(); // the editor commits queued
    EXPECT_EQ(d.sga->Cell(Col(MBW_COL_PORT), 4), "9");
    d.sga->Select_Cell(Col(MBW_COL_PORT), 4);
    const QPoint at4 = d.sga->visualRect(d.sga->model()->index(3, Col(MBW_COL_PORT))).center();
    QTest::mouseClick(d.sga->viewport(), Qt::LeftButton, {}, at4);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "9");
    editor->setText("90");
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(d.sga->Cell(Col(MBW_COL_PORT), 4), "90");

    // A check-box cell keeps its rule: the click toggles it, a typed letter changes nothing.
    d.sga->Select_Cell(Col(MBW_COL_ON_CHANGE), 5);
    const QPoint check = d.sga->visualRect(d.sga->model()->index(4, Col(MBW_COL_ON_CHANGE))).center();
    QTest::mouseClick(d.sga->viewport(), Qt::LeftButton, {}, check);
    EXPECT_EQ(d.sga->Cell(Col(MBW_COL_ON_CHANGE), 5), "Y");
    Type("x");
    Settle();
    EXPECT_EQ(d.sga->Cell(Col(MBW_COL_ON_CHANGE), 5), "Y");
}

} // namespace
