// The J1939 frame editors driven as a user would: real dialogs on the offscreen platform,
// real files in a temporary project folder, message boxes answered through the hook.
#include "editors/common/unread_files.h"
#include "editors/j1939/j1939_editors.h"
#include "project/table_file.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "tests/support/message_recorder.h"
#include "ground/xml_reader.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_shapes.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// One message box caught by the recorder: the tests compare its kind and its exact English text.
struct Box {
    Box_Kind kind;
    QString text;
};

// Each test gets a fresh temporary project folder and a recorder for message boxes, and runs the
// dialogs themselves rather than their parts.
class J1939Editors : public ::testing::Test {
protected:
    // Shared state is reset first, so the texts, folder and file paths set after it are not
    // overwritten by what an earlier test left.
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
        Project_Folder = dir.path();
        // Set_Files is repeated after every change of Project_Folder or Device_Model (see
        // Use_Model and the gone-folder test), so the project paths follow them.
        Set_Files();
        SW_Code_Text = QStringLiteral("SWLuntar");
        // answer is handed over by address, so a test can change the reply to the next question
        // between two clicks, as the delete test does.
        Record_Message_Boxes(boxes, &answer);
    }
    void TearDown() override
    {
        // The hook was given this fixture's vector and flag, which die with the fixture, so it is
        // removed before the next test.
        Set_Message_Hook(nullptr);
        Reset_Shared_State();
    }
    void Use_Model(int model)
    {
        // Call this before making an editor: the editors tested here take their columns, root
        // element and sizes from the model in force.
        Device_Model = model;
        Set_Files();
    }
    // Shows the dialog and lets queued boxes of the load run.
    void Open(TGrid_Editor& d)
    {
        // Emptied first, so afterwards boxes holds only what this load reported.
        boxes.clear();
        d.show();
        QApplication::processEvents();
    }
    // Its path is the project folder of every test; it is removed with the fixture.
    QTemporaryDir dir;
    std::vector<Box> boxes;
    bool answer = true;
};

using Factory = std::function<TGrid_Editor*()>;

// One editor under one model: the root element and attribute names it must write, in column order,
// and a row of values it accepts.
struct Layout {
    const char* name;
    int model;
    Factory make;
    bool receive;
    const char* root;
    QStringList attributes;
    // Holds one value fewer than attributes; the tests append the Mnemonic themselves.
    QStringList valid_row; // a row that passes, before the Mnemonic
};

// Leading and trailing spaces plus each XML special character, so a save and reload must both
// escape and keep the text untrimmed.
const QString Tricky = QStringLiteral("  a&b <c> \"d\" 'e'  ");

