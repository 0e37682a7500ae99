// The main window's commands: the project check, the dispatch of every button for every model
// and hardware variant, the readings of the general parameters file (hardware variant, DM1
// switch) and the update road.

#include "main_window_fixture.h"

#include "state/settings_file.h"
#include "tests/support/every_model.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <map>

namespace {

// The five buttons shown for every model; the dispatch tests pass over them, and the test without
// a project clicks only the About and options ones of them, and only at its end.
const QSet<QString> General_Buttons = {"Btn_New", "Btn_Open", "Btn_Close", "Btn_Info", "Btn_Opz"};

// Wraps a body in the root element, e.g. Par_Gen("<J1939_Send_DM1>1</J1939_Send_DM1>") gives
// "<Par_Gen><J1939_Send_DM1>1</J1939_Send_DM1></Par_Gen>", the element being a direct child of the
// root as the readings require.
QString Par_Gen(const QString& body) { return QStringLiteral("<Par_Gen>") + body + QStringLiteral("</Par_Gen>"); }

// Each dialog shown, each bank step and each file creation is recorded as text in events in the
// order it happens, so one click is checked by comparing the whole sequence.
class Commands_Test : public Main_Window_Test {
protected:
    // A dialog appears as its name and argument, e.g. "FBoot(2)", a step as a bare word such as
    // "Compile"; the tests clear it before each click they check.
    std::vector<QString> events;

    void SetUp() override
    {
        Main_Window_Test::SetUp();
        // The hook shows no dialog: it records the call and returns show_result, which a test sets
        // to Accepted or Rejected to steer what the window does after the dialog.
        Set_Show_Dialog_Hook([this](Dialog_Id id, int arg) {
            events.push_back(QStringLiteral("%1(%2)").arg(QLatin1String(Dialog_Name(id))).arg(arg));
            return show_result;
        });
        // Both bank steps only record themselves and succeed, so an update shows "Compile", "Save"
        // and then its boot dialog without a real compile; the Luntar test unsets them to run the
        // real one.
        Set_Bank_Steps(
            [this] {
                events.push_back("Compile");
                return Op_Result::Success();
            },
            [this] {
                events.push_back("Save");
                return Op_Result::Success();
            });
        Set_Create_EDS([this] { events.push_back("EDS"); });
        Set_Check_Create_GSD([this] { events.push_back("GSD"); });
        // Returning true lets the update go on past the module check.
        Set_Check_Modules_Creation([this] {
            events.push_back("Modules");
            return true;
        });
    }
    void TearDown() override
    {
        // The installed bank steps capture this fixture; they are unset before it is torn down.
        Set_Bank_Steps(nullptr, nullptr);
        Main_Window_Test::TearDown();
    }

