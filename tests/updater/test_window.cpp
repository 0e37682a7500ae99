// The updater window in-process: layouts of its two modes, and closing it during a transfer.
#include "updater/Unit1.h"
#include "support/luntar_device_sim.h"
#include "tests/support/test_files.h"
#include "tests/support/pictures.h"

#include <QAccessible>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// The sequence runs inside the window's own timer event and handles events while it waits, so
// a test acts during the sequence from a timer of its own.
void Every_10_Ms_Until(QObject* context, const std::function<bool()>& act)
{
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, act] {
        if (act())
            timer->stop();
    });
    timer->start(10);
}

bool Wait_For(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}
} // namespace

TEST(Window, AutomaticModeLayoutAndTexts)
{
    Luntar_Device_Sim sim;
    ASSERT_TRUE(sim.Start());
    QTemporaryDir dir;
    ASSERT_TRUE(Write_Test_File(dir.filePath("bin/bank_pg.bin"), QByteArray(300, 'p')));
    ASSERT_TRUE(Write_Test_File(dir.filePath("bin/bank_data.bin"), QByteArray(300, 'd')));
    TFUpdate w({QString::fromStdString(sim.Slave_Path()), "NO", "NO", "PW", "PR", "PG", "LP", dir.filePath("simLuntar.sim"),
                dir.filePath("bin/")});
    ASSERT_TRUE(w.Auto_Mode());
    EXPECT_FALSE(w.Exit_Requested());
    w.show();
    EXPECT_EQ(w.windowTitle(), "SWLuntar Serial Update");
    EXPECT_EQ(w.size(), QSize(402, 162));
    EXPECT_TRUE(w.Panel_Auto->isVisible());
    EXPECT_FALSE(w.Panel_Button->isVisible());
    EXPECT_EQ(w.LInit->pos(), QPoint(56, 16));
    EXPECT_EQ(w.LFirm->pos(), QPoint(96, 48));
    EXPECT_EQ(w.LProj->pos(), QPoint(88, 80));
    EXPECT_EQ(w.GPB->geometry(), QRect(16, 120, 369, 16));
    EXPECT_EQ(w.GPB->value(), 0);
    EXPECT_TRUE(w.LInit->font().bold());
    QStringList fixed;
    for (QLabel* l : w.Panel_Auto->findChildren<QLabel*>())
        if (l != w.LInit && l != w.LFirm && l != w.LProj)
            fixed << QString("%1@%2,%3").arg(l->text()).arg(l->x()).arg(l->y());
    fixed.sort();
    EXPECT_EQ(fixed, QStringList({"FIRMWARE :@16,48", "INIT :@16,16", "PROJECT :@16,80", "Ver. 2.001@336,8"}));
    for (QLabel* l : {w.LInit, w.LFirm, w.LProj})
        EXPECT_EQ(l->text(), "Waiting...");

    // The sequence starts by itself; it is seen while it writes, then at the end.
    bool seen_writing = false;
    Every_10_Ms_Until(&w, [&] {
        if (w.Proj_Status != Update_Status::Writing || w.GPB->value() < 30)
            return false;
        Save_Picture(w, "updater_window_progress");
        seen_writing = true;
        return true;
    });
    ASSERT_TRUE(Wait_For([&] { return w.Sequence_Done(); }, 20000));
    EXPECT_EQ(w.LInit->text(), "OK");
    EXPECT_EQ(w.LFirm->text(), "Not Used");
    EXPECT_EQ(w.LProj->text(), "OK");
    EXPECT_EQ(w.LFirm->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(w.LProj->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_TRUE(seen_writing);
    EXPECT_TRUE(w.isVisible()); // the window stays until the user closes it
    Save_Picture(w, "updater_window_done");
}

// A screen reader names the progress bar, and reads each status line as its caption and its
// state, also after the state changes.
TEST(Window, TheProgressBarAndTheStatusLinesAreNamed)
{
    TFUpdate w(QStringList{});
    const auto name = [](QWidget* c) { return QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name); };
    EXPECT_FALSE(name(w.GPB).trimmed().isEmpty());
    EXPECT_EQ(name(w.LInit), "INIT: Waiting...");
    EXPECT_EQ(name(w.LFirm), "FIRMWARE: Waiting...");
    EXPECT_EQ(name(w.LProj), "PROJECT: Waiting...");
    w.Show_Status(Update_Status::OK, Update_Status::Not_Used, Update_Status::Device_Not_Found);
    EXPECT_EQ(name(w.LInit), "INIT: OK");
    EXPECT_EQ(name(w.LFirm), "FIRMWARE: Not Used");
    EXPECT_EQ(name(w.LProj), "PROJECT: Device Not Found");
}

TEST(Window, NoArgumentsShowsTheEmptyPanelAndTouchesNoPort)
{
    TFUpdate w(QStringList{});
    w.show();
    EXPECT_FALSE(w.Auto_Mode());
    EXPECT_EQ(w.size(), QSize(442, 237));
    EXPECT_TRUE(w.Panel_Button->isVisible());
    EXPECT_FALSE(w.Panel_Auto->isVisible());
    for (QWidget* c : w.Panel_Button->findChildren<QWidget*>())
        EXPECT_FALSE(c->isVisible());
    QTest::qWait(500);
    EXPECT_EQ(w.Worker(), nullptr);
    Save_Picture(w, "updater_window_panel");
}

TEST(Window, ClosingDuringATransferStopsTheWorkerAndRemovesThePartialReadBack)
{
    for (Update_Status close_at : {Update_Status::Writing, Update_Status::Reading}) {
        Luntar_Device_Sim sim;
        ASSERT_TRUE(sim.Start());
        // A line of the device's own speed: each stage of the 128 blocks below lasts about 3 s,
        // so it is still running when the window closes 300 ms into it (an unpaced terminal
        // can answer a read at once, and then the whole read-back may be over sooner).
        sim.Set_Baud(115200);
        QTemporaryDir dir;
        const QString fw = dir.filePath("MASTER/simLuntar.sim");
        ASSERT_TRUE(Write_Test_File(fw, QByteArray(16384, 'f')));
        auto w = std::make_unique<TFUpdate>(QStringList{QString::fromStdString(sim.Slave_Path()), "FW", "FR", "NO", "NO", "PG",
                                                        "LP", fw, dir.filePath("bin/")});
        w->show();
        int frames_then = -1;
        QElapsedTimer in_stage;
        QElapsedTimer t;
        Every_10_Ms_Until(w.get(), [&] {
            if (w->Firm_Status != close_at)
                return false;
            if (!in_stage.isValid())
                in_stage.start();
            if (in_stage.elapsed() < 300)
                return false;
            frames_then = static_cast<int>(sim.Frames().size());
            t.start();
            w->close();
            return true;
        });
        ASSERT_TRUE(Wait_For([&] { return w->Sequence_Done(); }, 30000));
        ASSERT_GE(frames_then, 0) << "the stage was never seen: " << int(w->Firm_Status);
        EXPECT_LT(t.elapsed(), 1500);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->Worker()->State.load(), Luntar::State_Idle);
        EXPECT_TRUE(w->Worker()->Op_Failed);
        EXPECT_TRUE(QDir(dir.filePath("MASTER")).entryList({"*.b79"}, QDir::Files).isEmpty());
        QTest::qWait(100);
        EXPECT_LE(static_cast<int>(sim.Frames().size()), frames_then + 1); // nothing more is sent
        w.reset(); // joins the worker and closes the port
        EXPECT_EQ(Ser_Worker, nullptr);
    }
}
