/*
 * Drives the CAN bus update dialog through its two pages with Qt Test clicks and checks what it
 * shows and what it hands to the external updater. Each test builds a TFBootCAN on the
 * Port_Dialog_Test fixture, whose env collects message boxes and holds the folders the expected
 * arguments are built from. Ports are made with Add_Port under dev before a show or a list
 * refresh. A program written with Write_Stand_In_Updater records its arguments, and
 * Recorded_Arguments reads them back. Page 1 takes port and bit rate, Next leads to page 2 with
 * the option boxes, and Btn_Update starts the program.
 */
#include "update/UBootCAN.h"

#include "state/ULanguage.h"
#include "state/UComon.h"
#include "forms/dialog_registry.h"
#include "forms/message_box.h"
#include "tests/support/test_files.h"
#include "tests/update/support/update_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// The template argument is the model these tests run with unless a test assigns Device_Model
// itself.
struct Boot_CAN : Port_Dialog_Test<MODEL_PELMO> {};
} // namespace

TEST_F(Boot_CAN, LayoutAndTextsAtCreation)
{
    TFBootCAN d;
    d.Ensure_Built(); // as at its first show
    EXPECT_EQ(d.objectName(), QStringLiteral("FBootCAN"));
    // Geometry is compared as exact numbers, so moving any widget in the dialog's build code
    // breaks these checks.
    EXPECT_EQ(d.size(), QSize(350, 233));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Update Device by CAN Bus"));
    EXPECT_EQ(d.L_SW_Desc->text(), QStringLiteral("Update Device Using the CAN Bus"));
    EXPECT_EQ(d.L_COM_List->text(), QStringLiteral("Select the COM port of USB to CAN Converter"));
    EXPECT_EQ(d.L_Baud->text(), QStringLiteral("Select the BaudRate of CAN "));
    EXPECT_EQ(d.Btn_COM_List->toolTip(), QStringLiteral("Update COM Ports List"));
    EXPECT_EQ(d.CB_Read_Firm->text(), QStringLiteral("Read Firmware After Write"));
    EXPECT_EQ(d.CB_Read_Conf->text(), QStringLiteral("Read Configuration After Write"));
    EXPECT_EQ(d.Btn_Cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(d.Btn_Next->text(), QStringLiteral("Next"));
    EXPECT_EQ(d.Btn_Update->text(), QStringLiteral("Execute Update Firmware"));
    EXPECT_EQ(d.L_COM_List->pos(), QPoint(16, 75));
    EXPECT_EQ(d.CB_Com->pos(), QPoint(36, 97));
    EXPECT_EQ(d.Btn_COM_List->pos(), QPoint(191, 94));
    EXPECT_EQ(d.L_Baud->pos(), QPoint(16, 136));
    EXPECT_EQ(d.CB_CAN_Search->pos(), QPoint(36, 158));
    EXPECT_EQ(d.CB_Read_Firm->pos(), QPoint(56, 119));
    EXPECT_EQ(d.CB_Read_Conf->pos(), QPoint(56, 165));
    EXPECT_EQ(d.Btn_Update->x(), 16);
    EXPECT_FALSE(d.CB_Com->isEditable());
    EXPECT_FALSE(d.CB_CAN_Search->isEditable());
    // Item 0 is the search entry and items 1 to 11 are bit rates in ascending order; the list
    // index, not the rate value, is what later reaches the updater (index 9 is 500000).
    const QStringList rates{"Search Baudrate", "5000",   "10000",  "20000",  "50000",  "62500",
                            "100000",          "125000", "250000", "500000", "800000", "1000000"};
    ASSERT_EQ(d.CB_CAN_Search->count(), rates.size());
    for (int i = 0; i < rates.size(); ++i)
        EXPECT_EQ(d.CB_CAN_Search->itemText(i), rates[i]);
    EXPECT_EQ(d.CB_CAN_Search->currentIndex(), 0);
    // All four option boxes start ticked, which is why the default run passes FW FR PW PR.
    for (QCheckBox* b : {d.CB_Firmware, d.CB_Read_Firm, d.CB_Conf, d.CB_Read_Conf})
        EXPECT_TRUE(b->isChecked());
}

// With no port under dev the combo is empty, and Next must refuse with exactly one error box and
// leave page 1 in place.
TEST_F(Boot_CAN, NoPortMeansNoNextPage)
{
    TFBootCAN d;
    Make_Dialog(d);
    d.show();
    EXPECT_EQ(d.L_SW_Desc->text(), QStringLiteral("Update Device Using the CAN Bus"));
    EXPECT_EQ(d.CB_Com->count(), 0);
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].kind, int(Box_Kind::Error));
    EXPECT_EQ(env.boxes[0].text, QStringLiteral("Error! Select the COM port to use for the Update"));
    EXPECT_TRUE(d.Btn_Next->isVisible());
    EXPECT_TRUE(d.CB_CAN_Search->isVisible());
    EXPECT_FALSE(d.Btn_Update->isVisible());
}