    // Opens a project folder holding the given general parameters (none for an empty text).
    void Open_Project_With(const QString& par_gen)
    {
        // One folder "P" serves every case of a loop; ParGen.xml is removed first so an empty text
        // really leaves no file from the case before, and bin is where the update writes its bank
        // files.
        const QString folder = Projects_Folder + QStringLiteral("/P");
        QDir().mkpath(folder + "/bin");
        QFile::remove(folder + "/ParGen.xml");
        if (!par_gen.isEmpty()) {
            ASSERT_TRUE(Write_Test_File(folder + "/ParGen.xml", par_gen.toUtf8()));
        }
        // Set_Files comes after name and folder are set, as the paths the readings use follow from
        // them; clearing Project_Folder and calling it again is how a test closes the project.
        Project_Name = QStringLiteral("P");
        Project_Folder = folder;
        Set_Files();
    }
};

using Expected = std::map<QString, std::vector<QString>>;

struct Dispatch_Case {
    int model;
    // For MODEL_DASKEL the general parameters hold the DM1 switch instead, whatever this field
    // says.
    const char* device_type; // hardware variant in the general parameters (nullptr: no file)
    // Button name to the exact events of one click; the buttons shown must be these keys, no more
    // and no fewer.
    Expected buttons;        // every shown button but the five general ones
};

// The update road: compile, write the bank files, then the boot dialog, e.g. Update("FBootTCP(0)")
// gives "Compile", "Save", "FBootTCP(0)".
std::vector<QString> Update(const char* dialog) { return {"Compile", "Save", dialog}; }

// One case per model, and for models 7 and 9 one per variant as well: a variant read as 1 ("1" or
// "$1") moves the J1939 dialogs to the Vendra ones and the boot dialog to TCP, while "0", "x" or
// no file keep the serial boot and the plain J1939 dialogs.
std::vector<Dispatch_Case> Dispatch_Cases()
{
    // The Vendra J1939 dialogs, shared by several models and variants.
    const QString vr = "FReceive_J1939_Frame_Vendra(0)";
    const QString vt = "FTransmit_J1939_Frame_Vendra(0)";
    return {
        {0, nullptr,
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {"FReceiveJ1939(0)"}},
          {"Btn_Transmit_J1939", {"FTransmitJ1939(0)"}}, {"Btn_Define_Receive_J1939", {"FDefineRecJ1939(0)"}},
          {"Btn_Define_Transmit_J1939", {"FDefineTransJ1939(0)"}}, {"Btn_CreateBin_USB", Update("FBoot(2)")},
          {"Btn_CreateBin", Update("FBootCAN(0)")}}},
        {1, nullptr,
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {vr}}, {"Btn_Transmit_J1939", {vt}},
          {"Btn_Define_Receive_J1939", {"FDefineRecJ1939(0)"}},
          {"Btn_Define_Transmit_J1939", {"FDefineTransJ1939(0)"}}, {"Btn_CreateBin", Update("FBootTCP(0)")}}},
        {2, nullptr,
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {"FReceive_J1939_Daskel(0)"}},
          {"Btn_Transmit_J1939", {"FTransmit_J1939_Daskel(0)"}},
          {"Btn_Modbus_Write_Request", {"FModbusWriteRequest(0)"}},
          {"Btn_Modbus_Read_Request", {"FModbusReadRequest(0)"}},
          {"Btn_Define_Alarms_DM1", {"FDefineDM1_J1939(0)"}},
          {"Btn_Modbus_Read_DM1", {"FModbusReadRequest_DM1_J1939(0)"}}, {"Btn_CreateBin", Update("FBootTCP(0)")}}},
        {3, nullptr,
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {vr}}, {"Btn_CreateBin", Update("FBootTCP(0)")}}},
        {4, nullptr,
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {vr}}, {"Btn_Transmit_J1939", {vt}},
          {"Btn_Define_Receive_SDO", {"FDefine_Server_SDO_Read(0)"}},
          {"Btn_Define_Transmit_SDO", {"FDefine_Server_SDO_Write(0)"}},
          {"Btn_Define_Receive_TPDO", {"FDefine_TPDO(0)"}}, {"Btn_Define_Transmit_RPDO", {"FDefine_RPDO(0)"}},
          {"Btn_Set_SDO_Client", {"FDefine_Client_SDO(0)"}}, {"Btn_Set_NodeGuard", {"FDefine_NodeGuard(0)"}},
          {"Btn_CANopen_EDSFile", {"EDS"}}, {"Btn_CreateBin_USB", Update("FBoot(2)")},
          {"Btn_CreateBin", Update("FBootCAN(0)")}}},
        {5, nullptr,
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {"FReceive_J1939_Daskel(0)"}},
          {"Btn_Transmit_J1939", {"FTransmit_J1939_Daskel(0)"}},
          {"Btn_Modbus_Write_Request", {"FModbusWriteReq_Kalvo(0)"}},
          {"Btn_Modbus_Read_Request", {"FModbusReadReq_Kalvo(0)"}}, {"Btn_CreateBin_USB", Update("FBoot(2)")},
          {"Btn_CreateBin", Update("FBootCAN(0)")}}},
        {6, nullptr,
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {vr}}, {"Btn_Transmit_J1939", {vt}},
          {"Btn_Receive_CAN", {"FReceive_CAN_Frames(0)"}}, {"Btn_Transmit_CAN", {"FTransmit_CAN_Frames(0)"}},
          {"Btn_CreateBin_USB", Update("FBoot(2)")}, {"Btn_CreateBin", Update("FBootCAN(0)")}}},
        {7, nullptr,
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {"FReceiveJ1939(0)"}},
          {"Btn_Transmit_J1939", {"FTransmit_J1939_Frame_Atmel_Luntar(0)"}},
          {"Btn_Define_Receive_J1939", {"FDefineRecJ1939(0)"}},
          {"Btn_Define_Transmit_J1939", {"FDefineTransJ1939(0)"}}, {"Btn_CreateBin", Update("FBootSer(0)")}}},
        {7, "0",
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {"FReceiveJ1939(0)"}},
          {"Btn_Transmit_J1939", {"FTransmit_J1939_Frame_Atmel_Luntar(0)"}},
          {"Btn_Define_Receive_J1939", {"FDefineRecJ1939(0)"}},
          {"Btn_Define_Transmit_J1939", {"FDefineTransJ1939(0)"}}, {"Btn_CreateBin", Update("FBootSer(0)")}}},
        {7, "1",
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {vr}}, {"Btn_Transmit_J1939", {vt}},
          {"Btn_Define_Receive_J1939", {"FDefineRecJ1939(0)"}},
          {"Btn_Define_Transmit_J1939", {"FDefineTransJ1939(0)"}}, {"Btn_CreateBin", Update("FBootTCP(0)")}}},
        {8, nullptr,
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {vr}}, {"Btn_Transmit_J1939", {vt}},
          {"Btn_GSD_File", {"GSD"}}, {"Btn_CreateBin", {"Modules", "Compile", "Save", "FBootCAN(0)"}}}},
        {9, "x",
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {"FReceiveJ1939(0)"}},
          {"Btn_CreateBin", Update("FBootSer(0)")}}},
        {9, "$1",
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {vr}}, {"Btn_CreateBin", Update("FBootTCP(0)")}}},
        {10, nullptr,
         {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_Receive_J1939", {vr}}, {"Btn_Transmit_J1939", {vt}},
          {"Btn_Receive_CAN", {"FReceive_CAN_Frames(0)"}}, {"Btn_Transmit_CAN", {"FTransmit_CAN_Frames(0)"}},
          {"Btn_CreateBin", Update("FBoot(1)")}}},
        {1006, nullptr, {{"Btn_Prm_Gen", {"FParGen(0)"}}, {"Btn_CreateBin", Update("FBootCAN(0)")}}},
    };
}

} // namespace

