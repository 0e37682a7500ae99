/*
 * Tests the table file format. Write_Table_File writes a root element, then one row element per
 * row with its attributes in column order, then a SW_VERSION comment taken from the current
 * Device_Model. Read_Table_File and its named and column-checked variants return an Xml_File that
 * reports exists, well_formed, root_found, rows and error. A write that holds a character XML
 * cannot carry is refused, and any existing file is left untouched. A read of a file past a reader
 * bound is refused whole. Table_File_Bytes builds the file text without writing it.
 */
#include "ground/xml_reader.h"
#include "project/schema/project_schema.h"
#include "project/table_file.h"
#include "state/UComon.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_shapes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

class TableFile : public ::testing::Test {
protected:
    // Luntar is fixed as the model so the trailing comment is predictable: it reads SW_VERSION =
    // 3.300.
    void SetUp() override { Reset_Shared_State(); Device_Model = MODEL_LUNTAR; }
    void TearDown() override { Reset_Shared_State(); }
    QTemporaryDir dir;
};

// These four column names are shared by most tests. Their order is the attribute order in every
// written row.
const QStringList Names = {"DataPage", "PGN", "ID_DEV", "Mnemonic"};

TEST_F(TableFile, LayoutIsRootThenCommentWithAttributesInColumnOrder)
{
    const QString path = dir.filePath("RCobDef.xml");
    // The empty ID_DEV value is still written, as ID_DEV="", so the column stays present.
    const auto r = Write_Table_File(path, "COBID", {Make_Table_Row(Names, {"0", "0xFEF1", "", "a"})});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString text = QString::fromUtf8(Read_Test_File(path));
    EXPECT_TRUE(text.startsWith("<COBID>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<row DataPage=\"0\" PGN=\"0xFEF1\" ID_DEV=\"\" Mnemonic=\"a\"/>")) << text.toStdString();
    // Both endings are accepted, with or without a line break between the closing root and the
    // comment.
    EXPECT_TRUE(text.trimmed().endsWith("</COBID>\n<!--SW_VERSION = 3.300-->") || text.trimmed().endsWith("</COBID><!--SW_VERSION = 3.300-->"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("<?xml"));
}

TEST_F(TableFile, EmptyTableHasRootAndComment)
{
    Device_Model = MODEL_VENDRA;
    const QString path = dir.filePath("t.xml");
    ASSERT_TRUE(Write_Table_File(path, "ReceiveNMEA2000", {}).ok);
    // An empty table is written as a self-closing root. simplified() folds the line breaks, so the
    // comparison ignores them.
    const QString text = QString::fromUtf8(Read_Test_File(path)).simplified();
    EXPECT_EQ(text, QString("<ReceiveNMEA2000/> <!--SW_VERSION = %1-->").arg(SW_Version(MODEL_VENDRA)));
    const Xml_File in = Read_Table_File(path);
    EXPECT_TRUE(in.root_found);
    EXPECT_EQ(in.root_name, "ReceiveNMEA2000");
    EXPECT_TRUE(in.rows.empty());
}

TEST_F(TableFile, RoundTripKeepsTextThatNeedsEscaping)
{
    // These values hold leading and trailing spaces, markup characters, a tab, a newline, a
    // carriage return and multi-byte UTF-8. XML attribute normalization would turn a raw tab,
    // newline or carriage return into a space, so an exact match shows the writer escapes them.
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
    const Xml_File in = Read_Table_File(path);
    ASSERT_TRUE(in.well_formed) << in.error.toStdString();
    ASSERT_EQ(in.rows.size(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < Names.size(); ++c) {
            EXPECT_TRUE(in.Row(r).Has(Names[c]));
            EXPECT_EQ(in.Row(r).Value(Names[c]), values[r][c]) << r << "/" << c;
        }
}

TEST_F(TableFile, TextXmlCannotHoldIsRefusedAndOldFileStays)
{
    const QString path = dir.filePath("t.xml");
    ASSERT_TRUE(Write_Test_File(path, "<COBID><row PGN=\"1\"/></COBID>"));
    // The second row's Mnemonic holds 0x01. bad_row is 1 here, counting from zero, and
    // bad_attribute names the column. The old file keeps its exact bytes.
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
    // Every element child of the root is a row, whatever its name, here both row and other. The
    // comment is skipped and the text inside other is ignored. Value takes a fallback for an
    // attribute the row lacks.
    ASSERT_TRUE(Write_Test_File(path, "<Any>\n <row PGN=\"1\"/>\n <!-- c -->\n <other PGN=\"2\" X=\"y\">text</other>\n</Any>\n<!--SW_VERSION = 9-->"));
    const Xml_File in = Read_Table_File(path);
    ASSERT_TRUE(in.root_found);
    ASSERT_EQ(in.rows.size(), 2);
    EXPECT_EQ(in.Row(1).Value("PGN"), "2");
    EXPECT_EQ(in.Row(1).Value("X"), "y");
    EXPECT_FALSE(in.Row(0).Has("X"));
    EXPECT_EQ(in.Row(0).Value("X", "dflt"), "dflt");

    // A comment before the root is passed over.
    ASSERT_TRUE(Write_Test_File(path, "<!-- c --><Any><row PGN=\"1\"/></Any>"));
    const Xml_File in2 = Read_Table_File(path);
    EXPECT_TRUE(in2.well_formed);
    EXPECT_TRUE(in2.root_found);
    EXPECT_EQ(in2.rows.size(), 1);
    // The named variant finds it too, and only under its name.
    const Xml_File in3 = Read_Table_File_Named(path, "Any");
    EXPECT_TRUE(in3.root_found);
    EXPECT_EQ(in3.rows.size(), 1);
    // Under another name the file cannot be read, and says why.
    const Xml_File other = Read_Table_File_Named(path, "Other");
    EXPECT_TRUE(other.exists);
    EXPECT_FALSE(other.well_formed);
    EXPECT_FALSE(other.root_found);
    EXPECT_TRUE(other.rows.empty());
    EXPECT_EQ(other.error.toStdString(), "it has no element \"Other\" (its root element is \"Any\")");
}

// An editor's reading of its table: another table's file in its place (rows, and not one with an
// attribute of this table) and a folder in its place cannot be read; a file without rows, and rows
// that carry only some of the attributes, are this table's.
TEST_F(TableFile, AnotherTablesFileOrAFolderCannotBeReadAsThisTable)
{
    // The message for a file holding another table's rows. %1 is filled with that file's root
    // name.
    const QString foreign = QStringLiteral("it holds no row of this table: not one of its rows has an attribute of this "
                                           "table (its root element is \"%1\")");
    struct Case {
        const char* what;
        const char* text; // null: a folder
        QString root_name; // the root looked for by name, else empty
        QString error;     // empty: read as this table
        int rows;
    };
    // Worked through: RInfoCob's rows carry only Index and NrPdo, none of which is in Names, so
    // the file is unreadable and gives 0 rows. Rows with no attributes are rejected the same way.
    // When one row carries Mnemonic, the file is accepted and both rows count, including the row
    // holding only Index.
    const std::vector<Case> cases{
        {"another table's rows", "<RInfoCob><row Index=\"1\" NrPdo=\"1\"/><row Index=\"2\"/></RInfoCob>", {}, foreign.arg("RInfoCob"), 0},
        {"the general parameters", "<Par_Gen><J1939_BAUDRATE>5</J1939_BAUDRATE></Par_Gen>", {}, foreign.arg("Par_Gen"), 0},
        {"rows without attributes", "<COBID><row/><row/></COBID>", {}, foreign.arg("COBID"), 0},
        {"foreign rows under the root by name", "<COBID><row Index=\"1\"/></COBID>", "COBID", foreign.arg("COBID"), 0},
        {"a folder", nullptr, {}, "it is a folder, not a file", 0},
        {"a folder, by name", nullptr, "COBID", "it is a folder, not a file", 0},
        {"no rows", "<Other/>", {}, {}, 0},
        {"one attribute of the table in one row", "<Other><row Index=\"1\"/><row X=\"1\" Mnemonic=\"\"/></Other>", {}, {}, 2},
        {"an older file's rows", "<COBID><row PGN=\"1\"/><row PGN=\"2\" DataPage=\"0\"/></COBID>", "COBID", {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromLatin1(c.what) + ".xml");
        // A null text means a folder is created at the path instead of a file.
        ASSERT_TRUE(c.text ? Write_Test_File(path, c.text) : QDir().mkpath(path));
        const Xml_File x = Read_Table_File_Of(path, Names, All_Table_Rows, c.root_name);
        EXPECT_TRUE(x.exists);
        EXPECT_EQ(x.well_formed, c.error.isEmpty());
        EXPECT_EQ(x.error.toStdString(), c.error.toStdString());
        EXPECT_EQ(static_cast<int>(x.rows.size()), c.rows);
        // Read_Report summarises the read: unreadable follows the error, rows gives the count, and
        // too_many_rows stays false for every case here.
        const Table_File_Read r = Read_Report(x);
        EXPECT_EQ(r.unreadable, !c.error.isEmpty());
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_FALSE(r.too_many_rows);
    }
    // The plain readers, which the compiler and the description writers use, take another table's
    // rows as they stand; a folder they cannot read either.
    const Xml_File plain = Read_Table_File(dir.filePath("another table's rows.xml"));
    EXPECT_TRUE(plain.well_formed);
    EXPECT_EQ(plain.rows.size(), 2u);
    EXPECT_FALSE(Read_Table_File(dir.filePath("a folder.xml")).well_formed);
}

TEST_F(TableFile, MissingAndMalformedFiles)
{
    const Xml_File none = Read_Table_File(dir.filePath("none.xml"));
    EXPECT_FALSE(none.exists);
    EXPECT_FALSE(none.root_found);
    const QString path = dir.filePath("bad.xml");
    // The row element is never closed, so the file is malformed and no rows are returned.
    ASSERT_TRUE(Write_Test_File(path, "<COBID><row PGN=\"1\"></COBID>"));
    const Xml_File bad = Read_Table_File(path);
    EXPECT_TRUE(bad.exists);
    EXPECT_FALSE(bad.well_formed);
    EXPECT_FALSE(bad.error.isEmpty());
    EXPECT_TRUE(bad.rows.empty());
    // A folder that does not exist: the write fails with the system's reason.
    const auto w = Write_Table_File(dir.filePath("no/such/folder/t.xml"), "COBID", {});
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.isEmpty());
}

} // namespace

TEST_F(TableFile, RefusedRowIsNamedByItsNumberFromOne)
{
    const QString path = dir.filePath("t.xml");
    // The third row holds 0x1B in ID_DEV. bad_row is 2, counting from zero, while the message
    // counts from one and says row 3. No file existed before, and the refused write creates none.
    const QList<Table_Row_Out> rows{Make_Table_Row(Names, {"0", "1", "2", "ok"}), Make_Table_Row(Names, {"0", "1", "2", "ok"}),
                                    Make_Table_Row(Names, {"0", "1", QString("2") + QChar(0x1B), "ok"})};
    const auto r = Write_Table_File(path, "COBID", rows);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.bad_row, 2);
    EXPECT_EQ(r.error, QStringLiteral("The value of \"ID_DEV\" in row 3 holds characters that cannot be saved"));
    EXPECT_FALSE(QFile::exists(path));

    Table_File_Write_Result first;
    // Table_File_Bytes returns empty bytes when it refuses, and fills in the passed result. A bad
    // first row is reported as row 1.
    EXPECT_TRUE(Table_File_Bytes("COBID", {Make_Table_Row(Names, {QString(QChar(0x02)), "1", "2", "ok"})}, &first).isEmpty());
    EXPECT_EQ(first.error, QStringLiteral("The value of \"DataPage\" in row 1 holds characters that cannot be saved"));
}

