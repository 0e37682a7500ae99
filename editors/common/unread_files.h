#pragma once
// Project files that a dialog found at its show but could not read (not well formed, past a
// bound of the reader, not to be opened, a folder, or another table's file in its place), or
// whose entries it cannot show (a list editor without its frames). The dialog then shows none of
// the file (or, for the general parameters, the defaults), and OK must not replace the file
// unasked: every row or value that the window never showed would be lost. A missing file is no
// such file: OK creates it without asking.
//
// The same holds for a file that another program changed (rewrote, removed or created) while the
// window was open: what OK writes was made from what the show read, so OK asks before it replaces
// the newer file.

#include "project/table_file.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;

// What a dialog shows in place of a file it could not read.
enum class Unread_Shown {
    Nothing,  // an empty table, empty lists, the frames' defaults
    Defaults, // the general parameters' default values
};

// The error box shown at the show: the file's path, the reader's message (where the file is
// wrong), what the window shows instead and that OK asks before it replaces the file.
QString Unread_File_Text(const QString& path, const QString& error, Unread_Shown shown = Unread_Shown::Nothing);

// The error box of a list editor's file of more rows than a table file is read with (the
// reader's message names the file and its rows): nothing of it was loaded and OK refuses to
// replace it.
QString Unloaded_Rows_Text(const QString& error);

// The question that OK asks before it writes over a file that could not be read.
QString Replace_Unread_File_Text(const QString& path);

// The questions that OK asks before it writes over a file that another program changed,
// removed or created since the window read it (or found it missing).
QString Replace_Changed_File_Text(const QString& path);
QString Replace_Removed_File_Text(const QString& path);
QString Replace_Created_File_Text(const QString& path);

// The files of a dialog's last show, by path: those that could not be read, and what the show
// read of each file that OK writes.

// Why a list editor shows none of the entries of its file: its J1939 frame table is not there, or
// holds no frame.
enum class Frames_Lacking {
    Missing,
    Empty,
};

// The error box of a list editor whose entries file (rows entries) was read but whose frame
// table is missing or has no frames, so that the window shows none of the entries: both files
// named, and that OK asks before it replaces the entries file.
QString Unshown_Entries_Text(const QString& path, int rows, const QString& frame_path, Frames_Lacking why);

// The question that OK asks before it writes over such an entries file.
QString Replace_Unshown_Entries_Text(const QString& path, int rows, const QString& frame_path, Frames_Lacking why);

// What the rows of a table file are in a window: rows of a grid, or entries of a list editor.
enum class Row_Noun {
    Rows,
    Entries,
};

// The error box of a table file that was read but holds data that the window does not show
// and OK would not write back (Unshown_Rows): the file named, how many rows or entries, the first
// of them and why (with the frame table, frame_path, where an entry names no frame of it), and
// that OK asks before it replaces the file.
QString Unshown_Data_Text(const QString& path, const Unshown_Rows& unshown, Row_Noun noun,
                          const QString& frame_path = QString());

// The question that OK asks before it writes over such a file.
QString Replace_Unshown_Data_Text(const QString& path, const Unshown_Rows& unshown, Row_Noun noun,
                                  const QString& frame_path = QString());

// The files of a dialog's last show, by path: those that could not be read (or whose entries
// it could not show), and what the show read of each file that OK writes.
class Unread_Files {
public:
    // At every show, before the files are read.
    void Clear() { Paths.clear(); Seen.clear(); }
    // At the show, before the file at path is read: what it holds now (or that it is absent),
    // for OK to compare.
    void Remember(const QString& path) { Seen.insert(path, Look_At_File(path)); }
    // The file at path is there but could not be read; returns the text of the box to show.
    QString Note(const QString& path, const QString& error, Unread_Shown shown = Unread_Shown::Nothing);
    // The entries file at path was read, but the window shows none of its rows entries (its
    // frame table is missing or has no frames): returns the text of the box to show, and OK asks
    // before it replaces the file, as for one that could not be read.
    QString Note_Unshown_Entries(const QString& path, int rows, const QString& frame_path, Frames_Lacking why);
    // The table file at path was read, but holds data that the window does not show: returns the
    // text of the box to show, and OK asks before it replaces the file.
    QString Note_Unshown_Data(const QString& path, const Unshown_Rows& unshown, Row_Noun noun,
                              const QString& frame_path = QString());
    bool Holds(const QString& path) const { return Paths.contains(path); }
    // Before OK writes these files, in this order: for each that changed since the show, or else
    // could not be read, asks whether to replace it (No is the default and Escape's answer);
    // one question a file, and a file both unread and changed is asked about as changed (what it
    // holds now is newer than anything the window met). After a Yes the file is looked at once
    // more, and asked about again when it changed while the question stood. False at the first
    // No: then nothing may be written. True when none was asked about or every answer was Yes.
    bool May_Replace(QWidget* parent, const QStringList& paths) const;
    // After the window wrote the file: what it holds now (looked at again right after the
    // write) is the window's own, so a later OK of the same show asks about it only when
    // another program changes it again.
    void Written(const QString& path)
    {
        Paths.remove(path);
        Remember(path);
    }

private:
    // What stands at a path: nothing; a file with these bytes (their digest and size); a file
    // larger than the reader reads, never read here, or one whose bytes cannot be read (its
    // size, time of change and identity: device and inode); or
    // something that is not a file to be opened (a folder, a FIFO, a socket, a device, a file
    // without the right to read it), by its type.
    struct File_Look {
        enum class Kind { Absent, File, Large, Unopened };
        Kind kind = Kind::Absent;
        qint64 size = 0;
        QByteArray digest;
        qint64 modified_ns = 0;
        quint64 device = 0;
        quint64 inode = 0;
        unsigned type = 0;
        bool operator==(const File_Look&) const = default;
    };
    static File_Look Look_At_File(const QString& path);
    // The question OK asks about the file at path as it stands now (look), or empty.
    QString Question(const QString& path, const File_Look& look) const;
    // The question of a file that stands otherwise than the window left it.
    static QString Changed_Question(const QString& path, const File_Look& then, const File_Look& now);

    QHash<QString, QString> Paths; // each with the question that OK asks before it replaces it
    QHash<QString, File_Look> Seen;
};
