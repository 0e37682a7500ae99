// New and open project through the real dialogs (modal, driven with QTest) and the main
// window's New and Open buttons.

#include "main_window_fixture.h"

#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/app/app_dialogs.h"
#include "tests/support/pictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Creates and opens projects through the program's real new-project and open-configuration
// dialogs, reached with the main window's Btn_New and Btn_Open. SetUp starts the main window,
// registers the dialogs with Create_Dialogs and fetches them back from the registry. TearDown
// clears the registry before the window is destroyed. While_Shown queues actions that run inside a
// dialog's modal loop. New_Project builds on it to enter a name, press OK or Enter, and return the
// error boxes shown. Expect_Project and Expect_No_Project check together the project globals, the
// ParGen path and the main window's two name labels.
class Project_Dialogs_Test : public Main_Window_Test {
protected:
    std::unique_ptr<TFPlexareFirmWare> w;
    TFNew_Project* np = nullptr;
    TFOpenConf* oc = nullptr;

    void SetUp() override
    {
        Main_Window_Test::SetUp();
        // Without the hook every dialog runs a real modal loop, which is why each test drives the
        // dialogs through While_Shown.
        Set_Show_Dialog_Hook(nullptr); // real modal dialogs
        w = Start();
        Create_Dialogs(w.get(), [this] { w->Set_Lang(); });
        np = qobject_cast<TFNew_Project*>(Dialog(Dialog_Id::FNew_Project));
        oc = qobject_cast<TFOpenConf*>(Dialog(Dialog_Id::FOpenConf));
        // A fatal failure in SetUp skips the test body, so no test runs with a null dialog.
        ASSERT_NE(np, nullptr);
        ASSERT_NE(oc, nullptr);
    }
    void TearDown() override
    {
        Clear_Dialogs();
        w.reset();
        Main_Window_Test::TearDown();
    }

    // Runs actions once the dialog's modal loop runs; a dialog still open after 5 s is rejected
    // so that a fault can never hang the test.
    static void While_Shown(QDialog* d, std::function<void()> actions)
    {
        // A zero delay holds the actions until an event loop runs, which first happens inside the
        // dialog's exec, so the dialog is already visible when they run.
        QTimer::singleShot(0, d, [d, actions] {
            EXPECT_TRUE(d->isVisible());
            actions();
        });
        // With the dialog as context, the watchdog is dropped if the dialog is destroyed; if the
        // actions already closed it, the check finds it hidden and does nothing.
        QTimer::singleShot(5000, d, [d] {
            if (d->isVisible()) {
                ADD_FAILURE() << "dialog left open";
                d->reject();
            }
        });
    }

    // New Configuration with a typed name: OK pressed, then Cancel if the dialog stays open.
    // Returns the texts of the boxes shown.
    std::vector<QString> New_Project(const QString& name, bool with_enter = false)
    {
        // Cleared so that only the boxes of this attempt are returned.
        boxes.clear();
        While_Shown(np, [this, name, with_enter] {
            // Typed; control characters cannot be typed key by key, so they are pasted.
            bool printable = true;
            for (QChar c : name)
                printable = printable && c.isPrint();
            // A single unprintable character sends the whole name through setText; the tab and
            // bell names of the error test take that path.
            if (printable)
                QTest::keyClicks(np->E_New_Proj, name);
            else
                np->E_New_Proj->setText(name);
            // Enter must reach the same accept path as OK; the error test checks that it shows the
            // message only once.
            if (with_enter)
                QTest::keyClick(np->E_New_Proj, Qt::Key_Return);
            else
                np->Btn_OK->click();
            // A dialog still visible means the name was refused: the text must be kept, and Cancel
            // then ends the loop so that the Btn_New click returns.
            if (np->isVisible()) {
                EXPECT_EQ(np->E_New_Proj->text(), name); // kept for correction
                np->Btn_Cancel->click();
            }
        });
        // Blocks until the queued actions close the dialog.
        w->Btn_New->click();
        std::vector<QString> texts;
        for (const auto& [kind, text] : boxes) {
            // Every box on this path must be an error; a question or information box fails here.
            EXPECT_EQ(kind, Box_Kind::Error);
            texts.push_back(text);
        }
        return texts;
    }