TEST_F(Commands_Test, EveryButtonOfEveryModelAndVariant)
{
    // Fails as soon as a model has no case here, so a new model cannot pass without its buttons
    // being listed.
    ASSERT_TRUE(Lists_Every_Model(Models_Of(Dispatch_Cases()), Listed::Once_Or_More));
    for (const Dispatch_Case& c : Dispatch_Cases()) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " variant " << (c.device_type ? c.device_type : "-"));
        // The model is set before Start, so the window is built for it.
        Device_Model = c.model;
        auto w = Start();
        QString par_gen;
        if (c.device_type)
            par_gen = Par_Gen(QStringLiteral("<Device_Type>%1</Device_Type>").arg(QLatin1String(c.device_type)));
        // The switch on makes Check_DM1_Enable below enable the two DM1 buttons, so they are
        // clicked and checked like the others.
        if (c.model == MODEL_DASKEL)
            par_gen = Par_Gen(QStringLiteral("<J1939_Send_DM1>1</J1939_Send_DM1>"));
        Open_Project_With(par_gen);
        // Called after the project is open, since it reads the general parameters of the open
        // project.
        w->Check_DM1_Enable();

        int checked = 0;
        // Only the window's direct buttons are looked at; a hidden one is passed over, an
        // unexpected shown one fails the assert below and a missing expected one fails the count
        // after the loop.
        for (QPushButton* b : w->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
            if (b->isHidden() || General_Buttons.contains(b->objectName()))
                continue;
            SCOPED_TRACE(b->objectName().toStdString());
            auto it = c.buttons.find(b->objectName());
            ASSERT_NE(it, c.buttons.end()) << "a shown button without an expected action";
            ASSERT_TRUE(b->isEnabled());
            events.clear();
            b->click();
            EXPECT_EQ(events, it->second);
            // No dispatch may end in a message box.
            EXPECT_TRUE(boxes.empty());
            ++checked;
        }
        EXPECT_EQ(checked, static_cast<int>(c.buttons.size()));
        // Window, dialogs, shared state and texts are reset so neither the model nor the project
        // of one case reaches the next.
        w.reset();
        Clear_Dialogs();
        Reset_Shared_State();
        Build_English_Texts();
    }
}

