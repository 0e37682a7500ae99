/*
 * Checks the serial update dialog in the same way as the CAN one: the port list on page 1, the
 * option boxes and Btn_Update on page 2, and the arguments the recorder program sees. The fixture
 * starts on the Luntar model; Heskar and a model without a serial updater are set inside their
 * tests. There is no bit rate list here, and the Luntar program gets two fixed tokens after the
 * box tokens, which Heskar does not.
 */
#include "update/UBootSer.h"

#include "state/ULanguage.h"
#include "state/UComon.h"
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
struct Boot_Ser : Port_Dialog_Test<MODEL_LUNTAR> {};
} // namespace

TEST_F(Boot_Ser, LayoutAndTextsAtCreation)
{
    TFBootSer d;
    d.Ensure_Built(); // as at its first show
    EXPECT_EQ(d.objectName(), QStringLiteral("FBootSer"));
    EXPECT_EQ(d.size(), QSize(350, 233));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Update Device by Serial"));
    EXPECT_EQ(d.L_Steps1->text(), QStringLiteral("Follow these steps to update from RS232:"));
    EXPECT_EQ(d.L_Steps4->text(), QStringLiteral("3 - Select the COM Port for the Update"));
    EXPECT_EQ(d.Btn_COM_List->toolTip(), QStringLiteral("Update COM Ports List"));
    EXPECT_EQ(d.CB_Read_Conf->text(), QStringLiteral("Read Configuration After Write"));
    EXPECT_EQ(d.Btn_Update->text(), QStringLiteral("Execute Update Firmware"));
    EXPECT_EQ(d.CB_Com->pos(), QPoint(54, 151));
    EXPECT_EQ(d.Btn_COM_List->pos(), QPoint(209, 148));
    EXPECT_EQ(d.CB_Read_Firm->pos(), QPoint(56, 119));
    EXPECT_EQ(d.Btn_Update->x(), 16);
    // All four boxes start ticked, as in the CAN dialog.
    for (QCheckBox* b : {d.CB_Firmware, d.CB_Read_Firm, d.CB_Conf, d.CB_Read_Conf})
        EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(d.CB_Com->isEditable());
}

TEST_F(Boot_Ser, NoPortMeansNoNextPage)
{
    TFBootSer d;
    Make_Dialog(d);
    d.show();
    EXPECT_EQ(d.CB_Com->count(), 0);
    EXPECT_TRUE(d.CB_Com->currentText().isEmpty());
    // Next with no port shows exactly one error box and stays on page 1.
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].kind, int(Box_Kind::Error));
    EXPECT_EQ(env.boxes[0].text, QStringLiteral("Error! Select the COM port to use for the Update"));
    EXPECT_TRUE(d.Btn_Next->isVisible());
    EXPECT_FALSE(d.Btn_Update->isVisible());
}

// Refresh puts the selection on index 0 even though ttyUSB1 was selected before, and a removed
// device file drops out of the list at the next show.
TEST_F(Boot_Ser, PortListAtShowAndRefresh)
{
    Test_Pty a, b;
    Add_Port(a, "ttyUSB1");
    TFBootSer d;
    Make_Dialog(d);
    d.show();
    ASSERT_EQ(d.CB_Com->count(), 1);
    EXPECT_EQ(d.CB_Com->currentText(), dev + "/ttyUSB1");
    Add_Port(b, "ttyUSB0");
    QTest::mouseClick(d.Btn_COM_List, Qt::LeftButton);
    ASSERT_EQ(d.CB_Com->count(), 2);
    EXPECT_EQ(d.CB_Com->currentIndex(), 0);
    EXPECT_EQ(d.CB_Com->currentText(), dev + "/ttyUSB0");
    // A port that went away is gone at the next show.
    QFile::remove(dev + "/ttyUSB0");
    d.hide();
    d.show();
    EXPECT_EQ(d.CB_Com->count(), 1);
}

// Page 1 shows the steps and hides the boxes, and Next swaps the two sets; box ticks outlive hide
// and show while the page goes back to 1.
TEST_F(Boot_Ser, PagesAndBoxesKeepTheirState)
{
    Test_Pty a;
    Add_Port(a, "ttyACM0");
    TFBootSer d;
    Make_Dialog(d);
    d.show();
    EXPECT_TRUE(d.L_Steps5->isVisible());
    EXPECT_FALSE(d.CB_Firmware->isVisible());
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    EXPECT_TRUE(env.boxes.isEmpty());
    EXPECT_FALSE(d.CB_Com->isVisible());
    EXPECT_FALSE(d.Btn_Cancel->isVisible());
    EXPECT_FALSE(d.Btn_Next->isVisible());
    EXPECT_TRUE(d.CB_Firmware->isVisible());
    EXPECT_TRUE(d.Btn_Update->isVisible());
    d.CB_Read_Firm->setChecked(false);
    d.hide();
    d.show();
    EXPECT_TRUE(d.Btn_Next->isVisible()); // page 1 again
    EXPECT_FALSE(d.CB_Read_Firm->isChecked());
    EXPECT_TRUE(d.CB_Firmware->isChecked());
}

