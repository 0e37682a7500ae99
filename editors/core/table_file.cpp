/*
 * Reads and writes the flat table files: a root element whose child elements each carry one row as
 * attributes. Reading goes through Load_Project_Xml and copies each child's attributes into the
 * row, whatever the child's tag. Writing first checks every value with Xml_Can_Hold, then streams
 * the root with one empty "row" element per row and a trailing version comment, and saves the
 * bytes through Save_File_Atomic.
 */
#include "editors/core/table_file.h"

#include "editors/core/project_xml.h"
#include "shell/core/UComon.h"
#include "shell/core/file_save.h"

#include <QDomNamedNodeMap>
#include <QStringList>
#include <QXmlStreamWriter>

namespace {

void Read_Rows(const QDomElement& root, Table_File_Read& out)
{
    // root_found is set only when a root element was handed over; callers without a root leave it
    // unset.
    out.root_found = true;
    out.root_name = root.tagName();
    // Children of any tag count as rows; text and comments between them are passed over by the
    // element walk.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        Table_Row_In row;
        const QDomNamedNodeMap attrs = e.attributes();
        for (int i = 0; i < attrs.count(); ++i) {
            const QDomAttr a = attrs.item(i).toAttr();
            row.attributes.insert(a.name(), a.value());
        }
        out.rows.append(row);
    }
}

Table_File_Read Start_Read(const QString& path, Project_Xml& x)
{
    Table_File_Read out;
    x = Load_Project_Xml(path);
    out.exists = x.exists;
    out.well_formed = x.well_formed;
    if (!x.well_formed)
        out.error = x.error;
    return out;
}

} // namespace

Table_File_Read Read_Table_File(const QString& path)
{
    Project_Xml x;
    Table_File_Read out = Start_Read(path, x);
    if (x.well_formed && !x.root.isNull())
        Read_Rows(x.root, out);
    return out;
}

Table_File_Read Read_Table_File_Named(const QString& path, const QString& root_name)
{
    Project_Xml x;
    Table_File_Read out = Start_Read(path, x);
    if (!x.well_formed)
        return out;
    // Unlike Read_Table_File, every top-level node is searched for the named root, so a leading
    // declaration or comment does not hide it; the first match is read.
    for (QDomNode n = x.doc.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.toElement().tagName() == root_name) {
            Read_Rows(n.toElement(), out);
            break;
        }
    }
    return out;
}

QByteArray Table_File_Bytes(const QString& root, const QList<Table_Row_Out>& rows, Table_File_Write_Result* result)
{
    // All values are checked before any byte is produced, so a bad value yields empty bytes and
    // Write_Table_File leaves the file untouched.
    for (int r = 0; r < rows.size(); ++r) {
        for (const auto& [name, value] : rows[r]) {
            if (!Xml_Can_Hold(value)) {
                if (result) {
                    result->ok = false;
                    result->bad_row = r;
                    result->bad_attribute = name;
                    // Row numbers in the message count from 1, while bad_row counts from 0.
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
    w.writeStartElement(root);
    for (const Table_Row_Out& row : rows) {
        w.writeEmptyElement(QStringLiteral("row"));
        for (const auto& [name, value] : row)
            w.writeAttribute(name, value);
    }
    w.writeEndElement();
    // The comment follows the closed root element, so it stays outside the table's rows.
    w.writeComment(QStringLiteral("SW_VERSION = ") + SW_Version(Device_Model));
    bytes.append('\n');
    // The formatter starts with a line break; nothing may stand before the root element.
    while (!bytes.isEmpty() && (bytes[0] == '\n' || bytes[0] == ' '))
        bytes.remove(0, 1);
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
    QString error;
    if (!Save_File_Atomic(path, bytes, &error)) {
        result.ok = false;
        result.error = Write_Failed_Message(path.section(QLatin1Char('/'), -1), error);
    }
    return result;
}

Table_Row_Out Make_Table_Row(const QStringList& names, const QStringList& values)
{
    Table_Row_Out row;
    row.reserve(names.size());
    // Values beyond the names are ignored and missing ones become empty text, so the row has one
    // attribute per name.
    for (int i = 0; i < names.size(); ++i)
        row.append({names[i], i < values.size() ? values[i] : QString()});
    return row;
}
