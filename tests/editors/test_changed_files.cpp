// Every dialog kind that loads a project file at its show and writes it on OK, with the file
// changed on disk by another program while the window is open (rewritten with other rows,
// removed, or created where it was missing): OK asks before it replaces the file, naming it;
// No keeps the newer file byte for byte and the window open; Yes writes what the window shows.
// A file that nobody touched, or that was rewritten with the same bytes, is written without a
// question, and so is a file that the window itself wrote earlier in the same show. A file
// rewritten while OK's question stands is asked about again; a file past the reader's size
// bound is compared without being read; a FIFO in a file's place is a file that cannot be read.
#include "editors/canopen/client_sdo_editors.h"
#include "editors/canopen/server_sdo_editors.h"
#include "editors/common/unread_files.h"
#include "editors/j1939/j1939_editors.h"
#include "editors/maps/define_j1939_map.h"
#include "editors/pargen/UParGen.h"
#include "ground/file_save.h"
#include "ground/xml_reader.h"
#include "state/UComon.h"
#include "tests/editors/support/recorded_dialogs.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Luntar_Rx_Row = QStringLiteral("<row DataPage=\"0\" PGN=\"%1\" ID_DEV=\"3\" MultiFrame=\"N\" StartByte=\"\" NByte=\"\" Delete=\"N\" Mnemonic=\"\"/>");
const QString Vendra_Rx_Row = QStringLiteral("<row DataPage=\"0\" PGN=\"%1\" SourceAddress=\"0\" TransportProtocol=\"N\" StartByte=\"\" NumBytes=\"\" CancelData=\"N\" OnRequest=\"N\" OnReq_Time=\"\" Mnemonic=\"\"/>");
const QString Map_Row = QStringLiteral("<row Index=\"%1\" NrPdo=\"1\" PosComp=\"65538\"/>");
const QString Sdo_Row = QStringLiteral("<row NrPdo=\"1\" Index=\"%1\" SubIndex=\"0\" Dimension=\"0\" B1=\"1\" B2=\"2\" B3=\"3\" B4=\"4\"/>");
const QString Node_Row = QStringLiteral("<row NodeID=\"%1\" GuardTime=\"100\" LifeTimeFactor=\"3\" Mnemonic=\"\"/>");
// The five frames, with the source address that tells the show's file from the newer one.
QString Frame_Row(const char* sa)
{
    return QStringLiteral("<row Priority=\"6\" DataPage=\"0\" PGN=\"0xFF0%1\" SA=\"") + QLatin1String(sa) + QStringLiteral("\" Mnemonic=\"\"/>");
}

QByteArray ParGen_File(const char* timeout, const char* id)
{
    return QByteArray("<Par_Gen>\n  <J1939_BAUDRATE>3</J1939_BAUDRATE>\n  <J1939_TIMEOUT>") + timeout +
           "</J1939_TIMEOUT>\n  <MODBUS_SLAVE_IDDEVICE>" + id + "</MODBUS_SLAVE_IDDEVICE>\n</Par_Gen><!--SW_VERSION = 1.0-->\n";
}

// One dialog kind and the file that another program changes while it is open.
struct Case {
    const char* name;
    int model;
    std::function<QDialog*()> make;
    Project_File file;
    QByteArray shown;          // the file as the show reads it
    QByteArray newer;          // the other program's file: other rows (other values)
    Project_Files_Out beside;  // the other files the dialog reads
};

