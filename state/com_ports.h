#pragma once
// The serial ports of the computer, for the serial and CAN update dialogs.

#include <QString>
#include <QStringList>

// Where the port list looks: the device folder and the kernel's tty class folder.
struct Com_Port_Folders {
    QString dev = QStringLiteral("/dev");
    QString sys_tty = QStringLiteral("/sys/class/tty");
};

// The device paths of the serial ports that exist ("/dev/ttyS0", "/dev/ttyUSB0", ...), sorted by
// kind and then by number. A device is listed when it opens, or when the open is refused
// because another program holds it or the user may not open it. Each device is opened without
// becoming the controlling terminal and without waiting for a carrier, and closed at once.
// Built-in UART ports (ttyS) are listed only when a UART is behind them.
QStringList Enum_COM_Ports(const Com_Port_Folders& folders = Com_Port_Folders());
