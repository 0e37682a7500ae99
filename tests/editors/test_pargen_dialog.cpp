// The general parameters dialog driven on the offscreen platform: loading, OK writing the
// model's file, validation messages, Cancel's question, the "." chain, the variant layouts.
#include "project/ParGen_File.h"
#include "editors/pargen/UParGen.h"
#include "editors/common/unread_files.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "tests/editors/support/project_state.h"
#include "tests/support/message_recorder.h"
#include "ground/xml_reader.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_shapes.h"
#include "tests/support/pictures.h"
#include "editors/core/ParGen_Layout.h"
#include "ground/model_codes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One message box caught by the fixture instead of shown. Tests read the boxes list in order and
// set answer to choose the reply to a question box.
struct Box_Record {
    Box_Kind kind;
    QString text;
};

// For example, Octets("ETHERNET_IP") gives ETHERNET_IP1 to ETHERNET_IP4, one element per address
// octet.
QStringList Octets(const QString& prefix)
{
    return {prefix + "1", prefix + "2", prefix + "3", prefix + "4"};
}

// The element names each model's file holds, in file order.
QStringList Expected_Elements(int model)
{
    // Garvo's elements; Cobrin's list starts with the same ones before its Ethernet octets.
    const QStringList garvo{"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_PEER_TO_PEER", "J1939_Device_ID", "CAN_Baudrate"};
    // Each list is the exact order OK must write, so changing a model's element order in the file
    // means changing its list here.
    switch (model) {
    case MODEL_PELMO:
        return {"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_ModReg_TO", "J1939_PEER_TO_PEER", "J1939_Remote_Request",
                "J1939_RTR_Pri_Dest", "J1939_RTR_PGN1", "J1939_RTR_PGN2", "J1939_RTR_SA", "MODBUS_SLAVE_BAUDRATE",
                "MODBUS_SLAVE_PARITY", "MODBUS_SLAVE_IDDEVICE"};
    case MODEL_BRELIX:
        return QStringList{"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_ModReg_TO", "J1939_PEER_TO_PEER", "J1939_Device_ID"}
               + Octets("MODBUS_TCP_SLAVE_IP") + Octets("MODBUS_TCP_SLAVE_SM") + QStringList{"MODBUS_TCP_SLAVE_EN_GAT"}
               + Octets("MODBUS_TCP_SLAVE_GAT") + QStringList{"MODBUS_TCP_SLAVE_Port"};
    case MODEL_DASKEL:
        return QStringList{"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_PEER_TO_PEER", "J1939_Device_ID", "J1939_Send_DM1",
                           "J1939_Stop_Send_Frames", "J1939_SSF_Num_Fails"}
               + Octets("MODBUS_TCP_MASTER_IP") + Octets("MODBUS_TCP_MASTER_SM") + QStringList{"MODBUS_TCP_MASTER_EN_GAT"}
               + Octets("MODBUS_TCP_MASTER_GAT")
               + QStringList{"MODBUS_TCP_MASTER_Port", "MODBUS_TCP_MASTER_TimeOut", "MODBUS_TCP_MASTER_CyclicDelay"};
    case MODEL_MIRKEL:
        return QStringList{"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_PEER_TO_PEER", "J1939_Device_ID"} + Octets("ETHERNET_IP")
               + Octets("ETHERNET_SM") + QStringList{"ETHERNET_EN_GAT"} + Octets("ETHERNET_GAT") + QStringList{"ETHERNET_Port"};
    case MODEL_VENDRA:
        return {"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_PEER_TO_PEER", "J1939_Device_ID", "CANopen_ID", "CANopen_Baud",
                "CANopen_Set_Operational", "CANopen_Net_Operational", "CANopen_Delay", "CANopen_En_SDO_Client",
                "CANopen_SDO_Client_TimeOut", "CANopen_En_NodeGuard", "CANopen_NG_Send_Frames", "CANopen_NG_Time_Send_Frames"};
    case MODEL_KALVO:
        return {"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_PEER_TO_PEER", "J1939_Device_ID", "MODBUS_MASTER_BAUDRATE",
                "MODBUS_MASTER_PARITY", "MODBUS_MASTER_STOPBITS", "MODBUS_MASTER_TimeOut", "MODBUS_MASTER_CyclicDelay"};
    case MODEL_GARVO:
        return garvo;
    case MODEL_COBRIN:
        return garvo + Octets("ETHERNET_IP") + Octets("ETHERNET_SM") + QStringList{"ETHERNET_EN_GAT"} + Octets("ETHERNET_GAT");
    case MODEL_QUIBBO:
        return {"J1939_BAUDRATE", "CAN_Baudrate", "CUSTOM_CAN_RX", "CUSTOM_CAN_TX", "CUSTOM_J1939_RX", "CUSTOM_J1939_TX1",
                "CUSTOM_J1939_TX2", "CUSTOM_CAN_TIMEOUT", "CUSTOM_J1939_TIMEOUT"};
    case MODEL_LUNTAR:
        return QStringList{"Device_Type", "BaudRateCAN", "CANType", "TimeOut_Data", "TO_ModReg", "Peer_to_Peer", "Filter_FECA",
                           "TimeOut_FECA", "En_Rem_Req", "Pri_Des", "PGN1", "PGN2", "SA", "Enable_SFE", "Deley_FE",
                           "J1939_Device_ID"}
               + Octets("IP") + Octets("SN") + QStringList{"Enable_GAT"} + Octets("GA")
               + QStringList{"PORT", "Write_J1939", "Enable_FUN", "WMR_in_Read"};
    case MODEL_HESKAR:
        return QStringList{"Device_Type", "BaudRateCAN", "CANType", "TimeOut_Data", "Peer_to_Peer", "Filter_FECA",
                           "TimeOut_FECA", "J1939_Device_ID"}
               + Octets("IP") + Octets("SN") + QStringList{"Enable_GAT"} + Octets("GAT") + QStringList{"PORT", "Protocol"};
    case MODEL_SULVO:
        return {"Can_Baud", "Can_TimeOut", "Can_Peer", "Filter_FECA", "TimeOut_FECA", "J1939_Device_ID", "Profi_ID",
                "Profi_Baud", "Profi_Module", "Profi_Send_J1939"};
    }
    // A model not in the switch gets an empty list, which no written file can match.
    return {};
}

