// The serial port component on real pseudo-terminals: line settings as the terminal reports
// them, exclusive use, reads, writes, purges, input count, modem lines, events, errors.
#include "updater/CommInt.h"
#include "updater/comm_baud.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// A bare pseudo-terminal: the test holds the master side and a read-only view of the slave to
// look at its settings.
struct Pty {
    int Master = -1;
    int Probe = -1;
    std::string Path;
    Pty()
    {
        Master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(Master);
        ::unlockpt(Master);
        char name[128];
        ::ptsname_r(Master, name, sizeof name);
        Path = name;
        Probe = ::open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK);
        ::fcntl(Master, F_SETFL, O_NONBLOCK);
    }
    ~Pty()
    {
        ::close(Probe);
        ::close(Master);
    }
    termios Attr() const
    {
        termios t{};
        ::tcgetattr(Probe, &t);
        return t;
    }
    std::string Drain()
    {
        std::string s;
        char buf[4096];
        for (int i = 0; i < 50; ++i) {
            const ssize_t n = ::read(Master, buf, sizeof buf);
            if (n > 0)
                s.append(buf, static_cast<size_t>(n));
            else if (!s.empty())
                break;
            else
                QThread::msleep(2);
        }
        return s;
    }
};

QStringList Threads() { return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

int Thread_Count() { return static_cast<int>(Threads().size()); }

// How long a thread of this process has run on a processor, in ns (the scheduler's own
// account); -1 when it cannot be read.
qint64 Run_Time_Ns(const QString& thread)
{
    QFile f(QStringLiteral("/proc/self/task/%1/schedstat").arg(thread));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 ns = f.readAll().split(' ').value(0).toLongLong(&ok);
    return ok ? ns : -1;
}

// The worker's settings.
void Worker_Settings(TComm& c, const std::string& path)
{
    c.SetBaudRate(br115200);
    c.SetDatabits(da8);
    c.SetDeviceName(path);
    c.SetFlowControl(fcNone);
    c.SetParity(paNone);
    c.SetStopbits(sb10);
}

} // namespace

TEST(Comm, WorkerLineSettingsAreRawAndReadBackFromTheTerminal)
{
    Pty pty;
    TComm c;
    Worker_Settings(c, pty.Path);
    c.Open();
    ASSERT_TRUE(c.IsOpen());
    const termios t = pty.Attr();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B115200));
    EXPECT_EQ(cfgetispeed(&t), speed_t(B115200));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_TRUE(t.c_cflag & CREAD);
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL | INPCK | ISTRIP));
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(t.c_oflag & OPOST);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    // A pseudo-terminal has no modem lines: raising DTR is still no error.
    EXPECT_NO_THROW(c.SetDTR(true));
    EXPECT_NO_THROW(c.SetRTS(false));
}

