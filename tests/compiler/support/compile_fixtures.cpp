/*
 * Builds the XML text that compiler tests write as project files, and reads little-endian values
 * back out of compiled images. Table_Xml and Par_Gen_Xml serialize into a QString through
 * QXmlStreamWriter. The per-model Par_Gen builders pass a fixed default list through Apply, and
 * their result is meant for Par_Gen_Xml. Every reader, Header_Sum_At included, goes through At,
 * which throws std::out_of_range instead of reading past the image.
 */
#include "tests/compiler/support/compile_fixtures.h"

#include <QXmlStreamWriter>

#include <stdexcept>

QString Table_Xml(const QString& root, const QList<Attrs>& rows)
{
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartElement(root);
    for (const Attrs& row : rows) {
        w.writeStartElement(QStringLiteral("row"));
        for (const auto& a : row)
            w.writeAttribute(a.first, a.second);
        w.writeEndElement();
    }
    w.writeEndElement();
    // Written after the root's end tag, so the version comment follows the document element rather
    // than sitting inside it.
    w.writeComment(QStringLiteral("SW_VERSION = 3.300"));
    return out;
}

QString Par_Gen_Xml(const Attrs& elements)
{
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartElement(QStringLiteral("Par_Gen"));
    for (const auto& e : elements)
        w.writeTextElement(e.first, e.second);
    w.writeEndElement();
    w.writeComment(QStringLiteral("SW_VERSION = 3.300"));
    return out;
}

namespace {
// Keeps base's order and names: an entry named in omit is dropped, and an override only replaces
// the value of a name already in base, so an override for an unknown name adds nothing. Example:
// base {A:1, B:2}, overrides {B:9, C:3}, omit {A} gives {B:9}.
Attrs Apply(const Attrs& base, const QMap<QString, QString>& overrides, const QStringList& omit)
{
    Attrs out;
    for (const auto& e : base) {
        if (omit.contains(e.first))
            continue;
        out.append({e.first, overrides.value(e.first, e.second)});
    }
    return out;
}
} // namespace

Attrs Luntar_Par_Gen(const QMap<QString, QString>& overrides, const QStringList& omit)
{
    const Attrs base = {
        {"Device_Type", "0"}, {"BaudRateCAN", "5"}, {"CANType", "1"}, {"TimeOut_Data", "0"},
        {"TO_ModReg", "0"}, {"Peer_to_Peer", "0"}, {"Filter_FECA", "0"}, {"TimeOut_FECA", "0"},
        {"En_Rem_Req", "0"}, {"Pri_Des", "0"}, {"PGN1", "0"}, {"PGN2", "0"}, {"SA", "0"},
        {"Enable_SFE", "0"}, {"Deley_FE", "100"}, {"J1939_Device_ID", "1"},
        {"IP1", "192"}, {"IP2", "168"}, {"IP3", "0"}, {"IP4", "10"},
        {"SN1", "255"}, {"SN2", "255"}, {"SN3", "255"}, {"SN4", "0"},
        {"Enable_GAT", "0"}, {"GA1", "192"}, {"GA2", "168"}, {"GA3", "0"}, {"GA4", "1"},
        {"PORT", "502"}, {"Write_J1939", "0"}, {"Enable_FUN", "0"}, {"WMR_in_Read", "0"},
    };
    return Apply(base, overrides, omit);
}

Attrs Heskar_Par_Gen(const QMap<QString, QString>& overrides, const QStringList& omit)
{
    const Attrs base = {
        {"Device_Type", "0"}, {"BaudRateCAN", "5"}, {"CANType", "1"}, {"TimeOut_Data", "0"},
        {"Peer_to_Peer", "0"}, {"Filter_FECA", "0"}, {"TimeOut_FECA", "50"}, {"J1939_Device_ID", "1"},
        {"IP1", "192"}, {"IP2", "168"}, {"IP3", "0"}, {"IP4", "10"},
        {"SN1", "255"}, {"SN2", "255"}, {"SN3", "255"}, {"SN4", "0"},
        {"Enable_GAT", "0"}, {"GAT1", "192"}, {"GAT2", "168"}, {"GAT3", "0"}, {"GAT4", "1"},
        {"PORT", "502"}, {"Protocol", "1"},
    };
    return Apply(base, overrides, omit);
}

namespace {
uint32_t At(const QByteArray& image, int offset, int width)
{
    // The check covers the whole width, so a read must lie entirely inside the image.
    if (offset < 0 || offset + width > image.size())
        throw std::out_of_range("read outside the image");
    uint32_t v = 0;
    // Builds the value from the highest byte down, which gives the little-endian reading: bytes 34
    // 12 at offset with width 2 make v 0x12, then 0x1234.
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(image[offset + i]);
    return v;
}
} // namespace

uint32_t U8_At(const QByteArray& image, int offset)
{
    return At(image, offset, 1);
}
uint32_t U16_At(const QByteArray& image, int offset)
{
    return At(image, offset, 2);
}
uint32_t U32_At(const QByteArray& image, int offset)
{
    return At(image, offset, 4);
}

uint32_t Header_Sum_At(const QByteArray& image, int pos)
{
    uint32_t s = 0;
    // Adds 2044 single bytes into a 32-bit sum; each byte is read through the bounds check, so an
    // image shorter than pos + 2044 throws.
    for (int i = 0; i < 2044; ++i)
        s += U8_At(image, pos + i);
    return s;
}
