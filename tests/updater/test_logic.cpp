// The updater's command line, read-back file names and file comparison.
#include "updater/Unit1.h"
#include "updater/update_logic.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Builds the nine arguments the updater takes: port, the six operation words in the order FW FR PW
// PR PG LP, then the firmware image and the bank folder, so each case varies only the six words.
QStringList Nine(const char* fw, const char* fr, const char* pw, const char* pr, const char* pg, const char* lp)
{
    return {"/dev/ttyUSB0", fw, fr, pw, pr, pg, lp, "/m/simLuntar.sim", "/p/bin/"};
}
} // namespace

TEST(CommandLine, FlagsAndImplications)
{
    // Each row gives the arguments and the six flags Parse_Command_Line must return once its
    // implications are applied, e.g. PW without PG and LP clears PW, and then PR falls too.
    struct Case {
        QStringList args;
        bool fw, fr, pw, pr, pg, lp;
    } cases[] = {
        {Nine("FW", "FR", "PW", "PR", "PG", "LP"), true, true, true, true, true, true},
        {Nine("fw", "fr", "pw", "pr", "pg", "lp"), true, true, true, true, true, true}, // upper-cased
        {Nine("NO", "NO", "NO", "NO", "PG", "LP"), false, false, false, false, true, true},
        {Nine("NO", "NO", "PW", "NO", "NO", "NO"), false, false, false, false, false, false}, // PW needs PG or LP
        {Nine("NO", "FR", "NO", "NO", "PG", "LP"), false, false, false, false, true, true},   // FR needs FW
        {Nine("FW", "NO", "NO", "PR", "PG", "LP"), true, false, false, false, true, true},    // PR needs PW
        {Nine("NO", "NO", "PW", "PR", "NO", "NO"), false, false, false, false, false, false}, // PR falls with PW
        {Nine("FW ", "FR", "PW", "PR", "PG", "LP"), false, false, true, true, true, true},    // exact words only
        {{"/dev/ttyUSB0", "FW"}, true, false, false, false, false, false},                     // missing = empty
    };
    // Every flag is checked on its own, with the joined arguments as the message so the failing
    // row can be told apart.
    for (const Case& c : cases) {
        const Serial_Update_Command_Line l = Parse_Command_Line(c.args);
        const QString name = c.args.join(u' ');
        EXPECT_EQ(l.FW, c.fw) << qPrintable(name);
        EXPECT_EQ(l.FR, c.fr) << qPrintable(name);
        EXPECT_EQ(l.PW, c.pw) << qPrintable(name);
        EXPECT_EQ(l.PR, c.pr) << qPrintable(name);
        EXPECT_EQ(l.PG, c.pg) << qPrintable(name);
        EXPECT_EQ(l.LP, c.lp) << qPrintable(name);
    }
    // The positional fields: first argument is the port, eighth the firmware image, ninth the bank
    // folder; an empty list gives an empty port instead of failing.
    const Serial_Update_Command_Line l = Parse_Command_Line(Nine("FW", "FR", "PW", "PR", "PG", "LP"));
    EXPECT_EQ(l.Port, "/dev/ttyUSB0");
    EXPECT_EQ(l.Firmware, "/m/simLuntar.sim");
    EXPECT_EQ(l.Bank_Folder, "/p/bin/");
    EXPECT_TRUE(Parse_Command_Line({}).Port.isEmpty());
}

