// A window higher than the real screen (the test's X server, 1024x768): Luntar's general
// parameters of the older hardware variant (883 pixels high) stand within the screen, their
// content scrolls, and a real click where Cancel stands closes them.

#include "forms/dialog_registry.h"
#include "forms/message_box.h"
#include "forms/plexar_form.h"
#include "forms/screen_fit.h"
#include "shell/UPlexareFirmWare.h"
#include "shell/app/app_dialogs.h"
#include "state/ULanguage.h"
#include "state/UComon.h"
#include "tests/support/test_files.h"
#include "tests/xinput/support/x_server.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace {

TEST(Screen_Fit_Input, AWindowHigherThanTheScreenIsWithinItAndItsCancelTakesAClick)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The variant names both the program folder, for example dir/program0, and the Device_Type
    // written into ParGen.xml.
    const char* variant = "0"; // the older hardware variant
    {
        Reset_Shared_State();
        Clear_Dialogs();
        Build_English_Texts();
        // Every message box goes to this hook, which returns true, so no box waits for a user.
        Set_Message_Hook([](Box_Kind, const QString&, const QString&) { return true; });
        Device_Model = MODEL_LUNTAR;
        const QString exe = dir.filePath(QStringLiteral("program%1").arg(QLatin1String(variant)));
        QDir().mkpath(exe);
        auto w = std::make_unique<TFPlexareFirmWare>(exe);
        // The dialogs are built for this main window, and the callback sets its language.
        Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
        Project_Name = QStringLiteral("P");
        const QString project = exe + QStringLiteral("/P");
        QDir().mkpath(project);
        // With variant "0" the file reads <Par_Gen><Device_Type>0</Device_Type></Par_Gen>.
        ASSERT_TRUE(Write_Test_File(project + QStringLiteral("/ParGen.xml"),
                                    QByteArray("<Par_Gen><Device_Type>") + variant + "</Device_Type></Par_Gen>"));
        Project_Folder = project;
        // Set_Files runs only after Project_Name, the file and Project_Folder are all in place.
        Set_Files();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));

        TPlexarDialog* d = Dialog(Dialog_Id::FParGen);
        bool clicked = false;
        // A zero-delay timer fires only once an event loop runs, so this body runs inside the
        // modal loop of Show_Dialog below; on any early return it rejects d so that loop ends.
        QTimer::singleShot(0, d, [&] {
            if (!QTest::qWaitForWindowExposed(d)) {
                ADD_FAILURE() << "the dialog was not shown";
                d->reject();
                return;
            }
            const QRect area = d->screen()->availableGeometry();
            // The natural height must exceed the available area, so fitting it to the screen is
            // actually tested.
            EXPECT_GT(Natural_Size(d).height(), area.height()) << "the dialog is higher than the screen";
            // The frame, title bar included, must lie wholly within the available area.
            EXPECT_TRUE(area.contains(d->frameGeometry()))
                << d->frameGeometry().y() << "+" << d->frameGeometry().height() << " on " << area.height();
            auto* cancel = d->findChild<QAbstractButton*>(QStringLiteral("Btn_Cancel"));
            ASSERT_NE(cancel, nullptr);
            QObject::connect(cancel, &QAbstractButton::clicked, d, [&clicked] { clicked = true; });
            // xdotool takes screen coordinates, so Cancel's centre is mapped to global ones.
            const QPoint at = cancel->mapToGlobal(cancel->rect().center());
            QString why;
            EXPECT_TRUE(Run_Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                     QStringLiteral("click"), QStringLiteral("1")},
                                    &why))
                << why.toStdString();
            // The click closes the dialog once the program reads it.
            if (!QTest::qWaitFor([d] { return !d->isVisible(); }))
                d->reject();
        });
        // Rejected also comes from the fallback reject, so only clicked proves that the real click
        // reached Cancel.
        EXPECT_EQ(Show_Dialog(Dialog_Id::FParGen), QDialog::Rejected);
        EXPECT_TRUE(clicked) << "the click did not reach Cancel";
        w->hide();
        // The dialogs are cleared before their main window is destroyed, and shared state is reset
        // last.
        Clear_Dialogs();
        w.reset();
        Set_Message_Hook(nullptr);
        Reset_Shared_State();
    }
}

} // namespace