// The same class can write different files per model, e.g. TFReceive_J1939_Frame_Vendra writes
// ReceiveNMEA2000 with SourceAddress under MODEL_VENDRA but COBID with ID_DEV and MultiFrame under
// MODEL_LUNTAR. The accepted rows also mix PGN forms such as 0xFEF1, $FEF1 and 61444, and include
// blanks and a leading space.
std::vector<Layout> Layouts()
{
    return {
        {"receive pelmo", MODEL_PELMO, [] { return new TFReceiveJ1939; }, true, "ReceiveJ1939",
         {"DataPage", "PGN", "SourceAddress", "TransportProtocol", "StartByte", "NumBytes", "CancelData", "Mnemonic"},
         {"0", "0xFEF1", "0", "Y", " 1", "8", "N"}},
        {"receive luntar", MODEL_LUNTAR, [] { return new TFReceiveJ1939; }, true, "COBID",
         {"DataPage", "PGN", "ID_DEV", "MultiFrame", "StartByte", "NByte", "Delete", "Mnemonic"},
         {"1", "$FEF1", "3", "N", "", "", "Y"}},
        {"receive daskel", MODEL_KALVO, [] { return new TFReceive_J1939_Daskel; }, true, "ReceiveJ1939",
         {"DataPage", "PGN", "SourceAddress", "TransportProtocol", "StartByte", "NumBytes", "CancelData", "Mnemonic"},
         {"0", "61444", "0", "N", "0", "8", "N"}},
        {"receive vendra", MODEL_VENDRA, [] { return new TFReceive_J1939_Frame_Vendra; }, true, "ReceiveNMEA2000",
         {"DataPage", "PGN", "SourceAddress", "TransportProtocol", "StartByte", "NumBytes", "CancelData", "OnRequest", "OnReq_Time", "Mnemonic"},
         {"0", "0xFEF1", "0", "N", "", "", "N", "Y", "500"}},
        {"receive vendra luntar", MODEL_LUNTAR, [] { return new TFReceive_J1939_Frame_Vendra; }, true, "COBID",
         {"DataPage", "PGN", "ID_DEV", "MultiFrame", "StartByte", "NByte", "Delete", "OnRequest", "OnReq_Time", "Mnemonic"},
         {"0", "0xFEF1", "0", "Y", "0", "100", "N", "N", "1000"}},
        {"transmit pelmo", MODEL_PELMO, [] { return new TFTransmitJ1939; }, false, "TransmitJ1939",
         {"Priority", "DataPage", "PGN", "SourceAddress", "TransmitionType", "SendTimer", "Mnemonic"},
         {"6", "0", "0xFEF1", "1", "On Timer", "100"}},
        {"transmit kalvo", MODEL_KALVO, [] { return new TFTransmit_J1939_Daskel; }, false, "TransmitJ1939",
         {"Priority", "DataPage", "PGN", "SourceAddress", "NumByte", "Request", "DataChange", "OnTimer", "SendTimer", "DefaultValues", "Mnemonic"},
         {"6", "0", "0xFEF1", "1", "3", "Y", "N", "Y", "100", "1,2,3"}},
        {"transmit vendra", MODEL_COBRIN, [] { return new TFTransmit_J1939_Frame_Vendra; }, false, "ReceiveNMEA2000",
         {"Priority", "DataPage", "PGN", "SourceAddress", "NumByte", "OnRequest", "DataChange", "OnTimer", "OnTimer_Time", "Mnemonic"},
         {"6", "0", "0x1FFFF", "255", "16", "N", "Y", "Y", "10"}},
        {"transmit vendra luntar", MODEL_LUNTAR, [] { return new TFTransmit_J1939_Frame_Vendra; }, false, "COBID",
         {"Priority", "DP", "PGN", "ID_DEV", "NumByte", "OnRequest", "DataChange", "OnTimer", "OnTimer_Time", "Mnemonic"},
         {"6", "0", "0x1FFFF", "255", "16", "N", "Y", "Y", "10"}},
        {"transmit atmel luntar", MODEL_LUNTAR, [] { return new TFTransmit_J1939_Frame_Atmel_Luntar; }, false, "COBID",
         {"Priority", "DP", "PGN", "ID_DEV", "Mnemonic"},
         {"6", "1", "0xFEF1", "254"}},
    };
}

QString File_Of(bool receive)
{
    // Receive and transmit editors each keep one project file, whatever the model.
    return receive ? Project_Path(Project_File::J1939_Receive) : Project_Path(Project_File::J1939_Transmit);
}

