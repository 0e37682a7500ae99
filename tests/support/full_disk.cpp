/*
 * Makes writes in a folder fail as on a full disk. The constructor mounts a 256 KiB tmpfs over the
 * temporary folder when the process runs as root. Fill then fills that tmpfs, or else lowers the
 * file-size limit, and Unfill and the destructor undo it. A second Fill does nothing until Unfill.
 */
#include "tests/support/full_disk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
const char* FILLER = ".filler";
}

Full_Disk::Full_Disk()
{
    if (!dir_.isValid())
        return;
    const QByteArray path = QFile::encodeName(dir_.path());
    // Without root, or when mount fails, mounted_ stays false and Fill uses the file-size limit
    // instead.
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") == 0;
}

Full_Disk::~Full_Disk()
{
    Unfill();
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

QString Full_Disk::Reason() const
{
    return QString::fromLocal8Bit(std::strerror(mounted_ ? ENOSPC : EFBIG));
}

void Full_Disk::Put(const QString& name, const QByteArray& content) const
{
    QFile f(Folder() + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QByteArray Full_Disk::Get(const QString& name) const
{
    QFile f(Folder() + QLatin1Char('/') + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Full_Disk::Fill(long long room)
{
    if (filled_)
        return;
    filled_ = true;
    if (mounted_) {
        const QByteArray filler = QFile::encodeName(Folder() + QLatin1Char('/') + QLatin1String(FILLER));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        static char block[4096];
        // Writes 4096-byte blocks until one fails, then halves the block down to one byte, so the
        // tmpfs is full to its last byte.
        for (std::size_t size = sizeof block; size > 0; size /= 2)
            while (::write(fd, block, size) == static_cast<ssize_t>(size)) {
            }
        if (room > 0) {
            const off_t end = ::lseek(fd, 0, SEEK_END);
            // Cuts room bytes off the filler's end to free them; a filler shorter than room is cut
            // to nothing.
            if (::ftruncate(fd, end > room ? end - room : 0) != 0) {
            }
        }
        ::close(fd);
        return;
    }
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    old_limit_ = r.rlim_cur;
    r.rlim_cur = static_cast<rlim_t>(room);
    ::setrlimit(RLIMIT_FSIZE, &r);
}

void Full_Disk::Unfill()
{
    if (!filled_)
        return;
    filled_ = false;
    if (mounted_) {
        QFile::remove(Folder() + QLatin1Char('/') + QLatin1String(FILLER));
        return;
    }
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = old_limit_;
    ::setrlimit(RLIMIT_FSIZE, &r);
}
