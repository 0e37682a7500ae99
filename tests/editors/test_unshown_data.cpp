// Every grid dialog (of every model its table depends on) and every list editor, opened on a
// well-formed file that holds data the window does not show and OK would not write back:
// another table's file that shares one attribute name with this table (that attribute empty, or
// holding values), rows left out as blank in the table's key, a row after the one where the
// table ends, one row with an attribute the table does not have, and an entry that names no frame.
// The box at the show names the file, how many rows or entries and the first of them; OK asks
// (No keeps the file byte for byte and the window open, Yes writes); the file that OK wrote is
// shown again without a word. A file whose rows lack some of the table's attributes loads them.
#include "editors/canopen/client_sdo_editors.h"
#include "editors/canopen/pdo_editors.h"
#include "editors/canopen/server_sdo_editors.h"
#include "editors/can/can_editors.h"
#include "editors/common/frame_list_editor.h"
#include "editors/common/grid_editor.h"
#include "editors/common/unread_files.h"
#include "editors/j1939/j1939_editors.h"
#include "editors/maps/define_j1939_map.h"
#include "editors/modbus_rtu/modbus_rtu_editors.h"
#include "editors/modbus_tcp/modbus_tcp_editors.h"
#include "ground/model_codes.h"
#include "project/table_file.h"
#include "state/UComon.h"
#include "tests/editors/support/list_rows.h"
#include "tests/editors/support/recorded_dialogs.h"
#include "tests/support/pictures.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QSet>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Why = Unshown_Rows::Why;

Unshown_Rows Expected(int count, int first, Why why, const QString& attribute, const QString& value = QString(), int end_row = -1)
{
    Unshown_Rows u;
    u.count = count;
    u.first = first;
    u.why = why;
    u.attribute = attribute;
    u.value = value;
    u.end_row = end_row;
    return u;
}

// One grid dialog of one model: how to make it, its table and its file.
struct Grid_Kind {
    std::string name;
    int model;
    std::function<TPlexarDialog*()> make;
    std::function<const Grid_Table&(TPlexarDialog&)> table;
    std::function<TPlexarGrid*(TPlexarDialog&)> grid;
    std::function<QString(TPlexarDialog&)> file;
};

// The shape of a grid's table, which is all that its show and its OK go by besides its file.
QString Table_Shape(const Grid_Table& t)
{
    QString columns;
    for (const Grid_Column& c : t.columns)
        columns += QStringLiteral("%1:%2:%3:%4,").arg(c.attribute).arg(int(c.kind)).arg(c.hidden).arg(c.items.join('/'));
    return QStringLiteral("%1|%2|%3|%4|%5|%6").arg(t.root, columns).arg(t.key_column).arg(int(t.end)).arg(t.rows).arg(t.rules.size());
}

// The dialog, for every model of the model table where its table depends on the model of its
// creation; of the models that give it the same table, the first.
template <class Form>
void Add_Editor(std::vector<Grid_Kind>& out, const char* name, bool model_dependent)
{
    const QList<int> models = model_dependent ? QList<int>(All_Models.begin(), All_Models.end()) : QList<int>{MODEL_LUNTAR};
    const int was = Device_Model;
    QSet<QString> shapes;
    for (int model : models) {
        Device_Model = model;
        const Form made;
        const QString shape = Table_Shape(made.Config().table);
        if (shapes.contains(shape))
            continue;
        shapes.insert(shape);
        out.push_back({std::string(name) + " / " + Model_Name(model).toStdString(), model, [] { return new Form; },
                       [](TPlexarDialog& d) -> const Grid_Table& { return static_cast<TGrid_Editor&>(d).Config().table; },
                       [](TPlexarDialog& d) { return static_cast<TGrid_Editor&>(d).sga; },
                       [](TPlexarDialog& d) { return static_cast<TGrid_Editor&>(d).Config().file_path(); }});
    }
    Device_Model = was;
}

