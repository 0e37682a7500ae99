// Real window-system input during an updater's wait, on every road that starts an updater:
// the main window's update button opens the model's update dialog, the dialog starts a
// stand-in updater, and while it runs (and right up to its end) the mouse clicks the dialog's
// buttons, boxes and lists, turns the wheel, presses Enter, Space and Escape and types a
// composed letter, and the window system asks the dialog and the main window to close. The
// updater must have started once, and both windows must be as the update left them. Input that
// the window system goes on delivering across the updater's end is not carried out either,
// and input made once it has ceased is. The pings, which handle window messages while they
// wait, get the same input.

#include "shell/UPlexareFirmWare.h"
#include "shell/app/app_dialogs.h"
#include "state/gui_wait.h"
#include "state/ULanguage.h"
#include "state/UComon.h"
#include "forms/dialog_registry.h"
#include "forms/message_box.h"
#include "tests/support/every_model.h"
#include "tests/support/test_files.h"
#include "tests/update/support/update_fixture.h"
#include "tests/xinput/support/x_server.h"
#include "update/UBoot.h"
#include "update/UBootCAN.h"
#include "update/UBootSer.h"
#include "update/UBootTCP.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Road {
    const char* name;
    int model;
    bool newer_variant; // Luntar and Heskar: the hardware variant updated over Ethernet
    bool usb_button;    // "Update Device USB" instead of "Update Device"
};

// Every road that starts an updater program, for every model that has it.
const Road Roads_Without_Ping[] = {
    {"Luntar, serial", MODEL_LUNTAR, false, false},
    {"Heskar, serial", MODEL_HESKAR, false, false},
    {"Brelix, Ethernet", MODEL_BRELIX, false, false},
    {"Daskel, Ethernet", MODEL_DASKEL, false, false},
    {"Mirkel, Ethernet", MODEL_MIRKEL, false, false},
    {"Luntar newer variant, Ethernet", MODEL_LUNTAR, true, false},
    {"Heskar newer variant, Ethernet", MODEL_HESKAR, true, false},
    {"Pelmo, CAN", MODEL_PELMO, false, false},
    {"Vendra, CAN", MODEL_VENDRA, false, false},
    {"Kalvo, CAN", MODEL_KALVO, false, false},
    {"Garvo, CAN", MODEL_GARVO, false, false},
    {"Sulvo, CAN", MODEL_SULVO, false, false},
    {"Quibbo, CAN", MODEL_QUIBBO, false, false},
    {"Pelmo, USB", MODEL_PELMO, false, true},
    {"Vendra, USB", MODEL_VENDRA, false, true},
    {"Kalvo, USB", MODEL_KALVO, false, true},
    {"Garvo, USB", MODEL_GARVO, false, true},
};
// Cobrin's road pings the device before it starts the updater.
const Road Cobrin_Road{"Cobrin, Ethernet (UDP)", MODEL_COBRIN, false, false};

