// The Modbus master request editors, the DM1 alarm table and the register/status map dialog
// driven as a user would: real dialogs on the offscreen platform, real files in a temporary
// project folder, message boxes answered through the hook, the map dialog shown modally from
// the request dialogs through the dialog registry.
#include "project/table_file.h"
#include "editors/modbus_rtu/conf_regs_kalvo.h"
#include "editors/modbus_rtu/modbus_rtu_editors.h"
#include "editors/modbus_tcp/modbus_tcp_editors.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/dialog_registry.h"
#include "forms/message_box.h"
#include "tests/support/test_files.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// One message box captured by the hook: its kind and its text, so tests can assert both.
struct Box {
    Box_Kind kind;
    QString text;
};

// Drives the real dialogs against files in a temporary project folder. Message boxes never show:
// the hook records each one and answers with the answer field.
class ModbusDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
        Use_Model(MODEL_DASKEL);
        SW_Code_Text = QStringLiteral("SWDaskel");
        // Captures this, so TearDown must clear the hook before the fixture goes away. Each box is
        // recorded in order and answered with answer; the third argument is ignored.
        Set_Message_Hook([this](Box_Kind kind, const QString& text, const QString&) {
            boxes.push_back({kind, text});
            return answer;
        });
    }
    void TearDown() override
    {
        // Both hooks are cleared before the registry and the shared state, so nothing can call
        // back into a fixture that is being destroyed.
        Set_Message_Hook(nullptr);
        Set_Show_Dialog_Hook(nullptr);
        Clear_Dialogs();
        Reset_Shared_State();
    }
    // Points Project_Folder at this fixture's QTemporaryDir, so every project file a test reads or
    // writes is removed with the fixture. Set_Files is called after the model and the folder are
    // set.
    void Use_Model(int model)
    {
        Device_Model = model;
        Project_Folder = dir.path();
        Set_Files();
    }
    // Clears the recorded boxes first, so later asserts see only the boxes raised after this show.
    // processEvents lets the work queued by the show finish before the asserts.
    void Open(QDialog& d)
    {
        boxes.clear();
        d.show();
        QApplication::processEvents();
    }
    // Hiding first makes the next show a real show again; the tests rely on this to reload the
    // saved file and the list sizes.
    void Reopen(QDialog& d)
    {
        d.hide();
        Open(d);
    }
    // Cell 0 of the list goes to column 1, because column 0 holds the row number (header "N°");
    // row is the 1-based data row.
    static void Fill(TGrid_Editor& d, int row, const QStringList& cells)
    {
        for (int c = 0; c < cells.size(); ++c)
            d.sga->Set_Cell(c + 1, row, cells[c]);
    }
    // row is 1-based and becomes model row row-1; col is a model column. The press and release
    // before the double click follow a real user's sequence, and the last argument of the later
    // calls is a 1 ms delay.
    static void Double_Click(QTableView* grid, int row, int col)
    {
        const QPoint at = grid->visualRect(grid->model()->index(row - 1, col)).center();
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at, 1);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at, 1);
    }
    // Deleted with its contents when the fixture is destroyed.
    QTemporaryDir dir;
    std::vector<Box> boxes;
    // The reply to every box; tests set it to false to refuse a delete question.
    bool answer = true;
};

// Cells from column 1 on, in the editor's column order.
const QStringList Write_Row = {"10.0.0.1", "502", "1", "Holding Register", "0", "10", "100", "N", "3", "0", "", "N", "pump"};
const QStringList Read_Row = {"10.0.0.1", "502", "1", "Holding Register", "0", "10", "100", "3", "0", "", "N", "pump"};

