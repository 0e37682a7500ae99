#pragma once
// Shared pieces of the update dialog tests: a program folder with stand-in updaters, recorded
// message boxes, pseudo-terminals as serial ports, and a private network namespace.

#include "state/UComon.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// Writes an executable shell script named name into folder that records the arguments it
// receives, one per line, in folder + "/" + name + ".args".
QString Write_Stand_In_Updater(const QString& folder, const QString& name);
// The recorded arguments, or an empty list (and recorded = false) when the updater did not run.
QStringList Recorded_Arguments(const QString& folder, const QString& name, bool* recorded = nullptr);

struct Recorded_Box {
    int kind; // Box_Kind
    QString text;
};

// Shared state for a program folder in a temporary folder, with MASTER and a project
// "My Project" (blank in its name) with its "bin" folder; built-in English texts; every message
// box recorded instead of shown.
struct Update_Test_Env {
    Update_Test_Env();
    ~Update_Test_Env();
    QTemporaryDir dir;
    QString exe;     // Exe_Folder
    QString master;  // Master_Folder
    QString project; // Project_Folder
    QList<Recorded_Box> boxes;
};

// Ticks the four option boxes of an update dialog from the bits of mask: 1 write the firmware,
// 2 read it back, 4 write the configuration, 8 read it back.
template <class Dialog>
void Set_Option_Boxes(Dialog& d, int mask)
{
    d.CB_Firmware->setChecked(mask & 1);
    d.CB_Read_Firm->setChecked(mask & 2);
    d.CB_Conf->setChecked(mask & 4);
    d.CB_Read_Conf->setChecked(mask & 8);
}

// A pseudo-terminal; the slave side stands in for a serial device.
struct Test_Pty {
    Test_Pty();
    ~Test_Pty();
    int master = -1;
    int slave = -1;
    QString slave_path;
};

// Fixture of a dialog that lists the computer's serial ports: Update_Test_Env, Device_Model set
// to Model, and a "dev" folder of its own in which Add_Port links pseudo-terminals under the
// names the port search looks for.
template <int Model>
struct Port_Dialog_Test : ::testing::Test {
    Update_Test_Env env;
    QString dev;
    void SetUp() override
    {
        Device_Model = Model;
        dev = env.dir.filePath("dev");
        QDir().mkpath(dev);
    }
    // Points the dialog's port search at the test's own folders.
    template <class Dialog>
    void Make_Dialog(Dialog& d)
    {
        d.Port_Folders.dev = dev;
        d.Port_Folders.sys_tty = env.dir.filePath("sys");
    }
    void Add_Port(const Test_Pty& p, const QString& name) { ASSERT_TRUE(QFile::link(p.slave_path, dev + '/' + name)); }
};

// Runs body with the calling thread in a fresh network namespace whose loopback is up and, when
// ignore_echo, does not answer echo requests. Returns false (body not run) where the system
// does not allow it; the thread is back in its namespace afterwards.
bool Run_In_Private_Network(bool ignore_echo, const std::function<void()>& body, QString* why = nullptr);

// True when an ICMP echo to 127.0.0.1 is answered; else why says what failed (the system's
// reason where it refuses ICMP sockets).
bool Icmp_Available(QString* why);
