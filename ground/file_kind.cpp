/*
 * Names what stands at an existing path that is no regular file, from the type stat reports after
 * following links.
 */
#include "ground/file_kind.h"

#include <QFile>

#include <sys/stat.h>

QString Not_A_File_Reason(const QString& path)
{
    struct stat st {};
    // A failed stat (nothing at the path) gives an empty text, like a regular file.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return QString();
    const char* what = S_ISDIR(st.st_mode)    ? "a folder"
                       : S_ISFIFO(st.st_mode) ? "a FIFO"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                    : "no regular file";
    return QStringLiteral("it is %1, not a file").arg(QLatin1String(what));
}