// Element name -> text of a written file; also checks the document's top level.
QList<QPair<QString, QString>> File_Elements(const QString& path, QString* comment = nullptr)
{
    // Parses with QDomDocument. A parse failure becomes a test failure that shows the bytes, and
    // the function still returns what it could collect.
    QList<QPair<QString, QString>> out;
    QDomDocument doc;
    const QByteArray data = Read_Test_File(path);
    EXPECT_TRUE(doc.setContent(data)) << data.constData();
    // firstChild is the first node of any kind, so Par_Gen must be the file's first node; the
    // version comment is looked for right after the root element, as its next sibling.
    const QDomNode root = doc.firstChild();
    EXPECT_EQ(root.nodeName(), "Par_Gen");
    if (comment && root.nextSibling().isComment())
        *comment = root.nextSibling().nodeValue();
    // Collects only the root's child elements, in file order, each with its whole text; duplicates
    // are kept.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        out.append({e.tagName(), e.text()});
    return out;
}

QStringList Names(const QList<QPair<QString, QString>>& elements)
{
    QStringList n;
    for (const auto& p : elements)
        n << p.first;
    return n;
}

// Returns the first match. An absent name gives "<missing>", so it never equals an expected value,
// even an empty one.
QString Value(const QList<QPair<QString, QString>>& elements, const QString& name)
{
    for (const auto& p : elements)
        if (p.first == name)
            return p.second;
    return QStringLiteral("<missing>");
}

// Fixture for one dialog at a time on the project folder dir: Open replaces the dialog, Show
// starts a new showing, and the helpers find controls by object name.
class ParGenDialog : public Recorded_Boxes_Test<QList<Box_Record>> {
protected:
    void TearDown() override
    {
        // The message hook is cleared and the dialog destroyed before the base TearDown runs.
        Set_Message_Hook(nullptr);
        dlg.reset();
        Recorded_Boxes_Test::TearDown();
    }

    // Opens a project folder for the model and shows a new dialog.
    TFParGen& Open(int model, bool show = true)
    {
        // Replacing dlg destroys any dialog already open. With show false, a test can write the
        // project file before the first showing, as the file-reading tests do.
        Open_Project_State(model, dir.path());
        dlg = std::make_unique<TFParGen>();
        if (show)
            Show();
        return *dlg;
    }
    void Show()
    {
        // setResult(0) clears the result a previous close left, so result() after this showing
        // comes only from it. The window is made active and exposed so key clicks reach the
        // focused field.
        dlg->setResult(0);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }
    void Click(const char* name)
    {
        // An ASSERT in a void helper ends only the helper, so the calling test goes on after a
        // wrong name is reported.
        auto* w = dlg->findChild<QAbstractButton*>(name);
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Lookups by object name and widget type; each gives null when no such child exists.
    QLineEdit* Edit(const char* name) { return dlg->findChild<QLineEdit*>(name); }
    QComboBox* List(const char* name) { return dlg->findChild<QComboBox*>(name); }
    QCheckBox* Check(const char* name) { return dlg->findChild<QCheckBox*>(name); }
    // Clears the field, then types key by key, so the dialog's key handling and its change flag
    // see the text as a user would type it.
    void Type(const char* name, const QString& text)
    {
        QLineEdit* e = Edit(name);
        ASSERT_NE(e, nullptr) << name;
        e->clear();
        QTest::keyClicks(e, text);
    }

    // Owns the open dialog; tests reset it to close one model's dialog before opening the next.
    std::unique_ptr<TFParGen> dlg;
};

} // namespace