// Every grid dialog; those whose table depends on the model of their creation, for every model.
std::vector<Grid_Kind> Grid_Kinds()
{
    std::vector<Grid_Kind> k;
    Add_Editor<TFReceiveJ1939>(k, "FReceiveJ1939", true);
    Add_Editor<TFReceive_J1939_Daskel>(k, "FReceive_J1939_Daskel", true);
    Add_Editor<TFReceive_J1939_Frame_Vendra>(k, "FReceive_J1939_Frame_Vendra", true);
    Add_Editor<TFTransmitJ1939>(k, "FTransmitJ1939", true);
    Add_Editor<TFTransmit_J1939_Daskel>(k, "FTransmit_J1939_Daskel", true);
    Add_Editor<TFTransmit_J1939_Frame_Vendra>(k, "FTransmit_J1939_Frame_Vendra", true);
    Add_Editor<TFTransmit_J1939_Frame_Atmel_Luntar>(k, "FTransmit_J1939_Frame_Atmel_Luntar", true);
    Add_Editor<TFModbusWriteRequest>(k, "FModbusWriteRequest", false);
    Add_Editor<TFModbusReadRequest>(k, "FModbusReadRequest", false);
    Add_Editor<TFModbusReadRequest_DM1_J1939>(k, "FModbusReadRequest_DM1_J1939", false);
    Add_Editor<TFDefineDM1_J1939>(k, "FDefineDM1_J1939", false);
    Add_Editor<TFReceive_CAN_Frames>(k, "FReceive_CAN_Frames", false);
    Add_Editor<TFTransmit_CAN_Frames>(k, "FTransmit_CAN_Frames", false);
    Add_Editor<TFModbusReadReq_Kalvo>(k, "FModbusReadReq_Kalvo", true);
    Add_Editor<TFModbusWriteReq_Kalvo>(k, "FModbusWriteReq_Kalvo", true);
    Add_Editor<TFDefine_TPDO>(k, "FDefine_TPDO", false);
    Add_Editor<TFDefine_RPDO>(k, "FDefine_RPDO", false);
    k.push_back({"FDefine_NodeGuard", MODEL_VENDRA, [] { return new TFDefine_NodeGuard; },
                 [](TPlexarDialog& d) -> const Grid_Table& { return static_cast<TFDefine_NodeGuard&>(d).Table(); },
                 [](TPlexarDialog& d) { return static_cast<TFDefine_NodeGuard&>(d).sga; },
                 [](TPlexarDialog&) { return Project_Path(Project_File::NodeGuard); }});
    return k;
}

// A value of the column that its rules take: an item of a list, "N" for a check box, a number
// of a number range, else a number; the n-th (from 0) of them where the column has several, so
// that rows of their own keys differ.
QString Valid_Value(const Grid_Table& table, int c, int n = 0)
{
    const Grid_Column& col = table.columns[c];
    // Values that rules over several columns, or of their own form, take.
    static const QHash<QString, QString> own = {
        {"IP_Address", "10.0.0.1"}, {"Type", "Holding Register"}, {"Regs_Status_Map", "[1,2]"}, {"Ver_CM", "4"}};
    if (const auto v = own.constFind(col.attribute); v != own.cend() && (col.kind != Cell_Kind::List || col.items.contains(*v)))
        return *v;
    if (col.kind == Cell_Kind::List && !col.items.isEmpty())
        return col.items.at(qMin(n, int(col.items.size()) - 1));
    if (col.kind == Cell_Kind::Check)
        return QStringLiteral("N");
    for (const Grid_Rule& rule : table.rules) {
        for (const Accepted_Value& a : rule.accepts) {
            if (a.col == c + 1 && a.lo <= a.hi)
                return QString::number(qMin(qMax<qint64>(a.lo, 1) + n, a.hi));
        }
    }
    return QString::number(1 + n);
}

// Row n (from 0) of the table with every attribute, that its rules take; extra attributes after
// them.
QString Valid_Row(const Grid_Table& table, int n, const QString& extra = QString())
{
    QString row = QStringLiteral("<row");
    for (int c = 0; c < table.columns.size(); ++c)
        row += QStringLiteral(" %1=\"%2\"").arg(table.columns[c].attribute, Valid_Value(table, c, c == table.key_column - 1 ? n : 0).toHtmlEscaped());
    return row + extra + QStringLiteral("/>");
}

// A text column that is not the key and whose cells are loaded as they stand (the attribute that
// another table's file shares with this one, such as a mnemonic).
QString Shared_Attribute(const Grid_Table& table)
{
    for (int c = table.columns.size() - 1; c >= 0; --c) {
        const Grid_Column& col = table.columns[c];
        if (c != table.key_column - 1 && col.kind == Cell_Kind::Text && !col.load)
            return col.attribute;
    }
    return QString();
}

