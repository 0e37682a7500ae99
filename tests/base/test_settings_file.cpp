// The settings file "Plexar.xml": reading every value on its own with its default, and the
// whole-file rewrite.

#include "state/settings_file.h"
#include "state/UComon.h"
#include "ground/xml_reader.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_shapes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Lets a failing EXPECT_EQ on two QString values print each text in quotes. Without it, gtest has
// no printer for the type and shows the object as bytes. gtest finds this overload through the
// argument's type.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Each test gets its own temporary folder, and Exe_Folder points at it, so the settings file lives
// beside the program there. The order in SetUp matters: Settings_File_Path is built from
// Exe_Folder, so it must be called after Exe_Folder is set. Reset_Shared_State comes first so no
// value left by an earlier test is mistaken for one that was read.
class Settings_Test : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path;
    void SetUp() override
    {
        Reset_Shared_State();
        Exe_Folder = dir.path();
        path = Settings_File_Path();
        // Values that a read must replace.
        Project_Name = QStringLiteral("stale");
        Project_Folder = QStringLiteral("/stale");
        Last_IP = QStringLiteral("1.1.1.1");
        Language_Name = QStringLiteral("Stale");
        // The fixture sets both flags to true because their default is false. A read that leaves a
        // flag false therefore shows the default was applied and not merely kept.
        Internet_Enabled = Update_Check_Enabled = true;
    }
    // Resets the shared globals so the values set here do not reach later suites in the same test
    // binary.
    void TearDown() override { Reset_Shared_State(); }

    // Writes the bytes to the settings path, reads them, and returns only the status. It uses
    // EXPECT_TRUE and not ASSERT_TRUE because gtest's ASSERT macros can only be used in functions
    // that return void.
    Settings_Read Read(const QByteArray& xml)
    {
        EXPECT_TRUE(Write_Test_File(path, xml));
        return Read_Settings(path).status;
    }
};

// These are the values left by a missing or unreadable file. Project_Folder is checked on its own
// in the missing-file test only.
void Expect_Defaults()
{
    EXPECT_TRUE(Project_Name.isEmpty());
    EXPECT_EQ(Last_IP, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
    EXPECT_FALSE(Internet_Enabled);
    EXPECT_FALSE(Update_Check_Enabled);
}

} // namespace

TEST_F(Settings_Test, PathBesideTheProgram)
{
    EXPECT_EQ(path, dir.path() + QStringLiteral("/Plexar.xml"));
}

TEST_F(Settings_Test, MissingFileGivesTheDefaults)
{
    EXPECT_EQ(Read_Settings(path).status, Settings_Read::Missing);
    Expect_Defaults();
    // The fixture set Project_Folder to "/stale", so an empty folder here shows that a missing
    // file clears it too.
    EXPECT_TRUE(Project_Folder.isEmpty());
}

TEST_F(Settings_Test, NotWellFormedOrWithoutRootGivesTheDefaults)
{
    // The root element is never closed, so the file is not well formed and nothing in it is taken,
    // not even the language.
    EXPECT_EQ(Read("<Conf_Settings><lastlang><language>Deutsch</language></lastlang>"), Settings_Read::Not_Readable);
    Expect_Defaults();
    EXPECT_EQ(Read(""), Settings_Read::Not_Readable);
    Expect_Defaults();
    // A declaration or a comment before the root is passed over.
    EXPECT_EQ(Read("<?xml version=\"1.0\"?><Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>"),
              Settings_Read::Read);
    EXPECT_EQ(Language_Name, QStringLiteral("Deutsch"));
    Read("<!-- x --><Conf_Settings><lastlang><language>Dansk</language></lastlang></Conf_Settings>");
    EXPECT_EQ(Language_Name, QStringLiteral("Dansk"));
    // Nesting deeper than any settings file has is refused at once.
    const QByteArray deep = QByteArray("<a>").repeated(40000) + QByteArray("</a>").repeated(40000);
    ASSERT_TRUE(Write_Test_File(path, deep));
    const Settings_Read_Result deep_read = Read_Settings(path);
    const QString error = deep_read.error;
    EXPECT_EQ(deep_read.status, Settings_Read::Not_Readable);
    EXPECT_TRUE(error.contains("nested deeper than 16 levels")) << error.toStdString();
    Expect_Defaults();
}

