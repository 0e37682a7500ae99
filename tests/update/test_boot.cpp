#include "update/UBoot.h"

#include "state/ULanguage.h"
#include "state/UComon.h"
#include "forms/dialog_registry.h"
#include "forms/message_box.h"
#include "tests/support/test_files.h"
#include "tests/update/support/update_fixture.h"
#include "update/core/icmp_echo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// The document as "path=text" lines, one per element in document order (text only for
// elements without child elements).
QStringList Flatten(const QDomElement& e, const QString& prefix = QString())
{
    // Paths join tag names from the root down. For example, Version under Ethernet_Update with
    // text 1000 flattens to "Ethernet_Update/Version=1000".
    const QString path = prefix.isEmpty() ? e.tagName() : prefix + '/' + e.tagName();
    QStringList out;
    // A leaf always gets "=" and its text, even empty text, so an empty element reads
    // "Ope_IP_Address=". An element with children is listed as its bare path before them.
    if (e.firstChildElement().isNull()) {
        out << path + '=' + e.text();
        return out;
    }
    out << path;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out << Flatten(c, path);
    return out;
}

struct Boot : Port_Dialog_Test<MODEL_PELMO> {
    void Make_Dialog(TFBoot& d, int form_type)
    {
        // The port folders are set before Prepare takes the form type.
        Port_Dialog_Test::Make_Dialog(d);
        d.Prepare(form_type);
    }
    static void Set_Address(TFBoot& d, const QString& a, const QString& b, const QString& c, const QString& e)
    {
        d.E_IP1->setText(a);
        d.E_IP2->setText(b);
        d.E_IP3->setText(c);
        d.E_IP4->setText(e);
    }
    QStringList Parameter_File()
    {
        const QByteArray raw = Read_Test_File(env.exe + "/Ethernet_Update.xml");
        // Checked on the raw bytes, since parsing would hide a declaration or indentation.
        EXPECT_TRUE(raw.startsWith("<Ethernet_Update>")) << "no declaration, root first";
        EXPECT_FALSE(raw.contains('\n')) << "no indentation";
        QDomDocument doc;
        // An unreadable file gives an empty list, so the comparison that follows fails and shows
        // the whole expected file.
        if (!doc.setContent(raw))
            return {};
        return Flatten(doc.documentElement());
    }
    // The expected parameter file of Cobrin, element by element.
    QStringList Cobrin_File(const QString& address, int index, bool read_back)
    {
        QStringList lines{
            "Ethernet_Update",
            "Ethernet_Update/Version=1000",
            "Ethernet_Update/Title=Plexar - SWCobrin Ethernet Update",
            "Ethernet_Update/IP_Address_Dev=" + address,
            "Ethernet_Update/Application_Port=10000",
            "Ethernet_Update/Boot_Port=2008",
            "Ethernet_Update/Boot_Port_Sec=2007",
            "Ethernet_Update/Address_Protection=0x78000",
            "Ethernet_Update/Protections",
            "Ethernet_Update/Protections/Protection=0x4E",
        };
        // Every operation carries the same read-back flag.
        const QString rb = read_back ? "1" : "0";
        auto op = [&](const QString& file, const QString& start, const QString& bank, const QString& css,
                      const QString& css_address, const QString& go_app) {
            const QString o = "Ethernet_Update/Operations/Operation/";
            return QStringList{
                "Ethernet_Update/Operations/Operation",
                o + "Ope_Protection_Enabled=",
                o + "Ope_GoToBoot_Before=0",
                o + "Ope_GoToApp_Before=0",
                o + "Ope_IP_Address=",
                o + "Ope_Port=2008",
                o + "Ope_Port_Sec=2007",
                o + "Ope_Erase_Memory=0",
                o + "Ope_FileName=" + file,
                o + "Ope_Start_Address=" + start,
                o + "Ope_Memory_Type=0",
                o + "Ope_Bank_Type=" + bank,
                o + "Ope_Read_Back=" + rb,
                o + "Ope_Write_CSS=" + css,
                o + "Ope_Address_CSS=" + css_address,
                o + "Ope_Command_CSS=0x0B",
                o + "Ope_GoToApp_After=" + go_app,
            };
        };
        // Index 0 writes the firmware and the configuration, index 1 the firmware only, and index
        // 2 the configuration only.
        const bool firmware = index != 2;
        const bool conf = index != 1;
        // With no operation, Operations is a leaf and flattens with "=" like any empty element.
        if (!firmware && !conf)
            lines << "Ethernet_Update/Operations=";
        else
            lines << "Ethernet_Update/Operations";
        if (firmware)
            lines << op(env.master + "/SimCobrin.sim", "0x8000", "1", "1", "0x78100", index == 1 ? "1" : "0");
        if (conf)
            lines << op(env.project + "/bin/bank.bin", "0x60000", "2", "0", "0x50100", "1");
        return lines;
    }
};
} // namespace