    void Expect_No_Project()
    {
        EXPECT_TRUE(Project_Folder.isEmpty());
        EXPECT_EQ(w->L_Name_Conf->text(), QStringLiteral("None Configuration Opened "));
        EXPECT_EQ(w->L_Name_Conf_L2->text(), QStringLiteral("Use Step1 to open or create new configuration"));
    }

    void Expect_Project(const QString& name)
    {
        EXPECT_EQ(Project_Name, name);
        EXPECT_EQ(Project_Folder, exe + "/PROJECTS/" + name);
        // The ParGen path follows the opened folder, which shows that Set_Files ran on open.
        EXPECT_EQ(Project_Path(Project_File::ParGen), exe + "/PROJECTS/" + name + "/ParGen.xml");
        EXPECT_EQ(w->L_Name_Conf->text(), QStringLiteral("Opened Configuration of the Converter : "));
        EXPECT_EQ(w->L_Name_Conf_L2->text(), name);
    }

    int Project_Folder_Count() const
    {
        // Files and hidden entries are counted as well, so a stray file left by a refused name is
        // caught, not only folders.
        return QDir(exe + "/PROJECTS").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size();
    }
};

using Texts = std::vector<QString>;

} // namespace

TEST_F(Project_Dialogs_Test, NewProjectIsCreatedAndOpened)
{
    // An empty list means that no box was shown.
    EXPECT_TRUE(New_Project(QStringLiteral("Line A")).empty());
    EXPECT_TRUE(QFileInfo(exe + "/PROJECTS/Line A").isDir());
    // A new project also gets a bin subfolder.
    EXPECT_TRUE(QFileInfo(exe + "/PROJECTS/Line A/bin").isDir());
    Expect_Project(QStringLiteral("Line A"));
    // The model of this fixture writes the J1939 receive table under the variant name RCobDef.xml.
    EXPECT_EQ(Project_Path(Project_File::J1939_Receive), exe + "/PROJECTS/Line A/RCobDef.xml");
    EXPECT_FALSE(np->isVisible());

    // The name is used as typed, blanks included; Enter does what OK does.
    EXPECT_TRUE(New_Project(QStringLiteral(" Spaced "), true).empty());
    // The folder keeps the leading and trailing blanks, so the name is not trimmed.
    EXPECT_TRUE(QFileInfo(exe + "/PROJECTS/ Spaced ").isDir());
    Expect_Project(QStringLiteral(" Spaced "));
}

TEST_F(Project_Dialogs_Test, NewProjectErrorsKeepTheDialogOpen)
{
    // An existing project, a folder named sub for the separator cases, and a plain file named
    // Blocker each set up one failure; the count taken next lets the test check that no attempt
    // adds an entry.
    QDir().mkpath(exe + "/PROJECTS/Line A");
    QDir().mkpath(exe + "/PROJECTS/sub");
    Write_Test_File(exe + "/PROJECTS/Blocker", "a file, not a folder");
    const int before = Project_Folder_Count();

    // An empty name has a message of its own, different from the generic one.
    EXPECT_EQ(New_Project(QString()), Texts{QStringLiteral("Error! Name Project is not valid")});
    EXPECT_EQ(New_Project(QStringLiteral("Line A")),
              Texts{QStringLiteral("Error! Name project is not valid because directory already exists")});
    // Enter shows the message once, like OK.
    EXPECT_EQ(New_Project(QStringLiteral("Line A"), true).size(), 1u);
    // A name whose folder cannot be made.
    EXPECT_EQ(New_Project(QStringLiteral("Blocker")), Texts{QStringLiteral("Error! Name project is not valid")});
    // Names that are no single folder name, even where the folder could be made.
    for (const QString& name : {QStringLiteral("."), QStringLiteral(".."), QStringLiteral("sub/x"),
                                QStringLiteral("..\\x"), QStringLiteral("say \"hi\""), QStringLiteral("tab\there"),
                                QStringLiteral("bell\x07"), QStringLiteral("/tmp/abs")}) {
        // Dots, separators of either kind, quotes, control characters and an absolute path are all
        // refused with the generic message, even where mkpath would succeed.
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(New_Project(name), Texts{QStringLiteral("Error! Name project is not valid")});
    }
    // No refused name left a folder or a file behind.
    EXPECT_EQ(Project_Folder_Count(), before);
    // sub exists, so sub/x could have been made, and it must not be.
    EXPECT_FALSE(QFileInfo::exists(exe + "/PROJECTS/sub/x"));
    Expect_No_Project();

    // Without the PROJECTS folder no project can be made.
    QDir(exe + "/PROJECTS").removeRecursively();
    // With PROJECTS removed, even a plain name fails with the generic message, and no project
    // opens.
    EXPECT_EQ(New_Project(QStringLiteral("Line B")), Texts{QStringLiteral("Error! Name project is not valid")});
    Expect_No_Project();
}