// A table file past a bound of the reader is refused whole with the bound's message, also when
// its root is looked for by name; a file at the bounds is read. A table file may have a full
// table of rows and as many other elements as any project file.
TEST_F(TableFile, FilesPastTheReadersBoundsAreRefusedWhole)
{
    const QString path = dir.filePath("RCobDef.xml");
    const QByteArray body = "<row PGN=\"1\" Mnemonic=\"a\"/>\n";
    // The bound allows a full table of rows plus as many other elements as any project file may
    // have.
    const int bound = Table_Read_Row_Limit + Xml_Max_Elements;
    for (const Xml_Shape& s : Past_The_Bounds("COBID", body, bound)) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(Write_Test_File(path, s.bytes));
        // Both the plain and the named reader must give the same refusal, with no root found and
        // no rows.
        for (const Xml_File& t : {Read_Table_File(path), Read_Table_File_Named(path, "COBID")}) {
            EXPECT_TRUE(t.exists);
            EXPECT_FALSE(t.well_formed);
            EXPECT_EQ(t.error.toStdString(), s.error.toStdString());
            EXPECT_FALSE(t.root_found);
            EXPECT_TRUE(t.rows.empty());
        }
    }
    for (const Xml_Shape& s : At_The_Bounds("COBID", body, bound)) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(Write_Test_File(path, s.bytes));
        const Xml_File t = Read_Table_File(path);
        ASSERT_TRUE(t.well_formed) << t.error.toStdString();
        ASSERT_FALSE(t.rows.empty());
        EXPECT_EQ(t.Row(0).Value("PGN"), "1");
        EXPECT_EQ(t.Row(0).Value("Mnemonic"), "a");
    }

    // This file has Table_Read_Row_Limit rows, the last of which holds Xml_Max_Elements - 1 child
    // elements. It reads with all its rows. One row more is refused, and the message shows 16385
    // rows against a limit of 16384, naming only the file.
    ASSERT_TRUE(Write_Test_File(path, "<COBID>" + QByteArray("<row/>").repeated(Table_Read_Row_Limit - 1) + "<row>" +
                                          QByteArray("<e/>").repeated(Xml_Max_Elements - 1) + "</row></COBID>"));
    const Xml_File full = Read_Table_File(path);
    EXPECT_TRUE(full.well_formed) << full.error.toStdString();
    EXPECT_EQ(full.rows.size(), Table_Read_Row_Limit);
    ASSERT_TRUE(Write_Test_File(path, "<COBID>" + QByteArray("<row/>").repeated(Table_Read_Row_Limit + 1) + "</COBID>"));
    const Xml_File over = Read_Table_File(path);
    EXPECT_FALSE(over.well_formed);
    EXPECT_TRUE(over.rows.empty());
    EXPECT_EQ(over.error, QStringLiteral("The file \"RCobDef.xml\" has 16385 rows; a table holds at most 16384"));
}

