// Every dialog that loads a project file at its show and writes it on OK, opened on a hand-edited
// file with one typo, on another table's file in its place (where the root is found by name: a
// well-formed file with its root renamed), and on a folder in its place: the box at the show names
// the file and the reader's message, OK asks before it replaces the file (No keeps it byte for
// byte and the window open; Yes writes), and a missing or empty file is created without a
// question. The list editors, with entries but without their frames, name both files and ask too.
#include "editors/canopen/client_sdo_editors.h"
#include "editors/canopen/server_sdo_editors.h"
#include "editors/common/frame_list_editor.h"
#include "editors/common/grid_editor.h"
#include "editors/common/unread_files.h"
#include "editors/j1939/j1939_editors.h"
#include "editors/maps/define_j1939_map.h"
#include "editors/modbus_rtu/modbus_rtu_editors.h"
#include "editors/pargen/UParGen.h"
#include "ground/xml_reader.h"
#include "project/table_file.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "tests/editors/support/list_rows.h"
#include "tests/editors/support/recorded_dialogs.h"
#include "tests/support/pictures.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString Luntar_Rx_Row = QStringLiteral("<row DataPage=\"0\" PGN=\"%1\" ID_DEV=\"3\" MultiFrame=\"N\" StartByte=\"\" NByte=\"\" Delete=\"N\" Mnemonic=\"\"/>");
const QString Vendra_Rx_Row = QStringLiteral("<row DataPage=\"0\" PGN=\"%1\" SourceAddress=\"0\" TransportProtocol=\"N\" StartByte=\"\" NumBytes=\"\" CancelData=\"N\" OnRequest=\"N\" OnReq_Time=\"\" Mnemonic=\"\"/>");

// One dialog kind, with the file it loads and writes.
struct Case {
    const char* name;
    int model;
    std::function<QDialog*()> make;
    Project_File file;                      // the file of the typo
    std::function<QByteArray(int typo)> bytes; // that file, with a typo in a row (0: none)
    int typo_line;                          // the line the reader names for the typo
    QList<std::pair<Project_File, QByteArray>> beside; // files the dialog reads besides (a list
                                                       // editor's frame table first)
    // A well-formed file of another table (or, for the general parameters, a table file) that
    // holds nothing of this one, where the root is not found by name (else null).
    std::function<QByteArray()> foreign = nullptr;
    Unread_Shown shown = Unread_Shown::Nothing;
    // A file of more rows than a table file is read with (list editors only, which all have one),
    // else empty.
    std::function<QByteArray()> too_many = nullptr;
    // Where the dialog finds the file's root by name: {that root, another name} (else empty).
    std::pair<QString, QString> root_renamed = {};
};

// A hand edit (or a copy) that leaves a case's file unreadable.
struct Fault {
    const char* what;
    QByteArray bytes;
    QString error; // the reader's message; empty for the typo: the parser's, naming the typo's line
    bool folder = false; // a folder in the file's place (bytes unused)
};

bool Is_List_Editor(const Case& c) { return bool(c.too_many); }

QString Root_Of(const QByteArray& bytes) { return Read_Xml_Bytes(bytes).root_name; }

// The case's file with one typo; where the root is found by name, also the file as it stands with
// its root renamed (well formed, and nothing of it the dialog's); elsewhere another table's file
// in its place; and a folder in its place.
std::vector<Fault> Faults(const Case& c)
{
    std::vector<Fault> faults{{"one typo", c.bytes(c.typo_line - 1), QString()}};
    if (const auto& [root, other] = c.root_renamed; !root.isEmpty()) {
        QByteArray renamed = c.bytes(0);
        renamed.replace("<" + root.toUtf8() + ">", "<" + other.toUtf8() + ">");
        renamed.replace("</" + root.toUtf8() + ">", "</" + other.toUtf8() + ">");
        faults.push_back({"root renamed", renamed,
                          QStringLiteral("it has no element \"%1\" (its root element is \"%2\")").arg(root, other)});
    }
    if (c.foreign) {
        const QByteArray other = c.foreign();
        const QString error = c.file == Project_File::ParGen
            ? QStringLiteral("it holds no general parameter: not one of its elements is a general parameter of this model "
                             "(its root element is \"%1\")")
            : QStringLiteral("it holds no row of this table: not one of its rows has an attribute of this table "
                             "(its root element is \"%1\")");
        faults.push_back({"another table's file", other, error.arg(Root_Of(other))});
    }
    faults.push_back({"a folder", {}, QStringLiteral("it is a folder, not a file"), true});
    return faults;
}