// Checks that showing lists the ports, that the refresh button reads them again, and that the
// chosen bit rate and box states survive hide and show while the page and the port list are reset.
TEST_F(Boot_CAN, PortListPagesAndKeptChoices)
{
    Test_Pty a, b;
    Add_Port(a, "ttyUSB1");
    TFBootCAN d;
    Make_Dialog(d);
    d.show();
    ASSERT_EQ(d.CB_Com->count(), 1);
    EXPECT_EQ(d.CB_Com->currentText(), dev + "/ttyUSB1");
    Add_Port(b, "ttyUSB0");
    QTest::mouseClick(d.Btn_COM_List, Qt::LeftButton);
    ASSERT_EQ(d.CB_Com->count(), 2);
    // After the refresh the selection is ttyUSB0, the entry expected at the top, not the ttyUSB1
    // that was selected before.
    EXPECT_EQ(d.CB_Com->currentText(), dev + "/ttyUSB0");

    // Index 9 is the 500000 item of the list checked in the layout test.
    d.CB_CAN_Search->setCurrentIndex(9);
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    EXPECT_TRUE(env.boxes.isEmpty());
    for (QWidget* w : std::initializer_list<QWidget*>{d.L_COM_List, d.CB_Com, d.Btn_COM_List, d.L_Baud, d.CB_CAN_Search, d.Btn_Cancel, d.Btn_Next})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{d.L_Options, d.CB_Firmware, d.CB_Read_Firm, d.CB_Conf, d.CB_Read_Conf, d.Btn_Update})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // Unticking one box here is what the check after the next show looks for.
    d.CB_Conf->setChecked(false);

    // The next show: page 1, the port list read anew, bit rate and boxes as they were left.
    QFile::remove(dev + "/ttyUSB0");
    d.hide();
    d.show();
    EXPECT_TRUE(d.Btn_Next->isVisible());
    EXPECT_FALSE(d.Btn_Update->isVisible());
    EXPECT_EQ(d.CB_Com->count(), 1);
    EXPECT_EQ(d.CB_CAN_Search->currentIndex(), 9);
    EXPECT_FALSE(d.CB_Conf->isChecked());
    EXPECT_TRUE(d.CB_Firmware->isChecked());
}