// The widest row of every table the editors write, every attribute given, is read back whole.
TEST_F(TableFile, WidestRowOfEveryTableIsRead)
{
    std::vector<const Table_Schema*> schemas;
    // Every schema the editors write is collected here, frame tables under both namings.
    for (const Naming n : {Naming::Common, Naming::Variant}) {
        for (const Frame_Table t : {Frame_Table::Receive, Frame_Table::Receive_Vendra, Frame_Table::Transmit,
                                    Frame_Table::Transmit_Daskel, Frame_Table::Transmit_Vendra, Frame_Table::Transmit_Luntar})
            schemas.push_back(&Frame_Table_Schema(t, n));
    }
    for (const CAN_Table t : {CAN_Table::Receive, CAN_Table::Transmit})
        schemas.push_back(&CAN_Table_Schema(t));
    for (const CANopen_Table t : {CANopen_Table::TPDO, CANopen_Table::RPDO, CANopen_Table::Node_Guard, CANopen_Table::SDO_Server_Read,
                                  CANopen_Table::SDO_Server_Write, CANopen_Table::SDO_Client, CANopen_Table::Node_Guard_J1939})
        schemas.push_back(&CANopen_Table_Schema(t));
    for (const Modbus_TCP_Table t : {Modbus_TCP_Table::Write_Request, Modbus_TCP_Table::Read_Request,
                                     Modbus_TCP_Table::Read_Request_DM1, Modbus_TCP_Table::DM1_Alarms})
        schemas.push_back(&Modbus_TCP_Table_Schema(t));
    for (const Modbus_RTU_Table t : {Modbus_RTU_Table::Read_Request, Modbus_RTU_Table::Write_Request})
        schemas.push_back(&Modbus_RTU_Table_Schema(t));
    for (const Map_Table t : {Map_Table::Define_Rec, Map_Table::Define_Trans, Map_Table::RInfoCob, Map_Table::TInfoCob})
        schemas.push_back(&Map_Table_Schema(t));

    const QString path = dir.filePath("t.xml");
    for (const Table_Schema* schema : schemas) {
        SCOPED_TRACE(schema->root.toStdString());
        QStringList values;
        for (int i = 0; i < schema->attributes.size(); ++i)
            values.append(QStringLiteral("v%1").arg(i));
        const Table_Row_Out row = Make_Table_Row(schema->attributes, values);
        // The test writes 250 copies of each schema's widest row, with values v0 to vN, and reads
        // them back by root name. It checks the last row's attributes one by one.
        ASSERT_TRUE(Write_Table_File(path, schema->root, QList<Table_Row_Out>(250, row)).ok);
        const Xml_File in = Read_Table_File_Named(path, schema->root);
        ASSERT_TRUE(in.well_formed) << in.error.toStdString();
        ASSERT_EQ(in.rows.size(), 250);
        for (int i = 0; i < schema->attributes.size(); ++i)
            EXPECT_EQ(in.Row(249).Value(schema->attributes[i]), values[i]);
    }
}