TEST_F(Project_Dialogs_Test, NewProjectDialogStartsEmptyAndEscCancels)
{
    While_Shown(np, [this] {
        EXPECT_EQ(np->windowTitle(), QStringLiteral("Create New Configuration"));
        EXPECT_EQ(np->Label1->text(), QStringLiteral("Name of the new Configuration"));
        EXPECT_EQ(np->L_SW_Code->text(), QStringLiteral("SWLuntar"));
        EXPECT_EQ(np->L_SW_Desc->text(), QStringLiteral("Create New Configuration"));
        EXPECT_EQ(np->size(), QSize(331, 162));
        QTest::keyClicks(np->E_New_Proj, QStringLiteral("typed"));
        // Escape cancels even with text typed.
        QTest::keyClick(np->E_New_Proj, Qt::Key_Escape);
    });
    w->Btn_New->click();
    EXPECT_FALSE(np->isVisible());
    Expect_No_Project();
    // The Escape left no folder behind.
    EXPECT_EQ(Project_Folder_Count(), 0);

    While_Shown(np, [this] {
        // A second show starts with an empty name and the focus in the edit, so the text typed
        // before Escape was not kept.
        EXPECT_TRUE(np->E_New_Proj->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), np->E_New_Proj);
        Save_Picture(*np, "new_project");
        np->Btn_Cancel->click();
    });
    w->Btn_New->click();
}

TEST_F(Project_Dialogs_Test, OpenPreselectsTheOpenProjectIgnoringCase)
{
    QDir().mkpath(exe + "/PROJECTS/Alpha");
    QDir().mkpath(exe + "/PROJECTS/beta");
    Write_Test_File(exe + "/PROJECTS/notes.txt", "not a project");
    // BETA differs from the folder beta only in case; the dialog must still preselect beta.
    Project_Name = QStringLiteral("BETA");
    Project_Folder = Projects_Folder + "/BETA";
    While_Shown(oc, [this] {
        // Sorted before comparing, so only the content is checked; notes.txt is left out because
        // it is a file, not a folder.
        QStringList listed = oc->SL;
        listed.sort();
        EXPECT_EQ(listed, (QStringList{"Alpha", "beta"}));
        EXPECT_EQ(oc->ListBox1->count(), 2);
        EXPECT_EQ(oc->ListBox1->currentItem()->text(), QStringLiteral("beta"));
        EXPECT_EQ(oc->Name_Conf, QStringLiteral("beta"));
        // The search ignores case and gives the index of the listed name, or -1 when no name
        // matches.
        EXPECT_EQ(oc->Search_Open_Conf(QStringLiteral("ALPHA")), oc->SL.indexOf("Alpha"));
        EXPECT_EQ(oc->Search_Open_Conf(QStringLiteral("gamma")), -1);
        Save_Picture(*oc, "open_conf");
        oc->Btn_OK->click();
    });
    w->Btn_Open->click();
    // Opening takes the folder's own spelling, beta, not the BETA that was open.
    Expect_Project(QStringLiteral("beta"));
}

TEST_F(Project_Dialogs_Test, OpenTheClickedProject)
{
    QDir().mkpath(exe + "/PROJECTS/One");
    QDir().mkpath(exe + "/PROJECTS/Two");
    While_Shown(oc, [this] {
        // No project open: the first item is offered.
        EXPECT_EQ(oc->ListBox1->currentRow(), 0);
        EXPECT_EQ(oc->Name_Conf, oc->SL.at(0));
        const int other = 1;
        QListWidgetItem* item = oc->ListBox1->item(other);
        // A real mouse click at the item's centre, so that the list's selection change, not a
        // direct call, updates Name_Conf.
        QTest::mouseClick(oc->ListBox1->viewport(), Qt::LeftButton, {},
                          oc->ListBox1->visualItemRect(item).center());
        EXPECT_EQ(oc->Name_Conf, oc->SL.at(other));
        oc->Btn_OK->click();
    });
    w->Btn_Open->click();
    // Checked after the dialog closed, so the order of the listing decides which name is expected.
    ASSERT_EQ(oc->SL.size(), 2);
    Expect_Project(oc->SL.at(1));
}

