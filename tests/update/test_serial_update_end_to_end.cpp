// The whole serial update road for Luntar: a project compiled into its bank files, the serial
// update dialog with a pseudo-terminal as its port, the real serial updater started by the
// dialog against the simulated device, and the device's memory compared with the files.
// The updater's window stays open when its sequence has ended, as it does for a user: the test
// follows the device's frame log and the read-back files, and once the last frame has come and
// the last read-back file has been compared and removed, it ends the updater by its process id.
#include "update/UBootSer.h"

#include "shell/bank_steps.h"
#include "state/UComon.h"
#include "state/process_starter.h"
#include "tests/support/test_files.h"
#include "tests/update/support/update_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

namespace {
QString Table(const QString& root, const QStringList& rows)
{
    QString xml = "<" + root + "><!--SW_VERSION = 3.300-->";
    for (const QString& r : rows)
        xml += "<row " + r + "/>";
    return xml + "</" + root + ">";
}

// Process ids of the running processes of program with an argument inside folder.
std::vector<pid_t> Processes_Of(const QString& program, const QString& folder)
{
    const QString exe = QFileInfo(program).canonicalFilePath();
    std::vector<pid_t> found;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = static_cast<pid_t>(entry.toInt(&number));
        if (!number || QFileInfo("/proc/" + entry + "/exe").canonicalFilePath() != exe)
            continue;
        QFile f("/proc/" + entry + "/cmdline");
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = f.readAll().split('\0');
        for (const QByteArray& a : args)
            if (QString::fromLocal8Bit(a).startsWith(folder + '/')) {
                found.push_back(pid);
                break;
            }
    }
    return found;
}

// Watches, from a thread of its own, the updater started with an argument inside folder. Once
// the device's frame log (one frame a line, as the device receives them) holds last_frame and
// no read-back file ("*.b79") is left in bank_folder, the updater's sequence has nothing left
// to do with the device or the files, and the watch ends the updater by its process id. One
// still running when the watch ends (a sequence that never got there) is ended too.
class Updater_Watch {
public:
    Updater_Watch(const QString& program, const QString& folder, const QString& frame_log, const QByteArray& last_frame,
                  const QString& bank_folder)
        : Program(program), Folder(folder), Frame_Log(frame_log), Last_Frame(last_frame), Bank_Folder(bank_folder),
          Thread([this] { Run(); })
    {
    }
    ~Updater_Watch() { Finish(); }
    // Ends the watch; true when it had ended the updater after its last frame and read-back.
    bool Finish()
    {
        if (Thread.joinable()) {
            Stop.store(true);
            Thread.join();
            for (pid_t pid : Processes_Of(Program, Folder))
                ::kill(pid, SIGKILL);
        }
        return Ended.load();
    }

private:
    void Run()
    {
        QFile log(Frame_Log);
        QByteArray pending;
        bool last_frame_seen = false;
        while (!Stop.load()) {
            if (!log.isOpen())
                log.open(QIODevice::ReadOnly);
            if (log.isOpen() && !last_frame_seen) {
                pending += log.readAll();
                qsizetype end;
                while (!last_frame_seen && (end = pending.indexOf('\n')) >= 0) {
                    last_frame_seen = pending.left(end) == Last_Frame;
                    pending.remove(0, end + 1);
                }
            }
            if (last_frame_seen && QDir(Bank_Folder).entryList({"*.b79"}, QDir::Files).isEmpty()) {
                for (pid_t pid : Processes_Of(Program, Folder))
                    if (::kill(pid, SIGTERM) == 0)
                        Ended.store(true);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    const QString Program, Folder, Frame_Log;
    const QByteArray Last_Frame;
    const QString Bank_Folder;
    std::atomic<bool> Stop{false};
    std::atomic<bool> Ended{false};
    std::thread Thread;
};

struct Env_Var {
    QByteArray name;
    QByteArray old;
    bool had;
    Env_Var(const char* n, const QByteArray& value) : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n)) { qputenv(n, value); }
    ~Env_Var()
    {
        if (had)
            qputenv(name.constData(), old);
        else
            qunsetenv(name.constData());
    }
};
} // namespace

