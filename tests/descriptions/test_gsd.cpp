// The PROFIBUS GSD file of small Sulvo projects (module lists, computed lengths, banner and
// section layout), the module checks with their limits and messages, and the GSD command with
// its file question, extension rule and overwrite question.
#include "descriptions/UProfibus_GSD.h"
#include "descriptions/description_commands.h"
#include "ground/text_number.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "tests/support/message_recorder.h"
#include "ground/xml_reader.h"
#include "project/table_file.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_shapes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

// Tests the GSD writer, the module checks and the GSD command on small projects built in a
// temporary folder. The fixture's Use writes a general parameters file, a receive table and a
// transmit table into a fresh project folder. Write then runs Write_GSD_File and returns its CRLF
// lines, and Check runs Check_Modules on the same three paths. Command tests drive
// Check_Create_GSD: a save-file hook stands in for the file dialog, and message boxes are recorded
// together with the answer given to questions. Each test calls Use before Write, Check or the
// command, since those read whatever Project_Folder names at that moment.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// One receive table row. Both fields stay text so that padded flags, empty values and non-numbers
// reach the reader exactly as written.
struct Frame {
    QString tp;    // TransportProtocol ("" leaves the attribute out)
    QString bytes; // NumBytes
};

// A project as the fixture's Use takes it.
struct Project {
    const char* module;
    const char* send;
    QList<Frame> rx;
    // Number of transmit rows; -1 writes no transmit file at all, while 0 writes an empty table.
    int tx;
};

// Label for SCOPED_TRACE, e.g. {"1", "0", Frames(3), 2} gives "1/0, 3 receive, 2 transmit"; it is
// only called on projects whose two options are not null.
std::string Describe(const Project& p)
{
    return std::string(p.module) + "/" + p.send + ", " + std::to_string(p.rx.size()) + " receive, " + std::to_string(p.tx) + " transmit";
}

// Each test starts from reset shared state with English texts and the Sulvo model, and message
// boxes are collected in boxes instead of being shown.
class GSD : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before the texts and model are set, so a previous test's project or language cannot
        // leak into this one.
        Reset_Shared_State();
        Build_English_Texts();
        Device_Model = MODEL_SULVO;
        // Boxes land in boxes as (kind, text) pairs; a question is answered with whatever answer
        // holds when it is asked.
        Record_Message_Boxes(boxes, &answer);
    }
    void TearDown() override
    {
        // The hooks are cleared before the state reset so no later test reaches a lambda that
        // captured this fixture's locals.
        Set_Message_Hook(nullptr);
        Set_Save_File_Hook(nullptr);
        Reset_Shared_State();
    }
    // A fresh project: the two options (nullptr: no general parameters file), the receive
    // frames and the number of transmit frames (-1: no table file).
    void Use(const char* module, const char* send, const QList<Frame>& rx, int tx)
    {
        // Each call takes a new numbered subfolder of the temporary dir, so a second Use in one
        // test never sees the first project's files.
        Project_Folder = dir.path() + "/P" + QString::number(++count);
        // Project_Path below is only asked after Set_Files has run on the new Project_Folder.
        Set_Files();
        QMap<QString, QString> files;
        // A null module skips the general parameters file altogether; otherwise both option texts
        // go in verbatim, so " 1" or "0x1" reach the reader untouched.
        if (module)
            files[QFileInfo(Project_Path(Project_File::ParGen)).fileName()] = QString("<Par_Gen><Profi_ID>10</Profi_ID><Profi_Module>%1</Profi_Module>"
                                                               "<Profi_Send_J1939>%2</Profi_Send_J1939></Par_Gen>")
                                                           .arg(module, send);
        QString r = "<ReceiveNMEA2000>";
        for (const Frame& f : rx)
            r += "<row PGN=\"1\"" + (f.tp.isEmpty() ? QString() : " TransportProtocol=\"" + f.tp + "\"") + " NumBytes=\"" + f.bytes + "\"/>";
        // The receive table is written even when rx is empty, so "no receive frames" and "no
        // receive file" are different cases.
        files[QFileInfo(Project_Path(Project_File::J1939_Receive)).fileName()] = r + "</ReceiveNMEA2000><!--SW_VERSION = 1.000-->";
        // tx 0 still writes the table with no rows; only a negative tx leaves the file out.
        if (tx >= 0) {
            QString t = "<TransmitNMEA2000>";
            for (int i = 0; i < tx; ++i)
                t += "<row PGN=\"2\"/>";
            files[QFileInfo(Project_Path(Project_File::J1939_Transmit)).fileName()] = t + "</TransmitNMEA2000>";
        }
        Write_Project_Folder(Project_Folder, files);
    }
    void Use(const Project& p) { Use(p.module, p.send, p.rx, p.tx); }
    // Writes the GSD into the current project folder, expects success and returns the file split
    // into lines.
    QStringList Write()
    {
        const QString path = Project_Folder + "/out.gsd";
        const GSD_Result r = Write_GSD_File(path);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QByteArray bytes = Read_Test_File(path);
        // The file must end with EndSlotDefinition followed by four blank CRLF lines.
        EXPECT_TRUE(bytes.endsWith("EndSlotDefinition\r\n\r\n\r\n\r\n\r\n"));
        // After every CRLF pair is removed no LF may remain, so no line ends with a bare LF.
        EXPECT_FALSE(QByteArray(bytes).replace("\r\n", "").contains('\n'));
        // Read as Latin-1 so that every byte becomes exactly one character.
        QStringList lines = QString::fromLatin1(bytes).split("\r\n");
        // The final CRLF leaves an empty last element after the split; dropping it keeps the four
        // blank lines and nothing more.
        lines.removeLast();
        return lines;
    }
    // The GSD command where the checks pass and the writer refuses: with a new file chosen, one
    // error box with its message and no file; with an existing file chosen, the same box alone
    // (no question whether to replace a file that is not written), the file left as it was.
    void Expect_Command_Refuses(const QString& message)
    {
        // Both rounds pick the same name, which already ends in .gsd, so the path checked
        // afterwards is exactly the one the command would write.
        const QString chosen = Project_Folder + "/dev.gsd";
        Set_Save_File_Hook([chosen](const Save_File_Request&) { return chosen; });
        boxes.clear();
        Check_Create_GSD(nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, Box_Kind::Error);
        EXPECT_EQ(boxes[0].second, message);
        EXPECT_FALSE(QFileInfo::exists(chosen));

        // Second round: a file is already there, so the writer's refusal must come before any
        // overwrite question and must leave the old bytes as they were.
        const QByteArray old = "old\r\nfile";
        ASSERT_TRUE(Write_Test_File(chosen, old));
        boxes.clear();
        Check_Create_GSD(nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, Box_Kind::Error);
        EXPECT_EQ(boxes[0].second, message);
        EXPECT_EQ(Read_Test_File(chosen), old);
        // Removed so a later call on the same project starts again with no file at that path.
        ASSERT_TRUE(QFile::remove(chosen));
    }
    // Runs the checks on the three files of the current project, without any dialog or box.
    GSD_Result Check() { return Check_Modules(Project_Path(Project_File::ParGen), Project_Path(Project_File::J1939_Receive), Project_Path(Project_File::J1939_Transmit)); }
    QTemporaryDir dir;
    int count = 0;
    // Answer given to question boxes; true (Yes) unless a test sets it otherwise.
    bool answer = true;
    std::vector<std::pair<Box_Kind, QString>> boxes;
};

