// The project-file reader: what counts as the root, rows and their attributes, the parser's
// messages, the bounds on nesting, rows, elements and attributes, and the decoding of the text.

#include "project/table_file.h"
#include "ground/xml_reader.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_shapes.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <algorithm>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
struct Case {
    const char* what;
    QByteArray xml;
    bool well_formed;
    const char* error;    // expected message when not well formed
    const char* root;     // expected root name ("" for none)
    int rows;             // rows kept
    int row_count;        // rows in the file
    int max_rows = -1;
};
} // namespace

TEST(XmlReader, ReadingRules)
{
    const QByteArray deep = QByteArray("<a>").repeated(17) + QByteArray("</a>").repeated(17);
    const QByteArray deepest_allowed = QByteArray("<a>").repeated(16) + QByteArray("</a>").repeated(16);
    const Case cases[] = {
        {"plain", "<T><row a=\"1\"/><row a=\"2\"/></T><!--SW_VERSION = 1-->", true, "", "T", 2, 2},
        {"declaration first", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<T><row a=\"1\"/></T>", true, "", "T", 1, 1},
        {"comment first", "<!-- x --><T><row a=\"1\"/></T>", true, "", "T", 1, 1},
        {"processing instruction first", "<?app go?><T><row a=\"1\"/></T>", true, "", "T", 1, 1},
        {"document type first", "<!DOCTYPE T><T><row/></T>", true, "", "T", 1, 1},
        {"any child element is a row", "<T><row/><!--c--><other x=\"y\">text</other>\n</T>", true, "", "T", 2, 2},
        {"no rows", "<T/>", true, "", "T", 0, 0},
        {"empty file", "", false, "Premature end of document. (line 1, column 0)", "", 0, 0},
        {"only a declaration", "<?xml version=\"1.0\"?>", false, "Premature end of document. (line 1, column 21)", "", 0, 0},
        {"tag mismatch", "<T>\n<row></T>", false, "Opening and ending tag mismatch. (line 2, column 9)", "", 0, 0},
        {"attribute twice", "<T><row a=\"1\" a=\"2\"/></T>", false, "Attribute 'a' redefined. (line 1, column 21)", "", 0, 0},
        {"second root", "<T/><U/>", false, "Extra content at end of document. (line 1, column 8)", "", 0, 0},
        {"sixteen levels", deepest_allowed, true, "", "a", 1, 1},
        {"seventeen levels", deep, false, "elements are nested deeper than 16 levels (line 1, column 51)", "", 0, 0},
        {"row bound", "<T><row/><row/><row/><row/></T>", true, "", "T", 2, 4, 2},
        {"rows past the bound counted, not read", "<T><row/><row/><row></T>", true, "", "T", 1, 3, 1},
        {"a fault before the row bound", "<T><row a=\"1\" a=\"2\"/><row/><row/></T>", false, "Attribute 'a' redefined. (line 1, column 21)", "", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Xml_Read_Options o;
        o.max_rows = c.max_rows;
        const Xml_File f = Read_Xml_Bytes(c.xml, o);
        EXPECT_EQ(f.well_formed, c.well_formed);
        EXPECT_EQ(f.error.toStdString(), std::string(c.error));
        EXPECT_EQ(f.root_found, c.root[0] != 0);
        EXPECT_EQ(f.root_name, QString::fromLatin1(c.root));
        EXPECT_EQ(int(f.rows.size()), c.rows);
        EXPECT_EQ(f.row_count, c.row_count);
    }
}

TEST(XmlReader, AttributesByColumnTextsAndRootName)
{
    const Xml_File f = Read_Xml_Bytes("<T><row a=\"1\" b=\"\"/><row b=\"x\" c=\"&amp;\"/><E> t <!--c--> u<![CDATA[<v>]]></E></T>");
    ASSERT_TRUE(f.well_formed);
    const int a = f.Column(u"a"), b = f.Column(u"b"), c = f.Column(u"c");
    EXPECT_EQ(f.columns, QStringList({"a", "b", "c"}));
    ASSERT_TRUE(f.Cell(0, a));
    EXPECT_EQ(*f.Cell(0, a), "1");
    ASSERT_TRUE(f.Cell(0, b)); // present but empty is not missing
    EXPECT_TRUE(f.Cell(0, b)->isEmpty());
    EXPECT_EQ(f.Cell(0, c), nullptr);
    EXPECT_EQ(f.Cell(1, a), nullptr);
    EXPECT_EQ(*f.Cell(1, b), "x");
    EXPECT_EQ(*f.Cell(1, c), "&");
    EXPECT_EQ(f.Column(u"A"), -1); // names are case-sensitive
    ASSERT_TRUE(f.First_Row_Named(u"E"));
    EXPECT_EQ(f.First_Row_Named(u"E")->text, " t  u<v>");

    Xml_Read_Options named;
    named.root_name = QStringLiteral("Other");
    const Xml_File g = Read_Xml_Bytes("<?xml version=\"1.0\"?><T><row/></T>", named);
    EXPECT_TRUE(g.well_formed);
    EXPECT_FALSE(g.root_found);
    EXPECT_TRUE(g.rows.empty());
}

TEST(XmlReader, FilesOnDisk)
{
    QTemporaryDir dir;
    const Xml_File missing = Read_Xml_File(dir.filePath("none.xml"));
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.error, "file not found");
    EXPECT_FALSE(Read_Xml_File(dir.path()).exists); // a folder is no file

    // An editor's table reads the same behind a declaration.
    const QString plain = dir.filePath("plain.xml"), declared = dir.filePath("declared.xml");
    const QByteArray body = "<COBID><row PGN=\"0xFEF1\" SA=\"\"/><row PGN=\"2\"/></COBID>\n<!--SW_VERSION = 3-->\n";
    ASSERT_TRUE(Write_Test_File(plain, body));
    ASSERT_TRUE(Write_Test_File(declared, "<?xml version=\"1.0\"?>\n" + body));
    const Xml_File p = Read_Table_File(plain), d = Read_Table_File(declared);
    ASSERT_TRUE(d.root_found);
    EXPECT_EQ(d.root_name, "COBID");
    ASSERT_EQ(d.rows.size(), 2);
    EXPECT_EQ(d.Row(0).Attributes(), p.Row(0).Attributes());
    EXPECT_EQ(d.Row(1).Attributes(), p.Row(1).Attributes());
    EXPECT_TRUE(d.Row(0).Has("SA"));
    EXPECT_EQ(Read_Table_File_Named(declared, "COBID").rows.size(), 2);

    // A large file nested deep is refused.
    const QString deep = dir.filePath("deep.xml");
    ASSERT_TRUE(Write_Test_File(deep, QByteArray("<a>").repeated(40000) + QByteArray("</a>").repeated(40000)));
    const Xml_File f = Read_Xml_File(deep);
    EXPECT_FALSE(f.well_formed);
    EXPECT_TRUE(f.error.startsWith("elements are nested deeper than 16 levels (line 1, column ")) << f.error.toStdString();

    const QString big = dir.filePath("big.xml");
    QByteArray rows = "<T>";
    const QByteArray row = "<row a=\"1\" b=\"2\"/>\n";
    rows += row.repeated(300000);
    rows += "</T>";
    ASSERT_TRUE(Write_Test_File(big, rows));
    Xml_Read_Options o;
    o.max_rows = 10;
    const Xml_File b = Read_Xml_File(big, o);
    EXPECT_TRUE(b.well_formed);
    EXPECT_EQ(b.rows.size(), 10u);
    EXPECT_EQ(b.row_count, 300000);
    EXPECT_TRUE(b.Too_Many_Rows());
    // A table file with more rows than any table holds is refused as not readable.
    const Xml_File t = Read_Table_File(big);
    EXPECT_TRUE(t.exists);
    EXPECT_FALSE(t.well_formed);
    EXPECT_TRUE(t.rows.empty());
    EXPECT_EQ(t.error, "The file \"big.xml\" has 300000 rows; a table holds at most 16384");
}

