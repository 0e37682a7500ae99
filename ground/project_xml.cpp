/*
 * Builds the name-to-text lookup of the general parameters file from an Xml_File's rows, and
 * checks whether a text can be written into XML 1.0.
 */
#include "ground/project_xml.h"

#include "ground/xml_reader.h"

ParGen_Texts::ParGen_Texts(const Xml_File& x)
    : exists_(x.exists), well_formed_(x.well_formed), error_(x.error)
{
    // Without a root found, the file keeps its flags and error but holds no texts.
    if (!x.root_found)
        return;
    texts_.reserve(static_cast<qsizetype>(x.rows.size()));
    for (const Xml_Row& r : x.rows) {
        if (!texts_.contains(r.name))
            texts_.insert(r.name, r.text);
    }
}

ParGen_Texts ParGen_Texts::Read(const QString& path)
{
    return ParGen_Texts(Read_Xml_File(path));
}

const QString* ParGen_Texts::Find(const QString& name) const
{
    auto it = texts_.constFind(name);
    return it == texts_.constEnd() ? nullptr : &it.value();
}

QString ParGen_Texts::Text(const QString& name, bool* found) const
{
    const QString* t = Find(name);
    if (found)
        *found = t != nullptr;
    return t ? *t : QString();
}

bool Xml_Can_Hold(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
            return false;
        // U+FFFE and U+FFFF are not XML characters.
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        // A high surrogate must be followed by a low one, which is then stepped over; a lone low
        // surrogate fails.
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
