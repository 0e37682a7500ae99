// The frame-to-register map dialogs driven as a user would: frames from the frame table, entries
// created, changed, deleted, copied and pasted with the real controls, the file written on OK.
#include "editors/maps/define_j1939_map.h"
#include "project/table_file.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A message box caught by the recorder that SetUp installs, kept in the order the dialog raised
// it, so a test can count the boxes and compare the kind and text of the last one.
struct Box {
    Box_Kind kind;
    QString text;
};

// Gives std::string so that a failing EXPECT_EQ prints both texts readably rather than as QString
// objects.
std::string S(const QString& s) { return s.toStdString(); }

class DefineMap : public ::testing::Test {
protected:
    // Runs first so each test starts from the same shared globals, whatever the previous test left
    // behind.
    void SetUp() override
    {
        Reset_Shared_State();
        // English texts make the captions and titles the tests compare, such as "Define Receive
        // J1939", come out the same on every run.
        Build_English_Texts();
        ASSERT_TRUE(dir.isValid());
        // From here every message box goes into boxes rather than on screen, so no modal box can
        // block a test.
        Record_Message_Boxes(boxes);
    }
    void TearDown() override
    {
        // The hook points into this fixture's boxes, which are destroyed with the fixture, so it
        // is removed before anything else can raise a box.
        Set_Message_Hook(nullptr);
        Reset_Shared_State();
    }

    void Open_Project(int model)
    {
        // Device_Model and Project_Folder are set before Set_Files, and every path below is taken
        // through Project_Path afterwards, so all files of a test land in its temporary folder.
        Device_Model = model;
        Project_Folder = dir.path();
        Set_Files();
    }

    // The XML text is written as UTF-8; a failed write is a fatal failure of this helper.
    static void Write(const QString& path, const QString& xml) { ASSERT_TRUE(Write_Test_File(path, xml.toUtf8())); }

    // Shows the dialog (which loads both files) and clears the boxes seen so far.
    void Show(TDefine_J1939_Map& d)
    {
        // Waiting for the window to be exposed is needed because the clicks below go to item
        // rectangles, which only have real geometry once the dialog is on screen.
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    }

    // A real mouse press and release, so the button's clicked signal fires as it would for a user.
    static void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    static void Click_Item(QListWidget* lb, int row)
    {
        // The row must exist; a click beyond the last row would otherwise land on empty viewport
        // space and select nothing.
        ASSERT_LT(row, lb->count());
        // A list widget takes its mouse events on its viewport, so the click goes there, at the
        // centre of the row's rectangle.
        QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, lb->visualItemRect(lb->item(row)).center());
    }

    static void Type_Index(TDefine_J1939_Map& d, const QString& text)
    {
        // keyClicks appends to the text already there, so the field is cleared first; the typed
        // keys then go through the same editing path as a user's.
        d.E_Index_Modbus->clear();
        QTest::keyClicks(d.E_Index_Modbus, text);
    }

    static QStringList Items(const QListWidget* lb)
    {
        // The captions in row order, compared as a whole so both the order and the count of
        // entries are checked.
        QStringList items;
        for (int i = 0; i < lb->count(); ++i)
            items.append(lb->item(i)->text());
        return items;
    }

    static QStringList Items(const QComboBox* cb)
    {
        QStringList items;
        for (int i = 0; i < cb->count(); ++i)
            items.append(cb->itemText(i));
        return items;
    }

    // Creates an entry in the selected frame from the panel.
    static void Create(TDefine_J1939_Map& d, const QString& index, int hi, int lo)
    {
        // The combo indices are list positions, not byte numbers: index 0 is "None" and index n is
        // "Byte n". For example, Create(d, "100", 3, 4) lists "100; Byte 3; Byte 4;".
        Type_Index(d, index);
        d.CB_Byte_High_Part->setCurrentIndex(hi);
        d.CB_Byte_Low_Part->setCurrentIndex(lo);
        Click(d.Btn_Create);
    }

    // An empty text when no box was raised, so a comparison against an expected message fails
    // rather than reading past the end.
    QString Last_Box() const { return boxes.empty() ? QString() : boxes.back().text; }

    // A Luntar project with its receive frame table; the receive map dialog shown with one entry
    // (bytes 1 and 2) created in the given frame.
    std::unique_ptr<TFDefineRecJ1939> Luntar_Receive_With_Entry(int frame, const QString& index);

    // One folder per test, removed with the fixture; every project file of the test lives in it.
    QTemporaryDir dir;
    std::vector<Box> boxes;
};