TEST_F(J1939Editors, SaveAndReloadEveryLayoutKeepsTextThatNeedsEscaping)
{
    for (const Layout& l : Layouts()) {
        SCOPED_TRACE(l.name);
        Use_Model(l.model);
        std::unique_ptr<TGrid_Editor> d(l.make());
        // Each layout starts from no file: the file of the layout before would hold data that
        // this one does not show.
        QFile::remove(File_Of(l.receive));
        // With no file there is nothing to report, so any box here is a fault of the load itself.
        Open(*d);
        ASSERT_TRUE(boxes.empty());
        // The first row ends in the tricky Mnemonic and the second in an empty one, so both a hard
        // value and an empty value must survive the round trip.
        const QStringList row1 = l.valid_row + QStringList{Tricky};
        QStringList row2 = l.valid_row + QStringList{""};
        for (int c = 0; c < row1.size(); ++c) {
            // Grid columns start at 1 because column 0 holds the row numbers; Set_Cell takes the
            // column before the row.
            d->sga->Set_Cell(c + 1, 1, row1[c]);
            d->sga->Set_Cell(c + 1, 2, row2[c]);
        }
        d->Btn_OK->click();
        // The streamed text is only built when the assertion fails, that is when boxes is not
        // empty, so front() is valid there.
        ASSERT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
        EXPECT_EQ(d->result(), QDialog::Accepted);

        const QString text = QString::fromUtf8(Read_Test_File(File_Of(l.receive)));
        EXPECT_TRUE(text.startsWith(QStringLiteral("<%1>").arg(l.root))) << text.toStdString();
        EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("<!--SW_VERSION = %1-->").arg(SW_Version(l.model)))) << text.toStdString();
        // Attributes in column order.
        const int first = text.indexOf(QStringLiteral("<row "));
        int at = first;
        for (const QString& a : l.attributes) {
            const int p = text.indexOf(QStringLiteral(" %1=\"").arg(a), at);
            EXPECT_GT(p, at - 1) << a.toStdString();
            at = p;
        }
        const Xml_File in = Read_Table_File(File_Of(l.receive));
        ASSERT_EQ(in.rows.size(), 2);
        // The first row holds exactly the table's attributes, none dropped and none added.
        EXPECT_EQ(in.Row(0).Attributes().size(), l.attributes.size());
        EXPECT_EQ(in.Row(0).Value("Mnemonic"), Tricky);

        // Shown again: the same cells.
        d->hide();
        // Showing the dialog again reloads the file, so the cells now come from the saved text,
        // not from the edits.
        Open(*d);
        for (int c = 0; c < row1.size(); ++c) {
            EXPECT_EQ(d->sga->Cell(c + 1, 1), row1[c]) << c;
            EXPECT_EQ(d->sga->Cell(c + 1, 2), row2[c]) << c;
        }
        // Column 0 numbers the rows from 1; row 3 was never written and stays empty.
        EXPECT_EQ(d->sga->Cell(0, 1), "1");
        EXPECT_EQ(d->sga->Cell(2, 3), "");
    }
}

TEST_F(J1939Editors, FailedRuleShowsRowMessageAndWritesNothing)
{
    Use_Model(MODEL_VENDRA);
    TFReceive_J1939_Frame_Vendra d;
    Open(d);
    // Twelve rows, all valid except row 12: 0x10000 is 65536, one past 0xFFFF, so the error must
    // name row 12.
    for (int r = 1; r <= 12; ++r) {
        d.sga->Set_Cell(1, r, "0");
        d.sga->Set_Cell(2, r, r == 12 ? "0x10000" : "100");
        d.sga->Set_Cell(3, r, "1");
    }
    d.Btn_OK->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_EQ(boxes[0].text, "Error in row 12!! PGN must be between 0x00000 and 0xFFFF");
    // A failed rule keeps the dialog open and writes no file at all, not even the valid rows.
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(QFile::exists(Project_Path(Project_File::J1939_Receive)));

    // The transmit total is reported alone, without a row.
    Use_Model(MODEL_LUNTAR);
    TFTransmit_J1939_Frame_Vendra t;
    Open(t);
    // The fifth column is NumByte; 1785 and 264 each pass alone, but together they make 2049,
    // which breaks the 2048 bound, so only the total can fail and no row is named.
    const QStringList a = {"0", "0", "1", "1", "1785"}, b = {"0", "0", "1", "1", "264"};
    for (int c = 0; c < 5; ++c) {
        t.sga->Set_Cell(c + 1, 1, a[c]);
        t.sga->Set_Cell(c + 1, 2, b[c]);
    }
    t.Btn_OK->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error!! Total Number Bytes must be less of 2048");
}

