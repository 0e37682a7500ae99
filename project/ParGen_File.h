#pragma once
// The general parameters file "ParGen.xml": root Par_Gen, a comment "SW_VERSION = <version>"
// after it, and one text element per parameter in the configured model's order, named by the
// schema's ParGen_Name. Three naming schemes exist: the common one (Pelmo, Brelix, Daskel,
// Mirkel, Vendra, Kalvo, Garvo, Cobrin, Quibbo), the variant one (Luntar, Heskar) and the
// PROFIBUS one (Sulvo).
//
// The dialog's values are held by control name (ParGen_Values): the edit field's text as
// typed, a drop-down list's chosen index as a decimal number ("-1" for none), a check box as
// "1" or "0".

#include "ground/op_result.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

enum class Par_Form {
    Text,  // the edit field's text exactly as typed
    Index, // zero-based index of the chosen list item, -1 for none
    Flag,  // "1" ticked, "0" not
    Fixed, // a constant written without a control, never read
};

struct ParGen_Element {
    QString name;        // element name in the file
    Par_Form form;
    QString control;     // dialog control that shows it (empty for a fixed element)
    QString def;         // default when the element is missing (the value for a fixed element)
    QString def_no_file; // default when the file does not exist
};

using ParGen_Values = QMap<QString, QString>;

// The model's elements in file order (empty for an unknown model code).
QList<ParGen_Element> ParGen_Elements(int model);

// Items of a drop-down list whose index is stored (control name), for the model. The Modbus
// slave's parity items are the fixed English ones here; the dialog refills them from the
// interface texts.
QStringList ParGen_List_Items(const QString& control, int model);

// Values of every element's control when the file does not exist (file_exists = false) or
// when every element is missing (file_exists = true).
ParGen_Values ParGen_Defaults(int model, bool file_exists);

struct ParGen_Read {
    ParGen_Values values;     // one value per control of the model
    bool file_exists = false;
    bool well_formed = false; // false when the file exists but could not be read or parsed
    QString error;            // the system's or the parser's message in that case
};

// Reads the file as the dialog does: a missing file gives the no-file defaults; each element is
// looked up on its own under the root element (the first element of a name counts) and a
// missing element, or an index that is not a number, gives its default; an index
// outside its list gives "-1"; a flag is "1" only for exactly "1". A file that exists but is
// not well-formed, a folder in its place (Read_Project_Xml), and a well-formed file that holds
// elements of which not one is a general parameter of the model (another file in its place)
// give the defaults of missing elements, with well_formed = false and the reason in error.
ParGen_Read Read_ParGen(const QString& path, int model);

// Position in ParGen_Elements(model) of the first text element whose value XML cannot hold
// (control characters); -1 if every text can be stored.
int ParGen_Unstorable(int model, const ParGen_Values& values);

// The document for the model: root Par_Gen, then the comment "SW_VERSION = " + SW_Version(model),
// the model's elements in order, UTF-8, no declaration. Texts must pass Xml_Can_Hold.
QByteArray ParGen_Document(int model, const ParGen_Values& values);

// Writes the file whole and atomically. Refuses (nothing written) a text that XML cannot hold,
// naming the element; otherwise fails with the system's reason when the save fails.
Op_Result Write_ParGen(const QString& path, int model, const ParGen_Values& values);