TEST_F(Boot, UsbLayout)
{
    TFBoot d;
    EXPECT_EQ(d.objectName(), QStringLiteral("FBoot"));
    // Form_Type is 0 until Prepare sets it.
    EXPECT_EQ(d.Form_Type, 0);
    Make_Dialog(d, 2);
    d.show();
    // The window is made active so focusWidget reports the dialog's focus and key clicks go to it.
    QApplication::setActiveWindow(&d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Update Device by USB"));
    EXPECT_EQ(d.L_SW_Desc->text(), QStringLiteral("Update Device Using the USB Port"));
    EXPECT_EQ(d.L_SW_Code->text(), QStringLiteral("SWLuntar"));
    // Sizes and places are pinned to the pixel.
    EXPECT_EQ(d.size(), QSize(449, 232));
    EXPECT_FALSE(d.P_IP_Address->isVisible());
    EXPECT_EQ(d.P_Title->geometry(), QRect(0, 0, 449, 69));
    EXPECT_EQ(d.P_Serial->geometry(), QRect(0, 69, 449, 51));
    EXPECT_EQ(d.P_Options->geometry(), QRect(0, 120, 449, 72));
    EXPECT_EQ(d.P_Button->geometry(), QRect(0, 192, 449, 40));
    EXPECT_TRUE(d.P_Serial->isVisible());
    EXPECT_EQ(d.L_COM_Port->pos(), QPoint(16, 4));
    EXPECT_EQ(d.CB_COM_Port->geometry().topLeft(), QPoint(35, 23));
    EXPECT_EQ(d.CB_COM_Port->width(), 342);
    EXPECT_EQ(d.Btn_COM_List->geometry(), QRect(383, 18, 34, 28));
    EXPECT_EQ(d.CB_Update_Options->geometry().topLeft(), QPoint(35, 23));
    EXPECT_EQ(d.CB_Update_Options->width(), 382);
    EXPECT_EQ(d.CB_Update_Option_Read_Back->pos(), QPoint(16, 50));
    EXPECT_EQ(d.Btn_Cancel->geometry(), QRect(16, 6, 110, 28));
    EXPECT_EQ(d.Btn_Update->geometry(), QRect(132, 6, 228, 28));
    EXPECT_FALSE(d.CB_COM_Port->isEditable());
    EXPECT_EQ(QApplication::focusWidget(), d.CB_COM_Port);
    // The first show offers "Firmware + Configuration" without read-back.
    ASSERT_EQ(d.CB_Update_Options->count(), 3);
    EXPECT_EQ(d.CB_Update_Options->itemText(0), QStringLiteral("Firmware + Configuration"));
    EXPECT_EQ(d.CB_Update_Options->itemText(1), QStringLiteral("Firmware"));
    EXPECT_EQ(d.CB_Update_Options->itemText(2), QStringLiteral("Configuration"));
    EXPECT_EQ(d.CB_Update_Options->currentIndex(), 0);
    EXPECT_FALSE(d.CB_Update_Option_Read_Back->isChecked());
    EXPECT_EQ(d.L_COM_Port->text(), QStringLiteral("Select the COM Port (USB) to use for the Update"));
    EXPECT_EQ(d.Btn_COM_List->toolTip(), QStringLiteral("Update COM Ports (USB) List"));
    EXPECT_EQ(d.L_Update_Option->text(), QStringLiteral("Select Update Options"));
    EXPECT_EQ(d.CB_Update_Options->toolTip(), QStringLiteral("Select the operation to do in update"));
    EXPECT_EQ(d.CB_Update_Option_Read_Back->text(), QStringLiteral("Read Back"));
    EXPECT_EQ(d.Btn_Cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(d.Btn_Cancel->toolTip(), QStringLiteral("Exit without to do the Update"));
    EXPECT_EQ(d.Btn_Update->text(), QStringLiteral("Execute Update Firmware"));
    EXPECT_EQ(d.Btn_Update->toolTip(), QStringLiteral("Start the update of Device"));
    // Tab goes from the top panel to the bottom one.
    QList<QWidget*> order;
    // The focus is recorded before each Tab, so order is the focus chain starting from the first
    // widget focused.
    for (int i = 0; i < 6; ++i) {
        order << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QList<QWidget*>{d.CB_COM_Port, d.Btn_COM_List, d.CB_Update_Options, d.CB_Update_Option_Read_Back,
                                      d.Btn_Cancel, d.Btn_Update}));
}

TEST_F(Boot, EthernetLayout)
{
    // The model is set before the dialog is built, overriding the fixture's Pelmo.
    Device_Model = MODEL_COBRIN;
    TFBoot d;
    Make_Dialog(d, 1);
    // The blanks around Last_IP are set before show; Address_Text below shows show trimmed them
    // and split the address into the four parts.
    Last_IP = QStringLiteral(" 192.168.2.205 ");
    d.show();
    QApplication::setActiveWindow(&d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Update Device by Ethernet (UDP)"));
    EXPECT_EQ(d.L_SW_Desc->text(), QStringLiteral("Update Device Using the Ethernet Port"));
    EXPECT_EQ(d.size(), QSize(449, 230));
    EXPECT_FALSE(d.P_Serial->isVisible());
    EXPECT_TRUE(d.P_IP_Address->isVisible());
    EXPECT_EQ(d.P_IP_Address->geometry(), QRect(0, 69, 449, 49));
    EXPECT_EQ(d.P_Options->geometry(), QRect(0, 118, 449, 72));
    EXPECT_EQ(d.P_Button->geometry(), QRect(0, 190, 449, 40));
    EXPECT_EQ(d.L_IP_Address->text(), QStringLiteral("Insert the IP Address of Device"));
    EXPECT_EQ(d.L_IP_Address->pos(), QPoint(16, 4));
    const QLineEdit* edits[] = {d.E_IP1, d.E_IP2, d.E_IP3, d.E_IP4};
    const int lefts[] = {35, 91, 147, 203};
    const char* hints[] = {"Insert first byte of IP Address", "Insert second byte of IP Address", "Insert third byte of IP Address",
                           "Insert fourth byte of IP Address"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(edits[i]->geometry().topLeft(), QPoint(lefts[i], 23));
        EXPECT_EQ(edits[i]->width(), 41);
        EXPECT_EQ(edits[i]->toolTip(), QString::fromLatin1(hints[i]));
    }
    EXPECT_EQ(d.Address_Text(), QStringLiteral("192.168.2.205"));
    EXPECT_EQ(QApplication::focusWidget(), d.E_IP1);
    // Tab goes from the top panel to the bottom one; the hidden port panel is passed over.
    QList<QWidget*> order;
    for (int i = 0; i < 7; ++i) {
        order << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QList<QWidget*>{d.E_IP1, d.E_IP2, d.E_IP3, d.E_IP4, d.CB_Update_Options, d.CB_Update_Option_Read_Back,
                                      d.Btn_Cancel}));

    // Last_IP that is not an address leaves the parts as they are.
    d.hide();
    Set_Address(d, "10", "1", "2", "3");
    // 300 cannot be an address byte, so the show leaves the typed parts as they were.
    Last_IP = QStringLiteral("300.1.1.1");
    d.show();
    EXPECT_EQ(d.Address_Text(), QStringLiteral("10.1.2.3"));
}

TEST_F(Boot, TextsAreSetAtEveryShowAndFollowTheFormType)
{
    TFBoot d;
    // Registering the dialog lets Show_Dialog find it below.
    Register_Dialog(Dialog_Id::FBoot, &d);
    Make_Dialog(d, 2);
    d.show();
    // This choice is never used for an update, so it is not remembered; the index read at the next
    // show is 0.
    d.CB_Update_Options->setCurrentIndex(2);
    d.hide();

    // A changed text list reaches the dialog at its next show without a language change call.
    Lang_Texts[784] = QStringLiteral("Aggiorna via USB");
    Lang_Texts[796] = QStringLiteral("Solo firmware");
    Lang_Texts[800] = QStringLiteral("Esegui");
    Lang_Texts[782] = QStringLiteral("Aggiorna via Ethernet");
    Lang_Texts[786] = QStringLiteral("Indirizzo IP");
    Change_Language(); // FBoot is not among the dialogs a language change updates
    // The title is unchanged, which shows Change_Language did not touch FBoot.
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Update Device by USB"));

    // Through the registry, as the main window's Update_Device shows it: the argument is the
    // form type of that show.
    QString title, item, button, ip_label;
    int index = -1;
    bool ip_shown = false;
    // The timer fires inside the event loop that Show_Dialog runs while the dialog is up. The
    // lambda reads the texts and then rejects, which lets Show_Dialog return.
    QTimer::singleShot(0, &d, [&] {
        title = d.windowTitle();
        item = d.CB_Update_Options->itemText(1);
        button = d.Btn_Update->text();
        index = d.CB_Update_Options->currentIndex();
        d.reject();
    });
    Show_Dialog(Dialog_Id::FBoot, 2);
    EXPECT_EQ(title, QStringLiteral("Aggiorna via USB"));
    EXPECT_EQ(item, QStringLiteral("Solo firmware"));
    EXPECT_EQ(button, QStringLiteral("Esegui"));
    EXPECT_EQ(index, 0); // refilled list, nothing stored yet

    QTimer::singleShot(0, &d, [&] {
        title = d.windowTitle();
        ip_label = d.L_IP_Address->text();
        ip_shown = d.P_IP_Address->isVisible() && !d.P_Serial->isVisible();
        d.reject();
    });
    Show_Dialog(Dialog_Id::FBoot, 1);
    // Clearing the registry leaves it no pointer to d once d goes out of scope.
    Clear_Dialogs();
    EXPECT_EQ(d.Form_Type, 1);
    EXPECT_EQ(title, QStringLiteral("Aggiorna via Ethernet"));
    EXPECT_EQ(ip_label, QStringLiteral("Indirizzo IP"));
    EXPECT_TRUE(ip_shown);
}

TEST_F(Boot, OptionTokens)
{
    struct Case {
        int index;
        bool rb;
        QStringList tokens;
    };
    // Four tokens per choice: firmware write, firmware read-back, configuration write,
    // configuration read-back. A part that is not chosen is "NO". For example, index 2 with
    // read-back gives NO NO PW PR.
    const Case cases[] = {
        {0, false, {"FW", "NO", "PW", "NO"}}, {0, true, {"FW", "FR", "PW", "PR"}}, {1, false, {"FW", "NO", "NO", "NO"}},
        {1, true, {"FW", "FR", "NO", "NO"}},  {2, false, {"NO", "NO", "PW", "NO"}}, {2, true, {"NO", "NO", "PW", "PR"}},
    };
    TFBoot d;
    Make_Dialog(d, 2);
    d.show();
    for (const Case& c : cases) {
        EXPECT_EQ(TFBoot::Option_Tokens(c.index, c.rb), c.tokens) << c.index << c.rb;
        d.CB_Update_Options->setCurrentIndex(c.index);
        d.CB_Update_Option_Read_Back->setChecked(c.rb);
        // Update_Options appends the tokens for the dialog's current choices after the list it is
        // given.
        EXPECT_EQ(d.Update_Options({"X"}), QStringList{"X"} + c.tokens);
    }
}

TEST_F(Boot, UsbArgumentsForEveryModelAndOption)
{
    struct Model_Case {
        int model;
        const char* program;
        const char* firmware;
        const char* configuration;
    };
    const Model_Case cases[] = {
        {MODEL_PELMO, "USB_Pelmo_Update.exe", "/simPelmo.sim", "/bin/bank.bin"},
        {MODEL_VENDRA, "USB_Vendra_Update.exe", "/simVendra.sim", "/bin/bank.bin"},
        {MODEL_KALVO, "USB_Kalvo_Update.exe", "/simKalvo.sim", "/bin/"},
        {MODEL_GARVO, "USB_Garvo_Update.exe", "/simGarvo.sim", "/bin/bank.bin"},
    };
    Test_Pty a;
    // The only port linked, so it becomes the current one.
    Add_Port(a, "ttyUSB3");
    for (const Model_Case& c : cases) {
        Device_Model = c.model;
        Write_Stand_In_Updater(env.exe, c.program);
        TFBoot d;
        Make_Dialog(d, 2);
        d.show();
        ASSERT_EQ(d.CB_COM_Port->currentText(), dev + "/ttyUSB3");
        for (int index = 0; index < 3; ++index) {
            for (bool rb : {false, true}) {
                d.CB_Update_Options->setCurrentIndex(index);
                d.CB_Update_Option_Read_Back->setChecked(rb);
                QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
                bool ran = false;
                const QStringList args = Recorded_Arguments(env.exe, c.program, &ran);
                ASSERT_TRUE(ran) << c.program;
                // The expected order is the port, the four tokens, the firmware file under MASTER,
                // and the configuration under the project, which for Kalvo is the bin folder
                // itself.
                const QStringList expected = QStringList{dev + "/ttyUSB3"} + TFBoot::Option_Tokens(index, rb)
                                             + QStringList{env.master + c.firmware, env.project + c.configuration};
                EXPECT_EQ(args, expected) << c.program << " option " << index << " read back " << rb;
                // The click stores the choices that were used in the shared Update_Option_Index
                // and Update_Read_Back.
                EXPECT_EQ(Update_Option_Index, index);
                EXPECT_EQ(Update_Read_Back, rb);
            }
        }
        EXPECT_TRUE(d.isVisible()); // the update does not close the dialog
        // The USB road writes no Ethernet parameter file.
        EXPECT_FALSE(QFile::exists(env.exe + "/Ethernet_Update.xml"));
    }
    EXPECT_TRUE(env.boxes.isEmpty());
}

TEST_F(Boot, UsbRemembersTheChoicesForEveryShow)
{
    // Pelmo, "Firmware" with read-back: FW FR NO NO, and the next show offers them again.
    Test_Pty a;
    Add_Port(a, "ttyUSB0");
    Write_Stand_In_Updater(env.exe, "USB_Pelmo_Update.exe");
    TFBoot d;
    Make_Dialog(d, 2);
    d.show();
    d.CB_Update_Options->setCurrentIndex(1);
    d.CB_Update_Option_Read_Back->setChecked(true);
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    // mid(1, 4) skips the port path and keeps the four tokens.
    EXPECT_EQ(Recorded_Arguments(env.exe, "USB_Pelmo_Update.exe").mid(1, 4), (QStringList{"FW", "FR", "NO", "NO"}));
    d.hide();
    d.show();
    EXPECT_EQ(d.CB_Update_Options->currentIndex(), 1);
    EXPECT_TRUE(d.CB_Update_Option_Read_Back->isChecked());

    // Changed but not used for an update: not remembered.
    d.CB_Update_Options->setCurrentIndex(2);
    d.CB_Update_Option_Read_Back->setChecked(false);
    d.hide();
    d.show();
    EXPECT_EQ(d.CB_Update_Options->currentIndex(), 1);
    EXPECT_TRUE(d.CB_Update_Option_Read_Back->isChecked());

    // The other road's show puts the same choices back.
    d.hide();
    // The same dialog is prepared for the Ethernet road; the model is still the fixture's Pelmo.
    Make_Dialog(d, 1);
    d.show();
    EXPECT_EQ(d.CB_Update_Options->currentIndex(), 1);
    EXPECT_TRUE(d.CB_Update_Option_Read_Back->isChecked());
}

TEST_F(Boot, UsbEmptyPortListStillStartsTheUpdater)
{
    Write_Stand_In_Updater(env.exe, "USB_Garvo_Update.exe");
    Device_Model = MODEL_GARVO;
    // The pseudo-terminal is made but not yet linked, so the port search finds nothing.
    Test_Pty a;
    TFBoot d;
    Make_Dialog(d, 2);
    d.show();
    EXPECT_EQ(d.CB_COM_Port->count(), 0);
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    bool ran = false;
    const QStringList args = Recorded_Arguments(env.exe, "USB_Garvo_Update.exe", &ran);
    ASSERT_TRUE(ran);
    // Seven arguments: one port, four tokens and two files. The port is an empty string because
    // the combo box has no current text.
    ASSERT_EQ(args.size(), 7);
    EXPECT_EQ(args[0], QString());
    // A port plugged in later appears on refresh.
    Add_Port(a, "ttyACM2");
    // The refresh button searches the dev folder again and finds the link added after show.
    QTest::mouseClick(d.Btn_COM_List, Qt::LeftButton);
    EXPECT_EQ(d.CB_COM_Port->currentText(), dev + "/ttyACM2");
}

TEST_F(Boot, UsbMissingUpdaterAndModelsWithoutOne)
{
    Device_Model = MODEL_KALVO;
    TFBoot d;
    Make_Dialog(d, 2);
    d.show();
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].kind, int(Box_Kind::Error));
    EXPECT_TRUE(env.boxes[0].text.contains(env.exe + "/USB_Kalvo_Update.exe")) << env.boxes[0].text.toStdString();
    env.boxes.clear();
    // For these models Update_Program is empty, and a click shows no box.
    for (int model : {MODEL_SULVO, MODEL_QUIBBO, MODEL_COBRIN, MODEL_LUNTAR}) {
        Device_Model = model;
        EXPECT_TRUE(d.Update_Program().isEmpty()) << model;
        QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    }
    EXPECT_TRUE(env.boxes.isEmpty());
}