TEST_F(J1939Editors, TableEndsAtFirstEmptyKeyWhenSaving)
{
    Use_Model(MODEL_LUNTAR);
    TFTransmit_J1939_Frame_Atmel_Luntar d;
    Open(d);
    // Column 3 is the PGN, the key of this table.
    const QStringList ok = {"6", "0", "1", "1", "m"};
    for (int c = 0; c < 5; ++c) {
        d.sga->Set_Cell(c + 1, 1, ok[c]);
        d.sga->Set_Cell(c + 1, 3, ok[c]);
    }
    // Spaces only count as blank, so the saved table stops before row 2.
    d.sga->Set_Cell(3, 2, "   "); // a blank key ends the table; row 3 is dropped
    // Priority 99 would fail the rules if row 2 were checked; no box shows it is not.
    d.sga->Set_Cell(1, 2, "99");  // and row 2 is not validated
    d.Btn_OK->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Read_Table_File(Project_Path(Project_File::J1939_Transmit)).rows.size(), 1);
}

TEST_F(J1939Editors, DeleteAsksAndInsertDoesNot)
{
    Use_Model(MODEL_LUNTAR);
    TFReceive_J1939_Frame_Vendra d;
    Open(d);
    // The grid keeps a fixed number of rows: deleting and inserting shift contents instead of
    // changing the count.
    const int N = d.sga->Data_Rows();
    ASSERT_EQ(N, 250);
    for (int r = 1; r <= 3; ++r)
        d.sga->Set_Cell(2, r, QString::number(r * 10));
    d.sga->Set_Cell(10, N, "last");

    d.sga->Select_Cell(2, 2);
    // With the answer "no", the question is still shown and the row stays as it was.
    answer = false;
    d.Btn_DelRow->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
    EXPECT_EQ(boxes[0].text, "Are you sure to delete the Row number 2");
    EXPECT_EQ(d.sga->Cell(2, 2), "20");

    answer = true;
    // The selection is still on row 2, so this deletes the row holding "20".
    d.Btn_DelRow->click();
    EXPECT_EQ(d.sga->Cell(2, 1), "10");
    EXPECT_EQ(d.sga->Cell(2, 2), "30");
    // The rows below move up by one and the freed last row is left empty; the row numbers are not
    // moved with the data.
    EXPECT_EQ(d.sga->Cell(10, N - 1), "last");
    EXPECT_EQ(d.sga->Cell(10, N), "");
    EXPECT_EQ(d.sga->Cell(0, 2), "2");

    boxes.clear();
    d.sga->Select_Cell(5, 1);
    // An insert asks nothing: it empties row 1 and pushes the rest down, so "last" returns from
    // row N-1 to row N.
    d.Btn_InsRow->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.sga->Cell(2, 1), "");
    EXPECT_EQ(d.sga->Cell(2, 2), "10");
    EXPECT_EQ(d.sga->Cell(2, 3), "30");
    EXPECT_EQ(d.sga->Cell(10, N), "last");
    EXPECT_EQ(d.sga->Cell(0, 1), "1");

    // Inserting at the last row only empties it; deleting it too.
    d.sga->Select_Cell(1, N);
    d.Btn_InsRow->click();
    EXPECT_EQ(d.sga->Cell(10, N), "");
    d.sga->Set_Cell(10, N, "x");
    d.Btn_DelRow->click();
    EXPECT_EQ(d.sga->Cell(10, N), "");
    EXPECT_EQ(d.sga->Cell(2, 2), "10");

    // The Delete Row prompt of another editor family.
    Use_Model(MODEL_PELMO);
    TFTransmitJ1939 t;
    Open(t);
    // This editor has no insert button, but its delete prompt follows the same wording.
    EXPECT_EQ(t.Btn_InsRow, nullptr);
    t.sga->Select_Cell(1, 7);
    answer = false;
    t.Btn_DelRow->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Are you sure to delete the Row number 7");
}

