/*
 * Loads a project XML file into a DOM document and reports apart whether the file exists and
 * whether it parsed, keeping the parser's message with line and column on failure.
 * Read_ParGen_Element chains the loader with First_Child_Named to fetch one element's text.
 * Xml_Can_Hold tests text against the characters XML 1.0 accepts before it is written.
 */
#include "editors/core/project_xml.h"

#include <QFile>
#include <QFileInfo>

Project_Xml Load_Project_Xml(const QString& path)
{
    Project_Xml x;
    QFile file(path);
    // A directory at path counts as missing, since isFile is false for it.
    x.exists = QFileInfo(path).isFile();
    if (!x.exists) {
        x.error = QStringLiteral("file not found");
        return x;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        x.error = file.errorString();
        return x;
    }
    const QByteArray data = file.readAll();
    QString message;
    int line = 0;
    int column = 0;
    if (!x.doc.setContent(data, false, &message, &line, &column)) {
        x.error = QStringLiteral("%1 (line %2, column %3)").arg(message).arg(line).arg(column);
        // The document is reset so that a failed parse leaves it empty, matching well_formed =
        // false.
        x.doc = QDomDocument();
        return x;
    }
    x.well_formed = true;
    const QDomNode first = x.doc.firstChild();
    if (first.isElement())
        x.root = first.toElement();
    return x;
}

QDomElement First_Child_Named(const QDomElement& root, const QString& name)
{
    if (root.isNull())
        return QDomElement();
    return root.firstChildElement(name);
}

QString Read_ParGen_Element(const QString& path, const QString& name, bool* found)
{
    if (found)
        *found = false;
    const Project_Xml x = Load_Project_Xml(path);
    const QDomElement e = First_Child_Named(x.root, name);
    if (e.isNull())
        return QString();
    if (found)
        *found = true;
    return e.text();
}

bool Xml_Can_Hold(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        // A high surrogate must be followed by a low one, and the pair is consumed together: D83D
        // DE00 passes, while a lone DE00 fails in the else branch.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}