// Puts the fault in the file's place.
bool Put(const QString& path, const Fault& f)
{
    return f.folder ? QDir().mkpath(path) : Write_Test_File(path, f.bytes);
}

// The file's place as it stands: the bytes of a file, or the mark of a folder.
QByteArray Place(const QString& path)
{
    return QFileInfo(path).isDir() ? QByteArray("<a folder>") : Read_Test_File(path);
}

std::vector<Case> Cases()
{
    const QByteArray vendra_frames = Rows_File("ReceiveNMEA2000", Vendra_Rx_Row, 3, 0);
    const QByteArray luntar_frames = Rows_File("COBID", Luntar_Rx_Row, 3, 0);
    const QString sdo_row = Server_Sdo_Row(QStringLiteral("1"), false);
    const QString map_row = Index_Map_Row(QStringLiteral("1"), false);
    const QString frame_row = QStringLiteral("<row Priority=\"6\" DataPage=\"0\" PGN=\"0xFF0%1\" SA=\"0x10\" Mnemonic=\"\"/>");
    const QString node_row = QStringLiteral("<row NodeID=\"%1\" GuardTime=\"100\" LifeTimeFactor=\"3\" Mnemonic=\"\"/>");
    const QString tx_frame_row = QStringLiteral("<row Priority=\"6\" DataPage=\"0\" PGN=\"%1\" SourceAddress=\"0\"/>");
    const QString tx_map_row = Frame_Map_Row(QStringLiteral("0"), true);
    const QString tx_sdo_row = Server_Sdo_Row(QStringLiteral("1"), true);
    const QByteArray tx_frames = Rows_File("TransmitJ1939", tx_frame_row, 3, 0);
    const auto pelmo_pargen = [](int typo) {
        QByteArray b = "<Par_Gen>\n  <J1939_BAUDRATE>3</J1939_BAUDRATE>\n  <J1939_TIMEOUT>77</J1939_TIMEOUT>\n"
                       "  <MODBUS_SLAVE_IDDEVICE>12</MODBUS_SLAVE_IDDEVICE>\n</Par_Gen><!--SW_VERSION = 1.0-->\n";
        if (typo)
            b.replace("<J1939_TIMEOUT>77</J1939_TIMEOUT>", "<J1939_TIMEOUT>77</J1939_TIMEOUT"); // the end tag's '>' dropped
        return b;
    };
    // Another table's file: its rows share no attribute with the table it stands in for.
    const auto maps = [map_row] { return Rows_File("RInfoCob", map_row, 3, 0); };
    return {
        {"luntar receive grid", MODEL_LUNTAR, [] { return new TFReceiveJ1939; }, Project_File::J1939_Receive,
         [](int typo) { return Rows_File("COBID", Luntar_Rx_Row, 200, typo); }, 102, {}, maps},
        {"vendra receive grid", MODEL_VENDRA, [] { return new TFReceive_J1939_Frame_Vendra; }, Project_File::J1939_Receive,
         [](int typo) { return Rows_File("ReceiveNMEA2000", Vendra_Rx_Row, 200, typo); }, 102, {},
         [sdo_row] { return Rows_File("DefineSDOServerRecJ1939", sdo_row, 3, 0); }},
        {"kalvo read request grid", MODEL_KALVO, [] { return new TFModbusReadReq_Kalvo; }, Project_File::Modbus_Read_Req,
         [](int typo) {
             return Rows_File("ModbusWriteRequest",
                              "<row SlaveID=\"%1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"100\" MaxError=\"3\" Regs_Status_Map=\"[1,2]\" Mnemonic=\"\"/>",
                              200, typo);
         },
         102, {}, maps},
        // The root renamed by hand; the SDO client's file copied over the node-guarding frames;
        // the node-guarding frames' file copied over the SDO client's.
        {"node guarding, its node table", MODEL_VENDRA, [] { return new TFDefine_NodeGuard; }, Project_File::NodeGuard,
         [node_row](int typo) { return Rows_File("Node_Guarding", node_row, 30, typo); }, 16, {}, nullptr, Unread_Shown::Nothing,
         nullptr, {"Node_Guarding", "NodeGuarding"}},
        {"node guarding, its five frames", MODEL_VENDRA, [] { return new TFDefine_NodeGuard; }, Project_File::NodeGuard_J1939,
         [frame_row](int typo) { return Rows_File("NG_J1939_Frames", frame_row, 5, typo); }, 4,
         {{Project_File::NodeGuard, Rows_File("Node_Guarding", node_row, 30, 0)}}, nullptr, Unread_Shown::Nothing, nullptr,
         {"NG_J1939_Frames", "J1939_Frames_SDOClient"}},
        {"sdo client's five frames", MODEL_VENDRA, [] { return new TFDefine_Client_SDO; }, Project_File::SDO_Client,
         [frame_row](int typo) { return Rows_File("J1939_Frames_SDOClient", frame_row, 5, typo); }, 4, {}, nullptr,
         Unread_Shown::Nothing, nullptr, {"J1939_Frames_SDOClient", "NG_J1939_Frames"}},
        {"vendra server sdo read list", MODEL_VENDRA, [] { return new TFDefine_Server_SDO_Read; }, Project_File::SDO_Server_Read,
         [sdo_row](int typo) { return Rows_File("DefineSDOServerRecJ1939", sdo_row, 200, typo); }, 102,
         {{Project_File::J1939_Receive, vendra_frames}}, [] { return Rows_File("ReceiveNMEA2000", Vendra_Rx_Row, 3, 0); },
         Unread_Shown::Nothing, [sdo_row] { return Rows_File("DefineSDOServerRecJ1939", sdo_row, Table_Read_Row_Limit + 1, 0); }},
        {"vendra server sdo write list", MODEL_VENDRA, [] { return new TFDefine_Server_SDO_Write; }, Project_File::SDO_Server_Write,
         [tx_sdo_row](int typo) { return Rows_File("DefineSDOServerTraJ1939", tx_sdo_row, 200, typo); }, 102,
         {{Project_File::J1939_Transmit, tx_frames}}, [tx_map_row] { return Rows_File("DefineTransJ1939", tx_map_row, 3, 0); },
         Unread_Shown::Nothing,
         [tx_sdo_row] { return Rows_File("DefineSDOServerTraJ1939", tx_sdo_row, Table_Read_Row_Limit + 1, 0); }},
        {"luntar receive register map", MODEL_LUNTAR, [] { return new TFDefineRecJ1939; }, Project_File::Define_J1939_Rec,
         [map_row](int typo) { return Rows_File("RInfoCob", map_row, 200, typo); }, 102,
         {{Project_File::J1939_Receive, luntar_frames}}, [] { return Rows_File("COBID", Luntar_Rx_Row, 3, 0); },
         Unread_Shown::Nothing, [map_row] { return Rows_File("RInfoCob", map_row, Table_Read_Row_Limit + 1, 0); }},
        {"pelmo transmit register map", MODEL_PELMO, [] { return new TFDefineTransJ1939; }, Project_File::Define_J1939_Tra,
         [tx_map_row](int typo) { return Rows_File("DefineTransJ1939", tx_map_row, 200, typo); }, 102,
         {{Project_File::J1939_Transmit, tx_frames}}, [tx_sdo_row] { return Rows_File("DefineSDOServerTraJ1939", tx_sdo_row, 3, 0); },
         Unread_Shown::Nothing, [tx_map_row] { return Rows_File("DefineTransJ1939", tx_map_row, Table_Read_Row_Limit + 1, 0); }},
        {"pelmo general parameters", MODEL_PELMO, [] { return new TFParGen; }, Project_File::ParGen, pelmo_pargen, 4, {},
         [] { return Rows_File("COBID", Luntar_Rx_Row, 3, 0); }, Unread_Shown::Defaults},
        // A Pelmo project's general parameters copied into a Luntar project: none of them is Luntar's.
        {"luntar general parameters", MODEL_LUNTAR, [] { return new TFParGen; }, Project_File::ParGen,
         [](int typo) {
             QByteArray b = "<Par_Gen>\n  <Device_Type>0</Device_Type>\n  <BaudRateCAN>3</BaudRateCAN>\n"
                            "  <J1939_Device_ID>12</J1939_Device_ID>\n</Par_Gen><!--SW_VERSION = 3.300-->\n";
             if (typo)
                 b.replace("<BaudRateCAN>3</BaudRateCAN>", "<BaudRateCAN>3</BaudRateCAN"); // the end tag's '>' dropped
             return b;
         },
         4, {}, [pelmo_pargen] { return pelmo_pargen(0); }, Unread_Shown::Defaults},
    };
}

