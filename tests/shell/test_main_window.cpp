// The main window: per-model layout and captions, the start-up sequence (folders, settings,
// remembered project, language), the close that writes the settings, the web link and the
// update-check timer.

#include "main_window_fixture.h"

#include "shell/app/app_dialogs.h"
#include "ground/file_save.h"
#include "ground/xml_reader.h"
#include "state/settings_file.h"
#include "tests/support/xml_shapes.h"
#include "shell/UNew_Project.h"
#include "tests/support/pictures.h"
#include "tests/support/every_model.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <map>

namespace {

// A button's place as read back from the window: top is its y() and left its x(), both relative to
// the window because only direct children are measured.
struct Pos {
    int top;
    int left;
};

// What one model's window must look like; the test adds the seven buttons every model has and
// derives the step labels, the web link's place, the separator line and the window size from steps
// and create_bin_top.
struct Layout_Case {
    int model;
    // How many of the eight L_Step labels are shown, counted from the first; it also puts the web
    // link on the last shown step's row, at 128 + 44 * (steps - 1).
    int steps;
    // Top of Btn_CreateBin, which sits on the last step's row: 112 + 44 * (steps - 1), e.g.
    // Vendra's 8 steps give 112 + 308 = 420 and Quibbo's 3 give 200.
    int create_bin_top;
    std::map<QString, Pos> model_buttons; // besides the seven every model has
    const char* caption_tail;              // after Maker_Web_Name
};

// Rows of buttons run 44 pixels apart from 112, and columns stand at left 80, 258 and 436, 178
// apart; the model numbers are 0 to 10 and 1006, which has no buttons of its own.
std::vector<Layout_Case> Layout_Cases()
{
    // The four J1939 buttons shared as they stand by models 1 and 7 and, with one more, by model
    // 0.
    const std::map<QString, Pos> j1939_four = {{"Btn_Receive_J1939", {200, 80}},
                                               {"Btn_Define_Receive_J1939", {200, 258}},
                                               {"Btn_Transmit_J1939", {244, 80}},
                                               {"Btn_Define_Transmit_J1939", {244, 258}}};
    // Model 0 copies the four and adds the USB update button beside Btn_CreateBin, at left 258 on
    // the same 288 row.
    std::map<QString, Pos> pelmo = j1939_four;
    pelmo["Btn_CreateBin_USB"] = {288, 258};
    return {
        {0, 5, 288, pelmo, " - Configurator SWPelmo - J1939 / Modbus Slave "},
        {1, 5, 288, j1939_four, " - Configurator SWBrelix - J1939 / Modbus TCP Slave "},
        {2, 6, 332,
         {{"Btn_Receive_J1939", {200, 80}}, {"Btn_Modbus_Write_Request", {200, 258}},
          {"Btn_Transmit_J1939", {244, 80}}, {"Btn_Modbus_Read_Request", {244, 258}},
          {"Btn_Define_Alarms_DM1", {288, 80}}, {"Btn_Modbus_Read_DM1", {288, 258}}},
         " - Configurator SWDaskel - J1939 / Modbus TCP Master "},
        {3, 4, 244, {{"Btn_Receive_J1939", {200, 80}}}, " - Configurator SWMirkel - J1939 / Ethernet "},
        {4, 8, 420,
         {{"Btn_Receive_J1939", {200, 80}}, {"Btn_Define_Receive_SDO", {200, 258}},
          {"Btn_Define_Receive_TPDO", {200, 436}}, {"Btn_Transmit_J1939", {244, 80}},
          {"Btn_Define_Transmit_SDO", {244, 258}}, {"Btn_Define_Transmit_RPDO", {244, 436}},
          {"Btn_Set_SDO_Client", {288, 80}}, {"Btn_Set_NodeGuard", {332, 80}},
          {"Btn_CANopen_EDSFile", {376, 80}}, {"Btn_CreateBin_USB", {420, 258}}},
         " - Configurator SWVendra - J1939 / CANopen "},
        {5, 5, 288,
         {{"Btn_Receive_J1939", {200, 80}}, {"Btn_Modbus_Write_Request", {200, 258}},
          {"Btn_Transmit_J1939", {244, 80}}, {"Btn_Modbus_Read_Request", {244, 258}},
          {"Btn_CreateBin_USB", {288, 258}}},
         " - Configurator SWKalvo - J1939 / Modbus Master "},
        {6, 7, 376,
         {{"Btn_Receive_J1939", {200, 80}}, {"Btn_Transmit_J1939", {244, 80}}, {"Btn_Receive_CAN", {288, 80}},
          {"Btn_Transmit_CAN", {332, 80}}, {"Btn_CreateBin_USB", {376, 258}}},
         " - Configurator SWGarvo - J1939 / CAN "},
        {7, 5, 288, j1939_four, " - Configurator SWLuntar - J1939 / Modbus TCP Slave "},
        {8, 6, 332,
         {{"Btn_Receive_J1939", {200, 80}}, {"Btn_Transmit_J1939", {244, 80}}, {"Btn_GSD_File", {288, 80}}},
         " - Configurator SWSulvo - J1939 / PROFIBUS Slave "},
        {9, 4, 244, {{"Btn_Receive_J1939", {200, 80}}}, " - Configurator SWHeskar - J1939 / Ethernet "},
        {10, 7, 376,
         {{"Btn_Receive_J1939", {200, 80}}, {"Btn_Transmit_J1939", {244, 80}}, {"Btn_Receive_CAN", {288, 80}},
          {"Btn_Transmit_CAN", {332, 80}}},
         " - Configurator SWCobrin - J1939 / CAN "},
        {1006, 3, 200, {}, " - Configurator Quibbo - J1939 / CAN "},
    };
}

// Visible to the window (the window itself is not shown in most tests).
bool Shown(const QWidget* w) { return !w->isHidden(); }

} // namespace

