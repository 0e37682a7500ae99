#include "ground/project_xml.h"

#include "ground/xml_reader.h"

QString Read_ParGen_Element(const QString& path, const QString& name, bool* found)
{
    return ParGen_Element_Text(Read_Xml_File(path), name, found);
}

QString ParGen_Element_Text(const Xml_File& x, const QString& name, bool* found)
{
    if (found)
        *found = false;
    const Xml_Row* e = x.root_found ? x.First_Row_Named(name) : nullptr;
    if (!e)
        return QString();
    if (found)
        *found = true;
    return e->text;
}

bool Xml_Can_Hold(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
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