// The reader's message for the file (what follows the file's name in the box).
QString Reader_Error(const QString& path)
{
    return Read_Xml_File(path, Xml_Read_Options{}).error;
}

bool Readable(const QString& path)
{
    const Xml_File x = Read_Xml_File(path, Xml_Read_Options{});
    return x.exists && x.well_formed;
}

class UnreadFiles : public Recorded_Dialog_Test {
protected:
    // A new project folder of the case's model with the files beside; the dialog made.
    std::unique_ptr<QDialog> Open_Project(const Case& c, const QString& folder)
    {
        Open_Project_Folder(c.model, folder, c.beside);
        return std::unique_ptr<QDialog>(c.make());
    }

    // A show that says nothing, and OK that writes the file without a question and closes.
    void Shows_And_Writes_Unasked(QDialog& d, const QString& path)
    {
        Show(d);
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : S(boxes[0].text));
        Press_OK(d, false);
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : S(boxes[0].text));
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(Readable(path));
    }

    // The checks of one case and fault (a failed assertion ends that one only).
    void Asks_Before_Replacing(const Case& c, const Fault& f)
    {
        const auto d = Open_Project(c, QString::fromLatin1(c.name) + " " + f.what);
        const QString path = Project_Path(c.file);
        ASSERT_TRUE(Put(path, f));
        const QByteArray typed = Place(path);
        QString error = f.error;
        if (error.isEmpty()) {
            error = Reader_Error(path);
            ASSERT_TRUE(error.contains(QStringLiteral("line %1,").arg(c.typo_line))) << S(error);
        } else {
            ASSERT_TRUE(f.folder || Readable(path)) << "a well-formed file";
        }

        Show(*d);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
        EXPECT_TRUE(boxes[0].text.contains("\"" + path + "\"")) << S(boxes[0].text);
        EXPECT_TRUE(boxes[0].text.contains(error)) << S(boxes[0].text);
        EXPECT_EQ(S(boxes[0].text), S(Unread_File_Text(path, error, c.shown)));

        Press_OK(*d, false);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
        EXPECT_EQ(S(boxes[0].text), S(Replace_Unread_File_Text(path)));
        EXPECT_EQ(Place(path), typed) << "No keeps the file byte for byte";
        EXPECT_TRUE(d->isVisible()) << "No keeps the window open";
        EXPECT_EQ(d->result(), 0);

        Press_OK(*d, true);
        if (f.folder) {
            // Yes cannot write over a folder: the failure's box, and the window stays.
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
            EXPECT_EQ(boxes[1].kind, Box_Kind::Error);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(Place(path), typed);
            d->reject();
            ASSERT_TRUE(QDir(path).removeRecursively());
            Shows_And_Writes_Unasked(*d, path);
            return;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
        EXPECT_FALSE(d->isVisible()) << "Yes writes and closes";
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_NE(Read_Test_File(path), typed);
        EXPECT_TRUE(Readable(path));

        Shows_And_Writes_Unasked(*d, path);
    }

    // A list editor's entries file (its bytes put at path) with its frame table as the caller left
    // it: the show's one box, an error, names the entries file and holds frames (the frame table's
    // name, with its reader's message where it cannot be read).
    void Shows_Both_Files(QDialog& d, const QString& path, const QByteArray& entries, const QString& frames)
    {
        ASSERT_TRUE(Write_Test_File(path, entries));
        Show(d);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
        EXPECT_TRUE(boxes[0].text.contains("\"" + path + "\"")) << S(boxes[0].text);
        EXPECT_TRUE(boxes[0].text.contains(frames)) << S(boxes[0].text);
    }

    void Mended_File_Asks_No_More(const Case& c, const Fault& f)
    {
        const auto d = Open_Project(c, QString::fromLatin1(c.name) + " " + f.what);
        const QString path = Project_Path(c.file);
        ASSERT_TRUE(Put(path, f));
        Show(*d);
        Press_OK(*d, false);
        ASSERT_EQ(boxes.size(), 1u);
        d->reject();
        if (f.folder) {
            ASSERT_TRUE(QDir(path).removeRecursively());
        }
        ASSERT_TRUE(Write_Test_File(path, c.bytes(0)));
        Shows_And_Writes_Unasked(*d, path);
    }

    void Creates_Missing_File(const Case& c)
    {
        const auto d = Open_Project(c, QString::fromLatin1(c.name));
        const QString path = Project_Path(c.file);
        ASSERT_FALSE(QFile::exists(path));
        Shows_And_Writes_Unasked(*d, path);
    }

    void Keeps_File_Of_Too_Many_Rows(const Case& c)
    {
        const auto d = Open_Project(c, QString::fromLatin1(c.name));
        const QString path = Project_Path(c.file);
        ASSERT_TRUE(Write_Test_File(path, c.too_many()));
        const QByteArray big = Read_Test_File(path);
        Show(*d);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
        EXPECT_EQ(S(boxes[0].text), S(QStringLiteral("The file \"%1\" has %2 rows; a table holds at most %3.\n\n"
                                                     "Nothing of it was loaded, and OK will not replace it.")
                                          .arg(QFileInfo(path).fileName())
                                          .arg(Table_Read_Row_Limit + 1)
                                          .arg(Table_Read_Row_Limit)));
        EXPECT_EQ(S(boxes[0].text), S(Unloaded_Rows_Text(Read_Table_File(path).error)));
        Press_OK(*d, true);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Read_Test_File(path), big);
        d->reject();
    }

};

} // namespace