// n identical frames, by default without transport protocol and with 8 bytes, each sized as 8.
QList<Frame> Frames(int n, const Frame& f = {"N", "8"})
{
    return QList<Frame>(n, f);
}

// Keeps the lines that start with prefix, in file order.
QStringList Starting(const QStringList& lines, const QString& prefix)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(prefix))
            out.append(l);
    return out;
}

// The lines of the module list, from the first Module line to the slot list's end.
QStringList Modules(const QStringList& l)
{
    // The loop does not stop at a match, so the last heading line of that title decides the start.
    int from = 0;
    for (int i = 0; i < l.size(); ++i)
        if (l[i].startsWith(";==== Module-Definition-List ="))
            from = i + 2; // after the heading's closing rule
    // The slice runs through EndSlotDefinition itself (to - from + 1 lines).
    const int to = l.indexOf("EndSlotDefinition");
    return l.mid(from, to - from + 1);
}

TEST_F(GSD, ModulePerFrame)
{
    // One module per frame, no send module. The length byte is bytes less one: 8 gives 0x07 and
    // the "Y" frame of 20 gives 0x13. The frames flagged "N" and unflagged count 8 each, and both
    // transmit frames are 8 each.
    Use("1", "0", {{"N", "8"}, {"Y", "20"}, {"", "8"}}, 2);
    const QStringList l = Write();
    EXPECT_EQ(Modules(l), QStringList({
        "",
        "Module=\"DI  (PORT1)    \" 0x42,0x07,0x00,0x01", "1", "EndModule",
        "Module=\"DI  (PORT2)    \" 0x42,0x13,0x00,0x02", "2", "EndModule",
        "Module=\"DI  (PORT3)    \" 0x42,0x07,0x00,0x03", "3", "EndModule",
        "Module=\"DO  (PORT4)    \" 0x82,0x07,0x00,0x04", "4", "EndModule",
        "Module=\"DO  (PORT5)    \" 0x82,0x07,0x00,0x05", "5", "EndModule",
        "", "", "",
        "SlotDefinition",
        "Slot(1) = \"Slot 1\" 1 1", "Slot(2) = \"Slot 2\" 2 2", "Slot(3) = \"Slot 3\" 3 3",
        "Slot(4) = \"Slot 4\" 4 4", "Slot(5) = \"Slot 5\" 5 5",
        "EndSlotDefinition",
    }));
    const int at = l.indexOf("Modular_Station=1");
    ASSERT_GT(at, 0);
    // In 8+20+8 = 36, out 2*8 = 16, data 36+16 = 52. These come right after Modular_Station in
    // this order, followed by the blank line and two keywords.
    EXPECT_EQ(l.mid(at + 1, 9), QStringList({"Max_Module=5", "Modul_Offset=1", "Max_Input_Len=36", "Max_Output_Len=16",
                                             "Max_Data_Len=52", "Max_Diag_Data_Len=18", "", "WD_Base_1ms_supp = 1",
                                             "Publisher_supp = 1"}));
}