TEST_F(Boot, DotIsNeverTypedIntoAnAddressPart)
{
    Device_Model = MODEL_COBRIN;
    TFBoot d;
    Make_Dialog(d, 1);
    d.show();
    QApplication::setActiveWindow(&d);
    Set_Address(d, "", "", "", "");
    d.E_IP1->setFocus();
    QTest::keyClicks(d.E_IP1, "10");
    // The key goes to focusWidget because '.' moves the focus, so the widget it reaches changes.
    QTest::keyClick(QApplication::focusWidget(), '.');
    EXPECT_EQ(QApplication::focusWidget(), d.E_IP2);
    QTest::keyClicks(QApplication::focusWidget(), "0");
    QTest::keyClick(QApplication::focusWidget(), '.');
    QTest::keyClicks(QApplication::focusWidget(), "0");
    QTest::keyClick(QApplication::focusWidget(), '.');
    EXPECT_EQ(QApplication::focusWidget(), d.E_IP4);
    // In the last part there is no next part: the dot is dropped and the focus stays, so "9.5"
    // becomes 95.
    QTest::keyClicks(d.E_IP4, "9.5");
    EXPECT_EQ(QApplication::focusWidget(), d.E_IP4);
    EXPECT_EQ(d.Address_Text(), QStringLiteral("10.0.0.95"));
}

