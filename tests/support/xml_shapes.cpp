#include "tests/support/xml_shapes.h"

#include "ground/xml_reader.h"

#include <QStringEncoder>

#include <algorithm>
#include <utility>

namespace {

// " a1=\"\" a2=\"\" ..." for n attributes.
QByteArray Attributes(int n)
{
    QByteArray a;
    for (int i = 1; i <= n; ++i)
        a += " a" + QByteArray::number(i) + "=\"\"";
    return a;
}

// Start tags in an ASCII text: "<" followed by a letter.
int Start_Tags(const QByteArray& text)
{
    int n = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i + 1];
        if (text[i] == '<' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            ++n;
    }
    return n;
}

// "(line L, column C)" of a byte offset in an ASCII text whose lines end in "\n" or "\r\n".
QString Position(const QByteArray& text, qsizetype offset)
{
    const QByteArray before = text.left(offset);
    const qsizetype last = before.lastIndexOf('\n');
    return QStringLiteral("(line %1, column %2)").arg(before.count('\n') + 1).arg(offset - (last + 1));
}

Xml_Shape Shape(std::string what, const QByteArray& bytes, const QString& message, qsizetype offset)
{
    return {std::move(what), bytes, message + QLatin1Char(' ') + Position(bytes, offset)};
}

// Each kind of token, n characters long, after head (which ends inside the root): the file's
// text, and the offset where the token's characters begin.
struct Token_File {
    std::string what;
    QByteArray bytes;
    qsizetype begins;
    QString kind;
};

// A name of each kind, n characters long, after head: an element's, an attribute's, and an end
// tag's (closing an element whose name is as long as the bound). With begins, blanks after head
// put the name's first character at that offset.
std::vector<Token_File> Names(const QByteArray& head, const QByteArray& close, qsizetype n, qsizetype begins = 0)
{
    std::vector<Token_File> t;
    const auto add = [&](std::string what, const QByteArray& before, char c, const QByteArray& after) {
        const QByteArray lead = head + QByteArray(std::max<qsizetype>(0, begins - head.size() - before.size()), ' ') + before;
        t.push_back({std::move(what), lead + QByteArray(n, c) + after + close, lead.size(), QStringLiteral("a name")});
    };
    add("an element name", "<", 'n', "/>");
    add("an attribute name", "<row ", 'a', "=\"1\"/>");
    add("an end tag's name", "<" + QByteArray(Xml_Max_Name, 'e') + "></", 'e', ">");
    return t;
}

std::vector<Token_File> Tokens(const QByteArray& root, const QByteArray& body, qsizetype n)
{
    const QByteArray open = "<" + root + ">", close = "</" + root + ">";
    const QByteArray head = open + body;
    const QByteArray x(n, 'x');
    std::vector<Token_File> t;
    const auto add = [&](std::string what, const QByteArray& before, const QByteArray& token, const QByteArray& after, const char* kind) {
        t.push_back({std::move(what), head + before + token + after + close, head.size() + before.size(), QString::fromLatin1(kind)});
    };
    add("an attribute value", "<row v=\"", x, "\"/>", "an attribute value");
    add("a run of text", "<row>", x, "</row>", "a text");
    add("a comment", "<!--", x, "-->", "a comment");
    add("a CDATA section", "<row><![CDATA[", x, "]]></row>", "a CDATA section");
    add("a processing instruction", "<?", "p " + x.first(n - 2), "?>", "a processing instruction");
    // Names have a bound of their own, and are as far past it (or as near it) as n is.
    for (Token_File& name : Names(head, close, Xml_Max_Name + (n - Xml_Max_Token)))
        t.push_back(std::move(name));
    // The document type counts from its "<" to its ">".
    const QByteArray doctype = "<!DOCTYPE " + root + " SYSTEM \"";
    const QByteArray literal(n - doctype.size() - 1, 'd');
    t.push_back({"a document type", doctype + literal + "\">" + head + close, 0, QStringLiteral("a document type")});
    return t;
}

const QString Too_Many_Attributes = QStringLiteral("an element has more than 64 attributes");
const QString Declarations = QStringLiteral("declarations in the document type are not read");

} // namespace