TEST(CommandLine, SplittingKeepsQuotedBlanksAndBackslashes)
{
    // Quotes group blanks and are dropped, backslashes stay literal even before a closing quote,
    // quoted pieces inside a word join it ("a\"b c\"d" gives "ab cd"), an empty pair of quotes
    // yields an empty argument, and blank-only text yields none.
    struct Case {
        QString text;
        QStringList want;
    } cases[] = {
        {R"(\\.\COM3 FW FR PW PR PG LP "C:\P F\MASTER\simLuntar.sim" "C:\P F\PROJECTS\a b\bin\")",
         {R"(\\.\COM3)", "FW", "FR", "PW", "PR", "PG", "LP", R"(C:\P F\MASTER\simLuntar.sim)", R"(C:\P F\PROJECTS\a b\bin\)"}},
        {"  /dev/ttyUSB0\tFW  \"/home/u/my projects/bin/\"", {"/dev/ttyUSB0", "FW", "/home/u/my projects/bin/"}},
        {"a\"b c\"d e", {"ab cd", "e"}},
        {"x \"\" y", {"x", "", "y"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split_Command_Line(c.text), c.want) << qPrintable(c.text);
}

TEST(ReadBack, StampAndNames)
{
    // Stamp fields are not zero-padded: 2024-06-01 14:03:09.012 gives 2024, 6, 1, 14, 3, 9, 12 run
    // together as "202461143912".
    const QDateTime at(QDate(2024, 6, 1), QTime(14, 3, 9, 12));
    EXPECT_EQ(Read_Back_Stamp(at), "202461143912");
    EXPECT_EQ(Read_Back_Stamp(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999))), "20251231235959999");
    // The firmware read-back keeps the image's folder but replaces its name with USB plus the
    // given suffix and .b79; a bare name gives just that file name.
    EXPECT_EQ(Firmware_Read_Back_Name("/opt/p/MASTER/simLuntar.sim", "1"), "/opt/p/MASTER/USB1.b79");
    EXPECT_EQ(Firmware_Read_Back_Name("simLuntar.sim", "1"), "USB1.b79");
    // Bank 1 reads back to ParGen_, bank 2 to ListVar_, appended to the folder exactly as given.
    EXPECT_EQ(Project_Read_Back_Name("/p/bin/", 1, "7"), "/p/bin/ParGen_7.b79");
    EXPECT_EQ(Project_Read_Back_Name("/p/bin/", 2, "7"), "/p/bin/ListVar_7.b79");
}

TEST(ReadBack, CompareFilesAndDeleteTheReadBack)
{
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& data) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    };
    // Byte values i*31 wrap modulo 256, so no block is uniform and a comparison against the wrong
    // offset or zero padding would show.
    QByteArray src(450, 'a'); // more than two 200-byte blocks
    for (int i = 0; i < src.size(); ++i)
        src[i] = static_cast<char>(i * 31);
    const QString s = write("src.bin", src);
    // Flipping the low bit of byte 449 puts the only difference in the third, partial block (bytes
    // 400 to 449), so a comparison that stopped after the whole blocks would miss it.
    QByteArray late_diff = src;
    late_diff[449] = static_cast<char>(late_diff[449] ^ 1);
    struct Case {
        const char* name;
        QByteArray back;
        bool equal;
    } cases[] = {
        {"same", src, true},
        {"longer (whole blocks)", src + QByteArray(62, '\0'), true},
        {"differs in the last block", late_diff, false},
        {"ends early", src.left(449), false},
        {"empty", QByteArray(), false},
    };
    // Each case writes a fresh back.b79, since the previous Compare_Files call has removed it.
    for (const Case& c : cases) {
        const QString b = write("back.b79", c.back);
        EXPECT_EQ(Compare_Files(s, b), c.equal) << c.name;
        // The read-back is removed whether or not it matched, while the source file stays.
        EXPECT_FALSE(QFile::exists(b)) << c.name;
        EXPECT_TRUE(QFile::exists(s));
    }
}

TEST(Status, TextsAndColours)
{
    using S = Update_Status;
    // The second argument only matters for File_Not_Found, where 1 names the firmware and 2 the
    // project.
    EXPECT_EQ(Status_Text(S::Waiting, 0), "Waiting...");
    EXPECT_EQ(Status_Text(S::Not_Used, 1), "Not Used");
    EXPECT_EQ(Status_Text(S::Writing, 1), "Write in Progress...");
    EXPECT_EQ(Status_Text(S::Reading, 2), "Read in Progress...");
    EXPECT_EQ(Status_Text(S::Error_After_Read, 2), "Error After Read");
    EXPECT_EQ(Status_Text(S::File_Not_Found, 1), "File Firmware not found");
    EXPECT_EQ(Status_Text(S::File_Not_Found, 2), "File Project not found");
    EXPECT_EQ(Status_Text(S::Device_Not_Found, 0), "Device Not Found");
    EXPECT_EQ(Status_Text(S::Protection, 0), "PROTECTION");
    EXPECT_EQ(Status_Colour(S::Waiting), QColor(0, 0, 0));
    EXPECT_EQ(Status_Colour(S::Not_Used), QColor(128, 128, 128));
    EXPECT_EQ(Status_Colour(S::OK), QColor(0, 255, 0));
    EXPECT_EQ(Status_Colour(S::Writing), QColor(0, 128, 0));
    EXPECT_EQ(Status_Colour(S::Reading), QColor(0, 0, 255));
    // All five error statuses share pure red, unlike Writing's darker green or Reading's blue.
    for (S red : {S::Error, S::Error_After_Read, S::File_Not_Found, S::Device_Not_Found, S::Protection})
        EXPECT_EQ(Status_Colour(red), QColor(255, 0, 0));
}