// Rows 1 and 3 are filled, and row 2 holds only a Port value. Row 2 has a blank key, so the file
// gets two rows, and the third row's mnemonic, with its spaces and angle brackets, comes back at
// zero-based index 1.
TEST_F(ModbusDialogs, WriteRequestsSaveWithoutGapsAndReloadInOrder)
{
    TFModbusWriteRequest d;
    d.Ensure_Built();
    EXPECT_EQ(d.objectName(), "FModbusWriteRequest");
    EXPECT_EQ(d.sga->objectName(), "ACG_Modbus_Write");
    EXPECT_EQ(d.height(), 337);
    EXPECT_GE(d.width(), 884); // widened where its columns need it
    EXPECT_EQ(d.windowTitle(), "Modbus Write");
    EXPECT_EQ(d.sga->Data_Rows(), 480);
    EXPECT_EQ(d.Btn_InsRow, nullptr);
    Open(d);
    EXPECT_EQ(d.L_SW_Desc->text(), "Modbus Write Requests");
    EXPECT_EQ(d.sga->Header(0), QStringLiteral("N\u00B0"));
    EXPECT_EQ(d.sga->Header(Col(MBW_COL_SWAP)), "Swap");
    const QStringList pos = d.sga->List_Items(Col(MBW_COL_POSITION));
    ASSERT_EQ(pos.size(), 2000);
    EXPECT_EQ(pos.first(), "0");
    EXPECT_EQ(pos.last(), "1999");
    EXPECT_EQ(d.sga->List_Items(Col(MBW_COL_TYPE)), QStringList({"Coil Status", "Holding Register"}));

    Fill(d, 1, Write_Row);
    QStringList third = Write_Row;
    third[MBW_COL_MNEMONIC] = " <third> ";
    Fill(d, 3, third);
    d.sga->Set_Cell(Col(MBW_COL_PORT), 2, "junk"); // blank key: neither checked nor written
    d.Btn_OK->click();
    // The streamed boxes[0] is evaluated only when the assertion fails, and at that point at least
    // one box exists.
    ASSERT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const Xml_File in = Read_Table_File(Project_Path(Project_File::Modbus_Write_Req));
    EXPECT_EQ(in.root_name, "ModbusWriteRequest");
    ASSERT_EQ(in.rows.size(), 2);
    EXPECT_EQ(in.Row(1).Value("Mnemonic"), " <third> ");
    // Reads the raw bytes as well, to find the version comment written into the file.
    EXPECT_TRUE(QString::fromUtf8(Read_Test_File(Project_Path(Project_File::Modbus_Write_Req))).contains("<!--SW_VERSION = 1.204-->"));

    // After the reload the saved rows are packed: the old third row is now row 2, and row 3 is
    // empty.
    Reopen(d);
    EXPECT_EQ(d.sga->Cell(Col(MBW_COL_MNEMONIC), 2), " <third> ");
    EXPECT_EQ(d.sga->Cell(Col(MBW_COL_PORT), 3), "");

    // A failing row keeps the dialog open and the file as it was.
    const QByteArray before = Read_Test_File(Project_Path(Project_File::Modbus_Write_Req));
    // 124 is one over the NPoint limit of 123. The box names the 1-based row, the dialog stays
    // open and the file bytes stay unchanged.
    d.sga->Set_Cell(Col(MBW_COL_NPOINT), 2, "124");
    d.Btn_OK->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_EQ(boxes[0].text, "Error row 2!! NPoint must be between 1 and 123");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Read_Test_File(Project_Path(Project_File::Modbus_Write_Req)), before);
}

// The question names the 1-based row. Refusing keeps the grid as it was; accepting moves row 2 up
// and leaves the old last filled row empty.
TEST_F(ModbusDialogs, DeleteRowAsksWithTheRowNumberAndTail)
{
    TFModbusWriteRequest d;
    Open(d);
    Fill(d, 1, Write_Row);
    Fill(d, 2, Write_Row);
    d.sga->Set_Cell(Col(MBW_COL_MNEMONIC), 2, "second");
    // Selects column 1 of row 1; Delete Row acts on the selected row.
    d.sga->Select_Cell(1, 1);
    answer = false;
    d.Btn_DelRow->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
    EXPECT_EQ(boxes[0].text, "Are you sure to delete the Row number 1?");
    EXPECT_EQ(d.sga->Cell(Col(MBW_COL_MNEMONIC), 1), "pump");
    answer = true;
    d.Btn_DelRow->click();
    EXPECT_EQ(d.sga->Cell(Col(MBW_COL_MNEMONIC), 1), "second");
    EXPECT_EQ(d.sga->Cell(Col(MBW_COL_IP), 2), "");
}

// The Position list follows J1939_Send_DM1 in ParGen at every show: "1" gives 1900 positions
// (0..1899), while "0", a missing element or no file at all gives 2000.
TEST_F(ModbusDialogs, ReadRequestPositionsFollowTheDm1SwitchAtEveryShow)
{
    TFModbusReadRequest d;
    d.Ensure_Built();
    EXPECT_EQ(d.height(), 337);
    EXPECT_GE(d.width(), 833); // widened where its columns need it
    EXPECT_EQ(d.sga->objectName(), "ACG_Modbus_Read");
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::ParGen), "<Par_Gen><J1939_Send_DM1>1</J1939_Send_DM1></Par_Gen>"));
    QStringList row = Read_Row;
    row[MBR_COL_POSITION] = "1900";
    // Writes the request file directly, with attributes taken from the read request config, so
    // that a position of 1900 is loaded as it stands.
    ASSERT_TRUE(Write_Table_File(Project_Path(Project_File::Modbus_Read_Req), "ModbusReadRequest", {Make_Table_Row(Modbus_Read_Request_Config([] { return 0; }).table.Attributes(), row)}).ok);
    Open(d);
    EXPECT_EQ(d.app_NUM_DATA_BYTES_Daskel, 1900);
    EXPECT_EQ(d.sga->List_Items(Col(MBR_COL_POSITION)).size(), 1900);
    EXPECT_EQ(d.sga->List_Items(Col(MBR_COL_POSITION)).last(), "1899");
    EXPECT_EQ(d.sga->Cell(Col(MBR_COL_POSITION), 1), "1900"); // a loaded text outside the list stays
    const QByteArray before = Read_Test_File(Project_Path(Project_File::Modbus_Read_Req));
    d.Btn_OK->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error row 1!! Position must be between 0 and 1899");
    EXPECT_EQ(Read_Test_File(Project_Path(Project_File::Modbus_Read_Req)), before);

    // Both texts must give the full list of 2000 positions, so neither "0" nor a missing element
    // limits it.
    for (const char* pargen : {"<Par_Gen><J1939_Send_DM1>0</J1939_Send_DM1></Par_Gen>", "<Par_Gen/>"}) {
        ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::ParGen), pargen));
        Reopen(d);
        EXPECT_EQ(d.app_NUM_DATA_BYTES_Daskel, 2000) << pargen;
        EXPECT_EQ(d.sga->List_Items(Col(MBR_COL_POSITION)).last(), "1999");
    }
    // With 2000 positions the loaded 1900 now lies within range, so OK saves without a box.
    d.Btn_OK->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // With no ParGen file at all the list is again 2000 long.
    QFile::remove(Project_Path(Project_File::ParGen));
    Reopen(d);
    EXPECT_EQ(d.app_NUM_DATA_BYTES_Daskel, 2000);
}