TEST_F(GSD, BothOptionsAddTheSendModules)
{
    Use("1", "1", {{"Y", "12"}, {"N", "x"}}, 9); // send bytes (9 + 7) div 8 = 2
    const QStringList l = Write();
    // Order: receive frames, then the input send module of 2 bytes (0x01), then the nine transmit
    // frames, then the output send module. In: 12+8+2 = 22. Out: 9*8+2 = 74.
    EXPECT_EQ(Starting(l, "Module="), QStringList({
        "Module=\"DI  (PORT1)    \" 0x42,0x0B,0x00,0x01",
        "Module=\"DI  (PORT2)    \" 0x42,0x07,0x00,0x02",
        "Module=\"DI  (PORT3)    \" 0x42,0x01,0x00,0x03",
        "Module=\"DO  (PORT4)    \" 0x82,0x07,0x00,0x04",
        "Module=\"DO  (PORT5)    \" 0x82,0x07,0x00,0x05",
        "Module=\"DO  (PORT6)    \" 0x82,0x07,0x00,0x06",
        "Module=\"DO  (PORT7)    \" 0x82,0x07,0x00,0x07",
        "Module=\"DO  (PORT8)    \" 0x82,0x07,0x00,0x08",
        "Module=\"DO  (PORT9)    \" 0x82,0x07,0x00,0x09",
        "Module=\"DO  (PORT10)    \" 0x82,0x07,0x00,0x0A",
        "Module=\"DO  (PORT11)    \" 0x82,0x07,0x00,0x0B",
        "Module=\"DO  (PORT12)    \" 0x82,0x07,0x00,0x0C",
        "Module=\"DO  (PORT13)    \" 0x82,0x01,0x00,0x0D",
    }));
    // Max_Module=13 counts both send modules (2 receive + 9 transmit + 2); the last Max_ line
    // shows User_Prm_Data_Len is written with spaces around '='.
    EXPECT_EQ(Starting(l, "Max_"), QStringList({"Max_Module=13", "Max_Input_Len=22", "Max_Output_Len=74", "Max_Data_Len=96",
                                                "Max_Diag_Data_Len=18", "Max_User_Prm_Data_Len = 12"}));
    // The slot list covers the frame modules only.
    const QStringList slot_lines = Starting(l, "Slot(");
    // 11 slots = 2 receive + 9 transmit, so the two send modules have no slot.
    ASSERT_EQ(slot_lines.size(), 11);
    EXPECT_EQ(slot_lines.last(), "Slot(11) = \"Slot 11\" 11 11");
}

TEST_F(GSD, SixtyFourByteModulesWithoutModulePerFrame)
{
    // Without one module per frame, data is packed into 64-byte modules. In: 17*8 + 2 send bytes =
    // 138 = 64+64+10 (0x3F,0x3F,0x09). Out: 9*8 + 2 = 74 = 64+10.
    Use("0", "1", Frames(17), 9);
    const QStringList l = Write();
    EXPECT_EQ(Starting(l, "Module="), QStringList({
        "Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01",
        "Module=\"DI  (PORT2)    \" 0x42,0x3F,0x00,0x02",
        "Module=\"DI  (PORT3)    \" 0x42,0x09,0x00,0x03",
        "Module=\"DO  (PORT4)    \" 0x82,0x3F,0x00,0x04",
        "Module=\"DO  (PORT5)    \" 0x82,0x09,0x00,0x05",
    }));
    EXPECT_EQ(Starting(l, "Max_").mid(0, 4), QStringList({"Max_Module=5", "Max_Input_Len=138", "Max_Output_Len=74", "Max_Data_Len=212"}));
    EXPECT_EQ(Starting(l, "Slot(").size(), 5);

    // Load_GSD_Data exposes the same sizes the writer printed: send bytes (9+7)/8 = 2, and module
    // counts 3 and 2.
    GSD_Data d;
    ASSERT_TRUE(Load_GSD_Data(d, Project_Path(Project_File::ParGen), Project_Path(Project_File::J1939_Receive), Project_Path(Project_File::J1939_Transmit)).ok);
    EXPECT_EQ(d.send_bytes, 2);
    EXPECT_EQ(d.in_len, 138);
    EXPECT_EQ(d.out_len, 74);
    EXPECT_EQ(d.in_mods, 3);
    EXPECT_EQ(d.out_mods, 2);
}

TEST_F(GSD, MissingTablesAndOptionsGiveNoModules)
{
    Use("1", "0", Frames(3), 2);
    GSD_Data d;
    ASSERT_TRUE(Load_GSD_Data(d, Project_Path(Project_File::ParGen), Project_Path(Project_File::J1939_Receive), Project_Path(Project_File::J1939_Transmit)).ok);
    EXPECT_EQ(d.in_mods, 3);
    // With the receive table gone, loading still succeeds, with no receive frames and no module
    // sizes, while the two transmit frames still give two DO modules in the file.
    QFile::remove(Project_Path(Project_File::J1939_Receive));
    ASSERT_TRUE(Load_GSD_Data(d, Project_Path(Project_File::ParGen), Project_Path(Project_File::J1939_Receive), Project_Path(Project_File::J1939_Transmit)).ok);
    EXPECT_EQ(d.rx, 0);
    EXPECT_TRUE(d.GSD_Module_Sizes.isEmpty());
    const QStringList l = Write();
    EXPECT_TRUE(Starting(l, "Module=\"DI").isEmpty());
    EXPECT_EQ(Starting(l, "Module=\"DO").size(), 2);

    // No options: everything in 64-byte modules; empty project: no module and no slot.
    Use("abc", "", {}, -1);
    const QStringList empty = Write();
    EXPECT_TRUE(Starting(empty, "Module=").isEmpty());
    EXPECT_TRUE(Starting(empty, "Slot(").isEmpty());
    EXPECT_EQ(Starting(empty, "Max_").mid(0, 4), QStringList({"Max_Module=0", "Max_Input_Len=0", "Max_Output_Len=0", "Max_Data_Len=0"}));
    // A text that reads as 1 turns the option on for the sizing.
    Use("0x1", "0", Frames(2), 0);
    EXPECT_EQ(Starting(Write(), "Module=").size(), 2);
    EXPECT_TRUE(Check().ok);
}