TEST_F(J1939Editors, FileWithMoreRowsThanTheGridIsReportedAndCutAtOK)
{
    // Under this model the Vendra receive grid has 30 rows, and the file has 33 rows with an Extra
    // attribute the table does not know.
    Use_Model(MODEL_SULVO);
    QString xml = "<ReceiveNMEA2000>";
    for (int i = 1; i <= 33; ++i)
        xml += QStringLiteral("<row DataPage=\"0\" PGN=\"%1\" SourceAddress=\"1\" Mnemonic=\"m%1\" Extra=\"\"/>").arg(i);
    xml += "</ReceiveNMEA2000>";
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::J1939_Receive), xml.toUtf8()));
    TFReceive_J1939_Frame_Vendra d;
    Open(d);
    ASSERT_EQ(d.sga->Data_Rows(), 30);
    // Only the surplus warning appears: Extra is empty, so it does not count as data the window
    // hides.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Warning);
    EXPECT_EQ(boxes[0].text, Surplus_Rows_Text(33, 30));
    EXPECT_TRUE(boxes[0].text.contains("33"));
    EXPECT_EQ(d.sga->Cell(2, 30), "30");
    // The file gives no OnRequest or OnReq_Time, so the load fills in N and 1000.
    EXPECT_EQ(d.sga->Cell(8, 30), "N");    // load default
    EXPECT_EQ(d.sga->Cell(9, 30), "1000"); // load default
    boxes.clear();
    d.Btn_OK->click();
    // Saving writes what the grid holds: rows 31 to 33 and the Extra attribute are lost, and the
    // filled-in defaults are written.
    ASSERT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    const Xml_File in = Read_Table_File(Project_Path(Project_File::J1939_Receive));
    ASSERT_EQ(in.rows.size(), 30); // the rows the grid never showed are gone
    EXPECT_EQ(in.Row(29).Value("PGN"), "30");
    EXPECT_EQ(in.Row(29).Value("Mnemonic"), "m30");
    EXPECT_FALSE(in.Row(29).Has("Extra")); // only the table's attributes are written
    EXPECT_FALSE(in.Row(0).Has("Extra"));
    EXPECT_EQ(in.Row(0).Value("OnReq_Time"), "1000");
}

TEST_F(J1939Editors, VariantChangeAndHiddenColumns)
{
    // A Luntar table of the older editor opens in the Vendra editor with its defaults.
    Use_Model(MODEL_LUNTAR);
    {
        // The inner scope destroys the older editor after its save, before the Vendra editor reads
        // the same file.
        TFReceiveJ1939 old;
        Open(old);
        old.sga->Set_Cell(1, 1, "0");
        old.sga->Set_Cell(2, 1, "1");
        old.sga->Set_Cell(3, 1, "1");
        old.Btn_OK->click();
        ASSERT_TRUE(boxes.empty());
    }
    TFReceive_J1939_Frame_Vendra v;
    Open(v);
    // OnRequest, OnReq_Time and Mnemonic are missing from the older file; the first two get load
    // defaults, the Mnemonic stays empty.
    EXPECT_EQ(v.sga->Cell(8, 1), "N");
    EXPECT_EQ(v.sga->Cell(9, 1), "1000");
    EXPECT_EQ(v.sga->Cell(10, 1), "");

    // Vendra transmit on a Vendra project: Num Byte is hidden and always "8".
    Use_Model(MODEL_VENDRA);
    // The file says NumByte 3, but this model shows and writes 8.
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::J1939_Transmit), "<ReceiveNMEA2000><row Priority=\"6\" DataPage=\"0\" PGN=\"1\" SourceAddress=\"1\" NumByte=\"3\"/></ReceiveNMEA2000>"));
    TFTransmit_J1939_Frame_Vendra t;
    Open(t);
    EXPECT_TRUE(t.sga->isColumnHidden(5));
    EXPECT_EQ(t.sga->Cell(5, 1), "8");
    // Row 2 is typed without Num Byte; the hidden column still saves 8 for it.
    t.sga->Set_Cell(1, 2, "1");
    t.sga->Set_Cell(2, 2, "1");
    t.sga->Set_Cell(3, 2, "2");
    t.sga->Set_Cell(4, 2, "2");
    t.Btn_OK->click();
    ASSERT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    const Xml_File in = Read_Table_File(Project_Path(Project_File::J1939_Transmit));
    ASSERT_EQ(in.rows.size(), 2);
    EXPECT_EQ(in.Row(0).Value("NumByte"), "8");
    EXPECT_EQ(in.Row(1).Value("NumByte"), "8");
    EXPECT_EQ(in.Row(0).Value("OnTimer_Time"), "1000");

    // Kalvo shows Default Values, Daskel hides it; sizes follow the model.
    Use_Model(MODEL_KALVO);
    TFTransmit_J1939_Daskel k;
    // Ensure_Built builds the dialog without Open, so sizes and columns can be checked without a
    // load.
    k.Ensure_Built();
    EXPECT_FALSE(k.sga->isColumnHidden(10));
    EXPECT_GE(k.width(), 954); // widened where its columns need it
    Use_Model(MODEL_DASKEL);
    TFTransmit_J1939_Daskel dk;
    dk.Ensure_Built();
    EXPECT_TRUE(dk.sga->isColumnHidden(10));
    // The same class under Daskel hides column 10 and keeps a narrower width than under Kalvo,
    // though the header text is kept.
    EXPECT_EQ(dk.width(), 774);
    EXPECT_EQ(dk.sga->Header(10), "Default Values");
    EXPECT_EQ(dk.windowTitle(), "Transmit J1939");
    TFTransmitJ1939 pel;
    pel.Ensure_Built();
    // Under Daskel the transmission list offers On Request; under Pelmo it offers only the first
    // two items.
    EXPECT_EQ(pel.sga->List_Items(5), QStringList({"On Data Change", "On Timer", "On Request"}));
    Use_Model(MODEL_PELMO);
    TFTransmitJ1939 pel2;
    pel2.Ensure_Built();
    EXPECT_EQ(pel2.sga->List_Items(5), QStringList({"On Data Change", "On Timer"}));
}

