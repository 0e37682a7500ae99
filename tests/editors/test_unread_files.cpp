// Every dialog that loads a project file at its show and writes it on OK, opened on a hand-edited
// file with one typo (and, where the root is found by name, on a well-formed file with its root
// renamed): the box at the show names the file and the reader's message, OK asks before it
// replaces the file (No keeps it byte for byte and the window open; Yes writes), and a missing
// file is created without a question.
#include "editors/canopen/client_sdo_editors.h"
#include "editors/canopen/server_sdo_editors.h"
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
#include "tests/editors/support/recorded_dialogs.h"
#include "tests/support/pictures.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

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
    QList<std::pair<Project_File, QByteArray>> beside; // files the dialog reads besides
    Unread_Shown shown = Unread_Shown::Nothing;
    // A file of more rows than a table file is read with (list editors only), else empty.
    std::function<QByteArray()> too_many = nullptr;
    // Where the dialog finds the file's root by name: {that root, another name} (else empty).
    std::pair<QString, QString> root_renamed = {};
};

// A hand edit that leaves a case's file unreadable.
struct Fault {
    const char* what;
    QByteArray bytes;
    QString error; // the reader's message; empty for the typo: the parser's, naming the typo's line
};

// The case's file with one typo; where the root is found by name, also the file as it stands with
// its root renamed (well formed, and nothing of it the dialog's).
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
    return faults;
}

