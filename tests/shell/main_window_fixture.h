#pragma once
// Fixture of the main-window tests: Luntar, a temporary program folder, English texts, and
// hooks that record message boxes, dialog shows and opened links instead of showing them.

#include "shell/UPlexareFirmWare.h"
#include "state/ULanguage.h"
#include "state/UComon.h"
#include "shell/version_check.h"
#include "forms/dialog_registry.h"
#include "forms/message_box.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_files.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct Shown_Dialog {
    Dialog_Id id;
    int arg;
    bool operator==(const Shown_Dialog& o) const { return id == o.id && arg == o.arg; }
};

inline std::ostream& operator<<(std::ostream& os, const Shown_Dialog& s)
{
    return os << Dialog_Name(s.id) << "(" << s.arg << ")";
}

class Main_Window_Test : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString exe;
    std::vector<Shown_Dialog> shown;
    std::vector<std::pair<Box_Kind, QString>> boxes;
    std::vector<QString> links;
    int show_result = QDialog::Rejected;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        exe = dir.path();
        Reset_Shared_State();
        // The window of Luntar, whatever model the build is made for; a test of another model
        // sets it itself.
        Device_Model = MODEL_LUNTAR;
        Clear_Dialogs();
        Build_English_Texts();
        // A closed loopback port: a version query fails at once and never leaves the machine.
        Web_Host = QStringLiteral("127.0.0.1:9");
        Record_Message_Boxes(boxes);
        Set_Show_Dialog_Hook([this](Dialog_Id id, int arg) {
            shown.push_back({id, arg});
            return show_result;
        });
        Set_Open_Link_Hook([this](const QUrl& url) { links.push_back(url.toString()); });
    }

    void TearDown() override
    {
        Set_Message_Hook(nullptr);
        Set_Show_Dialog_Hook(nullptr);
        Set_Open_Link_Hook(nullptr);
        Set_Create_EDS(nullptr);
        Set_Check_Create_GSD(nullptr);
        Set_Check_Modules_Creation(nullptr);
        Set_Main_Window_Lang(nullptr);
        Clear_Dialogs();
        Reset_Shared_State();
    }

    std::unique_ptr<TFPlexareFirmWare> Start() { return std::make_unique<TFPlexareFirmWare>(exe); }

    QString Settings_Path() const { return exe + QStringLiteral("/Plexar.xml"); }

    void Write_Settings_Text(const QByteArray& xml) { ASSERT_TRUE(Write_Test_File(Settings_Path(), xml)); }

    // Settings file holding the given project name (and defaults otherwise).
    static QByteArray Settings_With_Project(const QString& name)
    {
        return QByteArray("<Conf_Settings><lastproj><projectname>") + name.toHtmlEscaped().toUtf8()
            + "</projectname></lastproj></Conf_Settings>";
    }
};

// The main window's update road with the real update dialogs shown modally; the compile and the
// bank files are stood in for by steps that succeed.
class Update_Road_Test : public Main_Window_Test {
protected:
    void SetUp() override
    {
        Main_Window_Test::SetUp();
        Set_Bank_Steps([] { return Op_Result::Success(); }, [] { return Op_Result::Success(); });
        // The real dialogs are shown modally.
        Set_Show_Dialog_Hook(nullptr);
    }
    void TearDown() override
    {
        Set_Bank_Steps(nullptr, nullptr);
        Main_Window_Test::TearDown();
    }
};