// Each of the 16 masks maps bits 0 to 3 to FW, FR, PW and PR (NO when clear); the Luntar program
// also gets PG and LP, the firmware under env.master and the bin folder under env.project.
TEST_F(Boot_Ser, LuntarArgumentsForEveryBoxCombination)
{
    Test_Pty a;
    Add_Port(a, "ttyUSB0");
    Write_Stand_In_Updater(env.exe, "Ser_Luntar_Update");
    TFBootSer d;
    Make_Dialog(d);
    d.show();
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    for (int mask = 0; mask < 16; ++mask) {
        Set_Option_Boxes(d, mask);
        QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
        bool ran = false;
        const QStringList args = Recorded_Arguments(env.exe, "Ser_Luntar_Update", &ran);
        ASSERT_TRUE(ran) << mask;
        // For example mask 10 gives NO FR NO PR.
        const QStringList expected{
            dev + "/ttyUSB0",
            mask & 1 ? "FW" : "NO",
            mask & 2 ? "FR" : "NO",
            mask & 4 ? "PW" : "NO",
            mask & 8 ? "PR" : "NO",
            "PG",
            "LP",
            env.master + "/simLuntar.sim",
            env.project + "/bin/",
        };
        EXPECT_EQ(args, expected) << "boxes " << mask;
    }
    EXPECT_TRUE(env.boxes.isEmpty());
    EXPECT_TRUE(d.Btn_Update->isVisible()); // the dialog stays on page 2
    EXPECT_TRUE(d.isVisible());
}

TEST_F(Boot_Ser, HeskarArguments)
{
    Device_Model = MODEL_HESKAR;
    Test_Pty a;
    Add_Port(a, "ttyS4");
    // ttyS4 gets a type file beside it before the dialog shows; the expected port argument
    // requires that it ends up as the selection.
    ASSERT_TRUE(Write_Test_File(env.dir.filePath("sys/ttyS4/type"), "4\n"));
    Write_Stand_In_Updater(env.exe, "Ser_Heskar_Update.exe");
    TFBootSer d;
    Make_Dialog(d);
    d.show();
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    // Three masks: all ticked, none ticked, and 6, which gives NO FR PW NO.
    for (int mask : {15, 0, 2 | 4}) {
        Set_Option_Boxes(d, mask);
        QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
        const QStringList expected{
            dev + "/ttyS4",         mask & 1 ? "FW" : "NO", mask & 2 ? "FR" : "NO", mask & 4 ? "PW" : "NO",
            mask & 8 ? "PR" : "NO", env.master + "/simHeskar.sim", env.project + "/bin/",
        };
        EXPECT_EQ(Recorded_Arguments(env.exe, "Ser_Heskar_Update.exe"), expected) << mask;
    }
}

// No program was written, so the click must report one error containing the Luntar updater path
// and keep the dialog shown.
TEST_F(Boot_Ser, MissingUpdaterIsReportedWithItsPath)
{
    Test_Pty a;
    Add_Port(a, "ttyUSB0");
    TFBootSer d;
    Make_Dialog(d);
    d.show();
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].kind, int(Box_Kind::Error));
    EXPECT_TRUE(env.boxes[0].text.contains(env.exe + "/Ser_Luntar_Update")) << env.boxes[0].text.toStdString();
    EXPECT_TRUE(d.isVisible());
}

// Brelix gets no serial updater: even with the Luntar program present it is not run and no box is
// shown.
TEST_F(Boot_Ser, OtherModelsStartNothing)
{
    Device_Model = MODEL_BRELIX;
    Test_Pty a;
    Add_Port(a, "ttyUSB0");
    Write_Stand_In_Updater(env.exe, "Ser_Luntar_Update");
    TFBootSer d;
    Make_Dialog(d);
    d.show();
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    // ran starts true so that only the recorder can clear it, which makes the false result
    // meaningful.
    bool ran = true;
    Recorded_Arguments(env.exe, "Ser_Luntar_Update", &ran);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(env.boxes.isEmpty());
}
