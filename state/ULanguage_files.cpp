// Language files: plain text files in the LANGUAGE folder whose lines "STRn = text" overlay
// entries of the built-in interface texts.

#include "state/ULanguage.h"

#include "ground/text_number.h"
#include "state/UComon.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Windows-1252 code points for the bytes 0x80..0x9F (the rest equals Latin-1). The five
// bytes the code page leaves undefined map to the C1 control of the same value.
const char16_t Cp1252_High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString From_Windows_1252(const QByteArray& data)
{
    QString out;
    out.reserve(data.size());
    for (char ch : data) {
        const auto b = static_cast<unsigned char>(ch);
        out.append(QChar(b >= 0x80 && b <= 0x9F ? Cp1252_High[b - 0x80] : char16_t(b)));
    }
    return out;
}

bool Starts_With(const QByteArray& data, std::initializer_list<unsigned char> bom)
{
    if (data.size() < static_cast<qsizetype>(bom.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char b : bom) {
        if (static_cast<unsigned char>(data[i++]) != b)
            return false;
    }
    return true;
}

QString Decode(const QByteArray& data, QStringConverter::Encoding encoding, qsizetype skip, bool* ok = nullptr)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(data).sliced(skip));
    if (ok)
        *ok = !decoder.hasError();
    return text;
}

} // namespace

QString Decode_Language_File(const QByteArray& data)
{
    if (Starts_With(data, {0xEF, 0xBB, 0xBF}))
        return Decode(data, QStringConverter::Utf8, 3);
    if (Starts_With(data, {0xFF, 0xFE}))
        return Decode(data, QStringConverter::Utf16LE, 2);
    if (Starts_With(data, {0xFE, 0xFF}))
        return Decode(data, QStringConverter::Utf16BE, 2);
    bool valid = false;
    QString text = Decode(data, QStringConverter::Utf8, 0, &valid);
    if (valid)
        return text;
    return From_Windows_1252(data);
}

bool Apply_Language_Line(const QString& raw_line)
{
    // 1. Blanks and control characters at both ends go.
    const QString line = Trim(raw_line);
    // 2. Only lines that begin with STR define a text.
    if (!line.startsWith(QLatin1String("STR")))
        return false;
    // 3. The index stands between "STR" and the character before the first "=".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    const QString index_text = eq - 4 > 0 ? Trim(line.mid(3, eq - 4)) : QString();
    // 4. A number from 0 to Lang_Count - 1.
    int index = -1;
    if (index_text.isEmpty() || !Try_Str_To_Int(index_text, index) || index < 0 || index >= Lang_Count
        || index >= Lang_Texts.size())
        return false;
    // 5. The text after the first "=", an empty one leaves the entry as it is.
    QString text = Trim(line.mid(eq + 1));
    if (text.isEmpty())
        return false;
    // 6. "/#/" begins a comment.
    const qsizetype comment = text.indexOf(QLatin1String("/#/"));
    if (comment >= 0) {
        text = Trim(text.left(comment));
        // A line that is nothing but a comment leaves the built-in entry.
        if (text.isEmpty())
            return false;
    }
    // 7. "¶" encloses a text whose blanks at the ends count.
    const QChar pilcrow(0x00B6);
    if (text.startsWith(pilcrow))
        text.remove(0, 1);
    const qsizetype end = text.indexOf(pilcrow);
    if (end >= 0)
        text.truncate(end);
    // 8. The last line that names an index wins.
    Lang_Texts[index] = text;
    return true;
}

void Load_Lng_File(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return; // an unreadable file leaves the texts as they are
    const QString content = Decode_Language_File(file.readAll());
    qsizetype start = 0;
    const qsizetype n = content.size();
    while (start <= n) {
        qsizetype end = start;
        while (end < n && content[end] != QLatin1Char('\n') && content[end] != QLatin1Char('\r'))
            ++end;
        Apply_Language_Line(content.mid(start, end - start));
        if (end >= n)
            break;
        // "\r\n" ends one line.
        if (content[end] == QLatin1Char('\r') && end + 1 < n && content[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
}

QString Language_File_Path(const QString& language_name)
{
    // A name with a path separator could reach outside the LANGUAGE folder: it names no file.
    if (language_name.contains(QLatin1Char('/')) || language_name.contains(QLatin1Char('\\')))
        return QString();
    return Language_Folder + QLatin1Char('/') + language_name + QStringLiteral(".lng");
}

void Load_Language()
{
    Build_English_Texts();
    const QString path = Language_File_Path(Language_Name);
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        Load_Lng_File(path);
        return;
    }
    Language_Name = QStringLiteral("English");
    const QString english = Language_File_Path(Language_Name);
    if (QFileInfo(english).isFile())
        Load_Lng_File(english);
}