TEST_F(ModbusDialogs, Dm1ReadRequestsAndAlarms)
{
    TFModbusReadRequest_DM1_J1939 r;
    r.Ensure_Built();
    EXPECT_EQ(r.objectName(), "FModbusReadRequest_DM1_J1939");
    EXPECT_EQ(r.height(), 337);
    EXPECT_GE(r.width(), 834); // widened where its columns need it
    EXPECT_EQ(r.windowTitle(), "Modbus Request for J1939 DM1");
    // This table has 100 data rows, so its Position list runs from 0 to 99.
    EXPECT_EQ(r.sga->Data_Rows(), 100);
    Open(r);
    EXPECT_EQ(r.L_SW_Desc->text(), "Modbus Request for J1939 DM1");
    EXPECT_EQ(r.sga->List_Items(Col(MBR_COL_POSITION)).last(), "99");
    QStringList row = Read_Row;
    row[MBR_COL_POSITION] = "99";
    // The last data row is filled, and it is saved as the only row of the file.
    Fill(r, 100, row);
    r.Btn_OK->click();
    ASSERT_TRUE(boxes.empty());
    const Xml_File in = Read_Table_File(Project_Path(Project_File::Modbus_Read_Req_DM1));
    EXPECT_EQ(in.root_name, "ModbusReadRequest_DM1");
    ASSERT_EQ(in.rows.size(), 1);
    EXPECT_EQ(in.Row(0).Value("Position"), "99");

    TFDefineDM1_J1939 a;
    a.Ensure_Built();
    EXPECT_EQ(a.objectName(), "FDefineDM1_J1939");
    EXPECT_EQ(a.sga->objectName(), "ACG");
    EXPECT_EQ(a.size(), QSize(995, 337));
    EXPECT_EQ(a.windowTitle(), "Define J1939 DM1 (Alarms)");
    Open(a);
    EXPECT_EQ(a.L_SW_Desc->text(), "Map for the Definition of J1939 DM1 (Alarms)");
    QStringList headers;
    for (int c = 0; c <= 15; ++c)
        headers << a.sga->Header(c);
    EXPECT_EQ(headers, QStringList({"N", "Position", "Bit", "SPN", "FMI", "CM (SPN)", "Ver. CM", "MIL", "RSL", "AWL", "PL", "FMIL", "FRSL", "FAWL", "FPL", "Mnemonic"}));
    EXPECT_EQ(a.sga->List_Items(Col(DM1_COL_VER_CM)), QStringList({"1", "2", "3", "4"}));
    // In list order: Position 5, Bit 3, SPN 100, FMI 3, CM (SPN) 0, Ver. CM 4, then the lamp
    // values and the mnemonic. With CM (SPN) 0 only version 4 passes, so setting row 3 to 3 fails.
    const QStringList alarm = {"5", "3", "100", "3", "0", "4", "0", "1", "2", "3", "0", "1", "2", "3", "oil"};
    Fill(a, 1, alarm);
    Fill(a, 2, alarm);
    a.sga->Set_Cell(Col(DM1_COL_POSITION), 2, "");       // skipped, whatever the rest holds
    Fill(a, 3, alarm);
    a.sga->Set_Cell(Col(DM1_COL_VER_CM), 3, "3");
    a.Btn_OK->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error row 3!! If Conversion Method (SPN) is equal to 0 the Version must be 4");
    // Delete Row removes the failing row (after the question).
    boxes.clear();
    // Selects column 3 of row 3, the failing row; answer is still true, so the question is
    // accepted.
    a.sga->Select_Cell(3, 3);
    a.Btn_DelRow->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Are you sure to delete the Row number 3?");
    boxes.clear();
    a.Btn_OK->click();
    ASSERT_TRUE(boxes.empty());
    const Xml_File alarms = Read_Table_File(Project_Path(Project_File::Define_Alarms_DM1));
    EXPECT_EQ(alarms.root_name, "Define_Alarms_DM1");
    ASSERT_EQ(alarms.rows.size(), 1);
    // The attributes are read under the names the alarm file uses: "SNP" holds the SPN and
    // "Bit_Pos" the bit.
    EXPECT_EQ(alarms.Row(0).Value("SNP"), "100");
    EXPECT_EQ(alarms.Row(0).Value("Bit_Pos"), "3");
}