TEST_F(GSD, BannerAndSectionLayout)
{
    Use("1", "0", Frames(1), 1);
    const QStringList l = Write();
    EXPECT_EQ(l[0], ";");
    EXPECT_EQ(l[1], ";*********************** J1939 / PROFIBUS Slave - Converter *************************");
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(l[i].size(), 85) << i;
        EXPECT_TRUE(l[i].startsWith(";*") && l[i].endsWith("*")) << i;
    }
    EXPECT_EQ(l[2], ";* ================================================================================ *");
    EXPECT_EQ(l[3], ";*" + QString(82, ' ') + "*");
    EXPECT_TRUE(l[4].startsWith(";* Vendor:   "));
    EXPECT_TRUE(l[5].startsWith(";*" + QString(11, ' ')) && l[5][13] != ' ');
    EXPECT_TRUE(l[8].startsWith(";*" + QString(11, ' ') + "Tel. : "));
    EXPECT_TRUE(l[9].startsWith(";*" + QString(11, ' ') + "FAX. : "));
    EXPECT_TRUE(l[10].startsWith(";*" + QString(11, ' ') + "eMail: "));
    EXPECT_EQ(l[14], ";* Function:       J1939 / PROFIBUS Slave - Converter                               *");
    EXPECT_EQ(l[17], ";* Order Number : HDSulvo-A1                                                        *");
    EXPECT_EQ(l[20], ";" + QString(84, '*'));
    // Two blank lines, #Profibus_DP, two blank lines, then the rule of 85 characters that opens
    // the first section.
    EXPECT_EQ(l.mid(21, 6), QStringList({"", "", "#Profibus_DP", "", "", ";" + QString(84, '=')}));

    struct Heading {
        const char* title;
        int width;
    };
    // Headings in file order with their full line widths; a heading line ends in '=' and has a
    // rule of the same width above and below it.
    const Heading headings[] = {{"Prm-Text-Def-List", 85}, {"Ext-User-Prm-Data-Def-List", 86}, {"General DP Keywords", 86},
                                {"Supported baudrates", 79}, {"Slave specific values", 79}, {"User-Prm-Data", 79},
                                {"Modulstatus", 79}, {"Module-Definition-List", 79}};
    int last = 0;
    for (const Heading& h : headings) {
        int at = -1;
        for (int i = 0; i < l.size(); ++i)
            if (l[i].startsWith(QString(";==== ") + h.title + " ="))
                at = i;
        ASSERT_GT(at, last) << h.title;
        last = at;
        const QString rule = ";" + QString(h.width - 1, '=');
        EXPECT_EQ(l[at - 1], rule) << h.title;
        EXPECT_EQ(l[at + 1], rule) << h.title;
        EXPECT_EQ(l[at].size(), h.width) << h.title;
        EXPECT_TRUE(l[at].endsWith("=")) << h.title;
        EXPECT_EQ(l[at + 2], "") << h.title;
        // A blank line comes before the opening rule and after the closing rule.
        EXPECT_EQ(l[at - 2], "") << h.title;
    }
    // Spot checks inside the sections. The enable/disable text list comes first, PrmText 3 reaches
    // Text(5) = "50", and parameter 5 refers to that list with range 1-5.
    const int prm = l.indexOf("PrmText=1");
    EXPECT_EQ(l.mid(prm, 6), QStringList({"PrmText=1", "Text(0)=\"disable\"", "Text(1)=\"enable\"", "EndPrmText", "", "PrmText  = 2"}));
    EXPECT_EQ(l[l.indexOf("PrmText  = 3") + 5], "Text(5)  = \"50\"");
    const int ext5 = l.indexOf("ExtUserPrmData=5 \"Counter timebase (ms)\"");
    EXPECT_EQ(l.mid(ext5, 4), QStringList({"ExtUserPrmData=5 \"Counter timebase (ms)\"", "Unsigned8 1 1-5", "Prm_Text_Ref=3", "EndExtUserPrmData"}));
    EXPECT_EQ(l[l.indexOf("GSD_Revision = 5") + 2], "Model_Name = \"HDSulvo\"");
    EXPECT_EQ(Starting(l, "Ident_Number = 0x").first().size(), 21);
    EXPECT_EQ(l[l.indexOf("12M_supp = 1") + 2], "MaxTsdr_9.6=15");
    EXPECT_EQ(l[l.indexOf("MaxTsdr_12M=95") - 1], "MaxTsdr_6M=50");
    EXPECT_TRUE(Starting(l, "Slave_Family = 9@").first().endsWith("@HDSulvo"));
    EXPECT_TRUE(Starting(l, "Info_Text=\"").first().endsWith(": J1939 / PROFIBUS Slave - Converter\""));
    EXPECT_EQ(Starting(l, "Unit_Diag_Area = "), QStringList({"Unit_Diag_Area = 24 - 25", "Unit_Diag_Area = 26 - 27"}));
    EXPECT_EQ(Starting(l, "Value(3)= "), QStringList({"Value(3)= \"Slot 1: No module\"", "Value(3)= \"Slot 2: No module\""}));
}

