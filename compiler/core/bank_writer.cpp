#include "compiler/core/bank_writer.h"

#include "ground/file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

// Staging names: "." + file name + ".new-" + six letters or digits, and that name + ".old" for
// the old content of a target while the set is replaced.
const QString STAGING_MARK = QStringLiteral(".new-");
constexpr int STAGING_TAG = 6;

bool Is_Staging_Name(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.bank[^/]*\\.bin\\.new-[A-Za-z0-9]{%1}(\\.old)?$").arg(STAGING_TAG));
    return pattern.match(name).hasMatch();
}

// Files that an interrupted save left behind go before a new set is written.
void Remove_Stale_Staging(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : names)
        if (Is_Staging_Name(n))
            Remove(folder + QLatin1Char('/') + n);
}

QString Staging_Tag()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < STAGING_TAG; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters - 1))]);
    return tag;
}

// Writes data to a new temporary file in folder; returns its path, or an empty text with reason.
// The file is created with the mode 0666 less the umask, as every other file of the project.
QString Write_Temporary(const QString& folder, const Bank_File& file, QString& reason)
{
    QString path;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        path = folder + QStringLiteral("/.") + file.name + STAGING_MARK + Staging_Tag();
        fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 100)) {
            reason = System_Reason(errno);
            return QString();
        }
    }
    Op_Result written = Write_All_Synced(fd, file.data);
    if (::close(fd) != 0 && written)
        written = Op_Result::Failure(System_Reason(errno));
    if (!written) {
        reason = written.error;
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

Op_Result Write_Bank_Files(const QString& folder, const QList<Bank_File>& files)
{
    QList<Staged> staged;
    Remove_Stale_Staging(folder);

    // 1. Every new content into a temporary file of its own.
    for (const Bank_File& f : files) {
        QString reason;
        const QString temp = Write_Temporary(folder, f, reason);
        if (temp.isEmpty()) {
            for (const Staged& s : staged)
                Remove(s.temp);
            return Op_Result::Failure(Write_Failed_Message(f.name, reason));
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
                Roll_Back(staged);
                return Op_Result::Failure(Write_Failed_Message(s.name, System_Reason(EISDIR)));
            }
            s.backup = s.temp + QStringLiteral(".old");
            if (::link(Native(s.target).constData(), Native(s.backup).constData()) != 0
                && !QFile::copy(s.target, s.backup)) {
                const int err = errno;
                s.backup.clear();
                Roll_Back(staged);
                return Op_Result::Failure(Write_Failed_Message(s.name, System_Reason(err)));
            }
            s.had_old = true;
        }
        if (::rename(Native(s.temp).constData(), Native(s.target).constData()) != 0) {
            const int err = errno;
            Roll_Back(staged);
            return Op_Result::Failure(Write_Failed_Message(s.name, System_Reason(err)));
        }
        s.temp.clear();
        s.placed = true;
    }

    // 3. All new files are in place: the old ones go.
    for (const Staged& s : staged)
        Remove(s.backup);
    return Op_Result::Success();
}
