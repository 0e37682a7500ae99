// The named identifiers of the built-in texts: the committed header is what the generator makes
// from the text table, and the names stand for the texts they read as.

#include "state/lang_text_ids.h"
#include "state/lang_texts_data.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Source_Dir()
{
    return qEnvironmentVariable("PLEXAR_SOURCE_DIR");
}

// Runs the generator with the given arguments; returns its exit code (-1 when it did not run).
int Run_Generator(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("python3"), QStringList{Source_Dir() + QStringLiteral("/scripts/gen_text_ids.py")} + args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

} // namespace

TEST(Text_Ids, Committed_Header_Is_The_Generator_Output)
{
    ASSERT_FALSE(Source_Dir().isEmpty());
    EXPECT_EQ(Run_Generator({QStringLiteral("--check"), Source_Dir()}), 0)
        << "state/lang_text_ids.h is stale: run scripts/gen_text_ids.py";
}

TEST(Text_Ids, Check_Finds_A_Header_That_No_Longer_Matches_The_Table)
{
    // A copy of the table and header; after one text changes, the check fails and a run of the
    // generator brings the header up to date again.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = QStringLiteral("/state/lang_texts_data.cpp");
    const QString header = QStringLiteral("/state/lang_text_ids.h");
    QByteArray table = Read_Test_File(Source_Dir() + data);
    ASSERT_TRUE(Write_Test_File(dir.path() + header, Read_Test_File(Source_Dir() + header)));
    ASSERT_TRUE(table.contains("/*  89 */ u\"!! PGN must be between 0x0000 and 0xFFFF\","));
    table.replace("/*  89 */ u\"!! PGN must be between 0x0000 and 0xFFFF\",", "/*  89 */ u\"!! PGN out of range\",");
    ASSERT_TRUE(Write_Test_File(dir.path() + data, table));

    EXPECT_EQ(Run_Generator({QStringLiteral("--check"), dir.path()}), 1);
    ASSERT_EQ(Run_Generator({dir.path()}), 0);
    EXPECT_EQ(Run_Generator({QStringLiteral("--check"), dir.path()}), 0);
    const QByteArray made = Read_Test_File(dir.path() + header);
    EXPECT_TRUE(made.contains("    T_PGN_Out_Of_Range = 89, // \"!! PGN out of range\"\n"));
    EXPECT_FALSE(made.contains("T_PGN_Must_Be_Between_0x0000_And_0xFFFF_89"));
}

TEST(Text_Ids, Names_Stand_For_Their_Texts)
{
    static_assert(static_cast<int>(T_Error_J1939_Stop_Send_Frames_Number_Of_Fails_Must_Be) == Built_In_Text_Count - 1);
    const struct {
        Text_Id id;
        const char16_t* text;
    } cases[] = {
        {T_Begin, u"Begin"},
        {T_Step_8, u"Step 8"},
        {T_PGN_Must_Be_Between_0x0000_And_0xFFFF_89, u"!! PGN must be between 0x0000 and 0xFFFF"},
        {T_Error_Name_Project_Is_Not_Valid_Because_Directory_Already_Exists,
         u"Error! Name project is not valid because directory already exists"},
        // The same text at several indexes: each name carries its index.
        {T_OK_27, u"OK"},
        {T_OK_55, u"OK"},
        {T_Number_74, u"N\u00B0"},
        {T_Slash, u" / "},
        {T_Question_Mark_207, u"?"},
        {T_Enable_Or_Disable_The_Option_To_Find_All_Maker_Web, u"Enable or disable the option to find all {Maker_Web_Name} Devices"},
        {T_Error_J1939_Stop_Send_Frames_Number_Of_Fails_Must_Be,
         u"Error J1939!! Stop Send Frames Number of Fails must be between 2 and 200"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromUtf16(Built_In_Texts[static_cast<int>(c.id)]), QString::fromUtf16(c.text)) << static_cast<int>(c.id);
}
