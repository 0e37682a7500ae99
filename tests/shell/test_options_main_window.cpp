// The options dialog and the about box with the real main window: the Options and Information
// buttons, a language change that re-applies the main window's texts, OK writing the settings
// and switching the update-check timer, and the timer's ticks against a loopback HTTP server.
#include "main_window_fixture.h"
#include "shell/UAbout.h"
#include "shell/USoftOptions.h"
#include "shell/app/app_dialogs.h"
#include "state/settings_file.h"
#include "support/loopback_http.h"
#include "tests/support/pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// Drives the real options dialog and about box from the main window's buttons, with the fixture's
// dialog hook removed so that each dialog runs its own modal loop. Before each click, a test
// queues a zero-delay single-shot action. That action runs inside the dialog's loop and ends it
// with OK, Cancel or the about box's button, after which the click returns. The update-check timer
// is followed from the settings through its first tick to a later tick. Each tick queries a
// loopback HTTP server that replaces Web_Host, and the answer decides whether LL_Update is shown
// or hidden.
class Options_Main_Window : public Main_Window_Test {
protected:
    void SetUp() override
    {
        Main_Window_Test::SetUp();
        // With no hook, the dialogs block in their own loops, so every test that opens one must
        // close it from a queued action or its click never returns.
        Set_Show_Dialog_Hook(nullptr); // the real modal dialogs
        // A short query timeout bounds how long a tick can wait on the loopback server; TearDown
        // sets 10000 again before the base fixture cleans up.
        Set_Version_Query_Timeout(2000);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the timeout first, then the base fixture.
        Set_Version_Query_Timeout(10000);
        Main_Window_Test::TearDown();
    }
    // Registers the options dialog and the about box as the program does, on the main window.
    void Register_Own_Dialogs(TFPlexareFirmWare* w)
    {
        // Both dialogs get the main window as parent, and the tests reach their controls through
        // the options and about fields.
        options = new TFSoftOptions(w);
        about = new TFAbout(w);
        Register_Dialog(Dialog_Id::FSoftOptions, options);
        Register_Dialog(Dialog_Id::FAbout, about);
        // The callback re-applies the main window's texts through Set_Lang; the language test
        // checks Btn_New and Btn_Open while the options dialog is still open, which relies on it.
        Set_Main_Window_Lang([w] { w->Set_Lang(); });
    }
    static QByteArray Settings_Both_On()
    {
        // Settings with internet access and update checks both on, so that Start arms the update
        // timer from the file.
        return "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
               "<enable_update>1</enable_update></lastinternet></Conf_Settings>";
    }
    TFSoftOptions* options = nullptr;
    TFAbout* about = nullptr;
};
} // namespace

TEST_F(Options_Main_Window, ProgramWiringRegistersBothDialogs)
{
    auto w = Start();
    // The program's own registration is checked here rather than Register_Own_Dialogs, and
    // Clear_Dialogs empties the registry afterwards.
    Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
    EXPECT_NE(qobject_cast<TFAbout*>(Dialog(Dialog_Id::FAbout)), nullptr);
    EXPECT_NE(qobject_cast<TFSoftOptions*>(Dialog(Dialog_Id::FSoftOptions)), nullptr);
    Clear_Dialogs();
}