TEST(UnreadFileTexts, NameTheFileTheReadersMessageWhatIsShownAndWhatOkDoes)
{
    EXPECT_EQ(S(Unread_File_Text("/p/RCobDef.xml", "Expected ''' or '\"', but got '[0-9]'. (line 102, column 15)")),
              "The file \"/p/RCobDef.xml\" cannot be read: Expected ''' or '\"', but got '[0-9]'. (line 102, column 15)\n\n"
              "Nothing of it could be read: this window shows none of it. OK asks before it replaces the file with what the "
              "window shows.");
    EXPECT_EQ(S(Unread_File_Text("/p/ParGen.xml", "Premature end of document. (line 5, column 1)", Unread_Shown::Defaults)),
              "The file \"/p/ParGen.xml\" cannot be read: Premature end of document. (line 5, column 1)\n\n"
              "Nothing of it could be read: this window shows the default values. OK asks before it replaces the file with "
              "what the window shows.");
    EXPECT_EQ(S(Replace_Unread_File_Text("/p/RCobDef.xml")),
              "The file \"/p/RCobDef.xml\" could not be read when this window was opened.\n\n"
              "Replace it with what this window shows? What the file holds now is then lost. No keeps the file as it is "
              "and the window open.");
    EXPECT_EQ(S(Unshown_Entries_Text("/p/RInfoCob.xml", 200, "/p/RCobDef.xml", Frames_Lacking::Missing)),
              "The file \"/p/RInfoCob.xml\" holds 200 entries, but this window shows none of them: the J1939 frame table "
              "\"/p/RCobDef.xml\" is missing.\n\nOK asks before it replaces the file with one without them.");
    EXPECT_EQ(S(Replace_Unshown_Entries_Text("/p/RInfoCob.xml", 1, "/p/RCobDef.xml", Frames_Lacking::Empty)),
              "The file \"/p/RInfoCob.xml\" holds 1 entry that this window does not show: the J1939 frame table "
              "\"/p/RCobDef.xml\" holds no frame.\n\nReplace it with one without them? They are then lost. No keeps the "
              "file as it is and the window open.");
    EXPECT_EQ(S(Unloaded_Rows_Text("The file \"RInfoCob.xml\" has 20000 rows; a table holds at most 16384")),
              "The file \"RInfoCob.xml\" has 20000 rows; a table holds at most 16384.\n\n"
              "Nothing of it was loaded, and OK will not replace it.");
}