// Two receive frames. The first is multi-packet with 20 bytes, so it offers None and Byte 1 to 20.
// The second is single-packet, and the tests show it offers None and Byte 1 to 8 whatever its
// NByte says. They are listed as "DataPage, PGN, ID_DEV" separated by tabs.
const char* Luntar_Receive_Frames =
    "<COBID>"
    "<row DataPage=\"0\" PGN=\"0xFEF1\" ID_DEV=\"3\" MultiFrame=\"Y\" StartByte=\"1\" NByte=\"20\" Delete=\"N\" Mnemonic=\"\"/>"
    "<row DataPage=\"1\" PGN=\"61444\" ID_DEV=\"0\" MultiFrame=\"N\" StartByte=\"\" NByte=\"20\" Delete=\"N\" Mnemonic=\"\"/>"
    "</COBID><!--SW_VERSION = 3.300-->";

// No map file is written, so the dialog opens with no entries. Combo indices 1 and 2 make the
// entry Byte 1 and Byte 2. The caller owns the dialog, which is still shown when it is returned.
std::unique_ptr<TFDefineRecJ1939> DefineMap::Luntar_Receive_With_Entry(int frame, const QString& index)
{
    Open_Project(MODEL_LUNTAR);
    Write(Project_Path(Project_File::J1939_Receive), Luntar_Receive_Frames);
    auto d = std::make_unique<TFDefineRecJ1939>();
    Show(*d);
    Click_Item(d->LB_J1939_Frames, frame);
    Create(*d, index, 1, 2);
    return d;
}

