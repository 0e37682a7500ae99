#include "editors/common/unread_files.h"

#include "forms/message_box.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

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

QString Replace_Unread_File_Text(const QString& path)
{
    return QStringLiteral("The file \"%1\" could not be read when this window was opened.\n\n"
                          "Replace it with what this window shows? What the file holds now is then lost. "
                          "No keeps the file as it is and the window open.")
        .arg(path);
}

QString Replace_Changed_File_Text(const QString& path)
{
    return QStringLiteral("The file \"%1\" was changed by another program since this window read it. "
                          "Replace it with what this window shows?")
        .arg(path);
}

Unread_Files::File_Look Unread_Files::Look_At_File(const QString& path)
{
    File_Look look;
    const QFileInfo info(path);
    if (!info.exists())
        return look;
    look.kind = File_Look::Kind::Unopened;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return look;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return look;
    look.kind = File_Look::Kind::File;
    look.size = file.pos();
    look.digest = hash.result();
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

bool Unread_Files::Changed(const QString& path) const
{
    const auto seen = Seen.constFind(path);
    return seen != Seen.cend() && Look_At_File(path) != *seen;
}

bool Unread_Files::May_Replace(QWidget* parent, const QStringList& paths) const
{
    for (const QString& path : paths) {
        const QString question = Changed(path) ? Replace_Changed_File_Text(path)
                                 : Holds(path) ? Paths.value(path)
                                               : QString();
        if (!question.isEmpty() && !Question_Box(parent, question))
            return false;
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