TEST_F(Options_Main_Window, TimerFirstTickAfter60sThenEveryTwoHoursShowsTheLink)
{
    Loopback_Http server;
    ASSERT_TRUE(server.Start());
    // Points the version query at the loopback server and the download link at the same host.
    Web_Host = server.Host();
    // A version answer that makes the link show; the later answer of 3.300 makes it hide.
    server.Answer(200, "VER. 3.301");
    Write_Settings_Text(Settings_Both_On());
    auto w = Start();
    w->show();
    ASSERT_TRUE(w->Timer_Update->isActive());
    // With both options on, Start arms the timer for its first tick at 60000 ms, and the link
    // stays hidden until a check finds a newer version.
    EXPECT_EQ(w->Timer_Update->interval(), 60000);
    EXPECT_TRUE(w->LL_Update->isHidden());

    // Let the first tick come at once: the timer's own tick runs the check.
    w->Timer_Update->setInterval(30);
    w->Timer_Update->start();
    // The check runs from the event loop, so the test spins it; the 3000 ms bound is above the
    // 2000 ms query timeout set in SetUp.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.Requests().isEmpty(); }, 3000));
    // A short extra wait after the request arrives, so the answer is handled before the link and
    // interval are checked.
    QTest::qWait(20);
    // The software is named by the nomesw parameter; the Quibbo test shows it changes with
    // Device_Model.
    EXPECT_EQ(server.First_Request_Line(), QByteArray("GET /home/download/GetversionSW.asp?nomesw=SWLuntar HTTP/1.0"));
    EXPECT_TRUE(w->Timer_Update->isActive());
    // After the first tick the interval becomes 7200000 ms, the two hours in the test name, and
    // the timer keeps running.
    EXPECT_EQ(w->Timer_Update->interval(), 7200000);
    EXPECT_FALSE(w->LL_Update->isHidden());
    EXPECT_EQ(w->LL_Update->text(), QStringLiteral("New Version Available. Click Here for more Details"));
    // The link is built on the same host as the query, with the model's anchor after download.asp.
    EXPECT_EQ(w->LL_Update->Url, QStringLiteral("http://") + server.Host() + QStringLiteral("/Home/download/download.asp#HDLuntar"));
    Save_Picture(*w, "options_main_window_update_link");

    // A later tick that finds nothing newer hides the link again.
    server.Answer(200, "VER. 3.300");
    // Calling the slot directly runs a check synchronously, so the link and the request count can
    // be checked right after it.
    w->Timer_UpdateTimer();
    EXPECT_TRUE(w->LL_Update->isHidden());
    EXPECT_EQ(w->Timer_Update->interval(), 7200000);
    EXPECT_EQ(server.Requests().size(), 2);
    w->hide();
}

TEST_F(Options_Main_Window, QuibboMainWindowLinkEndsWithQuibbo)
{
    // The model alone changes both the software name queried and the link's anchor; no settings or
    // show are needed because the slot is called directly.
    Device_Model = MODEL_QUIBBO;
    Loopback_Http server;
    ASSERT_TRUE(server.Start());
    Web_Host = server.Host();
    server.Answer(200, "VER. 1.102");
    auto w = Start();
    w->Timer_UpdateTimer();
    EXPECT_EQ(server.First_Request_Line(), QByteArray("GET /home/download/GetversionSW.asp?nomesw=SWPelmo HTTP/1.0"));
    EXPECT_EQ(w->LL_Update->Url, QStringLiteral("http://") + server.Host() + QStringLiteral("/Home/download/download.asp#Quibbo"));
}

TEST_F(Options_Main_Window, OptionsButtonLanguageChangeAndOk)
{
    // A language file beside the program with three keys, so the options dialog lists exactly this
    // one file.
    ASSERT_TRUE(Write_Test_File(exe + "/LANGUAGE/Italiano.lng",
                                "STR11 = Nuova Configurazione\nSTR12 = Apri Configurazione\nSTR189 = Opzioni Software\n"));
    auto w = Start();
    Register_Own_Dialogs(w.get());
    w->show();
    // No settings file was written, so update checks are off and the timer is idle until OK turns
    // them on.
    EXPECT_FALSE(w->Timer_Update->isActive());

    bool ran = false;
    // Queued before the click, it runs once the options dialog's modal loop starts; ran proves
    // that it did.
    QTimer::singleShot(0, w.get(), [&] {
        ran = true;
        EXPECT_EQ(QApplication::activeModalWidget(), options);
        EXPECT_EQ(options->Language_In_Use, QStringLiteral("English"));
        ASSERT_EQ(options->SL_Languages, QStringList{"Italiano.lng"});
        QTest::mouseClick(options->L_L[0], Qt::LeftButton); // the hook answers Yes
        // The main window and the dialog show the new texts while the dialog is still open.
        EXPECT_EQ(w->Btn_New->text(), QStringLiteral("Nuova Configurazione"));
        EXPECT_EQ(w->Btn_Open->text(), QStringLiteral("Apri Configurazione"));
        EXPECT_EQ(options->windowTitle(), QStringLiteral("Opzioni Software"));
        // Both boxes are ticked before OK, so OK writes both flags and starts the update timer.
        options->CB_En_Con->setChecked(true);
        options->CB_Update->setChecked(true);
        QTest::mouseClick(options->Btn_OK, Qt::LeftButton);
    });
    // Blocks in the dialog's modal loop until the queued OK closes it.
    QTest::mouseClick(w->Btn_Opz, Qt::LeftButton);
    ASSERT_TRUE(ran);
    ASSERT_FALSE(boxes.empty());
    // The language question went through the fixture's record of boxes and names the old and new
    // languages.
    EXPECT_EQ(boxes.back().first, Box_Kind::Question);
    EXPECT_EQ(boxes.back().second, QStringLiteral("Do you want to change the Language from English to Italiano?"));
    EXPECT_EQ(Language_Name, QStringLiteral("Italiano"));
    EXPECT_TRUE(w->Timer_Update->isActive());
    // OK with both options on arms the timer at the interval of the first tick, not at two hours.
    EXPECT_EQ(w->Timer_Update->interval(), 60000);

    // OK wrote the settings file.
    Reset_Shared_State();
    // The shared state was reset first, so Read must report Read and these values can come only
    // from the file that OK wrote.
    ASSERT_EQ(Read_Settings(Settings_Path()).status, Settings_Read::Read);
    EXPECT_EQ(Language_Name, QStringLiteral("Italiano"));
    EXPECT_TRUE(Internet_Enabled);
    EXPECT_TRUE(Update_Check_Enabled);
    w->hide();
}

