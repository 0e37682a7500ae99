#pragma once
// The one reader of the project's XML files (table files, ParGen.xml, the settings file).
// A file is streamed once into a flat form: the document's root element (an XML declaration,
// a document type, comments and processing instructions before it are passed over), and the
// root's child elements as rows. A row's attributes are held by column: each file has one
// table of attribute names, built while reading, so that a row is a vector of texts and an
// attribute is found once per file rather than once per row.
//
// Bounds: elements nested deeper than Xml_Max_Depth make the file not well formed (no project
// file comes near it), and the rows beyond the reader's row limit are counted but not kept.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Deepest element nesting a project file may have (the root is level 1).
constexpr int Xml_Max_Depth = 16;

// A child element of a row (one level below it): its name and text.
struct Xml_Leaf {
    QString name;
    QString text;       // the text and CDATA inside it (blank-only pieces left out)
    bool plain = true;  // it holds nothing but text, CDATA and comments
};

// One child element of the root.
struct Xml_Row {
    QString name;
    std::vector<QString> cells;    // by column of the file; a null text: no such attribute
    QString text;                  // all text and CDATA inside it (blank-only pieces left out)
    bool plain = true;             // it holds nothing but text, CDATA and comments
    std::vector<Xml_Leaf> children;
};

struct Xml_Read_Options {
    QString root_name; // when set, the root element must have this name (else: no root found)
    int max_rows = -1; // rows kept at most (-1: all); the rows beyond are only counted
};

struct Xml_File {
    bool exists = false;      // the file exists
    bool well_formed = false; // it was read and parsed
    bool root_found = false;  // it has a root element (of the wanted name, when one is given)
    QString error;            // the system's or parser's message, "... (line L, column C)"
    QString root_name;
    QStringList columns;      // attribute names of the rows, in the order first met
    std::vector<Xml_Row> rows;// the kept rows, in document order
    int row_count = 0;        // the root's child elements, kept or not

    // Column of an attribute name, -1 when no row has it.
    int Column(QStringView name) const;
    // The cell of a kept row, or nullptr when the row lacks that attribute.
    const QString* Cell(int row, int column) const;
    // The first row of that name, or nullptr.
    const Xml_Row* First_Row_Named(QStringView name) const;
    bool Too_Many_Rows() const { return row_count > static_cast<int>(rows.size()); }

    QHash<QString, int> column_of;
};

// Reads a file. A missing file gives exists = false and the error "file not found".
Xml_File Read_Xml_File(const QString& path, const Xml_Read_Options& options = {});

// Reads a document held in memory (exists is set).
Xml_File Read_Xml_Bytes(const QByteArray& bytes, const Xml_Read_Options& options = {});
