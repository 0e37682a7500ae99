#include "editors/common/unread_files.h"

#include "forms/message_box.h"

#include "ground/xml_reader.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString Unread_File_Text(const QString& path, const QString& error, Unread_Shown shown)
{
    const QString instead = shown == Unread_Shown::Defaults ? QStringLiteral("this window shows the default values")
                                                            : QStringLiteral("this window shows none of it");
    return QStringLiteral("The file \"%1\" cannot be read: %2\n\n"
                          "Nothing of it could be read: %3. OK asks before it replaces the file with what the window shows.")
        .arg(path, error, instead);
}

QString Unloaded_Rows_Text(const QString& error)
{
    return QStringLiteral("%1.\n\nNothing of it was loaded, and OK will not replace it.").arg(error);
}

namespace {
// OK's question before it writes over a file that is not what the window read: what became of
// the file, and that the file's content is lost unless No keeps it.
QString Replace_Question(const QString& path, const QString& what_became)
{
    return QStringLiteral("The file \"%1\" %2.\n\n"
                          "Replace it with what this window shows? What the file holds now is then lost. "
                          "No keeps the file as it is and the window open.")
        .arg(path, what_became);
}
} // namespace

QString Replace_Unread_File_Text(const QString& path)
{
    return Replace_Question(path, QStringLiteral("could not be read when this window was opened"));
}

QString Replace_Changed_File_Text(const QString& path)
{
    return Replace_Question(path, QStringLiteral("was changed by another program since this window read it"));
}

QString Replace_Removed_File_Text(const QString& path)
{
    return QStringLiteral("The file \"%1\" was removed by another program since this window read it.\n\n"
                          "Write it again with what this window shows? "
                          "No keeps it removed and the window open.")
        .arg(path);
}

QString Replace_Created_File_Text(const QString& path)
{
    return Replace_Question(path, QStringLiteral("was created by another program since this window found it missing"));
}

namespace {
// Bytes taken from a file at a time to compare it.
constexpr qint64 Look_Piece = qint64(64) << 10;

struct Bytes_Digest {
    QByteArray digest;
    qint64 size = 0;
};

// The digest of the bytes of the open file, read to its end; none when they cannot be read or
// pass the reader's size bound (the file grew while it was read).
std::optional<Bytes_Digest> Digest_Of(int fd)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(static_cast<qsizetype>(Look_Piece), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, piece.data(), static_cast<size_t>(Look_Piece));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return Bytes_Digest{hash.result(), total};
        total += n;
        if (total > Xml_Max_File_Size)
            return std::nullopt;
        hash.addData(QByteArrayView(piece.constData(), n));
    }
}
} // namespace

Unread_Files::File_Look Unread_Files::Look_At_File(const QString& path)
{
    File_Look look;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            look.kind = File_Look::Kind::Unopened;
        return look;
    }
    look.kind = File_Look::Kind::Unopened;
    look.type = st.st_mode & S_IFMT;
    if (!S_ISREG(st.st_mode))
        return look;
    // Opened without waiting, should a FIFO have taken the file's place meanwhile.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return look;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // A file that the reader refuses by its size (or whose bytes cannot be read) is
        // compared by its size, time of change and identity; any other by its bytes.
        const std::optional<Bytes_Digest> bytes = st.st_size > Xml_Max_File_Size ? std::nullopt : Digest_Of(fd);
        if (bytes) {
            look.kind = File_Look::Kind::File;
            look.size = bytes->size;
            look.digest = bytes->digest;
        } else {
            look.kind = File_Look::Kind::Large;
            look.size = st.st_size;
            look.modified_ns = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
            look.device = st.st_dev;
            look.inode = st.st_ino;
        }
    }
    ::close(fd);
    return look;
}

namespace {
QString Entries(int rows)
{
    return rows == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(rows);
}

QString Lacking_Text(const QString& frame_path, Frames_Lacking why)
{
    return QStringLiteral("the J1939 frame table \"%1\" %2")
        .arg(frame_path, why == Frames_Lacking::Missing ? QStringLiteral("is missing") : QStringLiteral("holds no frame"));
}
} // namespace

QString Unshown_Entries_Text(const QString& path, int rows, const QString& frame_path, Frames_Lacking why)
{
    return QStringLiteral("The file \"%1\" holds %2, but this window shows none of them: %3.\n\n"
                          "OK asks before it replaces the file with one without them.")
        .arg(path, Entries(rows), Lacking_Text(frame_path, why));
}

