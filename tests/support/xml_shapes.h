#pragma once
// Project files of the shapes that the stream reader bounds: each past one bound (refused with
// its message and position) or right at it (read whole). Every file has the given root
// and holds body (elements of the file's own kind, on their own lines or not) before the shape,
// so that a reader that does not refuse the file reads body's values.

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

struct Xml_Shape {
    std::string what;
    QByteArray bytes;
    QString error; // the message a reader gives, "... (line L, column C)"; empty for a file read
};

// Files just past a bound, and names far past theirs. element_bound is the reading's element bound (Xml_Max_Elements, or
// what a table's reading allows).
std::vector<Xml_Shape> Past_The_Bounds(const QByteArray& root, const QByteArray& body, int element_bound);

// Files right at the bounds, and markup that only looks like more of it (in comments, CDATA,
// processing instructions, values, a document type without declarations): all read.
std::vector<Xml_Shape> At_The_Bounds(const QByteArray& root, const QByteArray& body, int element_bound);