TEST_F(Settings_Test, EachValueOnItsOwn)
{
    // Only the language is given. The project name, IP and flags still reach their defaults over
    // the fixture's stale values, so each value is read and defaulted on its own.
    ASSERT_EQ(Read("<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>"),
              Settings_Read::Read);
    EXPECT_TRUE(Project_Name.isEmpty());
    EXPECT_EQ(Last_IP, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(Language_Name, QStringLiteral("Deutsch"));
    EXPECT_FALSE(Internet_Enabled);
    EXPECT_FALSE(Update_Check_Enabled);

    // The root's name is not examined; names below it are, case included; a value element that
    // holds more than text takes its default while the others are read.
    Read("<Other><lastproj><projectname>P <b>1</b></projectname></lastproj>"
         "<LastIpAdd><ipaddress>10.1.1.1</ipaddress></LastIpAdd>"
         "<lastlang><language>Fran\xC3\xA7" "ais</language><language>Second</language></lastlang>"
         "<lastipadd/></Other>");
    // In the mixed file, projectname holds a <b> element, so the name falls back to empty.
    // LastIpAdd differs in case and is not matched. The lowercase lastipadd is empty, so the IP is
    // the default. Of the two language elements, the first, Français, is the one taken.
    EXPECT_TRUE(Project_Name.isEmpty());
    EXPECT_EQ(Last_IP, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(Language_Name, QString::fromUtf8("Fran\u00e7ais"));
}

// An enable flag is true only when its text is exactly "1" inside lastinternet. "true", "yes", "
// 1" and "01" all read as false. A missing enable_internet is false while enable_update is still
// read. Flags placed directly under the root, outside lastinternet, are not read.
TEST_F(Settings_Test, FlagsAreTrueOnlyForOne)
{
    struct Case {
        const char* group;
        bool internet;
        bool update;
    } cases[] = {
        {"<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update></lastinternet>", true, true},
        {"<lastinternet><enable_internet>true</enable_internet><enable_update>yes</enable_update></lastinternet>", false, false},
        {"<lastinternet><enable_internet> 1</enable_internet><enable_update>01</enable_update></lastinternet>", false, false},
        {"<lastinternet><enable_update>1</enable_update></lastinternet>", false, true},
        {"<enable_internet>1</enable_internet><enable_update>1</enable_update>", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // Both flags are set to true again before each case, so any false seen after the read came
        // from that case.
        Internet_Enabled = Update_Check_Enabled = true;
        Read(QByteArray("<Conf_Settings>") + c.group + "</Conf_Settings>");
        EXPECT_EQ(Internet_Enabled, c.internet);
        EXPECT_EQ(Update_Check_Enabled, c.update);
    }
}

TEST_F(Settings_Test, WriteAndReadBack)
{
    // This name holds <, & and a double quote. Reading it back unchanged shows the writer escapes
    // it. The byte checks pin down the layout: the root comes first with no XML declaration, the
    // flags are written as 1 and 0, and the text is stored as UTF-8.
    Project_Name = QStringLiteral("Line <A> & \"B\"");
    Last_IP = QStringLiteral("10.0.0.2");
    Language_Name = QString::fromUtf8("Fran\u00e7ais");
    Internet_Enabled = true;
    Update_Check_Enabled = false;
    const Op_Result written = Write_Settings(path);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    const QByteArray bytes = Read_Test_File(path);
    EXPECT_TRUE(bytes.startsWith("<Conf_Settings><lastproj><projectname>"));
    EXPECT_FALSE(bytes.contains("<?xml"));
    EXPECT_TRUE(bytes.contains("<lastinternet><enable_internet>1</enable_internet><enable_update>0</enable_update></lastinternet>"));
    EXPECT_TRUE(bytes.contains("Fran\xC3\xA7" "ais"));

    // The globals are cleared before the read-back, so every value checked afterwards must have
    // come from the file.
    Reset_Shared_State();
    ASSERT_EQ(Read_Settings(path).status, Settings_Read::Read);
    EXPECT_EQ(Project_Name, QStringLiteral("Line <A> & \"B\""));
    EXPECT_EQ(Last_IP, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(Language_Name, QString::fromUtf8("Fran\u00e7ais"));
    EXPECT_TRUE(Internet_Enabled);
    EXPECT_FALSE(Update_Check_Enabled);
}

TEST_F(Settings_Test, TextXmlCannotHoldIsLeftOutSoTheFileStaysReadable)
{
    Last_IP = QStringLiteral("10.0.0.3\x01");
    ASSERT_TRUE(Write_Settings(path).ok);
    Last_IP.clear();
    ASSERT_EQ(Read_Settings(path).status, Settings_Read::Read);
    EXPECT_EQ(Last_IP, QStringLiteral("10.0.0.3"));
}

TEST_F(Settings_Test, FailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(Write_Test_File(path, "<Conf_Settings/>"));
    // The write targets a folder that does not exist. It fails and gives a reason, and the
    // settings file at path is left byte for byte as it was.
    const Op_Result written = Write_Settings(dir.path() + "/missing/Plexar.xml");
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.error.isEmpty());
    EXPECT_EQ(Read_Test_File(path), QByteArray("<Conf_Settings/>"));
}

// A file past a bound of the reader is not readable: every value takes its default, and the
// reason is the bound's message; at the bounds the values are read.
TEST_F(Settings_Test, FilesPastTheReadersBoundsGiveTheDefaults)
{
    const QByteArray body = "<lastproj><projectname>P1</projectname></lastproj>\n<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>\n"
                            "<lastlang><language>Deutsch</language></lastlang>\n"
                            "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update></lastinternet>\n";
    // Past_The_Bounds produces files that each exceed one reader bound, each with a description
    // and the exact error expected. Project_Name is set to stale on each pass so that every case
    // has to reset it itself.
    for (const Xml_Shape& s : Past_The_Bounds("Conf_Settings", body, Xml_Max_Elements)) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(Write_Test_File(path, s.bytes));
        Project_Name = QStringLiteral("stale");
        const Settings_Read_Result r = Read_Settings(path);
        EXPECT_EQ(r.status, Settings_Read::Not_Readable);
        EXPECT_EQ(r.error, s.error);
        Expect_Defaults();
    }
    // At_The_Bounds produces the same body sitting exactly at each bound. All four values must be
    // read from those files.
    for (const Xml_Shape& s : At_The_Bounds("Conf_Settings", body, Xml_Max_Elements)) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(Read(s.bytes), Settings_Read::Read);
        EXPECT_EQ(Project_Name, QStringLiteral("P1"));
        EXPECT_EQ(Last_IP, QStringLiteral("10.0.0.7"));
        EXPECT_EQ(Language_Name, QStringLiteral("Deutsch"));
        EXPECT_TRUE(Internet_Enabled);
        EXPECT_TRUE(Update_Check_Enabled);
    }
}