TEST_F(DefineMap, ReceiveLuntarCreateModifyDeleteAndSave)
{
    Open_Project(MODEL_LUNTAR);
    Write(Project_Path(Project_File::J1939_Receive), Luntar_Receive_Frames);
    // In this map, NrPdo counts frames from 1, so NrPdo 2 is the second listed frame and NrPdo 5
    // names none. PosComp holds high byte × 65536 + low byte: 65538 = 1 × 65536 + 2, which the
    // test later reads back as Byte 1 and Byte 2.
    Write(Project_Path(Project_File::Define_J1939_Rec),
          "<RInfoCob><row Index=\"200\" NrPdo=\"2\" PosComp=\"65538\"/><row Index=\"300\" NrPdo=\"5\" PosComp=\"1\"/></RInfoCob>");
    TFDefineRecJ1939 d;
    EXPECT_EQ(S(d.windowTitle()), "Define Receive J1939");
    // The size is fixed before the show.
    EXPECT_EQ(d.size(), QSize(629, 496));
    Show(d);
    Save_Picture(d, "maps_Luntar_FDefineRecJ1939");
    // The entry of frame 5, which the frame table does not have, is named at the show.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_TRUE(boxes[0].text.contains("row 2, whose \"NrPdo\" (\"5\") names no frame")) << S(boxes[0].text);
    // Cleared so that the later checks of an empty box list see only what the steps below raise.
    boxes.clear();
    EXPECT_EQ(S(d.L_SW_Desc->text()), "Define Modbus Registers for Receive J1939 Frames");

    // Opens with the frames listed and nothing selected.
    EXPECT_EQ(Items(d.LB_J1939_Frames), (QStringList{"0\t0xFEF1\t3", "1\t61444\t0"}));
    // -1 stands for no selection, both for frames and for entries.
    EXPECT_EQ(d.Selected_Frame(), -1);
    EXPECT_EQ(d.LB_Modbus_Regs->count(), 0);
    // With no frame selected the byte lists hold only None, since there is no frame to offer bytes
    // from.
    EXPECT_EQ(Items(d.CB_Byte_High_Part), QStringList{"None"});
    EXPECT_TRUE(d.E_Index_Modbus->text().isEmpty());

    // Create without a frame does nothing.
    Type_Index(d, "7");
    Click(d.Btn_Create);
    // With no frame selected the click raises no box, and no entry appears anywhere.
    EXPECT_TRUE(boxes.empty());

    // A multi-packet frame of 20 bytes offers None and Byte 1..20; the single frame offers 8.
    Click_Item(d.LB_J1939_Frames, 0);
    EXPECT_EQ(d.Selected_Frame(), 0);
    EXPECT_TRUE(d.E_Index_Modbus->text().isEmpty()) << "selecting a frame clears the panel";
    // 21 = None plus Byte 1 to 20 of the multi-packet frame, so item 20 is the last byte.
    EXPECT_EQ(d.CB_Byte_High_Part->count(), 21);
    EXPECT_EQ(S(d.CB_Byte_Low_Part->itemText(20)), "Byte 20");
    Create(d, "100", 3, 4);
    EXPECT_TRUE(boxes.empty()) << S(Last_Box());
    EXPECT_EQ(Items(d.LB_Modbus_Regs), QStringList{"100; Byte 3; Byte 4;"});
    EXPECT_EQ(S(d.E_Index_Modbus->text()), "100") << "the panel keeps its values";

    // Range and uniqueness, with the receive dialog's texts.
    Create(d, "65536", 1, 0);
    // 65536 is just past the accepted top, 65535, which is created without a box further down.
    EXPECT_EQ(S(Last_Box()), S(LT(T_Error_Index_Of_Modbus_Register_Must_Be_Between_0_And_133)));
    EXPECT_EQ(boxes.back().kind, Box_Kind::Error);
    Create(d, "0x64", 1, 0); // register 100 again, in hexadecimal
    // 0x64 is 100 in hexadecimal, so the check compares index values, not the typed text.
    EXPECT_EQ(S(Last_Box()), S(LT(T_Error_Index_Of_Modbus_Register_Is_Already_Used_134)));
    Click_Item(d.LB_J1939_Frames, 1);
    EXPECT_EQ(Items(d.LB_Modbus_Regs), QStringList{"200; Byte 1; Byte 2;"}) << "loaded from PosComp 65538";
    // 9 = None plus Byte 1 to 8 for the single-packet frame.
    EXPECT_EQ(d.CB_Byte_High_Part->count(), 9);
    Create(d, "100", 1, 0);
    EXPECT_EQ(S(Last_Box()), S(LT(T_Error_Index_Of_Modbus_Register_Is_Already_Used_134))) << "uniqueness spans all frames";
    // The box count at this point; the steps below that must succeed are checked to add no box to
    // it.
    const size_t seen = boxes.size();
    // Indices 0 and 8 give None and Byte 8, and 65535 is the highest index the range check lets
    // through.
    Create(d, "65535", 0, 8);
    EXPECT_EQ(boxes.size(), seen);
    EXPECT_EQ(Items(d.LB_Modbus_Regs), (QStringList{"200; Byte 1; Byte 2;", "65535; None; Byte 8;"}));

    // Modify keeps its own index; selecting an entry shows it in the panel.
    Click_Item(d.LB_Modbus_Regs, 0);
    EXPECT_EQ(S(d.E_Index_Modbus->text()), "200");
    EXPECT_EQ(d.CB_Byte_High_Part->currentIndex(), 1);
    EXPECT_EQ(d.CB_Byte_Low_Part->currentIndex(), 2);
    // Index 0 sets the low byte to None, so the modified entry lists "Byte 1; None;".
    d.CB_Byte_Low_Part->setCurrentIndex(0);
    Click(d.Btn_Modify);
    // Modify compares the index against the other entries only, so keeping 200 on entry 200 raises
    // no box.
    EXPECT_EQ(boxes.size(), seen);
    EXPECT_EQ(Items(d.LB_Modbus_Regs), (QStringList{"200; Byte 1; None;", "65535; None; Byte 8;"}));
    EXPECT_EQ(d.Selected_Entry(), -1) << "the entry list loses its selection";
    Click_Item(d.LB_Modbus_Regs, 0);
    // 65535 belongs to the other entry of the same frame, so this Modify must be refused and entry
    // 0 left as it was.
    Type_Index(d, "65535");
    Click(d.Btn_Modify);
    EXPECT_EQ(S(Last_Box()), S(LT(T_Error_Index_Of_Modbus_Register_Is_Already_Used_134)));
    EXPECT_EQ(Items(d.LB_Modbus_Regs)[0], "200; Byte 1; None;");

    // Delete, without asking.
    Click_Item(d.LB_Modbus_Regs, 1);
    Click(d.Btn_Delete);
    EXPECT_EQ(Items(d.LB_Modbus_Regs), QStringList{"200; Byte 1; None;"});
    // The one extra box is the refused Modify above; Delete itself added none.
    EXPECT_EQ(boxes.size(), seen + 1);

    // OK asks first (the answer is Yes) and writes frame by frame; the entry of the missing
    // frame 5 is gone.
    Click(d.Btn_OK);
    // The only box OK raised is its question; the recorder's answer lets the save go on.
    ASSERT_EQ(boxes.size(), seen + 2);
    EXPECT_EQ(boxes.back().kind, Box_Kind::Question);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const QString text = QString::fromUtf8(Read_Test_File(Project_Path(Project_File::Define_J1939_Rec)));
    EXPECT_TRUE(text.startsWith("<RInfoCob>")) << S(text);
    // Frame 0 is written as NrPdo 1 with PosComp 196612 = 3 × 65536 + 4 for Byte 3 and Byte 4. It
    // must come before frame 1's row, because rows are written frame by frame.
    const int a = text.indexOf("<row Index=\"100\" NrPdo=\"1\" PosComp=\"196612\"/>");
    // After the Modify the low byte is None, which is stored as 0: 1 × 65536 + 0 = 65536.
    const int b = text.indexOf("<row Index=\"200\" NrPdo=\"2\" PosComp=\"65536\"/>");
    EXPECT_GE(a, 0) << S(text);
    EXPECT_GT(b, a) << S(text);
    // Two rows: the entry of frame 5, which the frame table lacks, is not written back.
    EXPECT_EQ(text.count("<row "), 2) << S(text);
    // The version comment ends up in the map file even though the map read at the show had none.
    EXPECT_TRUE(text.contains("<!--SW_VERSION = 3.300-->"));
}