TEST(Comm, SettingsChangedWhileOpenApplyAtOnceAndClosedOnlyStore)
{
    Pty pty;
    TComm c;
    c.SetDeviceName(pty.Path);
    c.SetFlowControl(fcNone);
    c.SetBaudRate(br19200); // closed: only stored
    EXPECT_EQ(c.BaudRate(), br19200);
    c.Open();
    EXPECT_EQ(cfgetospeed(&static_cast<const termios&>(pty.Attr())), speed_t(B19200));

    // A pseudo-terminal keeps 8 data bits and no parity whatever it is told; the component then
    // reports the refusal instead of running with other settings than asked for. A real UART
    // takes them.
    struct Case {
        TParity parity;
        TDatabits bits;
        tcflag_t want_size;
        tcflag_t want_set;
        tcflag_t want_clear;
    } cases[] = {
        {paEven, da7, CS7, PARENB, PARODD | CMSPAR},
        {paOdd, da8, CS8, PARENB | PARODD, CMSPAR},
        {paMark, da6, CS6, PARENB | PARODD | CMSPAR, 0},
        {paSpace, da5, CS5, PARENB | CMSPAR, PARODD},
    };
    for (const Case& k : cases) {
        try {
            c.SetParity(k.parity);
            c.SetDatabits(k.bits);
            const termios t = pty.Attr();
            EXPECT_EQ(t.c_cflag & CSIZE, k.want_size) << k.parity;
            EXPECT_EQ(t.c_cflag & k.want_set, k.want_set) << k.parity;
            EXPECT_EQ(t.c_cflag & k.want_clear, tcflag_t(0)) << k.parity;
        } catch (const ECommError& e) {
            EXPECT_EQ(e.Text, Comm_Texts::Control_Block) << k.parity;
            EXPECT_EQ(e.ErrorCode, EINVAL);
            EXPECT_EQ(pty.Attr().c_cflag & (CSIZE | PARENB), tcflag_t(CS8)); // left as it was
            EXPECT_FALSE(c.Parity() == k.parity && c.Databits() == k.bits); // and shown so
        }
    }
    c.SetParity(paNone);
    c.SetDatabits(da8);
    c.SetStopbits(sb20);
    EXPECT_TRUE(pty.Attr().c_cflag & CSTOPB);
    c.SetStopbits(sb10);
    EXPECT_FALSE(pty.Attr().c_cflag & CSTOPB);

    c.SetFlowControl(fcSoftware);
    EXPECT_EQ(pty.Attr().c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
    TCommEventChars chars;
    chars.XonChar = 0x11;
    chars.XoffChar = 0x13;
    c.SetEventChars(chars);
    EXPECT_EQ(pty.Attr().c_cc[VSTART], 0x11);
    EXPECT_EQ(pty.Attr().c_cc[VSTOP], 0x13);
    c.SetFlowControl(fcCTS);
    EXPECT_TRUE(pty.Attr().c_cflag & CRTSCTS);
    EXPECT_FALSE(pty.Attr().c_iflag & IXON);
    c.SetFlowControl(fcNone);
    EXPECT_FALSE(pty.Attr().c_cflag & CRTSCTS);

    // Rates without a classic speed constant.
    c.SetBaudRate(br56000);
    EXPECT_EQ(Get_Actual_Baud(pty.Probe), 56000);
    c.SetBaudRate(br115200);
    EXPECT_EQ(cfgetospeed(&static_cast<const termios&>(pty.Attr())), speed_t(B115200));

    // Four data bits do not exist here: refused with the line-settings error, the port stays usable.
    try {
        c.SetDatabits(da4);
        ADD_FAILURE() << "4 data bits accepted";
    } catch (const ECommError& e) {
        EXPECT_EQ(e.Text, Comm_Texts::Control_Block);
        EXPECT_EQ(e.ErrorCode, EINVAL);
    }
}

TEST(Comm, ExclusiveUseAndPropertiesFixedWhileOpen)
{
    Pty pty;
    TComm a;
    a.SetDeviceName(pty.Path);
    a.Open();
    try {
        a.Open();
        ADD_FAILURE() << "second Open of the same object";
    } catch (const ECommError& e) {
        EXPECT_STREQ(e.what(), "Port already assigned (open) (Error: -1) ");
        EXPECT_EQ(e.ErrorCode, -1);
    }
    TComm b;
    b.SetDeviceName(pty.Path);
    try {
        b.Open();
        ADD_FAILURE() << "a second object opened a device in use";
    } catch (const ECommError& e) {
        EXPECT_EQ(e.Text, Comm_Texts::Access_Device);
        EXPECT_TRUE(e.ErrorCode == EWOULDBLOCK || e.ErrorCode == EBUSY) << e.ErrorCode;
    }
    EXPECT_FALSE(b.IsOpen());

    EXPECT_NO_THROW(a.SetDeviceName(pty.Path)); // the present value: nothing happens
    for (auto change : {+[](TComm& c) { c.SetDeviceName("/dev/null"); }, +[](TComm& c) { c.SetReadBufSize(100); },
                        +[](TComm& c) { c.SetWriteBufSize(100); }, +[](TComm& c) { c.SetMonitorEvents(0); }}) {
        try {
            change(a);
            ADD_FAILURE() << "changed while open";
        } catch (const ECommError& e) {
            EXPECT_EQ(e.Text, Comm_Texts::Already_Open);
        }
    }

    a.Close();
    EXPECT_FALSE(a.IsOpen());
    EXPECT_NO_THROW(b.Open()); // released by closing
}

TEST(Comm, OpeningErrorsCarryTheirTextsAndCodes)
{
    TComm c;
    c.SetDeviceName("/dev/no-such-serial-device");
    try {
        c.Open();
        ADD_FAILURE();
    } catch (const ECommError& e) {
        EXPECT_STREQ(e.what(), "Error accessing specified device (Error: 2) ");
        EXPECT_EQ(e.ErrorCode, ENOENT);
    }
    EXPECT_FALSE(c.IsOpen());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain.bin"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    c.SetDeviceName(file.toStdString());
    try {
        c.Open();
        ADD_FAILURE();
    } catch (const ECommError& e) {
        EXPECT_STREQ(e.what(), "Invalid device handle, access denied (Error: -1) ");
        EXPECT_EQ(e.ErrorCode, -1);
    }
    EXPECT_FALSE(c.IsOpen());

    // Closed port: input count -1, reads and writes fail with the invalid-handle code, the
    // escape function has its own text, purges do nothing.
    EXPECT_EQ(c.InputCount(), -1);
    char buf[4];
    try {
        c.Read(buf, 4);
        ADD_FAILURE();
    } catch (const ECommError& e) {
        EXPECT_EQ(e.Text, Comm_Texts::Read_Error);
        EXPECT_EQ(e.ErrorCode, EBADF);
    }
    try {
        c.Write("x", 1);
        ADD_FAILURE();
    } catch (const ECommError& e) {
        EXPECT_EQ(e.Text, Comm_Texts::Write_Error);
        EXPECT_EQ(e.ErrorCode, EBADF);
    }
    try {
        c.SetDTR(true);
        ADD_FAILURE();
    } catch (const ECommError& e) {
        EXPECT_STREQ(e.what(), "Port not open, unable to complete operation (Error: -1) ");
    }
    EXPECT_NO_THROW(c.PurgeInput());
    EXPECT_NO_THROW(c.PurgeOutput());
}

TEST(Comm, ReadWritePurgeAndInputCount)
{
    Pty pty;
    TComm c;
    Worker_Settings(c, pty.Path);
    c.Open();

    char buf[64];
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(c.Read(buf, sizeof buf), 0); // nothing there: 0 at once
    EXPECT_LT(timer.elapsed(), 100);
    EXPECT_EQ(c.InputCount(), 0);

    EXPECT_EQ(c.Write("0003F000030080\r", 15), 15);
    EXPECT_EQ(pty.Drain(), "0003F000030080\r");

    ASSERT_EQ(::write(pty.Master, "ABC\r\n\x00\xff", 7), 7);
    for (int i = 0; i < 100 && c.InputCount() < 7; ++i)
        QThread::msleep(2);
    EXPECT_EQ(c.InputCount(), 7); // raw: nothing translated or swallowed
    EXPECT_EQ(c.Read(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "ABC");
    EXPECT_EQ(c.InputCount(), 4);
    EXPECT_EQ(c.Read(buf, sizeof buf), 4);
    EXPECT_EQ(std::string(buf, 4), std::string("\r\n\x00\xff", 4));

    ASSERT_EQ(::write(pty.Master, "garbage", 7), 7);
    for (int i = 0; i < 100 && c.InputCount() < 7; ++i)
        QThread::msleep(2);
    c.PurgeInput();
    EXPECT_EQ(c.InputCount(), 0);
    EXPECT_EQ(c.Read(buf, sizeof buf), 0);

    // Nobody reads the other side: a write that cannot complete in time answers -1.
    c.SetWriteTimeout(150);
    std::string big(1 << 20, 'x');
    timer.restart();
    EXPECT_EQ(c.Write(big.data(), static_cast<int>(big.size())), -1);
    EXPECT_GE(timer.elapsed(), 140);
    EXPECT_LT(timer.elapsed(), 2000);
    c.PurgeOutput();
}

TEST(Comm, EventThreadHandsEventsToTheMainThreadAndEndsWithThePort)
{
    const int before = Thread_Count();
    Pty pty;
    {
        TComm c;
        c.SetDeviceName(pty.Path);
        int seen = 0;
        bool in_main = false;
        c.OnRxChar = [&](TCustomComm*, int count) {
            seen = count;
            in_main = QThread::currentThread() == QCoreApplication::instance()->thread();
        };
        c.Open();
        EXPECT_EQ(Thread_Count(), before + 1);
        ASSERT_EQ(::write(pty.Master, "12345", 5), 5);
        for (int i = 0; i < 200 && seen == 0; ++i)
            QTest::qWait(5);
        EXPECT_EQ(seen, 5);
        EXPECT_TRUE(in_main);
        c.Close();
        EXPECT_EQ(Thread_Count(), before); // joined, not left running
        const QStringList closed = Threads();
        c.Open();
        QStringList opened = Threads();
        for (const QString& t : closed)
            opened.removeAll(t);
        ASSERT_EQ(opened.size(), 1);
        const QString watcher = opened.front();

        // Data that nobody reads must not make the watcher spin. A thread of the test's own
        // spins meanwhile: it gets what the processors give a spinning thread on this machine
        // now, whatever its load, and so would a watcher that spins (as much again, as the
        // scheduler shares alike); one that sleeps between its looks gets a small part of it,
        // also where the load makes each of its looks slow.
        ASSERT_EQ(::write(pty.Master, "x", 1), 1);
        QTest::qWait(50);
        const qint64 watcher_from = Run_Time_Ns(watcher);
        ASSERT_GE(watcher_from, 0);
        std::atomic<bool> stop{false};
        std::atomic<pid_t> spinner_id{0};
        std::thread spinner([&] {
            spinner_id = ::gettid();
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
        while (spinner_id == 0)
            QThread::msleep(1);
        const QString spinning = QString::number(spinner_id);
        const bool readable = Run_Time_Ns(spinning) >= 0;
        EXPECT_TRUE(readable);
        // Until the spinner has run for 200 ms (at most 20 s, on a machine that is all but full).
        QElapsedTimer wall;
        wall.start();
        qint64 spun = 0;
        while (readable && (spun = Run_Time_Ns(spinning)) < 200'000'000 && wall.elapsed() < 20000)
            QThread::msleep(10);
        stop = true;
        spinner.join();
        const qint64 watched = Run_Time_Ns(watcher) - watcher_from;
        EXPECT_LT(watched * 4, spun) << "the watcher ran " << watched / 1000 << " us while a spinning thread ran "
                                      << spun / 1000 << " us";
    } // destroyed while open
    EXPECT_EQ(Thread_Count(), before);
}
