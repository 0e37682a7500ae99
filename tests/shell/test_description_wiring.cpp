// The description writers through the real main window with the app's dialogs and commands:
// the EDS and GSD buttons write their files, the PROFIBUS check stops a Sulvo update with its
// message, and the two raw CAN frame dialogs are created and registered.

#include "main_window_fixture.h"

#include "descriptions/description_commands.h"
#include "editors/can/can_editors.h"
#include "editors/canopen/server_sdo_editors.h"
#include "shell/app/app_dialogs.h"

#include <QDir>
#include <QFile>
#include <QComboBox>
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
    // Clicks the button: one error box with the message.
    void Expect_Error_Box(QPushButton* button, const QString& message)
    {
        boxes.clear();
        button->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, Box_Kind::Error);
        EXPECT_EQ(boxes[0].second, message);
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

    // A module the writer refuses ("01" passes the checks): its message, no file; an existing
    // file is not offered for replacing and stays as it was.
    const QByteArray old = Read_Test_File(path);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::ParGen), "<Par_Gen><Profi_Module>01</Profi_Module><Profi_Send_J1939>0</Profi_Send_J1939></Par_Gen>"));
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::J1939_Receive),
                                "<ReceiveNMEA2000><row PGN=\"1\" TransportProtocol=\"Y\" NumBytes=\"100\"/></ReceiveNMEA2000>"));
    const QString refused = "The J1939 receive frame 1 has 100 data bytes: its module can hold 1 to 64 bytes. The GSD file was not written.";
    Expect_Error_Box(w->Btn_GSD_File, refused);
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(Write_Test_File(path, old));
    Expect_Error_Box(w->Btn_GSD_File, refused);
    EXPECT_EQ(Read_Test_File(path), old);
}

// The EDS refusals that the server SDO editors lead to, through the button: one pair in both
// lists with two sizes names the sizes as the editors' size list shows them and the lists by the
// editors' window captions (also after a change of language); an Index of 256 server SDOs is
// named. No file is written, an existing one stays as it was.
TEST_F(Description_Wiring, EdsRefusalsNameWhatTheServerSdoEditorsShow)
{
    Device_Model = MODEL_VENDRA;
    auto w = Start();
    Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
    auto* read = qobject_cast<TDefine_Server_SDO*>(Dialog(Dialog_Id::FDefine_Server_SDO_Read));
    auto* write = qobject_cast<TDefine_Server_SDO*>(Dialog(Dialog_Id::FDefine_Server_SDO_Write));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(write, nullptr);
    read->Ensure_Built();
    Open_Project({{"CANopen_Define_Server_SDO_Read.xml",
                   "<DefineSDOServerRecJ1939><row NrPdo=\"1\" Index=\"0x2000\" SubIndex=\"1\" Dimension=\"2\"/></DefineSDOServerRecJ1939>"},
                  {"CANopen_Define_Server_SDO_Write.xml",
                   "<DefineSDOServerTraJ1939><row NrPdo=\"1\" Index=\"8192\" SubIndex=\"1\" Dimension=\"0\"/></DefineSDOServerTraJ1939>"}});
    const QString fresh = Project_Folder + "/new.eds";
    const QString existing = Project_Folder + "/old.eds";
    const QByteArray old = "[FileInfo]\r\nFileName=s1.eds\r\n";
    ASSERT_TRUE(Write_Test_File(existing, old));
    auto expect_refused = [&](const QString& message) {
        for (const QString& chosen : {fresh, existing}) {
            Set_Save_File_Hook([chosen](const Save_File_Request&) { return chosen; });
            Expect_Error_Box(w->Btn_CANopen_EDSFile, message);
        }
        EXPECT_FALSE(QFileInfo::exists(fresh));
        EXPECT_EQ(Read_Test_File(existing), old);
    };
    const QString two_sizes = "Error: the server SDO with Index 0x2000 and SubIndex 1 has Dimension \"%1\" in \"%2\" and "
                              "Dimension \"%3\" in \"%4\"; an SDO in both lists must have one Dimension. The EDS file was not written.";
    expect_refused(two_sizes.arg("1 Bytes", "Define SDO Server in Read", "4 Bytes", "Define SDO Server in Write"));
    EXPECT_EQ(read->CB_Dim_SDO->itemText(2), "1 Bytes");
    EXPECT_EQ(read->CB_Dim_SDO->itemText(0), "4 Bytes");
    EXPECT_EQ(read->windowTitle(), "Define SDO Server in Read");
    EXPECT_EQ(write->windowTitle(), "Define SDO Server in Write");

    // A change of language renames the editors' windows and so the lists in the message.
    Lang_Texts[static_cast<int>(T_Define_SDO_Server_In_Read)] = "Serveur SDO en lecture";
    Lang_Texts[static_cast<int>(T_Define_SDO_Server_In_Write)] = "Serveur SDO en ecriture";
    Change_Language();
    ASSERT_EQ(read->windowTitle(), "Serveur SDO en lecture");
    ASSERT_EQ(write->windowTitle(), "Serveur SDO en ecriture");
    expect_refused(two_sizes.arg("1 Bytes", read->windowTitle(), "4 Bytes", write->windowTitle()));

    // 256 server SDOs of one Index (sub-indexes 0 to 255).
    QString rows = "<DefineSDOServerRecJ1939>";
    for (int sub = 0; sub <= 255; ++sub)
        rows += QString("<row NrPdo=\"1\" Index=\"0x2000\" SubIndex=\"%1\" Dimension=\"2\"/>").arg(sub);
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::SDO_Server_Read), (rows + "</DefineSDOServerRecJ1939>").toUtf8()));
    ASSERT_TRUE(QFile::remove(Project_Path(Project_File::SDO_Server_Write)));
    expect_refused("Error: Index 0x2000 has 256 server SDOs; an Index of the EDS file holds at most 255 (its SubNumber is one "
                   "byte). The EDS file was not written.");
    Clear_Dialogs();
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