std::vector<Case> Cases()
{
    const QByteArray node_frames = Rows_File("NG_J1939_Frames", Frame_Row("0x10"), 5);
    const QByteArray nodes = Rows_File("Node_Guarding", Node_Row, 30);
    return {
        {"luntar receive grid", MODEL_LUNTAR, [] { return new TFReceiveJ1939; }, Project_File::J1939_Receive,
         Rows_File("COBID", Luntar_Rx_Row, 200), Rows_File("COBID", Luntar_Rx_Row, 220), {}},
        {"luntar receive register map", MODEL_LUNTAR, [] { return new TFDefineRecJ1939; }, Project_File::Define_J1939_Rec,
         Rows_File("RInfoCob", Map_Row, 20), Rows_File("RInfoCob", Map_Row, 30),
         {{Project_File::J1939_Receive, Rows_File("COBID", Luntar_Rx_Row, 3)}}},
        {"vendra server sdo read list", MODEL_VENDRA, [] { return new TFDefine_Server_SDO_Read; }, Project_File::SDO_Server_Read,
         Rows_File("DefineSDOServerRecJ1939", Sdo_Row, 20), Rows_File("DefineSDOServerRecJ1939", Sdo_Row, 25),
         {{Project_File::J1939_Receive, Rows_File("ReceiveNMEA2000", Vendra_Rx_Row, 3)}}},
        {"general parameters", MODEL_PELMO, [] { return new TFParGen; }, Project_File::ParGen, ParGen_File("77", "12"),
         ParGen_File("88", "13"), {}},
        {"node guarding, its node table", MODEL_VENDRA, [] { return new TFDefine_NodeGuard; }, Project_File::NodeGuard, nodes,
         Rows_File("Node_Guarding", Node_Row, 20), {{Project_File::NodeGuard_J1939, node_frames}}},
        {"node guarding, its five frames", MODEL_VENDRA, [] { return new TFDefine_NodeGuard; }, Project_File::NodeGuard_J1939,
         node_frames, Rows_File("NG_J1939_Frames", Frame_Row("0x20"), 5), {{Project_File::NodeGuard, nodes}}},
        {"sdo client's five frames", MODEL_VENDRA, [] { return new TFDefine_Client_SDO; }, Project_File::SDO_Client,
         Rows_File("J1939_Frames_SDOClient", Frame_Row("0x10"), 5), Rows_File("J1939_Frames_SDOClient", Frame_Row("0x20"), 5), {}},
    };
}

// What another program does to the file between the show and OK.
enum class Change { Rewritten, Removed, Created };
struct Change_Case {
    const char* what;
    Change change;
};
const Change_Case Changes[] = {
    {"rewritten with other rows", Change::Rewritten},
    {"removed", Change::Removed},
    {"created where it was missing", Change::Created},
};

// Fails the second sync of a save from the time it is made (the first save goes through).
struct Second_Save_Fails {
    static inline int calls = 0;
    static int Sync(int fd)
    {
        if (++calls == 2) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    }
    Second_Save_Fails() : old(Set_File_Sync(&Sync)) { calls = 0; }
    ~Second_Save_Fails() { Set_File_Sync(old); }
    Second_Save_Fails(const Second_Save_Fails&) = delete;
    Second_Save_Fails& operator=(const Second_Save_Fails&) = delete;
    File_Sync old;
};

class ChangedFiles : public Recorded_Dialog_Test {
protected:
    // A project folder of the case's model with the files beside and, unless absent, the case's
    // file as the show reads it; the dialog made.
    std::unique_ptr<QDialog> Open_Project(const Case& c, const QString& folder, bool present = true)
    {
        Project_Files_Out files = c.beside;
        if (present)
            files.append({c.file, c.shown});
        Open_Project_Folder(c.model, QString::fromLatin1(c.name) + " " + folder, files);
        return std::unique_ptr<QDialog>(c.make());
    }

    void Expect_No_Box(const char* when)
    {
        EXPECT_TRUE(boxes.empty()) << when << ": " << (boxes.empty() ? "" : S(boxes[0].text));
    }