// Files past a bound are refused before the parser reads the part that breaks it, with the
// bound's message at the place it is broken, whether read from memory or from a file; files at
// the bounds are read whole.
TEST(XmlReader, BoundsOfAttributesElementsAndDocumentType)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shape.xml");
    const QByteArray body = "<row x=\"1\"/>\n";
    for (const int bound : {Xml_Max_Elements, 100}) {
        Xml_Read_Options o;
        o.max_elements = bound;
        for (const Xml_Shape& s : Past_The_Bounds("T", body, bound)) {
            SCOPED_TRACE(s.what + " / " + std::to_string(bound));
            ASSERT_TRUE(Write_Test_File(path, s.bytes));
            for (const Xml_File& f : {Read_Xml_Bytes(s.bytes, o), Read_Xml_File(path, o)}) {
                EXPECT_TRUE(f.exists);
                EXPECT_FALSE(f.well_formed);
                EXPECT_EQ(f.error, s.error);
                EXPECT_FALSE(f.root_found);
                EXPECT_TRUE(f.rows.empty());
                EXPECT_TRUE(f.columns.isEmpty());
            }
        }
        for (const Xml_Shape& s : At_The_Bounds("T", body, bound)) {
            SCOPED_TRACE(s.what + " / " + std::to_string(bound));
            ASSERT_TRUE(Write_Test_File(path, s.bytes));
            for (const Xml_File& f : {Read_Xml_Bytes(s.bytes, o), Read_Xml_File(path, o)}) {
                EXPECT_TRUE(f.well_formed) << f.error.toStdString();
                ASSERT_TRUE(f.root_found);
                ASSERT_FALSE(f.rows.empty());
                ASSERT_TRUE(f.Cell(0, f.Column(u"x")));
                EXPECT_EQ(*f.Cell(0, f.Column(u"x")), "1");
            }
        }
    }
    // Without an element bound the elements are not counted.
    Xml_Read_Options unbounded;
    unbounded.max_elements = -1;
    const QByteArray many = "<T>" + QByteArray("<e/>").repeated(Xml_Max_Elements + 10) + "</T>";
    EXPECT_TRUE(Read_Xml_Bytes(many, unbounded).well_formed);
    EXPECT_FALSE(Read_Xml_Bytes(many).well_formed);
}