TEST_F(GSD, ModuleChecks)
{
    struct Case {
        const char* name;
        const char* module;
        const char* send;
        QList<Frame> rx;
        int tx;
        std::optional<Text_Id> text; // none: passes
    };
    // Each of these tables differs from a passing one in a single detail: a flag padded as " y ",
    // a flag of "N", or a padded " Y" on a frame that takes the total to 245.
    QList<Frame> big = Frames(2);
    big.append(Frame{" y ", "65"});
    QList<Frame> big_off = Frames(2);
    big_off.append(Frame{"N", "65"});
    QList<Frame> rx245 = Frames(29);
    rx245.append(Frame{"Y", "9"});
    QList<Frame> rx245_untrimmed = Frames(29);
    rx245_untrimmed.append(Frame{" Y", "9"});
    // Byte totals add 8 per frame (the NumBytes value when flagged Y) plus (tx+7)/8 send bytes.
    // Thus 30*8 + 4 = 244 passes, while 29*8 + 9 + 4 = 245 fails, and a " Y" counted as 8 gives
    // 244. Module counts are rx + tx + 2 with both options: 30+30+2 = 62 fails, 29+30+2 = 61
    // passes. A 65-byte module is reported ahead of the count.
    const std::vector<Case> cases = {
        {"no general parameters", nullptr, nullptr, Frames(40), 40, std::nullopt},
        {"both off", "0", "0", Frames(40), 40, std::nullopt},
        {"module of 65 bytes (flag trimmed)", "1", "0", big, 1, T_Error_Is_Not_Possible_To_Create_A_Module_Greater_Of},
        {"65 bytes without transport", "1", "0", big_off, 1, std::nullopt},
        {"64 bytes", "1", "0", {{"Y", "64"}}, 1, std::nullopt},
        {"module size is checked before the count", "1", "1", big + Frames(30), 30, T_Error_Is_Not_Possible_To_Create_A_Module_Greater_Of},
        {"62 modules", "1", "1", Frames(30), 30, T_Error_Is_Not_Possible_To_Create_More_Of_61_Modules},
        {"61 modules", "1", "1", Frames(29), 30, std::nullopt},
        {"62 modules without send", "1", "0", Frames(30), 30, std::nullopt},
        {"244 bytes", "0", "1", Frames(30), 30, std::nullopt},
        {"245 bytes", "0", "1", rx245, 30, T_Error_The_Configuration_Use_More_Of_244_Byte},
        {"untrimmed flag counts 8", "0", "1", rx245_untrimmed, 30, std::nullopt},
        {"no transmit frames: no byte check", "0", "1", Frames(40), 0, std::nullopt},
        {"no transmit file", "0", "1", Frames(40), -1, std::nullopt},
        {"option not exactly 1", " 1", "0x1", big + Frames(60), 30, std::nullopt},
        {"not a number counts 0", "0", "1", QList<Frame>(30, {"Y", "many"}) + Frames(30), 30, std::nullopt},
    };
    // Each case gets a fresh project; the expected error is compared with the English text of its
    // id.
    for (const Case& c : cases) {
        Use(c.module, c.send, c.rx, c.tx);
        const GSD_Result r = Check();
        if (!c.text) {
            EXPECT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
        } else {
            EXPECT_FALSE(r.ok) << c.name;
            EXPECT_EQ(r.error, LT(*c.text)) << c.name;
        }
    }
    EXPECT_EQ(LT(T_Error_Is_Not_Possible_To_Create_More_Of_61_Modules), "Error!! Is not possible to create more of 61 modules. Please, uncheck the \"Module for every J1939 Frame\" option");
    EXPECT_EQ(LT(T_Error_The_Configuration_Use_More_Of_244_Byte), "Error!! The Configuration use more of 244 byte");

    // Through the main window's check: the error box and false.
    Use("1", "1", Frames(30), 30);
    boxes.clear();
    EXPECT_FALSE(Check_Modules_Creation(nullptr));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, Box_Kind::Error);
    EXPECT_EQ(boxes[0].second, LT(T_Error_Is_Not_Possible_To_Create_More_Of_61_Modules));
}

TEST_F(GSD, FileNameRule)
{
    // The own name keeps it only when everything after its first dot is "gsd" in any case.
    // "a.gsd.gsd" and "a.gsd.txt" therefore get another .gsd, while a dot in the folder name
    // counts for nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"/p/a", "/p/a.gsd"}, {"/p/a.gsd", "/p/a.gsd"}, {"/p/a.GSD", "/p/a.GSD"}, {"/p/a.gsd.txt", "/p/a.gsd.txt.gsd"},
        {"/p/a.gsd.gsd", "/p/a.gsd.gsd.gsd"}, {"/p/x.gs", "/p/x.gs.gsd"}, {"/p.gsd/a", "/p.gsd/a.gsd"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(GSD_File_Name(in), QString(out)) << in;
}

TEST_F(GSD, CommandAsksAndWrites)
{
    std::vector<Save_File_Request> asked;
    QString chosen;
    Set_Save_File_Hook([&](const Save_File_Request& r) {
        asked.push_back(r);
        return chosen;
    });
    // Without general parameters: the error, no dialog.
    Use(nullptr, nullptr, Frames(1), 1);
    Check_Create_GSD(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, "Error! Please set the Set Communication Parameter before to create the GSD file");
    EXPECT_TRUE(asked.empty());

    // A failing check: its message, no dialog.
    boxes.clear();
    Use("1", "1", Frames(30), 30);
    Check_Create_GSD(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, LT(T_Error_Is_Not_Possible_To_Create_More_Of_61_Modules));
    EXPECT_TRUE(asked.empty());

    // Cancel.
    boxes.clear();
    // The dialog opens in the project folder with the GSD filter; an empty answer counts as
    // Cancel, with no box and no file.
    Use("1", "0", Frames(2), 1);
    Check_Create_GSD(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].folder, Project_Folder);
    EXPECT_EQ(asked[0].filter, "Generic Station Description (*.gsd)");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(QDir(Project_Folder).entryList({"*.gsd"}).isEmpty());

    // A name without extension gets .gsd; the question is about that name.
    chosen = Project_Folder + "/dev";
    ASSERT_TRUE(Write_Test_File(chosen, "keep"));
    Check_Create_GSD(nullptr);
    EXPECT_TRUE(boxes.empty()); // "dev" exists, "dev.gsd" does not
    EXPECT_EQ(Read_Test_File(chosen), QByteArray("keep"));
    EXPECT_TRUE(Read_Test_File(chosen + ".gsd").contains("Max_Module=3\r\n"));

    // Existing file, answered No: unchanged; Yes: replaced.
    ASSERT_TRUE(Write_Test_File(chosen + ".gsd", "old"));
    // With answer false the overwrite question is the only box and the old file stays; with true
    // the banner replaces it.
    answer = false;
    Check_Create_GSD(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, Box_Kind::Question);
    EXPECT_EQ(boxes[0].second, "File already exists! Do you want to overwrite the file?");
    EXPECT_EQ(Read_Test_File(chosen + ".gsd"), QByteArray("old"));
    answer = true;
    boxes.clear();
    Check_Create_GSD(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(Read_Test_File(chosen + ".gsd").startsWith(";\r\n;***"));

    // A folder that does not exist: the file-creation message.
    boxes.clear();
    // The folder does not exist, so creating the file fails and the message names the path with
    // native separators.
    chosen = Project_Folder + "/missing/dev.gsd";
    Check_Create_GSD(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, Box_Kind::Error);
    EXPECT_TRUE(boxes[0].second.startsWith("Cannot create file \"" + QDir::toNativeSeparators(chosen) + "\". "));
}

} // namespace

