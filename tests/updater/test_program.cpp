// The updater's window and sequence as a process against the simulated device: the whole
// sequence for small files. The cases run side by side, each with its own device and folder.
// The process is updater_probe: the updater's own window started as Ser_Luntar_Update starts
// it, with a main that prints the status labels once the sequence has ended and then closes the
// window (and that answers the error box as a user would).
#include "support/luntar_device_sim.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <sys/stat.h>

namespace {

QByteArray Random_Data(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    QByteArray b(n, '\0');
    for (auto& c : b)
        c = static_cast<char>(gen());
    return b;
}

std::vector<std::uint8_t> Bytes(const QByteArray& b) { return {b.begin(), b.end()}; }

struct Update_Run {
    std::string Name;
    Luntar_Device_Sim Sim;
    QTemporaryDir Dir;
    QByteArray Firmware = Random_Data(700, 1);
    QByteArray Pg = Random_Data(3000, 2);
    QByteArray Data = Random_Data(1000, 3);
    QProcess Process;
    QString Out;

    QString Master() const { return Dir.filePath("MASTER/"); }
    QString Bin() const { return Dir.filePath("PROJECTS/p/bin/"); }
    QString Firmware_Path() const { return Master() + "simLuntar.sim"; }

    void Prepare(bool with_pg = true, bool with_data = true)
    {
        std::string error;
        ASSERT_TRUE(Sim.Start(&error)) << error;
        // The program must set every line setting itself: the line starts in a foreign state.
        ASSERT_TRUE(Sim.Set_Foreign_Line());
        ASSERT_TRUE(Write_Test_File(Firmware_Path(), Firmware));
        QDir().mkpath(Bin());
        if (with_pg) {
            ASSERT_TRUE(Write_Test_File(Bin() + "bank_pg.bin", Pg));
        }
        if (with_data) {
            ASSERT_TRUE(Write_Test_File(Bin() + "bank_data.bin", Data));
        }
    }
    void Start(const QStringList& flags, const QString& port = QString())
    {
        QStringList args{port.isEmpty() ? QString::fromStdString(Sim.Slave_Path()) : port};
        args << flags << Firmware_Path() << Bin();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        Process.setProcessEnvironment(env);
        Process.start(QStringLiteral(UPDATER_PROBE), args);
    }
    void Finish()
    {
        EXPECT_TRUE(Process.waitForFinished(60000)) << Name;
        Out = QString::fromLocal8Bit(Process.readAllStandardOutput());
    }
    QString Statuses() const
    {
        QStringList lines;
        for (const QString& l : Out.split('\n'))
            if (l.contains(" : "))
                lines << l;
        return lines.join(" | ");
    }
    // Read-back files left anywhere.
    QStringList Left_Over() const
    {
        QStringList l = QDir(Master()).entryList({"*.b79"}, QDir::Files);
        l << QDir(Bin()).entryList({"*.b79"}, QDir::Files);
        return l;
    }
    bool Area_Holds(std::uint32_t address, const QByteArray& content) const
    {
        return Sim.Memory(address, static_cast<std::uint32_t>(content.size())) == Bytes(content);
    }
};

} // namespace