// A row holds the attributes it has, not a place for every name the file has shown before it.
TEST(XmlReader, RowsHoldOnlyTheirOwnAttributes)
{
    QByteArray xml = "<T><row";
    for (int i = 0; i < 60; ++i)
        xml += " n" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    xml += "/>";
    for (int r = 0; r < 50; ++r)
        xml += "<row n" + QByteArray::number(59 - r) + "=\"v" + QByteArray::number(r) + "\" m=\"\"/>";
    xml += "</T>";
    const Xml_File f = Read_Xml_Bytes(xml);
    ASSERT_TRUE(f.well_formed) << f.error.toStdString();
    ASSERT_EQ(f.rows.size(), 51u);
    EXPECT_EQ(f.columns.size(), 61);
    EXPECT_EQ(f.rows[0].cells.size(), 60u);
    for (int r = 1; r <= 50; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(f.rows[static_cast<std::size_t>(r)].cells.size(), 2u);
        const QString* v = f.Cell(r, f.Column(QStringLiteral("n%1").arg(60 - r)));
        ASSERT_TRUE(v);
        EXPECT_EQ(*v, QStringLiteral("v%1").arg(r - 1));
        ASSERT_TRUE(f.Cell(r, f.Column(u"m")));
        EXPECT_TRUE(f.Cell(r, f.Column(u"m"))->isEmpty());
        EXPECT_EQ(f.Cell(r, f.Column(u"n0")), nullptr);
    }
    EXPECT_EQ(*f.Cell(0, f.Column(u"n17")), "17");
    EXPECT_EQ(f.Cell(0, f.Column(u"m")), nullptr);
    EXPECT_EQ(f.Column(u"none"), -1);
    EXPECT_EQ(f.Cell(0, -1), nullptr);
}

namespace {

// What a plain stream reader makes of a document: its error with the position, or its root and
// each row's name, attributes and text.
QString Plain_Reading(const QByteArray& bytes)
{
    QXmlStreamReader r(bytes);
    r.setNamespaceProcessing(false);
    QString out;
    int depth = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            out += QStringLiteral("<%1:%2").arg(depth).arg(r.qualifiedName());
            for (const QXmlStreamAttribute& a : r.attributes())
                out += QStringLiteral(" %1=%2").arg(a.qualifiedName(), a.value());
            out += QLatin1Char('>');
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        } else if (t == QXmlStreamReader::Characters && depth == 2 && !r.isWhitespace()) {
            out += r.text();
        }
    }
    if (r.hasError())
        return QStringLiteral("%1 (line %2, column %3)").arg(r.errorString()).arg(r.lineNumber()).arg(r.columnNumber());
    return out;
}