QByteArray Table_Bytes(const QString& root, const QStringList& rows)
{
    QString text = QStringLiteral("<%1>\n").arg(root);
    for (const QString& r : rows)
        text += QStringLiteral("  ") + r + QLatin1Char('\n');
    return (text + QStringLiteral("</%1><!--SW_VERSION = 1.0-->\n").arg(root)).toUtf8();
}

// A file that holds data the window does not show, and what the box says of it.
struct Unshown_Fault {
    std::string what;
    QByteArray bytes;
    Unshown_Rows unshown;
    int rows_written; // rows of the file that Yes writes
};

std::vector<Unshown_Fault> Grid_Faults(const Grid_Table& table)
{
    const QString key = table.columns[table.key_column - 1].attribute;
    const QString shared = Shared_Attribute(table);
    auto rows = [](int n, const QString& row) {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out << row.arg(i);
        return out;
    };
    // A blank key: empty where only an empty key ends the table, else blanks.
    const QString blank = table.end == Table_End::Stop_At_Empty_Key ? QString() : QStringLiteral(" ");
    std::vector<Unshown_Fault> faults{
        {"another table's file, the shared attribute empty",
         Table_Bytes(table.root, rows(5, QStringLiteral("<row Other_Id=\"%1\" Other_Name=\"n%1\" ") + shared + "=\"\"/>")),
         Expected(5, 0, Why::Foreign_Attribute, "Other_Id"), 0},
        {"another table's file, the shared attribute filled",
         Table_Bytes(table.root, rows(4, QStringLiteral("<row Other_Id=\"%1\" ") + shared + "=\"m%1\"/>")),
         Expected(4, 0, Why::Foreign_Attribute, "Other_Id"), 0},
        {"rows blank in the key", Table_Bytes(table.root, rows(3, "<row " + key + "=\"" + blank + "\" " + shared + "=\"m%1\"/>")),
         Expected(3, 0, Why::Blank_Key, key, blank), 0},
        {"one row with an attribute of another table",
         Table_Bytes(table.root, {Valid_Row(table, 0), Valid_Row(table, 1, QStringLiteral(" Other_Id=\"7\"")), Valid_Row(table, 2)}),
         Expected(1, 1, Why::Foreign_Attribute, "Other_Id"), 3},
    };
    // A row after one whose blank key ends the table (where a blank key ends it).
    if (table.end != Table_End::Skip_Blank_Key) {
        faults.push_back({"a row after the end", Table_Bytes(table.root, {Valid_Row(table, 0), "<row " + key + "=\"\"/>", Valid_Row(table, 1)}),
                          Expected(1, 2, Why::After_End, key, Valid_Value(table, table.key_column - 1, 1), 1), 1});
    }
    return faults;
}

class UnshownData : public Recorded_Dialog_Test {
protected:
    std::string All_Texts() const
    {
        std::string out;
        for (const Box& b : boxes)
            out += S(b.text) + "\n";
        return out;
    }
    // The show's one box names what the window does not show; OK asks, No keeps the file byte
    // for byte and the window; Yes writes (rows_written rows) and closes; the next show of the
    // written file says nothing, and OK writes without a question.
    void Asks_Before_Replacing(QDialog& d, const QString& path, const Unshown_Fault& f, Row_Noun noun,
                               const QString& frame_path = QString())
    {
        ASSERT_TRUE(Write_Test_File(path, f.bytes));
        Show(d);
        ASSERT_EQ(boxes.size(), 1u) << All_Texts();
        EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
        EXPECT_EQ(S(boxes[0].text), S(Unshown_Data_Text(path, f.unshown, noun, frame_path)));

        Press_OK(d, false);
        ASSERT_EQ(boxes.size(), 1u) << All_Texts();
        EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
        EXPECT_EQ(S(boxes[0].text), S(Replace_Unshown_Data_Text(path, f.unshown, noun, frame_path)));
        EXPECT_EQ(Read_Test_File(path), f.bytes) << "No keeps the file byte for byte";
        EXPECT_TRUE(d.isVisible()) << "No keeps the window open";

        Press_OK(d, true);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
        EXPECT_FALSE(d.isVisible()) << "Yes writes and closes";
        const Xml_File written = Read_Table_File(path);
        ASSERT_TRUE(written.well_formed);
        EXPECT_EQ(written.row_count, f.rows_written);

        const QByteArray own = Read_Test_File(path);
        Show(d);
        EXPECT_TRUE(boxes.empty()) << All_Texts();
        Press_OK(d, false);
        EXPECT_TRUE(boxes.empty()) << All_Texts();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(Read_Test_File(path), own);
    }
};