// A stand-in updater: appends "start" to its log; the first one then runs until the file "go"
// appears beside the log (at most 5 s), removes it, sends the input of last_input (if any) with
// xdotool right before it ends, and appends "end". Any later one ends at once.
void Write_Waiting_Updater(const QString& path, const QString& log, const QString& go, const QStringList& last_input)
{
    QByteArray xdotool;
    if (!last_input.isEmpty()) {
        xdotool = "xdotool";
        for (const QString& a : last_input)
            xdotool += " '" + a.toUtf8() + "'";
        xdotool += " > /dev/null\n";
    }
    const QByteArray script = "#!/bin/sh\n"
                              "log='" + log.toUtf8() + "'\n"
                              "go='" + go.toUtf8() + "'\n"
                              "if [ -s \"$log\" ]; then echo start >> \"$log\"; exit 0; fi\n"
                              "echo start >> \"$log\"\n"
                              "n=0\n"
                              "while [ ! -e \"$go\" ] && [ $n -lt 250 ]; do sleep 0.02; n=$((n+1)); done\n"
                              "rm -f \"$go\"\n"
                              + xdotool + "echo end >> \"$log\"\n";
    ASSERT_TRUE(Write_Test_File(path, script));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

int Starts(const QString& log) { return int(Read_Test_File(log).count("start\n")); }

// What a user sees of the dialog: each named control, shown or not, with its tick, chosen item
// or text.
QStringList Dialog_State(QWidget* dialog)
{
    QStringList state{dialog->isVisible() ? QStringLiteral("dialog shown") : QStringLiteral("dialog closed")};
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QString line = w->objectName() + (w->isVisibleTo(dialog) ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
            line += b->isChecked() ? QStringLiteral(" ticked") : QStringLiteral(" not ticked");
        if (auto* c = qobject_cast<QComboBox*>(w))
            line += QStringLiteral(" item %1").arg(c->currentIndex());
        if (auto* e = qobject_cast<QLineEdit*>(w))
            line += QStringLiteral(" text \"%1\"").arg(e->text());
        state << line;
    }
    return state;
}

QPoint Centre(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

QStringList Move_To(const QPoint& p) { return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}; }

// xdotool commands that click every shown button, box and list of the dialog and turn the wheel
// over each list, then click the update button once more, press Enter, Space and Escape, and
// type a composed letter. The final query returns once the server has handled all of it.
QStringList Input_During_Wait(QWidget* dialog, QWidget* update_button)
{
    QStringList commands;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisible() || w == update_button)
            continue;
        if (qobject_cast<QAbstractButton*>(w)) {
            commands << Move_To(Centre(w)) << QStringLiteral("click") << QStringLiteral("1");
        } else if (qobject_cast<QComboBox*>(w)) {
            commands << Move_To(Centre(w)) << QStringLiteral("click") << QStringLiteral("5") << QStringLiteral("click")
                     << QStringLiteral("5");
        }
    }
    commands << Move_To(Centre(update_button)) << QStringLiteral("click") << QStringLiteral("1");
    commands << QStringLiteral("key") << QStringLiteral("Return") << QStringLiteral("key") << QStringLiteral("space")
             << QStringLiteral("key") << QStringLiteral("Escape");
    // A composed letter (a dead key, then the letter) comes from the input method.
    commands << QStringLiteral("key") << QStringLiteral("dead_acute") << QStringLiteral("key") << QStringLiteral("e");
    commands << QStringLiteral("getmouselocation");
    return commands;
}

// A burst on the update button that lasts about 270 ms: clicks, then Space (the button has the
// focus), each 17 ms after the one before, as the window system makes them.
void Burst_On(Spaced_Input& burst, const QPoint& update_button)
{
    constexpr unsigned Space_Key = 0x20;
    burst.Move(update_button.x(), update_button.y(), 0);
    for (int i = 0; i < 8; ++i)
        burst.Click(1, 14);
    for (int i = 0; i < 8; ++i)
        burst.Key(Space_Key, 14);
}

// How the updater's run ends.
enum class Ending {
    // The updater itself makes input right before it ends.
    Input_Right_Before,
    // The window system is behind: it has not yet handled the last input when the updater ends
    // (its process is stopped meanwhile).
    Window_System_Behind,
    // Input goes on arriving across the end: a burst of clicks and keys on the update button
    // begins right before the updater ends and lasts well beyond its end (but less than the
    // longest drain). Once the burst has ceased, a click on the update button starts the updater
    // again.
    Input_Across_The_End,
};

const char* Ending_Name(Ending ending)
{
    switch (ending) {
    case Ending::Input_Right_Before:
        return "input right before the end";
    case Ending::Window_System_Behind:
        return "window system behind at the end";
    case Ending::Input_Across_The_End:
        return "input across the end";
    }
    return "";
}

const char* Ending_Folder(Ending ending)
{
    switch (ending) {
    case Ending::Input_Right_Before:
        return "before";
    case Ending::Window_System_Behind:
        return "behind";
    case Ending::Input_Across_The_End:
        return "across";
    }
    return "";
}

// A loaded machine may hold back the input tool or the window system for longer than the quiet
// that ends the wait's drain: the burst then has a pause, and the wait rightly carries out what
// comes after it. A run across the end whose burst did not come as meant is made again, this
// often at most.
constexpr int Across_Attempts = 6;