// The table must pass Lists_Every_Model before any case runs, so every model listed there has an
// expected layout here.
TEST_F(Main_Window_Test, LayoutOfEveryModel)
{
    ASSERT_TRUE(Lists_Every_Model(Models_Of(Layout_Cases())));
    for (const Layout_Case& c : Layout_Cases()) {
        SCOPED_TRACE(c.model);
        // Device_Model is set before Start, so the window is built for this case's model.
        Device_Model = c.model;
        auto w = Start();

        std::map<QString, Pos> expected = c.model_buttons;
        // The three picture buttons share the top row at y 8, 58 pixels apart: 516, 574, 632.
        expected["Btn_Info"] = {8, 516};
        expected["Btn_Opz"] = {8, 574};
        expected["Btn_Close"] = {8, 632};
        expected["Btn_New"] = {112, 80};
        expected["Btn_Open"] = {112, 258};
        expected["Btn_Prm_Gen"] = {156, 80};
        expected["Btn_CreateBin"] = {c.create_bin_top, 80};

        std::map<QString, Pos> visible;
        // Only direct children are taken, and Shown reads isHidden rather than isVisible, because
        // the window itself is never shown here and isVisible would be false for every button.
        for (QPushButton* b : w->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
            if (Shown(b))
                visible[b->objectName()] = {b->y(), b->x()};
        }
        // Equal sizes together with every expected name being present below mean no other button
        // is shown.
        ASSERT_EQ(visible.size(), expected.size());
        for (const auto& [name, pos] : expected) {
            SCOPED_TRACE(name.toStdString());
            // Asserted first because visible[name] below would otherwise insert an empty entry and
            // compare against zeros.
            ASSERT_TRUE(visible.count(name));
            EXPECT_EQ(visible[name].top, pos.top);
            EXPECT_EQ(visible[name].left, pos.left);
            QPushButton* b = w->findChild<QPushButton*>(name);
            const bool picture = name == "Btn_Info" || name == "Btn_Opz" || name == "Btn_Close";
            // Picture buttons are 50 by 50; every step and model button is 170 by 36.
            EXPECT_EQ(b->size(), picture ? QSize(50, 50) : QSize(170, 36));
        }

        // All eight labels exist in every model and keep their rows even when hidden: with
        // Quibbo's 3 steps labels 4 to 8 are hidden and label 8 still stands at 128 + 44 * 7 =
        // 436.
        for (int n = 1; n <= 8; ++n) {
            QLabel* step = w->findChild<QLabel*>(QStringLiteral("L_Step_%1").arg(n));
            ASSERT_NE(step, nullptr);
            EXPECT_EQ(Shown(step), n <= c.steps) << "step " << n;
            EXPECT_EQ(step->y(), 128 + 44 * (n - 1));
            EXPECT_EQ(step->x(), 16);
        }
        QLabel* korvel = w->findChild<QLabel*>(QStringLiteral("L_Korvel"));
        EXPECT_TRUE(Shown(korvel));
        // The link stands on the last step's row at x 565; five steps give y 128 + 176 = 304.
        EXPECT_EQ(korvel->pos(), QPoint(565, 128 + 44 * (c.steps - 1)));
        EXPECT_EQ(korvel->text(), Web_Host);

        QFrame* shape1 = w->findChild<QFrame*>(QStringLiteral("Shape1"));
        EXPECT_EQ(shape1->geometry(), QRect(10, c.create_bin_top + 51, 674, 1));
        EXPECT_EQ(w->size(), QSize(694, c.create_bin_top + 152));
        EXPECT_EQ(w->windowTitle(), Maker_Web_Name + QLatin1String(c.caption_tail));
        // Window_Caption must hold the same text as the title set on the window.
        EXPECT_EQ(Window_Caption, w->windowTitle());
        // The code and description tables are looked up through Model_Index rather than by the
        // model number itself.
        EXPECT_EQ(w->L_SW_Code->text(), SW_Codes[Model_Index(c.model)]);
        EXPECT_EQ(w->L_SW_Desc->text(), SW_Descriptions[Model_Index(c.model)]);
        EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("LL_Update"))->isHidden());

        Save_Picture(*w, QStringLiteral("main_%1").arg(c.model));
        // The window is destroyed before the shared state is reset, and the English texts and
        // Web_Host are set again, so the next case starts from the same state as this one.
        w.reset();
        Reset_Shared_State();
        Build_English_Texts();
        Web_Host = QStringLiteral("127.0.0.1:9");
    }
}