TEST_F(Options_Main_Window, OptionsOkWhileTheTimerRunsKeepsItsCount)
{
    Write_Settings_Text(Settings_Both_On());
    auto w = Start();
    Register_Own_Dialogs(w.get());
    // PreciseTimer keeps remainingTime exact enough to tell a restart, near 3000, from a kept
    // count.
    w->Timer_Update->setTimerType(Qt::PreciseTimer); // an exact remaining time to compare
    w->Timer_Update->setInterval(3000);
    w->Timer_Update->start();
    QTest::qWait(400);
    // OK with unchanged settings; Btn_Click blocks until the queued OK ends the loop.
    QTimer::singleShot(0, w.get(), [&] { QTest::mouseClick(options->Btn_OK, Qt::LeftButton); });
    w->Btn_Click(w->Btn_Opz);
    EXPECT_TRUE(w->Timer_Update->isActive());
    // 3000 less the 400 ms already waited leaves at most 2600; a restarted timer would show about
    // 3000.
    EXPECT_LE(w->Timer_Update->remainingTime(), 2600); // not restarted

    // Unticking internet access and OK stops it.
    QTimer::singleShot(0, w.get(), [&] {
        // Only internet access is unticked and update checks stay on, yet the timer stops, so it
        // runs only with both on.
        options->CB_En_Con->setChecked(false);
        QTest::mouseClick(options->Btn_OK, Qt::LeftButton);
    });
    w->Btn_Click(w->Btn_Opz);
    EXPECT_FALSE(Internet_Enabled);
    EXPECT_TRUE(Update_Check_Enabled);
    EXPECT_FALSE(w->Timer_Update->isActive());
}

TEST_F(Options_Main_Window, OptionsCancelWritesNothing)
{
    auto w = Start();
    Register_Own_Dialogs(w.get());
    QTimer::singleShot(0, w.get(), [&] {
        options->CB_En_Con->setChecked(true);
        options->CB_Update->setChecked(true);
        // Cancel after ticking both boxes must leave the globals and the timer as they were, and
        // must not create the settings file that did not exist before.
        QTest::mouseClick(options->Btn_Cancel, Qt::LeftButton);
    });
    w->Btn_Click(w->Btn_Opz);
    EXPECT_FALSE(Internet_Enabled);
    EXPECT_FALSE(w->Timer_Update->isActive());
    EXPECT_FALSE(QFileInfo::exists(Settings_Path()));
}

TEST_F(Options_Main_Window, InformationButtonShowsTheAboutBoxWithoutAProject)
{
    auto w = Start();
    Register_Own_Dialogs(w.get());
    // No project is open, so this checks that the Information button does not give the Project not
    // valid box.
    ASSERT_TRUE(Project_Folder.isEmpty());
    bool ran = false;
    QTimer::singleShot(0, w.get(), [&] {
        ran = true;
        EXPECT_EQ(QApplication::activeModalWidget(), about);
        // Label9 shows the software code that the version query also uses.
        EXPECT_EQ(about->Label9->text(), QStringLiteral("SWLuntar"));
        QTest::mouseClick(about->LbButton1, Qt::LeftButton);
    });
    QTest::mouseClick(w->Btn_Info, Qt::LeftButton);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxes.empty()); // no "Project not valid"
}