QString Replace_Unshown_Entries_Text(const QString& path, int rows, const QString& frame_path, Frames_Lacking why)
{
    return QStringLiteral("The file \"%1\" holds %2 that this window does not show: %3.\n\n"
                          "Replace it with one without them? They are then lost. "
                          "No keeps the file as it is and the window open.")
        .arg(path, Entries(rows), Lacking_Text(frame_path, why));
}

QString Unread_Files::Note_Unshown_Entries(const QString& path, int rows, const QString& frame_path, Frames_Lacking why)
{
    Paths.insert(path, Replace_Unshown_Entries_Text(path, rows, frame_path, why));
    return Unshown_Entries_Text(path, rows, frame_path, why);
}

QString Unread_Files::Note(const QString& path, const QString& error, Unread_Shown shown)
{
    Paths.insert(path, Replace_Unread_File_Text(path));
    return Unread_File_Text(path, error, shown);
}

QString Unread_Files::Changed_Question(const QString& path, const File_Look& then, const File_Look& now)
{
    if (now.kind == File_Look::Kind::Absent)
        return Replace_Removed_File_Text(path);
    if (then.kind == File_Look::Kind::Absent)
        return Replace_Created_File_Text(path);
    return Replace_Changed_File_Text(path);
}

QString Unread_Files::Question(const QString& path, const File_Look& look) const
{
    const auto seen = Seen.constFind(path);
    if (seen != Seen.cend() && look != *seen)
        return Changed_Question(path, *seen, look);
    return Paths.value(path);
}

bool Unread_Files::May_Replace(QWidget* parent, const QStringList& paths) const
{
    for (const QString& path : paths) {
        File_Look look = Look_At_File(path);
        for (QString question = Question(path, look); !question.isEmpty();) {
            if (!Question_Box(parent, question))
                return false;
            // What the answer was given about must still stand.
            const File_Look now = Look_At_File(path);
            question = now == look ? QString() : Changed_Question(path, look, now);
            look = now;
        }
    }
    return true;
}

namespace {
QString Rows_Counted(int count, Row_Noun noun)
{
    if (noun == Row_Noun::Entries)
        return Entries(count);
    return count == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(count);
}

// How many rows hold what the window does not show, the first of them and why.
QString Unshown_Where(const Unshown_Rows& unshown, Row_Noun noun, const QString& frame_path)
{
    QString why;
    switch (unshown.why) {
    case Unshown_Rows::Why::Foreign_Attribute:
        why = QStringLiteral("which holds a value in \"%1\", an attribute that this table does not have").arg(unshown.attribute);
        break;
    case Unshown_Rows::Why::Blank_Key:
        why = QStringLiteral("which OK leaves out, as its \"%1\" is blank").arg(unshown.attribute);
        break;
    case Unshown_Rows::Why::After_End:
        why = QStringLiteral("which OK leaves out, as it stands after row %1, whose \"%2\" is blank and ends the table")
                  .arg(unshown.end_row + 1)
                  .arg(unshown.attribute);
        break;
    case Unshown_Rows::Why::No_Frame:
        why = QStringLiteral("whose \"%1\" (\"%2\") names no frame of the J1939 frame table \"%3\"")
                  .arg(unshown.attribute, unshown.value, frame_path);
        break;
    }
    return QStringLiteral("in %1: the first is row %2, %3").arg(Rows_Counted(unshown.count, noun)).arg(unshown.first + 1).arg(why);
}
} // namespace

QString Unshown_Data_Text(const QString& path, const Unshown_Rows& unshown, Row_Noun noun, const QString& frame_path)
{
    return QStringLiteral("The file \"%1\" holds data that this window does not show, %2.\n\n"
                          "OK asks before it replaces the file with what the window shows.")
        .arg(path, Unshown_Where(unshown, noun, frame_path));
}

QString Replace_Unshown_Data_Text(const QString& path, const Unshown_Rows& unshown, Row_Noun noun, const QString& frame_path)
{
    return QStringLiteral("The file \"%1\" holds data that this window does not show, %2.\n\n"
                          "Replace it with what this window shows? That data is then lost. "
                          "No keeps the file as it is and the window open.")
        .arg(path, Unshown_Where(unshown, noun, frame_path));
}

QString Unread_Files::Note_Unshown_Data(const QString& path, const Unshown_Rows& unshown, Row_Noun noun, const QString& frame_path)
{
    Paths.insert(path, Replace_Unshown_Data_Text(path, unshown, noun, frame_path));
    return Unshown_Data_Text(path, unshown, noun, frame_path);
}
