#pragma once
// Project table files: one XML document per table. The root element comes first, then the
// comment "SW_VERSION = " + the model's software version, and the root holds one "row"
// element per table row whose data are attributes (cell texts exactly as they stand).

#include "ground/xml_reader.h"

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

// Rows of a table file read at most: far more than any table shows or holds. Besides its rows, a
// table file may have as many elements as any project file (Xml_Max_Elements).
constexpr int Table_Read_Row_Limit = 16384;

// A reading of every row of a table file.
constexpr int All_Table_Rows = -1;

// Reads a table file; the root is the document's root element (what stands before it, such as
// an XML declaration or a comment, is passed over). The rows are the root's element children in
// document order (their names are not checked). A reader that takes at most max_rows rows gets
// the first max_rows (the others are counted in row_count, not read); without max_rows every row
// is read, and a file of more than Table_Read_Row_Limit rows is refused as not readable (it keeps
// its row count, so that Too_Many_Rows() tells this refusal from a file not well formed). A file
// that cannot be read is not well formed and has no rows; one without the root has no rows either.
Xml_File Read_Table_File(const QString& path, int max_rows = All_Table_Rows);

// Reads a project file as the editors do: as Read_Xml_File, but a folder, a FIFO, a socket or a
// device in the file's place (or a link to one) is there and cannot be read ("it is a folder,
// not a file", Not_A_File_Reason), where Read_Xml_File finds no file.
Xml_File Read_Project_Xml(const QString& path, const Xml_Read_Options& options = {});

// Reads a table file whose root element must have this name. A well-formed file whose root has
// another name cannot be read as this table: it is not well formed, has no root found and no rows,
// and its error is "it has no element "NAME" (its root element is "OTHER")".
Xml_File Read_Table_File_Named(const QString& path, const QString& root_name, int max_rows = All_Table_Rows);

// Reads a table file for an editor that knows the table's attributes: as Read_Table_File (or, with
// a root name, as Read_Table_File_Named), and a well-formed file that holds rows of which not one
// carries any of the attributes is another table's file in this one's place: it cannot be read
// as this table (not well formed, no rows), and its error is "it holds no row of this table: ...".
// A file without rows is this table's, empty; rows that carry some of the attributes are read.
Xml_File Read_Table_File_Of(const QString& path, const QStringList& attributes, int max_rows = All_Table_Rows,
                            const QString& root_name = QString());

// Rows of a table file that hold data which an editor, having read the file, neither shows nor
// writes back: values in attributes that the table does not have, rows that it leaves out (blank
// in its key column, or after the row where the table ends), entries that name no frame of the
// frame table. An editor's own file holds none of them.
struct Unshown_Rows {
    enum class Why {
        Foreign_Attribute, // the row holds a value in an attribute that the table does not have
        Blank_Key,         // the row is left out: its key attribute is blank
        After_End,         // the row is left out: it stands after a row whose key ends the table
        No_Frame,          // the entry names no frame of the frame table
    };
    int count = 0;     // such rows (or entries)
    int first = -1;    // the first of them: its row in the file (0-based)
    Why why = Why::Foreign_Attribute; // why the first is not written back whole
    QString attribute; // the first's attribute: the foreign one, the key, or the one naming the frame
    QString value;     // that attribute's value in the first
    int end_row = -1;  // After_End: the row (0-based) whose blank key ends the table
    bool Any() const { return count > 0; }
    // Counts one more such row; the first one added is the one named.
    void Add(int row, Why why, const QString& attribute, const QString& value = QString());
};

// True when some attribute of the file's row (0-based) holds text other than blanks.
bool Holds_Value(const Xml_File& file, int row);

// The first attribute of the file's row (in the row's order) that holds text other than blanks
// and is none of the table's attributes; empty when there is none.
QString Foreign_Attribute(const Xml_File& file, int row, const QStringList& attributes);

// What a reading of a table file found, for an editor that keeps the file's rows in lists.
struct Table_File_Read {
    bool exists = false;        // the file is there
    bool unreadable = false;    // it is there but could not be opened or parsed
    bool too_many_rows = false; // unreadable because it has more rows than a table file is read with
    QString error;              // the system's or the parser's message when unreadable
    int rows = 0;               // rows the file holds, when it could be read
    int dropped = 0;            // rows that the lists could not take (their frame is not in the list)
    Unshown_Rows unshown;       // rows holding data that the lists do not take (foreign values, no frame)
};
Table_File_Read Read_Report(const Xml_File& file);

// For a list editor's loading of its entries file, row by row: notes in the report (unshown) row
// `row` of the file when it holds a value in an attribute that is none of the table's, or names
// no frame (no_frame, by frame_attribute; counted in dropped too). True when the entry is taken.
bool Note_Unshown_Entry(Table_File_Read& report, const Xml_File& file, int row, const QStringList& attributes,
                        bool no_frame, const QString& frame_attribute);

// One row to write: attribute name and value pairs, written in this order.
using Table_Row_Out = QList<std::pair<QString, QString>>;

struct Table_File_Write_Result {
    bool ok = false;
    int bad_row = -1;     // index (0-based) of a row holding text that XML cannot hold, else -1
    QString bad_attribute;// that row's attribute
    QString error;        // reason of a failure (bad text or the system's message)
};

// The file's bytes: root element with one "row" child per row, then the version comment of
// the configured model. No XML declaration, UTF-8. Returns an empty array and sets the result's
// bad_row / bad_attribute when a value holds characters that XML cannot hold.
QByteArray Table_File_Bytes(const QString& root, const QList<Table_Row_Out>& rows, Table_File_Write_Result* result = nullptr);

// Writes the file whole and atomically (the old file stays unchanged on any failure).
Table_File_Write_Result Write_Table_File(const QString& path, const QString& root, const QList<Table_Row_Out>& rows);

// Pairs the attribute names with the values of a row (values beyond the names are ignored,
// missing values are empty).
Table_Row_Out Make_Table_Row(const QStringList& names, const QStringList& values);