TEST_F(DefineMap, TransmitPelmoSendFlagCopyAndPaste)
{
    Open_Project(MODEL_PELMO);
    // A Pelmo transmit table; its frames are listed as "Priority, DataPage, PGN, SourceAddress"
    // separated by tabs.
    Write(Project_Path(Project_File::J1939_Transmit),
          "<TransmitJ1939>"
          "<row Priority=\"6\" DataPage=\"0\" PGN=\"65280\" SourceAddress=\"1\" TransmitionType=\"On Timer\" SendTimer=\"100\"/>"
          "<row Priority=\"3\" DataPage=\"1\" PGN=\"65281\" SourceAddress=\"2\" TransmitionType=\"On Data Change\"/>"
          "</TransmitJ1939>");
    TFDefineTransJ1939 d;
    EXPECT_EQ(S(d.windowTitle()), "Define Transmit J1939");
    Show(d);
    Save_Picture(d, "maps_Pelmo_FDefineTransJ1939");
    EXPECT_EQ(Items(d.LB_J1939_Frames), (QStringList{"6\t0\t65280\t1", "3\t1\t65281\t2"}));
    // Index 0 of the send flag list is False and index 1 is True.
    EXPECT_EQ(Items(d.CB_SendJ1939_OnModWrite), (QStringList{"False", "True"}));

    Click_Item(d.LB_J1939_Frames, 0);
    // These rows carry no byte count and still offer None and Byte 1 to 8.
    EXPECT_EQ(d.CB_Byte_High_Part->count(), 9);
    // The index is kept as typed ("0x10") in the list and in the file, while the uniqueness check
    // uses its value, 16.
    Type_Index(d, "0x10");
    d.CB_Byte_High_Part->setCurrentIndex(2);
    d.CB_Byte_Low_Part->setCurrentIndex(1);
    d.CB_SendJ1939_OnModWrite->setCurrentIndex(1);
    Click(d.Btn_Create);
    ASSERT_TRUE(boxes.empty()) << S(Last_Box());
    EXPECT_EQ(Items(d.LB_Modbus_Regs), QStringList{"0x10; Byte 2; Byte 1;"}) << "the send flag is not shown";

    // Copy the entry (flag True), move to the other frame: the panel is cleared, Paste refills it.
    Click_Item(d.LB_Modbus_Regs, 0);
    Click(d.Btn_Copy);
    Click_Item(d.LB_J1939_Frames, 1);
    // Selecting another frame resets the send flag to index 0 and clears the index field.
    EXPECT_EQ(d.CB_SendJ1939_OnModWrite->currentIndex(), 0);
    EXPECT_TRUE(d.E_Index_Modbus->text().isEmpty());
    Click(d.Btn_Paste);
    EXPECT_EQ(S(d.E_Index_Modbus->text()), "0x10");
    EXPECT_EQ(S(d.CB_SendJ1939_OnModWrite->currentText()), "True");
    EXPECT_EQ(d.CB_Byte_High_Part->currentIndex(), 2);
    EXPECT_EQ(d.LB_Modbus_Regs->count(), 0) << "Paste creates nothing";
    Click(d.Btn_Create);
    // The transmit dialog refuses with its own text id, not the receive one, and it does so across
    // frames, since 16 is the value of 0x10.
    EXPECT_EQ(S(Last_Box()), S(LT(T_Error_Index_Of_Modbus_Register_Is_Already_Used_160))) << "16 is used in the other frame";
    Type_Index(d, "17");
    Click(d.Btn_Create);
    EXPECT_EQ(Items(d.LB_Modbus_Regs), QStringList{"17; Byte 2; Byte 1;"});

    // The pasted entry is independent of its source.
    Click_Item(d.LB_Modbus_Regs, 0);
    d.CB_SendJ1939_OnModWrite->setCurrentIndex(0);
    // Index 8 is Byte 8, so this entry differs from its source in both flag and low byte.
    d.CB_Byte_Low_Part->setCurrentIndex(8);
    Click(d.Btn_Modify);
    Click_Item(d.LB_J1939_Frames, 0);
    // The source entry in frame 0 keeps its flag and bytes, so the copy did not share anything
    // with it.
    EXPECT_EQ(Items(d.LB_Modbus_Regs), QStringList{"0x10; Byte 2; Byte 1;"});

    Click(d.Btn_OK);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const QString text = QString::fromUtf8(Read_Test_File(Project_Path(Project_File::Define_J1939_Tra)));
    EXPECT_TRUE(text.startsWith("<DefineTransJ1939>")) << S(text);
    // The Pelmo transmit file counts Num_Frame from 0, keeps Mod_Index as typed, writes the byte
    // numbers and writes the flag as 1 or 0.
    EXPECT_TRUE(text.contains("<row Num_Frame=\"0\" Mod_Index=\"0x10\" Byte_HiPart=\"2\" Byte_LoPart=\"1\" Send_on_Write=\"1\"/>")) << S(text);
    EXPECT_TRUE(text.contains("<row Num_Frame=\"1\" Mod_Index=\"17\" Byte_HiPart=\"2\" Byte_LoPart=\"8\" Send_on_Write=\"0\"/>")) << S(text);

    // The copy buffer outlives the show; the next show reloads what was saved.
    Show(d);
    // Copy stored the index text and the flag value in these fields, and re-showing the dialog
    // leaves them as they were.
    EXPECT_EQ(S(d.ACopy_Ind_Mod), "0x10");
    EXPECT_EQ(d.ACopy_Write, 1);
    Click_Item(d.LB_J1939_Frames, 1);
    EXPECT_EQ(Items(d.LB_Modbus_Regs), QStringList{"17; Byte 2; Byte 8;"});
    Click(d.Btn_Paste);
    EXPECT_EQ(S(d.CB_SendJ1939_OnModWrite->currentText()), "True");
}