QString Reading(const Xml_File& f)
{
    if (!f.well_formed)
        return f.error;
    QString out = QStringLiteral("<1:%1>").arg(f.root_name);
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        const Xml_Row& row = f.rows[i];
        out += QStringLiteral("<2:%1").arg(row.name);
        // The fixtures give their attributes in the order first met.
        for (int c = 0; c < f.columns.size(); ++c) {
            if (const QString* v = f.Cell(static_cast<int>(i), c))
                out += QStringLiteral(" %1=%2").arg(f.columns[c], *v);
        }
        out += QLatin1Char('>') + row.text;
    }
    return out;
}

QByteArray Encoded(const char* encoding, const QString& text, bool bom = false)
{
    QStringEncoder e(encoding, bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return e.encode(text);
}

} // namespace

// The text is decoded as the parser decodes bytes: by the byte order mark or the first "<", or
// in the encoding a declaration names; a piece of the file ending inside a character changes
// nothing. Where the plain parser refuses the bytes, so does the reader.
TEST(XmlReader, DecodesAsTheParserDoes)
{
    const QString body = QString::fromUtf8("<T><row a=\"\xC3\xA4\xE2\x82\xAC\" b=\"x\">t\xC3\xA4</row><row c=\"\"/></T>");
    const QString declared = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n");
    // Long enough to be read in several pieces; a character of two UTF-16 units and of four
    // UTF-8 bytes on every seventh place.
    QString wide = QStringLiteral("<T>");
    for (int i = 0; i < 3000; ++i)
        wide += QStringLiteral("<row v=\"%1%2\"/>").arg(i).arg(i % 7 ? QStringLiteral("ab") : QString::fromUtf8("\xF0\x9F\x98\x80"));
    wide += QStringLiteral("</T>");
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", body.toUtf8()},
        {"UTF-8 with a byte order mark", Encoded("UTF-8", body, true)},
        {"UTF-16LE with a byte order mark", Encoded("UTF-16LE", body, true)},
        {"UTF-16BE with a byte order mark", Encoded("UTF-16BE", body, true)},
        {"UTF-16LE without one", Encoded("UTF-16LE", body)},
        {"UTF-16LE with a byte order mark and a declaration", Encoded("UTF-16LE", declared.arg("UTF-16") + body, true)},
        {"UTF-8 with a byte order mark and a declaration", Encoded("UTF-8", declared.arg("UTF-8") + body, true)},
        {"declared UTF-8", (declared.arg("UTF-8") + body).toUtf8()},
        {"declared ISO-8859-1", Encoded("ISO-8859-1", declared.arg("ISO-8859-1") + QString(body).replace(QChar(0x20AC), u'e'))},
        {"declared windows-1252", Encoded("windows-1252", declared.arg("windows-1252") + body)},
        {"declared Shift_JIS", Encoded("Shift_JIS", declared.arg("Shift_JIS") + QString::fromUtf8("<T><row a=\"\xE8\xA1\xA8\xE3\x81\x82\"/></T>"))},
        {"declared windows-874", Encoded("windows-874", declared.arg("windows-874") + QString::fromUtf8("<T><row a=\"\xE0\xB8\x81\xE0\xB8\xB2\"/></T>"))},
        {"declared cp949", Encoded("cp949", declared.arg("cp949") + QString::fromUtf8("<T><row a=\"\xED\x95\x9C\xEA\xB8\x80\"/></T>"))},
        {"declared in single quotes", ("<?xml version='1.0' encoding = 'ISO-8859-1' ?>" + Encoded("ISO-8859-1", QString::fromUtf8("<T><r a=\"\xC3\xA4\"/></T>")))},
        {"an encoding the system does not know", (declared.arg("bogus") + body).toUtf8()},
        {"a name that is no encoding name", (declared.arg("1x") + body).toUtf8()},
        {"many pieces in UTF-8", wide.toUtf8()},
        {"a comment, CDATA and an instruction over many pieces",
         "<T><!--" + QByteArray(70000, '-').replace("--", "- ") + "--><row a=\"1\"><![CDATA[" + QByteArray(70000, ']') +
             "]]></row><?p " + QByteArray(70000, '?').replace("?", "? ") + "?><row b=\"2\">x</row></T>"},
        {"many pieces in UTF-16", Encoded("UTF-16LE", wide, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Reading(Read_Xml_Bytes(c.bytes)), Plain_Reading(c.bytes));
    }
    EXPECT_EQ(Reading(Read_Xml_Bytes(body.toUtf8())).left(40), QString::fromUtf8("<1:T><2:row a=\xC3\xA4\xE2\x82\xAC b=x>t\xC3\xA4<2:row c=>"));

    // Bytes that are not UTF-8: refused at the first of them, where the parser refuses the file.
    const QByteArray bad = "<T>\n<row a=\"\xFF\"/></T>";
    EXPECT_TRUE(Plain_Reading(bad).startsWith("Encountered incorrectly encoded content."));
    EXPECT_EQ(Read_Xml_Bytes(bad).error, "Encountered incorrectly encoded content. (line 2, column 8)");
    // A replacement character that the file holds, before the bad byte in the same piece, is
    // text like any other; so is a character whose bytes two pieces share.
    const QByteArray genuine = "<T a=\"\xEF\xBF\xBD\">\n<row a=\"\xFF\"/></T>";
    EXPECT_EQ(Read_Xml_Bytes(genuine).error, "Encountered incorrectly encoded content. (line 2, column 8)");
    for (const qsizetype before : {qsizetype(16383), qsizetype(16382), qsizetype(16381)}) {
        SCOPED_TRACE(before);
        const QByteArray head = "<T a=\"" + QByteArray(before - 6, 'x');
        const QByteArray split = head + "\xE2\x82\xAC\xEF\xBF\xBD\"/>\n<row a=\"\xFF\"/></T>";
        EXPECT_EQ(Read_Xml_Bytes(split).error, "Encountered incorrectly encoded content. (line 2, column 8)");
        EXPECT_EQ(Reading(Read_Xml_Bytes(head + "\xE2\x82\xAC\"/></T>")), Plain_Reading(head + "\xE2\x82\xAC\"/></T>"));
    }
}

