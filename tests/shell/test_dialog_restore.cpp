// Dialogs of the shell and the update road: a restore of the iconified dialog (the window
// system's show) keeps what the user typed; only a show by the program loads the dialog again.
#include "shell/UNew_Project.h"
#include "shell/USoftOptions.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "update/UBootTCP.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

struct Restore_Case {
    const char* name;
    std::function<std::unique_ptr<TPlexarDialog>()> make;
    std::function<void(TPlexarDialog&)> edit;      // what the user changes
    std::function<bool(TPlexarDialog&)> edited;    // the change is still there
};

TEST(DialogRestore, RestoreKeepsTheUsersInputAndANewShowLoadsAgain)
{
    Reset_Shared_State();
    Device_Model = MODEL_LUNTAR;
    Build_English_Texts();
    QTemporaryDir tmp;
    Language_Folder = tmp.path() + QStringLiteral("/LANGUAGE");
    QDir().mkpath(Language_Folder);
    Language_Name = QStringLiteral("English");
    Last_IP = QStringLiteral("192.168.0.10");
    Set_Message_Hook([](Box_Kind, const QString&, const QString&) { return false; });

    const std::vector<Restore_Case> cases = {
        {"new project", [] { return std::make_unique<TFNew_Project>(); },
         [](TPlexarDialog& d) { static_cast<TFNew_Project&>(d).E_New_Proj->setText("Plant 4"); },
         [](TPlexarDialog& d) { return static_cast<TFNew_Project&>(d).E_New_Proj->text() == "Plant 4"; }},
        {"options", [] { return std::make_unique<TFSoftOptions>(); },
         [](TPlexarDialog& d) { static_cast<TFSoftOptions&>(d).CB_En_Con->setChecked(true); },
         [](TPlexarDialog& d) { return static_cast<TFSoftOptions&>(d).CB_En_Con->isChecked(); }},
        {"Ethernet update", [] { return std::make_unique<TFBootTCP>(); },
         [](TPlexarDialog& d) { static_cast<TFBootTCP&>(d).E_IP1->setText("10"); },
         [](TPlexarDialog& d) { return static_cast<TFBootTCP&>(d).E_IP1->text() == "10"; }},
    };
    for (const Restore_Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TPlexarDialog> d = c.make();
        d->show();
        Settle();
        ASSERT_FALSE(c.edited(*d));
        c.edit(*d);
        d->showMinimized();
        Settle();
        d->showNormal();
        Settle();
        EXPECT_TRUE(c.edited(*d));
        d->hide();
        d->show();
        Settle();
        EXPECT_FALSE(c.edited(*d)); // the program's next show starts afresh
        d->hide();
    }
    Set_Message_Hook(nullptr);
    Reset_Shared_State();
}

} // namespace