TEST_F(DefineMap, TransmitLuntarWritesPosCompAndTheByteNumbers)
{
    Open_Project(MODEL_LUNTAR);
    Write(Project_Path(Project_File::J1939_Transmit),
          "<COBID><row Priority=\"6\" DP=\"0\" PGN=\"100\" ID_DEV=\"1\" NumByte=\"24\"/></COBID>");
    TFDefineTransJ1939 d;
    Show(d);
    Save_Picture(d, "maps_Luntar_FDefineTransJ1939");
    Click_Item(d.LB_J1939_Frames, 0);
    EXPECT_EQ(d.CB_Byte_High_Part->count(), 25);
    Create(d, "9", 20, 3);
    ASSERT_TRUE(boxes.empty()) << S(Last_Box());
    Click(d.Btn_OK);
    const QString text = QString::fromUtf8(Read_Test_File(Project_Path(Project_File::Define_J1939_Tra)));
    // A Luntar transmit row carries NrPdo (from 1) and PosComp together with the byte numbers as
    // separate attributes, and the send flag as Write_J1939.
    EXPECT_TRUE(text.contains("<row Index=\"9\" NrPdo=\"1\" PosComp=\"323\" Write_J1939=\"0\" Byte_HiPart=\"20\" Byte_LoPart=\"3\"/>"))
        << S(text);
    Show(d);
    Click_Item(d.LB_J1939_Frames, 0);
    // The second show reads the saved row back as the same bytes.
    EXPECT_EQ(Items(d.LB_Modbus_Regs), QStringList{"9; Byte 20; Byte 3;"});
}