// For every model with no file, OK on the defaults must show no box and close the dialog as
// Accepted. It must also write exactly the model's elements in Expected_Elements order, followed
// by the SW_VERSION comment.
TEST_F(ParGenDialog, DefaultsPassAndOkWritesTheModelsElementsInOrder)
{
    for (const int model : All_Models) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        // Removing the previous model's file makes each model open without a file and show its
        // defaults.
        QFile::remove(dir.filePath("ParGen.xml"));
        boxes.clear();
        Open(model);
        // Every model's dialog is 312 wide.
        EXPECT_EQ(dlg->width(), 312);
        Click("Btn_OK");
        EXPECT_TRUE(boxes.isEmpty()) << (boxes.isEmpty() ? "" : boxes[0].text.toStdString());
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        QString comment;
        const auto elements = File_Elements(Project_Path(Project_File::ParGen), &comment);
        EXPECT_EQ(Names(elements), Expected_Elements(model));
        EXPECT_EQ(comment, "SW_VERSION = " + SW_Version(model));
        // The written defaults are those of a missing file.
        const ParGen_Values defaults = ParGen_Defaults(model, false);
        // Each element that is not Par_Form::Fixed must hold ParGen_Defaults(model, false) for its
        // control; Fixed elements are not compared.
        for (const ParGen_Element& e : ParGen_Elements(model))
            if (e.form != Par_Form::Fixed) {
                EXPECT_EQ(Value(elements, e.name), defaults.value(e.control)) << e.name.toStdString();
            }
        // Destroys the dialog before the next model opens.
        dlg.reset();
    }
}

TEST_F(ParGenDialog, DefaultsShownWithoutAFile)
{
    // Luntar with no file: the first device variant, baud 250K, and the label and title texts.
    Open(MODEL_LUNTAR);
    EXPECT_EQ(dlg->CB_Select_Device->currentText(), "Device till April 2014 (with Jumper)");
    EXPECT_EQ(dlg->CB_Baud_J1939->currentText(), "250K");
    EXPECT_EQ(Edit("E_J1939_SendFrame")->text(), "100");
    EXPECT_EQ(Edit("E_GAT4")->text(), "1");
    EXPECT_FALSE(Check("CB_ModTCPs_EnFunStatus")->isChecked());
    EXPECT_EQ(dlg->L_SW_Code->text(), "SWLuntar");
    EXPECT_EQ(dlg->L_SW_Desc->text(), "Set Communication Setting");
    EXPECT_EQ(dlg->windowTitle(), "Set Communication");
    dlg.reset();
    // E_GAT4 is a control name shared across models, and its shown value differs: 1 for Luntar, 10
    // for Brelix.
    Open(MODEL_BRELIX);
    EXPECT_EQ(Edit("E_GAT4")->text(), "10");
    dlg.reset();
    // Garvo's baud list holds 11 entries and still shows 250K.
    Open(MODEL_GARVO);
    EXPECT_EQ(dlg->CB_Baud_J1939->count(), 11);
    EXPECT_EQ(dlg->CB_Baud_J1939->currentText(), "250K");
}

TEST_F(ParGenDialog, ReadBackKeepsTypedTextsAndForms)
{
    // The fields are written unchecked: a hex text, a leading space and a non-number all pass OK
    // and are written as typed.
    Open(MODEL_LUNTAR);
    dlg->CB_Select_Device->setCurrentIndex(1);
    Type("E_TO_J1939", "0x5A2");
    Type("E_J1939_DevID", " $1F");
    Type("E_PORT", "not a number"); // Luntar writes unchecked
    Check("CB_ModTCPs_EN_GAT")->setChecked(true);
    // Lists are written as their index: index 8 writes BaudRateCAN 8 and reads back as 1000K. A
    // checked box writes 1, and the device list's index 1 writes Device_Type 1.
    List("CB_Baud_J1939")->setCurrentIndex(8);
    Click("Btn_OK");
    ASSERT_TRUE(boxes.isEmpty());
    const auto written = File_Elements(Project_Path(Project_File::ParGen));
    EXPECT_EQ(Value(written, "Device_Type"), "1");
    EXPECT_EQ(Value(written, "TimeOut_Data"), "0x5A2");
    EXPECT_EQ(Value(written, "J1939_Device_ID"), " $1F");
    EXPECT_EQ(Value(written, "PORT"), "not a number");
    EXPECT_EQ(Value(written, "Enable_GAT"), "1");
    EXPECT_EQ(Value(written, "BaudRateCAN"), "8");
    EXPECT_EQ(Value(written, "CANType"), "1");

    // The next showing reads the same values back into the controls.
    Show();
    // Reading back leaves Is_Change false, and the loaded Device_Type 1 brings up the newer
    // device's layout.
    EXPECT_EQ(dlg->CB_Select_Device->currentIndex(), 1);
    EXPECT_EQ(Edit("E_TO_J1939")->text(), "0x5A2");
    EXPECT_EQ(Edit("E_J1939_DevID")->text(), " $1F");
    EXPECT_TRUE(Check("CB_ModTCPs_EN_GAT")->isChecked());
    EXPECT_EQ(dlg->CB_Baud_J1939->currentText(), "1000K");
    EXPECT_FALSE(dlg->Is_Change);
    EXPECT_TRUE(Edit("E_J1939_DevID")->isVisible()); // newer device's layout after loading
    EXPECT_FALSE(Check("CB_J1939_SendFrame")->isVisible());

    // Missing elements and odd forms in a hand-written file.
    Write_Test_File(Project_Path(Project_File::ParGen), "<Par_Gen><Device_Type>x</Device_Type><BaudRateCAN>12</BaudRateCAN>"
                                 "<Peer_to_Peer>Y</Peer_to_Peer><Filter_FECA>1</Filter_FECA>\n"
                                 "  <TimeOut_Data>  </TimeOut_Data><SA><![CDATA[  ]]></SA>\n</Par_Gen>");
    // Hiding first makes the Show below a new showing, which reads the file again.
    dlg->hide();
    Show();
    // Texts of blanks show as they stand and are written back so.
    EXPECT_EQ(Edit("E_TO_J1939")->text(), "  ");
    // Device_Type "x" falls back to index 0, and BaudRateCAN 12 selects nothing (index -1).
    // Peer_to_Peer "Y" leaves its box unchecked, while 1 checks Filter_FECA. E_IP4, absent from
    // the file, shows 10.
    EXPECT_EQ(Edit("E_J1939_RTR_SA")->text(), "  ");
    EXPECT_EQ(dlg->CB_Select_Device->currentIndex(), 0);
    EXPECT_EQ(dlg->CB_Baud_J1939->currentIndex(), -1);
    EXPECT_FALSE(Check("CB_En_Peer_J1939")->isChecked());
    EXPECT_TRUE(Check("CB_J1939_FilterFECA")->isChecked());
    EXPECT_EQ(Edit("E_IP4")->text(), "10");
    Click("Btn_OK");
    // A list with nothing selected writes -1.
    EXPECT_EQ(Value(File_Elements(Project_Path(Project_File::ParGen)), "BaudRateCAN"), "-1");
    const QByteArray data = Read_Test_File(Project_Path(Project_File::ParGen));
    // The blank text and the blank CDATA both come back as plain element text with their spaces.
    EXPECT_TRUE(data.contains("<TimeOut_Data>  </TimeOut_Data>")) << data.constData();
    EXPECT_TRUE(data.contains("<SA>  </SA>")) << data.constData();
}

