#pragma once
// Small helpers over the project's XML files (read with ground/xml_reader.h).

#include <QString>

struct Xml_File;

// Text of the first element of that name under the root of the general parameters file.
// found (when given) tells whether the file was read and the element exists; a missing file,
// a file that is not well-formed XML or a missing element give an empty text and found = false.
QString Read_ParGen_Element(const QString& path, const QString& name, bool* found = nullptr);
// The same over a file already read.
QString ParGen_Element_Text(const Xml_File& file, const QString& name, bool* found = nullptr);

// True when XML 1.0 can hold the text: no control characters but tab, line feed and
// carriage return, and no unpaired surrogates.
bool Xml_Can_Hold(const QString& text);