TEST(Serial_Update_End_To_End, LuntarDeviceHoldsTheCompiledBankFiles)
{
    const QString updater = Program_Dir() + "/Ser_Luntar_Update";
    const QString simulator = QFileInfo(Program_Dir() + "/../test_programs/luntar_device_sim").absoluteFilePath();
    if (!QFileInfo(updater).isExecutable() || !QFileInfo(simulator).isExecutable())
        GTEST_SKIP() << "serial updater or device simulator not built";

    Update_Test_Env env;
    Device_Model = MODEL_LUNTAR;
    Exe_Folder = Program_Dir(); // the real updater lies beside the configurator
    Set_Files();

    // A small project of the older hardware variant.
    Write_Project_Folder(env.project, {
        {"RCobDef.xml", Table("COBID", {
            R"(DataPage="0" PGN="0xFEF1" ID_DEV="23" MultiFrame="Y" StartByte="0" NByte="20" Delete="N" Mnemonic="speed")",
            R"(DataPage="1" PGN="61444" ID_DEV="0" MultiFrame="N" StartByte="" NByte="" Delete="Y" Mnemonic="")",
        })},
        {"TCobDef.xml", Table("COBID", {R"(Priority="6" DP="0" PGN="61443" ID_DEV="0x21" Mnemonic="")"})},
    });
    const Op_Result compiled = Compile_Bank();
    ASSERT_TRUE(compiled.ok) << compiled.error.toStdString();
    const Op_Result saved = Save_Bank_Files();
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    const QByteArray bank_pg = Read_Test_File(env.project + "/bin/bank_pg.bin");
    const QByteArray bank_data = Read_Test_File(env.project + "/bin/bank_data.bin");
    ASSERT_EQ(bank_pg.size(), 3000);
    ASSERT_EQ(bank_data.size(), 65535);

    QByteArray firmware(5000, '\0');
    for (char& c : firmware)
        c = char(QRandomGenerator::global()->bounded(256));
    ASSERT_TRUE(Write_Test_File(env.master + "/simLuntar.sim", firmware));

    // The device, on a pseudo-terminal that the port list finds as a USB serial adapter.
    const QString dump = env.dir.filePath("dump");
    QDir().mkpath(dump);
    QProcess sim;
    sim.setProgram(simulator);
    const QString frame_log = env.dir.filePath("frames.log");
    sim.setArguments({"--area0", dump + "/area0", "--area1", dump + "/area1", "--area2", dump + "/area2", "--log", frame_log});
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start();
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.waitForReadyRead(5000));
    const QString pty = QString::fromLocal8Bit(sim.readLine()).trimmed();
    ASSERT_TRUE(pty.startsWith("/dev/")) << pty.toStdString();
    const QString dev = env.dir.filePath("devices");
    QDir().mkpath(dev);
    ASSERT_TRUE(QFile::link(pty, dev + "/ttyUSB0"));

    // The dialog's wait for the updater ends when the watch ends the updater.
    Env_Var platform("QT_QPA_PLATFORM", "offscreen");
    // The sequence's last frame: the read command of the last block of "bank_data.bin".
    const int last_block = 0x26000 + 128 * ((bank_data.size() + 127) / 128 - 1);
    const QByteArray last_frame = "00" + QByteArray::number(last_block, 16).toUpper().rightJustified(6, '0') + "030080";
    Updater_Watch watch(updater, env.dir.path(), frame_log, last_frame, env.project + "/bin");
    const int saved_limit = Start_Program_Limit_Ms;
    Start_Program_Limit_Ms = 45000;

    TFBootSer d;
    d.Port_Folders.dev = dev;
    d.Port_Folders.sys_tty = env.dir.filePath("sys");
    d.show();
    ASSERT_EQ(d.CB_Com->currentText(), dev + "/ttyUSB0");
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    ASSERT_TRUE(d.Btn_Update->isVisible());
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    Start_Program_Limit_Ms = saved_limit;
    EXPECT_TRUE(env.boxes.isEmpty());
    EXPECT_TRUE(watch.Finish()) << "the updater was not seen running past its last frame and read-back";

    sim.closeWriteChannel(); // the simulator writes its memory and ends
    ASSERT_TRUE(sim.waitForFinished(10000));
    EXPECT_EQ(sim.exitCode(), 0);

    const QByteArray area0 = Read_Test_File(dump + "/area0");
    const QByteArray area1 = Read_Test_File(dump + "/area1");
    const QByteArray area2 = Read_Test_File(dump + "/area2");
    ASSERT_EQ(area0.size(), 131072);
    ASSERT_EQ(area1.size(), 8192);
    ASSERT_EQ(area2.size(), 90112);
    EXPECT_TRUE(area0.left(firmware.size()) == firmware) << "firmware area";
    EXPECT_TRUE(area1.left(bank_pg.size()) == bank_pg) << "bank_pg.bin area";
    EXPECT_TRUE(area2.left(bank_data.size()) == bank_data) << "bank_data.bin area";

    // The read-back files were compared and deleted.
    EXPECT_EQ(QDir(env.master).entryList({"*.b79"}, QDir::Files), QStringList());
    EXPECT_EQ(QDir(env.project + "/bin").entryList({"*.b79"}, QDir::Files), QStringList());
}