TEST(Program, WholeSequencesAgainstTheSimulatedDevice)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(UPDATER_PROBE)));
    struct Case {
        const char* name;
        QStringList flags;
        std::function<void(Update_Run&)> setup;
        const char* statuses;
        std::function<void(Update_Run&)> check;
        bool bad_port = false;
    };
    const auto no_setup = [](Update_Run& r) { r.Prepare(); };
    // The usual files, and the device with the faults that set gives it.
    const auto with_faults = [](std::function<void(Luntar_Device_Sim::Faults&)> set) {
        return [set](Update_Run& r) {
            r.Prepare();
            Luntar_Device_Sim::Faults f;
            set(f);
            r.Sim.Set_Faults(f);
        };
    };
    // Everything written and read back once, no block twice.
    const auto all_updated = [](Update_Run& r) {
        EXPECT_TRUE(r.Area_Holds(0x4000, r.Firmware));
        EXPECT_TRUE(r.Area_Holds(0x24000, r.Pg));
        EXPECT_TRUE(r.Area_Holds(0x26000, r.Data));
        EXPECT_EQ(r.Sim.Write_Frames(), 6 + 24 + 8);
        EXPECT_EQ(r.Sim.Read_Frames(), 1 + 6 + 24 + 8); // protection, then each read-back
    };
    const QStringList all_four{"FW", "FR", "PW", "PR", "PG", "LP"};
    const char* all_ok = "INIT : OK | FIRMWARE : OK | PROJECT : OK";
    std::vector<Case> cases = {
        {"all four operations", all_four, no_setup, all_ok, all_updated},
        {"writes without read-back", {"FW", "NO", "PW", "NO", "PG", "LP"}, no_setup, "INIT : OK | FIRMWARE : OK | PROJECT : OK",
         [](Update_Run& r) {
             EXPECT_TRUE(r.Area_Holds(0x24000, r.Pg));
             EXPECT_EQ(r.Sim.Read_Frames(), 1);
         }},
        {"firmware with read-back only", {"FW", "FR", "NO", "PR", "PG", "LP"}, no_setup,
         "INIT : OK | FIRMWARE : OK | PROJECT : Not Used",
         [](Update_Run& r) {
             EXPECT_EQ(r.Sim.Write_Frames(), 6);
             EXPECT_EQ(r.Sim.Read_Frames(), 1 + 6);
         }},
        {"read-back without write is ignored", {"NO", "FR", "PW", "PR", "PG", "LP"}, no_setup,
         "INIT : OK | FIRMWARE : Not Used | PROJECT : OK",
         [](Update_Run& r) {
             EXPECT_EQ(r.Sim.Write_Frames(), 24 + 8);
             EXPECT_EQ(r.Sim.Read_Frames(), 1 + 24 + 8);
             EXPECT_EQ(r.Sim.Memory(0x4000, 1)[0], 0xFF); // firmware area untouched
         }},
        {"protection word 2 allows writing", all_four, with_faults([](auto& f) { f.Protection_Word = 2; }), all_ok, all_updated},
        // A reply is taken only when it is all there (a read reply's last piece is its checksum).
        {"replies in pieces a little apart", all_four, with_faults([](auto& f) {
             f.Reply_Pieces = 4;
             f.Piece_Gap_Us = 3000;
         }),
         all_ok, all_updated},
        {"replies in pieces far apart", all_four, with_faults([](auto& f) {
             f.Reply_Pieces = 4;
             f.Piece_Gap_Us = 25000; // longer than the 10 ms between polls
         }),
         all_ok, all_updated},
        {"empty firmware image", all_four,
         [](Update_Run& r) {
             r.Prepare();
             ASSERT_TRUE(Write_Test_File(r.Firmware_Path(), QByteArray()));
         },
         "INIT : OK | FIRMWARE : Error | PROJECT : Waiting...",
         [](Update_Run& r) { EXPECT_EQ(r.Sim.Frames(), std::vector<std::string>{"0003F000030080"}); }},
        {"firmware image that is a FIFO", all_four,
         [](Update_Run& r) {
             r.Prepare();
             QFile::remove(r.Firmware_Path());
             ASSERT_EQ(::mkfifo(QFile::encodeName(r.Firmware_Path()).constData(), 0600), 0);
         },
         "INIT : OK | FIRMWARE : Error | PROJECT : Waiting...",
         [](Update_Run& r) { EXPECT_EQ(r.Sim.Frames(), std::vector<std::string>{"0003F000030080"}); }},
        {"empty configuration file", {"NO", "NO", "PW", "PR", "PG", "LP"},
         [](Update_Run& r) {
             r.Prepare();
             ASSERT_TRUE(Write_Test_File(r.Bin() + "bank_data.bin", QByteArray()));
         },
         "INIT : OK | FIRMWARE : Not Used | PROJECT : Error",
         [](Update_Run& r) {
             EXPECT_EQ(r.Sim.Write_Frames(), 24); // bank_pg.bin, then the empty file is refused
             EXPECT_EQ(r.Sim.Read_Frames(), 1);
         }},
        {"protected device", all_four, with_faults([](auto& f) { f.Protection_Word = 1; }),
         "INIT : PROTECTION | FIRMWARE : PROTECTION | PROJECT : PROTECTION",
         [](Update_Run& r) {
             EXPECT_EQ(r.Sim.Write_Frames(), 0);
             EXPECT_EQ(r.Sim.Frames(), std::vector<std::string>{"0003F000030080"});
         }},
        {"configuration file missing", {"NO", "NO", "PW", "PR", "PG", "LP"}, [](Update_Run& r) { r.Prepare(true, false); },
         "INIT : OK | FIRMWARE : Not Used | PROJECT : File Project not found",
         [](Update_Run& r) {
             EXPECT_EQ(r.Sim.Write_Frames(), 24); // bank_pg.bin still goes first
             EXPECT_TRUE(r.Area_Holds(0x24000, r.Pg));
             EXPECT_EQ(r.Sim.Read_Frames(), 1);
         }},
        {"firmware file missing", {"FW", "FR", "PW", "PR", "PG", "LP"},
         [](Update_Run& r) {
             r.Prepare();
             QFile::remove(r.Firmware_Path());
         },
         "INIT : OK | FIRMWARE : File Firmware not found | PROJECT : Waiting...",
         [](Update_Run& r) { EXPECT_EQ(r.Sim.Write_Frames(), 0); }},
        {"silent device", all_four, with_faults([](auto& f) { f.Silent_After = 0; }),
         "INIT : Device Not Found | FIRMWARE : Waiting... | PROJECT : Waiting...",
         [](Update_Run& r) {
             EXPECT_EQ(r.Sim.Write_Frames(), 0);
             EXPECT_EQ(r.Sim.Read_Frames(), 3); // the protection read and its two retries
         }},
        {"no such port", {"FW", "FR", "PW", "PR", "PG", "LP"}, no_setup,
         "INIT : Device Not Found | FIRMWARE : Waiting... | PROJECT : Waiting...",
         [](Update_Run& r) { EXPECT_TRUE(r.Sim.Frames().empty()); }, true},
        {"lost acknowledgement and bad checksum recovered", {"NO", "NO", "PW", "PR", "PG", "LP"},
         with_faults([](auto& f) {
             f.Lose_Ack_From = 3;
             f.Bad_Checksum_From = 5;
         }),
         "INIT : OK | FIRMWARE : Not Used | PROJECT : OK",
         [](Update_Run& r) {
             EXPECT_EQ(r.Sim.Write_Frames(), 24 + 8 + 1);
             EXPECT_EQ(r.Sim.Read_Frames(), 1 + 24 + 8 + 1);
             // The unanswered block goes again only once its acknowledgement wait (1100 empty
             // polls 10 ms apart, 11 s) is over: the protection read is frame 0, the fourth
             // write frame 4 and its repeat frame 5.
             const auto frames = r.Sim.Frames();
             const auto times = r.Sim.Frame_Times();
             ASSERT_GE(frames.size(), 6u);
             ASSERT_EQ(times.size(), frames.size());
             EXPECT_EQ(frames[5], frames[4]);
             EXPECT_EQ(frames[4].substr(0, 14), "00024180020080");
             const double retry_s = std::chrono::duration<double>(times[5] - times[4]).count();
             EXPECT_GE(retry_s, 10.0);
             EXPECT_LE(retry_s, 30.0);
         }},
        // Each image of the update has three blocks, at its start, inside and at its end, that
        // the device refuses twice on the write and answers twice with a bad checksum on the
        // read-back: every block has its own tries, so all of it still goes through.
        {"three blocks of each image failing twice", all_four, with_faults([](auto& f) {
             f.Fail_Blocks = {0x4000, 0x4180, 0x4280, 0x24100, 0x24580, 0x24B80, 0x26080, 0x26200, 0x26380};
             f.Fail_Block_Times = 2;
         }),
         all_ok,
         [](Update_Run& r) {
             EXPECT_TRUE(r.Area_Holds(0x4000, r.Firmware));
             EXPECT_TRUE(r.Area_Holds(0x24000, r.Pg));
             EXPECT_TRUE(r.Area_Holds(0x26000, r.Data));
             EXPECT_EQ(r.Sim.Write_Frames(), 6 + 24 + 8 + 9 * 2);
             EXPECT_EQ(r.Sim.Read_Frames(), 1 + 6 + 24 + 8 + 9 * 2);
         }},
        // Seven characters, "O.K" and a carriage return where the device's own answer has
        // "O.K." and a carriage return: no acknowledgement, so the block goes again.
        {"seven-character reply that is no acknowledgement", {"NO", "NO", "PW", "PR", "PG", "LP"},
         with_faults([](auto& f) {
             f.Other_Reply_From = 2;
             f.Other_Reply = "#02O.K\r";
         }),
         "INIT : OK | FIRMWARE : Not Used | PROJECT : OK",
         [](Update_Run& r) {
             EXPECT_TRUE(r.Area_Holds(0x24000, r.Pg));
             EXPECT_TRUE(r.Area_Holds(0x26000, r.Data));
             EXPECT_EQ(r.Sim.Write_Frames(), 24 + 8 + 1);
             const auto frames = r.Sim.Frames();
             ASSERT_GE(frames.size(), 5u);
             EXPECT_EQ(frames[4], frames[3]); // the protection read, writes 0 to 2, write 2 again
             EXPECT_EQ(frames[3].substr(0, 14), "00024100020080");
         }},
    };

    std::vector<std::unique_ptr<Update_Run>> runs;
    QElapsedTimer timer;
    timer.start();
    for (const Case& c : cases) {
        runs.push_back(std::make_unique<Update_Run>());
        Update_Run& r = *runs.back();
        r.Name = c.name;
        c.setup(r);
        r.Start(c.flags, c.bad_port ? QStringLiteral("/dev/no-such-serial-device") : QString());
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        Update_Run& r = *runs[i];
        r.Finish();
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(r.Statuses().toStdString(), std::string(cases[i].statuses)) << qPrintable(r.Out);
        EXPECT_EQ(r.Process.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(r.Left_Over().isEmpty()) << qPrintable(r.Left_Over().join(' '));
        if (!r.Sim.Frames().empty()) {
            EXPECT_EQ(r.Sim.Line_Faults(), "");
        }
        cases[i].check(r);
    }
    // The lost acknowledgement costs its full 11 s wait; everything else is quick.
    EXPECT_LT(timer.elapsed(), 45000);
}

TEST(Program, NothingToDoShowsTheErrorAndEnds)
{
    for (const QStringList& flags : {QStringList{"NO", "NO", "PW", "NO", "NO", "NO"}, QStringList{"NO", "FR", "NO", "PR", "PG", "LP"}}) {
        Update_Run r;
        r.Prepare();
        QElapsedTimer t;
        t.start();
        r.Start(flags);
        r.Finish();
        EXPECT_EQ(r.Out.trimmed(), "Error!!! No update must do into device.");
        EXPECT_EQ(r.Process.exitCode(), 0);
        EXPECT_LT(t.elapsed(), 10000);
        EXPECT_TRUE(r.Sim.Frames().empty()); // the port is never opened
    }
}