TEST_F(Main_Window_Test, CaptionsFollowTheTexts)
{
    auto w = Start();
    EXPECT_EQ(w->L_Begin->text(), QStringLiteral("Begin"));
    // Step 8's label exists and carries its text whatever the model shows.
    EXPECT_EQ(w->L_Step[8]->text(), QStringLiteral("Step 8"));
    EXPECT_EQ(w->Btn_Receive_CAN->text(), QStringLiteral("Receive CAN"));
    EXPECT_EQ(w->Btn_CreateBin_USB->text(), QStringLiteral("Update Device USB"));
    EXPECT_EQ(w->Btn_Close->toolTip(), QStringLiteral("Close Configurator"));

    // A language loaded later: the main window and the dialogs that follow at once.
    ASSERT_TRUE(Write_Test_File(Language_Folder + "/Italiano.lng",
                                "STR11 = Nuova Configurazione\nSTR21 = Chiudi\nSTR26 = Nome\nSTR591 = Ricevi CAN\n"));
    // The callback hands Set_Lang to the dialogs, so Change_Language reaches the main window; the
    // name is set and the file loaded before the change is applied.
    Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
    Language_Name = QStringLiteral("Italiano");
    Load_Language();
    Change_Language();
    EXPECT_EQ(w->Btn_New->text(), QStringLiteral("Nuova Configurazione"));
    EXPECT_EQ(w->Btn_Close->toolTip(), QStringLiteral("Chiudi"));
    EXPECT_EQ(w->Btn_Receive_CAN->text(), QStringLiteral("Ricevi CAN"));
    // STR numbers absent from the language file keep their English text.
    EXPECT_EQ(w->Btn_Open->text(), QStringLiteral("Open Configuration"));
    // The three fixed captions stay English.
    EXPECT_EQ(w->Btn_GSD_File->text(), QStringLiteral("GSD File"));
    EXPECT_EQ(w->Btn_Modbus_Read_DM1->text(), QStringLiteral("Modbus Read DM1"));
    EXPECT_EQ(w->Btn_Define_Alarms_DM1->text(), QStringLiteral("Define Alarms DM1"));
    // The cast checks that the dialog registered under FNew_Project is the new-project dialog.
    auto* np = qobject_cast<TFNew_Project*>(Dialog(Dialog_Id::FNew_Project));
    ASSERT_NE(np, nullptr);
    np->Ensure_Built(); // its first show applies the texts loaded now
    EXPECT_EQ(np->Label1->text(), QStringLiteral("Nome"));
    // The dialogs are cleared so that none outlives this test's window.
    Clear_Dialogs();
}