// One typo in the file, its root renamed, another table's file or a folder in its place: the box
// at the show names it, OK asks; No keeps the file and the window, Yes writes (over a folder it
// cannot: the failure is said); the next show reads the written file and OK asks no more.
TEST_F(UnreadFiles, OkAsksBeforeItReplacesAFileThatCouldNotBeRead)
{
    int renamed = 0;
    int foreign = 0;
    for (const Case& c : Cases()) {
        for (const Fault& f : Faults(c)) {
            SCOPED_TRACE(std::string(c.name) + ", " + f.what);
            renamed += std::string(f.what) == "root renamed";
            foreign += std::string(f.what) == "another table's file";
            Asks_Before_Replacing(c, f);
        }
    }
    EXPECT_EQ(renamed, 3); // the node table and the two five-frame files
    EXPECT_EQ(foreign, 9); // three grids, four list editors, the general parameters of two models
}

// No, then Cancel, the file mended by hand and the window opened again: it reads the file and OK
// writes without a question.
TEST_F(UnreadFiles, AShowThatReadsTheFileAsksNoMore)
{
    for (const Case& c : Cases()) {
        for (const Fault& f : Faults(c)) {
            SCOPED_TRACE(std::string(c.name) + ", " + f.what);
            Mended_File_Asks_No_More(c, f);
        }
    }
}