// ---- Kalvo ----

class KalvoDialogs : public ModbusDialogs {
protected:
    // After the Daskel base setup, switches to Kalvo and registers the map dialog under its id, so
    // the request dialogs reach this instance through the registry.
    void SetUp() override
    {
        ModbusDialogs::SetUp();
        Use_Model(MODEL_KALVO);
        SW_Code_Text = QStringLiteral("SWKalvo");
        map = std::make_unique<TFConf_Regs_Kalvo>();
        Register_Dialog(Dialog_Id::FConf_Regs_Kalvo, map.get());
    }
    void TearDown() override
    {
        // The registry is cleared before the map is freed, so no entry points at a deleted dialog.
        Clear_Dialogs();
        map.reset();
        ModbusDialogs::TearDown();
    }
    // Two transmit frames of 8 and 4 bytes; two receive frames, the first with an empty count.
    void Write_Frames()
    {
        // Transmit byte numbers run globally across frames: bytes 1..8 for the first frame and
        // 9..12 for the second, so global 12 is byte 4 of the second frame.
        ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::J1939_Transmit),
                                    "<TransmitJ1939>"
                                    "<row Priority=\"6\" DataPage=\"0\" PGN=\"65280\" SourceAddress=\"1\" NumByte=\"8\"/>"
                                    "<row Priority=\"3\" DataPage=\"0\" PGN=\"65281\" SourceAddress=\"1\" NumByte=\"4\"/>"
                                    "</TransmitJ1939>"));
        // The first receive frame's empty count counts as 8 bytes, so the receive bytes total 8+2
        // = 10.
        ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::J1939_Receive),
                                    "<ReceiveJ1939>"
                                    "<row DataPage=\"0\" PGN=\"61444\" SourceAddress=\"0\" NumBytes=\"\"/>"
                                    "<row DataPage=\"1\" PGN=\"65262\" SourceAddress=\"3\" NumBytes=\"2\"/>"
                                    "</ReceiveJ1939>"));
    }
    // While the map dialog runs modally: act(), then press OK (or Cancel).
    void While_Map_Open(std::function<void()> act, bool ok = true)
    {
        // Reset first, so if the map never shows, the flag stays false.
        map_shown = false;
        // A zero-time single shot runs from the event loop of the modal show that the next click
        // starts, so the map is already visible when it fires. The closing click ends that modal
        // loop. act is captured by value because this function returns before the timer runs.
        QTimer::singleShot(0, map.get(), [this, act, ok] {
            map_shown = map->isVisible();
            act();
            (ok ? map->Btn_OK : map->Btn_Cancel)->click();
        });
    }
    // Owned by the fixture and registered in SetUp.
    std::unique_ptr<TFConf_Regs_Kalvo> map;
    bool map_shown = false;
};

const QStringList Kalvo_Read = {"1", "Holding Register", "100", "3", "100", "3", "", "m"};