TEST_F(ParGenDialog, GarvoListAndOutOfRangeIndex)
{
    // The Garvo file is written before the first showing, so that showing loads index 10 as
    // "750K".
    Open(MODEL_GARVO, false);
    Write_Test_File(Project_Path(Project_File::ParGen), "<Par_Gen><J1939_BAUDRATE>10</J1939_BAUDRATE></Par_Gen>");
    Show();
    EXPECT_EQ(dlg->CB_Baud_J1939->currentText(), "750K");
    dlg.reset();
    // The Garvo file stays in the folder. Its index 10 selects nothing in Vendra's list, and OK
    // then writes that as -1.
    Open(MODEL_VENDRA);
    EXPECT_EQ(dlg->CB_Baud_J1939->currentIndex(), -1);
    Click("Btn_OK");
    EXPECT_EQ(Value(File_Elements(Project_Path(Project_File::ParGen)), "J1939_BAUDRATE"), "-1");
}

TEST_F(ParGenDialog, MalformedFileReportedOnceAndDefaultsShown)
{
    // The file lacks its closing tag, so it cannot be read: one Error box names its path, and the
    // Pelmo defaults are shown instead of 77.
    Open(MODEL_PELMO, false);
    Write_Test_File(Project_Path(Project_File::ParGen), "<Par_Gen><J1939_TIMEOUT>77</J1939_TIMEOUT>");
    Show();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_TRUE(boxes[0].text.contains(Project_Path(Project_File::ParGen)));
    EXPECT_EQ(Edit("E_TO_J1939")->text(), "0");
    EXPECT_EQ(Edit("E_ID_Modbus_Slave")->text(), "10");
    boxes.clear();
    Click("Btn_OK"); // asked, and answered Yes: the defaults replace the broken file
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
    EXPECT_EQ(Value(File_Elements(Project_Path(Project_File::ParGen)), "J1939_TIMEOUT"), "0");
}

// A file past a bound of the reader is shown as a file that cannot be read: one error box with
// the bound's message, and the defaults; at the bounds its values are shown.
TEST_F(ParGenDialog, FilesPastTheReadersBoundsShowTheDefaults)
{
    // The shapes come from the root name, body and Xml_Max_Elements. body sets two fields away
    // from their defaults 0 and 10, so the defaults and the file's values can be told apart.
    Open(MODEL_PELMO, false);
    const QByteArray body = "<J1939_TIMEOUT>77</J1939_TIMEOUT>\n<MODBUS_SLAVE_IDDEVICE>12</MODBUS_SLAVE_IDDEVICE>\n";
    for (const Xml_Shape& s : Past_The_Bounds("Par_Gen", body, Xml_Max_Elements)) {
        SCOPED_TRACE(s.what);
        Write_Test_File(Project_Path(Project_File::ParGen), s.bytes);
        boxes.clear();
        // Hiding before each Show gives every shape a new showing, which reads the file again.
        dlg->hide();
        Show();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
        // The box text is exactly Unread_File_Text for this path and the shape's own error, worded
        // for the defaults being shown.
        EXPECT_EQ(boxes[0].text, Unread_File_Text(Project_Path(Project_File::ParGen), s.error, Unread_Shown::Defaults));
        EXPECT_EQ(Edit("E_TO_J1939")->text(), "0");
        EXPECT_EQ(Edit("E_ID_Modbus_Slave")->text(), "10");
    }
    for (const Xml_Shape& s : At_The_Bounds("Par_Gen", body, Xml_Max_Elements)) {
        SCOPED_TRACE(s.what);
        Write_Test_File(Project_Path(Project_File::ParGen), s.bytes);
        boxes.clear();
        dlg->hide();
        Show();
        // At the bounds no box appears, and the file's 77 and 12 are shown.
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(Edit("E_TO_J1939")->text(), "77");
        EXPECT_EQ(Edit("E_ID_Modbus_Slave")->text(), "12");
    }
}