// What kept the input read during a run across the end from being the burst that the run
// means, or an empty text. The burst must have come while the wait ran (its first input read
// before the updater was let end), without a pause that the wait's end takes for the end of
// the input (by the window system's own times, each gap well below the quiet), and for well
// less than the longest drain; the click after it must have come once it had ceased.
QString Burst_Not_As_Meant(const std::vector<Input_Record::Input>& seen, qint64 end_let_at_ms)
{
    constexpr quint32 Margin_Ms = 15;
    // The burst ends with its keys; the click once it has ceased is the last button press.
    const auto last_key = std::find_if(seen.rbegin(), seen.rend(), [](const Input_Record::Input& i) { return i.key; });
    const auto last_press = std::find_if(seen.rbegin(), seen.rend(), [](const Input_Record::Input& i) { return i.button_press; });
    if (last_key == seen.rend())
        return QStringLiteral("no burst was read");
    if (last_press == seen.rend() || last_press > last_key)
        return QStringLiteral("no click after the burst was read");
    const std::size_t burst_end = seen.size() - std::size_t(last_key - seen.rbegin());
    const Input_Record::Input& click = *last_press;
    if (seen[0].read_at_ms >= end_let_at_ms)
        return QStringLiteral("the burst was read only after the updater was let end");
    for (std::size_t i = 1; i < burst_end; ++i) {
        const quint32 gap = seen[i].server_ms - seen[i - 1].server_ms;
        if (gap + Margin_Ms >= quint32(Gui_Wait::Quiet_Ms))
            return QStringLiteral("the burst paused for %1 ms").arg(gap);
    }
    const quint32 length = seen[burst_end - 1].server_ms - seen[0].server_ms;
    if (length + 100 >= quint32(Gui_Wait::Drain_Limit_Ms))
        return QStringLiteral("the burst lasted %1 ms").arg(length);
    const quint32 after = click.server_ms - seen[burst_end - 1].server_ms;
    if (after < quint32(Gui_Wait::Quiet_Ms) + Margin_Ms)
        return QStringLiteral("the click came %1 ms after the burst").arg(after);
    return QString();
}

// Lets a stopped X server go on, also when a test step fails.
struct Server_Resumer {
    ~Server_Resumer() { Pause_X_Server(false); }
};