    // The file that OK writes when nothing touched it between the show and OK: written without a
    // question, and the dialog closed. A second OK of the same show asks nothing either.
    QByteArray Written_Unasked(const Case& c, bool present)
    {
        const auto d = Open_Project(c, present ? "untouched" : "untouched, missing", present);
        const QString path = Project_Path(c.file);
        Show(*d);
        Expect_No_Box("the show");
        Press_OK(*d, false);
        Expect_No_Box("OK");
        EXPECT_EQ(d->result(), QDialog::Accepted);
        const QByteArray written = Read_Test_File(path);
        EXPECT_FALSE(written.isEmpty());
        Press_OK(*d, false);
        Expect_No_Box("a second OK");
        EXPECT_EQ(Read_Test_File(path), written);
        return written;
    }

    // The other program's change; returns the file as it then stands (empty when removed).
    QByteArray Change_File(const Case& c, Change change)
    {
        const QString path = Project_Path(c.file);
        if (change == Change::Removed) {
            EXPECT_TRUE(QFile::remove(path));
            return QByteArray();
        }
        EXPECT_TRUE(Write_Test_File(path, c.newer));
        return c.newer;
    }

    // OK asks once, naming the file and what happened to it, before it replaces the changed
    // file; the question says what No does.
    void Expect_Changed_Question(const QString& path, Change change = Change::Rewritten)
    {
        ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? "" : S(boxes[0].text));
        EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
        EXPECT_TRUE(boxes[0].text.contains("\"" + path + "\"")) << S(boxes[0].text);
        const char* what = change == Change::Removed ? "was removed" : change == Change::Created ? "was created" : "was changed";
        EXPECT_TRUE(boxes[0].text.contains(QLatin1String(what))) << S(boxes[0].text);
        EXPECT_TRUE(boxes[0].text.contains(QLatin1String("No keeps"))) << S(boxes[0].text);
        EXPECT_EQ(S(boxes[0].text), S(change == Change::Removed   ? Replace_Removed_File_Text(path)
                                      : change == Change::Created ? Replace_Created_File_Text(path)
                                                                  : Replace_Changed_File_Text(path)));
    }

    void Asks_Before_Replacing(const Case& c, const Change_Case& k, const QByteArray& window_file)
    {
        const bool present = k.change != Change::Created;
        const auto d = Open_Project(c, QString::fromLatin1(k.what), present);
        const QString path = Project_Path(c.file);
        Show(*d);
        Expect_No_Box("the show");
        const QByteArray newer = Change_File(c, k.change);
        ASSERT_NE(newer, window_file) << "the window shows other rows than the newer file holds";

        Press_OK(*d, false);
        Expect_Changed_Question(path, k.change);
        EXPECT_EQ(QFile::exists(path), k.change != Change::Removed) << "No leaves the file as it is";
        EXPECT_EQ(Read_Test_File(path), newer) << "No keeps the newer file byte for byte";
        EXPECT_TRUE(d->isVisible()) << "No keeps the window open";
        EXPECT_EQ(d->result(), 0);

        Press_OK(*d, true);
        Expect_Changed_Question(path, k.change);
        EXPECT_FALSE(d->isVisible()) << "Yes writes and closes";
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(Read_Test_File(path), window_file) << "Yes writes what the window shows";

        Press_OK(*d, false);
        Expect_No_Box("a second OK after the window's own write");
        EXPECT_EQ(Read_Test_File(path), window_file);
    }

    // Another program that removes the file and writes the bytes it held (a new file of the
    // same content) changes nothing that the window read: OK asks nothing.
    void Same_Bytes_Asks_Nothing(const Case& c, const QByteArray& window_file)
    {
        SCOPED_TRACE("written again with the same bytes");
        const auto d = Open_Project(c, QStringLiteral("same bytes"));
        const QString path = Project_Path(c.file);
        Show(*d);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(Write_Test_File(path, c.shown));
        Press_OK(*d, false);
        Expect_No_Box("OK");
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(Read_Test_File(path), window_file);
    }
};

} // namespace