TEST_F(ParGenDialog, FailingCheckShowsItsMessageAndKeepsTheDialog)
{
    // A failing check shows one Error box with its message and keeps the dialog open with the
    // typed text. No file is written.
    Open(MODEL_PELMO);
    Type("E_ID_Modbus_Slave", "0");
    Click("Btn_OK");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_EQ(boxes[0].text, "Error Modbus Slave!! ID Device must be between 1 and 247");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Edit("E_ID_Modbus_Slave")->text(), "0");
    EXPECT_FALSE(QFile::exists(Project_Path(Project_File::ParGen)));

    // Remote requests on, time-out register equal to PGN 2: text 64.
    boxes.clear();
    Type("E_ID_Modbus_Slave", "5");
    // Clicked at (5, 8) near the widget's top left rather than at its centre; the ASSERT confirms
    // the box became checked.
    QTest::mouseClick(Check("CB_En_Remote_Req_J1939"), Qt::LeftButton, {}, QPoint(5, 8));
    ASSERT_TRUE(Check("CB_En_Remote_Req_J1939")->isChecked());
    Type("E_J1939_ModReg_TO", "7");
    Type("E_J1939_RTR_Pri_Dest", "1");
    Type("E_J1939_RTR_PGN1", "2");
    Type("E_J1939_RTR_PGN2", "7");
    Type("E_J1939_RTR_SA", "2");
    Click("Btn_OK");
    ASSERT_EQ(boxes.size(), 1);
    // The expected text is taken through LT, so it follows the current language texts.
    EXPECT_EQ(boxes[0].text, LT(T_Error_J1939_Modbus_Registers_For_Remote_Request_Must_Be_Different));

    // Heskar: the variant list decides the time-out range.
    dlg.reset();
    boxes.clear();
    // Heskar's first variant allows a time-out of 0 to 255. With the device list at index 1, the
    // same 300 passes and is written as TimeOut_Data.
    Open(MODEL_HESKAR);
    Type("E_TO_J1939", "300");
    Click("Btn_OK");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Error J1939!! TimeOut must be between 0 and 255 s");
    boxes.clear();
    dlg->CB_Select_Device->setCurrentIndex(1);
    Click("Btn_OK");
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Value(File_Elements(Project_Path(Project_File::ParGen)), "TimeOut_Data"), "300");
}

TEST_F(ParGenDialog, ControlCharacterRefusedNamingTheField)
{
    Open(MODEL_LUNTAR);
    // setText puts the control character straight into the field; the refusal names the field by
    // its label, TimeOut Data (s).
    Edit("E_TO_J1939")->setText(QStringLiteral("1\x01"));
    Click("Btn_OK");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    EXPECT_TRUE(boxes[0].text.contains("TimeOut Data (s)")) << boxes[0].text.toStdString();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(QFile::exists(Project_Path(Project_File::ParGen)));
}

TEST_F(ParGenDialog, FailedWriteShowsTheReasonAndStaysOpen)
{
    Open(MODEL_GARVO);
    // With the project folder removed the write fails; the dialog must stay open with one Error
    // box.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively()); // the project folder is gone
    Click("Btn_OK");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
    // Worded as every dialog words a file it could not write: its name, then the system's reason.
    const QString head = QStringLiteral("The file \"ParGen.xml\" could not be written: ");
    EXPECT_TRUE(boxes[0].text.startsWith(head)) << boxes[0].text.toStdString();
    // More than two characters must follow the head, so the system's reason is not left empty.
    EXPECT_GT(boxes[0].text.size(), head.size() + 2);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(ParGenDialog, CancelAsksOnlyAfterAChange)
{
    Open(MODEL_DASKEL);
    // With no change, Cancel closes at once as Rejected, without a question.
    Click("Btn_Cancel");
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);

    Show();
    // A click on the Send DM1 box counts as a change.
    QTest::mouseClick(Check("CB_J1939_Send_DM1"), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(dlg->Is_Change);
    // With answer false, the question keeps the dialog open and the change stays in the control.
    answer = false;
    Click("Btn_Cancel");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
    EXPECT_EQ(boxes[0].text, "Do you want to exit without saving changes?");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(Check("CB_J1939_Send_DM1")->isChecked());

    // Esc is Cancel: it asks too; Yes closes without writing.
    boxes.clear();
    answer = true;
    // Escape pressed inside a field acts on the dialog.
    QTest::keyClick(Edit("E_TO_J1939"), Qt::Key_Escape);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(QFile::exists(Project_Path(Project_File::ParGen)));

    // Typing in a field counts as a change; a new showing starts unchanged.
    Show();
    EXPECT_FALSE(dlg->Is_Change);
    // One typed key in a field is enough to set Is_Change.
    QTest::keyClicks(Edit("E_MTCPM_PORT"), "1");
    EXPECT_TRUE(dlg->Is_Change);

    // The window's close box leaves without asking and writes nothing.
    boxes.clear();
    dlg->close();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(Project_Path(Project_File::ParGen)));
}

