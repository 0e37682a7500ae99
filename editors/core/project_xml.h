#pragma once
// Reading the project's XML files. Every reader takes the document's first top-level node as
// the root, without checking its name (a file that begins with an XML declaration or a comment
// therefore has no usable root element).

#include <QDomDocument>
#include <QDomElement>
#include <QString>

struct Project_Xml {
    bool exists = false;      // the file exists
    bool well_formed = false; // it was read and parsed
    QString error;            // parser's or system's message when it was not
    QDomDocument doc;
    QDomElement root;         // first top-level node, when that node is an element (else null)
};

// Loads a project XML file.
Project_Xml Load_Project_Xml(const QString& path);

// The first child element of root with this exact name (case-sensitive); null if none.
QDomElement First_Child_Named(const QDomElement& root, const QString& name);

// Text of the first element of that name under the root of the general parameters file.
// found (when given) tells whether the file was read and the element exists; a missing file,
// a file that is not well-formed XML or a missing element give an empty text and found = false.
QString Read_ParGen_Element(const QString& path, const QString& name, bool* found = nullptr);

// True when XML 1.0 can hold the text: no control characters but tab, line feed and
// carriage return, and no unpaired surrogates.
bool Xml_Can_Hold(const QString& text);