TEST_F(Commands_Test, WithoutAProjectOnlyTheGeneralButtonsAct)
{
    // With no project open, every shown button but the general ones gives exactly one error box
    // and opens no dialog, for every model.
    for (int model : All_Models) {
        SCOPED_TRACE(model);
        Device_Model = model;
        auto w = Start();
        ASSERT_TRUE(Project_Folder.isEmpty());
        for (QPushButton* b : w->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
            if (b->isHidden() || General_Buttons.contains(b->objectName()))
                continue;
            SCOPED_TRACE(b->objectName().toStdString());
            events.clear();
            boxes.clear();
            // The direct call reaches the handler even for a disabled button, where click() would
            // do nothing.
            w->Btn_Click(b); // also the DM1 buttons, which stay disabled without a project
            EXPECT_TRUE(events.empty());
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].first, Box_Kind::Error);
            EXPECT_EQ(boxes[0].second, QStringLiteral("Project not valid"));
        }
        events.clear();
        boxes.clear();
        // The About and options buttons still open their dialogs, with no box.
        w->Btn_Info->click();
        w->Btn_Opz->click();
        EXPECT_EQ(events, (std::vector<QString>{"FAbout(0)", "FSoftOptions(0)"}));
        EXPECT_TRUE(boxes.empty());
        Reset_Shared_State();
        Build_English_Texts();
    }
}

TEST_F(Commands_Test, OptionsOkWritesTheSettingsAndSwitchesTheTimer)
{
    auto w = Start();
    // The test starts from no settings file, so any file afterwards was written by the options OK.
    ASSERT_FALSE(QFileInfo::exists(Settings_Path()));
    // Cancel: nothing written.
    show_result = QDialog::Rejected;
    w->Btn_Opz->click();
    EXPECT_FALSE(QFileInfo::exists(Settings_Path()));

    // OK with both options on (the dialog set them).
    show_result = QDialog::Accepted;
    // The hook plays the dialog: it sets the shared options the way the user's choices would.
    Set_Show_Dialog_Hook([](Dialog_Id, int) {
        Internet_Enabled = true;
        Update_Check_Enabled = true;
        Language_Name = QStringLiteral("Italiano");
        return int(QDialog::Accepted);
    });
    w->Btn_Opz->click();
    EXPECT_TRUE(w->Timer_Update->isActive());
    // The shared state is cleared and then read back from the file, so the checks below show what
    // was written, not what the hook left in memory.
    Reset_Shared_State();
    ASSERT_EQ(Read_Settings(Settings_Path()).status, Settings_Read::Read);
    EXPECT_TRUE(Internet_Enabled);
    EXPECT_TRUE(Update_Check_Enabled);
    EXPECT_EQ(Language_Name, QStringLiteral("Italiano"));

    // A second OK turning the update check off stops the timer.
    Set_Show_Dialog_Hook([](Dialog_Id, int) {
        Update_Check_Enabled = false;
        return int(QDialog::Accepted);
    });
    w->Btn_Opz->click();
    EXPECT_FALSE(w->Timer_Update->isActive());
}