TEST_F(KalvoDialogs, DoubleClickOnTheMapCellEditsTheMapInTheMapDialog)
{
    Write_Frames();
    TFModbusReadReq_Kalvo d;
    d.Ensure_Built();
    EXPECT_EQ(d.objectName(), "FModbusReadReq_Kalvo");
    EXPECT_EQ(d.height(), 337);
    EXPECT_GE(d.width(), 750); // widened where its columns need it
    EXPECT_EQ(d.Btn_RegMap->text(), "Map");
    ASSERT_NE(d.Btn_InsRow, nullptr);
    EXPECT_EQ(d.Btn_InsRow->text(), "Insert Row");
    Open(d);
    EXPECT_EQ(d.sga->Header(Col(RTUR_COL_MAP)), "Registers / Status Map");
    Fill(d, 2, Kalvo_Read);

    // An empty map fails with the bare code in a plain box.
    d.Btn_OK->click();
    // The box holds only the code "2", and no request file is written.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Plain);
    EXPECT_EQ(boxes[0].text, "2");
    EXPECT_FALSE(QFile::exists(Project_Path(Project_File::Modbus_Read_Req)));

    // The labels come from row 2. Register numbers count up from Address, so the third point shows
    // 100+2 = 102.
    While_Map_Open([this] {
        EXPECT_EQ(map->Show_Type, 1);
        EXPECT_EQ(map->L_Slave_ID->text(), "Slave ID : 1");
        EXPECT_EQ(map->L_Address->text(), "Address : 100");
        EXPECT_EQ(map->L_Type->text(), "Type : Holding Register");
        EXPECT_EQ(map->L_NPoint->text(), "Num Point : 3");
        EXPECT_EQ(map->ACG_Modbus_Regs->Data_Rows(), 3);
        EXPECT_EQ(map->ACG_Modbus_Regs->Cell(0, 3), "102");
        map->ACG_Modbus_Regs->Set_Cell(1, 1, "1");
        map->ACG_Modbus_Regs->Set_Cell(2, 1, "2");
        // Import byte 4 of the second frame (global 12) into row 3, column 2.
        map->CB_Sel_FrameJ1939->setCurrentIndex(1);
        map->CB_Sel_FrameJ1939Change(1);
        map->CB_Available_Byte->setCurrentIndex(3);
        map->ACG_Modbus_Regs->Select_Cell(2, 3);
        map->Btn_Import->click();
    });
    // Double-clicking the map cell starts the map dialog modally, and the queued lambda runs
    // inside it. Row 2's untouched point stays [0,0], and row 3 gets 12 (8 bytes of frame 1 plus
    // byte 4).
    Double_Click(d.sga, 2, Col(RTUR_COL_MAP));
    EXPECT_TRUE(map_shown);
    EXPECT_EQ(d.sga->Cell(Col(RTUR_COL_MAP), 2), "[1,2][0,0][0,12]");
    // The grid took the double click: no editor opened over the map cell.
    QApplication::processEvents();
    EXPECT_TRUE(d.sga->findChildren<QLineEdit*>().isEmpty());

    // Cancel keeps the row's map.
    While_Map_Open([this] { map->ACG_Modbus_Regs->Set_Cell(1, 2, "7"); }, false);
    // The Map button works from any selected column of the row; here the Type cell is selected.
    d.sga->Select_Cell(Col(RTUR_COL_TYPE), 2);
    d.Btn_RegMap->click();
    EXPECT_TRUE(map_shown);
    EXPECT_EQ(d.sga->Cell(Col(RTUR_COL_MAP), 2), "[1,2][0,0][0,12]");

    // Row 1 has no Slave ID: neither the button nor a double click opens the map; the double
    // click edits the cell instead.
    int shows = 0;
    // Counts every show made through the registry and returns Rejected without running a dialog.
    Set_Show_Dialog_Hook([&](Dialog_Id, int) {
        ++shows;
        return int(QDialog::Rejected);
    });
    // A Slave ID of spaces counts as none.
    d.sga->Set_Cell(Col(RTUR_COL_SLAVE), 1, "  ");
    d.sga->Select_Cell(Col(RTUR_COL_MAP), 1);
    d.Btn_RegMap->click();
    Double_Click(d.sga, 1, Col(RTUR_COL_MAP));
    QApplication::processEvents();
    EXPECT_EQ(shows, 0);
    // With no map to open, the double click opened an in-place editor on the cell instead.
    EXPECT_FALSE(d.sga->findChildren<QLineEdit*>().isEmpty());
    Double_Click(d.sga, 2, Col(RTUR_COL_MNEMONIC)); // another column of a row with a Slave ID
    EXPECT_EQ(shows, 0);
    // A double click on the map cell of a row with a Slave ID goes through the show hook exactly
    // once.
    Double_Click(d.sga, 2, Col(RTUR_COL_MAP));
    EXPECT_EQ(shows, 1);
    Set_Show_Dialog_Hook(nullptr);
    d.sga->setFocus();

    boxes.clear();
    d.Btn_OK->click();
    // Only row 2 is saved: row 1 has a blank Slave ID and an empty map.
    ASSERT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
    const Xml_File in = Read_Table_File(Project_Path(Project_File::Modbus_Read_Req));
    EXPECT_EQ(in.root_name, "ModbusWriteRequest");
    ASSERT_EQ(in.rows.size(), 1);
    EXPECT_EQ(in.Row(0).Value("Regs_Status_Map"), "[1,2][0,0][0,12]");
    EXPECT_TRUE(QString::fromUtf8(Read_Test_File(Project_Path(Project_File::Modbus_Read_Req))).contains("<!--SW_VERSION = 1.402-->"));
}