// A character of two UTF-16 units (an emoji, as a Mnemonic may hold) whose first unit is the
// last of a piece of the file, and another one the same across a later piece's end: each is
// read whole, and the value is the one written, also from a file on disk.
TEST(XmlReader, CharacterPairAcrossTheEndOfAPiece)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The byte order mark and `<T><row v="` are 12 units: after 8179 letters the first half of
    // the pair is unit 8191, the last of the first piece (16 KiB); after 8190 more it is unit
    // 16383, the last of the second.
    const QString value = QString(8179, u'a') + emoji + QString(8190, u'b') + emoji + QStringLiteral("c");
    for (const char* encoding : {"UTF-16LE", "UTF-16BE"}) {
        SCOPED_TRACE(encoding);
        const QByteArray bytes = Encoded(encoding, QStringLiteral("<T><row v=\"%1\"/></T>").arg(value), true);
        ASSERT_EQ(bytes.mid(2 * 8191, 2), Encoded(encoding, emoji).left(2));
        ASSERT_EQ(bytes.mid(2 * 16383, 2), Encoded(encoding, emoji).left(2));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("T.xml"));
        ASSERT_TRUE(Write_Test_File(path, bytes));
        for (const Xml_File& f : {Read_Xml_Bytes(bytes), Read_Xml_File(path)}) {
            ASSERT_TRUE(f.well_formed) << f.error.toStdString();
            ASSERT_EQ(f.rows.size(), 1u);
            const QString* v = f.Cell(0, f.Column(u"v"));
            ASSERT_NE(v, nullptr);
            EXPECT_TRUE(*v == value) << "read " << v->size() << " units, " << v->count(emoji) << " whole pairs";
        }
    }
}

namespace {

// Every name by which the system's converters are known: the decoders of QtCore are made by
// these names. Each converter's own name is first among its names (own is then true).
struct Converter_Name {
    QByteArray name;
    bool own;
};
std::vector<Converter_Name> Converter_Names()
{
    std::vector<Converter_Name> names;
    const int32_t count = ucnv_countAvailable();
    for (int32_t i = 0; i < count; ++i) {
        const char* name = ucnv_getAvailableName(i);
        names.push_back({name, true});
        UErrorCode error = U_ZERO_ERROR;
        const uint16_t aliases = ucnv_countAliases(name, &error);
        for (uint16_t a = 0; U_SUCCESS(error) && a < aliases; ++a) {
            const char* alias = ucnv_getAlias(name, a, &error);
            if (U_SUCCESS(error) && alias && qstrcmp(alias, name) != 0)
                names.push_back({alias, false});
        }
    }
    return names;
}

// A file in ASCII of rows a="0", a="1", ... that declares the encoding.
QByteArray Declaring(const QByteArray& encoding, int rows)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<T>";
    for (int i = 0; i < rows; ++i)
        xml += "<row a=\"" + QByteArray::number(i) + "\" b=\"text of the row\"/>\n";
    return xml + "</T>\n";
}

} // namespace