// A missing file is no unreadable one: nothing is said at the show, and OK creates it.
TEST_F(UnreadFiles, OkCreatesAMissingFileWithoutAsking)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Creates_Missing_File(c);
    }
}

// A list editor's file of more rows than a table file is read with: the box at the show says
// that nothing of it was loaded and that OK will not replace it, and OK keeps it.
TEST_F(UnreadFiles, ListEditorsSayAtTheShowThatAFileOfTooManyRowsIsKept)
{
    int seen = 0;
    for (const Case& c : Cases()) {
        if (!c.too_many)
            continue;
        ++seen;
        SCOPED_TRACE(c.name);
        Keeps_File_Of_Too_Many_Rows(c);
    }
    EXPECT_EQ(seen, 4);
}

// A list editor whose entries file holds entries while its frame table is missing or holds no
// frame shows none of them: the box at the show names both files, OK asks before it replaces the
// entries file (No keeps it byte for byte and the window open; Yes writes it without them), and
// the next show, with no entry left unshown, asks no more.
TEST_F(UnreadFiles, ListEditorsAskBeforeTheyReplaceEntriesThatTheyCannotShow)
{
    int seen = 0;
    for (const Case& c : Cases()) {
        if (!Is_List_Editor(c))
            continue;
        ++seen;
        for (const Frames_Lacking why : {Frames_Lacking::Missing, Frames_Lacking::Empty}) {
            const bool missing = why == Frames_Lacking::Missing;
            SCOPED_TRACE(std::string(c.name) + (missing ? ", frame table missing" : ", frame table without frames"));
            const auto d = Open_Project(c, QString::fromLatin1(c.name) + (missing ? " no frame table" : " no frames"));
            const auto& [frame_file, frame_bytes] = c.beside.front();
            const QString frames = Project_Path(frame_file);
            if (missing) {
                ASSERT_TRUE(QFile::remove(frames));
            } else {
                ASSERT_TRUE(Write_Test_File(frames, "<" + Root_Of(frame_bytes).toUtf8() + "/>"));
            }
            const QString path = Project_Path(c.file);
            const QByteArray entries = c.bytes(0);
            ASSERT_NO_FATAL_FAILURE(Shows_Both_Files(*d, path, entries, "\"" + frames + "\""));
            EXPECT_EQ(S(boxes[0].text), S(Unshown_Entries_Text(path, 200, frames, why)));

            Press_OK(*d, false);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
            EXPECT_EQ(S(boxes[0].text), S(Replace_Unshown_Entries_Text(path, 200, frames, why)));
            EXPECT_EQ(Read_Test_File(path), entries) << "No keeps the file byte for byte";
            EXPECT_TRUE(d->isVisible()) << "No keeps the window open";

            Press_OK(*d, true);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_FALSE(d->isVisible()) << "Yes writes and closes";
            EXPECT_TRUE(Readable(path));
            EXPECT_EQ(Read_Table_File(path).row_count, 0);
            Shows_And_Writes_Unasked(*d, path);
        }
    }
    EXPECT_EQ(seen, 4);
}