TEST(UnshownDataTexts, NameTheFileHowManyTheFirstAndWhy)
{
    EXPECT_EQ(S(Unshown_Data_Text("/p/RCobDef.xml", Expected(5, 0, Why::Foreign_Attribute, "SlaveID"), Row_Noun::Rows)),
              "The file \"/p/RCobDef.xml\" holds data that this window does not show, in 5 rows: the first is row 1, "
              "which holds a value in \"SlaveID\", an attribute that this table does not have.\n\n"
              "OK asks before it replaces the file with what the window shows.");
    EXPECT_EQ(S(Replace_Unshown_Data_Text("/p/RCobDef.xml", Expected(1, 3, Why::Blank_Key, "PGN"), Row_Noun::Rows)),
              "The file \"/p/RCobDef.xml\" holds data that this window does not show, in 1 row: the first is row 4, "
              "which OK leaves out, as its \"PGN\" is blank.\n\n"
              "Replace it with what this window shows? That data is then lost. No keeps the file as it is and the "
              "window open.");
    EXPECT_EQ(S(Unshown_Data_Text("/p/RCobDef.xml", Expected(2, 5, Why::After_End, "PGN", "0x100", 2), Row_Noun::Rows)),
              "The file \"/p/RCobDef.xml\" holds data that this window does not show, in 2 rows: the first is row 6, "
              "which OK leaves out, as it stands after row 3, whose \"PGN\" is blank and ends the table.\n\n"
              "OK asks before it replaces the file with what the window shows.");
    EXPECT_EQ(S(Replace_Unshown_Data_Text("/p/RInfoCob.xml", Expected(1, 16, Why::No_Frame, "NrPdo", "250"), Row_Noun::Entries,
                                          "/p/RCobDef.xml")),
              "The file \"/p/RInfoCob.xml\" holds data that this window does not show, in 1 entry: the first is row 17, "
              "whose \"NrPdo\" (\"250\") names no frame of the J1939 frame table \"/p/RCobDef.xml\".\n\n"
              "Replace it with what this window shows? That data is then lost. No keeps the file as it is and the "
              "window open.");
}

TEST_F(UnshownData, GridsAskBeforeTheyReplaceDataThatTheyDoNotShow)
{
    int kinds = 0;
    for (const Grid_Kind& k : Grid_Kinds()) {
        SCOPED_TRACE(k.name);
        ++kinds;
        Open_Project_Folder(k.model, QString::fromStdString(k.name).replace('/', '-'), {});
        const std::unique_ptr<TPlexarDialog> d(k.make());
        const Grid_Table& table = k.table(*d);
        ASSERT_FALSE(Shared_Attribute(table).isEmpty());
        const QString path = k.file(*d);
        for (const Unshown_Fault& f : Grid_Faults(table)) {
            SCOPED_TRACE(f.what);
            Asks_Before_Replacing(*d, path, f, Row_Noun::Rows);
        }
    }
    EXPECT_GE(kinds, 18) << "every grid dialog, at least once";
}

// An older file, or a hand edit, whose rows lack some of the table's attributes: its rows load
// without a word. A table whose blank keys are left out shows the rows after one.
TEST_F(UnshownData, GridRowsWithSomeOfTheAttributesLoadWithoutABox)
{
    for (const Grid_Kind& k : Grid_Kinds()) {
        SCOPED_TRACE(k.name);
        Open_Project_Folder(k.model, QString::fromStdString(k.name).replace('/', '-') + " older", {});
        const std::unique_ptr<TPlexarDialog> d(k.make());
        const Grid_Table& table = k.table(*d);
        const QString key = table.columns[table.key_column - 1].attribute;
        const QString value = Valid_Value(table, table.key_column - 1);
        const QString row = "<row " + key + "=\"" + value + "\"/>";
        QStringList rows{row, row, row};
        if (table.end == Table_End::Skip_Blank_Key)
            rows.insert(1, "<row " + key + "=\"\"/>");
        ASSERT_TRUE(Write_Test_File(k.file(*d), Table_Bytes(table.root, rows)));
        Show(*d);
        EXPECT_TRUE(boxes.empty()) << All_Texts();
        TPlexarGrid* grid = k.grid(*d);
        EXPECT_EQ(grid->Cell(table.key_column, 1), value);
        EXPECT_EQ(grid->Cell(table.key_column, int(rows.size())), value);
        d->reject();
    }
}