TEST_F(J1939Editors, MalformedFileIsReportedAndUnwritableFileKeepsDialogOpen)
{
    Use_Model(MODEL_LUNTAR);
    // The row element is never closed, so the file cannot be parsed.
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::J1939_Transmit), "<COBID><row PGN=\"1\"></COBID>"));
    TFTransmit_J1939_Frame_Atmel_Luntar d;
    Open(d);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    // After the error nothing of the file reaches the grid; column 3 is the PGN.
    EXPECT_EQ(d.sga->Cell(3, 1), "");

    // A cell text XML cannot hold: the row's error, the old file unchanged.
    boxes.clear();
    d.sga->Set_Cell(1, 1, "1");
    d.sga->Set_Cell(2, 1, "1");
    d.sga->Set_Cell(3, 1, "1");
    d.sga->Set_Cell(4, 1, "1");
    // 0x07 is a control character that XML 1.0 cannot hold even escaped, so saving must stop on
    // this row.
    d.sga->Set_Cell(5, 1, QString("bell") + QChar(0x07));
    d.Btn_OK->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error in row 1!! The cell \"Mnemonic\" holds control characters that cannot be saved");
    // The malformed file is still there byte for byte, so a failed save leaves the old file as it
    // was.
    EXPECT_EQ(Read_Test_File(Project_Path(Project_File::J1939_Transmit)), QByteArray("<COBID><row PGN=\"1\"></COBID>"));

    // The project folder is gone: the system's error, the dialog stays open.
    boxes.clear();
    d.sga->Set_Cell(5, 1, "ok");
    Project_Folder = dir.filePath("gone");
    // Set_Files is needed after the folder change so the save targets the missing folder.
    Set_Files();
    d.Btn_OK->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_TRUE(d.isVisible());
}

