// Serial updater benchmark (run by hand): a full configuration update - "bank_pg.bin" (3000
// bytes) and "bank_data.bin" (65535 bytes), written and read back - against the simulated
// device pacing its line at 115200 bit/s. Prints, per phase, the elapsed time against the
// line's own minimum for the same frames (10 bit times a character), and the CPU time used.
//
//   updater_bench [--skip-program]
//
// Part 1 drives the download worker in this process (the device runs as its own process, so
// the CPU time measured is the updater's alone). Part 2 runs the updater's window and sequence
// as a process with "NO NO PW PR PG LP" and reports its wall-clock and CPU time, fixed waits
// included: updater_probe, which starts them as Ser_Luntar_Update does and, once the sequence
// has ended, prints the statuses and closes the window (Ser_Luntar_Update itself stays open
// until its user closes it).

#include "updater/arm_usb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <random>
#include <sys/resource.h>

namespace {

constexpr int Baud = 115200;
constexpr int Ack_Chars = 8; // the simulated device's "#02O.K.\r"

double Cpu_Seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double Line_Seconds(long chars) { return chars * 10.0 / Baud; }

bool Wait_Idle(Tarm_SER& w)
{
    while (w.State.load() != Luntar::State_Idle)
        QThread::msleep(1);
    return !w.Op_Failed;
}

struct Phase {
    const char* name;
    bool write;
    int area;
    QString file;
    qint64 size;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool skip_program = app.arguments().contains("--skip-program");

    QProcess sim;
    sim.start(QStringLiteral(LUNTAR_SIM), {"--baud", QString::number(Baud)});
    if (!sim.waitForStarted() || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "cannot start the simulated device\n");
        return 1;
    }
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();

    QTemporaryDir dir;
    std::mt19937 gen(7);
    auto make = [&](const char* name, int n) {
        QByteArray b(n, '\0');
        for (auto& c : b)
            c = static_cast<char>(gen());
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(b);
        return f.fileName();
    };
    const QString pg = make("bank_pg.bin", 3000);
    const QString data = make("bank_data.bin", 65535);

    std::printf("Serial updater benchmark: device %s paced at %d bit/s\n\n", qPrintable(device), Baud);
    {
        Tarm_SER w(device.toStdString());
        w.Resume();
        while (w.Port_Opened.load() != 1)
            QThread::msleep(1);
        const Phase phases[] = {
            {"write bank_pg.bin", true, 1, pg, 3000},
            {"write bank_data.bin", true, 2, data, 65535},
            {"read back area 1", false, 1, dir.filePath("ParGen_1.b79"), 3000},
            {"read back area 2", false, 2, dir.filePath("ListVar_1.b79"), 65535},
        };
        std::printf("%-22s %7s %10s %10s %7s %9s\n", "phase", "blocks", "time [s]", "line [s]", "ratio", "CPU [s]");
        double total = 0, total_line = 0, total_cpu = 0;
        for (const Phase& p : phases) {
            const long blocks = static_cast<long>((p.size + 127) / 128);
            const long chars = blocks * (p.write ? Luntar::Write_Frame_Len + Ack_Chars : Luntar::Command_Frame_Len + Luntar::Read_Reply_Len);
            w.File_Name = p.file.toStdString();
            std::int64_t size = 0;
            QElapsedTimer t;
            const double cpu0 = Cpu_Seconds();
            t.start();
            const Luntar::Start_Code r = p.write ? w.Start_Write_Program(p.area, &size) : w.Start_Read_Program(p.area, static_cast<std::uint32_t>(p.size));
            if (r != Luntar::Start_Code::Ok || !Wait_Idle(w)) {
                std::fprintf(stderr, "%s failed\n", p.name);
                return 1;
            }
            const double s = t.nsecsElapsed() / 1e9;
            const double cpu = Cpu_Seconds() - cpu0;
            std::printf("%-22s %7ld %10.2f %10.2f %7.2f %9.3f\n", p.name, blocks, s, Line_Seconds(chars), s / Line_Seconds(chars), cpu);
            total += s;
            total_line += Line_Seconds(chars);
            total_cpu += cpu;
        }
        std::printf("%-22s %7s %10.2f %10.2f %7.2f %9.3f\n\n", "total", "", total, total_line, total / total_line, total_cpu);
    }

    if (!skip_program) {
        rusage before{};
        getrusage(RUSAGE_CHILDREN, &before);
        QProcess updater;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        updater.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        updater.start(QStringLiteral(UPDATER_EXE), {device, "NO", "NO", "PW", "PR", "PG", "LP", dir.filePath("none.sim"), dir.path() + "/"});
        updater.waitForFinished(600000);
        const double s = t.nsecsElapsed() / 1e9;
        rusage after{};
        getrusage(RUSAGE_CHILDREN, &after);
        auto secs = [](const timeval& v) { return v.tv_sec + v.tv_usec / 1e6; };
        const double cpu = secs(after.ru_utime) - secs(before.ru_utime) + secs(after.ru_stime) - secs(before.ru_stime);
        const long chars = (1 + 24 + 512) * long(Luntar::Command_Frame_Len + Luntar::Read_Reply_Len) + (24 + 512) * long(Luntar::Write_Frame_Len + Ack_Chars);
        std::printf("Update window and sequence NO NO PW PR PG LP (protection read, both writes, both read-backs):\n");
        std::printf("  %s", updater.readAllStandardOutput().constData());
        std::printf("  elapsed %.2f s (of it 3.6 s fixed waits of the sequence and its start timer), line minimum %.2f s, CPU %.3f s\n", s,
                    Line_Seconds(chars), cpu);
    }
    sim.closeWriteChannel();
    sim.waitForFinished(5000);
    return 0;
}