TEST_F(Boot, CobrinParameterFileElementByElement)
{
    Device_Model = MODEL_COBRIN;
    TFBoot d;
    Make_Dialog(d, 1);
    d.show();
    Set_Address(d, "10", "0", "0", "9");
    for (int index = 0; index < 3; ++index) {
        for (bool rb : {false, true}) {
            d.CB_Update_Options->setCurrentIndex(index);
            d.CB_Update_Option_Read_Back->setChecked(rb);
            // Compile_XML_Parameter is called directly, so each of the six combinations is checked
            // without a click.
            const Op_Result written = d.Compile_XML_Parameter();
            ASSERT_TRUE(written.ok) << written.error.toStdString();
            EXPECT_EQ(Parameter_File(), Cobrin_File("10.0.0.9", index, rb)) << "option " << index << " read back " << rb;
        }
    }
    // "Configuration": one operation, bank.bin at 0x60000 starting the application.
    d.CB_Update_Options->setCurrentIndex(2);
    ASSERT_TRUE(d.Compile_XML_Parameter().ok);
    const QStringList lines = Parameter_File();
    // Counts the Operation elements themselves, not their children.
    EXPECT_EQ(lines.filter(QRegularExpression("/Operation$")).size(), 1);
    EXPECT_TRUE(lines.contains("Ethernet_Update/Operations/Operation/Ope_FileName=" + env.project + "/bin/bank.bin"));
    EXPECT_TRUE(lines.filter("ESP32").isEmpty());
    EXPECT_TRUE(lines.filter("WID").isEmpty());
}

