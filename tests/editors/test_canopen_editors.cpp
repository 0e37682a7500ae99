// The CANopen editors of Vendra projects driven as a user would: real dialogs on the offscreen
// platform, real files in a temporary project folder, boxes answered through the hook.
#include "editors/canopen/client_sdo_editors.h"
#include "editors/canopen/pdo_editors.h"
#include "editors/canopen/server_sdo_editors.h"
#include "project/table_file.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "tests/support/test_files.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Server_SDO;

namespace {

struct Box {
    Box_Kind kind;
    QString text;
};

std::string S(const QString& s) { return s.toStdString(); }

// Fixture shared by every test: each test starts from reset shared state, English texts and an
// empty temporary project folder, and every message box the editors raise is caught by the hook,
// recorded in boxes and answered with answer instead of being shown.
class CANopenEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset comes first so values left by an earlier test cannot reach this one; TearDown
        // resets again for the next test.
        Reset_Shared_State();
        Build_English_Texts();
        // A fatal assertion here stops the test before any project path under the temporary folder
        // is used.
        ASSERT_TRUE(dir.isValid());
        Device_Model = MODEL_VENDRA;
        Project_Folder = dir.path();
        Set_Files();
        SW_Code_Text = QStringLiteral("SWVendra");
        // The hook records the kind and text of each box and returns answer, so a Question box
        // counts as Yes while answer is true and as No after a test sets it to false; the third
        // argument is not recorded.
        Set_Message_Hook([this](Box_Kind kind, const QString& text, const QString&) {
            boxes.push_back({kind, text});
            return answer;
        });
    }
    void TearDown() override
    {
        // The hook is removed before the reset, so no box raised after the fixture ends can reach
        // the lambda that captures this fixture.
        Set_Message_Hook(nullptr);
        Reset_Shared_State();
    }

    // Shows the dialog and lets the boxes queued by the load run.
    void Open(QDialog& d)
    {
        // Clearing first leaves only the boxes raised by this show in boxes. Hiding before showing
        // makes show take effect even when the dialog is already visible, so a reused dialog loads
        // its files again on each Open.
        boxes.clear();
        d.hide();
        d.show();
        // The fatal assertion only ends this helper, not the calling test, so a test that goes on
        // after a failed Open checks a dialog that may not be shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QApplication::processEvents();
    }
    // As in Open, a failed write stops only this helper; the test keeps running and later checks
    // report the missing file.
    static void Write(const QString& path, const QString& xml) { ASSERT_TRUE(Write_Test_File(path, xml.toUtf8())); }
    // The file's text without the line breaks and indentation between elements.
    static QString Text(const QString& path)
    {
        QString t = QString::fromUtf8(Read_Test_File(path));
        // Only whitespace between a closing > and the next < is removed: "<a>\n  <b/>" becomes
        // "<a><b/>", while spaces inside attribute values such as Index=" 0x5FFF" are kept.
        t.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
        return t.trimmed();
    }
    static void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void Click_Item(QListWidget* lb, int row)
    {
        // Guards item(row), which would give no item past the end, before its rectangle is used.
        ASSERT_LT(row, lb->count());
        // The click goes to the centre of the row on the viewport, as a mouse would, so the
        // selection changes the same way a user's click changes it.
        QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, lb->visualItemRect(lb->item(row)).center());
    }
    static void Type(QLineEdit* e, const QString& text)
    {
        // Clearing and then typing key by key replaces the old text and sends the editing signals
        // that typing sends, unlike setText.
        e->clear();
        QTest::keyClicks(e, text);
    }
    static QStringList Items(const QListWidget* lb)
    {
        QStringList items;
        for (int i = 0; i < lb->count(); ++i)
            items.append(lb->item(i)->text());
        return items;
    }
    // Gives an empty string when no box was raised, so a comparison with an expected text fails
    // instead of reading past the end.
    QString Last_Box() const { return boxes.empty() ? QString() : boxes.back().text; }

    QTemporaryDir dir;
    // Boxes in the order they were raised since the last clear; tests index into it, so a clear
    // has to come before each action whose boxes are counted.
    std::vector<Box> boxes;
    // Reply given to every box; true by default, so questions are answered Yes unless a test sets
    // it to false.
    bool answer = true;
};

// Four receive frames: only the first has TransportProtocol "y", and the tests show it alone
// offering 20 bytes, while the second, though its NumBytes is also 20, offers 8. PGNs are written
// in both hex and decimal and are listed as written.
const char* Receive_Frames =
    "<ReceiveNMEA2000>"
    "<row DataPage=\"0\" PGN=\"0xFEF1\" SourceAddress=\"3\" TransportProtocol=\"y\" NumBytes=\"20\"/>"
    "<row DataPage=\"1\" PGN=\"61444\" SourceAddress=\"0\" TransportProtocol=\"N\" NumBytes=\"20\"/>"
    "<row DataPage=\"0\" PGN=\"65280\" SourceAddress=\"7\" TransportProtocol=\"N\"/>"
    "<row DataPage=\"0\" PGN=\"65281\" SourceAddress=\"8\" TransportProtocol=\"N\"/>"
    "</ReceiveNMEA2000><!--SW_VERSION = 1.100-->";

// Two transmit frames for the receive PDO and write SDO editors; the server SDO write editor
// offers eight bytes for them whatever NumByte holds.
const char* Transmit_Frames =
    "<ReceiveNMEA2000>"
    "<row Priority=\"6\" DataPage=\"0\" PGN=\"65300\" SourceAddress=\"1\" NumByte=\"8\"/>"
    "<row Priority=\"3\" DataPage=\"1\" PGN=\"0x1FF00\" SourceAddress=\"12\" NumByte=\"8\"/>"
    "</ReceiveNMEA2000><!--SW_VERSION = 1.100-->";

