#pragma once
// The one reader of the project's XML files (table files, ParGen.xml, the settings file).
// A file is streamed once into a flat form: the document's root element (an XML declaration,
// a document type, comments and processing instructions before it are passed over), and the
// root's child elements as rows. Each file has one table of attribute names, built while
// reading; a row holds only the attributes it has, each with its column in that table, so that
// an attribute is found once per file rather than once per row, and a row costs what it holds.
//
// Bounds, so that the time and the memory of a reading follow the file's size whatever its
// shape. The text is looked at before the parser gets it, and the parser never sees
// - a start tag with more than Xml_Max_Attributes attributes,
// - an element beyond the reading's element bound (Xml_Read_Options::max_elements),
// - a document type with declarations of its own (they could give every element attributes,
//   or bring elements, that the text does not show); one whose "[ ]" holds only blanks,
//   comments and processing instructions is read,
// - a token longer than Xml_Max_Token characters: an attribute value, a run of text, a comment,
//   a CDATA section, a processing instruction, the document type; or a name longer than
//   Xml_Max_Name (refused at the position where the token begins);
// each of them makes the file not well formed, with its message and position. Elements nested
// deeper than Xml_Max_Depth make the file not well formed too, and so does a file of more than
// Xml_Max_File_Size bytes: refused before it is read, or once that much of it has been read
// when it grows meanwhile (the message then names no position). No project file comes near any
// of these. The rows beyond the reading's row limit are counted to the end of the file (up to
// the size bound), but not read.

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Deepest element nesting a project file may have (the root is level 1).
constexpr int Xml_Max_Depth = 16;
// Attributes one start tag may have (the widest table row has 15).
constexpr int Xml_Max_Attributes = 64;
// Characters one token may have (no project value is longer than a few hundred), and one name
// (no project name is longer than a few dozen; the parser itself takes no name of thousands).
constexpr qsizetype Xml_Max_Token = qsizetype(1) << 20;
constexpr qsizetype Xml_Max_Name = 1024;
// Bytes a file may have: a full table of the largest kind (the rows a compile reads, of the
// widest rows with long values) is a few tens of megabytes.
constexpr qint64 Xml_Max_File_Size = qint64(64) << 20;
// Elements a file may have unless its reading allows more (the general parameters have a few
// dozen, the settings file ten); a table file's reading allows its rows on top of these.
constexpr int Xml_Max_Elements = 4096;

// A child element of a row (one level below it): its name and text.
struct Xml_Leaf {
    QString name;
    QString text;       // the text and CDATA inside it: all of it, blanks included, when it holds
                        // no element; else without the blank-only pieces between elements
    bool plain = true;  // it holds nothing but text, CDATA and comments
};

// One attribute of a row: its column in the file's table of names, and its text.
struct Xml_Cell {
    int column = 0;
    QString text;
};

// One child element of the root.
struct Xml_Row {
    QString name;
    std::vector<Xml_Cell> cells;   // the row's own attributes, in the order of the file
    QString text;                  // all text and CDATA inside it: blanks included when it holds
                                   // no element, else without the blank-only pieces
    bool plain = true;             // it holds nothing but text, CDATA and comments
    std::vector<Xml_Leaf> children;
};

struct Xml_File;

// A row read, seen through its file's table of names (the file must outlive it).
class Xml_Row_View {
public:
    Xml_Row_View(const Xml_File& file, int row) : file_(&file), row_(row) {}

    const Xml_Row& Row() const;
    bool Has(const QString& name) const { return Cell(name) != nullptr; }
    // The attribute's text, or nullptr when the row has no such attribute.
    const QString* Cell(const QString& name) const;
    // The attribute's text, or def when the row has no such attribute.
    QString Value(const QString& name, const QString& def = QString()) const;
    // The row's attributes by name.
    QHash<QString, QString> Attributes() const;

private:
    const Xml_File* file_;
    int row_;
};

struct Xml_Read_Options {
    QString root_name; // when set, the root element must have this name (else: no root found)
    int max_rows = -1; // rows read at most (-1: all); the rows beyond are only counted
    int max_elements = Xml_Max_Elements; // elements of the file, the root included (-1: no bound)
};

struct Xml_File {
    bool exists = false;      // the file exists
    bool well_formed = false; // it was read and parsed (up to the row limit, when it has more rows)
    bool root_found = false;  // it has a root element (of the wanted name, when one is given)
    QString error;            // the system's or parser's message, "... (line L, column C)"
    QString root_name;
    QStringList columns;      // attribute names of the rows, in the order first met
    std::vector<Xml_Row> rows;// the rows read, in document order
    int row_count = 0;        // the root's child elements, read or not

    // Column of an attribute name, -1 when no row has it.
    int Column(const QString& name) const;
    int Column(QStringView name) const;
    // The cell of a row read, or nullptr when the row lacks that attribute.
    const QString* Cell(int row, int column) const;
    // The first row of that name, or nullptr.
    const Xml_Row* First_Row_Named(QStringView name) const;
    bool Too_Many_Rows() const { return row_count > static_cast<int>(rows.size()); }

    // A row read, with its names.
    Xml_Row_View Row(int row) const { return Xml_Row_View(*this, row); }

    // The rows read, each with its names: for (const Xml_Row_View row : file.Row_Views()).
    class Row_Range {
    public:
        class Iterator {
        public:
            Iterator(const Xml_File& file, int row) : file_(&file), row_(row) {}
            Xml_Row_View operator*() const { return Xml_Row_View(*file_, row_); }
            Iterator& operator++() { ++row_; return *this; }
            bool operator!=(const Iterator& o) const { return row_ != o.row_; }
        private:
            const Xml_File* file_;
            int row_;
        };
        explicit Row_Range(const Xml_File& file) : file_(&file) {}
        Iterator begin() const { return Iterator(*file_, 0); }
        Iterator end() const;
    private:
        const Xml_File* file_;
    };
    Row_Range Row_Views() const { return Row_Range(*this); }

    QHash<QString, int> column_of;
};

// Reads a file. A missing file gives exists = false and the error "file not found".
Xml_File Read_Xml_File(const QString& path, const Xml_Read_Options& options = {});

// Reads a document held in memory (exists is set).
Xml_File Read_Xml_Bytes(const QByteArray& bytes, const Xml_Read_Options& options = {});

// Reads a document from an open device, to its end or to the size bound (exists is set).
Xml_File Read_Xml_Device(QIODevice& device, const Xml_Read_Options& options = {});
