#pragma once
// The benchmarks' reading of their own peak memory.

#include <QByteArray>
#include <QFile>

// The process's peak resident memory so far in KiB (VmHWM), or -1 when it cannot be read.
inline long Peak_Kb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}
