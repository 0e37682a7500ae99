#include "tests/update/support/update_fixture.h"

#include "state/ULanguage.h"
#include "state/UComon.h"
#include "forms/message_box.h"
#include "tests/support/test_files.h"
#include "update/core/icmp_echo.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <pty.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

QString Write_Stand_In_Updater(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    // The script writes to "$out.part" and only then renames it to ".args", so a reader sees
    // either a whole argument list or no file.
    Write_Test_File(path, "#!/bin/sh\n"
                          "out=\"$0.args\"\n"
                          ": > \"$out.part\"\n"
                          "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                          "mv \"$out.part\" \"$out\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Any earlier record is removed, so an ".args" file found later can only come from a run of
    // this script.
    QFile::remove(path + QStringLiteral(".args"));
    return path;
}

QStringList Recorded_Arguments(const QString& folder, const QString& name, bool* recorded)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".args");
    // The existence check comes before the read because both "not run" and "run without arguments"
    // return an empty list; recorded tells the two apart.
    if (recorded)
        *recorded = QFile::exists(path);
    QString text = QString::fromUtf8(Read_Test_File(path));
    // Deleting the record makes each run readable once, so a later click that starts nothing shows
    // as not recorded.
    QFile::remove(path);
    // Every argument ends in a newline, so the last one is chopped before splitting. Example:
    // "FW\nNO\n" becomes "FW\nNO", which splits into ["FW", "NO"]. An empty first argument
    // survives as a leading empty entry: "\nFW\n" gives ["", "FW"].
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

Update_Test_Env::Update_Test_Env()
{
    // Shared state is reset before the globals below are set, so values from an earlier test do
    // not leak into this one.
    Reset_Shared_State();
    Build_English_Texts();
    exe = dir.filePath(QStringLiteral("program"));
    master = exe + QStringLiteral("/MASTER");
    project = exe + QStringLiteral("/PROJECTS/My Project");
    QDir().mkpath(master);
    QDir().mkpath(project + QStringLiteral("/bin"));
    Exe_Folder = exe;
    Master_Folder = master;
    Project_Folder = project;
    Project_Name = QStringLiteral("My Project");
    SW_Code_Text = QStringLiteral("SWLuntar");
    Set_Files();
    // Each box's kind and text go into boxes and nothing is shown; the third argument is ignored.
    Set_Message_Hook([this](Box_Kind kind, const QString& text, const QString&) {
        boxes.append({int(kind), text});
        return true;
    });
}

Update_Test_Env::~Update_Test_Env()
{
    // The hook captures this, so it is removed before the list it appends to is destroyed.
    Set_Message_Hook(nullptr);
    Reset_Shared_State();
}

Test_Pty::Test_Pty()
{
    char name[128] = {};
    // When openpty fails, master and slave stay -1 and slave_path stays empty; the destructor
    // closes only descriptors that were opened.
    if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
        slave_path = QString::fromLocal8Bit(name);
}

Test_Pty::~Test_Pty()
{
    if (slave >= 0)
        ::close(slave);
    if (master >= 0)
        ::close(master);
}

bool Run_In_Private_Network(bool ignore_echo, const std::function<void()>& body, QString* why)
{
    auto fail = [why](const char* what) {
        if (why)
            *why = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    // A handle to the calling thread's own namespace is taken first, because unshare moves only
    // this thread and setns needs this handle to bring it back.
    const int home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (home < 0)
        return fail("open own network namespace");
    // Creating a network namespace needs privilege. Without it the function returns false with the
    // system's reason, and body is not run.
    if (::unshare(CLONE_NEWNET) != 0) {
        ::close(home);
        return fail("unshare");
    }
    bool ok = true;
    // A new namespace's loopback starts down. Its flags are read and written back with IFF_UP
    // through a datagram socket.
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    if (s < 0 || ::ioctl(s, SIOCGIFFLAGS, &ifr) != 0) {
        ok = fail("loopback flags");
    } else {
        ifr.ifr_flags |= IFF_UP;
        if (::ioctl(s, SIOCSIFFLAGS, &ifr) != 0)
            ok = fail("loopback up");
    }
    if (s >= 0)
        ::close(s);
    if (ok && ignore_echo) {
        QFile f(QStringLiteral("/proc/sys/net/ipv4/icmp_echo_ignore_all"));
        // This setting belongs to the current network namespace, so the echo requests are ignored
        // only inside the private one.
        if (!f.open(QIODevice::WriteOnly) || f.write("1\n") != 2) {
            // The QFile failure sets no errno of its own, so EACCES is set for fail to print a
            // reason.
            errno = EACCES;
            ok = fail("icmp_echo_ignore_all");
        }
    }
    // body runs only when every step succeeded. The thread returns to its home namespace in every
    // case once unshare has succeeded.
    if (ok)
        body();
    ::setns(home, CLONE_NEWNET);
    ::close(home);
    return ok;
}

bool Icmp_Available(QString* why)
{
    Icmp_Echo echo;
    echo.Set_Target(0x7F000001);
    const Echo_Result r = echo.Echo("probe", 1, 400);
    if (why)
        *why = r.status == Echo_Status::Reply ? QString() : r.status == Echo_Status::Timeout ? QStringLiteral("no reply") : r.error;
    return r.status == Echo_Status::Reply;
}
