#include "compiler/core/bank_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
struct Staged {
    QString name;
    QString target;
    QString temp;
    QString backup; // old content of the target while the set is replaced
    bool had_old = false;
    bool placed = false;
};

QString Write_Failed(const QString& name, const QString& reason)
{
    return QStringLiteral("The file \"%1\" could not be written: %2").arg(name, reason);
}

QString System_Reason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

void Remove(const QString& path)
{
    if (!path.isEmpty())
        ::unlink(Native(path).constData());
}

// Writes data to a new temporary file in folder; returns its path, or an empty text with reason.
QString Write_Temporary(const QString& folder, const Bank_File& file, QString& reason)
{
    QTemporaryFile tmp(folder + QStringLiteral("/.") + file.name + QStringLiteral(".new-XXXXXX"));
    tmp.setAutoRemove(false);
    if (!tmp.open()) {
        reason = tmp.errorString();
        return QString();
    }
    const QString path = tmp.fileName();
    bool ok = tmp.write(file.data) == file.data.size() && tmp.flush();
    if (!ok)
        reason = tmp.errorString();
    if (ok && ::fsync(tmp.handle()) != 0) {
        reason = System_Reason(errno);
        ok = false;
    }
    tmp.close();
    if (!ok) {
        Remove(path);
        return QString();
    }
    return path;
}

// Puts back what the targets held before the set was replaced, and removes every temporary.
void Roll_Back(const QList<Staged>& staged)
{
    for (const Staged& s : staged) {
        if (s.placed) {
            if (s.had_old)
                ::rename(Native(s.backup).constData(), Native(s.target).constData());
            else
                Remove(s.target);
        } else {
            Remove(s.temp);
            if (s.had_old)
                Remove(s.backup); // the target itself was not touched
        }
    }
}
} // namespace

bool Write_Bank_Files(const QString& folder, const QList<Bank_File>& files, QString& error)
{
    QList<Staged> staged;

    // 1. Every new content into a temporary file of its own.
    for (const Bank_File& f : files) {
        QString reason;
        const QString temp = Write_Temporary(folder, f, reason);
        if (temp.isEmpty()) {
            for (const Staged& s : staged)
                Remove(s.temp);
            error = Write_Failed(f.name, reason);
            return false;
        }
        Staged s;
        s.name = f.name;
        s.target = folder + QLatin1Char('/') + f.name;
        s.temp = temp;
        staged.append(s);
    }

    // 2. Replace the targets, keeping each old file under a second name until all are in.
    for (Staged& s : staged) {
        const QFileInfo info(s.target);
        if (info.exists() || info.isSymLink()) {
            if (info.isDir()) {
                error = Write_Failed(s.name, System_Reason(EISDIR));
                Roll_Back(staged);
                return false;
            }
            s.backup = s.temp + QStringLiteral(".old");
            if (::link(Native(s.target).constData(), Native(s.backup).constData()) != 0
                && !QFile::copy(s.target, s.backup)) {
                const int err = errno;
                s.backup.clear();
                error = Write_Failed(s.name, System_Reason(err));
                Roll_Back(staged);
                return false;
            }
            s.had_old = true;
        }
        if (::rename(Native(s.temp).constData(), Native(s.target).constData()) != 0) {
            const int err = errno;
            error = Write_Failed(s.name, System_Reason(err));
            Roll_Back(staged);
            return false;
        }
        s.temp.clear();
        s.placed = true;
    }

    // 3. All new files are in place: the old ones go.
    for (const Staged& s : staged)
        Remove(s.backup);
    error.clear();
    return true;
}