// Start creates the three folders in the empty program folder and writes no settings file.
TEST_F(Main_Window_Test, FirstStartInAnEmptyProgramFolder)
{
    Device_Model = MODEL_LUNTAR;
    auto w = Start();
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(exe + "/" + folder).isDir()) << folder;
    EXPECT_EQ(Exe_Folder, exe);
    EXPECT_EQ(Projects_Folder, exe + "/PROJECTS");
    EXPECT_EQ(Master_Folder, exe + "/MASTER");
    EXPECT_EQ(Language_Folder, exe + "/LANGUAGE");
    EXPECT_TRUE(Project_Folder.isEmpty());
    EXPECT_EQ(w->L_Name_Conf->text(), QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(w->L_Name_Conf_L2->text(), QStringLiteral("Use Step1 to open or create new configuration"));
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
    EXPECT_EQ(Last_IP, QStringLiteral("192.168.2.205"));
    EXPECT_FALSE(w->Timer_Update->isActive());
    // With no project open the folder part is empty, so the path is only the file name after a
    // slash.
    EXPECT_EQ(Project_Path(Project_File::ParGen), QStringLiteral("/ParGen.xml"));
    // The built-in English table holds 827 texts.
    EXPECT_EQ(Lang_Texts.size(), 827);
    EXPECT_FALSE(QFileInfo::exists(Settings_Path()));

    // Closing right away writes the defaults.
    w->show();
    // Closing writes the defaults: an empty project name, the default IP, English, and both
    // internet options as 0.
    w->close();
    const QByteArray xml = Read_Test_File(Settings_Path());
    EXPECT_EQ(xml, QByteArray("<Conf_Settings><lastproj><projectname></projectname></lastproj>"
                              "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
                              "<lastlang><language>English</language></lastlang>"
                              "<lastinternet><enable_internet>0</enable_internet>"
                              "<enable_update>0</enable_update></lastinternet></Conf_Settings>"));
    // Neither the start nor the close showed a message box.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Main_Window_Test, RememberedProjectIsReopened)
{
    // The remembered name's folder exists, so the project is opened and its file paths are built
    // on that folder.
    QDir().mkpath(exe + "/PROJECTS/Line A");
    Write_Settings_Text(Settings_With_Project("Line A"));
    auto w = Start();
    EXPECT_EQ(Project_Name, QStringLiteral("Line A"));
    EXPECT_EQ(Project_Folder, exe + "/PROJECTS/Line A");
    EXPECT_EQ(Project_Path(Project_File::ParGen), exe + "/PROJECTS/Line A/ParGen.xml");
    EXPECT_EQ(Project_Path(Project_File::J1939_Receive), exe + "/PROJECTS/Line A/RCobDef.xml");
    EXPECT_EQ(w->L_Name_Conf->text(), QStringLiteral("Opened Configuration of the Converter : "));
    EXPECT_EQ(w->L_Name_Conf_L2->text(), QStringLiteral("Line A"));
}

// The name is kept though its folder is gone, while Project_Folder stays empty, which is what the
// project commands test.
TEST_F(Main_Window_Test, RememberedProjectWhoseFolderIsGone)
{
    Write_Settings_Text(Settings_With_Project("Gone"));
    auto w = Start();
    EXPECT_EQ(Project_Name, QStringLiteral("Gone"));
    EXPECT_TRUE(Project_Folder.isEmpty());
    EXPECT_EQ(w->L_Name_Conf->text(), LT(T_None_Configuration_Opened));
    EXPECT_EQ(w->L_Name_Conf_L2->text(), LT(T_Use_Step1_To_Open_Or_Create_New_Configuration));

    // Project commands answer "Project not valid"; nothing is shown.
    for (QPushButton* b : {w->Btn_Prm_Gen, w->Btn_Receive_J1939, w->Btn_CreateBin}) {
        boxes.clear();
        b->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, Box_Kind::Error);
        EXPECT_EQ(boxes[0].second, QStringLiteral("Project not valid"));
    }
    EXPECT_TRUE(shown.empty());

    // The settings file still names the project.
    w->show();
    w->close();
    // Cleared so that only the reread file can give the name back.
    Project_Name.clear();
    ASSERT_EQ(Read_Settings(Settings_Path()).status, Settings_Read::Read);
    EXPECT_EQ(Project_Name, QStringLiteral("Gone"));
}

