#pragma once
// Project table files: one XML document per table. The root element comes first, then the
// comment "SW_VERSION = " + the model's software version, and the root holds one "row"
// element per table row whose data are attributes (cell texts exactly as they stand).

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

// One row read from a file: its attributes by name (the order in the file is not kept).
struct Table_Row_In {
    QHash<QString, QString> attributes;
    bool Has(const QString& name) const { return attributes.contains(name); }
    // The attribute's text, or def when the row has no such attribute.
    QString Value(const QString& name, const QString& def = QString()) const { return attributes.value(name, def); }
};

struct Table_File_Read {
    bool exists = false;      // the file exists
    bool well_formed = false; // it was read and parsed
    bool root_found = false;  // the root element was found (of the wanted name, for a named read)
    QString error;            // parser's or system's message when the file could not be read
    QString root_name;        // name of the root element found
    QList<Table_Row_In> rows; // the root's element children in document order (names not checked)
};

// Rows a table file may have to be read at all: far more than any table shows or holds (its
// rows beyond that are only counted, and the file is refused as not readable). Besides its rows,
// a table file may have as many elements as any project file (Xml_Max_Elements).
constexpr int Table_Read_Row_Limit = 16384;

// Reads a table file; the root is the document's root element (what stands before it, such as
// an XML declaration or a comment, is passed over).
Table_File_Read Read_Table_File(const QString& path);

// Reads a table file whose root element must have this name (else root_found is false).
Table_File_Read Read_Table_File_Named(const QString& path, const QString& root_name);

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