class Update_Wait_Input : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QList<QString> boxes;
    QWidget* main_window = nullptr; // while a road is open
    std::unique_ptr<Input_Record> record;
    // Of the last run across the end: what kept its burst from being as meant, or empty.
    QString burst_not_as_meant;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        record = std::make_unique<Input_Record>();
        Set_Bank_Steps([] { return Op_Result::Success(); }, [] { return Op_Result::Success(); });
    }
    void TearDown() override
    {
        Set_Bank_Steps(nullptr, nullptr);
        Set_Message_Hook(nullptr);
        Clear_Dialogs();
        Reset_Shared_State();
    }

    // Opens the road's update dialog from the main window, brings it to its update button, and
    // clicks that button with real input; while the updater runs and up to its end, the
    // dialog gets the input of Input_During_Wait, and the window system asks the dialog and the
    // main window to close. A run across the end is made again while its burst did not come
    // as meant; false, with each attempt's reason in why, when none of them had it.
    bool Run_Road(const Road& road, Ending ending, QString* why = nullptr)
    {
        SCOPED_TRACE(Ending_Name(ending));
        const int attempts = ending == Ending::Input_Across_The_End ? Across_Attempts : 1;
        QStringList not_as_meant;
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            burst_not_as_meant.clear();
            const std::string folder = Ending_Folder(ending) + std::to_string(attempt);
            Open_Road(road, folder.c_str(), [&](QWidget* dialog, const QString& root) { Drive_Update(dialog, root, ending); });
            if (burst_not_as_meant.isEmpty())
                return true;
            std::printf("%s, run %d across the end: %s; made again\n", road.name, attempt, qPrintable(burst_not_as_meant));
            not_as_meant << burst_not_as_meant;
        }
        if (why)
            *why = not_as_meant.join(QStringLiteral("; "));
        return false;
    }

    // Opens the road's update dialog from the main window (a project in a folder of its own
    // under root, one serial port) and runs drive on it; the dialog is closed afterwards.
    void Open_Road(const Road& road, const char* variant, const std::function<void(QWidget* dialog, const QString& root)>& drive)
    {
        SCOPED_TRACE(road.name);
        Reset_Shared_State();
        Clear_Dialogs();
        Build_English_Texts();
        boxes.clear();
        Set_Message_Hook([this](Box_Kind, const QString& text, const QString&) {
            boxes.append(text);
            return true;
        });
        Device_Model = road.model;
        const QString root = dir.filePath(QString::fromLatin1(road.name).replace(QRegularExpression("[^A-Za-z]+"), "_")
                                          + QLatin1String(variant));
        const QString exe = root + QStringLiteral("/program");
        QDir().mkpath(exe);
        auto w = std::make_unique<TFPlexareFirmWare>(exe);
        main_window = w.get();
        Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
        QDir().mkpath(Master_Folder);
        Project_Name = QStringLiteral("P");
        QMap<QString, QString> files;
        if (road.newer_variant)
            files[QStringLiteral("ParGen.xml")] = QStringLiteral("<Par_Gen><Device_Type>1</Device_Type></Par_Gen>");
        Project_Folder = Write_Project_Folder(Projects_Folder + QStringLiteral("/P"), files);
        Set_Files();

        // One serial port for the dialogs that list them.
        Test_Pty port;
        const QString dev = root + QStringLiteral("/dev");
        QDir().mkpath(dev);
        ASSERT_TRUE(QFile::link(port.slave_path, dev + QStringLiteral("/ttyUSB0")));
        for (Dialog_Id id : {Dialog_Id::FBootSer, Dialog_Id::FBootCAN, Dialog_Id::FBoot}) {
            QWidget* d = Dialog(id);
            Com_Port_Folders folders{dev, root + QStringLiteral("/sys")};
            if (auto* ser = dynamic_cast<TFBootSer*>(d))
                ser->Port_Folders = folders;
            else if (auto* can = dynamic_cast<TFBootCAN*>(d))
                can->Port_Folders = folders;
            else if (auto* boot = dynamic_cast<TFBoot*>(d))
                boot->Port_Folders = folders;
        }

        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        bool reached = false;
        QTimer::singleShot(0, w.get(), [&] {
            reached = true;
            drive(QApplication::activeModalWidget(), root);
            if (QWidget* d = QApplication::activeModalWidget())
                static_cast<QDialog*>(d)->reject();
        });
        (road.usb_button ? w->Btn_CreateBin_USB : w->Btn_CreateBin)->click();
        EXPECT_TRUE(reached) << "no update dialog was opened";
        Clear_Dialogs();
        main_window = nullptr;
    }

    void Drive_Update(QWidget* dialog, const QString& root, Ending ending)
    {
        const QString log = root + QStringLiteral("/updater.log");
        const QString go = root + QStringLiteral("/go");
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // The page with the update button, and the updater that it starts.
        QString program;
        QPushButton* update = nullptr;
        if (auto* d = dynamic_cast<TFBootSer*>(dialog)) {
            d->Btn_Next->click();
            program = d->Update_Program();
            update = d->Btn_Update;
        } else if (auto* d = dynamic_cast<TFBootCAN*>(dialog)) {
            d->Btn_Next->click();
            program = d->Update_Program();
            update = d->Btn_Update;
        } else if (auto* d = dynamic_cast<TFBootTCP*>(dialog)) {
            // Next needs a device that answered its ping; that road is not the one under test.
            d->Esegui_Ping = true;
            d->Btn_Next->click();
            program = d->Update_Program();
            update = d->Btn_Update;
        } else if (auto* d = dynamic_cast<TFBoot*>(dialog)) {
            d->E_IP1->setText(QStringLiteral("127"));
            d->E_IP2->setText(QStringLiteral("0"));
            d->E_IP3->setText(QStringLiteral("0"));
            d->E_IP4->setText(QStringLiteral("1"));
            program = d->Update_Program();
            update = d->Btn_Update;
        }
        ASSERT_NE(update, nullptr) << "unexpected dialog " << dialog->objectName().toStdString();
        ASSERT_TRUE(update->isVisible());
        ASSERT_FALSE(program.isEmpty());
        const QPoint at_update = Centre(update);
        const QStringList during = Input_During_Wait(dialog, update);
        ASSERT_NO_FATAL_FAILURE(Write_Waiting_Updater(program, log, go, ending == Ending::Input_Right_Before ? during : QStringList()));
        const unsigned dialog_window = unsigned(dialog->winId());
        const unsigned main_window_id = unsigned(main_window->winId());
        QTest::qWait(100);

        // A spot of the dialog's title where input does nothing.
        const QPoint neutral = dialog->mapToGlobal(QPoint(4, 4));

        const QStringList before = Dialog_State(dialog);
        std::atomic<bool> done{false};
        QString helper_error;
        qint64 end_let_at_ms = 0;
        std::thread helper([&] {
            auto fail = [&](const QString& why) {
                helper_error = why;
                Write_Test_File(go, "");
                done = true;
            };
            QString why;
            if (!Run_Xdotool(Move_To(at_update) + QStringList{QStringLiteral("click"), QStringLiteral("1")}, &why))
                return fail(why);
            QElapsedTimer t;
            t.start();
            while (Starts(log) == 0 && t.elapsed() < 10000)
                QThread::msleep(5);
            if (Starts(log) == 0)
                return fail(QStringLiteral("the updater did not start"));
            // Input while the updater runs on, and the close requests of a user who closes the
            // windows.
            QThread::msleep(100);
            if (!Run_Xdotool(during, &why) || !Send_Close_Request(dialog_window, &why) || !Send_Close_Request(main_window_id, &why))
                return fail(why);
            QThread::msleep(300);
            if (ending == Ending::Input_Right_Before) {
                Write_Test_File(go, "");
                done = true;
                return;
            }
            if (ending == Ending::Input_Across_The_End) {
                // The window system makes the burst at its own gaps from when it is sent.
                Spaced_Input burst;
                if (!burst.Connect(&why))
                    return fail(why);
                Burst_On(burst, at_update);
                QThread::msleep(200);
                record->Start();
                burst.Send();
                QThread::msleep(100);
                end_let_at_ms = Steady_Ms();
                Write_Test_File(go, "");
                if (!burst.Finish(&why))
                    return fail(why);
                if (!Read_Test_File(log).contains("end\n"))
                    return fail(QStringLiteral("the burst ended before the updater"));
                // Once input has ceased for a while, a click is the user's again.
                QThread::msleep(300);
                if (!Run_Xdotool(Move_To(at_update) + QStringList{QStringLiteral("click"), QStringLiteral("1")}, &why))
                    return fail(why);
                done = true;
                return;
            }
            // A last click on the update button reaches the stopped server before the updater
            // ends; the server handles it only after that. (xdotool waits for the server after
            // each of its commands: only this one is sent before the end.)
            Xdotool_Script late;
            if (!late.Start(&why))
                return fail(why);
            QThread::msleep(200);
            {
                Server_Resumer resume;
                Pause_X_Server(true);
                late.Send(Move_To(at_update) + QStringList{QStringLiteral("click"), QStringLiteral("1")});
                QThread::msleep(50);
                Write_Test_File(go, "");
                QElapsedTimer ending_time;
                ending_time.start();
                while (!Read_Test_File(log).contains("end\n") && ending_time.elapsed() < 5000)
                    QThread::msleep(5);
                QThread::msleep(200);
            }
            if (!late.Finish(&why))
                return fail(why);
            done = true;
        });
        QElapsedTimer t;
        t.start();
        while (!done && t.elapsed() < 20000)
            QTest::qWait(10);
        helper.join();
        ASSERT_TRUE(helper_error.isEmpty()) << helper_error.toStdString();
        // Whatever was held back comes at the latest with the next event of the window system.
        QTest::qWait(300);
        Run_Xdotool(Move_To(neutral));
        QTest::qWait(500);

        if (ending == Ending::Input_Across_The_End) {
            burst_not_as_meant = Burst_Not_As_Meant(record->Taken(), end_let_at_ms);
            if (burst_not_as_meant.isEmpty()) {
                EXPECT_EQ(Starts(log), 2) << "once by the click before the wait, once by the click after the burst";
            }
        } else {
            EXPECT_EQ(Starts(log), 1) << "the updater was started more than once";
        }
        EXPECT_EQ(Dialog_State(dialog).join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
        EXPECT_TRUE(main_window->isVisible()) << "the main window was closed";
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    }

    // Pings a device that does not answer (a private network that ignores echo requests) with
    // a real click on the button that pings; during the ping the dialog gets the input of
    // Input_During_Wait, which the ping's own message handling drops on its disabled buttons.
    // Nothing of it may come after the ping: no second ping, no closed dialog, no page change.
    void Drive_Silent_Ping(QWidget* dialog, const QString& root, const QString& found_box)
    {
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QPushButton* pinging_button = nullptr;
        std::function<bool()> pinging;
        QString program;
        QList<QLineEdit*> edits;
        if (auto* d = dynamic_cast<TFBootTCP*>(dialog)) {
            pinging_button = d->Btn_Ping;
            pinging = [d] { return d->Ping_Running(); };
            program = d->Update_Program();
            edits = {d->E_IP1, d->E_IP2, d->E_IP3, d->E_IP4};
        } else if (auto* d = dynamic_cast<TFBoot*>(dialog)) {
            pinging_button = d->Btn_Update;
            pinging = [d] { return d->Ping_Running(); };
            program = d->Update_Program();
            edits = {d->E_IP1, d->E_IP2, d->E_IP3, d->E_IP4};
        }
        ASSERT_NE(pinging_button, nullptr) << "unexpected dialog " << dialog->objectName().toStdString();
        ASSERT_EQ(edits.size(), 4);
        const QStringList address{QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")};
        for (int i = 0; i < 4; ++i)
            edits[i]->setText(address[i]);
        const QString log = root + QStringLiteral("/updater.log");
        ASSERT_NO_FATAL_FAILURE(Write_Waiting_Updater(program, log, root + QStringLiteral("/go"), {}));
        QTest::qWait(100);
        const QPoint at_button = Centre(pinging_button);
        const QStringList during = Input_During_Wait(dialog, pinging_button);
        const QPoint neutral = dialog->mapToGlobal(QPoint(4, 4));

        // The input thread stays in this program's network, where the display is.
        std::atomic<bool> done{false};
        QString helper_error;
        std::thread helper([&] {
            QString why;
            if (!Run_Xdotool(Move_To(at_button) + QStringList{QStringLiteral("click"), QStringLiteral("1")}, &why)) {
                helper_error = why;
            } else {
                QThread::msleep(1000);
                if (!Run_Xdotool(during, &why))
                    helper_error = why;
            }
            done = true;
        });
        QString why;
        QElapsedTimer took;
        const bool in_private_network = Run_In_Private_Network(true, [&] {
            took.start();
            while (!done && took.elapsed() < 20000)
                QTest::qWait(10);
            // The ping ran within the click's handling; it is over once the click is.
            while (pinging() && took.elapsed() < 20000)
                QTest::qWait(10);
        }, &why);
        helper.join();
        if (!in_private_network)
            GTEST_SKIP() << "no private network namespace: " << why.toStdString();
        ASSERT_TRUE(helper_error.isEmpty()) << helper_error.toStdString();
        const QStringList after_ping = Dialog_State(dialog);
        const QStringList boxes_after_ping = boxes;

        QTest::qWait(300);
        Run_Xdotool(Move_To(neutral));
        QTest::qWait(500);
        EXPECT_FALSE(pinging());
        EXPECT_EQ(Starts(log), 0);
        EXPECT_EQ(boxes.join(QLatin1Char('\n')).toStdString(), boxes_after_ping.join(QLatin1Char('\n')).toStdString())
            << "a second ping or a Next after the ping";
        EXPECT_EQ(boxes.join(QLatin1Char('\n')).toStdString(), found_box.toStdString());
        EXPECT_EQ(Dialog_State(dialog).join(QLatin1Char('\n')).toStdString(), after_ping.join(QLatin1Char('\n')).toStdString());
        EXPECT_TRUE(dialog->isVisible());
    }
};

// The pings handle window messages while they wait: input made during them is dropped on the
// disabled buttons then and there, and nothing of it comes after the ping.
TEST_F(Update_Wait_Input, InputDuringASilentPingIsNotCarriedOutAfterIt)
{
    QString why;
    if (!Icmp_Available(&why))
        GTEST_SKIP() << "no ICMP echo on loopback: " << why.toStdString();
    // The Ethernet update dialog's ping button: its own text, no box.
    Open_Road({"Brelix, Ethernet", MODEL_BRELIX, false, false}, "ping",
              [&](QWidget* dialog, const QString& root) { Drive_Silent_Ping(dialog, root, QString()); });
    // The combined dialog's update button pings first: a warning box, no updater.
    Open_Road(Cobrin_Road, "ping",
              [&](QWidget* dialog, const QString& root) { Drive_Silent_Ping(dialog, root, QStringLiteral("Device Not Found!")); });
}

TEST(Update_Roads, EveryModelHasItsRoadsHere)
{
    QList<int> models = Models_Of(Roads_Without_Ping);
    models << Cobrin_Road.model;
    EXPECT_TRUE(Lists_Every_Model(models, Listed::Once_Or_More));
}

TEST_F(Update_Wait_Input, NoInputDuringTheWaitIsCarriedOutAfterIt)
{
    for (const Road& road : Roads_Without_Ping)
        Run_Road(road, Ending::Input_Right_Before);
}

// One road of each dialog and road kind.
bool Of_Each_Kind(const Road& road)
{
    return road.model == MODEL_LUNTAR || road.model == MODEL_BRELIX || road.model == MODEL_PELMO;
}

// The window system's input that it still holds when the updater ends is the wait's too.
TEST_F(Update_Wait_Input, InputTheWindowSystemStillHoldsAtTheEndIsNotCarriedOut)
{
    for (const Road& road : Roads_Without_Ping) {
        if (Of_Each_Kind(road))
            Run_Road(road, Ending::Window_System_Behind);
    }
}

// Input that goes on arriving after the updater's end is dropped as long as it goes on; what
// comes once it has ceased is carried out.
TEST_F(Update_Wait_Input, InputThatGoesOnArrivingAcrossTheEndIsNotCarriedOut)
{
    QStringList untried;
    for (const Road& road : Roads_Without_Ping) {
        QString why;
        if (Of_Each_Kind(road) && !Run_Road(road, Ending::Input_Across_The_End, &why))
            untried << QStringLiteral("%1: %2").arg(QLatin1String(road.name), why);
    }
    if (!untried.isEmpty())
        GTEST_SKIP() << "no burst came as meant in " << Across_Attempts << " runs on "
                     << untried.join(QStringLiteral("; ")).toStdString();
}

TEST_F(Update_Wait_Input, CobrinEthernetRoadPingsThenWaitsWithoutTakingInput)
{
    QString why;
    if (!Icmp_Available(&why))
        GTEST_SKIP() << "no ICMP echo on loopback: " << why.toStdString();
    for (Ending ending : {Ending::Input_Right_Before, Ending::Window_System_Behind})
        Run_Road(Cobrin_Road, ending);
}

// Input that goes on for longer than the longest drain (a pointer kept moving over the window)
// keeps the window deaf for the longest drain at most, not for as long as it lasts: the wait's
// end returns while the input still comes, and the window reads what comes after it.
TEST(Update_Wait_Drain, InputThatGoesOnEndsTheWaitAtTheLongestDrain)
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint a = window.mapToGlobal(QPoint(50, 50));
    const QPoint b = window.mapToGlobal(QPoint(250, 150));
    // The server moves the pointer every 10 ms for 4 s, well past the longest drain.
    constexpr int Moves = 400;
    static_assert(Moves * 10 > 4 * Gui_Wait::Drain_Limit_Ms);
    Spaced_Input moving;
    QString why;
    ASSERT_TRUE(moving.Connect(&why)) << why.toStdString();
    for (int i = 0; i < Moves; ++i) {
        const QPoint& p = i % 2 ? b : a;
        moving.Move(p.x(), p.y(), 10);
    }
    Input_Record record;
    qint64 finished_at = 0;
    {
        Gui_Wait wait;
        QTimer wake;
        wait.Own(&wake);
        wake.start(10);
        record.Start();
        moving.Send();
        // The wait runs while the pointer has begun to move, then ends.
        QElapsedTimer running;
        running.start();
        while (running.elapsed() < 200)
            wait.Step();
        wait.Finish();
        finished_at = Steady_Ms();
    }
    ASSERT_TRUE(moving.Finish(&why)) << why.toStdString();
    QTest::qWait(100);
    const std::vector<Input_Record::Input> seen = record.Taken();
    ASSERT_FALSE(seen.empty());
    // The last move came after the wait's end: the input still went on when the wait ended.
    EXPECT_GT(seen.back().read_at_ms, finished_at) << "the wait lasted as long as the input";
    const auto after_end = std::count_if(seen.cbegin(), seen.cend(), [&](const Input_Record::Input& i) { return i.read_at_ms > finished_at; });
    EXPECT_GT(after_end, 0);
}

} // namespace