TEST_F(Boot_CAN, LanguageChangeResetsTheBitRate)
{
    TFBootCAN d;
    d.Ensure_Built(); // shown before
    Register_Dialog(Dialog_Id::FBootCAN, &d);
    d.CB_CAN_Search->setCurrentIndex(8);
    // Only these two entries change; the assertions below expect them as the first rate item and
    // as the window title, while the selection falls back to 0 and the list keeps all 12 items.
    Lang_Texts[168] = QStringLiteral("Baudrate suchen");
    Lang_Texts[163] = QStringLiteral("Update ueber CAN");
    Change_Language();
    Clear_Dialogs();
    EXPECT_EQ(d.CB_CAN_Search->currentIndex(), 0);
    EXPECT_EQ(d.CB_CAN_Search->count(), 12);
    EXPECT_EQ(d.CB_CAN_Search->currentText(), QStringLiteral("Baudrate suchen"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Update ueber CAN"));
}

// Runs all 16 combinations of the four boxes for each model on one port and compares the full
// argument list the recorder saw.
TEST_F(Boot_CAN, ArgumentsForEveryModelBitRateAndBoxes)
{
    struct Model_Case {
        int model;
        const char* program;
        const char* firmware;
        const char* configuration;
    };
    const Model_Case cases[] = {
        {MODEL_PELMO, "CAN_Pelmo_Update.exe", "/simPelmo.sim", "/bin/bank.bin"},
        {MODEL_VENDRA, "CAN_Vendra_Update.exe", "/simVendra.sim", "/bin/bank.bin"},
        {MODEL_KALVO, "CAN_Kalvo_Update.exe", "/simKalvo.sim", "/bin/"},
        {MODEL_GARVO, "CAN_Garvo_Update.exe", "/simGarvo.sim", "/bin/bank.bin"},
        {MODEL_SULVO, "CAN_Sulvo_Update.exe", "/simSulvo.sim", "/bin/bank.bin"},
        {MODEL_QUIBBO, "CAN_Quibbo_Update.exe", "/simQuibbo.sim", "/bin/bank.bin"},
    };
    Test_Pty a;
    Add_Port(a, "ttyACM0");
    for (const Model_Case& c : cases) {
        Device_Model = c.model;
        // Each model starts a program under its own name, so that program is written before the
        // dialog is made.
        Write_Stand_In_Updater(env.exe, c.program);
        TFBootCAN d;
        Make_Dialog(d);
        d.show();
        QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
        ASSERT_TRUE(d.Btn_Update->isVisible());
        // Bit 0 of mask maps to FW, bit 1 to FR, bit 2 to PW and bit 3 to PR, with NO for an
        // unticked box; mask 5 gives FW NO PW NO.
        for (int mask = 0; mask < 16; ++mask) {
            Set_Option_Boxes(d, mask);
            // 5 and 12 share no factor, so masks 0 to 11 hit twelve different indices for any
            // model value, and masks 12 to 15 repeat the indices of masks 0 to 3.
            const int rate = (mask * 5 + c.model) % 12; // every bit rate item comes up
            d.CB_CAN_Search->setCurrentIndex(rate);
            QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
            bool ran = false;
            const QStringList args = Recorded_Arguments(env.exe, c.program, &ran);
            ASSERT_TRUE(ran) << c.program;
            // Order: port path, rate index as a number, the four box tokens, then the firmware
            // file under env.master and the per-model configuration path under env.project.
            const QStringList expected{
                dev + "/ttyACM0",       QString::number(rate),  mask & 1 ? "FW" : "NO",
                mask & 2 ? "FR" : "NO", mask & 4 ? "PW" : "NO", mask & 8 ? "PR" : "NO",
                env.master + c.firmware, env.project + c.configuration,
            };
            EXPECT_EQ(args, expected) << c.program << " boxes " << mask;
        }
        EXPECT_TRUE(d.Btn_Update->isVisible()); // the dialog stays on page 2
        EXPECT_TRUE(d.isVisible());
    }
    EXPECT_TRUE(env.boxes.isEmpty());
}

TEST_F(Boot_CAN, DefaultBitRateAsksTheUpdaterToSearch)
{
    // Pelmo on the first port, all boxes ticked, default list item: index 0.
    Test_Pty a;
    Add_Port(a, "ttyUSB0");
    Write_Stand_In_Updater(env.exe, "CAN_Pelmo_Update.exe");
    TFBootCAN d;
    Make_Dialog(d);
    d.show();
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    // With index 0 left selected the updater gets 0 as its rate argument, the search item rather
    // than a bit rate.
    EXPECT_EQ(Recorded_Arguments(env.exe, "CAN_Pelmo_Update.exe"),
              (QStringList{dev + "/ttyUSB0", "0", "FW", "FR", "PW", "PR", env.master + "/simPelmo.sim", env.project + "/bin/bank.bin"}));
}

// A missing program gives one error box naming its full path under env.exe and leaves the dialog
// open; for the three models at the end Update_Program is empty, so clicking starts nothing and
// shows no box.
TEST_F(Boot_CAN, MissingUpdaterIsReportedAndOtherModelsStartNothing)
{
    Device_Model = MODEL_VENDRA;
    Test_Pty a;
    Add_Port(a, "ttyUSB0");
    TFBootCAN d;
    Make_Dialog(d);
    d.show();
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].kind, int(Box_Kind::Error));
    EXPECT_TRUE(env.boxes[0].text.contains(env.exe + "/CAN_Vendra_Update.exe")) << env.boxes[0].text.toStdString();
    EXPECT_TRUE(d.isVisible());

    env.boxes.clear();
    for (int model : {MODEL_LUNTAR, MODEL_COBRIN, MODEL_BRELIX}) {
        Device_Model = model;
        EXPECT_TRUE(d.Update_Program().isEmpty());
        QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    }
    EXPECT_TRUE(env.boxes.isEmpty());
}