TEST_F(Project_Dialogs_Test, OpenWithNoProjectsOpensNone)
{
    QDir().mkpath(exe + "/PROJECTS/Old");
    Project_Name = QStringLiteral("Old");
    Project_Folder = Projects_Folder + "/Old";
    // Set_Files runs while Old exists; removing the folder afterwards leaves the globals naming a
    // project whose folder is gone.
    Set_Files();
    QDir(exe + "/PROJECTS/Old").removeRecursively();
    While_Shown(oc, [this] {
        EXPECT_EQ(oc->ListBox1->count(), 0);
        EXPECT_TRUE(oc->Name_Conf.isEmpty());
        // OK with an empty list opens nothing and clears the open project.
        oc->Btn_OK->click();
    });
    w->Btn_Open->click();
    Expect_No_Project();
    EXPECT_TRUE(Project_Name.isEmpty());
    // With no folder, the ParGen path is only a slash and the file name.
    EXPECT_EQ(Project_Path(Project_File::ParGen), QStringLiteral("/ParGen.xml"));
    boxes.clear();
    // With no project, Btn_Prm_Gen is refused with exactly one Project not valid box.
    w->Btn_Prm_Gen->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, QStringLiteral("Project not valid"));
}

TEST_F(Project_Dialogs_Test, OpenCancelKeepsTheProjectAndEachShowReadsAgain)
{
    QDir().mkpath(exe + "/PROJECTS/Kept");
    QDir().mkpath(exe + "/PROJECTS/Other");
    Project_Name = QStringLiteral("Kept");
    Project_Folder = Projects_Folder + "/Kept";
    Set_Files();
    w->Set_Lang();
    While_Shown(oc, [this] {
        EXPECT_EQ(oc->ListBox1->count(), 2);
        // Moving the selection changes Name_Conf, but Cancel must not open that project.
        oc->ListBox1->setCurrentRow(oc->SL.indexOf("Other"));
        EXPECT_EQ(oc->Name_Conf, QStringLiteral("Other"));
        oc->Btn_Cancel->click();
    });
    w->Btn_Open->click();
    Expect_Project(QStringLiteral("Kept"));

    // A folder added between two shows must appear on the next one, so the list is read again on
    // each show, and the selection returns to the open project Kept.
    QDir().mkpath(exe + "/PROJECTS/Third");
    While_Shown(oc, [this] {
        EXPECT_EQ(oc->ListBox1->count(), 3);
        EXPECT_EQ(oc->Name_Conf, QStringLiteral("Kept"));
        // The window manager's close is Cancel.
        oc->close();
    });
    w->Btn_Open->click();
    Expect_Project(QStringLiteral("Kept"));
}

TEST_F(Project_Dialogs_Test, OpenDialogTextsAndSize)
{
    // Builds the controls without showing the dialog, so its size and texts can be checked before
    // exec.
    oc->Ensure_Built(); // the controls of a dialog never shown
    EXPECT_EQ(oc->size(), QSize(377, 351));
    EXPECT_EQ(oc->windowTitle(), QStringLiteral("Open Configuration"));
    EXPECT_EQ(oc->Label1->text(), QStringLiteral("List of Avaliable Configurations"));
    EXPECT_EQ(oc->Btn_OK->text(), QStringLiteral("OK"));
    EXPECT_EQ(oc->Btn_Cancel->text(), QStringLiteral("Cancel"));
    const int list_width = oc->ListBox1->width();
    const int list_height = oc->ListBox1->height();
    // The list is 32 pixels narrower than the dialog.
    EXPECT_EQ(list_width, 377 - 32);
    While_Shown(oc, [this, list_width, list_height] {
        // The list grows with the window; the buttons follow its corner.
        oc->resize(500, 450);
        // Growing the dialog by 123 by 99 (500-377 and 450-351) grows the list by the same
        // amounts, and Cancel's right edge stays 17 pixels from the dialog's right.
        EXPECT_EQ(oc->ListBox1->width(), list_width + 123);
        EXPECT_EQ(oc->ListBox1->height(), list_height + 99);
        EXPECT_EQ(oc->Btn_Cancel->geometry().right(), 500 - 17);
        oc->Btn_Cancel->click();
    });
    w->Btn_Open->click();
}
