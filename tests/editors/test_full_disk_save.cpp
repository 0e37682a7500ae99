// A grid editor and the general parameters saving onto a full disk: OK shows the file's name
// and the system's reason, worded alike, the dialog stays open and the file keeps its old
// content.
#include "editors/modbus_tcp/modbus_tcp_editors.h"
#include "editors/pargen/UParGen.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "tests/support/full_disk.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QPushButton>

namespace {

// A project of a model in the full disk's folder, the texts of the message boxes recorded.
class FullDiskSave : public ::testing::Test {
protected:
    void TearDown() override
    {
        Set_Message_Hook(nullptr);
        Reset_Shared_State();
    }
    void Open(int model)
    {
        Reset_Shared_State();
        Build_English_Texts();
        Device_Model = model;
        Project_Folder = disk.Folder();
        Set_Files();
        Record_Message_Texts(boxes);
    }
    // OK on the full disk: one box names the file and the system's reason, the dialog stays
    // open and the file keeps its old content.
    void Expect_Refused(QDialog& d, QAbstractButton* ok, const QString& file, const QByteArray& old_content)
    {
        disk.Fill();
        ok->click();
        disk.Unfill();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "The file \"" + file + "\" could not be written: " + disk.Reason());
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(disk.Get(file), old_content);
    }

    Full_Disk disk;
    std::vector<QString> boxes;
};

TEST_F(FullDiskSave, GridEditorKeepsTheOldTableAndStaysOpen)
{
    Open(MODEL_DASKEL);
    const QByteArray old_table = "<ModbusWriteRequest/>";
    disk.Put("Modbus_Write_Req.xml", old_table);

    TFModbusWriteRequest d;
    d.show();
    QApplication::processEvents();
    const QStringList row = {"10.0.0.1", "502", "1", "Holding Register", "0", "10", "100", "N", "3", "0", "", "N", "pump"};
    for (int c = 0; c < row.size(); ++c)
        d.sga->Set_Cell(c + 1, 1, row[c]);
    ASSERT_NO_FATAL_FAILURE(Expect_Refused(d, d.Btn_OK, "Modbus_Write_Req.xml", old_table));

    // With room again the same OK saves and closes.
    boxes.clear();
    d.Btn_OK->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(disk.Get("Modbus_Write_Req.xml").contains("pump"));
}

TEST_F(FullDiskSave, GeneralParametersNameTheFileAsEveryDialogDoes)
{
    Open(MODEL_PELMO);
    const QByteArray old_file = "<Par_Gen>\n  <J1939_BAUDRATE>3</J1939_BAUDRATE>\n  <J1939_TIMEOUT>77</J1939_TIMEOUT>\n"
                                "  <MODBUS_SLAVE_IDDEVICE>12</MODBUS_SLAVE_IDDEVICE>\n</Par_Gen><!--SW_VERSION = 1.0-->\n";
    disk.Put("ParGen.xml", old_file);

    TFParGen d;
    d.show();
    QApplication::processEvents();
    ASSERT_TRUE(boxes.empty()) << boxes.front().toStdString();
    Expect_Refused(d, d.findChild<QPushButton*>(QStringLiteral("Btn_OK")), "ParGen.xml", old_file);
}

} // namespace
