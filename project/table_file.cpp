/*
 * Reads and writes project table files, which are XML documents whose root element holds one
 * element per table row, with the row's data as attributes. The file-local Read sets the reader's
 * limits and turns two kinds of file into an unreadable result: a well-formed file with the wrong
 * root, and a file over the row limit in a full read. Every public reader goes through Read, and
 * Read_Table_File_Of also refuses a file whose rows carry none of the table's attributes.
 * Read_Report, Unshown_Rows::Add and Note_Unshown_Entry turn a reading into a report for list
 * editors. Table_File_Bytes checks every value before it produces any bytes, and Write_Table_File
 * saves those bytes only when that check passes.
 */
#include "project/table_file.h"

#include "ground/file_kind.h"
#include "ground/project_xml.h"
#include "ground/xml_reader.h"
#include "state/UComon.h"
#include "ground/file_save.h"
#include "ground/text_number.h"

#include <algorithm>
#include <QFileInfo>
#include <QStringList>
#include <QXmlStreamWriter>

namespace {

// The shared reader behind the three public readers. An empty root_name is passed on unchanged in
// the options, and max_rows is either All_Table_Rows or a row count.
Xml_File Read(const QString& path, const QString& root_name, int max_rows)
{
    Xml_Read_Options o;
    o.root_name = root_name;
    const bool all = max_rows == All_Table_Rows;
    // A full read is capped at Table_Read_Row_Limit and then refused below when the file went
    // beyond it. A partial read is clamped: 50 reads 50 rows, 20000 reads 16384, and -5 reads 0.
    o.max_rows = all ? Table_Read_Row_Limit : std::clamp(max_rows, 0, Table_Read_Row_Limit);
    // The element budget is the row limit plus the allowance of any project file, so that a file
    // at the row limit is not cut short by the element limit first.
    o.max_elements = Table_Read_Row_Limit + Xml_Max_Elements;
    Xml_File x = Read_Project_Xml(path, o);
    // A partial read is accepted however many rows the file has, because only its first rows were
    // taken. A full read over the limit goes on to the refusal below.
    if (x.well_formed && x.root_found && !(all && x.Too_Many_Rows()))
        return x;
    // The refused result is built fresh, so none of the file's rows, columns or root name reach
    // the caller. Only exists, well_formed and error carry over, and the cases below may change
    // the last two.
    Xml_File out;
    out.exists = x.exists;
    out.well_formed = x.well_formed;
    out.error = x.error;
    if (x.well_formed && !x.root_found) {
        // Only a reader by name misses the root of a well-formed file: its root was renamed, or
        // another table's file stands in its place. Nothing of it is this table's.
        out.well_formed = false;
        out.error = QStringLiteral("it has no element \"%1\" (its root element is \"%2\")").arg(root_name, x.root_name);
    }
    if (x.well_formed && all && x.Too_Many_Rows()) {
        out.well_formed = false;
        out.row_count = x.row_count; // Too_Many_Rows(): refused for its rows, not for its form
        // For example, a full read of a file of 20000 rows gives "The file "x.xml" has 20000 rows;
        // a table holds at most 16384", and row_count stays 20000.
        out.error = QStringLiteral("The file \"%1\" has %2 rows; a table holds at most %3")
                        .arg(QFileInfo(path).fileName()).arg(x.row_count).arg(Table_Read_Row_Limit);
    }
    return out;
}

} // namespace

// A missing file is neither unreadable nor carries an error. rows copies row_count, which for a
// partial read also counts the rows that were not read.
Table_File_Read Read_Report(const Xml_File& file)
{
    Table_File_Read r;
    r.exists = file.exists;
    r.unreadable = file.exists && !file.well_formed;
    // This depends on Read keeping row_count in its refused result, since no other refusal sets
    // it.
    r.too_many_rows = r.unreadable && file.Too_Many_Rows();
    r.error = r.unreadable ? file.error : QString();
    r.rows = r.unreadable ? 0 : file.row_count;
    return r;
}

void Unshown_Rows::Add(int row, Why reason, const QString& name, const QString& text)
{
    // Only the first call, which sees count 0, records its row. Later calls just count. For
    // example, adding rows 3, 7 and 9 leaves count 3, first 3, and the reason and attribute of row
    // 3.
    if (count++ > 0)
        return;
    first = row;
    why = reason;
    attribute = name;
    value = text;
}

// Checks each cell of the row after trimming. A row without cells, or with only blank texts, gives
// false. The row must be a valid 0-based index into file.rows.
bool Holds_Value(const Xml_File& file, int row)
{
    for (const Xml_Cell& c : file.rows.at(std::size_t(row)).cells) {
        if (!Trim(c.text).isEmpty())
            return true;
    }
    return false;
}

QString Foreign_Attribute(const Xml_File& file, int row, const QStringList& attributes)
{
    for (const Xml_Cell& c : file.rows.at(std::size_t(row)).cells) {
        // c.column indexes file.columns, the attribute names met in the file.
        const QString& name = file.columns.at(c.column);
        // contains() is case-sensitive here, so "Name" is foreign to a table whose attribute is
        // "name". A foreign attribute whose value is blank is never reported.
        if (!Trim(c.text).isEmpty() && !attributes.contains(name))
            return name;
    }
    return QString();
}

