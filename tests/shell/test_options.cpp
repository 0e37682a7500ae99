// The options dialog: the language list and its pages, the flags, the language change with its
// question and the re-applied captions, the connection options, OK and Cancel, and the check
// for a newer version against a loopback HTTP server.
#include "shell/UNew_Project.h"
#include "shell/USoftOptions.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "shell/version_check.h"
#include "forms/dialog_registry.h"
#include "forms/message_box.h"
#include "support/loopback_http.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTabBar>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// A 48 x 48 bitmap of one colour.
void Write_Flag(const QString& path, QColor colour)
{
    // The ASSERT_TRUE here ends only this helper when the save fails; the failure is still
    // recorded and the calling test goes on with a flag file that is missing.
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
}

QColor Shown_Colour(const QLabel* picture)
{
    // Point (10, 10) lies well inside the 48 x 48 flag, so it reads the single fill colour
    // whatever scaling the label's edges get.
    return picture->pixmap().toImage().pixelColor(10, 10);
}

// Takes the text of each visible name label in slot order and skips hidden slots, so a page with
// fewer languages than slots yields a shorter list and no language file yields an empty one.
QStringList Shown_Names(const TFSoftOptions& d)
{
    QStringList names;
    for (QLabel* l : d.L_L)
        if (!l->isHidden())
            names.append(l->text());
    return names;
}

// Each test gets fresh shared state, the MODEL_LUNTAR model, English texts, a language folder
// inside its own temporary directory, message boxes recorded and answered from answer, and opened
// links recorded instead of opened.
class Options : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shared state is reset before any value is set, so nothing left by an earlier test leaks
        // into this one.
        Reset_Shared_State();
        Device_Model = MODEL_LUNTAR;
        Build_English_Texts();
        ASSERT_TRUE(tmp.isValid());
        // The folder lives under tmp, so every file a test writes goes away with the temporary
        // directory.
        Language_Folder = tmp.path() + QStringLiteral("/LANGUAGE");
        QDir().mkpath(Language_Folder);
        // This is the stored language that each show starts from, which is why the questions read
        // "from English to ...".
        Language_Name = QStringLiteral("English");
        // Boxes are appended to boxes and answered with the value behind &answer, read at each
        // box, so a test can flip answer between two clicks.
        Record_Message_Boxes(boxes, &answer);
        // Link activations go into opened rather than to a browser, so a test can count and
        // compare them.
        Set_Open_Link_Hook([this](const QUrl& url) { opened.append(url.toString()); });
    }
    void TearDown() override
    {
        // The hooks are removed first so that nothing done while tearing down is recorded into
        // members of this fixture.
        Set_Message_Hook(nullptr);
        Set_Open_Link_Hook(nullptr);
        Set_Main_Window_Lang(nullptr);
        Clear_Dialogs();
        // This puts back the timeout that Check_Versions_At lowers to 2000 ms.
        Set_Version_Query_Timeout(10000);
        Reset_Shared_State();
        Build_English_Texts();
    }
    // Writes one language file into the folder; the default content holds a single text line,
    // enough for the file to be listed.
    void Lng(const QString& name, const QByteArray& content = "STR0 = x\n")
    {
        ASSERT_TRUE(Write_Test_File(Language_Folder + QLatin1Char('/') + name, content));
    }

    // The connection and the update check on, the version asked of server (started here).
    static bool Check_Versions_At(Loopback_Http& server)
    {
        // On false the callers ASSERT and stop before Web_Host or the flags are touched.
        if (!server.Start())
            return false;
        // With Web_Host at the loopback server, both the version query and the link built from it
        // point at this server.
        Web_Host = server.Host();
        Internet_Enabled = true;
        Update_Check_Enabled = true;
        // 2000 ms keeps a query that gets no answer from stalling the test for long.
        Set_Version_Query_Timeout(2000);
        return true;
    }

    QTemporaryDir tmp;
    QList<QPair<Box_Kind, QString>> boxes;
    QStringList opened;
    // The default answer is yes, so a language click with no change to answer is carried out.
    bool answer = true;
};
} // namespace