TEST_F(ParGenDialog, EnterNeverPressesOk)
{
    // Return and Enter in a field leave the dialog open, write no file and show no box.
    Open(MODEL_MIRKEL);
    Edit("E_TO_J1939")->setFocus();
    QTest::keyClick(Edit("E_TO_J1939"), Qt::Key_Return);
    QTest::keyClick(Edit("E_TO_J1939"), Qt::Key_Enter);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(QFile::exists(Project_Path(Project_File::ParGen)));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ParGenDialog, DotMovesAlongTheAddressChain)
{
    // Brelix's address fields form a chain in which a typed "." is not inserted and moves the
    // focus to the next octet, running from the IP into the mask.
    Open(MODEL_BRELIX);
    Edit("E_IP4")->setFocus();
    // "10." ends in E_IP4 as 10, with the focus on E_SM1, the first mask octet.
    Type("E_IP4", "10.");
    EXPECT_EQ(Edit("E_IP4")->text(), "10");
    EXPECT_EQ(QApplication::focusWidget(), Edit("E_SM1"));
    Edit("E_SM1")->clear();
    Edit("E_SM2")->clear();
    for (const char c : QByteArray("255.254.")) // each key goes to the widget that has the focus
        QTest::keyClick(QApplication::focusWidget(), c);
    // After 255 and ".", the next keys land in E_SM2, so "255.254." fills SM1 and SM2 and leaves
    // the focus on SM3.
    EXPECT_EQ(Edit("E_SM1")->text(), "255");
    EXPECT_EQ(Edit("E_SM2")->text(), "254");
    EXPECT_EQ(QApplication::focusWidget(), Edit("E_SM3"));
    // E_GAT4 ends the chain: "." there keeps the focus and inserts nothing.
    Edit("E_GAT4")->setFocus();
    QTest::keyClick(Edit("E_GAT4"), '.');
    EXPECT_EQ(QApplication::focusWidget(), Edit("E_GAT4"));
    EXPECT_EQ(Edit("E_GAT4")->text(), "10");
    dlg.reset();

    // Heskar's older device hides the gateway: "." in the last mask octet stays there.
    Open(MODEL_HESKAR);
    // In the older variant the focus stays on E_ETH_SM4, which keeps its 0.
    Edit("E_ETH_SM4")->setFocus();
    QTest::keyClick(Edit("E_ETH_SM4"), '.');
    EXPECT_EQ(QApplication::focusWidget(), Edit("E_ETH_SM4"));
    EXPECT_EQ(Edit("E_ETH_SM4")->text(), "0");
    // The newer variant shows the gateway, so the chain goes on from the last mask octet to
    // E_ETH_GAT1.
    dlg->CB_Select_Device->setCurrentIndex(1);
    Edit("E_ETH_SM4")->setFocus();
    QTest::keyClick(Edit("E_ETH_SM4"), '.');
    EXPECT_EQ(QApplication::focusWidget(), Edit("E_ETH_GAT1"));
}

TEST_F(ParGenDialog, VariantListAndCollapseRelayOutAtOnce)
{
    // Luntar's older device is 883 high. Picking index 1 relays out at once to 646, hiding the
    // remote-request and write-on-request boxes and showing the device ID.
    Open(MODEL_LUNTAR);
    EXPECT_EQ(dlg->height(), 883);
    EXPECT_TRUE(Check("CB_En_Remote_Req_J1939")->isVisible());
    EXPECT_TRUE(Check("CB_ModTCPs_EnWriteOnReq")->isVisible());
    EXPECT_FALSE(Edit("E_J1939_DevID")->isVisible());
    dlg->CB_Select_Device->setCurrentIndex(1);
    EXPECT_EQ(dlg->height(), 646);
    EXPECT_FALSE(Check("CB_En_Remote_Req_J1939")->isVisible());
    EXPECT_FALSE(Check("CB_ModTCPs_EnWriteOnReq")->isVisible());
    EXPECT_FALSE(Check("CB_J1939_SendFrame")->isVisible());
    EXPECT_TRUE(Edit("E_J1939_DevID")->isVisible());
    // Fixed geometry in the newer layout: the J1939 box is 228 high at y 134, and both buttons sit
    // at y 605, each 112 by 28.
    EXPECT_EQ(dlg->Box("GB_J1939")->geometry(), QRect(8, 134, 296, 228));
    EXPECT_EQ(dlg->Btn_OK->geometry(), QRect(74, 605, 112, 28));
    EXPECT_EQ(dlg->Btn_Cancel->geometry(), QRect(192, 605, 112, 28));

    // Collapse and expand the J1939 box: the model's height comes back.
    Click("Btn_J1939_Collapse");
    // Collapsed, the box is 26 high with its contents hidden, and the "-" swaps for the "+". The
    // dialog shrinks by the difference: 646 - 228 + 26 = 444.
    EXPECT_FALSE(dlg->GB_J1939_Visible);
    EXPECT_EQ(dlg->Box("GB_J1939")->height(), 26);
    EXPECT_FALSE(dlg->CB_Baud_J1939->isVisible());
    EXPECT_FALSE(dlg->findChild<QWidget*>("Btn_J1939_Collapse")->isVisible());
    EXPECT_TRUE(dlg->findChild<QWidget*>("Btn_J1939_Expande")->isVisible());
    EXPECT_EQ(dlg->height(), 646 - 228 + 26);
    Click("Btn_J1939_Expande");
    EXPECT_TRUE(dlg->GB_J1939_Visible);
    EXPECT_EQ(dlg->Box("GB_J1939")->height(), 228);
    EXPECT_TRUE(dlg->CB_Baud_J1939->isVisible());
    EXPECT_EQ(dlg->height(), 646);

    // The collapse state carries over to the next showing.
    Click("Btn_Modbus_TCP_Slave_Collapse");
    // Cancel writes nothing, so the next showing reloads the older device, with the Modbus TCP
    // Slave box still collapsed. Its expanded height there is 325, giving 883 - 325 + 26 = 584.
    Click("Btn_Cancel");
    Show();
    EXPECT_FALSE(dlg->GB_Modbus_TCP_Slave_Visible);
    EXPECT_EQ(dlg->Box("GB_Modbus_TCP_Slave")->height(), 26);
    EXPECT_EQ(dlg->height(), 883 - 325 + 26); // reloaded: older device again
}