TEST_F(KalvoDialogs, StatusMapOfNonePointsFailsWithCodeThree)
{
    TFModbusWriteReq_Kalvo d;
    d.Ensure_Built();
    EXPECT_EQ(d.objectName(), "FModbusWriteReq_Kalvo");
    EXPECT_EQ(d.height(), 337);
    EXPECT_GE(d.width(), 880); // widened where its columns need it
    EXPECT_FALSE(d.sga->isColumnHidden(Col(RTUW_COL_ON_CMD)));
    EXPECT_EQ(d.sga->Header(Col(RTUW_COL_ON_CMD)), "On CMD");
    Open(d);
    // Slave ID 2, Coil Status at address 0 with 2 points; the map cell is empty.
    Fill(d, 1, {"2", "Coil Status", "0", "2", "0", "N", "N", "1", "", ""});
    While_Map_Open([this] {
        EXPECT_EQ(map->Show_Type, 0);
        EXPECT_EQ(map->Type_Points, 0);
        EXPECT_EQ(map->windowTitle(), "Configure Status");
        EXPECT_EQ(map->L_SW_Desc->text(), "Configure of Status");
        EXPECT_EQ(map->ACG_Modbus_Regs->Header(1), "Byte");
        EXPECT_EQ(map->ACG_Modbus_Regs->Header(2), "Bit");
        // Receive frames: the first with an empty count is 8 bytes long.
        EXPECT_EQ(map->CB_Sel_FrameJ1939->count(), 2);
        EXPECT_EQ(map->CB_Sel_FrameJ1939->itemText(0), "DP: 0; PGN: 61444; SA: 0; (8)");
        EXPECT_EQ(map->CB_Available_Byte->count(), 8);
        // The receive bytes total 8 + 2 = 10.
        EXPECT_EQ(map->Num_MAX_Byte, 10);
    });
    // Written after the map callback is queued but before the click that shows the map, so the map
    // finds the frame files when it opens.
    Write_Frames();
    d.sga->Select_Cell(Col(RTUW_COL_SLAVE), 1);
    d.Btn_RegMap->click();
    EXPECT_TRUE(map_shown);
    // The map was closed with OK and no change, so both points stay at none, and OK then fails
    // with code "3".
    EXPECT_EQ(d.sga->Cell(Col(RTUW_COL_MAP), 1), "[0,0][0,0]");
    d.Btn_OK->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Plain);
    EXPECT_EQ(boxes[0].text, "3");
    // With a bit for every point the request saves.
    boxes.clear();
    // Bytes 9 and 10 lie within the 10 receive bytes, so each point has a byte and a bit, and the
    // request saves.
    d.sga->Set_Cell(Col(RTUW_COL_MAP), 1, "[9,1][10,8]");
    d.Btn_OK->click();
    ASSERT_TRUE(boxes.empty());
    EXPECT_EQ(Read_Table_File(Project_Path(Project_File::Modbus_Write_Req)).Row(0).Value("OnCMD"), "N");
}