namespace {

// A general parameters file that is not well formed ends both the checks and the writer with
// the parser's message (the one a broken table file of the same text gives), and the command
// writes nothing and asks for no file.
TEST_F(GSD, BrokenGeneralParametersStopWithTheParserMessage)
{
    // The text breaks off with elements still open, so the parser rejects it.
    const QByteArray broken = "<Par_Gen><Profi_Module>1</Profi_Module><Profi_Send_J1939>0";
    Use("0", "0", Frames(2), 1);
    // The same broken text as the receive table first, to capture the message its parser gives for
    // it.
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::J1939_Receive), broken));
    const QString path = Project_Folder + "/table.gsd";
    const GSD_Result table = Write_GSD_File(path);
    ASSERT_FALSE(table.ok);
    ASSERT_FALSE(table.error.isEmpty());

    // A fresh project, so the receive table is well formed again and only the general parameters
    // file is broken.
    Use("0", "0", Frames(2), 1);
    ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::ParGen), broken));
    const QString out = Project_Folder + "/out.gsd";
    const GSD_Result w = Write_GSD_File(out);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.error, table.error);
    EXPECT_FALSE(QFileInfo::exists(out));
    const GSD_Result c = Check();
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.error, table.error);

    // The counter proves the save dialog is never opened: the command stops at the parser's
    // message.
    int asked = 0;
    Set_Save_File_Hook([&](const Save_File_Request&) {
        ++asked;
        return out;
    });
    boxes.clear();
    Check_Create_GSD(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, table.error);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFileInfo::exists(out));
}