TEST_F(Options, LanguageListSortsIgnoringCaseAndSkipsReadOnlyFoldersAndOtherFiles)
{
    // The expected order puts ".Hidden.lng" before "Deutsch.lng" and keeps "italiano.lng" between
    // English and Zulu, so the sort ignores case and '.' comes before the letters.
    for (const char* n : {"italiano.lng", "Deutsch.lng", "English.lng", "Zulu.lng", ".Hidden.lng"})
        Lng(QString::fromLatin1(n));
    Lng(QStringLiteral("Readme.txt"));
    // An upper-case ".LNG" extension is left out, as are the ".txt" file and the directory named
    // "Folder.lng" made below.
    Lng(QStringLiteral("Upper.LNG"));
    Lng(QStringLiteral("Locked.lng"));
    // Only read bits are set, with no write permission, and the expected list leaves Locked.lng
    // out.
    QFile::setPermissions(Language_Folder + QStringLiteral("/Locked.lng"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QDir().mkpath(Language_Folder + QStringLiteral("/Folder.lng"));
    EXPECT_EQ(List_Language_Files(Language_Folder),
              (QStringList{".Hidden.lng", "Deutsch.lng", "English.lng", "italiano.lng", "Zulu.lng"}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(List_Language_Files(tmp.path() + QStringLiteral("/missing")).isEmpty());
}

TEST_F(Options, SevenLanguagesMakeTwoPages)
{
    const QStringList names{"Cesky", "Dansk", "Deutsch", "English", "Espanol", "Francais", "Italiano"};
    for (const QString& n : names)
        Lng(n + QStringLiteral(".lng"));
    TFSoftOptions d;
    d.show();
    EXPECT_EQ(d.PC_Options->currentWidget(), d.TS_Language);
    EXPECT_EQ(d.Show_Page, 1);
    // Six slots per page: seven names give page 1 with the first six and page 2 with one, since 7
    // / 6 rounds up to 2.
    EXPECT_EQ(Shown_Names(d), names.mid(0, 6));
    EXPECT_EQ(d.L_Page_Lang->text(), QStringLiteral("Page 1 / 2"));
    EXPECT_EQ(d.L_Sel_Lang->text(), QStringLiteral("Selected Language : English"));
    EXPECT_TRUE(d.Btn_Prev->isHidden());
    EXPECT_FALSE(d.Btn_Next->isHidden());

    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    EXPECT_EQ(d.Show_Page, 2);
    EXPECT_EQ(Shown_Names(d), QStringList{"Italiano"});
    EXPECT_EQ(d.L_Page_Lang->text(), QStringLiteral("Page 2 / 2"));
    EXPECT_FALSE(d.Btn_Prev->isHidden());
    EXPECT_TRUE(d.Btn_Next->isHidden());
    // The argument picks the direction, true forward and false back; on the last page forward does
    // nothing.
    d.Btn_NextClick(true); // no third page
    EXPECT_EQ(d.Show_Page, 2);

    QTest::mouseClick(d.Btn_Prev, Qt::LeftButton);
    EXPECT_EQ(d.Show_Page, 1);
    EXPECT_EQ(Shown_Names(d).size(), 6);
    // Going back from page 1 leaves the page at 1; pages never go below 1.
    d.Btn_NextClick(false); // no page 0
    EXPECT_EQ(d.Show_Page, 1);

    // Each show starts again on page 1.
    d.Btn_NextClick(true);
    // Hiding and showing again resets the page to 1 even though page 2 was current.
    d.hide();
    d.show();
    EXPECT_EQ(d.Show_Page, 1);
    EXPECT_EQ(d.L_Page_Lang->text(), QStringLiteral("Page 1 / 2"));
}

TEST_F(Options, NoLanguageFileShowsNoSlot)
{
    TFSoftOptions d;
    d.show();
    EXPECT_TRUE(d.SL_Languages.isEmpty());
    EXPECT_TRUE(Shown_Names(d).isEmpty());
    for (QLabel* picture : d.I_L)
        EXPECT_TRUE(picture->isHidden());
    // With no files the page count is 0 while the current page stays 1, hence "Page 1 / 0", and
    // Next cannot move past it.
    EXPECT_EQ(d.L_Page_Lang->text(), QStringLiteral("Page 1 / 0"));
    d.Btn_NextClick(true);
    EXPECT_EQ(d.Show_Page, 1);
    EXPECT_EQ(d.L_Page_Lang->text(), QStringLiteral("Page 1 / 0"));
    // LangClick counts slots from 1, so 1 is the first slot; with no language in it no question is
    // asked.
    d.LangClick(1); // an empty slot asks nothing
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Options, FlagsOwnDefaultUnreadableAndNone)
{
    Lng(QStringLiteral("Alpha.lng"));
    Lng(QStringLiteral("Beta.lng"));
    Lng(QStringLiteral("Gamma.lng"));
    Write_Flag(Language_Folder + QStringLiteral("/Alpha.bmp"), Qt::red);
    // Gamma gets a .bmp file that is no image, to test a flag that cannot be loaded.
    ASSERT_TRUE(Write_Test_File(Language_Folder + QStringLiteral("/Gamma.bmp"), "not a picture"));
    {
        TFSoftOptions d;
        d.show();
        // Without any default flag: Beta shows its name only.
        EXPECT_FALSE(d.I_L[0]->isHidden());
        EXPECT_EQ(Shown_Colour(d.I_L[0]), QColor(Qt::red));
        EXPECT_TRUE(d.I_L[1]->isHidden());
        EXPECT_FALSE(d.L_L[1]->isHidden());
        EXPECT_TRUE(d.I_L[2]->isHidden());
        EXPECT_FALSE(d.L_L[2]->isHidden());
        // The name labels are set in the same place, and the second slot's picture sits 54 pixels
        // lower and 2 to the right of the first.
        EXPECT_EQ(d.I_L[0]->geometry(), QRect(24, 40, 48, 48));
        EXPECT_EQ(d.I_L[1]->geometry(), QRect(26, 94, 48, 48));
        EXPECT_EQ(d.L_L[2]->pos(), QPoint(80, 164));
    }
    Write_Flag(Language_Folder + QStringLiteral("/DefaultFlag.bmp"), Qt::blue);
    // A language's own <name>.bmp wins; without one the path falls back to DefaultFlag.bmp once
    // that file exists.
    EXPECT_EQ(Flag_Picture_Path(Language_Folder, QStringLiteral("Alpha")), Language_Folder + QStringLiteral("/Alpha.bmp"));
    EXPECT_EQ(Flag_Picture_Path(Language_Folder, QStringLiteral("Beta")), Language_Folder + QStringLiteral("/DefaultFlag.bmp"));
    TFSoftOptions d;
    d.show();
    EXPECT_EQ(Shown_Colour(d.I_L[0]), QColor(Qt::red));
    EXPECT_FALSE(d.I_L[1]->isHidden());
    EXPECT_EQ(Shown_Colour(d.I_L[1]), QColor(Qt::blue));
    // A flag that cannot be read gives way to the default flag.
    EXPECT_FALSE(d.I_L[2]->isHidden());
    // Gamma.bmp exists but does not load, and the picture still shows, in the default colour.
    EXPECT_EQ(Shown_Colour(d.I_L[2]), QColor(Qt::blue));
}

TEST_F(Options, LanguageChangeAsksThenReappliesTheTexts)
{
    Lng(QStringLiteral("English.lng"), "STR0 = Begin\n");
    // Italiano defines texts 24, 189, 191, 193 and 194; each is checked after the change, on this
    // dialog or on New_Project.
    Lng(QStringLiteral("Italiano.lng"),
        "STR24 = Crea Nuova Configurazione\nSTR189 = Opzioni Software\nSTR193 = Lingua Selezionata : \n"
        "STR194 = Pagina\nSTR191 = Lingua\n");
    auto* options = new TFSoftOptions;
    auto* new_project = new TFNew_Project;
    // Both dialogs are registered so a language change can re-apply captions to a dialog other
    // than the one that made it.
    Register_Dialog(Dialog_Id::FSoftOptions, options);
    Register_Dialog(Dialog_Id::FNew_Project, new_project);
    int main_window_lang = 0;
    // Counts the calls that re-apply the main window's captions; it must stay 0 when the question
    // is answered no.
    Set_Main_Window_Lang([&] { ++main_window_lang; });

    options->show();
    ASSERT_EQ(Shown_Names(*options), (QStringList{"English", "Italiano"}));

    answer = false;
    // A no answer still shows the question, but leaves the language in use, the loaded texts and
    // the main window untouched.
    QTest::mouseClick(options->L_L[1], Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].first, Box_Kind::Question);
    EXPECT_EQ(boxes[0].second, QStringLiteral("Do you want to change the Language from English to Italiano?"));
    EXPECT_EQ(options->Language_In_Use, QStringLiteral("English"));
    EXPECT_EQ(LT(T_Software_Options_189), QStringLiteral("Software Options"));
    EXPECT_EQ(main_window_lang, 0);

    answer = true;
    QTest::mouseClick(options->I_L[1], Qt::LeftButton); // the flag asks as the name does
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(options->Language_In_Use, QStringLiteral("Italiano"));
    // The change only loads the texts and sets Language_In_Use; Language_Name is written by OK
    // alone.
    EXPECT_EQ(Language_Name, QStringLiteral("English")); // stored only by OK
    EXPECT_EQ(main_window_lang, 1);
    EXPECT_EQ(options->windowTitle(), QStringLiteral("Opzioni Software"));
    EXPECT_EQ(options->PC_Options->tabText(0), QStringLiteral("Lingua"));
    EXPECT_EQ(new_project->windowTitle(), QStringLiteral("Crea Nuova Configurazione"));
    // Text 193 is "Lingua Selezionata : " with a trailing space; it is trimmed and the name
    // follows with no space, giving "Lingua Selezionata :Italiano".
    EXPECT_EQ(options->L_Sel_Lang->text(), QStringLiteral("Lingua Selezionata :Italiano")); // trimmed text 193
    EXPECT_EQ(options->L_Page_Lang->text(), QStringLiteral("Pagina1 / 1")); // trimmed text 194
    // The Italiano file has no STR0, and T_Begin still reads "Begin".
    EXPECT_EQ(LT(T_Begin), QStringLiteral("Begin"));
    Save_Picture(*options, "options_language_italiano");

    // Cancel keeps the stored language; the loaded texts stay in use.
    QTest::mouseClick(options->Btn_Cancel, Qt::LeftButton);
    EXPECT_EQ(options->result(), QDialog::Rejected);
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
    // Cancel restores only the stored name; the Italian texts loaded by the click stay in LT.
    EXPECT_EQ(LT(T_Software_Options_189), QStringLiteral("Opzioni Software"));

    // The next show starts from the stored language; choosing Italiano and OK stores it.
    options->show();
    EXPECT_EQ(options->Language_In_Use, QStringLiteral("English"));
    // Slot 2 is Italiano here, as the names are listed English then Italiano.
    options->LangClick(2);
    QTest::mouseClick(options->Btn_OK, Qt::LeftButton);
    EXPECT_EQ(options->result(), QDialog::Accepted);
    EXPECT_EQ(Language_Name, QStringLiteral("Italiano"));

    // Back to English: every text that Italiano set is English again.
    options->show();
    options->LangClick(1);
    EXPECT_EQ(boxes.last().second, QStringLiteral("Do you want to change the Language from Italiano to English?"));
    EXPECT_EQ(LT(T_Software_Options_189), QStringLiteral("Software Options"));
    // New_Project's title comes back in English although English.lng defines only STR0, so
    // switching back restores every caption the Italiano file had changed.
    EXPECT_EQ(new_project->windowTitle(), QStringLiteral("Create New Configuration"));
    options->hide();
}

TEST_F(Options, SecondPageLanguageAndAFileDeletedSinceTheListing)
{
    // Six A files fill page 1, so Zeta, sorting last, is the first slot of page 2.
    for (const char* n : {"A1", "A2", "A3", "A4", "A5", "A6"})
        Lng(QString::fromLatin1(n) + QStringLiteral(".lng"));
    Lng(QStringLiteral("Zeta.lng"), "STR189 = Zeta Options\nSTR194 = Seite \n");
    TFSoftOptions d;
    Register_Dialog(Dialog_Id::FSoftOptions, &d);
    d.show();
    d.Btn_NextClick(true);
    QTest::mouseClick(d.L_L[0], Qt::LeftButton);
    EXPECT_EQ(boxes.last().second, QStringLiteral("Do you want to change the Language from English to Zeta?"));
    EXPECT_EQ(LT(T_Software_Options_189), QStringLiteral("Zeta Options"));
    // The page label of page 2 in the new language.
    EXPECT_EQ(d.Show_Page, 2);
    // The page label keeps page 2 after the change and uses Zeta's trimmed text 194, "Seite",
    // giving "Seite2 / 2".
    EXPECT_EQ(d.L_Page_Lang->text(), QStringLiteral("Seite2 / 2"));

    // A1 was deleted after the listing: English is loaded, the dialog keeps the chosen name.
    QFile::remove(Language_Folder + QStringLiteral("/A1.lng"));
    d.Btn_NextClick(false);
    // Slot 1 of page 1 is A1, whose file is now gone; the default yes answer lets the change go
    // ahead.
    d.LangClick(1);
    EXPECT_EQ(LT(T_Software_Options_189), QStringLiteral("Software Options"));
    EXPECT_EQ(d.Language_In_Use, QStringLiteral("A1"));
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
    // OK stores the chosen name even though its file no longer exists.
    d.Btn_OKClick();
    EXPECT_EQ(Language_Name, QStringLiteral("A1"));
    // The stack dialog is removed from the registry while it still exists, before it goes out of
    // scope.
    Clear_Dialogs();
}

TEST_F(Options, ConnectionOptionsEnablingRules)
{
    // Each row gives the two stored flags and the expected enabled state of the update box and of
    // the check button.
    const struct {
        bool internet, update;
        bool update_enabled, check_enabled;
    } cases[] = {
        {false, false, false, false},
        {false, true, false, false},
        {true, false, true, false},
        {true, true, true, true},
    };
    TFSoftOptions d;
    for (const auto& c : cases) {
        Internet_Enabled = c.internet;
        Update_Check_Enabled = c.update;
        d.show();
        EXPECT_EQ(d.CB_En_Con->isChecked(), c.internet);
        // A disabled update box keeps its tick, as in the second row.
        EXPECT_EQ(d.CB_Update->isChecked(), c.update); // the tick stays while disabled
        EXPECT_EQ(d.CB_Update->isEnabled(), c.update_enabled) << c.internet << c.update;
        EXPECT_EQ(d.Btn_Check_Update->isEnabled(), c.check_enabled) << c.internet << c.update;
        // The result label starts hidden on every show, whatever the flags.
        EXPECT_TRUE(d.LL_Check_Update->isHidden());
        d.hide();
    }
    // Clicks: unticking "Enable Internet Connection" disables the second box and the button.
    Internet_Enabled = true;
    Update_Check_Enabled = true;
    d.show();
    d.PC_Options->setCurrentWidget(d.TS_Con_Options);
    // Clicks at a fixed point near the left of the box rather than at its centre.
    QTest::mouseClick(d.CB_En_Con, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_FALSE(d.CB_En_Con->isChecked());
    EXPECT_FALSE(d.CB_Update->isEnabled());
    EXPECT_TRUE(d.CB_Update->isChecked());
    EXPECT_FALSE(d.Btn_Check_Update->isEnabled());
    QTest::mouseClick(d.CB_En_Con, Qt::LeftButton, {}, QPoint(8, 10));
    // Ticking the connection again enables the button, because the update box kept its tick.
    EXPECT_TRUE(d.Btn_Check_Update->isEnabled());
    QTest::mouseClick(d.CB_Update, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_FALSE(d.CB_Update->isChecked());
    EXPECT_TRUE(d.CB_Update->isEnabled());
    // Unticking the update box alone disables the button while the box stays enabled.
    EXPECT_FALSE(d.Btn_Check_Update->isEnabled());
    d.hide();
}

TEST_F(Options, OkStoresTheChoicesAndSwitchesTheTimer)
{
    QWidget main_window;
    // The dialog is made a child of the window that holds the timer named Timer_Update, the timer
    // OK starts or stops.
    auto* timer = new QTimer(&main_window);
    timer->setObjectName(QStringLiteral("Timer_Update"));
    timer->setInterval(Update_First_Interval);
    auto* d = new TFSoftOptions(&main_window);

    // Internet off, update check ticked (disabled): both stored as shown, the timer off.
    Internet_Enabled = false;
    Update_Check_Enabled = true;
    timer->start();
    d->show();
    QTest::mouseClick(d->Btn_OK, Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(Internet_Enabled);
    EXPECT_TRUE(Update_Check_Enabled);
    EXPECT_FALSE(timer->isActive());

    // Both on: the timer runs.
    d->show();
    d->CB_En_Con->setChecked(true);
    QTest::mouseClick(d->Btn_OK, Qt::LeftButton);
    EXPECT_TRUE(Internet_Enabled);
    EXPECT_TRUE(Update_Check_Enabled);
    EXPECT_TRUE(timer->isActive());
    // The timer runs at Update_First_Interval after OK with both boxes on.
    EXPECT_EQ(timer->interval(), Update_First_Interval);

    // Cancel stores nothing.
    d->show();
    d->CB_En_Con->setChecked(false);
    d->CB_Update->setChecked(false);
    QTest::mouseClick(d->Btn_Cancel, Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(Internet_Enabled);
    EXPECT_TRUE(Update_Check_Enabled);
    // Cancel changes neither the stored flags nor the running timer.
    EXPECT_TRUE(timer->isActive());

    // Esc is Cancel too.
    d->show();
    d->CB_En_Con->setChecked(false);
    // Escape rejects the dialog just as Cancel does, so the unticked connection box is not stored.
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(Internet_Enabled);
}

TEST_F(Options, CheckNowShowsTheLinkOrNoUpdate)
{
    Loopback_Http server;
    ASSERT_TRUE(Check_Versions_At(server));
    TFSoftOptions d;
    d.show();
    d.PC_Options->setCurrentWidget(d.TS_Con_Options);

    // "VER. 3.301" counts as newer and brings up the link; "VER. 3.300" further down does not.
    server.Answer(200, "VER. 3.301");
    QTest::mouseClick(d.Btn_Check_Update, Qt::LeftButton);
    // The query is a plain HTTP/1.0 GET whose nomesw value, SWLuntar, comes from MODEL_LUNTAR.
    EXPECT_EQ(server.First_Request_Line(), QByteArray("GET /home/download/GetversionSW.asp?nomesw=SWLuntar HTTP/1.0"));
    EXPECT_FALSE(d.LL_Check_Update->isHidden());
    // The link is built from Web_Host with the #HDLuntar fragment of this model.
    const QString link = QStringLiteral("http://") + server.Host() + QStringLiteral("/Home/download/download.asp#HDLuntar");
    EXPECT_EQ(d.LL_Check_Update_Link, link);
    EXPECT_EQ(d.LL_Check_Update->textFormat(), Qt::RichText);
    EXPECT_EQ(d.LL_Check_Update->text(), Link_Html(link, QStringLiteral("New Version Available. Click Here for more Details")));
    Save_Picture(d, "options_connection_newer");
    // Whatever address the activation carries, the link held in LL_Check_Update_Link is opened.
    emit d.LL_Check_Update->linkActivated(QStringLiteral("http://elsewhere.example/"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), link); // the address built from Web_Host, whatever the label held

    server.Answer(200, "VER. 3.300");
    QTest::mouseClick(d.Btn_Check_Update, Qt::LeftButton);
    EXPECT_EQ(d.LL_Check_Update->textFormat(), Qt::PlainText);
    EXPECT_EQ(d.LL_Check_Update->text(), QStringLiteral("No Update Available"));
    EXPECT_TRUE(d.LL_Check_Update_Link.isEmpty());
    // With no update the stored link is empty, and an activation opens nothing.
    emit d.LL_Check_Update->linkActivated(link);
    EXPECT_EQ(opened.size(), 1);

    // The next show hides the result again.
    d.hide();
    d.show();
    // Showing again hides the last check's result.
    EXPECT_TRUE(d.LL_Check_Update->isHidden());
    d.hide();
}

TEST_F(Options, QuibboLinkUsesPelmosFragmentAndTextIsEscaped)
{
    // MODEL_QUIBBO asks for SWPelmo and links to #HDPelmo, so the model picks both names.
    Device_Model = MODEL_QUIBBO;
    Loopback_Http server;
    ASSERT_TRUE(server.Start());
    Web_Host = server.Host();
    server.Answer(200, "VER. 1.102");
    // Text 203 ends up in the link label; the HTML characters set here must show as text, not
    // markup.
    Lang_Texts[203] = QStringLiteral("<img src=x> & more");
    TFSoftOptions d;
    d.show();
    // The slot is called directly rather than by a click, so the button's enabled state and the
    // connection flags play no part.
    d.Btn_Check_UpdateClick();
    EXPECT_EQ(server.First_Request_Line(), QByteArray("GET /home/download/GetversionSW.asp?nomesw=SWPelmo HTTP/1.0"));
    EXPECT_TRUE(d.LL_Check_Update_Link.endsWith(QStringLiteral("#HDPelmo")));
    EXPECT_TRUE(d.LL_Check_Update->text().contains(QStringLiteral("&lt;img src=x&gt; &amp; more")));
    EXPECT_FALSE(d.LL_Check_Update->text().contains(QStringLiteral("<img")));
    d.hide();
}

TEST_F(Options, LanguagePagePicture)
{
    const QStringList names{"Cesky", "Dansk", "Deutsch", "English", "Espanol", "Francais", "Italiano"};
    for (const QString& n : names)
        Lng(n + QStringLiteral(".lng"));
    Write_Flag(Language_Folder + QStringLiteral("/Deutsch.bmp"), QColor(200, 170, 0));
    Write_Flag(Language_Folder + QStringLiteral("/Italiano.bmp"), QColor(0, 140, 70));
    Write_Flag(Language_Folder + QStringLiteral("/DefaultFlag.bmp"), QColor(120, 120, 200));
    SW_Code_Text = QStringLiteral("SWLuntar");
    // L_SW_Desc shows the dialog's own title rather than this description.
    SW_Desc_Text = QStringLiteral("J1939 / Modbus TCP Slave - Converter");
    TFSoftOptions d;
    d.show();
    // The saved pictures rely on this fixed size.
    EXPECT_EQ(d.size(), QSize(509, 373));
    EXPECT_EQ(d.L_SW_Code->text(), QStringLiteral("SWLuntar"));
    EXPECT_EQ(d.L_SW_Desc->text(), QStringLiteral("Software Options")); // its own title, not the model's
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Software Options"));
    Save_Picture(d, "options_language_page1");
    d.Btn_NextClick(true);
    Save_Picture(d, "options_language_page2");
    d.hide();
}

// The keyboard alone: Tab reaches the language names, Space and Return on one choose it (its
// question asked once, also for a key held down), and on the connection page Tab reaches the
// newer version's link, which Return opens once; the focused name and link draw their frame.
TEST_F(Options, LanguageAndLinkByTheKeyboardAlone)
{
    Lng(QStringLiteral("English.lng"));
    Lng(QStringLiteral("Italiano.lng"), "STR189 = Opzioni Software\n");
    Loopback_Http server;
    ASSERT_TRUE(Check_Versions_At(server));
    auto* options = new TFSoftOptions;
    Register_Dialog(Dialog_Id::FSoftOptions, options);
    options->show();
    // The window is activated and awaited so that key clicks and focus changes reach the dialog.
    QApplication::setActiveWindow(options);
    ASSERT_TRUE(QTest::qWaitForWindowActive(options));

    // Tab from the show's focus to the second language's name.
    const auto tab_to = [](QWidget* target) {
        // At most 40 Tab presses from the widget in focus; the lambda reports false instead of
        // looping forever when the target never takes focus.
        for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    };
    ASSERT_TRUE(QApplication::focusWidget());
    ASSERT_TRUE(tab_to(options->L_L[1])) << "Tab never reaches the name of a language";
    Save_Picture(*options, "options_language_name_focused");
    answer = false;
    // Space on a focused name asks the question; the no answer keeps English.
    QTest::keyClick(options->L_L[1], Qt::Key_Space);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].second, QStringLiteral("Do you want to change the Language from English to Italiano?"));
    EXPECT_EQ(options->Language_In_Use, QStringLiteral("English"));
    answer = true;
    QTest::keyPress(options->L_L[1], Qt::Key_Return);
    // The last argument marks this press as an auto-repeat, as when the key is held down.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(options->L_L[1], &repeat);
    QTest::keyRelease(options->L_L[1], Qt::Key_Return);
    // The press, its repeat and the release together ask only one question.
    EXPECT_EQ(boxes.size(), 2) << "one question for a key held down";
    EXPECT_EQ(options->Language_In_Use, QStringLiteral("Italiano"));
    EXPECT_EQ(options->windowTitle(), QStringLiteral("Opzioni Software"));

    // The connection page by the keyboard: from the tab bar, Right.
    ASSERT_TRUE(tab_to(options->PC_Options->tabBar()));
    // Right on the focused tab bar moves to the connection page.
    QTest::keyClick(options->PC_Options->tabBar(), Qt::Key_Right);
    ASSERT_EQ(options->PC_Options->currentWidget(), options->TS_Con_Options);
    server.Answer(200, "VER. 3.301");
    ASSERT_TRUE(tab_to(options->Btn_Check_Update));
    QTest::keyClick(options->Btn_Check_Update, Qt::Key_Space);
    ASSERT_FALSE(options->LL_Check_Update->isHidden());
    ASSERT_TRUE(tab_to(options->LL_Check_Update)) << "Tab never reaches the update link";
    Save_Picture(*options, "options_update_link_focused");
    QTest::keyClick(options->LL_Check_Update, Qt::Key_Return);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    // The held Return repeat opens nothing more, so the link is opened once.
    QApplication::sendEvent(options->LL_Check_Update, &held);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), options->LL_Check_Update_Link);

    // "No Update Available" is no link: Tab passes it by.
    server.Answer(200, "VER. 3.300");
    // Focus is put back on the button before the second check, so Tab starts from there.
    options->Btn_Check_Update->setFocus(Qt::TabFocusReason);
    QTest::keyClick(options->Btn_Check_Update, Qt::Key_Space);
    EXPECT_EQ(options->LL_Check_Update->text(), QStringLiteral("No Update Available"));
    // The plain-text "No Update Available" label takes no focus, so 40 Tab presses never reach it.
    EXPECT_FALSE(tab_to(options->LL_Check_Update));
    options->hide();
}
