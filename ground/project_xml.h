#pragma once
// Small helpers over the project's XML files (read with ground/xml_reader.h).

#include <QHash>
#include <QString>

struct Xml_File;

// The general parameters file read into its elements: every child element of the root, by
// name, with its text; of two elements of one name the first counts. This is the one reading
// of the file: the general parameters dialog, the main window, the compiler and the
// description writers look their elements up here, each converting the texts its own way.
class ParGen_Texts {
public:
    // No file.
    ParGen_Texts() = default;
    // The elements of a file already read. A file without a root element has none.
    explicit ParGen_Texts(const Xml_File& file);
    // Reads path (see Read_Xml_File): a missing file, or one that is not well-formed XML, has
    // no elements.
    static ParGen_Texts Read(const QString& path);

    bool Exists() const { return exists_; }          // the file exists
    bool Well_Formed() const { return well_formed_; } // it was read and parsed
    const QString& Error() const { return error_; }  // the system's or parser's message

    // The element's text, or nullptr when the file has no element of that name.
    const QString* Find(const QString& name) const;
    // The element's text; found (when given) tells whether the element exists. A missing
    // element gives an empty text.
    QString Text(const QString& name, bool* found = nullptr) const;

private:
    bool exists_ = false;
    bool well_formed_ = false;
    QString error_;
    QHash<QString, QString> texts_;
};

// True when XML 1.0 can hold the text: no control characters but tab, line feed and
// carriage return, and no unpaired surrogates.
bool Xml_Can_Hold(const QString& text);