// The "-" of every box that the model shows can be reached by Tab from the show's first field
// (which is no fold button) and pressed by Space and by Return; the focus goes on to the "+" that
// takes its place, and from there back.
TEST_F(ParGenDialog, TheKeyboardReachesAndPressesTheFoldButtons)
{
    for (int model : All_Models) {
        SCOPED_TRACE(model);
        Open(model);
        // Processing events lets the dialog place its first focus before it is read.
        QApplication::processEvents();
        QWidget* start = QApplication::focusWidget();
        // The starting focus must be inside the dialog and must not be a button.
        ASSERT_TRUE(start && dlg->isAncestorOf(start));
        EXPECT_FALSE(qobject_cast<QPushButton*>(start)) << start->objectName().toStdString();

        // The boxes shown, and those whose "-" Tab reaches.
        QStringList shown;
        // ParGen_All_Boxes lists every box; only those visible for this model are expected.
        for (const QString& box : ParGen_All_Boxes()) {
            if (dlg->Box(box)->isVisible())
                shown << box;
        }
        QList<QWidget*> reached;
        QStringList reached_boxes;
        // At most 300 Tab presses, so a chain that never comes back ends the loop instead of
        // hanging; reaching start again breaks out.
        for (int i = 0; i < 300; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            if (f == start)
                break;
            // A "_Collapse" name marks a "-" button, and its parent is the box it folds.
            if (f && f->objectName().endsWith(QLatin1String("_Collapse"))) {
                reached << f;
                reached_boxes << f->parentWidget()->objectName();
            }
        }
        EXPECT_EQ(QApplication::focusWidget(), start) << "Tab goes round the dialog";
        // Both lists are sorted, so Tab may visit the boxes in any order, but each shown box must
        // be reached exactly once per round.
        shown.sort();
        reached_boxes.sort();
        EXPECT_EQ(reached_boxes.join(' ').toStdString(), shown.join(' ').toStdString());

        for (QWidget* collapse : reached) {
            SCOPED_TRACE(collapse->objectName().toStdString());
            QString expand = collapse->objectName();
            expand.replace(QLatin1String("_Collapse"), QLatin1String("_Expande"));
            QWidget* box = collapse->parentWidget();
            const int height = box->height();
            // TabFocusReason gives the button the focus as Tab would.
            collapse->setFocus(Qt::TabFocusReason);
            QTest::keyClick(collapse, Qt::Key_Space);
            // Space collapses the box to 26, and the focus moves to the "+" named like the "-"
            // with _Expande.
            EXPECT_EQ(box->height(), 26);
            ASSERT_TRUE(QApplication::focusWidget());
            EXPECT_EQ(QApplication::focusWidget()->objectName(), expand);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // (The custom box is taller once expanded again.)
            EXPECT_EQ(box->height(), box->objectName() == QLatin1String("GB_CustomTrelda") ? 278 : height);
            // Return on the "+" expands the box and hands the focus back to the "-".
            EXPECT_EQ(QApplication::focusWidget(), collapse);
            EXPECT_TRUE(dlg->isVisible());
        }
        // Luntar's J1939 "-" is given the focus for the saved picture, so the picture shows a
        // focused fold button.
        if (model == MODEL_LUNTAR) {
            dlg->findChild<QWidget*>(QStringLiteral("Btn_J1939_Collapse"))->setFocus(Qt::TabFocusReason);
            Save_Picture(*dlg, QStringLiteral("pargen_fold_button_focused"));
        }
        dlg.reset();
    }
}

