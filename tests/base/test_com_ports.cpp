/*
 * Tests Enum_COM_Ports against a temporary tree of "dev" and "sys" folders, where symbolic links
 * with serial-port names lead to pseudo-terminal slaves that act as the devices. Each test starts
 * from empty folders, links its terminals under chosen names, and checks which paths are listed
 * and in what order. The tests also check that probing a port leaves no descriptor open and does
 * not lock the terminal, and that a port already held by another opener is still listed.
 */
#include "state/com_ports.h"

#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
// A pseudo-terminal whose slave stands in for a serial device.
struct Pty {
    // Both descriptors stay -1 when openpty fails, so the destructor closes only what was opened,
    // and slave_path stays empty, which Link asserts against.
    int master = -1;
    int slave = -1;
    QString slave_path;
    Pty()
    {
        // openpty writes the slave's path into this buffer; the zero fill keeps it terminated.
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            slave_path = QString::fromLocal8Bit(name);
    }
    ~Pty()
    {
        if (slave >= 0)
            ::close(slave);
        if (master >= 0)
            ::close(master);
    }
};

struct Port_Fixture : ::testing::Test {
    QTemporaryDir dir;
    // Pointing both folders into the temporary directory keeps the host's real devices out of
    // every listing.
    Com_Port_Folders folders;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("dev");
        QDir(dir.path()).mkpath("sys");
        folders.dev = dir.filePath("dev");
        folders.sys_tty = dir.filePath("sys");
    }
    void Link(const Pty& p, const QString& name)
    {
        ASSERT_FALSE(p.slave_path.isEmpty());
        // The link's name under dev is what the enumeration sees; its target is the
        // pseudo-terminal, so the port can actually be opened.
        ASSERT_TRUE(QFile::link(p.slave_path, folders.dev + '/' + name));
    }
    QString Dev(const QString& name) const { return folders.dev + '/' + name; }
};
} // namespace

TEST_F(Port_Fixture, ListsOpenableDevicesSortedByKindAndNumber)
{
    Pty a, b, c, d;
    Link(a, "ttyUSB10");
    Link(b, "ttyUSB2");
    Link(c, "ttyACM0");
    Link(d, "rfcomm1");
    // Not serial ports, or devices that do not exist.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), Dev("ttyUSB5")));
    ASSERT_TRUE(QFile::link(a.slave_path, Dev("tty0")));
    ASSERT_TRUE(QFile::link(a.slave_path, Dev("ttyUSB")));
    ASSERT_TRUE(QFile::link(a.slave_path, Dev("sda1")));
    // Kinds come in the order ttyUSB, ttyACM, rfcomm, and numbers compare by value, so ttyUSB2
    // precedes ttyUSB10. The dangling ttyUSB5, tty0, the numberless ttyUSB and sda1 are all left
    // out.
    EXPECT_EQ(Enum_COM_Ports(folders), (QStringList{Dev("ttyUSB2"), Dev("ttyUSB10"), Dev("ttyACM0"), Dev("rfcomm1")}));
}

TEST_F(Port_Fixture, BuiltInPortsNeedAUartBehindThem)
{
    // A pseudo-terminal has no UART information of its own, so the tty class decides:
    // its "type" attribute (0 = no UART) or, without one, a device behind the port.
    Pty s0, s1, s2, s3;
    Link(s0, "ttyS0");
    Link(s1, "ttyS1");
    Link(s2, "ttyS2");
    Link(s3, "ttyS3");
    ASSERT_TRUE(Write_Test_File(folders.sys_tty + "/ttyS0/type", "4\n"));
    ASSERT_TRUE(Write_Test_File(folders.sys_tty + "/ttyS1/type", "0\n"));
    ASSERT_TRUE(QDir().mkpath(folders.sys_tty + "/ttyS2/device"));
    ASSERT_TRUE(QDir().mkpath(folders.sys_tty + "/ttyS3"));
    // ttyS0 has a nonzero type and is kept, ttyS1 has type 0 and is dropped, ttyS2 has no type but
    // has a device folder and is kept, and ttyS3 has neither and is dropped.
    EXPECT_EQ(Enum_COM_Ports(folders), (QStringList{Dev("ttyS0"), Dev("ttyS2")}));
}

TEST_F(Port_Fixture, ProbeDoesNotTakeTheTerminalAndClosesIt)
{
    Pty p;
    Link(p, "ttyUSB0");
    ASSERT_EQ(Enum_COM_Ports(folders), QStringList{Dev("ttyUSB0")});
    // The probe closed its descriptor: exclusive mode can still be set and the port used.
    EXPECT_EQ(::ioctl(p.slave, TIOCEXCL), 0);
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        // Only the test's own slave descriptor may resolve to the slave path; any other one is a
        // descriptor the probe left open.
        if (target == p.slave_path) {
            EXPECT_EQ(fd.toInt(), p.slave) << "a probe descriptor stayed open";
        }
    }
}

TEST_F(Port_Fixture, BusyPortIsListed)
{
    // Root can open a terminal even in exclusive mode, so the busy precondition below would not
    // hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "exclusive terminal mode does not hold against root";
    Pty p;
    Link(p, "ttyUSB0");
    ASSERT_EQ(::ioctl(p.slave, TIOCEXCL), 0);
    const QByteArray path = QFile::encodeName(p.slave_path);
    // The failing open with EBUSY confirms the port is busy before the enumeration is checked; a
    // busy device still counts as present.
    const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY);
    ASSERT_LT(fd, 0);
    ASSERT_EQ(errno, EBUSY);
    EXPECT_EQ(Enum_COM_Ports(folders), QStringList{Dev("ttyUSB0")});
}

TEST_F(Port_Fixture, EmptyOrMissingDeviceFolder)
{
    EXPECT_TRUE(Enum_COM_Ports(folders).isEmpty());
    // A dev folder that does not exist gives an empty list, just like an empty one.
    folders.dev = dir.filePath("missing");
    EXPECT_TRUE(Enum_COM_Ports(folders).isEmpty());
}