// A table file past a bound of the reader: one error box with the file and the bound's message,
// and nothing of the file in the grid; at the bounds the file's rows are shown.
TEST_F(J1939Editors, FilesPastTheReadersBoundsShowTheirReasonAndLoadNothing)
{
    Use_Model(MODEL_LUNTAR);
    const QByteArray body = "<row DataPage=\"1\" PGN=\"0xFEF1\" ID_DEV=\"3\" MultiFrame=\"N\"/>\n";
    TFReceiveJ1939 d;
    // One dialog is reused: hide then Open forces a new load of the rewritten file each time.
    for (const Xml_Shape& s : Past_The_Bounds("COBID", body, Table_Read_Row_Limit + Xml_Max_Elements)) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::J1939_Receive), s.bytes));
        d.hide();
        Open(d);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
        EXPECT_EQ(boxes[0].text, Unread_File_Text(Project_Path(Project_File::J1939_Receive), s.error));
        EXPECT_EQ(d.sga->Cell(2, 1), "");
        EXPECT_EQ(d.sga->Cell(3, 1), "");
    }
    // Files that just reach the same bounds must load; only the box about attributes the grid does
    // not show is allowed.
    for (const Xml_Shape& s : At_The_Bounds("COBID", body, Table_Read_Row_Limit + Xml_Max_Elements)) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::J1939_Receive), s.bytes));
        d.hide();
        Open(d);
        // The file is read; rows with values in attributes that this table does not have are
        // named as data that the window does not show.
        for (const auto& b : boxes)
            EXPECT_TRUE(b.text.contains("holds data that this window does not show")) << b.text.toStdString();
        EXPECT_EQ(d.sga->Cell(1, 1), "1");
        EXPECT_EQ(d.sga->Cell(2, 1), "0xFEF1");
        EXPECT_EQ(d.sga->Cell(3, 1), "3");
    }
}