TEST_F(DefineMap, ByteTheFrameDoesNotOfferIsNeverStored)
{
    Open_Project(MODEL_PELMO);
    // Frame 0 is a 20-byte transport-protocol frame and frame 1 has 8 bytes; the listed order
    // follows the rows.
    Write(Project_Path(Project_File::J1939_Receive),
          "<ReceiveJ1939>"
          "<row DataPage=\"0\" PGN=\"1\" SourceAddress=\"0\" TransportProtocol=\"Y\" StartByte=\"1\" NumBytes=\"20\"/>"
          "<row DataPage=\"0\" PGN=\"2\" SourceAddress=\"0\" TransportProtocol=\"N\"/>"
          "</ReceiveJ1939>");
    // A hand-made entry with byte 12 on the 8-byte frame.
    Write(Project_Path(Project_File::Define_J1939_Rec),
          "<DefineRecJ1939><row Num_Frame=\"1\" Mod_Index=\"50\" Byte_HiPart=\"12\" Byte_LoPart=\"1\"/></DefineRecJ1939>");
    TFDefineRecJ1939 d;
    Show(d);
    Click_Item(d.LB_J1939_Frames, 0);
    // Combo indices 15 and 20 are Byte 15 and Byte 20, both valid on the 20-byte frame.
    Create(d, "10", 15, 20);
    ASSERT_TRUE(boxes.empty()) << S(Last_Box());
    Click_Item(d.LB_Modbus_Regs, 0);
    Click(d.Btn_Copy);

    // Pasted onto the 8-byte frame, both byte lists have no choice: Create is refused.
    Click_Item(d.LB_J1939_Frames, 1);
    Click(d.Btn_Paste);
    // Bytes 15 and 20 are not offered on the 8-byte frame, so the paste leaves both lists with no
    // current item rather than a wrong byte.
    EXPECT_EQ(d.CB_Byte_High_Part->currentIndex(), -1);
    EXPECT_EQ(d.CB_Byte_Low_Part->currentIndex(), -1);
    Type_Index(d, "11");
    Click(d.Btn_Create);
    EXPECT_EQ(S(Last_Box()), S(TFrame_List_Editor::No_Choice_Text()));
    EXPECT_EQ(Items(d.LB_Modbus_Regs), QStringList{"50; Byte 12; Byte 1;"});
    // The range and uniqueness checks still come first.
    Type_Index(d, "10");
    Click(d.Btn_Create);
    EXPECT_EQ(S(Last_Box()), S(LT(T_Error_Index_Of_Modbus_Register_Is_Already_Used_134)));
    // One list with a choice is not enough.
    Type_Index(d, "11");
    // Index 8 is Byte 8; the low list still has no current item, so Create is still refused.
    d.CB_Byte_High_Part->setCurrentIndex(8);
    Click(d.Btn_Create);
    EXPECT_EQ(S(Last_Box()), S(TFrame_List_Editor::No_Choice_Text()));
    EXPECT_EQ(d.LB_Modbus_Regs->count(), 1);
    // Index 0 is None, which is a real choice, so now both lists have one.
    d.CB_Byte_Low_Part->setCurrentIndex(0);
    const size_t seen = boxes.size();
    Click(d.Btn_Create);
    EXPECT_EQ(boxes.size(), seen);
    // The new entry is appended after the loaded one.
    EXPECT_EQ(Items(d.LB_Modbus_Regs), (QStringList{"50; Byte 12; Byte 1;", "11; Byte 8; None;"}));

    // The loaded entry shows no choice for its byte 12; Modify is refused until a byte is chosen.
    Click_Item(d.LB_Modbus_Regs, 0);
    // Byte 12 is not among the 9 items of this frame, so the high list shows no choice for it.
    EXPECT_EQ(d.CB_Byte_High_Part->currentIndex(), -1);
    Type_Index(d, "51");
    Click(d.Btn_Modify);
    EXPECT_EQ(S(Last_Box()), S(TFrame_List_Editor::No_Choice_Text()));
    EXPECT_EQ(Items(d.LB_Modbus_Regs)[0], "50; Byte 12; Byte 1;");

    // OK writes the loaded byte number unchanged, and never -1.
    Click(d.Btn_OK);
    const QString text = QString::fromUtf8(Read_Test_File(Project_Path(Project_File::Define_J1939_Rec)));
    EXPECT_TRUE(text.contains("<row Num_Frame=\"1\" Mod_Index=\"50\" Byte_HiPart=\"12\" Byte_LoPart=\"1\"/>")) << S(text);
    EXPECT_TRUE(text.contains("<row Num_Frame=\"0\" Mod_Index=\"10\" Byte_HiPart=\"15\" Byte_LoPart=\"20\"/>")) << S(text);
    // No entry is written with -1 in place of a byte, even though a list showed no current item.
    EXPECT_FALSE(text.contains("\"-1\"")) << S(text);
}

TEST_F(DefineMap, SendFlagWithoutChoiceIsRefusedToo)
{
    // A Brelix project whose transmit frame table has a root of another name; its one row is
    // listed all the same.
    Open_Project(MODEL_BRELIX);
    Write(Project_Path(Project_File::J1939_Transmit), "<ReceiveNMEA2000><row Priority=\"6\" DataPage=\"0\" PGN=\"1\" SourceAddress=\"0\"/></ReceiveNMEA2000>");
    Write(Project_Path(Project_File::Define_J1939_Tra),
          "<DefineTransJ1939><row Num_Frame=\"0\" Mod_Index=\"5\" Byte_HiPart=\"1\" Byte_LoPart=\"2\" Send_on_Write=\"7\"/></DefineTransJ1939>");
    TFDefineTransJ1939 d;
    Show(d);
    Click_Item(d.LB_J1939_Frames, 0);
    Click_Item(d.LB_Modbus_Regs, 0);
    EXPECT_EQ(d.CB_SendJ1939_OnModWrite->currentIndex(), -1);
    // With no flag chosen Modify raises the no-choice box, just as an unchosen byte does.
    Click(d.Btn_Modify);
    EXPECT_EQ(S(Last_Box()), S(TFrame_List_Editor::No_Choice_Text()));
    d.CB_SendJ1939_OnModWrite->setCurrentIndex(1);
    Click(d.Btn_Modify);
    Click(d.Btn_OK);
    // Index 1 (True) is written as 1.
    EXPECT_TRUE(QString::fromUtf8(Read_Test_File(Project_Path(Project_File::Define_J1939_Tra))).contains("Send_on_Write=\"1\""));
}