bool Note_Unshown_Entry(Table_File_Read& report, const Xml_File& file, int row, const QStringList& attributes,
                        bool no_frame, const QString& frame_attribute)
{
    // A foreign value takes priority as the reason. A row that is both foreign and without a frame
    // is named as foreign, but it is still counted in dropped below.
    if (const QString foreign = Foreign_Attribute(file, row, attributes); !foreign.isEmpty())
        report.unshown.Add(row, Unshown_Rows::Why::Foreign_Attribute, foreign);
    else if (no_frame)
        report.unshown.Add(row, Unshown_Rows::Why::No_Frame, frame_attribute, file.Row(row).Value(frame_attribute));
    if (no_frame)
        ++report.dropped;
    // Only a missing frame drops the entry. A foreign value alone is noted, and the entry is still
    // taken.
    return !no_frame;
}

// An empty reason hands the path to Read_Xml_File. Otherwise the result is marked as existing,
// carries the reason as its error and holds no rows.
Xml_File Read_Project_Xml(const QString& path, const Xml_Read_Options& options)
{
    const QString other = Not_A_File_Reason(path);
    if (other.isEmpty())
        return Read_Xml_File(path, options);
    Xml_File x;
    x.exists = true;
    x.error = other;
    return x;
}

Xml_File Read_Table_File(const QString& path, int max_rows)
{
    // An empty root name makes Read accept the file's root element whatever its name.
    return Read(path, QString(), max_rows);
}

Xml_File Read_Table_File_Named(const QString& path, const QString& root_name, int max_rows)
{
    return Read(path, root_name, max_rows);
}

Xml_File Read_Table_File_Of(const QString& path, const QStringList& attributes, int max_rows, const QString& root_name)
{
    Xml_File x = Read(path, root_name, max_rows);
    // An unreadable file is passed through unchanged. So is a readable file without rows, which
    // counts as this table's own empty file.
    if (!x.well_formed || x.rows.empty())
        return x;
    for (const QString& name : attributes) {
        // One of the table's attributes among the file's columns is enough to accept the file.
        if (x.Column(name) >= 0)
            return x;
    }
    // A fresh result: it has no rows and keeps only the root name, for the error text.
    Xml_File out;
    out.exists = true;
    out.root_name = x.root_name;
    out.error = QStringLiteral("it holds no row of this table: not one of its rows has an attribute of this table "
                               "(its root element is \"%1\")")
                    .arg(x.root_name);
    return out;
}

// Every value is checked before anything is written, so a bad value yields an empty array and
// never a partial file. For example, a bad value of "name" in the second row gives bad_row 1 and
// the message "row 2".
QByteArray Table_File_Bytes(const QString& root, const QList<Table_Row_Out>& rows, Table_File_Write_Result* result)
{
    for (int r = 0; r < rows.size(); ++r) {
        for (const auto& [name, value] : rows[r]) {
            if (!Xml_Can_Hold(value)) {
                if (result) {
                    result->ok = false;
                    result->bad_row = r;
                    result->bad_attribute = name;
                    result->error = QStringLiteral("The value of \"%1\" in row %2 holds characters that cannot be saved").arg(name).arg(r + 1);
                }
                return QByteArray();
            }
        }
    }
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    // There is no writeStartDocument, so no XML declaration stands before the root.
    w.writeStartElement(root);
    for (const Table_Row_Out& row : rows) {
        // Each row becomes a self-closing element, and the attributes written next belong to it in
        // the row's order.
        w.writeEmptyElement(QStringLiteral("row"));
        for (const auto& [name, value] : row)
            w.writeAttribute(name, value);
    }
    w.writeEndElement();
    // The version comment is written after the root's end tag, so it follows the root element.
    w.writeComment(QStringLiteral("SW_VERSION = ") + SW_Version(Device_Model));
    bytes.append('\n');
    // The formatter starts with a line break; nothing may stand before the root element.
    while (!bytes.isEmpty() && (bytes[0] == '\n' || bytes[0] == ' '))
        bytes.remove(0, 1);
    // A successful run clears every field, so a reused result carries no earlier failure.
    if (result) {
        result->ok = true;
        result->bad_row = -1;
        result->bad_attribute.clear();
        result->error.clear();
    }
    return bytes;
}

Table_File_Write_Result Write_Table_File(const QString& path, const QString& root, const QList<Table_Row_Out>& rows)
{
    Table_File_Write_Result result;
    const QByteArray bytes = Table_File_Bytes(root, rows, &result);
    if (!result.ok)
        return result;
    // Save_File_Atomic is called only after the bytes passed the check above.
    const Op_Result saved = Save_File_Atomic(path, bytes);
    if (!saved) {
        result.ok = false;
        // Only the part after the last '/' names the file in the message.
        result.error = Write_Failed_Message(path.section(QLatin1Char('/'), -1), saved.error);
    }
    return result;
}

// Names set the row's length. For example, names {a, b, c} with values {1} give (a, 1), (b, ""),
// (c, "").
Table_Row_Out Make_Table_Row(const QStringList& names, const QStringList& values)
{
    Table_Row_Out row;
    row.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        row.append({names[i], i < values.size() ? values[i] : QString()});
    return row;
}
