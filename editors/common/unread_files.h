#pragma once
// Project files that a dialog found at its show but could not read (not well formed, past a
// bound of the reader, not to be opened, a folder, or another table's file in its place), or
// whose entries it cannot show (a list editor without its frames). The dialog then shows none of
// the file (or, for the general parameters, the defaults), and OK must not replace the file
// unasked: every row or value that the window never showed would be lost. A missing file is no
// such file: OK creates it without asking.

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

// The unread files of a dialog's last show, by path.
class Unread_Files {
public:
    // At every show, before the files are read.
    void Clear() { Paths.clear(); }
    // The file at path is there but could not be read; returns the text of the box to show.
    QString Note(const QString& path, const QString& error, Unread_Shown shown = Unread_Shown::Nothing);
    // The entries file at path was read, but the window shows none of its rows entries (its
    // frame table is missing or has no frames): returns the text of the box to show, and OK asks
    // before it replaces the file, as for one that could not be read.
    QString Note_Unshown_Entries(const QString& path, int rows, const QString& frame_path, Frames_Lacking why);
    bool Holds(const QString& path) const { return Paths.contains(path); }
    // Before OK writes these files: for each of them that could not be read, in this order,
    // asks whether to replace it (No is the default and Escape's answer). False at the first
    // No: then nothing may be written. True when none was unread or every answer was Yes.
    bool May_Replace(QWidget* parent, const QStringList& paths) const;
    // After the file was written: it is read again at the next show, and OK asks no more.
    void Written(const QString& path) { Paths.remove(path); }

private:
    QHash<QString, QString> Paths; // each with the question that OK asks before it replaces it
};