// One list editor: its file's layout, and its frame table of three frames.
struct List_Kind {
    const char* name;
    int model;
    std::function<TFrame_List_Editor*()> make;
    Project_File file;
    QString root;
    QString row;            // an entry of frame `frame` (%1 its number in the file, %2 the frame)
    QString frame_attribute;
    int first_frame;        // how the file numbers the first frame
    Project_File frames;
    QString shared;         // an attribute that another table's file may have too
};

std::vector<List_Kind> List_Kinds()
{
    const QString frame = QStringLiteral("%2"); // filled in with the entry's frame
    return {
        {"luntar receive register map", MODEL_LUNTAR, [] { return new TFDefineRecJ1939; }, Project_File::Define_J1939_Rec,
         "RInfoCob", Index_Map_Row(frame, false), "NrPdo", 1, Project_File::J1939_Receive, "Index"},
        {"luntar transmit register map", MODEL_LUNTAR, [] { return new TFDefineTransJ1939; }, Project_File::Define_J1939_Tra,
         "TInfoCob", Index_Map_Row(frame, true), "NrPdo", 1, Project_File::J1939_Transmit, "Index"},
        {"pelmo receive register map", MODEL_PELMO, [] { return new TFDefineRecJ1939; }, Project_File::Define_J1939_Rec,
         "DefineRecJ1939", Frame_Map_Row(frame, false), "Num_Frame", 0, Project_File::J1939_Receive, "Byte_HiPart"},
        {"pelmo transmit register map", MODEL_PELMO, [] { return new TFDefineTransJ1939; }, Project_File::Define_J1939_Tra,
         "DefineTransJ1939", Frame_Map_Row(frame, true), "Num_Frame", 0, Project_File::J1939_Transmit, "Byte_HiPart"},
        {"vendra server sdo read list", MODEL_VENDRA, [] { return new TFDefine_Server_SDO_Read; }, Project_File::SDO_Server_Read,
         "DefineSDOServerRecJ1939", Server_Sdo_Row(frame, false), "NrPdo", 1, Project_File::J1939_Receive, "Index"},
        {"vendra server sdo write list", MODEL_VENDRA, [] { return new TFDefine_Server_SDO_Write; }, Project_File::SDO_Server_Write,
         "DefineSDOServerTraJ1939", Server_Sdo_Row(frame, true), "NrPdo", 1, Project_File::J1939_Transmit, "Index"},
    };
}

// A frame table of three frames (their rows' attributes do not matter to the list editors).
QByteArray Three_Frames()
{
    return Table_Bytes("Frames", {"<row PGN=\"0xFF01\"/>", "<row PGN=\"0xFF02\"/>", "<row PGN=\"0xFF03\"/>"});
}

// Entries 1..n, all of the first frame.
QStringList Entries_Of_First_Frame(const List_Kind& k, int n)
{
    QStringList rows;
    for (int i = 1; i <= n; ++i)
        rows << k.row.arg(i).arg(k.first_frame);
    return rows;
}

