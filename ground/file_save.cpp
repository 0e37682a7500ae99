#include "ground/file_save.h"

#include "ground/file_kind.h"

#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
QString System_Reason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

std::atomic<File_Sync> file_sync{&::fsync};
} // namespace

File_Sync Set_File_Sync(File_Sync sync)
{
    return file_sync.exchange(sync ? sync : &::fsync);
}

Op_Result Write_All_Synced(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Op_Result::Failure(System_Reason(errno));
        }
        if (n == 0) { // no progress and no error: the disk takes nothing more
            return Op_Result::Failure(System_Reason(ENOSPC));
        }
        p += n;
        left -= n;
    }
    if (file_sync.load()(fd) != 0)
        return Op_Result::Failure(System_Reason(errno));
    return Op_Result::Success();
}

QString Write_Failed_Message(const QString& file_name, const QString& reason)
{
    return QStringLiteral("The file \"%1\" could not be written: %2").arg(file_name, reason);
}

Op_Result Save_File_Atomic(const QString& path, const QByteArray& data)
{
    // The temporary file beside the target keeps the target's permissions, or gets the normal
    // ones for a new file; the bytes go straight to its descriptor, so a full disk shows at the
    // write, before the temporary replaces anything.
    if (const QString other = Not_A_File_Reason(path); !other.isEmpty() && !QFileInfo(path).isDir())
        return Op_Result::Failure(other);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Op_Result::Failure(file.errorString());
    Op_Result written = Write_All_Synced(file.handle(), data);
    if (!written) {
        file.cancelWriting();
        return written;
    }
    if (!file.commit())
        return Op_Result::Failure(file.errorString());
    return Op_Result::Success();
}