TEST_F(KalvoDialogs, MapDialogRowsDecodingAndFrameSelection)
{
    Write_Frames();
    map->Show_Type = 1;
    map->STR_SlaveID = "1";
    map->STR_Address = "100";
    map->STR_Type = "Holding Register";
    map->STR_NPoint = "3";
    // Group i fills data row i as high byte, low byte; with NPoint 3 and only two groups, row 3
    // stays at none.
    map->STR_Conf_Points = "[1,2][9,12]";
    Open(*map);
    EXPECT_EQ(map->size(), QSize(568, 337));
    EXPECT_EQ(map->windowTitle(), "Configure Registers");
    EXPECT_EQ(map->ACG_Modbus_Regs->Header(0), "Register");
    EXPECT_EQ(map->ACG_Modbus_Regs->Header(1), "Hi Byte");
    TPlexarGrid* g = map->ACG_Modbus_Regs;
    ASSERT_EQ(g->Data_Rows(), 3);
    // Column 0 shows Address plus the zero-based row: 100, 101 and 102.
    EXPECT_EQ(g->Cell(0, 1), "100");
    EXPECT_EQ(g->Cell(0, 2), "101");
    EXPECT_EQ(g->Cell(1, 2), "9");
    EXPECT_EQ(g->Cell(2, 2), "12");
    EXPECT_EQ(g->Cell(1, 3), Map_None_Item);
    // The byte column lists the none item followed by 2000 other items.
    EXPECT_EQ(g->List_Items(2).size(), 2001);
    EXPECT_EQ(g->List_Items(2).first(), Map_None_Item);
    ASSERT_EQ(map->CB_Sel_FrameJ1939->count(), 2);
    // For this register map the combo lists the transmit frames, each with its priority.
    EXPECT_EQ(map->CB_Sel_FrameJ1939->itemText(0), "PRI: 6; DP: 0; PGN: 65280; SA: 1; (8)");
    EXPECT_EQ(map->CB_Sel_FrameJ1939->currentIndex(), 0);
    EXPECT_EQ(map->CB_Available_Byte->count(), 8);
    EXPECT_EQ(map->Num_MAX_Byte, 12);

    // Double-clicking a cell holding 12 selects the second frame and its byte 4.
    Double_Click(g, 2, 2);
    EXPECT_EQ(map->CB_Sel_FrameJ1939->currentIndex(), 1);
    EXPECT_EQ(map->CB_Available_Byte->count(), 4);
    EXPECT_EQ(map->CB_Available_Byte->currentText(), "4");
    QApplication::processEvents();
    // 13 lies past the last frame: nothing changes.
    g->Set_Cell(1, 3, "13");
    map->ACG_Modbus_RegsDblClickCell(3, 1);
    EXPECT_EQ(map->CB_Sel_FrameJ1939->currentIndex(), 1);
    map->ACG_Modbus_RegsDblClickCell(1, 1); // 1: first frame, byte 1
    EXPECT_EQ(map->CB_Sel_FrameJ1939->currentIndex(), 0);
    EXPECT_EQ(map->CB_Available_Byte->currentText(), "1");
    // The row-number column is never current: choosing row 1 by it keeps the current column
    // (the low byte), so Import fills that cell and never the register number.
    g->Select_Cell(0, 1);
    EXPECT_EQ(g->currentColumn(), 2);
    map->Btn_Import->click();
    EXPECT_EQ(g->Cell(0, 1), "100");
    // Row 1 got byte 1 of frame 1 in its low byte, and row 3 holds 13 with no low byte, giving
    // [13,0].
    EXPECT_EQ(map->Map_Text(), "[1,1][9,12][13,0]");
    map->hide();

    // A map that stops decoding leaves the rest at none; groups past NPoint are not shown.
    map->STR_Conf_Points = "[1,2][x,3][5,6]";
    Open(*map);
    // Decoding stops at "x", so [5,6] is not read either.
    EXPECT_EQ(map->Map_Text(), "[1,2][0,0][0,0]");
    map->hide();
    map->STR_Conf_Points = "[1,2][3,4][5,6][7,8]";
    Open(*map);
    // Four groups against NPoint 3: only the first three are shown.
    EXPECT_EQ(map->Map_Text(), "[1,2][3,4][5,6]");
    map->hide();

    // A status map: the bit column offers 1..8 and Import fills only the byte column.
    map->STR_Type = "Coil Status";
    // Status groups are [byte, bit]: row 1 is byte 12 with bit 8, and row 2 has byte 0, shown as
    // none, with bit 1.
    map->STR_Conf_Points = "[12,8][0,1]";
    Open(*map);
    EXPECT_EQ(map->Type_Points, 0);
    // The bit list holds the none item plus bits 1 to 8.
    EXPECT_EQ(g->List_Items(2).size(), 9);
    EXPECT_EQ(g->Cell(2, 1), "8");
    EXPECT_EQ(g->Cell(1, 2), Map_None_Item);
    // Column 2 of row 3 is the bit column, so Import leaves it at none.
    g->Select_Cell(2, 3);
    map->Btn_Import->click();
    EXPECT_EQ(g->Cell(2, 3), Map_None_Item);
    g->Select_Cell(1, 3);
    map->Btn_Import->click();
    EXPECT_EQ(g->Cell(1, 3), "1");
    // The bit column of a status map does not select frames.
    map->CB_Sel_FrameJ1939->setCurrentIndex(1);
    map->ACG_Modbus_RegsDblClickCell(1, 2);
    EXPECT_EQ(map->CB_Sel_FrameJ1939->currentIndex(), 1);
    map->hide();

    // No points: one empty row; without a frame file both lists are empty and Import does nothing.
    QFile::remove(Project_Path(Project_File::J1939_Transmit));
    // An empty NPoint gives one row with no register number, and only the first group is read.
    map->STR_NPoint = "";
    map->STR_Conf_Points = "[1,2]";
    Open(*map);
    EXPECT_EQ(g->Data_Rows(), 1);
    EXPECT_EQ(g->Cell(0, 1), "");
    EXPECT_EQ(g->Cell(1, 1), "");
    EXPECT_EQ(map->CB_Sel_FrameJ1939->count(), 0);
    EXPECT_EQ(map->CB_Available_Byte->currentIndex(), -1);
    g->Select_Cell(1, 1);
    map->Btn_Import->click();
    EXPECT_EQ(map->Map_Text(), "[0,0]");
}

// A point count far above the limit is shown as Max_Points rows, and building those rows must stay
// under 5 seconds.
TEST_F(KalvoDialogs, HugePointCountIsShownAsTheLargestAllowed)
{
    map->STR_Type = "Input Status";
    map->STR_NPoint = "100000000";
    map->STR_Address = "0";
    QElapsedTimer t;
    t.start();
    Open(*map);
    EXPECT_EQ(map->ACG_Modbus_Regs->Data_Rows(), TFConf_Regs_Kalvo::Max_Points);
    // With Address 0, register numbers start at 0, so row 2000 shows 1999.
    EXPECT_EQ(map->ACG_Modbus_Regs->Cell(0, 2000), "1999");
    EXPECT_LT(t.elapsed(), 5000);
}