// Device_Type is read only as a direct child of the root of a well-formed file; "1", "$1" and
// "0x1" all give 1, while empty, unreadable, nested or badly formed input gives 0, and any model
// but MODEL_LUNTAR and MODEL_HESKAR gives 0 whatever the file.
TEST_F(Commands_Test, SelectTypeLuntarOverItsInputs)
{
    struct Case {
        const char* par_gen; // nullptr: no file
        int variant;
    } cases[] = {
        {nullptr, 0},
        {"<Par_Gen><Other>1</Other></Par_Gen>", 0},
        {"<Par_Gen><Device_Type>1</Device_Type></Par_Gen>", 1},
        {"<Par_Gen><Device_Type>$1</Device_Type></Par_Gen>", 1},
        {"<Par_Gen><Device_Type>0x1</Device_Type></Par_Gen>", 1},
        {"<Par_Gen><Device_Type>2</Device_Type></Par_Gen>", 2},
        {"<Par_Gen><Device_Type>0</Device_Type></Par_Gen>", 0},
        {"<Par_Gen><Device_Type>x</Device_Type></Par_Gen>", 0},
        {"<Par_Gen><Device_Type></Device_Type></Par_Gen>", 0},
        {"<Par_Gen><Device_Type>1</Device_Type>", 0},                       // not well-formed
        {"<?xml version=\"1.0\"?><Par_Gen><Device_Type>1</Device_Type></Par_Gen>", 1}, // declaration passed over
        {"<Par_Gen><Sub><Device_Type>1</Device_Type></Sub></Par_Gen>", 0},  // not a child of the root
    };
    for (int model : All_Models) {
        Device_Model = model;
        auto w = Start();
        // The cases share one window; each reopens the project, which removes the file of the case
        // before.
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "model " << model << ": " << (c.par_gen ? c.par_gen : "no file"));
            Open_Project_With(c.par_gen ? QString::fromLatin1(c.par_gen) : QString());
            const bool has_variant = model == MODEL_LUNTAR || model == MODEL_HESKAR;
            EXPECT_EQ(w->Select_Type_Luntar(), has_variant ? c.variant : 0);
        }
        EXPECT_TRUE(boxes.empty());
        Reset_Shared_State();
        Build_English_Texts();
    }
    // No project open: the path names no file.
    Device_Model = MODEL_LUNTAR;
    // After Reset_Shared_State no project is open, so the variant falls back to 0.
    auto w = Start();
    EXPECT_EQ(w->Select_Type_Luntar(), 0);
}

// The DM1 buttons are enabled only for the exact text "1": a leading space or "$1", unlike with
// Device_Type, leaves them disabled, as does a missing element, a missing file or a badly formed
// one.
TEST_F(Commands_Test, CheckDm1EnableOverItsInputs)
{
    Device_Model = MODEL_DASKEL;
    auto w = Start();
    struct Case {
        const char* par_gen;
        bool enabled;
    } cases[] = {
        {"<Par_Gen><J1939_Send_DM1>1</J1939_Send_DM1></Par_Gen>", true},
        {nullptr, false},
        {"<Par_Gen><J1939_Send_DM1>0</J1939_Send_DM1></Par_Gen>", false},
        {"<Par_Gen><J1939_Send_DM1> 1</J1939_Send_DM1></Par_Gen>", false},
        {"<Par_Gen><J1939_Send_DM1>$1</J1939_Send_DM1></Par_Gen>", false},
        {"<Par_Gen><J1939_Send_DM1>x</J1939_Send_DM1></Par_Gen>", false},
        {"<Par_Gen><Other>1</Other></Par_Gen>", false},
        {"<Par_Gen><J1939_Send_DM1>1</J1939_Send_DM1>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.par_gen ? c.par_gen : "no file");
        // Start from the other state, so each case shows its own outcome.
        w->Btn_Modbus_Read_DM1->setEnabled(!c.enabled);
        w->Btn_Define_Alarms_DM1->setEnabled(!c.enabled);
        Open_Project_With(c.par_gen ? QString::fromLatin1(c.par_gen) : QString());
        w->Check_DM1_Enable();
        EXPECT_EQ(w->Btn_Modbus_Read_DM1->isEnabled(), c.enabled);
        EXPECT_EQ(w->Btn_Define_Alarms_DM1->isEnabled(), c.enabled);
    }
    // No project: disabled, even with a file at the path the closed project leaves.
    Open_Project_With(Par_Gen("<J1939_Send_DM1>1</J1939_Send_DM1>"));
    w->Check_DM1_Enable();
    ASSERT_TRUE(w->Btn_Modbus_Read_DM1->isEnabled());
    // The file stays on disk; with the folder cleared the check must not reach it and must disable
    // both buttons.
    Project_Folder.clear();
    Set_Files();
    w->Check_DM1_Enable();
    EXPECT_FALSE(w->Btn_Modbus_Read_DM1->isEnabled());
    EXPECT_FALSE(w->Btn_Define_Alarms_DM1->isEnabled());
    EXPECT_TRUE(boxes.empty());
}

// The DM1 buttons follow the file on show and after the general parameters dialog, whatever that
// dialog returns.
TEST_F(Commands_Test, Dm1ButtonsFollowTheSavedGeneralParameters)
{
    Device_Model = MODEL_DASKEL;
    auto w = Start();
    Open_Project_With(QString());
    // The window's show checks the switch.
    w->Btn_Modbus_Read_DM1->setEnabled(true);
    w->show();
    EXPECT_FALSE(w->Btn_Modbus_Read_DM1->isEnabled());

    // The general parameters dialog saves the switch on, then off.
    for (const char* value : {"1", "0"}) {
        // The hook writes the file the dialog would save, at the path of the open project.
        Set_Show_Dialog_Hook([value](Dialog_Id id, int) {
            EXPECT_EQ(id, Dialog_Id::FParGen);
            Write_Test_File(Project_Path(Project_File::ParGen), Par_Gen(QStringLiteral("<J1939_Send_DM1>%1</J1939_Send_DM1>").arg(value)).toUtf8());
            return int(QDialog::Rejected); // whatever the result
        });
        w->Btn_Prm_Gen->click();
        // The switch goes on and then off, so each pass changes the state and shows its own
        // outcome.
        const bool on = QByteArray(value) == "1";
        EXPECT_EQ(w->Btn_Modbus_Read_DM1->isEnabled(), on);
        EXPECT_EQ(w->Btn_Define_Alarms_DM1->isEnabled(), on);
    }
    // A disabled DM1 button does nothing.
    events.clear();
    // After the "0" pass the button is disabled, so its click records nothing.
    w->Btn_Modbus_Read_DM1->click();
    EXPECT_TRUE(events.empty());
    w->hide();
}

// A failing compile ends each update road at once: no save, no boot dialog, and its text in an
// error box; both update buttons are clicked, so two boxes.
TEST_F(Commands_Test, CompileErrorEndsTheUpdateRoad)
{
    Device_Model = MODEL_PELMO;
    auto w = Start();
    Open_Project_With(QString());
    Set_Bank_Steps([] {
        return Op_Result::Failure(QStringLiteral("'abc' is not a valid integer value"));
    }, [this] {
        events.push_back("Save");
        return Op_Result::Success();
    });
    w->Btn_CreateBin->click();
    w->Btn_CreateBin_USB->click();
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].first, Box_Kind::Error);
    EXPECT_EQ(boxes[0].second, QStringLiteral("'abc' is not a valid integer value"));

    // A failed write of the bank files ends it too.
    boxes.clear();
    // The compile here records nothing, so the empty events and the one box show the failed write
    // stopped the road before the boot dialog.
    Set_Bank_Steps([] { return Op_Result::Success(); }, [] {
        return Op_Result::Failure(QStringLiteral("disk full"));
    });
    w->Btn_CreateBin->click();
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, QStringLiteral("disk full"));
}