// Rewritten, removed or created between the show and OK: OK asks, No keeps the newer file and
// the window, Yes writes the window's rows; a second OK after that write asks nothing. A file
// untouched, or written again with the bytes it held, is written without a question.
TEST_F(ChangedFiles, OkAsksBeforeItReplacesAFileChangedSinceTheShow)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const QByteArray shown_written = Written_Unasked(c, true);
        const QByteArray empty_written = Written_Unasked(c, false);
        for (const Change_Case& k : Changes) {
            SCOPED_TRACE(k.what);
            Asks_Before_Replacing(c, k, k.change == Change::Created ? empty_written : shown_written);
        }
        Same_Bytes_Asks_Nothing(c, shown_written);
    }
}

// A file that the show could not read and that another program then changed: one question, the
// one of the changed file (what the file holds now is newer than anything the window met).
TEST_F(ChangedFiles, AFileUnreadAtTheShowAndChangedSinceIsAskedAboutOnceAsChanged)
{
    for (const Case& c : Cases()) {
        for (const Change change : {Change::Rewritten, Change::Removed}) {
            SCOPED_TRACE(std::string(c.name) + (change == Change::Removed ? ", removed" : ", rewritten"));
            const auto d = Open_Project(c, change == Change::Removed ? "unread, removed" : "unread, rewritten", false);
            const QString path = Project_Path(c.file);
            ASSERT_TRUE(Write_Test_File(path, c.shown.left(c.shown.size() / 2))); // a file cut in half
            Show(*d);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
            const QByteArray newer = Change_File(c, change);

            Press_OK(*d, false);
            Expect_Changed_Question(path, change);
            EXPECT_EQ(Read_Test_File(path), newer);
            EXPECT_TRUE(d->isVisible());

            Press_OK(*d, true);
            Expect_Changed_Question(path, change);
            EXPECT_EQ(d->result(), QDialog::Accepted);
            EXPECT_TRUE(QFile::exists(path));
        }
    }
}

// Node guarding writes its node table, then its frames: when the second save fails, the window
// stays open, and its next OK takes the node table that it wrote itself as read (no question);
// a node table that another program changes after that write is asked about.
TEST_F(ChangedFiles, NodeGuardingsOwnFirstWriteCountsAsReadAtTheNextOk)
{
    const std::vector<Case> cases = Cases();
    const Case& c = *std::find_if(cases.begin(), cases.end(), [](const Case& k) { return k.file == Project_File::NodeGuard; });
    for (const bool other_program : {false, true}) {
        SCOPED_TRACE(other_program ? "node table changed after the window's write" : "nothing changed after it");
        const auto d = Open_Project(c, other_program ? "changed after own write" : "own write");
        const QString nodes = Project_Path(Project_File::NodeGuard);
        const QString frames = Project_Path(Project_File::NodeGuard_J1939);
        const QByteArray shown_frames = Read_Test_File(frames);
        Show(*d);
        Expect_No_Box("the show");
        {
            const Second_Save_Fails failing;
            Press_OK(*d, false);
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, Box_Kind::Error) << S(boxes[0].text);
        ASSERT_TRUE(d->isVisible());
        const QByteArray own_nodes = Read_Test_File(nodes);
        ASSERT_NE(own_nodes, c.shown) << "the window wrote its node table";
        ASSERT_EQ(Read_Test_File(frames), shown_frames);

        if (!other_program) {
            Press_OK(*d, false);
            Expect_No_Box("the next OK");
            EXPECT_EQ(d->result(), QDialog::Accepted);
            EXPECT_EQ(Read_Test_File(nodes), own_nodes);
            EXPECT_NE(Read_Test_File(frames), shown_frames);
            continue;
        }
        ASSERT_TRUE(Write_Test_File(nodes, c.newer));
        Press_OK(*d, false);
        Expect_Changed_Question(nodes);
        EXPECT_EQ(Read_Test_File(nodes), c.newer);
        EXPECT_EQ(Read_Test_File(frames), shown_frames) << "No writes neither file";
        EXPECT_TRUE(d->isVisible());
        d->reject();
    }
}