// ---- PDO editors ----

TEST_F(CANopenEditors, TransmitPdoFramesFromTheReceiveTableAndSave)
{
    Write(Project_Path(Project_File::J1939_Receive), Receive_Frames);
    // Row 2 links frame 5, which the four-row frame table lacks, and row 3 links no frame; both
    // cases are checked after the show.
    Write(Project_Path(Project_File::CANopen_TPDO),
          "<Define_TPDO>"
          "<row COB-ID=\"0x181\" Dimension=\"8\" Offset=\"1\" Frame_J1939=\"2\" DataChange=\"Y\" OnCAN=\"N\" OnTimer=\"Y\" SendTimer=\"100\" Mnemonic=\"a\"/>"
          "<row COB-ID=\"0x182\" Dimension=\"4\" Offset=\"1\" Frame_J1939=\"5\" Mnemonic=\"gone\"/>"
          "<row COB-ID=\"0x183\" Dimension=\"4\" Offset=\"5\"/>"
          "</Define_TPDO><!--SW_VERSION = 1.100-->");
    TFDefine_TPDO d;
    d.Ensure_Built();
    EXPECT_EQ(S(d.windowTitle()), "Define Transmit PDO");
    EXPECT_EQ(d.height(), 337);
    EXPECT_GE(d.width(), 700); // widened where its columns need it
    EXPECT_EQ(d.sga->Data_Rows(), 10);
    EXPECT_EQ(S(d.sga->Header(6)), "On CAN");
    Open(d);
    Save_Picture(d, "FDefine_TPDO");
    EXPECT_TRUE(boxes.empty());
    // SL numbers the frame rows from 1 and joins number, PGN and source address with ";", keeping
    // the PGN text as written.
    EXPECT_EQ(d.SL(), (QStringList{"1;0xFEF1;3;", "2;61444;0;", "3;65280;7;", "4;65281;8;"}));
    EXPECT_EQ(d.sga->List_Items(Col(PDO_COL_FRAME)), d.SL());
    EXPECT_EQ(S(d.sga->Cell(Col(PDO_COL_FRAME), 1)), "2;61444;0;");
    // A link to a frame number the table lacks loads as an empty cell, while the other cells of
    // the row, such as its mnemonic, still load.
    EXPECT_EQ(S(d.sga->Cell(Col(PDO_COL_FRAME), 2)), ""); // frame 5 is not in the table
    EXPECT_EQ(S(d.sga->Cell(Col(TPDO_COL_MNEMONIC), 2)), "gone");
    // Only three rows are in the file, so row 4 of the grid is empty.
    EXPECT_EQ(S(d.sga->Cell(1, 4)), "");

    // A failing row keeps the dialog open and writes nothing.
    const QByteArray before = Read_Test_File(Project_Path(Project_File::CANopen_TPDO));
    // With Dimension 4, Offset 5 is accepted (it is saved later) and Offset 6 is refused with the
    // error below.
    d.sga->Set_Cell(Col(PDO_COL_OFFSET), 3, "6");
    Click(d.Btn_OK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_EQ(S(boxes[0].text), "Error in row 3!! Dimension and Start Byte are not correct together");
    EXPECT_TRUE(d.isVisible());
    // Byte-for-byte comparison shows the refused OK did not rewrite the file at all.
    EXPECT_EQ(Read_Test_File(Project_Path(Project_File::CANopen_TPDO)), before);

    // Mended, a frame chosen for row 3, and OK writes the rows.
    d.sga->Set_Cell(Col(PDO_COL_OFFSET), 3, "5");
    // SL()[3] is "4;65281;8;", the fourth frame, so row 3 is saved with Frame_J1939="4".
    d.sga->Set_Cell(Col(PDO_COL_FRAME), 3, d.SL()[3]);
    boxes.clear();
    Click(d.Btn_OK);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Row 2 is written without Frame_J1939 because its link to the missing frame 5 was dropped
    // when it loaded, and rows 2 and 3 get empty DataChange, OnCAN, OnTimer and SendTimer
    // attributes where the input file had none.
    EXPECT_EQ(S(Text(Project_Path(Project_File::CANopen_TPDO))),
              "<Define_TPDO>"
              "<row COB-ID=\"0x181\" Dimension=\"8\" Offset=\"1\" Frame_J1939=\"2\" DataChange=\"Y\" OnCAN=\"N\" OnTimer=\"Y\" SendTimer=\"100\" Mnemonic=\"a\"/>"
              "<row COB-ID=\"0x182\" Dimension=\"4\" Offset=\"1\" DataChange=\"\" OnCAN=\"\" OnTimer=\"\" SendTimer=\"\" Mnemonic=\"gone\"/>"
              "<row COB-ID=\"0x183\" Dimension=\"4\" Offset=\"5\" Frame_J1939=\"4\" DataChange=\"\" OnCAN=\"\" OnTimer=\"\" SendTimer=\"\" Mnemonic=\"\"/>"
              "</Define_TPDO><!--SW_VERSION = 1.100-->");

    // The frame table loses its first row: the next show links row 1 to what was frame 3 and
    // the list follows the table.
    Write(Project_Path(Project_File::J1939_Receive), "<ReceiveNMEA2000><row PGN=\"61444\" SourceAddress=\"0\"/><row PGN=\"65280\" SourceAddress=\"7\"/></ReceiveNMEA2000>");
    // After the rewrite, frame 1 is 61444 and frame 2 is 65280. Row 1 still stores
    // Frame_J1939="2", so it now shows "2;65280;7;": links follow the frame number, not the
    // frame's content.
    d.hide();
    Open(d);
    EXPECT_EQ(d.SL(), (QStringList{"1;61444;0;", "2;65280;7;"}));
    EXPECT_EQ(S(d.sga->Cell(Col(PDO_COL_FRAME), 1)), "2;65280;7;");
    EXPECT_EQ(S(d.sga->Cell(Col(PDO_COL_FRAME), 3)), ""); // frame 4 is gone
}

TEST_F(CANopenEditors, ReceivePdoRowsButtonsAndCancel)
{
    Write(Project_Path(Project_File::J1939_Transmit), Transmit_Frames);
    TFDefine_RPDO d;
    d.Ensure_Built();
    EXPECT_EQ(S(d.windowTitle()), "Define Receive PDO");
    // Five data columns; the rows below fill them in the order COB-ID, Dimension, Offset, frame,
    // mnemonic.
    EXPECT_EQ(d.sga->Data_Columns(), 5);
    Open(d);
    Save_Picture(d, "FDefine_RPDO");
    EXPECT_EQ(d.SL(), (QStringList{"1;65300;1;", "2;0x1FF00;12;"}));
    const QStringList rows[] = {{"0x201", "2", "1", "1;65300;1;", "one"},
                                {"0x202", "2", "3", "", "two"},
                                {"0x203", "8", "1", "2;0x1FF00;12;", "three"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c)
            d.sga->Set_Cell(c + 1, r + 1, rows[r][c]);
    }
    // Delete Row asks with the row number; No keeps the row, Yes moves the rows up.
    d.sga->Select_Cell(1, 2);
    // The hook answers No to the question, so the row must stay.
    answer = false;
    Click(d.Btn_DelRow);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
    EXPECT_EQ(S(boxes[0].text), "Are you sure to delete the Row number 2");
    EXPECT_EQ(S(d.sga->Cell(1, 2)), "0x202");
    answer = true;
    // Answered Yes, row 2 (0x202) is removed and the former row 3, frame link included, moves up
    // to row 2.
    Click(d.Btn_DelRow);
    EXPECT_EQ(S(d.sga->Cell(1, 2)), "0x203");
    EXPECT_EQ(S(d.sga->Cell(Col(PDO_COL_FRAME), 2)), "2;0x1FF00;12;");
    // Insert Row empties the selected row without asking.
    boxes.clear();
    d.sga->Select_Cell(1, 1);
    // The rows are now 0x201 and 0x203; inserting at row 1 empties it and pushes them down to rows
    // 2 and 3.
    Click(d.Btn_InsRow);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(S(d.sga->Cell(1, 1)), "");
    EXPECT_EQ(S(d.sga->Cell(1, 2)), "0x201");
    // Row 1 is now empty: the table ends there, and OK writes no row.
    Click(d.Btn_OK);
    EXPECT_EQ(S(Text(Project_Path(Project_File::CANopen_RPDO))), "<Define_RPDO/><!--SW_VERSION = 1.100-->");
    // Cancel writes nothing.
    Open(d);
    // Dimension and Offset are filled as well, so nothing but Cancel stands between these values
    // and the file.
    d.sga->Set_Cell(1, 1, "0x300");
    d.sga->Set_Cell(2, 1, "1");
    d.sga->Set_Cell(3, 1, "1");
    Click(d.Btn_Cancel);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(S(Text(Project_Path(Project_File::CANopen_RPDO))), "<Define_RPDO/><!--SW_VERSION = 1.100-->");
    // Receive editor texts: its own check texts after its row prefix.
    Open(d);
    // 0x800 is one above 0x7FF; the COB-ID error is the first one reported for this row.
    d.sga->Set_Cell(1, 1, "0x800");
    Click(d.Btn_OK);
    EXPECT_EQ(S(Last_Box()), "Error in row 1!! COB-ID must be between 0x000 and 0x7FF");
}

TEST_F(CANopenEditors, PdoEditorRefusesToDropFrameLinksOfAnUnreadableTable)
{
    // The row element is never closed, so the frame table is not well-formed XML.
    Write(Project_Path(Project_File::J1939_Receive), "<ReceiveNMEA2000><row PGN=\"1\"></ReceiveNMEA2000>");
    const QString saved = "<Define_TPDO><row COB-ID=\"0x181\" Dimension=\"8\" Offset=\"1\" Frame_J1939=\"1\"/></Define_TPDO>";
    Write(Project_Path(Project_File::CANopen_TPDO), saved);
    TFDefine_TPDO d;
    Open(d);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_TRUE(boxes[0].text.startsWith("The J1939 frame table cannot be read:\n" + Project_Path(Project_File::J1939_Receive)));
    // The PDO rows still load even though the frame table could not be read.
    EXPECT_EQ(S(d.sga->Cell(1, 1)), "0x181");
    Click(d.Btn_OK);
    // Saving now would drop the Frame_J1939 links that could not be checked, so OK is refused and
    // the file stays byte-for-byte as written.
    EXPECT_EQ(S(Last_Box()), S(PDO_Refused_Save_Text()));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(S(QString::fromUtf8(Read_Test_File(Project_Path(Project_File::CANopen_TPDO)))), S(saved));
    // Mended table: saving works again and keeps the link.
    Write(Project_Path(Project_File::J1939_Receive), "<ReceiveNMEA2000><row PGN=\"1\"/></ReceiveNMEA2000>");
    d.hide();
    Open(d);
    EXPECT_TRUE(boxes.empty());
    Click(d.Btn_OK);
    // With the table readable again, frame 1 exists and its link is written back.
    EXPECT_TRUE(Text(Project_Path(Project_File::CANopen_TPDO)).contains("Frame_J1939=\"1\""));

    // A missing frame table is no error: the rows load without frames and save without them.
    QFile::remove(Project_Path(Project_File::J1939_Receive));
    Open(d);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(S(d.sga->Cell(Col(PDO_COL_FRAME), 1)), "");
    Click(d.Btn_OK);
    EXPECT_FALSE(Text(Project_Path(Project_File::CANopen_TPDO)).contains("Frame_J1939"));
}

// ---- Server SDO editors ----

void Create_SDO(TDefine_Server_SDO& d, const QString& index, const QString& sub)
{
    // setText fills both fields without key events before Create is clicked.
    d.E_Index_SDO->setText(index);
    d.E_Sub_SDO->setText(sub);
    QTest::mouseClick(d.Btn_Create, Qt::LeftButton);
}

TEST_F(CANopenEditors, ServerSdoReadCreateCheckModifyDeleteSave)
{
    Write(Project_Path(Project_File::J1939_Receive), Receive_Frames);
    // Frame 2 holds SDO 0x2000/1 with Dimension 1 and bytes 3 and 4; the SDO of row 2 names frame
    // 9, which the four-frame table lacks.
    Write(Project_Path(Project_File::SDO_Server_Read),
          "<DefineSDOServerRecJ1939>"
          "<row NrPdo=\"2\" Index=\"0x2000\" SubIndex=\"1\" Dimension=\"1\" B1=\"3\" B2=\"4\" B3=\"0\" B4=\"0\"/>"
          "<row NrPdo=\"9\" Index=\"0x2100\" SubIndex=\"1\" Dimension=\"0\" B1=\"1\" B2=\"2\" B3=\"3\" B4=\"4\"/>"
          "</DefineSDOServerRecJ1939>");
    TFDefine_Server_SDO_Read d;
    EXPECT_EQ(S(d.windowTitle()), "Define SDO Server in Read");
    EXPECT_EQ(d.size(), QSize(629, 572));
    Open(d);
    Save_Picture(d, "FDefine_Server_SDO_Read");
    // The SDO of frame 9, which the frame table does not have, is named at the show.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_TRUE(boxes[0].text.contains("row 2, whose \"NrPdo\" (\"9\") names no frame")) << S(boxes[0].text);
    boxes.clear();
    EXPECT_EQ(S(d.L_SW_Desc->text()), "Define Read Server SDOs for Receive J1939 Frames");
    // Each frame is shown as data page, PGN and source address separated by tabs, in table order.
    EXPECT_EQ(Items(d.LB_J1939_Frames), (QStringList{"0\t0xFEF1\t3", "1\t61444\t0", "0\t65280\t7", "0\t65281\t8"}));
    EXPECT_EQ(d.Selected_Frame(), -1);
    // With no frame chosen, the byte list holds a single entry.
    EXPECT_EQ(d.CB_Byte1_SDO->count(), 1);

    // Create without a frame does nothing.
    Create_SDO(d, "0x2001", "0");
    EXPECT_TRUE(boxes.empty());

    // The multi-packet frame offers twenty bytes, the single frames eight.
    Click_Item(d.LB_J1939_Frames, 0);
    // The first frame, the only one with TransportProtocol "y", fills the list with one entry
    // before "Byte 1" to "Byte 20", 21 items; the second frame gives 9.
    EXPECT_EQ(d.CB_Byte1_SDO->count(), 21);
    EXPECT_EQ(S(d.CB_Byte4_SDO->itemText(20)), "Byte 20");
    Click_Item(d.LB_J1939_Frames, 1);
    EXPECT_EQ(d.CB_Byte1_SDO->count(), 9);
    // NrPdo counts frames from 1 while list rows count from 0, so the SDO with NrPdo 2 is shown
    // under list row 1.
    EXPECT_EQ(Items(d.LB_SDOs), QStringList{"Index : 0x2000; Sub : 1;"});

    // The checks, in order, with their texts; nothing is created.
    struct Case {
        const char* index;
        const char* sub;
        const char* text;
    } cases[] = {
        {"0x1FFF", "0", "Error!! Index of SDO must be between 0x2000 and 0x5FFF"},
        {"0x6000", "0", "Error!! Index of SDO must be between 0x2000 and 0x5FFF"},
        {"0x2000 ", "5", "Error!! Index of SDO must be between 0x2000 and 0x5FFF"},
        {"0x2001", "", "Error!! SubIndex of SDO must be between 0 and 255"},
        {"0x2001", "256", "Error!! SubIndex of SDO must be between 0 and 255"},
        {"8192", "1", "Error!! Index and SubIndex of SDO is already used"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        Create_SDO(d, c.index, c.sub);
        ASSERT_EQ(boxes.size(), 1u) << c.index;
        EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
        EXPECT_EQ(S(boxes[0].text), c.text);
    }
    EXPECT_EQ(d.LB_SDOs->count(), 1);

    // "2 Bytes" disables byte lists 3 and 4 and sets them to None; Create stores 0 for them.
    boxes.clear();
    // Byte 3 is given a value first to show that choosing the smaller size resets it.
    d.CB_Byte3_SDO->setCurrentIndex(5);
    d.CB_Dim_SDO->setFocus();
    // The dimension is changed by keyboard, as a user would, rather than by setCurrentIndex.
    QTest::keyClick(d.CB_Dim_SDO, Qt::Key_Down);
    EXPECT_EQ(d.CB_Dim_SDO->currentIndex(), 1);
    EXPECT_TRUE(d.CB_Byte2_SDO->isEnabled());
    EXPECT_FALSE(d.CB_Byte3_SDO->isEnabled());
    EXPECT_FALSE(d.CB_Byte4_SDO->isEnabled());
    EXPECT_EQ(d.CB_Byte3_SDO->currentIndex(), 0);
    d.CB_Byte1_SDO->setCurrentIndex(7);
    d.CB_Byte2_SDO->setCurrentIndex(8);
    // A leading space is accepted here, unlike the trailing one above, and the index text is kept
    // with its space in the list and in the saved file.
    Create_SDO(d, " 0x5FFF", "255");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Items(d.LB_SDOs), (QStringList{"Index : 0x2000; Sub : 1;", "Index :  0x5FFF; Sub : 255;"}));
    // The panel keeps its values after Create.
    EXPECT_EQ(S(d.E_Index_SDO->text()), " 0x5FFF");

    // Selecting an SDO shows it and enables its lists by its size.
    Click_Item(d.LB_SDOs, 0);
    // Byte indexes match the stored values: Dimension 1, B1 3 and B2 4 load as combo indexes 1, 3
    // and 4, and B1 7, B2 8 save from indexes 7 and 8.
    EXPECT_EQ(S(d.E_Index_SDO->text()), "0x2000");
    EXPECT_EQ(d.CB_Dim_SDO->currentIndex(), 1);
    EXPECT_EQ(d.CB_Byte1_SDO->currentIndex(), 3);
    EXPECT_EQ(d.CB_Byte2_SDO->currentIndex(), 4);
    EXPECT_FALSE(d.CB_Byte3_SDO->isEnabled());
    // Modify keeping its own pair is accepted; onto the other SDO's pair it is refused.
    d.CB_Byte2_SDO->setCurrentIndex(6);
    Click(d.Btn_Modify);
    EXPECT_TRUE(boxes.empty());
    // A successful Modify leaves no SDO selected, so the row is clicked again to check the stored
    // byte.
    EXPECT_EQ(d.LB_SDOs->currentRow(), -1);
    Click_Item(d.LB_SDOs, 0);
    EXPECT_EQ(d.CB_Byte2_SDO->currentIndex(), 6);
    // 24575 is 0x5FFF and 0xFF is 255, the pair of the other SDO in another form, so Modify is
    // refused as a duplicate.
    Type(d.E_Index_SDO, "24575");
    Type(d.E_Sub_SDO, "0xFF");
    Click(d.Btn_Modify);
    EXPECT_EQ(S(Last_Box()), "Error!! Index and SubIndex of SDO is already used");

    // Copy on frame 2, paste on frame 1 with a new sub-index, create.
    boxes.clear();
    Click_Item(d.LB_SDOs, 1);
    Click(d.Btn_Copy);
    Click_Item(d.LB_J1939_Frames, 0);
    EXPECT_TRUE(d.E_Index_SDO->text().isEmpty()); // a frame click clears the panel
    // Paste restores the copied SDO's index text, size and bytes, including the leading space.
    Click(d.Btn_Paste);
    EXPECT_EQ(S(d.E_Index_SDO->text()), " 0x5FFF");
    EXPECT_EQ(d.CB_Dim_SDO->currentIndex(), 1);
    EXPECT_EQ(d.CB_Byte2_SDO->currentIndex(), 8);
    Type(d.E_Sub_SDO, "7");
    Click(d.Btn_Create);
    EXPECT_TRUE(boxes.empty());
    // The first frame had no SDOs before, so the created one is its only entry.
    EXPECT_EQ(d.LB_SDOs->count(), 1);

    // Delete without a question.
    Click_Item(d.LB_J1939_Frames, 1);
    Click_Item(d.LB_SDOs, 0);
    Click(d.Btn_Delete);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Items(d.LB_SDOs), QStringList{"Index :  0x5FFF; Sub : 255;"});

    // OK asks first (the answer is Yes) and writes frame by frame; the SDO of frame 9 is gone.
    Click(d.Btn_OK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(S(Text(Project_Path(Project_File::SDO_Server_Read))),
              "<DefineSDOServerRecJ1939>"
              "<row NrPdo=\"1\" Index=\" 0x5FFF\" SubIndex=\"7\" Dimension=\"1\" B1=\"7\" B2=\"8\" B3=\"0\" B4=\"0\"/>"
              "<row NrPdo=\"2\" Index=\" 0x5FFF\" SubIndex=\"255\" Dimension=\"1\" B1=\"7\" B2=\"8\" B3=\"0\" B4=\"0\"/>"
              "</DefineSDOServerRecJ1939><!--SW_VERSION = 1.100-->");

    // The copy buffer survives the next show.
    Open(d);
    // The SDO copied before the save is pasted after the dialog is shown again.
    Click(d.Btn_Paste);
    EXPECT_EQ(S(d.E_Sub_SDO->text()), "255");
}

TEST_F(CANopenEditors, ServerSdoWriteSendFlagAndPairsOfBothEditors)
{
    Write(Project_Path(Project_File::J1939_Receive), Receive_Frames);
    Write(Project_Path(Project_File::J1939_Transmit), Transmit_Frames);
    Write(Project_Path(Project_File::SDO_Server_Read),
          "<DefineSDOServerRecJ1939><row NrPdo=\"1\" Index=\"0x2000\" SubIndex=\"1\" Dimension=\"0\" B1=\"12\" B2=\"0\" B3=\"0\" B4=\"0\"/></DefineSDOServerRecJ1939>");
    TFDefine_Server_SDO_Write d;
    EXPECT_EQ(S(d.windowTitle()), "Define SDO Server in Write");
    Open(d);
    Save_Picture(d, "FDefine_Server_SDO_Write");
    EXPECT_EQ(Items(d.LB_J1939_Frames), (QStringList{"0\t65300\t1", "1\t0x1FF00\t12"}));
    Click_Item(d.LB_J1939_Frames, 1);
    EXPECT_EQ(d.CB_Byte1_SDO->count(), 9); // always eight bytes
    ASSERT_NE(d.CB_SDO_Send_on_Write, nullptr);
    EXPECT_EQ(S(d.CB_SDO_Send_on_Write->currentText()), "False");
    // The pair of the read editor is free here.
    d.CB_SDO_Send_on_Write->setCurrentIndex(1);
    d.CB_Byte1_SDO->setCurrentIndex(8);
    // The same pair as the read editor's SDO is accepted, so the duplicate check looks only at the
    // editor's own SDOs.
    Create_SDO(d, "0x2000", "1");
    EXPECT_TRUE(boxes.empty());
    Click_Item(d.LB_SDOs, 0);
    Click(d.Btn_Copy);
    Click_Item(d.LB_J1939_Frames, 0);
    // Clicking a frame resets the send flag along with the rest of the panel.
    EXPECT_EQ(d.CB_SDO_Send_on_Write->currentIndex(), 0);
    Click(d.Btn_Paste);
    EXPECT_EQ(S(d.CB_SDO_Send_on_Write->currentText()), "True");
    Click(d.Btn_Create);
    // The second frame has no SDOs, yet the pasted pair is refused because the first frame already
    // holds it: the duplicate check covers all frames.
    EXPECT_EQ(S(Last_Box()), "Error!! Index and SubIndex of SDO is already used");
    Click(d.Btn_OK);
    // Combo index 8 is saved as B1="8" and the send flag "True" as Send_SDO="1", under NrPdo 2 for
    // the second frame.
    EXPECT_EQ(S(Text(Project_Path(Project_File::SDO_Server_Write))),
              "<DefineSDOServerTraJ1939>"
              "<row NrPdo=\"2\" Index=\"0x2000\" SubIndex=\"1\" Dimension=\"0\" B1=\"8\" B2=\"0\" B3=\"0\" B4=\"0\" Send_SDO=\"1\"/>"
              "</DefineSDOServerTraJ1939><!--SW_VERSION = 1.100-->");

    // A read SDO whose byte is beyond its frame's bytes: shown without a choice, Modify refused,
    // and the file keeps the byte on OK.
    TFDefine_Server_SDO_Read r;
    // The dialog is built before the table is rewritten; its frames load on the show in Open. The
    // one frame now has TransportProtocol "N", so it offers eight bytes while the stored SDO uses
    // byte 12.
    Write(Project_Path(Project_File::J1939_Receive), "<ReceiveNMEA2000><row PGN=\"1\" TransportProtocol=\"N\"/></ReceiveNMEA2000>");
    Open(r);
    Click_Item(r.LB_J1939_Frames, 0);
    Click_Item(r.LB_SDOs, 0);
    // A stored byte with no matching entry leaves the combo with no current item.
    EXPECT_EQ(r.CB_Byte1_SDO->currentIndex(), -1);
    boxes.clear();
    Click(r.Btn_Modify);
    EXPECT_EQ(S(Last_Box()), S(TFrame_List_Editor::No_Choice_Text()));
    Click(r.Btn_OK);
    // OK saves the SDO with its stored B1 12, not with the empty choice.
    EXPECT_TRUE(Text(Project_Path(Project_File::SDO_Server_Read)).contains("B1=\"12\""));
}

// ---- SDO client ----

TEST_F(CANopenEditors, ClientSdoDefaultsChecksAndSave)
{
    TFDefine_Client_SDO d;
    EXPECT_EQ(S(d.windowTitle()), "Define SDO Client");
    // The fixed size is checked before Ensure_Built, the label text after it.
    EXPECT_EQ(d.size(), QSize(784, 278));
    d.Ensure_Built();
    EXPECT_EQ(S(d.L_Title_Row_Res_Write->text()), "Answer frame J1939 for awrite SDO");
    Open(d);
    Save_Picture(d, "FDefine_Client_SDO");
    EXPECT_TRUE(boxes.empty());
    // The five frames default to PGNs 0x0001 to 0x0005 and source addresses 0x01 to 0x05, which
    // are written unchanged when left alone.
    EXPECT_EQ(S(d.E_PGN_Req_Read->text()), "0x0001");
    EXPECT_EQ(S(d.E_SA_Res_Write->text()), "0x05");
    EXPECT_EQ(d.CB_DP_Req_Write1->count(), 2);
    EXPECT_EQ(d.CB_Pri_Res_Read->count(), 8);
    EXPECT_EQ(S(d.CB_Pri_Res_Read->currentText()), "0");

    // Source address 254 of the read answer fails; 253 passes. PGN 0x10000 fails, 65535 passes.
    Type(d.E_SA_Res_Read, "254");
    Click(d.Btn_OK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_EQ(S(boxes[0].text), "Error in Answer SDO Read!! Source Address must be between 0 and 253");
    // The refused OK creates no file, even one that did not exist before.
    EXPECT_FALSE(QFile::exists(Project_Path(Project_File::SDO_Client)));
    Type(d.E_SA_Res_Read, "253");
    Type(d.E_PGN_Req_Write2, "0x10000");
    Click(d.Btn_OK);
    EXPECT_EQ(S(Last_Box()), "Error in Request SDO Write (2/2)!! PGN must be between 0x0000 and 0xFFFF");
    // Numbers are stored as typed, decimal or hex: PGN "65535" and SA "253" are written as these
    // exact texts.
    Type(d.E_PGN_Req_Write2, "65535");
    d.CB_Pri_Res_Write->setCurrentIndex(6);
    d.CB_DP_Res_Read->setCurrentIndex(1);
    Type(d.E_Mnemonic_Res_Write, "answer <w>");
    boxes.clear();
    Click(d.Btn_OK);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Rows are written in the order request read, answer read, request write 1, request write 2,
    // answer write: SA 253 and data page 1 land in row 2, PGN 65535 in row 4 and priority 6 in row
    // 5. The "<w>" in the mnemonic is escaped in the XML.
    EXPECT_EQ(S(Text(Project_Path(Project_File::SDO_Client))),
              "<J1939_Frames_SDOClient>"
              "<row Priority=\"0\" DataPage=\"0\" PGN=\"0x0001\" SA=\"0x01\" Mnemonic=\"\"/>"
              "<row Priority=\"0\" DataPage=\"1\" PGN=\"0x0002\" SA=\"253\" Mnemonic=\"\"/>"
              "<row Priority=\"0\" DataPage=\"0\" PGN=\"0x0003\" SA=\"0x03\" Mnemonic=\"\"/>"
              "<row Priority=\"0\" DataPage=\"0\" PGN=\"65535\" SA=\"0x04\" Mnemonic=\"\"/>"
              "<row Priority=\"6\" DataPage=\"0\" PGN=\"0x0005\" SA=\"0x05\" Mnemonic=\"answer &lt;w&gt;\"/>"
              "</J1939_Frames_SDOClient><!--SW_VERSION = 1.100-->");

    // Shown again: the stored values; a frame lacking its SA takes its defaults alone.
    Write(Project_Path(Project_File::SDO_Client),
          "<J1939_Frames_SDOClient>"
          "<row Priority=\"0\" DataPage=\"1\" PGN=\"10\" SA=\"1\" Mnemonic=\"r\"/>"
          "<row Priority=\"4\" DataPage=\"1\" PGN=\"20\" Mnemonic=\"lost\"/>"
          "<row Priority=\"0\" DataPage=\"0\" PGN=\"30\" SA=\"3\" Mnemonic=\"\"/>"
          "<row Priority=\"0\" DataPage=\"0\" PGN=\"40\" SA=\"4\" Mnemonic=\"\"/>"
          "<row Priority=\"6\" DataPage=\"1\" PGN=\"50\" SA=\"5\" Mnemonic=\"a\"/>"
          "</J1939_Frames_SDOClient>");
    Open(d);
    EXPECT_EQ(S(d.E_PGN_Req_Read->text()), "10");
    EXPECT_EQ(d.CB_DP_Req_Read->currentIndex(), 1);
    EXPECT_EQ(S(d.E_PGN_Res_Read->text()), "0x0002");
    EXPECT_EQ(S(d.E_SA_Res_Read->text()), "0x02");
    EXPECT_EQ(d.CB_Pri_Res_Read->currentIndex(), 0);
    EXPECT_TRUE(d.E_Mnemonic_Res_Read->text().isEmpty());
    EXPECT_EQ(d.CB_Pri_Res_Write->currentIndex(), 6);
    EXPECT_EQ(S(d.E_PGN_Res_Write->text()), "50");

    // Cancel writes nothing.
    const QByteArray before = Read_Test_File(Project_Path(Project_File::SDO_Client));
    Type(d.E_PGN_Req_Read, "77");
    Click(d.Btn_Cancel);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(Read_Test_File(Project_Path(Project_File::SDO_Client)), before);
}

// ---- Node guarding ----

TEST_F(CANopenEditors, NodeGuardWritesBothFiles)
{
    TFDefine_NodeGuard d;
    EXPECT_EQ(S(d.windowTitle()), "Define Node Guarding");
    EXPECT_EQ(d.size(), QSize(635, 495));
    d.Ensure_Built();
    // Thirty-two data rows, with headers counted from 1.
    EXPECT_EQ(d.sga->Data_Rows(), 32);
    EXPECT_EQ(S(d.sga->Header(3)), "Life Time Factor");
    Open(d);
    Save_Picture(d, "FDefine_NodeGuard");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.CB_NG_J1939_DP[0]->count(), 8);
    EXPECT_EQ(S(d.E_NG_J1939_PGN[4]->text()), "0x0005");

    // Rows 1 and 2 filled, row 3 empty, row 4 wrong: only rows 1 and 2 are checked and written.
    const QStringList rows[] = {{"1", "100", "3", "first"}, {"0x7F", "65535", "255", ""}, {}, {"0", "0", "0", "x"}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            d.sga->Set_Cell(c + 1, r + 1, rows[r][c]);
    }
    // The node rows are checked before the frames.
    Type(d.E_NG_J1939_SA[2], "254");
    // A single space makes row 3 count as filled, so it is checked as a node row and its Node ID
    // error comes before the frame error.
    d.sga->Set_Cell(1, 3, " ");
    Click(d.Btn_OK);
    EXPECT_EQ(S(Last_Box()), "Error in row 3!! Node ID must be between 1 and 127");
    d.sga->Set_Cell(1, 3, "");
    Click(d.Btn_OK);
    // E_NG_J1939_SA[2] is the third frame, named "Frame J1939 3" in the error.
    EXPECT_EQ(S(Last_Box()), "Error in Frame J1939 3. Source Address must be between 0 and 253");
    // Neither file is written while any check fails.
    EXPECT_FALSE(QFile::exists(Project_Path(Project_File::NodeGuard)));
    EXPECT_FALSE(QFile::exists(Project_Path(Project_File::NodeGuard_J1939)));
    Type(d.E_NG_J1939_SA[2], "0x03");
    // Data page index 5 and the first frame's priority index 7 are written as DataPage="5" and
    // Priority="7".
    d.CB_NG_J1939_DP[2]->setCurrentIndex(5);
    d.CB_NG_J1939_Pri[0]->setCurrentIndex(7);
    boxes.clear();
    Click(d.Btn_OK);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(S(Text(Project_Path(Project_File::NodeGuard))),
              "<Node_Guarding>"
              "<row NodeID=\"1\" GuardTime=\"100\" LifeTimeFactor=\"3\" Mnemonic=\"first\"/>"
              "<row NodeID=\"0x7F\" GuardTime=\"65535\" LifeTimeFactor=\"255\" Mnemonic=\"\"/>"
              "</Node_Guarding><!--SW_VERSION = 1.100-->");
    EXPECT_EQ(S(Text(Project_Path(Project_File::NodeGuard_J1939))),
              "<NG_J1939_Frames>"
              "<row Priority=\"7\" DataPage=\"0\" PGN=\"0x0001\" SA=\"0x01\" Mnemonic=\"\"/>"
              "<row Priority=\"0\" DataPage=\"0\" PGN=\"0x0002\" SA=\"0x02\" Mnemonic=\"\"/>"
              "<row Priority=\"0\" DataPage=\"5\" PGN=\"0x0003\" SA=\"0x03\" Mnemonic=\"\"/>"
              "<row Priority=\"0\" DataPage=\"0\" PGN=\"0x0004\" SA=\"0x04\" Mnemonic=\"\"/>"
              "<row Priority=\"0\" DataPage=\"0\" PGN=\"0x0005\" SA=\"0x05\" Mnemonic=\"\"/>"
              "</NG_J1939_Frames><!--SW_VERSION = 1.100-->");

    // The next show loads both; the roots are found by name (a comment may stand before them).
    Write(Project_Path(Project_File::NodeGuard), "<!--x--><Node_Guarding><row NodeID=\"9\" GuardTime=\"10\"/></Node_Guarding>");
    Open(d);
    EXPECT_EQ(S(d.sga->Cell(1, 1)), "9");
    EXPECT_EQ(S(d.sga->Cell(3, 1)), "");
    EXPECT_EQ(S(d.sga->Cell(1, 2)), "");
    // The frame values come from the J1939 file written by the last OK.
    EXPECT_EQ(d.CB_NG_J1939_Pri[0]->currentIndex(), 7);
    EXPECT_EQ(d.CB_NG_J1939_DP[2]->currentIndex(), 5);
    // A node file without the named root gives no rows; OK rewrites both files anyway.
    Write(Project_Path(Project_File::NodeGuard), "<Other><row NodeID=\"9\"/></Other>");
    Open(d);
    EXPECT_EQ(S(d.sga->Cell(1, 1)), "");
    // The J1939 file is removed before OK to show that OK writes it again, even with no node rows.
    QFile::remove(Project_Path(Project_File::NodeGuard_J1939));
    Click(d.Btn_OK);
    EXPECT_EQ(S(Text(Project_Path(Project_File::NodeGuard))), "<Node_Guarding/><!--SW_VERSION = 1.100-->");
    EXPECT_TRUE(QFile::exists(Project_Path(Project_File::NodeGuard_J1939)));
}

TEST_F(CANopenEditors, ServerSdoFailedSaveShowsTheReasonAndKeepsTheDialogOpen)
{
    Write(Project_Path(Project_File::J1939_Receive), Receive_Frames);
    TFDefine_Server_SDO_Read d;
    Open(d);
    Click_Item(d.LB_J1939_Frames, 1);
    Create_SDO(d, "0x2000", "1");
    ASSERT_TRUE(boxes.empty()) << S(Last_Box());

    // The project's folder is gone by the time OK is pressed.
    ASSERT_TRUE(QDir(Project_Folder).removeRecursively());
    QTest::mouseClick(d.Btn_OK, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_FALSE(boxes[0].text.isEmpty());
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(QFileInfo::exists(Project_Path(Project_File::SDO_Server_Read)));
    // The dialog is closed here because it is still open after the refused OK.
    d.reject();
}

// A well-formed SDO file of more rows than a table file is read with: the editor shows none of
// its SDOs, says why, and OK does not replace the file by one without them.
TEST_F(CANopenEditors, ServerSdoFileOfMoreRowsThanAreReadIsNotReplaced)
{
    Write(Project_Path(Project_File::J1939_Receive), Receive_Frames);
    // One row more than Table_Read_Row_Limit, each one valid.
    const QByteArray sdos = "<DefineSDOServerRecJ1939>" +
                            QByteArray("<row NrPdo=\"1\" Index=\"0x2000\" SubIndex=\"1\" Dimension=\"1\" B1=\"1\" B2=\"0\" B3=\"0\" B4=\"0\"/>\n")
                                .repeated(Table_Read_Row_Limit + 1) +
                            "</DefineSDOServerRecJ1939>";
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::SDO_Server_Read), sdos));
    TFDefine_Server_SDO_Read d;
    Open(d);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    // The load error gives the row count of the file, Table_Read_Row_Limit + 1.
    EXPECT_TRUE(boxes[0].text.contains(QString::number(Table_Read_Row_Limit + 1))) << S(boxes[0].text);
    QTest::mouseClick(d.Btn_OK, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible()) << "OK is refused";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(S(boxes[1].text), S(TFrame_List_Editor::Refused_Entries_Save_Text(Project_Path(Project_File::SDO_Server_Read))));
    // The refused OK leaves the file byte-for-byte as written, with all its rows.
    EXPECT_EQ(Read_Test_File(Project_Path(Project_File::SDO_Server_Read)), sdos);
    d.reject();
}

} // namespace
