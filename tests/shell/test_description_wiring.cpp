// The description writers through the real main window with the app's dialogs and commands:
// the EDS and GSD buttons write their files, the PROFIBUS check stops a Sulvo update with its
// message, and the two raw CAN frame dialogs are created and registered.

#include "main_window_fixture.h"

#include "descriptions/description_commands.h"
#include "editors/can/can_editors.h"
#include "shell/app/app_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

class Description_Wiring : public Main_Window_Test {
protected:
    std::vector<QString> steps;
    void SetUp() override
    {
        Main_Window_Test::SetUp();
        Set_Bank_Steps(
            [this] {
                steps.push_back("Compile");
                return Op_Result::Success();
            },
            [this] {
                steps.push_back("Save");
                return Op_Result::Success();
            });
    }
    void TearDown() override
    {
        Set_Save_File_Hook(nullptr);
        Set_Bank_Steps(nullptr, nullptr);
        Main_Window_Test::TearDown();
    }
    void Open_Project(const QMap<QString, QString>& files)
    {
        Project_Name = QStringLiteral("P");
        Project_Folder = Write_Project_Folder(Projects_Folder + QStringLiteral("/P"), files);
        Set_Files();
    }
};

TEST_F(Description_Wiring, EdsButtonWritesTheChosenFile)
{
    Device_Model = MODEL_VENDRA;
    auto w = Start();
    Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
    Open_Project({{"CANopen_RPDO.xml", "<Define_RPDO><row COB-ID=\"0x201\" Dimension=\"8\"/></Define_RPDO>"}});
    const QString path = Project_Folder + "/device.eds";
    Set_Save_File_Hook([&](const Save_File_Request& r) {
        EXPECT_EQ(r.folder, Project_Folder);
        return path;
    });
    w->Btn_CANopen_EDSFile->click();
    EXPECT_TRUE(boxes.empty());
    const QByteArray eds = Read_Test_File(path);
    EXPECT_TRUE(eds.contains("\r\nNrOfRXPDO=1\r\n")) << eds.left(200).constData();
    EXPECT_TRUE(eds.contains("[1400sub1]\r\nParameterName=COB-ID\r\nObjectType=0x07\r\nDataType=0x0007\r\nAccessType=rw\r\n"
                             "DefaultValue=0x00000201\r\n"));

    // A COB-ID the writer refuses: its message in an error box, the file left as it was.
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::CANopen_RPDO),
                                "<Define_RPDO><row COB-ID=\"0x1FFFFFFF\" Dimension=\"8\"/></Define_RPDO>"));
    w->Btn_CANopen_EDSFile->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, Box_Kind::Error);
    EXPECT_EQ(boxes[0].second, "Error in row 1 of CANopen_RPDO.xml: COB-ID \"0x1FFFFFFF\" must be between 0x000 and 0x7FF. "
                               "The EDS file was not written.");
    EXPECT_EQ(Read_Test_File(path), eds);
}

TEST_F(Description_Wiring, SulvoCheckAndGsdButton)
{
    Device_Model = MODEL_SULVO;
    auto w = Start();
    Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
    QString rx = "<ReceiveNMEA2000>", tx = "<TransmitNMEA2000>";
    for (int i = 0; i < 30; ++i) {
        rx += "<row PGN=\"1\" TransportProtocol=\"N\" NumBytes=\"8\"/>";
        tx += "<row PGN=\"2\"/>";
    }
    rx += "</ReceiveNMEA2000>";
    tx += "</TransmitNMEA2000>";
    const QString both = "<Par_Gen><Profi_Module>1</Profi_Module><Profi_Send_J1939>1</Profi_Send_J1939></Par_Gen>";
    Open_Project({{"ParGen.xml", both}, {"J1939_Receive.xml", rx}, {"J1939_Transmit.xml", tx}});
    int asked = 0;
    const QString path = Project_Folder + "/device.gsd";
    Set_Save_File_Hook([&](const Save_File_Request&) {
        ++asked;
        return path;
    });

    // 30 + 30 + 2 modules: the update stops before the compile, the GSD file is not asked for.
    w->Btn_CreateBin->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, Box_Kind::Error);
    EXPECT_EQ(boxes[0].second, LT(T_Error_Is_Not_Possible_To_Create_More_Of_61_Modules));
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(shown.empty());
    boxes.clear();
    w->Btn_GSD_File->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, LT(T_Error_Is_Not_Possible_To_Create_More_Of_61_Modules));
    EXPECT_EQ(asked, 0);

    // One module per frame only: both go on.
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::ParGen), "<Par_Gen><Profi_Module>1</Profi_Module><Profi_Send_J1939>0</Profi_Send_J1939></Par_Gen>"));
    boxes.clear();
    w->Btn_GSD_File->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Read_Test_File(path).contains("\r\nMax_Module=60\r\n"));
    w->Btn_CreateBin->click();
    EXPECT_EQ(steps, (std::vector<QString>{"Compile", "Save"}));

    // A module the writer refuses ("01" passes the checks): its message, no file.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::ParGen), "<Par_Gen><Profi_Module>01</Profi_Module><Profi_Send_J1939>0</Profi_Send_J1939></Par_Gen>"));
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::J1939_Receive),
                                "<ReceiveNMEA2000><row PGN=\"1\" TransportProtocol=\"Y\" NumBytes=\"100\"/></ReceiveNMEA2000>"));
    boxes.clear();
    w->Btn_GSD_File->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, Box_Kind::Error);
    EXPECT_EQ(boxes[0].second, "The J1939 receive frame 1 has 100 data bytes: its module can hold 1 to 64 bytes.");
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(Description_Wiring, CanFrameDialogsAreCreated)
{
    Device_Model = MODEL_GARVO;
    auto w = Start();
    Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
    EXPECT_NE(qobject_cast<TFReceive_CAN_Frames*>(Dialog(Dialog_Id::FReceive_CAN_Frames)), nullptr);
    EXPECT_NE(qobject_cast<TFTransmit_CAN_Frames*>(Dialog(Dialog_Id::FTransmit_CAN_Frames)), nullptr);
    Clear_Dialogs();
}

} // namespace