std::vector<Case> Cases()
{
    const QByteArray vendra_frames = Rows_File("ReceiveNMEA2000", Vendra_Rx_Row, 3, 0);
    const QByteArray luntar_frames = Rows_File("COBID", Luntar_Rx_Row, 3, 0);
    const QString sdo_row = QStringLiteral("<row NrPdo=\"1\" Index=\"%1\" SubIndex=\"0\" Dimension=\"0\" B1=\"1\" B2=\"2\" B3=\"3\" B4=\"4\"/>");
    const QString map_row = QStringLiteral("<row Index=\"%1\" NrPdo=\"1\" PosComp=\"65538\"/>");
    const QString frame_row = QStringLiteral("<row Priority=\"6\" DataPage=\"0\" PGN=\"0xFF0%1\" SA=\"0x10\" Mnemonic=\"\"/>");
    const QString node_row = QStringLiteral("<row NodeID=\"%1\" GuardTime=\"100\" LifeTimeFactor=\"3\" Mnemonic=\"\"/>");
    return {
        {"luntar receive grid", MODEL_LUNTAR, [] { return new TFReceiveJ1939; }, Project_File::J1939_Receive,
         [](int typo) { return Rows_File("COBID", Luntar_Rx_Row, 200, typo); }, 102, {}},
        {"vendra receive grid", MODEL_VENDRA, [] { return new TFReceive_J1939_Frame_Vendra; }, Project_File::J1939_Receive,
         [](int typo) { return Rows_File("ReceiveNMEA2000", Vendra_Rx_Row, 200, typo); }, 102, {}},
        {"kalvo read request grid", MODEL_KALVO, [] { return new TFModbusReadReq_Kalvo; }, Project_File::Modbus_Read_Req,
         [](int typo) {
             return Rows_File("ModbusWriteRequest",
                              "<row SlaveID=\"%1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"100\" MaxError=\"3\" Regs_Status_Map=\"[1,2]\" Mnemonic=\"\"/>",
                              200, typo);
         },
         102, {}},
        // The root renamed by hand; the SDO client's file copied over the node-guarding frames;
        // the node-guarding frames' file copied over the SDO client's.
        {"node guarding, its node table", MODEL_VENDRA, [] { return new TFDefine_NodeGuard; }, Project_File::NodeGuard,
         [node_row](int typo) { return Rows_File("Node_Guarding", node_row, 30, typo); }, 16, {}, Unread_Shown::Nothing, nullptr,
         {"Node_Guarding", "NodeGuarding"}},
        {"node guarding, its five frames", MODEL_VENDRA, [] { return new TFDefine_NodeGuard; }, Project_File::NodeGuard_J1939,
         [frame_row](int typo) { return Rows_File("NG_J1939_Frames", frame_row, 5, typo); }, 4,
         {{Project_File::NodeGuard, Rows_File("Node_Guarding", node_row, 30, 0)}}, Unread_Shown::Nothing, nullptr,
         {"NG_J1939_Frames", "J1939_Frames_SDOClient"}},
        {"sdo client's five frames", MODEL_VENDRA, [] { return new TFDefine_Client_SDO; }, Project_File::SDO_Client,
         [frame_row](int typo) { return Rows_File("J1939_Frames_SDOClient", frame_row, 5, typo); }, 4, {}, Unread_Shown::Nothing,
         nullptr, {"J1939_Frames_SDOClient", "NG_J1939_Frames"}},
        {"vendra server sdo read list", MODEL_VENDRA, [] { return new TFDefine_Server_SDO_Read; }, Project_File::SDO_Server_Read,
         [sdo_row](int typo) { return Rows_File("DefineSDOServerRecJ1939", sdo_row, 200, typo); }, 102,
         {{Project_File::J1939_Receive, vendra_frames}}, Unread_Shown::Nothing,
         [sdo_row] { return Rows_File("DefineSDOServerRecJ1939", sdo_row, Table_Read_Row_Limit + 1, 0); }},
        {"luntar receive register map", MODEL_LUNTAR, [] { return new TFDefineRecJ1939; }, Project_File::Define_J1939_Rec,
         [map_row](int typo) { return Rows_File("RInfoCob", map_row, 200, typo); }, 102,
         {{Project_File::J1939_Receive, luntar_frames}}, Unread_Shown::Nothing,
         [map_row] { return Rows_File("RInfoCob", map_row, Table_Read_Row_Limit + 1, 0); }},
        {"general parameters", MODEL_PELMO, [] { return new TFParGen; }, Project_File::ParGen,
         [](int typo) {
             QByteArray b = "<Par_Gen>\n  <J1939_BAUDRATE>3</J1939_BAUDRATE>\n  <J1939_TIMEOUT>77</J1939_TIMEOUT>\n"
                            "  <MODBUS_SLAVE_IDDEVICE>12</MODBUS_SLAVE_IDDEVICE>\n</Par_Gen><!--SW_VERSION = 1.0-->\n";
             if (typo)
                 b.replace("<J1939_TIMEOUT>77</J1939_TIMEOUT>", "<J1939_TIMEOUT>77</J1939_TIMEOUT"); // the end tag's '>' dropped
             return b;
         },
         4, {}, Unread_Shown::Defaults},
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
        ASSERT_TRUE(Write_Test_File(path, f.bytes));
        const QByteArray typed = Read_Test_File(path);
        QString error = f.error;
        if (error.isEmpty()) {
            error = Reader_Error(path);
            ASSERT_TRUE(error.contains(QStringLiteral("line %1,").arg(c.typo_line))) << S(error);
        } else {
            ASSERT_TRUE(Readable(path)) << "a well-formed file";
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
        EXPECT_EQ(Read_Test_File(path), typed) << "No keeps the file byte for byte";
        EXPECT_TRUE(d->isVisible()) << "No keeps the window open";
        EXPECT_EQ(d->result(), 0);

        Press_OK(*d, true);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
        EXPECT_FALSE(d->isVisible()) << "Yes writes and closes";
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_NE(Read_Test_File(path), typed);
        EXPECT_TRUE(Readable(path));

        Shows_And_Writes_Unasked(*d, path);
    }

    void Mended_File_Asks_No_More(const Case& c, const Fault& f)
    {
        const auto d = Open_Project(c, QString::fromLatin1(c.name) + " " + f.what);
        const QString path = Project_Path(c.file);
        ASSERT_TRUE(Write_Test_File(path, f.bytes));
        Show(*d);
        Press_OK(*d, false);
        ASSERT_EQ(boxes.size(), 1u);
        d->reject();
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
    EXPECT_EQ(S(Unloaded_Rows_Text("The file \"RInfoCob.xml\" has 20000 rows; a table holds at most 16384")),
              "The file \"RInfoCob.xml\" has 20000 rows; a table holds at most 16384.\n\n"
              "Nothing of it was loaded, and OK will not replace it.");
}

// One typo in the file, or its root renamed: the box at the show names it, OK asks; No keeps the
// file and the window, Yes writes; the next show reads the written file and OK asks no more.
TEST_F(UnreadFiles, OkAsksBeforeItReplacesAFileThatCouldNotBeRead)
{
    int renamed = 0;
    for (const Case& c : Cases()) {
        for (const Fault& f : Faults(c)) {
            SCOPED_TRACE(std::string(c.name) + ", " + f.what);
            renamed += !f.error.isEmpty();
            Asks_Before_Replacing(c, f);
        }
    }
    EXPECT_EQ(renamed, 3); // the node table and the two five-frame files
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
    EXPECT_EQ(seen, 2);
}

// The real boxes: the one at the show, and the question, whose default button is No and which
// Escape answers with No.
TEST_F(UnreadFiles, RealQuestionBoxHasNoAsDefaultAndEscapeAnswersNo)
{
    Set_Message_Hook(nullptr);
    const Case c = Cases().front();
    const auto d = Open_Project(c, QStringLiteral("real"));
    const QString path = Project_Path(c.file);
    ASSERT_TRUE(Write_Test_File(path, c.bytes(c.typo_line - 1)));
    const QByteArray typed = Read_Test_File(path);

    bool opened = false;
    QString open_text;
    When_Box_Opens(
        [&](QMessageBox& box) {
            open_text = box.text();
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            Save_Picture(box, QStringLiteral("unread_file_open_box"));
            box.accept();
        },
        opened);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    QTRY_VERIFY_WITH_TIMEOUT(opened, 5000);
    EXPECT_EQ(S(open_text), S(Unread_File_Text(path, Reader_Error(path))));
    Save_Picture(*d, QStringLiteral("unread_file_empty_grid"));

    bool asked = false;
    When_Box_Opens(
        [&](QMessageBox& box) {
            Expect_Yes_No_Question(box, Replace_Unread_File_Text(path), QStringLiteral("unread_file_question"));
            QTest::keyClick(&box, Qt::Key_Escape);
        },
        asked);
    d->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
    EXPECT_TRUE(asked);
    EXPECT_EQ(Read_Test_File(path), typed);
    EXPECT_TRUE(d->isVisible());

    // Return presses the default button: No again.
    asked = false;
    When_Box_Opens([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, asked);
    d->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
    EXPECT_TRUE(asked);
    EXPECT_EQ(Read_Test_File(path), typed);
    EXPECT_TRUE(d->isVisible());
    d->reject();
}