// One module per frame: a DP length byte holds 1 to 64 bytes (its low six bits are the length
// less one), so a frame of another length is refused by the writer, naming the frame, whatever
// text turned the option on; the checks look only at an option of exactly "1".
TEST_F(GSD, ModuleLengthMustFitItsConfigurationByte)
{
    struct Case {
        QString module; // Profi_Module
        QString bytes;
        QString config; // module line of the second frame; empty: refused
    };
    // The second frame is flagged Y with the given bytes. "1" and "01" both make one module per
    // frame, so 1 byte gives 0x00 and 64 gives 0x3F. 65, 256, 100, 0 and an empty value are
    // refused, as is "0x1".
    const std::vector<Case> cases = {
        {"1", "1", "0x42,0x00,0x00,0x02"},
        {"1", "64", "0x42,0x3F,0x00,0x02"},
        {"01", "64", "0x42,0x3F,0x00,0x02"},
        {"1", "65", ""},
        {"1", "256", ""},
        {"01", "100", ""},
        {"0x1", "100", ""},
        {"1", "0", ""},
        {"1", "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.module + " " + k.bytes).toStdString());
        // The first frame of 8 bytes makes the refused frame number 2 in the message.
        Use(k.module.toLatin1().constData(), "0", {{"N", "8"}, {"Y", k.bytes}}, 1);
        const QString path = Project_Folder + "/out.gsd";
        const GSD_Result r = Write_GSD_File(path);
        if (k.config.isEmpty()) {
            EXPECT_FALSE(r.ok);
            // The count in the message is the number read from the text, with 0 for an empty one,
            // matching Str_To_Int_Def's default.
            EXPECT_EQ(r.error, QString("The J1939 receive frame 2 has %1 data bytes: its module can hold 1 to 64 bytes. "
                                       "The GSD file was not written.")
                                   .arg(Str_To_Int_Def(k.bytes, 0)));
            EXPECT_FALSE(QFileInfo::exists(path));
        } else {
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_TRUE(Read_Test_File(path).contains("Module=\"DI  (PORT2)    \" " + k.config.toLatin1() + "\r\n"));
        }
    }
    // Without one module per frame the data is cut into modules of 64 bytes.
    Use("0", "0", {{"Y", "300"}}, 0);
    EXPECT_TRUE(Write_GSD_File(Project_Folder + "/out.gsd").ok);

    // The send bits of more than 512 transmit frames take more than 64 bytes.
    Use("1", "1", Frames(1), 513);
    const GSD_Result send = Write_GSD_File(Project_Folder + "/out.gsd");
    EXPECT_FALSE(send.ok);
    EXPECT_EQ(send.error, "The send bits of the 513 J1939 transmit frames take 65 bytes: their module can hold 1 to 64 bytes. "
                          "The GSD file was not written.");
    EXPECT_FALSE(QFileInfo::exists(Project_Folder + "/out.gsd"));
    // 512 take 64 bytes, but with one module per frame they make more modules than their
    // numbers' byte counts.
    Use("1", "1", Frames(1), 512);
    const GSD_Result count = Write_GSD_File(Project_Folder + "/out.gsd");
    EXPECT_FALSE(count.ok);
    EXPECT_EQ(count.error, "The GSD file would have 515 modules: a module's number is one configuration byte, so there can be at most "
                           "255 modules. The GSD file was not written.");
    EXPECT_FALSE(QFileInfo::exists(Project_Folder + "/out.gsd"));

    // Through the command: "01" passes the checks, the writer's message in an error box, no file.
    Use("01", "0", {{"N", "8"}, {"Y", "100"}}, 1);
    Expect_Command_Refuses("The J1939 receive frame 2 has 100 data bytes: its module can hold 1 to 64 bytes. "
                           "The GSD file was not written.");
    Use("01", "1", Frames(1), 513);
    Expect_Command_Refuses("The send bits of the 513 J1939 transmit frames take 65 bytes: their module can hold 1 to 64 bytes. "
                           "The GSD file was not written.");
}

// Both options on without a transmit frame: no send bits, so no send module; Max_Module counts
// the modules written and their numbers run over them.
TEST_F(GSD, NoSendModuleWithoutTransmitFrames)
{
    // tx 0 (empty table) and -1 (no file) must give the same file.
    for (const int tx : {0, -1}) {
        SCOPED_TRACE(tx);
        Use("1", "1", {{"N", "8"}, {"Y", "20"}}, tx);
        const QStringList l = Write();
        const QStringList modules = Modules(l);
        // Two frame modules, numbered 1 and 2, with no send module between or after them.
        EXPECT_EQ(modules.mid(1, 6), QStringList({"Module=\"DI  (PORT1)    \" 0x42,0x07,0x00,0x01", "1", "EndModule",
                                                  "Module=\"DI  (PORT2)    \" 0x42,0x13,0x00,0x02", "2", "EndModule"}));
        EXPECT_EQ(modules.mid(7, 4), QStringList({"", "", "", "SlotDefinition"}));
        EXPECT_EQ(Starting(l, "Slot("), QStringList({"Slot(1) = \"Slot 1\" 1 1", "Slot(2) = \"Slot 2\" 2 2"}));
        // In 8+20 = 28, with no output at all.
        EXPECT_EQ(Starting(l, "Max_").mid(0, 4), QStringList({"Max_Module=2", "Max_Input_Len=28", "Max_Output_Len=0", "Max_Data_Len=28"}));
    }
}

// Over a table of projects: every configuration byte of every module line is a byte of two
// hexadecimal digits, the length byte holds 1 to 64 bytes, the modules are numbered from 1 in
// order, and Max_Module is their number.
TEST_F(GSD, EveryConfigurationByteIsAByte)
{
    // Flags in several spellings and lengths from 1 to 64, including a lowercase "y" and a
    // non-number with no flag.
    QList<Frame> mixed = {{"Y", "64"}, {"N", "8"}, {"Y", "1"}, {"y", "33"}, {"", "x"}};
    const std::vector<Project> cases = {
        {"1", "1", Frames(3), 0},  {"1", "1", mixed, 0},   {"1", "1", {}, 0},      {"1", "1", {}, -1},
        {"1", "1", mixed, 1},      {"1", "1", Frames(29), 30}, {"1", "0", mixed, 7}, {"1", "0", {}, 0},
        {"0", "1", Frames(17), 9}, {"0", "1", {}, 0},      {"0", "1", {}, 1},      {"0", "0", mixed, 30},
        {"0", "0", {}, 0},         {"0x1", "01", mixed, 0}, {"01", "1", Frames(2), 8},
    };
    const QRegularExpression line("^Module=\"D([IO])  \\(PORT(\\d+)\\)    \" (.*)$");
    const QRegularExpression byte("^0x[0-9A-F]{2}$");
    for (const Project& c : cases) {
        Use(c);
        const QStringList l = Write();
        const QStringList modules = Starting(l, "Module=");
        SCOPED_TRACE(Describe(c));
        EXPECT_EQ(Starting(l, "Max_Module="), QStringList({"Max_Module=" + QString::number(modules.size())}));
        for (int n = 1; n <= modules.size(); ++n) {
            const QRegularExpressionMatch m = line.match(modules[n - 1]);
            ASSERT_TRUE(m.hasMatch()) << modules[n - 1].toStdString();
            EXPECT_EQ(m.captured(2).toInt(), n);
            const QStringList bytes = m.captured(3).split(',');
            ASSERT_EQ(bytes.size(), 4) << modules[n - 1].toStdString();
            for (const QString& b : bytes)
                EXPECT_TRUE(byte.match(b).hasMatch()) << modules[n - 1].toStdString();
            EXPECT_EQ(bytes[0], m.captured(1) == "I" ? "0x42" : "0x82");
            // The length byte is at most 0x3F, i.e. 64 bytes.
            EXPECT_LE(bytes[1].mid(2).toInt(nullptr, 16), 0x3F) << modules[n - 1].toStdString();
            EXPECT_EQ(bytes[2], "0x00");
            // The last byte is the module's number, equal to its place in the list.
            EXPECT_EQ(bytes[3].mid(2).toInt(nullptr, 16), n);
        }
    }
}

// A module's number is its last configuration byte: a module list of 255 modules is written,
// one of more is refused naming their number, whichever option makes the modules, and no file
// is written (an existing one is left as it was).
TEST_F(GSD, ModuleNumbersMustFitTheirConfigurationByte)
{
    struct Case {
        Project project;
        int modules;
    };
    // Counts are frames + transmit frames (+2 send modules with both options), or 64-byte chunks
    // with the option off: 252+1+2 = 255 passes and 253+1+2 = 256 is refused.
    const std::vector<Case> cases = {
        {{"1", "0", Frames(255), 0}, 255},
        {{"1", "0", Frames(256), 0}, 256},
        {{"1", "0", Frames(300), 0}, 300}, // a module number 0x12C
        {{"1", "0", Frames(200), 55}, 255},
        {{"1", "0", Frames(200), 56}, 256},
        {{"1", "1", Frames(252), 1}, 255},
        {{"1", "1", Frames(253), 1}, 256},
        {{"01", "0", Frames(256), -1}, 256},
        {{"0", "0", Frames(255, {"Y", "64"}), 0}, 255},
        {{"0", "0", Frames(256, {"Y", "64"}), 0}, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.project));
        Use(c.project);
        const QString path = Project_Folder + "/out.gsd";
        // Every passing case reaches exactly 255, so the last module's number byte is 0xFF and
        // Max_Module is 255.
        if (c.modules <= 255) {
            const QStringList l = Write();
            const QStringList modules = Starting(l, "Module=");
            ASSERT_EQ(modules.size(), c.modules);
            EXPECT_TRUE(modules.last().endsWith(",0x00,0xFF")) << modules.last().toStdString();
            EXPECT_EQ(Starting(l, "Max_Module="), QStringList({"Max_Module=255"}));
            continue;
        }
        const QString message = QString("The GSD file would have %1 modules: a module's number is one configuration byte, "
                                        "so there can be at most 255 modules. The GSD file was not written.")
                                    .arg(c.modules);
        const GSD_Result r = Write_GSD_File(path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, message);
        EXPECT_FALSE(QFileInfo::exists(path));
        // A second run over an existing file must give the same message and leave the file
        // unchanged.
        ASSERT_TRUE(Write_Test_File(path, "old"));
        EXPECT_EQ(Write_GSD_File(path).error, message);
        EXPECT_EQ(Read_Test_File(path), QByteArray("old"));
    }

    // Through the command: the checks pass (one module per frame without send bits), the
    // writer's message in an error box, no file.
    Use("1", "0", Frames(256), 0);
    Expect_Command_Refuses("The GSD file would have 256 modules: a module's number is one configuration byte, so there can be at "
                           "most 255 modules. The GSD file was not written.");
}