TEST_F(ParGenDialog, LanguageCaptions)
{
    // The box titles keep the spaces around their words.
    Open(MODEL_PELMO);
    EXPECT_EQ(dlg->Box("GB_J1939")->title(), " J1939 ");
    EXPECT_EQ(dlg->Box("GB_Modbus_Slave")->title(), " Modbus Slave ");
    EXPECT_EQ(dlg->Btn_OK->text(), "OK");
    EXPECT_EQ(dlg->findChild<QWidget*>("Btn_J1939_Collapse")->toolTip(), "Collapse");
    EXPECT_EQ(dlg->findChild<QWidget*>("Btn_J1939_Expande")->toolTip(), "Expand");
    // After changing entries 53 and 39 and calling Set_Lang, entry 53 is item 1 of
    // CB_Par_Modbus_Slave and entry 39 is the J1939 box title.
    Lang_Texts[53] = QStringLiteral("DISPARI");
    Lang_Texts[39] = QStringLiteral(" J1939 x ");
    dlg->CB_Par_Modbus_Slave->setCurrentIndex(2);
    dlg->Set_Lang();
    EXPECT_EQ(dlg->CB_Par_Modbus_Slave->itemText(1), "DISPARI");
    // After Set_Lang the selection is back at 0, although it was 2 before.
    EXPECT_EQ(dlg->CB_Par_Modbus_Slave->currentIndex(), 0);
    EXPECT_EQ(dlg->Box("GB_J1939")->title(), " J1939 x ");
    // The Custom Trelda box has its title in the Pelmo dialog too.
    EXPECT_EQ(dlg->Box("GB_CustomTrelda")->title(), " Custom Trelda ");
}

TEST_F(ParGenDialog, Grabs)
{
    // One picture per model and device variant; a non-zero variant is picked on the device list
    // before the picture is saved.
    struct Shot {
        int model;
        int variant;
        const char* file;
    };
    for (const Shot& s : {Shot{MODEL_LUNTAR, 0, "pargen_luntar_older"}, Shot{MODEL_LUNTAR, 1, "pargen_luntar_newer"},
                          Shot{MODEL_PELMO, 0, "pargen_pelmo"}, Shot{MODEL_VENDRA, 0, "pargen_vendra"},
                          Shot{MODEL_HESKAR, 0, "pargen_heskar_older"}, Shot{MODEL_QUIBBO, 0, "pargen_quibbo"},
                          Shot{MODEL_DASKEL, 0, "pargen_daskel"}}) {
        Open(s.model);
        if (s.variant)
            dlg->CB_Select_Device->setCurrentIndex(s.variant);
        EXPECT_EQ(dlg->width(), 312);
        Save_Picture(*dlg, s.file);
        dlg.reset();
    }
    Open(MODEL_LUNTAR);
    Click("Btn_J1939_Collapse");
    // In Luntar's older layout the J1939 box is 364 high, so collapsing it gives 883 - 364 + 26 =
    // 545.
    EXPECT_EQ(dlg->height(), 883 - 364 + 26);
    Save_Picture(*dlg, "pargen_luntar_collapsed");
}

TEST_F(ParGenDialog, ControlsServeCallersBeforeTheFirstShowAndTakeTheTextsOfTheLanguageThen)
{
    // A language change between creation and the first show reaches the shown captions.
    TFParGen& d = Open(MODEL_LUNTAR, false);
    // The texts change after the dialog is built but before it is shown; Set_Lang sets the title
    // at once, and the label shows the new text at the first showing.
    Lang_Texts[static_cast<int>(T_Baudrate_40)] = QStringLiteral("Bitrate");
    Lang_Texts[static_cast<int>(T_Set_Communication_37)] = QStringLiteral("Communication");
    d.Set_Lang();
    EXPECT_EQ(d.windowTitle(), "Communication");
    Show();
    auto* baud = dlg->findChild<QLabel*>("L_J1939_Baud");
    ASSERT_NE(baud, nullptr);
    EXPECT_EQ(baud->text(), "Bitrate");
    // Loading at the first showing leaves Is_Change false.
    EXPECT_FALSE(dlg->Is_Change);

    // Before any show: the controls, the values and the layout are there for the callers.
    dlg.reset();
    TFParGen& e = Open(MODEL_LUNTAR, false);
    // Before any showing, the controls exist by name, Current_Values holds the list's index (5 for
    // 250K), and the width is already 312.
    EXPECT_NE(qobject_cast<QLineEdit*>(e.Control("E_TO_J1939")), nullptr);
    EXPECT_EQ(e.Current_Values().value("CB_Baud_J1939"), "5");
    ASSERT_NE(e.CB_Baud_J1939, nullptr);
    EXPECT_EQ(e.CB_Baud_J1939->currentText(), "250K");
    EXPECT_EQ(e.width(), 312);
    EXPECT_FALSE(e.Is_Change);
    // The first show builds nothing more.
    e.Apply_Values({{QStringLiteral("E_TO_J1939"), QStringLiteral("7")}});
    // Values applied before the first showing, then the showing itself, leave a single E_TO_J1939,
    // so the first showing adds no second set of controls.
    Show();
    EXPECT_EQ(dlg->findChildren<QLineEdit*>("E_TO_J1939").size(), 1);
}
