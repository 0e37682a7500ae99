/*
 * Keeps the configurator's shared settings (project name, device IP address, language and two
 * internet flags) in an XML file. Read_Settings fills those globals from the file, or resets them
 * with Set_Defaults when the file is missing or malformed. Settings_Xml writes the same globals
 * back in the same group and child layout, and Write_Settings saves that content whole. The reader
 * and the writer use the same element names, so each value survives a round trip.
 */
#include "state/settings_file.h"

#include "ground/project_xml.h"
#include "ground/xml_reader.h"
#include "state/UComon.h"
#include "ground/file_save.h"

#include <QXmlStreamWriter>

namespace {

const QString Default_IP = QStringLiteral("192.168.2.205");
const QString Default_Language = QStringLiteral("English");

// The text of root > group > name when that element holds only text; def otherwise (the first
// element of a name counts at each level).
QString Value(const Xml_File& x, const char* group, const char* name, const QString& def)
{
    // Only the first group element with this name is searched; later groups of the same name are
    // ignored.
    const Xml_Row* g = x.First_Row_Named(QString::fromLatin1(group));
    if (!g)
        return def;
    for (const Xml_Leaf& e : g->children) {
        // The first child with the name decides the result, even when it is not plain; in that
        // case def is returned. A plain element with no text gives an empty non-null string, not
        // def.
        if (e.name == QLatin1String(name))
            return e.plain ? (e.text.isNull() ? QStringLiteral("") : e.text) : def;
    }
    return def;
}

void Set_Defaults()
{
    // Project_Folder is cleared only here, so a file that is read leaves it as it was.
    Project_Name.clear();
    Project_Folder.clear();
    Last_IP = Default_IP;
    Language_Name = Default_Language;
    Internet_Enabled = false;
    Update_Check_Enabled = false;
}

// Characters that XML 1.0 cannot hold are left out so that the file stays readable.
QString Xml_Safe(const QString& text)
{
    // This fast path returns the text unchanged when the whole string can be held.
    if (Xml_Can_Hold(text))
        return text;
    QString out;
    for (const QChar c : text) {
        if (Xml_Can_Hold(QString(c)))
            out += c;
    }
    return out;
}

} // namespace

QString Settings_File_Path() { return Exe_Folder + QStringLiteral("/Plexar.xml"); }

Settings_Read_Result Read_Settings(const QString& path)
{
    const Xml_File x = Read_Xml_File(path);
    if (!x.exists) {
        Set_Defaults();
        return {Settings_Read::Missing, QString()};
    }
    if (!x.well_formed) {
        Set_Defaults();
        return {Settings_Read::Not_Readable, x.error};
    }
    Project_Name = Value(x, "lastproj", "projectname", QString());
    Last_IP = Value(x, "lastipadd", "ipaddress", Default_IP);
    Language_Name = Value(x, "lastlang", "language", Default_Language);
    // Without the group both flags are False; with it each child is read on its own.
    Internet_Enabled = Value(x, "lastinternet", "enable_internet", QString()) == QLatin1String("1");
    // Only the exact text "1" counts, so " 1" or "true" read as False.
    Update_Check_Enabled = Value(x, "lastinternet", "enable_update", QString()) == QLatin1String("1");
    return {Settings_Read::Read, QString()};
}

QByteArray Settings_Xml()
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(false);
    w.writeStartElement(QStringLiteral("Conf_Settings"));
    // Writes one group element whose text children appear in the listed order.
    auto group = [&w](const char* name, std::initializer_list<std::pair<const char*, QString>> values) {
        w.writeStartElement(QLatin1String(name));
        for (const auto& [child, text] : values)
            w.writeTextElement(QLatin1String(child), Xml_Safe(text));
        w.writeEndElement();
    };
    group("lastproj", {{"projectname", Project_Name}});
    group("lastipadd", {{"ipaddress", Last_IP}});
    group("lastlang", {{"language", Language_Name}});
    // The flags are written as "1" or "0", the form that Read_Settings reads back as True or
    // False.
    group("lastinternet", {{"enable_internet", Internet_Enabled ? QStringLiteral("1") : QStringLiteral("0")},
                           {"enable_update", Update_Check_Enabled ? QStringLiteral("1") : QStringLiteral("0")}});
    w.writeEndElement();
    return bytes;
}

Op_Result Write_Settings(const QString& path)
{
    // The whole content is built in memory before the save starts.
    return Save_File_Atomic(path, Settings_Xml());
}