// Without frames, an entries file that is missing or holds no entry loses nothing: it is written
// without a question.
TEST_F(UnreadFiles, ListEditorsWithoutFramesWriteAMissingOrEmptyEntriesFileUnasked)
{
    for (const Case& c : Cases()) {
        if (!Is_List_Editor(c))
            continue;
        for (const bool empty : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (empty ? ", empty entries file" : ", no entries file"));
            const auto d = Open_Project(c, QString::fromLatin1(c.name) + (empty ? " empty" : " none"));
            ASSERT_TRUE(QFile::remove(Project_Path(c.beside.front().first)));
            const QString path = Project_Path(c.file);
            if (empty) {
                ASSERT_TRUE(Write_Test_File(path, "<" + Root_Of(c.bytes(0)).toUtf8() + "/>"));
            }
            Shows_And_Writes_Unasked(*d, path);
        }
    }
}

// A frame table that cannot be read (a typo, a folder in its place): the box at the show names it
// and the entries file, and OK refuses to save (the entries file stays byte for byte).
TEST_F(UnreadFiles, ListEditorsKeepTheEntriesWhileTheFrameTableCannotBeRead)
{
    for (const Case& c : Cases()) {
        if (!Is_List_Editor(c))
            continue;
        for (const bool folder : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (folder ? ", a folder for the frame table" : ", a typo in the frame table"));
            const auto d = Open_Project(c, QString::fromLatin1(c.name) + (folder ? " frame folder" : " frame typo"));
            const QString frames = Project_Path(c.beside.front().first);
            ASSERT_TRUE(QFile::remove(frames));
            ASSERT_TRUE(Put(frames, {"frames", "<TransmitJ1939><row PGN=\"1\"></TransmitJ1939>", {}, folder}));
            const QString error = Read_Table_File(frames).error;
            const QString path = Project_Path(c.file);
            const QByteArray entries = c.bytes(0);
            ASSERT_NO_FATAL_FAILURE(Shows_Both_Files(*d, path, entries, frames + "\n" + error));
            if (folder) {
                EXPECT_EQ(S(error), "it is a folder, not a file");
            }

            Press_OK(*d, true);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(S(boxes[0].text), S(TFrame_List_Editor::Refused_Save_Text()));
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(Read_Test_File(path), entries);
            d->reject();
        }
    }
}