TEST_F(UnshownData, ListEditorsAskBeforeTheyReplaceEntriesThatTheyDoNotShow)
{
    for (const List_Kind& k : List_Kinds()) {
        SCOPED_TRACE(k.name);
        QStringList one_missing = Entries_Of_First_Frame(k, 200);
        one_missing[16] = k.row.arg(17).arg(250);
        QStringList other_list;
        for (int i = 1; i <= 5; ++i)
            other_list << QStringLiteral("<row Other_Id=\"%1\" %2=\"\"/>").arg(i).arg(k.shared);
        QStringList other_filled;
        for (int i = 1; i <= 4; ++i)
            other_filled << QStringLiteral("<row Other_Id=\"%1\" %2=\"%3\" %4=\"%1\"/>").arg(i).arg(k.frame_attribute).arg(k.first_frame).arg(k.shared);
        QStringList one_foreign = Entries_Of_First_Frame(k, 3);
        one_foreign[2].replace("/>", " Other_Id=\"7\"/>");
        const std::vector<Unshown_Fault> faults{
            {"another table's file, the shared attribute empty", Table_Bytes(k.root, other_list),
             Expected(5, 0, Why::Foreign_Attribute, "Other_Id"), 0},
            {"another table's file, the shared attribute filled", Table_Bytes(k.root, other_filled),
             Expected(4, 0, Why::Foreign_Attribute, "Other_Id"), 4},
            {"an entry naming no frame", Table_Bytes(k.root, one_missing), Expected(1, 16, Why::No_Frame, k.frame_attribute, "250"), 199},
            {"one entry with an attribute of another table", Table_Bytes(k.root, one_foreign),
             Expected(1, 2, Why::Foreign_Attribute, "Other_Id"), 3},
        };
        for (const Unshown_Fault& f : faults) {
            SCOPED_TRACE(f.what);
            Open_Project_Folder(k.model, QString::fromLatin1(k.name) + " " + QString::fromStdString(f.what), {{k.frames, Three_Frames()}});
            const std::unique_ptr<TFrame_List_Editor> d(k.make());
            Asks_Before_Replacing(*d, Project_Path(k.file), f, Row_Noun::Entries, Project_Path(k.frames));
        }
    }
}

// Entries that lack some of the file's attributes (an older file, a hand edit) load without a word.
TEST_F(UnshownData, ListEntriesWithSomeOfTheAttributesLoadWithoutABox)
{
    for (const List_Kind& k : List_Kinds()) {
        SCOPED_TRACE(k.name);
        Open_Project_Folder(k.model, QString::fromLatin1(k.name) + " older", {{k.frames, Three_Frames()}});
        QStringList rows;
        for (int i = 1; i <= 3; ++i)
            rows << QStringLiteral("<row %1=\"%2\" %3=\"%4\"/>").arg(k.frame_attribute).arg(k.first_frame).arg(k.shared).arg(i);
        ASSERT_TRUE(Write_Test_File(Project_Path(k.file), Table_Bytes(k.root, rows)));
        const std::unique_ptr<TFrame_List_Editor> d(k.make());
        Show(*d);
        EXPECT_TRUE(boxes.empty()) << All_Texts();
        d->LB_J1939_Frames->setCurrentRow(0);
        EXPECT_EQ(d->LB_Entries->count(), 3);
        d->reject();
    }
}

// The real boxes, for a copy of the J1939 transmit frames in the raw CAN receive frames' place
// (both tables have a mnemonic): the box at the show, and the question, whose default button is
// No and which Escape and Return answer with No.
TEST_F(UnshownData, RealQuestionBoxHasNoAsDefaultAndEscapeAnswersNo)
{
    Set_Message_Hook(nullptr);
    Open_Project_Folder(MODEL_GARVO, "real", {});
    TFReceive_CAN_Frames d;
    const QString path = Project_Path(Project_File::CAN_Receive);
    const QByteArray copy = Rows_File("TransmitJ1939",
                                      "<row Priority=\"6\" DataPage=\"0\" PGN=\"0xFF0%1\" SourceAddress=\"1\" "
                                      "TransmitionType=\"On Timer\" SendTimer=\"100\" Mnemonic=\"m%1\"/>",
                                      4);
    ASSERT_TRUE(Write_Test_File(path, copy));
    const Unshown_Rows unshown = Expected(4, 0, Why::Foreign_Attribute, "Priority");

    QString open_text;
    ASSERT_NO_FATAL_FAILURE(Show_With_Error_Box(d, QStringLiteral("unshown_data_open_box"), open_text));
    EXPECT_EQ(S(open_text), S(Unshown_Data_Text(path, unshown, Row_Noun::Rows)));
    EXPECT_EQ(d.sga->Cell(d.sga->columnCount() - 1, 1), "m1") << "the shared mnemonic is shown";

    Expect_OK_Kept_By_No(d, Replace_Unshown_Data_Text(path, unshown, Row_Noun::Rows), QStringLiteral("unshown_data_question"),
                         path, copy);
    d.reject();
}

} // namespace
