#include "state/com_ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Device name prefixes of serial ports, in the order the list shows them. Only ttyS needs the
// UART check: its device nodes exist for every possible port, also without hardware.
const char* const Port_Prefixes[] = {
    "ttyS", "ttyUSB", "ttyACM", "ttyAMA", "ttymxc", "ttyO", "ttySAC", "ttyTHS", "rfcomm",
};
constexpr int Prefix_Count = sizeof(Port_Prefixes) / sizeof(Port_Prefixes[0]);

struct Candidate {
    int prefix;
    int number;
    QString name;
};

enum class Uart { Present, Absent, Unknown };

// What the kernel's tty class says of a built-in port: its "type" attribute (0 = no UART),
// else whether a device stands behind it.
Uart Uart_From_Sysfs(const QString& sys_tty, const QString& name)
{
    const QString base = sys_tty + QLatin1Char('/') + name;
    QFile type_file(base + QStringLiteral("/type"));
    if (type_file.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const int type = QString::fromLatin1(type_file.readAll()).trimmed().toInt(&ok);
        if (ok)
            return type != PORT_UNKNOWN ? Uart::Present : Uart::Absent;
    }
    if (QFileInfo::exists(base + QStringLiteral("/device")))
        return Uart::Present;
    return QFileInfo::exists(base) ? Uart::Absent : Uart::Unknown;
}

// What the driver says of an open built-in port.
Uart Uart_From_Driver(int fd)
{
    serial_struct info{};
    if (::ioctl(fd, TIOCGSERIAL, &info) != 0)
        return Uart::Unknown;
    return info.type != PORT_UNKNOWN ? Uart::Present : Uart::Absent;
}

bool Port_Exists(const QString& path, const Candidate& c, const QString& sys_tty)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const bool is_uart_kind = c.prefix == 0;
    if (fd < 0) {
        const int err = errno;
        if (err != EBUSY && err != EACCES && err != EPERM)
            return false;
        // Held by another program, or not ours to open: the port exists.
        return !is_uart_kind || Uart_From_Sysfs(sys_tty, c.name) == Uart::Present;
    }
    bool listed = true;
    if (is_uart_kind) {
        Uart uart = Uart_From_Driver(fd);
        if (uart == Uart::Unknown)
            uart = Uart_From_Sysfs(sys_tty, c.name);
        listed = uart == Uart::Present;
    }
    ::close(fd);
    return listed;
}

} // namespace

QStringList Enum_COM_Ports(const Com_Port_Folders& folders)
{
    static const QRegularExpression name_re(QStringLiteral("^([A-Za-z]+)([0-9]+)$"));
    QList<Candidate> candidates;
    const QDir dev(folders.dev);
    const QStringList entries = dev.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        const QRegularExpressionMatch m = name_re.match(name);
        if (!m.hasMatch())
            continue;
        const QString prefix = m.captured(1);
        for (int i = 0; i < Prefix_Count; ++i) {
            if (prefix == QLatin1String(Port_Prefixes[i])) {
                bool ok = false;
                const int number = m.captured(2).toInt(&ok);
                if (ok)
                    candidates.append({i, number, name});
                break;
            }
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.number < b.number;
    });
    QStringList ports;
    for (const Candidate& c : candidates) {
        const QString path = dev.filePath(c.name);
        if (Port_Exists(path, c, folders.sys_tty))
            ports.append(path);
    }
    return ports;
}
