// A grid editor and the general parameters saving onto a full disk: OK shows the file's name
// and the system's reason, worded alike, the dialog stays open and the file keeps its old
// content.
#include "editors/modbus_tcp/modbus_tcp_editors.h"
#include "editors/pargen/UParGen.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "tests/support/full_disk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

namespace {

TEST(FullDiskSave, GridEditorKeepsTheOldTableAndStaysOpen)
{
    Full_Disk disk;
    Reset_Shared_State();
    Build_English_Texts();
    Device_Model = MODEL_DASKEL;
    Project_Folder = disk.Folder();
    Set_Files();
    std::vector<QString> boxes;
    Set_Message_Hook([&](Box_Kind, const QString& text, const QString&) {
        boxes.push_back(text);
        return true;
    });
    const QByteArray old_table = "<ModbusWriteRequest/>";
    disk.Put("Modbus_Write_Req.xml", old_table);

    TFModbusWriteRequest d;
    d.show();
    QApplication::processEvents();
    const QStringList row = {"10.0.0.1", "502", "1", "Holding Register", "0", "10", "100", "N", "3", "0", "", "N", "pump"};
    for (int c = 0; c < row.size(); ++c)
        d.sga->Set_Cell(c + 1, 1, row[c]);
    disk.Fill();
    d.Btn_OK->click();
    disk.Unfill();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The file \"Modbus_Write_Req.xml\" could not be written: " + disk.Reason());
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(disk.Get("Modbus_Write_Req.xml"), old_table);

    // With room again the same OK saves and closes.
    boxes.clear();
    d.Btn_OK->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(disk.Get("Modbus_Write_Req.xml").contains("pump"));
    Set_Message_Hook(nullptr);
    Reset_Shared_State();
}

TEST(FullDiskSave, GeneralParametersNameTheFileAsEveryDialogDoes)
{
    Full_Disk disk;
    Reset_Shared_State();
    Build_English_Texts();
    Device_Model = MODEL_PELMO;
    Project_Folder = disk.Folder();
    Set_Files();
    std::vector<QString> boxes;
    Set_Message_Hook([&](Box_Kind, const QString& text, const QString&) {
        boxes.push_back(text);
        return true;
    });
    const QByteArray old_file = "<Par_Gen>\n  <J1939_BAUDRATE>3</J1939_BAUDRATE>\n  <J1939_TIMEOUT>77</J1939_TIMEOUT>\n"
                                "  <MODBUS_SLAVE_IDDEVICE>12</MODBUS_SLAVE_IDDEVICE>\n</Par_Gen><!--SW_VERSION = 1.0-->\n";
    disk.Put("ParGen.xml", old_file);

    TFParGen d;
    d.show();
    QApplication::processEvents();
    ASSERT_TRUE(boxes.empty()) << boxes.front().toStdString();
    disk.Fill();
    d.findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
    disk.Unfill();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The file \"ParGen.xml\" could not be written: " + disk.Reason());
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(disk.Get("ParGen.xml"), old_file);
    Set_Message_Hook(nullptr);
    Reset_Shared_State();
}

} // namespace