TEST_F(Boot, CobrinUnusableAddressIsAnError)
{
    Device_Model = MODEL_COBRIN;
    Write_Stand_In_Updater(env.exe, "Ethernet_Update.exe");
    TFBoot d;
    Make_Dialog(d, 1);
    d.show();
    // Three refused shapes: a part that is not a number, an empty part, and a part over 255.
    for (const auto& parts : {QStringList{"1", "2", "3", "x"}, QStringList{"1", "", "3", "4"}, QStringList{"256", "0", "0", "1"}}) {
        Set_Address(d, parts[0], parts[1], parts[2], parts[3]);
        env.boxes.clear();
        QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
        EXPECT_EQ(d.ping_res, 0);
        ASSERT_EQ(env.boxes.size(), 1);
        EXPECT_EQ(env.boxes[0].kind, int(Box_Kind::Error));
        EXPECT_EQ(env.boxes[0].text, QStringLiteral("Error!!! Check the Ip Address"));
    }
    // ran starts true, so false can only come from Recorded_Arguments finding no record.
    bool ran = true;
    Recorded_Arguments(env.exe, "Ethernet_Update.exe", &ran);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(QFile::exists(env.exe + "/Ethernet_Update.xml"));
}

TEST_F(Boot, CobrinLoopbackAnswersAndTheUpdaterStarts)
{
    QString why;
    // Skipped where ICMP echo sockets are not allowed; the reason comes from Icmp_Available.
    if (!Icmp_Available(&why))
        GTEST_SKIP() << "no ICMP echo on loopback: " << why.toStdString();
    Device_Model = MODEL_COBRIN;
    Write_Stand_In_Updater(env.exe, "Ethernet_Update.exe");
    // Last_IP differs from the typed address, so the check below shows the Ethernet road does not
    // store the address.
    Last_IP = QStringLiteral("192.168.2.205");
    TFBoot d;
    Make_Dialog(d, 1);
    d.show();
    Set_Address(d, "127", "0", "0", "1");
    d.CB_Update_Options->setCurrentIndex(1);
    d.CB_Update_Option_Read_Back->setChecked(true);
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    // A ping that is answered ends the wait well under two seconds.
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(d.ping_res, 1);
    EXPECT_TRUE(env.boxes.isEmpty());
    bool ran = false;
    // The Ethernet updater is started without arguments; the parameter file checked next holds its
    // settings.
    EXPECT_TRUE(Recorded_Arguments(env.exe, "Ethernet_Update.exe", &ran).isEmpty());
    EXPECT_TRUE(ran);
    EXPECT_EQ(Parameter_File(), Cobrin_File("127.0.0.1", 1, true));
    EXPECT_TRUE(d.Btn_Update->isEnabled());
    EXPECT_TRUE(d.Btn_Cancel->isEnabled());
    EXPECT_TRUE(d.isVisible());
    // The Ethernet road changes neither the address setting nor the remembered choices.
    EXPECT_EQ(Last_IP, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(Update_Option_Index, 0);
    EXPECT_FALSE(Update_Read_Back);
    d.hide();
    d.show();
    EXPECT_EQ(d.CB_Update_Options->currentIndex(), 0);
    EXPECT_FALSE(d.CB_Update_Option_Read_Back->isChecked());

    // A parameter file that cannot be written stops the update with its reason.
    QFile::remove(env.exe + "/Ethernet_Update.xml");
    // A folder with the file's name makes writing the parameter file fail.
    ASSERT_TRUE(QDir().mkpath(env.exe + "/Ethernet_Update.xml"));
    Set_Address(d, "127", "0", "0", "1");
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].kind, int(Box_Kind::Error));
    EXPECT_FALSE(env.boxes[0].text.isEmpty());
    // The failed write stops the update before the updater runs.
    Recorded_Arguments(env.exe, "Ethernet_Update.exe", &ran);
    EXPECT_FALSE(ran);
}