TEST_F(Main_Window_Test, RememberedNameThatIsNoProjectNameOpensNothing)
{
    // Folders that such names would reach do exist.
    QDir().mkpath(exe + "/PROJECTS/a/b");
    QDir().mkpath(exe + "/outside");
    // Each of these names is refused as a project name though mkpath below makes a folder it would
    // reach; the name itself still survives a close and reread.
    for (const QString& name : {QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                                QStringLiteral("../outside"), QStringLiteral("a\\b"), QStringLiteral("x\"y")}) {
        SCOPED_TRACE(name.toStdString());
        QDir().mkpath(exe + "/PROJECTS/" + name);
        Write_Settings_Text(Settings_With_Project(name));
        auto w = Start();
        EXPECT_EQ(Project_Name, name);
        EXPECT_TRUE(Project_Folder.isEmpty());
        EXPECT_EQ(w->L_Name_Conf->text(), LT(T_None_Configuration_Opened));
        // Closing writes the settings, and the reread below must return the refused name
        // unchanged.
        w->close();
        Project_Name.clear();
        Read_Settings(Settings_Path());
        EXPECT_EQ(Project_Name, name);
    }
}

// The file lacks its closing tags, and then none of its values count, even though the P1 folder
// and the Deutsch file exist.
TEST_F(Main_Window_Test, SettingsFileNotWellFormedGivesTheDefaults)
{
    QDir().mkpath(exe + "/PROJECTS/P1");
    Write_Settings_Text("<Conf_Settings><lastproj><projectname>P1</projectname></lastproj>"
                        "<lastlang><language>Deutsch</language>");
    ASSERT_TRUE(Write_Test_File(exe + "/LANGUAGE/Deutsch.lng", "STR11 = Neue Konfiguration\n"));
    auto w = Start();
    EXPECT_TRUE(Project_Name.isEmpty());
    EXPECT_TRUE(Project_Folder.isEmpty());
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
    EXPECT_EQ(Last_IP, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(w->Btn_New->text(), QStringLiteral("New Configuration"));
    EXPECT_FALSE(w->Timer_Update->isActive());
    // A settings file that is not well formed shows no message.
    EXPECT_TRUE(boxes.empty());
}

// A settings file past a bound of the reader: the start-up goes on with the values of a missing
// file and shows nothing; at the bounds the file's values are taken.
TEST_F(Main_Window_Test, SettingsFilePastTheReadersBoundsGivesTheDefaults)
{
    QDir().mkpath(exe + "/PROJECTS/P1");
    ASSERT_TRUE(Write_Test_File(exe + "/LANGUAGE/Deutsch.lng", "STR11 = Neue Konfiguration\n"));
    const QByteArray body = "<lastproj><projectname>P1</projectname></lastproj>\n<lastlang><language>Deutsch</language></lastlang>\n";
    // Each shape goes past one bound of the reader, Xml_Max_Elements among them, and must give the
    // values of a missing file.
    for (const Xml_Shape& s : Past_The_Bounds("Conf_Settings", body, Xml_Max_Elements)) {
        SCOPED_TRACE(s.what);
        Write_Settings_Text(s.bytes);
        // Cleared for each shape so a box from one shape is not counted against another.
        boxes.clear();
        auto w = Start();
        EXPECT_TRUE(Project_Name.isEmpty());
        EXPECT_TRUE(Project_Folder.isEmpty());
        EXPECT_EQ(Language_Name, QStringLiteral("English"));
        EXPECT_EQ(w->Btn_New->text(), QStringLiteral("New Configuration"));
        EXPECT_TRUE(boxes.empty());
    }
    // The shapes at the bounds are read as normal files and give P1 and Deutsch.
    for (const Xml_Shape& s : At_The_Bounds("Conf_Settings", body, Xml_Max_Elements)) {
        SCOPED_TRACE(s.what);
        Write_Settings_Text(s.bytes);
        auto w = Start();
        EXPECT_EQ(Project_Name, QStringLiteral("P1"));
        EXPECT_EQ(Language_Name, QStringLiteral("Deutsch"));
        EXPECT_EQ(w->Btn_New->text(), QStringLiteral("Neue Konfiguration"));
    }
}

TEST_F(Main_Window_Test, LanguageOfTheSettingsFile)
{
    Write_Settings_Text("<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
    // STR8's value ends in a space the label does not show, while the built-in English text seen
    // in the first-start test keeps its trailing space.
    ASSERT_TRUE(Write_Test_File(exe + "/LANGUAGE/Deutsch.lng", "STR11 = Neue Konfiguration\nSTR8 = Keine \n"));
    auto w = Start();
    EXPECT_EQ(Language_Name, QStringLiteral("Deutsch"));
    EXPECT_EQ(w->Btn_New->text(), QStringLiteral("Neue Konfiguration"));
    EXPECT_EQ(w->L_Name_Conf->text(), QStringLiteral("Keine"));
    // Open's STR is not in the file, so it stays English.
    EXPECT_EQ(w->Btn_Open->text(), QStringLiteral("Open Configuration"));
}

TEST_F(Main_Window_Test, LanguageNameWithAPathSeparatorReadsAsMissing)
{
    // Files that the names would reach outside the LANGUAGE folder.
    ASSERT_TRUE(Write_Test_File(exe + "/x.lng", "STR11 = Outside\n"));
    ASSERT_TRUE(Write_Test_File(exe + "/LANGUAGE/sub/y.lng", "STR11 = Below\n"));
    // Names holding a slash or backslash read as a missing language, though a file exists where
    // each would lead.
    for (const char* name : {"../x", "..\\x", "sub/y"}) {
        SCOPED_TRACE(name);
        Write_Settings_Text(QByteArray("<Conf_Settings><lastlang><language>") + name
                            + "</language></lastlang></Conf_Settings>");
        auto w = Start();
        EXPECT_EQ(Language_Name, QStringLiteral("English"));
        EXPECT_EQ(w->Btn_New->text(), QStringLiteral("New Configuration"));
    }
}

TEST_F(Main_Window_Test, SettingsWrittenAtClose)
{
    Write_Settings_Text("<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                        "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    QDir().mkpath(exe + "/PROJECTS/P2");
    auto w = Start();
    // With both options on, the timer runs with a 60000 ms, one-minute, interval.
    EXPECT_TRUE(w->Timer_Update->isActive());
    EXPECT_EQ(w->Timer_Update->interval(), 60000);

    // The globals are set directly as an opened project would leave them; the close must write
    // these values.
    Project_Name = QStringLiteral("P2");
    Project_Folder = Projects_Folder + "/P2";
    Last_IP = QStringLiteral("10.0.0.7");
    w->show();
    // The Close button.
    w->Btn_Close->click();
    EXPECT_FALSE(w->isVisible());
    // Reset so that the values below can only come from the file just written.
    Reset_Shared_State();
    ASSERT_EQ(Read_Settings(Settings_Path()).status, Settings_Read::Read);
    EXPECT_EQ(Project_Name, QStringLiteral("P2"));
    EXPECT_EQ(Last_IP, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
    EXPECT_TRUE(Internet_Enabled);
    EXPECT_TRUE(Update_Check_Enabled);
}

TEST_F(Main_Window_Test, WindowManagerCloseWritesTheSettings)
{
    auto w = Start();
    w->show();
    Last_IP = QStringLiteral("172.16.0.1");
    // The event is sent as the window manager would send it; it must still be accepted after the
    // window writes its settings.
    QCloseEvent event;
    QCoreApplication::sendEvent(w.get(), &event);
    EXPECT_TRUE(event.isAccepted());
    // Cleared so the reread alone gives the address back.
    Last_IP.clear();
    ASSERT_EQ(Read_Settings(Settings_Path()).status, Settings_Read::Read);
    EXPECT_EQ(Last_IP, QStringLiteral("172.16.0.1"));
}

TEST_F(Main_Window_Test, CloseStillEndsWhenTheSettingsCannotBeWritten)
{
    auto w = Start();
    // A folder where the settings file should be: the file cannot be written.
    QDir().mkpath(Settings_Path());
    w->show();
    w->close();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, Box_Kind::Error);
}

TEST_F(Main_Window_Test, TimerNeedsBothOptions)
{
    // Only the update option is on; without the internet option the timer does not start.
    Write_Settings_Text("<Conf_Settings><lastinternet><enable_update>1</enable_update></lastinternet></Conf_Settings>");
    auto w = Start();
    EXPECT_FALSE(Internet_Enabled);
    EXPECT_TRUE(Update_Check_Enabled);
    EXPECT_FALSE(w->Timer_Update->isActive());
}

TEST_F(Main_Window_Test, TimerTickWithoutAnswerHidesTheLinkAndWaitsTwoHours)
{
    // A short query timeout keeps the tick from waiting long; it is set back to 10000 at the end.
    Set_Version_Query_Timeout(2000);
    auto w = Start();
    w->Set_Timer_Update(true);
    w->LL_Update->show();
    // The tick is called directly rather than waited for; with no answer it hides the link and
    // restarts the timer at 7200000 ms, two hours.
    w->Timer_UpdateTimer();
    EXPECT_TRUE(w->LL_Update->isHidden());
    EXPECT_TRUE(w->Timer_Update->isActive());
    EXPECT_EQ(w->Timer_Update->interval(), 7200000);
    Set_Version_Query_Timeout(10000);
}

TEST_F(Main_Window_Test, LongHostNameStaysWholeInTheWindow)
{
    // A host name much longer than the usual one, to test the label's width.
    Web_Host = QStringLiteral("configurator-downloads.maker.example:8080");
    auto w = Start();
    EXPECT_EQ(w->L_Korvel->text(), Web_Host);
    // The label grows to the left instead of past the right margin: its right edge stays at or
    // before 684 and it starts left of 565.
    EXPECT_LE(w->L_Korvel->geometry().right(), 684);
    EXPECT_LT(w->L_Korvel->x(), 565);
    // Still on the fifth step's row: 128 + 44 * 4 = 304.
    EXPECT_EQ(w->L_Korvel->y(), 128 + 44 * 4);
}

TEST_F(Main_Window_Test, WebLinkOpensTheMakersPage)
{
    Web_Host = QStringLiteral("www.maker.example");
    auto w = Start();
    w->show();
    QTest::mouseClick(w->L_Korvel, Qt::LeftButton);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], QStringLiteral("http://www.maker.example/HOME/default.asp?frompg=SWLuntar"));
    EXPECT_EQ(w->L_Korvel->cursor().shape(), Qt::PointingHandCursor);
    w->hide();
}

// The buttons' pictures are drawn at the size each button asks for: every step button and
// picture button shows a picture that covers a good part of its square, and a disabled button
// shows it in greys.
TEST_F(Main_Window_Test, ButtonPicturesAreDrawnAtTheirSize)
{
    auto w = Start();
    // Returns the share of pixels at least half opaque and sets coloured when any such pixel is
    // not grey.
    const auto coverage = [](const QImage& img, bool* coloured) {
        int opaque = 0;
        *coloured = false;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Pixels under half alpha count as background and neither as cover nor as colour.
                if (c.alpha() < 128)
                    continue;
                ++opaque;
                // A pixel is coloured when red and green, or green and blue, differ by more than
                // 24: (200, 170, 160) is coloured at 30, while (120, 110, 100) differs by 10 and
                // counts as grey.
                if (qAbs(c.red() - c.green()) > 24 || qAbs(c.green() - c.blue()) > 24)
                    *coloured = true;
            }
        }
        // For example 200 opaque pixels out of 1024 give about 0.195, above the 0.15 the checks
        // ask for.
        return double(opaque) / (img.width() * img.height());
    };
    const char* const names[] = {"Btn_New", "Btn_Open", "Btn_Prm_Gen", "Btn_CreateBin", "Btn_Info", "Btn_Opz", "Btn_Close"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto* b = w->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr);
        ASSERT_FALSE(b->icon().isNull());
        const QSize size = b->iconSize();
        const QImage enabled = b->icon().pixmap(size, QIcon::Normal).toImage();
        // The pixmap must be drawn at the size asked for, not at a smaller size of its own.
        ASSERT_EQ(enabled.size(), size);
        bool coloured = false;
        EXPECT_GT(coverage(enabled, &coloured), 0.15);
        // The options sheet and the close cross are drawn in greys; the arrow and the
        // information disc carry colour.
        const bool grey_picture = QLatin1String(name) == QLatin1String("Btn_Opz") || QLatin1String(name) == QLatin1String("Btn_Close");
        EXPECT_EQ(coloured, !grey_picture);
        const QImage disabled = b->icon().pixmap(size, QIcon::Disabled).toImage();
        EXPECT_GT(coverage(disabled, &coloured), 0.15);
        // The disabled picture keeps its cover but has no coloured pixel.
        EXPECT_FALSE(coloured);
        // A larger request gives a sharper picture, not a scaled one.
        EXPECT_EQ(b->icon().pixmap(size * 2).size(), size * 2);
    }
}