// The real question box, with the text of the question: No is its default button and Escape's
// answer.
TEST_F(ChangedFiles, RealQuestionBoxHasNoAsDefaultAndEscapeAnswersNo)
{
    Set_Message_Hook(nullptr);
    const Case c = Cases().front();
    const auto d = Open_Project(c, QStringLiteral("real"));
    const QString path = Project_Path(c.file);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    ASSERT_TRUE(Write_Test_File(path, c.newer));

    bool asked = false;
    When_Box_Opens(
        [&](QMessageBox& box) {
            Expect_Yes_No_Question(box,
                                   "The file \"" + path + "\" was changed by another program since this window read it.\n\n"
                                   "Replace it with what this window shows? What the file holds now is then lost. "
                                   "No keeps the file as it is and the window open.",
                                   QStringLiteral("changed_file_question"));
            QTest::keyClick(&box, Qt::Key_Escape);
        },
        asked);
    d->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
    EXPECT_TRUE(asked);
    EXPECT_EQ(Read_Test_File(path), c.newer);
    EXPECT_TRUE(d->isVisible());
    d->reject();
}

namespace {

// Bytes this process has read from files (and pipes) so far, as the kernel counts them.
qint64 Bytes_Read_So_Far()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

bool Is_Fifo(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

// Another program rewrites the file while OK's question stands (the question of a changed file,
// or of one the show could not read): after Yes, OK looks again and asks once more, as of a
// changed file; No then keeps that newest file byte for byte and the window open, Yes writes.
TEST_F(ChangedFiles, AFileRewrittenWhileTheQuestionStandsIsAskedAboutAgain)
{
    for (const Case& c : Cases()) {
        for (const bool unread : {false, true}) {
            for (const bool second_yes : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (unread ? ", unread at the show" : ", changed after the show") +
                             (second_yes ? ", then Yes" : ", then No"));
                const auto d = Open_Project(c, QStringLiteral("asked again %1 %2").arg(unread).arg(second_yes));
                const QString path = Project_Path(c.file);
                if (unread) {
                    ASSERT_TRUE(Write_Test_File(path, c.shown.left(c.shown.size() / 2)));
                }
                Show(*d);
                ASSERT_EQ(boxes.size(), unread ? 1u : 0u);
                if (!unread) {
                    ASSERT_TRUE(Write_Test_File(path, c.newer));
                }
                const QByteArray newest = c.newer + "<!-- the other program's latest -->\n";
                boxes.clear();
                Set_Message_Hook([&](Box_Kind kind, const QString& text, const QString&) {
                    boxes.push_back({kind, text});
                    if (boxes.size() == 1) {
                        EXPECT_TRUE(Write_Test_File(path, newest)); // while the question stands
                        return true;
                    }
                    return second_yes;
                });
                d->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
                Record_Message_Boxes(boxes, &answer);
                ASSERT_EQ(boxes.size(), 2u) << S(boxes[0].text);
                EXPECT_EQ(S(boxes[0].text), S(unread ? Replace_Unread_File_Text(path) : Replace_Changed_File_Text(path)));
                EXPECT_EQ(boxes[1].kind, Box_Kind::Question);
                EXPECT_EQ(S(boxes[1].text), S(Replace_Changed_File_Text(path)));
                if (second_yes) {
                    EXPECT_EQ(d->result(), QDialog::Accepted);
                    EXPECT_NE(Read_Test_File(path), newest);
                } else {
                    EXPECT_EQ(Read_Test_File(path), newest) << "No keeps the newest file byte for byte";
                    EXPECT_TRUE(d->isVisible());
                    d->reject();
                }
            }
        }
    }
}

// A file of 2 GiB (sparse) in a grid file's place, past the reader's size bound: the show names
// it and OK asks, and neither reads it (the bytes the process reads stay far below its size).
// Such a file is compared by its size, time of change and identity: one that another program
// grows, or only touches, while the window is open is asked about as changed; and No keeps it.
TEST_F(ChangedFiles, AFileOfTwoGibibytesIsComparedWithoutBeingRead)
{
    const Case c = Cases().front();
    const qint64 size = qint64(2) << 30;
    const QByteArray message = QByteArray("the file has more than ") + QByteArray::number(Xml_Max_File_Size) + " bytes";
    enum class Then { Untouched, Grown, Touched };
    for (const Then then : {Then::Untouched, Then::Grown, Then::Touched}) {
        SCOPED_TRACE(then == Then::Untouched ? "untouched" : then == Then::Grown ? "grown by a byte" : "touched");
        const auto d = Open_Project(c, QStringLiteral("large %1").arg(int(then)), false);
        const QString path = Project_Path(c.file);
        {
            QFile big(path);
            ASSERT_TRUE(big.open(QIODevice::WriteOnly));
            ASSERT_TRUE(big.resize(size)); // no block of it written
        }
        const qint64 before = Bytes_Read_So_Far();
        ASSERT_GE(before, 0);
        Show(*d);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
        EXPECT_TRUE(boxes[0].text.contains("\"" + path + "\"")) << S(boxes[0].text);
        EXPECT_TRUE(boxes[0].text.contains(QLatin1String(message))) << S(boxes[0].text);
        if (then == Then::Grown) {
            QFile big(path);
            ASSERT_TRUE(big.resize(size + 1));
        } else if (then == Then::Touched) {
            const timespec times[2] = {{0, UTIME_OMIT}, {1234567, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        }
        Press_OK(*d, false);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, Box_Kind::Question);
        EXPECT_EQ(S(boxes[0].text), S(then == Then::Untouched ? Replace_Unread_File_Text(path) : Replace_Changed_File_Text(path)));
        EXPECT_LT(Bytes_Read_So_Far() - before, Xml_Max_File_Size) << "the show and OK read the file";
        EXPECT_EQ(QFileInfo(path).size(), then == Then::Grown ? size + 1 : size) << "No keeps the file";
        EXPECT_TRUE(d->isVisible());
        d->reject();
        ASSERT_TRUE(QFile::remove(path));
    }
}

// A FIFO in a file's place, or a link to one, is a file that cannot be read: the show names it
// (and does not wait for a writer), No keeps it, and Yes cannot replace it: the write's error,
// as every dialog words it, and the FIFO stays.
TEST_F(ChangedFiles, AFifoInAFilesPlaceIsNamedAtTheShowAndKept)
{
    for (const Case& c : Cases()) {
        for (const bool link : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (link ? ", a link to a FIFO" : ", a FIFO"));
            const auto d = Open_Project(c, QStringLiteral("fifo %1").arg(link), false);
            const QString path = Project_Path(c.file);
            const QString fifo = link ? dir.filePath(QStringLiteral("fifo of %1 %2").arg(QLatin1String(c.name)).arg(link)) : path;
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
            if (link) {
                ASSERT_TRUE(QFile::link(fifo, path));
            }
            const QString reason = QStringLiteral("it is a FIFO, not a file");

            Show(*d);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].kind, Box_Kind::Error);
            EXPECT_TRUE(boxes[0].text.contains("\"" + path + "\"")) << S(boxes[0].text);
            EXPECT_TRUE(boxes[0].text.contains(reason)) << S(boxes[0].text);

            Press_OK(*d, false);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(S(boxes[0].text), S(Replace_Unread_File_Text(path)));
            EXPECT_TRUE(Is_Fifo(path)) << "No keeps it";
            EXPECT_TRUE(d->isVisible());

            Press_OK(*d, true);
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].kind, Box_Kind::Error);
            EXPECT_EQ(S(boxes[1].text), S(Write_Failed_Message(QFileInfo(path).fileName(), reason)));
            EXPECT_TRUE(Is_Fifo(path));
            EXPECT_EQ(QFileInfo(path).isSymLink(), link);
            EXPECT_TRUE(d->isVisible());
            d->reject();
        }
    }
}
