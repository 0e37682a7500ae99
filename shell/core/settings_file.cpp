/*
 * Reads and writes the settings file: four groups under one root, each with one or two text
 * children, loaded into and saved from shared globals (Project_Name, Last_IP, Language_Name and
 * two flags). Read_Settings fills the globals from a loaded document or resets them to defaults.
 * Settings_Xml serialises the current globals, and Write_Settings saves that text to a path and
 * reports the outcome as an Op_Result.
 */
#include "shell/core/settings_file.h"

#include "editors/core/project_xml.h"
#include "shell/core/UComon.h"
#include "shell/core/file_save.h"

#include <QXmlStreamWriter>

namespace {

const QString Default_IP = QStringLiteral("192.168.2.205");
const QString Default_Language = QStringLiteral("English");

// The element's text when it holds only text (or nothing); false when it holds anything else.
bool Plain_Text(const QDomElement& e, QString& text)
{
    if (e.isNull())
        return false;
    QString out;
    // Text and CDATA pieces are joined and comments skipped, so
    // <language>Eng<!--x-->lish</language> reads "English"; any child element makes the value
    // unusable.
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isText() || n.isCDATASection())
            out += n.toCharacterData().data();
        else if (!n.isComment())
            return false;
    }
    text = out;
    return true;
}

QString Value(const QDomElement& root, const char* group, const char* name, const QString& def)
{
    QString text;
    const QDomElement g = First_Child_Named(root, QLatin1String(group));
    if (Plain_Text(First_Child_Named(g, QLatin1String(name)), text))
        return text;
    return def;
}

// Used on both failed reads, so no value from an earlier read survives in the shared state.
void Set_Defaults()
{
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
    // A string XML can hold whole is returned as is; otherwise each character is tested on its own
    // and dropped if it fails.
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
    const Project_Xml x = Load_Project_Xml(path);
    if (!x.exists) {
        Set_Defaults();
        return {Settings_Read::Missing, QString()};
    }
    if (!x.well_formed) {
        Set_Defaults();
        return {Settings_Read::Not_Readable, x.error};
    }
    const QDomElement& root = x.root;
    Project_Name = Value(root, "lastproj", "projectname", QString());
    Last_IP = Value(root, "lastipadd", "ipaddress", Default_IP);
    Language_Name = Value(root, "lastlang", "language", Default_Language);
    // Without the group both flags are False; with it each child is read on its own.
    Internet_Enabled = Value(root, "lastinternet", "enable_internet", QString()) == QLatin1String("1");
    Update_Check_Enabled = Value(root, "lastinternet", "enable_update", QString()) == QLatin1String("1");
    return {Settings_Read::Read, QString()};
}

QByteArray Settings_Xml()
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    // No formatting whitespace is written, so every element read back holds only its text and
    // Plain_Text accepts it.
    w.setAutoFormatting(false);
    w.writeStartElement(QStringLiteral("Conf_Settings"));
    auto group = [&w](const char* name, std::initializer_list<std::pair<const char*, QString>> values) {
        w.writeStartElement(QLatin1String(name));
        for (const auto& [child, text] : values)
            w.writeTextElement(QLatin1String(child), Xml_Safe(text));
        w.writeEndElement();
    };
    group("lastproj", {{"projectname", Project_Name}});
    group("lastipadd", {{"ipaddress", Last_IP}});
    group("lastlang", {{"language", Language_Name}});
    // Flags are written as "1" or "0", the form Read_Settings compares against.
    group("lastinternet", {{"enable_internet", Internet_Enabled ? QStringLiteral("1") : QStringLiteral("0")},
                           {"enable_update", Update_Check_Enabled ? QStringLiteral("1") : QStringLiteral("0")}});
    w.writeEndElement();
    return bytes;
}

Op_Result Write_Settings(const QString& path)
{
    QString error;
    const bool saved = Save_File_Atomic(path, Settings_Xml(), &error);
    return Op_Result::Of(saved, error);
}