namespace {
// Given to Set_File_Sync so that the save's sync step fails: it sets errno to EIO and returns -1
// whatever descriptor it gets.
int Failing_Sync(int)
{
    errno = EIO;
    return -1;
}
} // namespace

// The settings file that cannot be written is named as every window names a file it could not
// write, with the system's reason; the file keeps what it held.
TEST_F(Main_Window_Test, SettingsFileWriteErrorReadsAsEveryOther)
{
    auto w = Start();
    // The bytes the file held before the failing save, to compare with afterwards.
    const QByteArray before = Read_Test_File(Settings_File_Path());
    boxes.clear();
    const File_Sync old = Set_File_Sync(&Failing_Sync);
    const bool saved = w->Save_Setting();
    // The previous sync function is put back before any assertion, so a failed ASSERT cannot leave
    // the failing one installed for later tests.
    Set_File_Sync(old);
    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, Box_Kind::Error);
    // The message is the shared write-failed text with only the file name Plexar.xml and the
    // system's text for EIO.
    EXPECT_EQ(boxes[0].second.toStdString(),
              Write_Failed_Message(QStringLiteral("Plexar.xml"), QString::fromLocal8Bit(std::strerror(EIO))).toStdString());
    // The failed save leaves the file's bytes as they were.
    EXPECT_EQ(Read_Test_File(Settings_File_Path()), before);
}
