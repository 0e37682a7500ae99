// The project-file reader: what counts as the root, rows and their attributes, the parser's
// messages, and the bounds on nesting and rows.

#include "project/table_file.h"
#include "ground/xml_reader.h"
#include "tests/support/test_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        {"rows past the bound still parsed", "<T><row/><row/><row></T>", false, "Opening and ending tag mismatch. (line 1, column 24)", "", 0, 0, 1},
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
    const Table_File_Read p = Read_Table_File(plain), d = Read_Table_File(declared);
    ASSERT_TRUE(d.root_found);
    EXPECT_EQ(d.root_name, "COBID");
    ASSERT_EQ(d.rows.size(), 2);
    EXPECT_EQ(d.rows[0].attributes, p.rows[0].attributes);
    EXPECT_EQ(d.rows[1].attributes, p.rows[1].attributes);
    EXPECT_TRUE(d.rows[0].Has("SA"));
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
    const Table_File_Read t = Read_Table_File(big);
    EXPECT_TRUE(t.exists);
    EXPECT_FALSE(t.well_formed);
    EXPECT_TRUE(t.rows.isEmpty());
    EXPECT_EQ(t.error, "The file \"big.xml\" has 300000 rows; a table holds at most 16384");
}