TEST_F(Boot, CobrinSilentDeviceIsNotFoundAndTheDialogStaysLocked)
{
    QString why;
    if (!Icmp_Available(&why))
        GTEST_SKIP() << "no ICMP echo on loopback: " << why.toStdString();
    Device_Model = MODEL_COBRIN;
    Write_Stand_In_Updater(env.exe, "Ethernet_Update.exe");
    TFBoot d;
    Make_Dialog(d, 1);
    d.show();
    Set_Address(d, "127", "0", "0", "1");
    why.clear();
    bool checked = false;
    qint64 took = 0;
    const bool ran_in_namespace = Run_In_Private_Network(true, [&] {
        // Halfway through the ping the update and cancel buttons are disabled, and Esc, the
        // close box or another click leave the dialog as it is.
        QTimer::singleShot(300, &d, [&] {
            checked = true;
            EXPECT_TRUE(d.Ping_Running());
            EXPECT_FALSE(d.Btn_Update->isEnabled());
            EXPECT_FALSE(d.Btn_Cancel->isEnabled());
            QTest::keyClick(&d, Qt::Key_Escape);
            d.close();
            // The slot is called directly to show that a second click during the ping starts
            // nothing.
            d.Btn_UpdateClick();
            EXPECT_TRUE(d.isVisible());
        });
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
        took = t.elapsed();
    }, &why);
    // The skip comes after the attempt: when the namespace could not be made, body never ran.
    if (!ran_in_namespace)
        GTEST_SKIP() << "no private network namespace: " << why.toStdString();
    EXPECT_TRUE(checked);
    // The click returns only after the ping has given up, no sooner than 4.9 s and well before 7
    // s.
    EXPECT_GE(took, 4900);
    EXPECT_LT(took, 7000);
    EXPECT_EQ(d.ping_res, 2);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].kind, int(Box_Kind::Warning));
    EXPECT_EQ(env.boxes[0].text, QStringLiteral("Device Not Found!"));
    EXPECT_TRUE(d.Btn_Update->isEnabled());
    EXPECT_TRUE(d.Btn_Cancel->isEnabled());
    EXPECT_TRUE(d.isVisible());
    bool ran = true;
    Recorded_Arguments(env.exe, "Ethernet_Update.exe", &ran);
    EXPECT_FALSE(ran);
    // A device that is not found leaves no parameter file behind.
    EXPECT_FALSE(QFile::exists(env.exe + "/Ethernet_Update.xml"));
}