// A file whose rows carry only some of the table's attributes (an older file, a hand edit), or
// whose elements are only partly general parameters, is the dialog's own: nothing is said at the
// show and what it holds is shown. A file without rows (or elements) is an empty table (or the
// defaults), written without a question.
TEST_F(UnreadFiles, RowsWithSomeOfTheAttributesLoadAndAFileWithoutRowsIsEmpty)
{
    const auto grid_row = [](QDialog& d, int row) { return static_cast<TGrid_Editor&>(d).sga->Rows().value(row); };
    const auto entries = [](QDialog& d) {
        auto& e = static_cast<TFrame_List_Editor&>(d);
        e.LB_J1939_Frames->setCurrentRow(0);
        return e.LB_Entries->count();
    };
    struct Partial {
        const char* name; // the case
        QByteArray bytes;
        std::function<void(QDialog&)> check;
    };
    const std::vector<Partial> partial{
        {"luntar receive grid", Rows_File("COBID", "<row PGN=\"%1\" Mnemonic=\"m%1\" Other=\"\"/>", 3, 0),
         [&](QDialog& d) {
             EXPECT_TRUE(grid_row(d, 2).contains("3"));
             EXPECT_TRUE(grid_row(d, 2).contains("m3"));
         }},
        {"kalvo read request grid", Rows_File("ModbusWriteRequest", "<row SlaveID=\"%1\"/>", 3, 0),
         [&](QDialog& d) { EXPECT_TRUE(grid_row(d, 1).contains("2")); }},
        {"luntar receive register map", Rows_File("RInfoCob", "<row Index=\"%1\" NrPdo=\"1\"/>", 3, 0),
         [&](QDialog& d) { EXPECT_EQ(entries(d), 3); }},
        {"vendra server sdo write list", Rows_File("DefineSDOServerTraJ1939", "<row NrPdo=\"1\" Index=\"%1\"/>", 3, 0),
         [&](QDialog& d) { EXPECT_EQ(entries(d), 3); }},
        {"pelmo general parameters", "<Par_Gen><Other>1</Other><J1939_TIMEOUT>77</J1939_TIMEOUT></Par_Gen>",
         [](QDialog& d) { EXPECT_EQ(S(d.findChild<QLineEdit*>(QStringLiteral("E_TO_J1939"))->text()), "77"); }},
    };
    const std::vector<Case> cases = Cases();
    for (const Partial& p : partial) {
        SCOPED_TRACE(p.name);
        const auto c = std::find_if(cases.cbegin(), cases.cend(), [&p](const Case& c) { return std::string(c.name) == p.name; });
        ASSERT_NE(c, cases.cend());
        const auto d = Open_Project(*c, QString::fromLatin1(p.name) + " partial");
        ASSERT_TRUE(Write_Test_File(Project_Path(c->file), p.bytes));
        Show(*d);
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : S(boxes[0].text));
        p.check(*d);
        d->reject();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", no rows");
        const auto d = Open_Project(c, QString::fromLatin1(c.name) + " no rows");
        const QString path = Project_Path(c.file);
        ASSERT_TRUE(Write_Test_File(path, "<" + Root_Of(c.bytes(0)).toUtf8() + "/>"));
        Shows_And_Writes_Unasked(*d, path);
    }
}

// The real boxes: the one at the show, and the question, whose default button is No and which
// Escape answers with No; for a file with a typo, and for a list editor's entries without frames.
TEST_F(UnreadFiles, RealQuestionBoxHasNoAsDefaultAndEscapeAnswersNo)
{
    Set_Message_Hook(nullptr);
    const std::vector<Case> cases = Cases();
    const auto named = [&cases](const char* name) {
        return *std::find_if(cases.cbegin(), cases.cend(), [name](const Case& c) { return std::string(c.name) == name; });
    };
    struct Real {
        const char* what; // and the pictures' names
        Case c;
        bool without_frames; // the list editor's frame table removed; else a typo in the file
    };
    for (const Real& real : {Real{"unread_file", cases.front(), false}, Real{"unshown_entries", named("luntar receive register map"), true}}) {
        SCOPED_TRACE(real.what);
        const QString what = QString::fromLatin1(real.what);
        const Case& c = real.c;
        const auto d = Open_Project(c, QStringLiteral("real ") + what);
        const QString path = Project_Path(c.file);
        QString open_expected;
        QString question_expected;
        if (real.without_frames) {
            const QString frames = Project_Path(c.beside.front().first);
            ASSERT_TRUE(QFile::remove(frames));
            ASSERT_TRUE(Write_Test_File(path, c.bytes(0)));
            open_expected = Unshown_Entries_Text(path, 200, frames, Frames_Lacking::Missing);
            question_expected = Replace_Unshown_Entries_Text(path, 200, frames, Frames_Lacking::Missing);
        } else {
            ASSERT_TRUE(Write_Test_File(path, c.bytes(c.typo_line - 1)));
            open_expected = Unread_File_Text(path, Reader_Error(path));
            question_expected = Replace_Unread_File_Text(path);
        }
        const QByteArray typed = Read_Test_File(path);

        QString open_text;
        ASSERT_NO_FATAL_FAILURE(Show_With_Error_Box(*d, what + QStringLiteral("_open_box"), open_text));
        EXPECT_EQ(S(open_text), S(open_expected));
        Save_Picture(*d, what + QStringLiteral("_window"));

        Expect_OK_Kept_By_No(*d, question_expected, what + QStringLiteral("_question"), path, typed);
        d->reject();
    }
}
