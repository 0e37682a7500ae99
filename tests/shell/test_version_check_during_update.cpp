// The main window's version check and an update: while the update dialog waits for its updater,
// the update-check timer does not tick, so no version query runs inside the wait; the tick
// that came due meanwhile comes once the updater has ended.

#include "main_window_fixture.h"

#include "shell/app/app_dialogs.h"
#include "support/loopback_http.h"
#include "update/UBoot.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <thread>

namespace {

using Version_Check_During_Update = Update_Road_Test;

TEST_F(Version_Check_During_Update, TheTimerTicksAfterTheUpdatersWaitNotInIt)
{
    Loopback_Http server;
    ASSERT_TRUE(server.Start());
    Web_Host = server.Host();
    server.Answer(200, "VER. 9.999");

    Device_Model = MODEL_PELMO;
    auto w = Start();
    Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
    auto* boot = dynamic_cast<TFBoot*>(Dialog(Dialog_Id::FBoot));
    ASSERT_NE(boot, nullptr);
    boot->Port_Folders.dev = dir.filePath("no-dev");
    Project_Name = QStringLiteral("P");
    Project_Folder = Write_Project_Folder(Projects_Folder + QStringLiteral("/P"), {});
    Set_Files();

    // The check is due 100 ms into the updater's run of 600 ms.
    w->Timer_Update->setInterval(100);
    w->Set_Timer_Update(true);

    qsizetype queries_during_wait = -1;
    qsizetype queries_after_wait = -1;
    bool link_after_wait = false;
    int interval_after_wait = 0;
    bool updated = false;
    QTimer::singleShot(0, w.get(), [&] {
        auto* dialog = QApplication::activeModalWidget();
        ASSERT_EQ(dialog, boot);
        const QString program = boot->Update_Program();
        ASSERT_TRUE(Write_Test_File(program, "#!/bin/sh\nsleep 0.6\n"));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        w->Timer_Update->start();
        // 400 ms into the wait, a call posted from another thread looks at the server.
        std::thread probe([&] {
            QThread::msleep(400);
            QMetaObject::invokeMethod(boot, [&] { queries_during_wait = server.Requests().size(); }, Qt::QueuedConnection);
        });
        QTest::mouseClick(boot->Btn_Update, Qt::LeftButton);
        probe.join();
        updated = true;
        queries_after_wait = server.Requests().size();
        link_after_wait = !w->LL_Update->isHidden();
        interval_after_wait = w->Timer_Update->interval();
        boot->reject();
    });
    w->Btn_CreateBin_USB->click();

    ASSERT_TRUE(updated);
    EXPECT_EQ(queries_during_wait, 0);
    EXPECT_EQ(queries_after_wait, 1);
    EXPECT_TRUE(link_after_wait);
    EXPECT_EQ(interval_after_wait, Update_Later_Interval);
    EXPECT_TRUE(w->Timer_Update->isActive());
    EXPECT_TRUE(boxes.empty());
    Clear_Dialogs();
}

} // namespace