std::vector<Xml_Shape> Past_The_Bounds(const QByteArray& root, const QByteArray& body, int element_bound)
{
    const QByteArray open = "<" + root + ">", close = "</" + root + ">";
    std::vector<Xml_Shape> s;

    const QByteArray wide_head = open + body + "<row" + Attributes(64);
    const QByteArray wide = wide_head + Attributes(65).mid(Attributes(64).size()) + "/>" + close;
    s.push_back(Shape("a start tag of 65 attributes", wide, Too_Many_Attributes, wide_head.size() + 1));

    // The root, body's elements, one row and the empty elements inside it.
    const int inside = element_bound - 1 - Start_Tags(body);
    const QByteArray many_head = open + body + "<row>" + QByteArray("<e/>").repeated(inside - 1);
    s.push_back(Shape("one element more than the bound", many_head + "<e/></row>" + close,
                      QStringLiteral("the file has more than %1 elements").arg(element_bound), many_head.size()));

    const QByteArray doctype = "<!DOCTYPE " + root + " ";
    s.push_back(Shape("a document type declaring default attributes", doctype + "[<!ATTLIST row a CDATA \"1\">]>" + open + body + "<row/>" + close,
                      Declarations, doctype.size()));
    s.push_back(Shape("a document type declaring an entity", doctype + "[<!ENTITY e \"<row a='1'/>\">]>" + open + body + "&e;" + close,
                      Declarations, doctype.size()));

    // The first shape in UTF-16 (the positions count characters, as in UTF-8).
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray wide16 = utf16.encode(QString::fromLatin1(wide));
    Xml_Shape w16 = s.front();
    w16.what = "a start tag of 65 attributes, in UTF-16";
    w16.bytes = wide16;
    s.push_back(w16);

    // Past a long comment and line breaks of both kinds: the refusal comes later in the file.
    const QByteArray far_head = open + "\r\n<!--" + QByteArray(100000, 'x') + "-->\r\n" + body + "\n<row" + Attributes(64);
    s.push_back(Shape("a start tag of 65 attributes after 100 KB", far_head + Attributes(65).mid(Attributes(64).size()) + "/>" + close,
                      Too_Many_Attributes, far_head.size() + 1));

    for (const Token_File& t : Tokens(root, body, Xml_Max_Token + 1))
        s.push_back(Shape(t.what + " one character longer than the bound", t.bytes,
                          QStringLiteral("%1 is longer than %2 characters").arg(t.kind).arg(t.kind == "a name" ? Xml_Max_Name : Xml_Max_Token),
                          t.begins));
    // Names far past their bound (and past the thousands of characters the parser takes in one):
    // within the piece of text the reader looks at at a time (16 KB), running on over one piece
    // or many, and from just before the first piece ends.
    constexpr qsizetype piece = qsizetype(16) << 10;
    const std::pair<qsizetype, qsizetype> long_names[] = {{5000, 0}, {20000, 0}, {100000, 0}, {20000, piece - 100}};
    for (const auto& [n, begins] : long_names) {
        for (const Token_File& t : Names(open + body, close, n, begins))
            s.push_back(Shape(t.what + " of " + std::to_string(n) + " characters" + (begins ? ", from 100 before the first 16 KB end" : ""), t.bytes,
                              QStringLiteral("a name is longer than %1 characters").arg(Xml_Max_Name), t.begins));
    }
    s.push_back(Shape("a parameter entity reference in the document type", doctype + "[ <!-- c --> %e; ]>" + open + body + close,
                      Declarations, doctype.size()));
    s.push_back(Shape("a declaration after a comment in the document type", doctype + "[<!-- c --><!ELEMENT row ANY>]>" + open + body + close,
                      Declarations, doctype.size()));

    const QByteArray deep_head = open + body + QByteArray("<a>").repeated(16);
    s.push_back(Shape("nested one level deeper than the bound", deep_head + QByteArray("</a>").repeated(16) + close,
                      QStringLiteral("elements are nested deeper than 16 levels"), deep_head.size()));
    return s;
}

std::vector<Xml_Shape> At_The_Bounds(const QByteArray& root, const QByteArray& body, int element_bound)
{
    const QByteArray open = "<" + root + ">", close = "</" + root + ">";
    const int inside = element_bound - 2 - Start_Tags(body);
    std::vector<Xml_Shape> s = {
        {"a start tag of 64 attributes", open + body + "<row" + Attributes(64) + "/>" + close, QString()},
        {"as many elements as the bound", open + body + "<row>" + QByteArray("<e/>").repeated(inside) + "</row>" + close, QString()},
        {"nested as deep as the bound", open + body + QByteArray("<a>").repeated(15) + QByteArray("</a>").repeated(15) + close, QString()},
        {"a document type without declarations", "<!DOCTYPE " + root + " SYSTEM \"rows[1].dtd\">" + open + body + close, QString()},
        {"markup in comments, CDATA, instructions and values",
         open + "<!-- <row" + Attributes(100) + "/> [ -->" + body + "<?note <e/><e/>" + Attributes(100) + " ?>" +
             "<row v=\"a > b /> [c]\" w='\"" + Attributes(10) + "'><![CDATA[" + QByteArray("<e/>").repeated(element_bound) +
             "]]></row>" + close,
         QString()},
        {"a document type whose subset is empty", "<!DOCTYPE " + root + " []>" + open + body + close, QString()},
        {"a document type whose subset holds comments and instructions",
         "<!DOCTYPE " + root + " [\n <!-- <!ENTITY e 'x'> --> <?p [ ] ?>\n]>" + open + body + close, QString()},
    };
    for (const Token_File& t : Tokens(root, body, Xml_Max_Token))
        s.push_back({t.what + " as long as the bound", t.bytes, QString()});
    return s;
}
