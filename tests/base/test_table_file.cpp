#include "project/table_file.h"
#include "shell/core/UComon.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class TableFile : public ::testing::Test {
protected:
    void SetUp() override { Reset_Shared_State(); Device_Model = MODEL_LUNTAR; }
    void TearDown() override { Reset_Shared_State(); }
    QTemporaryDir dir;
};

const QStringList Names = {"DataPage", "PGN", "ID_DEV", "Mnemonic"};

TEST_F(TableFile, LayoutIsRootThenCommentWithAttributesInColumnOrder)
{
    const QString path = dir.filePath("RCobDef.xml");
    const auto r = Write_Table_File(path, "COBID", {Make_Table_Row(Names, {"0", "0xFEF1", "", "a"})});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString text = QString::fromUtf8(Read_Test_File(path));
    EXPECT_TRUE(text.startsWith("<COBID>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<row DataPage=\"0\" PGN=\"0xFEF1\" ID_DEV=\"\" Mnemonic=\"a\"/>")) << text.toStdString();
    EXPECT_TRUE(text.trimmed().endsWith("</COBID>\n<!--SW_VERSION = 3.300-->") || text.trimmed().endsWith("</COBID><!--SW_VERSION = 3.300-->"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("<?xml"));
}

TEST_F(TableFile, EmptyTableHasRootAndComment)
{
    Device_Model = MODEL_VENDRA;
    const QString path = dir.filePath("t.xml");
    ASSERT_TRUE(Write_Table_File(path, "ReceiveNMEA2000", {}).ok);
    const QString text = QString::fromUtf8(Read_Test_File(path)).simplified();
    EXPECT_EQ(text, QString("<ReceiveNMEA2000/> <!--SW_VERSION = %1-->").arg(SW_Version(MODEL_VENDRA)));
    const Table_File_Read in = Read_Table_File(path);
    EXPECT_TRUE(in.root_found);
    EXPECT_EQ(in.root_name, "ReceiveNMEA2000");
    EXPECT_TRUE(in.rows.isEmpty());
}

TEST_F(TableFile, RoundTripKeepsTextThatNeedsEscaping)
{
    const QStringList values[] = {
        {" 0 ", "a&b<c>d\"e'f", "  lead", "trail  "},
        {"\t1", "x\ny", "r\rs", QString::fromUtf8("\xC3\xA9\xE2\x82\xAC \xF0\x9F\x98\x80")},
        {"", "", "", ""},
    };
    QList<Table_Row_Out> rows;
    for (const QStringList& v : values)
        rows.append(Make_Table_Row(Names, v));
    const QString path = dir.filePath("t.xml");
    ASSERT_TRUE(Write_Table_File(path, "COBID", rows).ok);
    const Table_File_Read in = Read_Table_File(path);
    ASSERT_TRUE(in.well_formed) << in.error.toStdString();
    ASSERT_EQ(in.rows.size(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < Names.size(); ++c) {
            EXPECT_TRUE(in.rows[r].Has(Names[c]));
            EXPECT_EQ(in.rows[r].Value(Names[c]), values[r][c]) << r << "/" << c;
        }
}

TEST_F(TableFile, TextXmlCannotHoldIsRefusedAndOldFileStays)
{
    const QString path = dir.filePath("t.xml");
    ASSERT_TRUE(Write_Test_File(path, "<COBID><row PGN=\"1\"/></COBID>"));
    const auto r = Write_Table_File(path, "COBID",
                                    {Make_Table_Row(Names, {"0", "1", "2", "ok"}), Make_Table_Row(Names, {"0", "1", "2", QString("a") + QChar(0x01)})});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.bad_row, 1);
    EXPECT_EQ(r.bad_attribute, "Mnemonic");
    EXPECT_EQ(Read_Test_File(path), QByteArray("<COBID><row PGN=\"1\"/></COBID>"));
}

TEST_F(TableFile, ReadTakesTheRootElementAndElementChildrenAsRows)
{
    const QString path = dir.filePath("t.xml");
    ASSERT_TRUE(Write_Test_File(path, "<Any>\n <row PGN=\"1\"/>\n <!-- c -->\n <other PGN=\"2\" X=\"y\">text</other>\n</Any>\n<!--SW_VERSION = 9-->"));
    const Table_File_Read in = Read_Table_File(path);
    ASSERT_TRUE(in.root_found);
    ASSERT_EQ(in.rows.size(), 2);
    EXPECT_EQ(in.rows[1].Value("PGN"), "2");
    EXPECT_EQ(in.rows[1].Value("X"), "y");
    EXPECT_FALSE(in.rows[0].Has("X"));
    EXPECT_EQ(in.rows[0].Value("X", "dflt"), "dflt");

    // A comment before the root is passed over.
    ASSERT_TRUE(Write_Test_File(path, "<!-- c --><Any><row PGN=\"1\"/></Any>"));
    const Table_File_Read in2 = Read_Table_File(path);
    EXPECT_TRUE(in2.well_formed);
    EXPECT_TRUE(in2.root_found);
    EXPECT_EQ(in2.rows.size(), 1);
    // The named variant finds it too, and only under its name.
    const Table_File_Read in3 = Read_Table_File_Named(path, "Any");
    EXPECT_TRUE(in3.root_found);
    EXPECT_EQ(in3.rows.size(), 1);
    EXPECT_FALSE(Read_Table_File_Named(path, "Other").root_found);
}

TEST_F(TableFile, MissingAndMalformedFiles)
{
    const Table_File_Read none = Read_Table_File(dir.filePath("none.xml"));
    EXPECT_FALSE(none.exists);
    EXPECT_FALSE(none.root_found);
    const QString path = dir.filePath("bad.xml");
    ASSERT_TRUE(Write_Test_File(path, "<COBID><row PGN=\"1\"></COBID>"));
    const Table_File_Read bad = Read_Table_File(path);
    EXPECT_TRUE(bad.exists);
    EXPECT_FALSE(bad.well_formed);
    EXPECT_FALSE(bad.error.isEmpty());
    EXPECT_TRUE(bad.rows.isEmpty());
    // A folder that does not exist: the write fails with the system's reason.
    const auto w = Write_Table_File(dir.filePath("no/such/folder/t.xml"), "COBID", {});
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.isEmpty());
}

} // namespace

TEST_F(TableFile, RefusedRowIsNamedByItsNumberFromOne)
{
    const QString path = dir.filePath("t.xml");
    const QList<Table_Row_Out> rows{Make_Table_Row(Names, {"0", "1", "2", "ok"}), Make_Table_Row(Names, {"0", "1", "2", "ok"}),
                                    Make_Table_Row(Names, {"0", "1", QString("2") + QChar(0x1B), "ok"})};
    const auto r = Write_Table_File(path, "COBID", rows);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.bad_row, 2);
    EXPECT_EQ(r.error, QStringLiteral("The value of \"ID_DEV\" in row 3 holds characters that cannot be saved"));
    EXPECT_FALSE(QFile::exists(path));

    Table_File_Write_Result first;
    EXPECT_TRUE(Table_File_Bytes("COBID", {Make_Table_Row(Names, {QString(QChar(0x02)), "1", "2", "ok"})}, &first).isEmpty());
    EXPECT_EQ(first.error, QStringLiteral("The value of \"DataPage\" in row 1 holds characters that cannot be saved"));
}