TEST_F(Commands_Test, SulvoModuleCheckStopsTheUpdate)
{
    Device_Model = MODEL_SULVO;
    auto w = Start();
    Open_Project_With(QString());
    // The module check refusing stops the update before the compile.
    Set_Check_Modules_Creation([this] {
        events.push_back("Modules");
        return false;
    });
    w->Btn_CreateBin->click();
    EXPECT_EQ(events, (std::vector<QString>{"Modules"}));

    // Without an installed check the update goes on.
    Set_Check_Modules_Creation(nullptr);
    Set_Check_Create_GSD(nullptr);
    events.clear();
    w->Btn_CreateBin->click();
    w->Btn_GSD_File->click();
    EXPECT_EQ(events, (std::vector<QString>{"Compile", "Save", "FBootCAN(0)"}));
}

TEST_F(Commands_Test, LuntarUpdateCompilesTheProjectIntoItsBinFolder)
{
    // The real compile of an empty project (general parameters at their defaults).
    Set_Bank_Steps(nullptr, nullptr);
    Device_Model = MODEL_LUNTAR;
    auto w = Start();
    Open_Project_With(QString());
    w->Btn_CreateBin->click();
    // The message, and with it boxes[0], is evaluated only when the assertion fails, that is when
    // a box exists.
    ASSERT_TRUE(boxes.empty()) << boxes[0].second.toStdString();
    EXPECT_EQ(events, (std::vector<QString>{"FBootSer(0)"}));
    EXPECT_TRUE(QFileInfo(Project_Folder + "/bin/bank.bin").isFile());
    EXPECT_TRUE(QFileInfo(Project_Folder + "/bin/bank_pg.bin").isFile());
}
