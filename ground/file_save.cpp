#include "ground/file_save.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
QString System_Reason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}
} // namespace

bool Write_All_Synced(int fd, const QByteArray& data, QString& reason)
{
    const char* p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            reason = System_Reason(errno);
            return false;
        }
        if (n == 0) { // no progress and no error: the disk takes nothing more
            reason = System_Reason(ENOSPC);
            return false;
        }
        p += n;
        left -= n;
    }
    if (::fsync(fd) != 0) {
        reason = System_Reason(errno);
        return false;
    }
    return true;
}

QString Write_Failed_Message(const QString& file_name, const QString& reason)
{
    return QStringLiteral("The file \"%1\" could not be written: %2").arg(file_name, reason);
}

bool Save_File_Atomic(const QString& path, const QByteArray& data, QString* error)
{
    // The temporary file beside the target keeps the target's permissions, or gets the normal
    // ones for a new file; the bytes go straight to its descriptor, so a full disk shows at the
    // write, before the temporary replaces anything.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QString reason;
    if (!Write_All_Synced(file.handle(), data, reason)) {
        if (error)
            *error = reason;
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
