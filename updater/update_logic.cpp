/*
 * Turns the command line into flags, names the read-back files from a time stamp, and compares
 * each source with its read-back, deleting the read-back afterwards.
 */
#include "updater/update_logic.h"

#include <QFile>

Serial_Update_Command_Line Parse_Command_Line(const QStringList& args)
{
    // Positions count from 1. Any position past the end of the list gives an empty string, so a
    // flag there is false.
    auto arg = [&](int position) { return position <= args.size() ? args[position - 1] : QString(); };
    auto flag = [&](int position, const char* word) { return arg(position).toUpper() == QLatin1String(word); };
    Serial_Update_Command_Line c;
    c.Port = arg(1);
    c.FW = flag(2, "FW");
    c.FR = flag(3, "FR");
    c.PW = flag(4, "PW");
    c.PR = flag(5, "PR");
    c.PG = flag(6, "PG");
    c.LP = flag(7, "LP");
    c.Firmware = arg(8);
    c.Bank_Folder = arg(9);
    // Order matters: PW is settled first, so PR is tested against PW's final value.
    if (!c.PG && !c.LP)
        c.PW = false;
    if (!c.FW)
        c.FR = false;
    if (!c.PW)
        c.PR = false;
    return c;
}

QStringList Split_Command_Line(const QString& text)
{
    QStringList out;
    QString current;
    bool in_quotes = false;
    bool have = false;
    // Example: a "b c" "" x gives four arguments: a, b c, an empty one and x.
    for (QChar ch : text) {
        if (ch == u'"') {
            in_quotes = !in_quotes;
            have = true; // "" is an empty argument
            continue;
        }
        if (!in_quotes && ch.unicode() <= 0x20) {
            if (have)
                out << current;
            current.clear();
            have = false;
            continue;
        }
        current += ch;
        have = true;
    }
    if (have)
        out << current;
    return out;
}

QString Read_Back_Stamp(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    QString s;
    for (int v : {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()})
        s += QString::number(v);
    return s;
}

QString Firmware_Read_Back_Name(const QString& firmware, const QString& stamp)
{
    // Without a slash there is no folder part, so "fw.bin" gives "USB" + stamp + ".b79".
    const int slash = firmware.lastIndexOf(u'/');
    const QString folder = slash >= 0 ? firmware.left(slash + 1) : QString();
    return folder + QStringLiteral("USB") + stamp + QStringLiteral(".b79");
}

QString Project_Read_Back_Name(const QString& bank_folder, int area, const QString& stamp)
{
    return bank_folder + (area == 1 ? QStringLiteral("ParGen_") : QStringLiteral("ListVar_")) + stamp + QStringLiteral(".b79");
}

bool Compare_Files(const QString& source, const QString& read_back)
{
    QFile src(source);
    QFile back(read_back);
    bool equal = src.open(QIODevice::ReadOnly) && back.open(QIODevice::ReadOnly);
    if (equal) {
        qint64 left = src.size();
        while (left > 0 && equal) {
            const QByteArray a = src.read(200);
            const QByteArray b = back.read(200);
            // An empty read while source bytes remain, or a shorter read-back, counts as
            // different. An empty source never enters the loop, so it compares equal whenever both
            // files open.
            if (a.isEmpty() || b.size() < a.size() || b.left(a.size()) != a)
                equal = false;
            left -= a.size();
        }
    }
    src.close();
    back.close();
    // The read-back file is removed even when the opening failed.
    QFile::remove(read_back);
    return equal;
}