TEST_F(GSD, FileNameRuleLooksAtTheNameOnly)
{
    // Folders with .gsd in their name never change the result; "/.gsd" already has a gsd suffix.
    const std::pair<const char*, const char*> cases[] = {
        {"/p.gsd/a.gsd", "/p.gsd/a.gsd"}, {"/p.GSD/x.Gsd", "/p.GSD/x.Gsd"}, {"/p.gsd/a", "/p.gsd/a.gsd"},
        {"/p.gsd/a.gsd.txt", "/p.gsd/a.gsd.txt.gsd"}, {"/.gsd", "/.gsd"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(GSD_File_Name(in), QString(out)) << in;
}

} // namespace

namespace {

// A general parameters file or a frame file past a bound of the reader ends the checks and the
// writer with the bound's message, and nothing is written.
TEST_F(GSD, FilesPastTheReadersBoundsStopWithTheirMessage)
{
    // For each file: its root element, one body element repeated by the shapes, and the element
    // bound the shapes go past.
    struct Target {
        Project_File file;
        QByteArray root, body;
        int element_bound;
    } targets[] = {
        {Project_File::ParGen, "Par_Gen", "<Profi_Module>1</Profi_Module><Profi_Send_J1939>1</Profi_Send_J1939>\n", Xml_Max_Elements},
        {Project_File::J1939_Receive, "ReceiveNMEA2000", "<row PGN=\"1\" NumBytes=\"8\"/>\n", Table_Read_Row_Limit + Xml_Max_Elements},
    };
    for (const Target& t : targets) {
        // Each shape comes with its bytes and the message the reader gives for them; the writer
        // and the checks must both pass that message on.
        for (const Xml_Shape& s : Past_The_Bounds(t.root, t.body, t.element_bound)) {
            SCOPED_TRACE(t.root.toStdString() + ": " + s.what);
            Use("1", "1", Frames(2), 1);
            // Only the target file is replaced; the project's other files stay well formed.
            ASSERT_TRUE(Write_Test_File(Project_Path(t.file), s.bytes));
            const QString out = Project_Folder + "/out.gsd";
            const GSD_Result w = Write_GSD_File(out);
            EXPECT_FALSE(w.ok);
            EXPECT_EQ(w.error.toStdString(), s.error.toStdString());
            EXPECT_FALSE(QFileInfo::exists(out));
            const GSD_Result c = Check();
            EXPECT_FALSE(c.ok);
            EXPECT_EQ(c.error.toStdString(), s.error.toStdString());
        }
    }
}

} // namespace