TEST_F(KalvoDialogs, MapDialogKeepsItsFixedCaptionsOfProgramStart)
{
    TFModbusReadReq_Kalvo d;
    d.Ensure_Built();
    // Registered so that Change_Language reaches this request dialog.
    Register_Dialog(Dialog_Id::FModbusReadReq_Kalvo, &d);
    Lang_Texts[588] = "Importa";
    Lang_Texts[586] = "Frame J1939";
    Lang_Texts[576] = "Nodo";
    Lang_Texts[288] = "Bene";
    // The registered request dialog takes the new OK caption at once. The map, built only after
    // the change, keeps its fixed English captions, while the Slave ID label, set at each show,
    // uses the new text.
    Change_Language();
    EXPECT_EQ(d.Btn_OK->text(), "Bene");          // the request dialog follows at once
    map->Ensure_Built();                          // built after the change, as at its first show
    EXPECT_EQ(map->Btn_Import->text(), "Import"); // the map dialog's fixed captions do not
    EXPECT_EQ(map->L_J1939Frame->text(), "Select J1939 Frame");
    map->STR_SlaveID = "4";
    Open(*map);
    EXPECT_EQ(map->L_Slave_ID->text(), "Nodo : 4"); // what its show sets follows
    EXPECT_EQ(map->Btn_Import->text(), "Import");
    map->hide();
}

// Every request and alarm dialog of Kalvo and Daskel: a filled row goes through OK without a
// message and is the first row of the next dialog that opens the file; the map dialog opened on
// a request shows one row a point.
TEST_F(KalvoDialogs, EachRequestDialogKeepsAFilledRowForTheNextOpen)
{
    // For each dialog: start from no file, fill row 1, press OK with no box, then check that a new
    // instance shows the same cells in row 1 and an empty row 2.
    Write_Frames();
    struct Dialog_Case {
        const char* name;
        int model;
        std::function<TGrid_Editor*()> make;
        QStringList row;
    };
    const Dialog_Case cases[] = {
        {"FModbusReadReq_Kalvo", MODEL_KALVO, [] { return new TFModbusReadReq_Kalvo; },
         {"1", "Holding Register", "100", "2", "100", "3", "[1,2][3,4]", "speed"}},
        {"FModbusWriteReq_Kalvo", MODEL_KALVO, [] { return new TFModbusWriteReq_Kalvo; },
         {"2", "Coil Status", "0", "2", "0", "Y", "N", "1", "[9,1][10,8]", "valve"}},
        {"FModbusWriteRequest", MODEL_DASKEL, [] { return new TFModbusWriteRequest; }, Write_Row},
        {"FModbusReadRequest", MODEL_DASKEL, [] { return new TFModbusReadRequest; }, Read_Row},
        {"FModbusReadRequest_DM1_J1939", MODEL_DASKEL, [] { return new TFModbusReadRequest_DM1_J1939; }, Read_Row},
        {"FDefineDM1_J1939", MODEL_DASKEL, [] { return new TFDefineDM1_J1939; },
         {"5", "3", "100", "3", "0", "4", "0", "1", "2", "3", "0", "1", "2", "3", "oil"}},
    };
    for (const Dialog_Case& k : cases) {
        SCOPED_TRACE(k.name);
        Use_Model(k.model);
        // Each case gets its own software code, built from the model's name.
        SW_Code_Text = QStringLiteral("SW") + Model_Name(k.model);
        // Owns the dialog; in the later reset the new instance is made before the old one is
        // deleted.
        std::unique_ptr<TGrid_Editor> d(k.make());
        // Each dialog starts from no file: another dialog's file in its place would hold data
        // that this one does not show (and OK would ask).
        QFile::remove(d->Config().file_path());
        Open(*d);
        EXPECT_EQ(d->objectName(), k.name);
        Fill(*d, 1, k.row);
        // Taken before OK, while the filled row is on screen.
        Save_Picture(*d, k.name);
        d->Btn_OK->click();
        ASSERT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        d.reset(k.make());
        Open(*d);
        for (int c = 0; c < k.row.size(); ++c)
            EXPECT_EQ(d->sga->Cell(c + 1, 1), k.row[c]) << "column " << c + 1;
        // Only the one filled row was saved, so row 2 of the reloaded dialog is empty.
        EXPECT_EQ(d->sga->Cell(1, 2), QString());
    }

    Use_Model(MODEL_KALVO);
    map->Show_Type = 1;
    map->STR_SlaveID = "1";
    map->STR_Address = "100";
    map->STR_Type = "Holding Register";
    map->STR_NPoint = "3";
    map->STR_Conf_Points = "[1,2][9,12]";
    Open(*map);
    // Three points give three rows, although only two groups are stored.
    EXPECT_EQ(map->ACG_Modbus_Regs->Data_Rows(), 3);
    Save_Picture(*map, "FConf_Regs_Kalvo");
    map->hide();
}

} // namespace