// Whatever encoding a declaration names (every name the system's decoders know, aliases, names
// nobody knows), the file is read whole in it or refused with a message that names it; from
// bytes and from a file, small and (by each converter's own name and the names of the list)
// over the end of the reader's first piece. Files made on machines set to a Thai, Korean or
// Chinese code page are read.
TEST(XmlReader, EveryDeclaredEncodingIsReadWholeOrRefusedByName)
{
    std::vector<Converter_Name> names = Converter_Names();
    ASSERT_GT(names.size(), 200u);
    for (const char* other : {"windows-874", "TIS-620", "ISO-8859-11", "cp949", "cp950", "ISCII", "cp1125", "x-iscii-de",
                              "Windows-874", "tis620", "CP949", "utf8", "Latin1", "UTF-16", "UTF-32BE", "bogus",
                              "x-no-such-encoding", "ISO-8859-99", "874", "UTF-9"})
        names.push_back({other, true});
    const QByteArray readable[] = {"windows-874", "TIS-620", "ISO-8859-11", "cp949", "cp950", "cp1125", "Windows-874", "CP949"};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("T.xml"));
    const int long_rows = 600;
    ASSERT_GT(Declaring("x", long_rows).size(), qsizetype(16) << 10);
    for (const auto& [name, own] : names) {
        SCOPED_TRACE(name.toStdString());
        for (const int rows : {3, long_rows}) {
            if (rows == long_rows && !own)
                continue;
            const QByteArray bytes = Declaring(name, rows);
            ASSERT_TRUE(Write_Test_File(path, bytes));
            for (const Xml_File& f : {Read_Xml_Bytes(bytes), Read_Xml_File(path)}) {
                if (!f.well_formed) {
                    EXPECT_TRUE(f.error.contains(QString::fromLatin1(name))) << f.error.toStdString();
                    EXPECT_TRUE(f.rows.empty());
                    EXPECT_FALSE(std::count(std::begin(readable), std::end(readable), name)) << f.error.toStdString();
                    continue;
                }
                ASSERT_EQ(f.rows.size(), std::size_t(rows));
                const int a = f.Column(u"a"), b = f.Column(u"b");
                for (int i = 0; i < rows; ++i) {
                    ASSERT_NE(f.Cell(i, a), nullptr);
                    EXPECT_EQ(*f.Cell(i, a), QString::number(i));
                    EXPECT_EQ(*f.Cell(i, b), QStringLiteral("text of the row"));
                }
            }
        }
    }
}

namespace {

// A file that grows while it is read: the root, then rows for as long as it is read, up to
// three times the size bound (where it ends, so that a reading without the bound ends too).
class Growing_File : public QIODevice {
public:
    Growing_File() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return Left() + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return Left() == 0 && QIODevice::bytesAvailable() == 0; }
    qint64 handed = 0;

protected:
    qint64 readData(char* data, qint64 max) override
    {
        static const QByteArray row = "<row a=\"1\" b=\"2\"/>\n";
        const qint64 n = std::min(max, Left());
        for (qint64 k = 0; k < n; ++k, ++handed)
            data[k] = handed < 3 ? "<T>"[handed] : row[(handed - 3) % row.size()];
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 Left() const { return 3 * Xml_Max_File_Size - handed; }
};

} // namespace