TEST_F(J1939Editors, ListAndCheckCellsWorkOverCellText)
{
    Use_Model(MODEL_LUNTAR);
    // DataPage 7 is not one of the list's items, and MultiFrame holds a lower-case y.
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::J1939_Receive), "<COBID><row DataPage=\"7\" PGN=\"1\" ID_DEV=\"1\" MultiFrame=\"y\"/></COBID>"));
    TFReceiveJ1939 d;
    Open(d);
    EXPECT_EQ(d.sga->Cell(1, 1), "7"); // not in the list: shown as it stands

    // Opening the list on it and leaving without a choice keeps the text.
    d.sga->Select_Cell(1, 1);
    // Model rows count from 0 while grid rows count from 1, and the columns are the same in both,
    // so grid cell (1,1) is model index (0,1).
    d.sga->edit(d.sga->model()->index(0, 1));
    auto* combo = d.sga->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    // No item matches "7", so the list opens with nothing selected.
    EXPECT_EQ(combo->currentIndex(), -1);
    d.sga->setCurrentCell(1, 2); // closes the editor
    // Closing the editor only queues the combo's deletion; running it now keeps the old combo out
    // of the next findChild.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(d.sga->Cell(1, 1), "7");

    // A choice writes the item's text.
    d.sga->Select_Cell(1, 2);
    d.sga->edit(d.sga->model()->index(1, 1));
    combo = d.sga->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // Item 1 is the list's second entry; its text "1" is written to the cell.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    d.sga->setCurrentCell(2, 2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.sga->findChildren<QComboBox*>().isEmpty());
    EXPECT_EQ(d.sga->Cell(1, 2), "1");
    EXPECT_EQ(d.sga->Cell(1, 3), ""); // untouched stays empty

    // A click toggles a check cell: lower-case y counts as not ticked, so the first click ticks it.
    auto click = [&](int row, int col) {
        const QRect rect = d.sga->visualRect(d.sga->model()->index(row - 1, col));
        QTest::mouseClick(d.sga->viewport(), Qt::LeftButton, {}, rect.center());
    };
    click(1, 4);
    EXPECT_EQ(d.sga->Cell(4, 1), "Y");
    click(1, 4);
    EXPECT_EQ(d.sga->Cell(4, 1), "N");
    // Row 5 is empty; its Delete check cell ticks from empty to Y on the first click.
    EXPECT_EQ(d.sga->Cell(7, 5), "");
    click(5, 7);
    EXPECT_EQ(d.sga->Cell(7, 5), "Y");
    // The row number column is not edited.
    EXPECT_FALSE(d.sga->model()->flags(d.sga->model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(J1939Editors, LargeTableWithLongListsOpensQuickly)
{
    Use_Model(MODEL_DASKEL);
    Grid_Editor_Config cfg;
    // A lambda, so the path is worked out when the editor reads or writes, not when the config is
    // built.
    cfg.file_path = [this] { return dir.filePath("big.xml"); };
    cfg.table.rows = 480;
    cfg.table.root = "ModbusReadRequest";
    cfg.width = 833;
    QStringList positions;
    for (int i = 0; i < 2000; ++i)
        positions.append(QString::number(i));
    for (int c = 1; c <= 13; ++c) {
        Grid_Column col;
        col.attribute = QStringLiteral("A%1").arg(c);
        col.fixed_header = col.attribute;
        if (c == 10) {
            col.kind = Cell_Kind::List;
            col.items = positions;
        } else if (c == 8) {
            col.kind = Cell_Kind::Check;
        }
        cfg.table.columns.append(col);
    }
    // The 2000 items are also set on the grid before the load, so cells can be shown through the
    // list column.
    cfg.before_load = [positions](TGrid_Editor& e) { e.sga->Set_List_Items(10, positions); };
    QList<Table_Row_Out> rows;
    for (int r = 0; r < 480; ++r) {
        QStringList v;
        for (int c = 1; c <= 13; ++c)
            v.append(QString::number(r * 13 + c));
        rows.append(Make_Table_Row(cfg.table.Attributes(), v));
    }
    ASSERT_TRUE(Write_Table_File(dir.filePath("big.xml"), cfg.table.root, rows).ok);

    QElapsedTimer t;
    t.start();
    TGrid_Editor d(cfg);
    Open(d);
    const qint64 ms = t.elapsed();
    // Loading and showing 480 rows with a 2000-item list must stay under three seconds.
    EXPECT_LT(ms, 3000) << ms << " ms";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.sga->Cell(13, 480), QString::number(479 * 13 + 13));
    EXPECT_EQ(d.sga->List_Items(10).size(), 2000);
    // No widget per cell: only the grid's own.
    EXPECT_TRUE(d.sga->findChildren<QComboBox*>().isEmpty());
    t.restart();
    d.Btn_OK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // All 480 rows are written back, and the save must also finish in under three seconds.
    EXPECT_EQ(Read_Table_File(dir.filePath("big.xml")).rows.size(), 480);
    EXPECT_LT(t.elapsed(), 3000);
}

TEST_F(J1939Editors, EachEditorOpensWithItsNameAndDescriptionInEveryModel)
{
    // Each editor's object name and a second model to open it under, besides Luntar.
    struct G {
        const char* name;
        Factory make;
        int other_model;
    } editors[] = {
        {"FReceiveJ1939", [] { return new TFReceiveJ1939; }, MODEL_PELMO},
        {"FReceive_J1939_Daskel", [] { return new TFReceive_J1939_Daskel; }, MODEL_DASKEL},
        {"FReceive_J1939_Frame_Vendra", [] { return new TFReceive_J1939_Frame_Vendra; }, MODEL_SULVO},
        {"FTransmitJ1939", [] { return new TFTransmitJ1939; }, MODEL_PELMO},
        {"FTransmit_J1939_Daskel", [] { return new TFTransmit_J1939_Daskel; }, MODEL_KALVO},
        {"FTransmit_J1939_Frame_Vendra", [] { return new TFTransmit_J1939_Frame_Vendra; }, MODEL_VENDRA},
        {"FTransmit_J1939_Frame_Atmel_Luntar", [] { return new TFTransmit_J1939_Frame_Atmel_Luntar; }, MODEL_LUNTAR},
    };
    for (const G& g : editors) {
        for (int model : {int(MODEL_LUNTAR), g.other_model}) {
            Use_Model(model);
            // SW_Code_Text is set per model before each editor is made, so the description check
            // and the picture use that model.
            SW_Code_Text = QStringLiteral("SW") + Model_Name(model);
            std::unique_ptr<TGrid_Editor> d(g.make());
            EXPECT_EQ(d->objectName(), g.name);
            Open(*d);
            // A PGN is filled in so the picture shows a row with data.
            d->sga->Set_Cell(1, 1, "0");
            d->sga->Set_Cell(2, 1, "0xFEF1");
            // The description label must show the text from the editor's own configuration as
            // Text_Or resolves it.
            EXPECT_EQ(d->L_SW_Desc->text(), Text_Or(d->Config().desc_text));
            Save_Picture(*d, QStringLiteral("%1_%2").arg(QLatin1String(g.name), Model_Name(model)));
        }
    }
}

} // namespace