TEST_F(DefineMap, UnreadableFrameTableIsReportedAndOkKeepsTheMap)
{
    Open_Project(MODEL_LUNTAR);
    // The row is never closed, so the frame table cannot be parsed.
    Write(Project_Path(Project_File::J1939_Receive), "<COBID><row PGN=\"1\"></COBID>");
    const QByteArray map = "<RInfoCob><row Index=\"100\" NrPdo=\"1\" PosComp=\"65538\"/></RInfoCob><!--SW_VERSION = 3.300-->";
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::Define_J1939_Rec), map));
    TFDefineRecJ1939 d;
    Show(d);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    // The message names the frame table's path on its own line.
    EXPECT_TRUE(boxes[0].text.startsWith("The J1939 frame table cannot be read:\n" + Project_Path(Project_File::J1939_Receive) + "\n")) << S(boxes[0].text);
    EXPECT_TRUE(d.Frame_Table_Unreadable());
    EXPECT_EQ(d.LB_J1939_Frames->count(), 0);

    Click(d.Btn_OK);
    // OK is refused because the map's entries could not be matched to any frame; the map file
    // stays byte for byte as it was.
    EXPECT_TRUE(d.isVisible()) << "OK is refused";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(S(boxes[1].text), S(TFrame_List_Editor::Refused_Save_Text()));
    EXPECT_EQ(Read_Test_File(Project_Path(Project_File::Define_J1939_Rec)), map);
    Click(d.Btn_Cancel);
    EXPECT_FALSE(d.isVisible());
    // Cancel closes without writing.
    EXPECT_EQ(Read_Test_File(Project_Path(Project_File::Define_J1939_Rec)), map);

    // Once the frame table reads again the map comes back and OK saves.
    Write(Project_Path(Project_File::J1939_Receive), Luntar_Receive_Frames);
    boxes.clear();
    // The show rereads both files, so the flag and the frames follow the repaired table.
    Show(d);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(d.Frame_Table_Unreadable());
    Click_Item(d.LB_J1939_Frames, 0);
    // NrPdo 1 is the first frame; PosComp 65538 is Byte 1 and Byte 2.
    EXPECT_EQ(Items(d.LB_Modbus_Regs), QStringList{"100; Byte 1; Byte 2;"});
    Click(d.Btn_OK);
    EXPECT_FALSE(d.isVisible());
    // The entry is written back with its PosComp unchanged.
    EXPECT_TRUE(QString::fromUtf8(Read_Test_File(Project_Path(Project_File::Define_J1939_Rec))).contains("PosComp=\"65538\""));
}

// The map's entry cannot be shown without its frame: the show says so, and OK asks before it
// writes the map without it (the answers here are Yes).
TEST_F(DefineMap, MissingFrameTableShowsNoFramesAndOkAsksBeforeItWritesAnEmptyMap)
{
    Open_Project(MODEL_PELMO);
    // The paths are kept because the expected message texts are built from them.
    const QString map = Project_Path(Project_File::Define_J1939_Rec);
    const QString frames = Project_Path(Project_File::J1939_Receive);
    // An entry for frame 0, while no frame table file exists in the project.
    Write(map, "<DefineRecJ1939><row Num_Frame=\"0\" Mod_Index=\"1\"/></DefineRecJ1939>");
    TFDefineRecJ1939 d;
    Show(d);
    ASSERT_EQ(boxes.size(), 1u);
    // The count 1 is the number of entries that cannot be shown.
    EXPECT_EQ(S(boxes[0].text), S(Unshown_Entries_Text(map, 1, frames, Frames_Lacking::Missing)));
    EXPECT_EQ(d.LB_J1939_Frames->count(), 0);
    Click(d.Btn_OK);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].kind, Box_Kind::Question);
    // OK's question is built from the same map path, count, frame table path and cause as the
    // first box.
    EXPECT_EQ(S(boxes[1].text), S(Replace_Unshown_Entries_Text(map, 1, frames, Frames_Lacking::Missing)));
    EXPECT_FALSE(d.isVisible());
    // simplified() folds the whitespace, so the file must be just an empty root followed by the
    // version comment of the model.
    EXPECT_EQ(S(QString::fromUtf8(Read_Test_File(Project_Path(Project_File::Define_J1939_Rec))).simplified()),
              S("<DefineRecJ1939/> <!--SW_VERSION = " + SW_Version(MODEL_PELMO) + "-->"));
}

TEST_F(DefineMap, UnreadableMapIsReportedAndRewrittenOnOk)
{
    Open_Project(MODEL_LUNTAR);
    Write(Project_Path(Project_File::J1939_Receive), Luntar_Receive_Frames);
    // The row is never closed, so the map cannot be parsed, while the frame table still can.
    Write(Project_Path(Project_File::Define_J1939_Rec), "<RInfoCob><row Index=\"1\" NrPdo=\"1\"></RInfoCob>");
    TFDefineRecJ1939 d;
    Show(d);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_FALSE(d.Frame_Table_Unreadable());
    EXPECT_EQ(d.LB_J1939_Frames->count(), 2);
    Click_Item(d.LB_J1939_Frames, 0);
    // Nothing of the unreadable map is listed.
    EXPECT_EQ(d.LB_Modbus_Regs->count(), 0);
    Create(d, "4", 1, 1);
    Click(d.Btn_OK);
    EXPECT_FALSE(d.isVisible());
    // OK replaces the unreadable map with the new entry: combo indices 1 and 1 give 1 × 65536 + 1
    // = 65537, on NrPdo 1.
    EXPECT_TRUE(QString::fromUtf8(Read_Test_File(Project_Path(Project_File::Define_J1939_Rec))).contains("<row Index=\"4\" NrPdo=\"1\" PosComp=\"65537\"/>"));
}