// A file of more bytes than the size bound is refused before it is read; one that grows while
// it is read ends once the reading has passed the bound; a file at the bound is read.
TEST(XmlReader, SizeBound)
{
    const QString message = QStringLiteral("the file has more than %1 bytes").arg(Xml_Max_File_Size);
    QTemporaryDir dir;
    const QString path = dir.filePath("big.xml");
    const QByteArray row = "<row a=\"1\" b=\"2\"/>\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray rows = row.repeated(1 << 16);
        const qint64 count = (Xml_Max_File_Size - 7) / row.size();
        f.write("<T>");
        for (qint64 k = 0; k < count / (1 << 16); ++k)
            f.write(rows);
        f.write(row.repeated(count % (1 << 16)));
        f.write(QByteArray((Xml_Max_File_Size - 7) % row.size(), ' '));
        f.write("</T>");
        f.close();
        ASSERT_EQ(QFileInfo(path).size(), Xml_Max_File_Size);
    }
    Xml_Read_Options o;
    o.max_rows = 10;
    const Xml_File at = Read_Xml_File(path, o);
    EXPECT_TRUE(at.well_formed) << at.error.toStdString();
    EXPECT_EQ(at.rows.size(), 10u);
    EXPECT_EQ(at.row_count, (Xml_Max_File_Size - 7) / row.size());
    {
        QFile f(path);
        ASSERT_TRUE(f.resize(Xml_Max_File_Size + 1));
    }
    const Xml_File past = Read_Xml_File(path, o);
    EXPECT_TRUE(past.exists);
    EXPECT_FALSE(past.well_formed);
    EXPECT_EQ(past.error, message);
    EXPECT_TRUE(past.rows.empty());

    Growing_File growing;
    const Xml_File grown = Read_Xml_Device(growing, o);
    EXPECT_FALSE(grown.well_formed);
    EXPECT_EQ(grown.error, message);
    EXPECT_TRUE(grown.rows.empty());
    EXPECT_LE(growing.handed, Xml_Max_File_Size + (qint64(1) << 16));
}

namespace {

// " a1=\"v\" a2 = 'v' ..." for n attributes, with every kind of blank around "=".
QByteArray Spaced_Attributes(int n)
{
    static const char* const Forms[] = {" a%1=\"v\"", "  a%1 = 'v'", "\ta%1\t=\t\"v\"", "\n a%1\n=\n'v'", " a%1='>/='"};
    QByteArray a;
    for (int i = 1; i <= n; ++i)
        a += QByteArray(Forms[i % 5]).replace("%1", QByteArray::number(i));
    return a;
}

} // namespace

// Long files, read in many pieces: wherever a piece ends - inside a name, a value, between the
// parts of an attribute, between a carriage return and its line feed - the attributes of every
// start tag are counted right, and the position of a refusal counts every kind of line end.
TEST(XmlReader, BoundsAndPositionsOverLongFiles)
{
    // The line ends of the rows; the last: line feeds, and one carriage return and line feed
    // among them (where a piece ends between the two, the next piece has no carriage return).
    for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r"), QByteArray("\n\r\n")}) {
        for (int shift = 0; shift < 29; ++shift) {
            SCOPED_TRACE(end.toHex().toStdString() + " / " + std::to_string(shift));
            // Rows of 29 characters with their line end, after 0..28 leading blanks.
            auto row = [](const QByteArray& e) { return "<row a=\"" + QByteArray(18 - e.size(), 'x') + "\"/>" + e; };
            QByteArray xml = QByteArray(shift, ' ') + "<T>" + end.right(1);
            if (end.size() == 3) {
                xml += row("\n").repeated(563) + row("\r\n") + row("\n").repeated(636);
            } else {
                xml += row(end).repeated(1200);
            }
            ASSERT_EQ(xml.size(), shift + 3 + end.right(1).size() + 1200 * 29);
            const QByteArray head = xml + "<row" + Spaced_Attributes(64).replace('\n', ' ').replace('\t', ' ');
            const QByteArray bytes = head + " a65=\"\"/></T>";
            const Xml_File f = Read_Xml_Bytes(bytes);
            EXPECT_FALSE(f.well_formed);
            const QByteArray last_line = head.mid(head.lastIndexOf(end.back()) + 1);
            EXPECT_EQ(f.error, QStringLiteral("an element has more than 64 attributes (line 1202, column %1)").arg(last_line.size() + 1));
        }
    }
    for (int shift = 0; shift < 8; ++shift) {
        SCOPED_TRACE(shift);
        QByteArray xml = QByteArray(shift * 7, ' ') + "<T>";
        for (int r = 0; r < 300; ++r)
            xml += "<row" + Spaced_Attributes(64) + "/>\n";
        const Xml_File at = Read_Xml_Bytes(xml + "</T>");
        ASSERT_TRUE(at.well_formed) << at.error.toStdString();
        ASSERT_EQ(at.rows.size(), 300u);
        EXPECT_EQ(at.rows[299].cells.size(), 64u);
        EXPECT_EQ(*at.Cell(299, at.Column(u"a64")), ">/=");
        const Xml_File past = Read_Xml_Bytes(xml + "<row" + Spaced_Attributes(65) + "/></T>");
        EXPECT_FALSE(past.well_formed);
        EXPECT_TRUE(past.error.startsWith("an element has more than 64 attributes (line ")) << past.error.toStdString();
    }
}
