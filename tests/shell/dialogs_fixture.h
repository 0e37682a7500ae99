#pragma once
// Fixture of the tests that go over every dialog of the program: the main window of a model and
// its dialogs as the program creates them, in a project folder of the test's own, the serial
// port searches pointed at an empty folder; a dialog shown as the program shows it.

#include "main_window_fixture.h"

#include "shell/app/app_dialogs.h"
#include "forms/plexar_form.h"
#include "update/UBoot.h"
#include "update/UBootCAN.h"
#include "update/UBootSer.h"

#include <QDir>
#include <QTimer>

#include <functional>

// The serial port searches of the update dialogs pointed at folders below folder that hold no
// port.
inline void Point_Port_Searches(const QString& folder)
{
    const Com_Port_Folders ports{folder + QStringLiteral("/dev"), folder + QStringLiteral("/sys")};
    if (auto* b = qobject_cast<TFBoot*>(Dialog(Dialog_Id::FBoot)))
        b->Port_Folders = ports;
    if (auto* b = qobject_cast<TFBootSer*>(Dialog(Dialog_Id::FBootSer)))
        b->Port_Folders = ports;
    if (auto* b = qobject_cast<TFBootCAN*>(Dialog(Dialog_Id::FBootCAN)))
        b->Port_Folders = ports;
}

class Dialogs_Test : public Main_Window_Test {
protected:
    // With a project name, the project of that name in PROJECTS/<name>; without one, no project
    // is named and the folder is PROJECTS/first_show.
    std::unique_ptr<TFPlexareFirmWare> Start_With_Dialogs(int model, const QString& project = QString())
    {
        Device_Model = model;
        auto w = Start();
        Project_Folder = exe + QStringLiteral("/PROJECTS/") + (project.isEmpty() ? QStringLiteral("first_show") : project);
        if (!project.isEmpty())
            Project_Name = project;
        QDir().mkpath(Project_Folder);
        Set_Files();
        Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
        Point_Port_Searches(exe);
        return w;
    }

    // Shows the dialog as the program does and runs check while it is shown; then closes it.
    static void Show_And_Check(Dialog_Id id, int arg, const std::function<void(TPlexarDialog*)>& check)
    {
        TPlexarDialog* d = Dialog(id);
        bool ran = false;
        QTimer::singleShot(0, d, [&] {
            ran = true;
            check(d);
            d->reject();
        });
        EXPECT_EQ(Show_Dialog(id, arg), QDialog::Rejected);
        EXPECT_TRUE(ran);
    }
};