// A well-formed map file of more rows than a table file is read with: OK does not replace it by
// one without its entries.
TEST_F(DefineMap, MapFileOfMoreRowsThanAreReadIsNotReplaced)
{
    Open_Project(MODEL_LUNTAR);
    Write(Project_Path(Project_File::J1939_Receive), Luntar_Receive_Frames);
    // One row more than the reader takes, each row well formed.
    const QByteArray map = "<RInfoCob>" + QByteArray("<row Index=\"100\" NrPdo=\"1\" PosComp=\"65538\"/>\n").repeated(Table_Read_Row_Limit + 1) +
                           "</RInfoCob>";
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::Define_J1939_Rec), map));
    TFDefineRecJ1939 d;
    Show(d);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_EQ(d.LB_J1939_Frames->count(), 2);
    Click(d.Btn_OK);
    EXPECT_TRUE(d.isVisible()) << "OK is refused";
    ASSERT_EQ(boxes.size(), 2u);
    // The refusal names the map file whose rows would be lost.
    EXPECT_EQ(S(boxes[1].text), S(TFrame_List_Editor::Refused_Entries_Save_Text(Project_Path(Project_File::Define_J1939_Rec))));
    // The file is left exactly as written.
    EXPECT_EQ(Read_Test_File(Project_Path(Project_File::Define_J1939_Rec)), map);
    Click(d.Btn_Cancel);
}

TEST_F(DefineMap, CancelWritesNothingAndTheNextShowReloads)
{
    // The entry is Byte 1 and Byte 2 on the second frame, held only by the dialog; no map file
    // exists yet.
    const auto dialog = Luntar_Receive_With_Entry(1, "1");
    TFDefineRecJ1939& d = *dialog;
    EXPECT_EQ(d.LB_Modbus_Regs->count(), 1);
    Click(d.Btn_Cancel);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Cancel writes nothing, so the map file still does not exist.
    EXPECT_FALSE(QFile::exists(Project_Path(Project_File::Define_J1939_Rec)));
    Show(d);
    Click_Item(d.LB_J1939_Frames, 1);
    // The show reloads from disk, so the cancelled entry is gone.
    EXPECT_EQ(d.LB_Modbus_Regs->count(), 0);
}

TEST_F(DefineMap, SetLangTakesTheTextsOfTheList)
{
    Build_English_Texts();
    // Only these entries are replaced. The assertions below show which captions read them: the
    // receive and transmit frame descriptions, the transmit send flag items, and the receive
    // Create caption.
    Lang_Texts[116] = "Frames R";
    Lang_Texts[139] = "Frames T";
    Lang_Texts[150] = "No";
    Lang_Texts[151] = "Yes";
    Lang_Texts[126] = "Make";
    TFDefineRecJ1939 r;
    TFDefineTransJ1939 t;
    // Ensure_Built builds the controls without a show, so Set_Lang's captions can be read
    // directly.
    r.Ensure_Built();
    t.Ensure_Built();
    EXPECT_EQ(S(r.L_J1939_Frame_Desc1->text()), "Frames R");
    EXPECT_EQ(S(t.L_J1939_Frame_Desc1->text()), "Frames T");
    EXPECT_EQ(S(r.Btn_Create->text()), "Make");
    // The transmit dialog's Create caption does not read the replaced entry, so it stays the
    // English "Create".
    EXPECT_EQ(S(t.Btn_Create->text()), "Create");
    EXPECT_EQ(Items(t.CB_SendJ1939_OnModWrite), (QStringList{"No", "Yes"}));
    // Only the transmit dialog has a send flag list.
    EXPECT_EQ(r.CB_SendJ1939_OnModWrite, nullptr);
}

TEST_F(DefineMap, FailedSaveShowsTheReasonAndKeepsTheDialogOpen)
{
    // An entry of Byte 1 and Byte 2 on the first frame.
    const auto dialog = Luntar_Receive_With_Entry(0, "100");
    TFDefineRecJ1939& d = *dialog;
    ASSERT_TRUE(boxes.empty()) << S(Last_Box());

    // The project's folder is gone by the time OK is pressed.
    ASSERT_TRUE(QDir(Project_Folder).removeRecursively());
    Click(d.Btn_OK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    // The error names a reason, and the dialog stays open with its entry.
    EXPECT_FALSE(boxes[0].text.isEmpty());
    EXPECT_TRUE(d.isVisible());
    // Nothing is left half-written.
    EXPECT_FALSE(QFileInfo::exists(Project_Path(Project_File::Define_J1939_Rec)));
    EXPECT_EQ(Items(d.LB_Modbus_Regs).size(), 1);
    // The dialog is still open, so it is closed here before the unique_ptr destroys it.
    d.reject();
}

} // namespace
