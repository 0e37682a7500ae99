// The interface texts: the built-in list and the language-file reader (line rules, encodings,
// the choice of the file).

#include "state/ULanguage.h"
#include "state/UComon.h"
#include "tests/support/test_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Lets gtest print QString values as quoted text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The text of entry n as a language file's line "STRn" names it.
QString Entry(int n)
{
    // Casts without a range check, so the tests can ask for 827 and -1 and expect empty text from
    // LT.
    return LT(static_cast<Text_Id>(n));
}

class Language_Test : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        // Called in SetUp and TearDown alike, so shared state a test changes is cleared on both
        // sides of it.
        Reset_Shared_State();
        // Each test reads only the files it wrote here; the folder's parent is dir.path(), where
        // the path-separator test plants its file.
        Language_Folder = dir.path() + QStringLiteral("/LANGUAGE");
        // Every entry starts as its built-in English text, and the file-reading tests check what a
        // file changes against it.
        Build_English_Texts();
    }
    void TearDown() override { Reset_Shared_State(); }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = Language_Folder + QLatin1Char('/') + name;
        EXPECT_TRUE(Write_Test_File(path, bytes));
        return path;
    }
};

} // namespace

TEST_F(Language_Test, BuiltInTexts)
{
    EXPECT_EQ(Lang_Count, 827);
    ASSERT_EQ(Lang_Texts.size(), 827);
    EXPECT_EQ(Entry(0), QStringLiteral("Begin"));
    EXPECT_EQ(Entry(8), QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(Entry(10), QStringLiteral("Opened Configuration of the Converter : "));
    EXPECT_EQ(Entry(195), QStringLiteral(" / "));
    EXPECT_EQ(Entry(206), QStringLiteral(" to "));
    EXPECT_EQ(Entry(39), QStringLiteral(" J1939 "));
    EXPECT_EQ(Entry(74), QString::fromUtf8("N\u00b0"));
    EXPECT_EQ(Entry(112), QStringLiteral("!! Transmition Type must be \"On Data Change\" or \"On Timer\""));
    EXPECT_EQ(Entry(117), QStringLiteral("DP               PGN            SA"));
    EXPECT_EQ(Entry(591), QStringLiteral("Receive CAN"));
    EXPECT_EQ(Entry(826), QStringLiteral("Error J1939!! Stop Send Frames Number of Fails must be between 2 and 200"));
    // The expected text is built from Maker_Web_Name the same way, so the check holds for any
    // value of that name.
    EXPECT_EQ(Entry(793), QStringLiteral("Find all ") + Maker_Web_Name + QStringLiteral(" Devices"));
    EXPECT_EQ(Entry(811), QStringLiteral("Enable or disable the option to find all ") + Maker_Web_Name + QStringLiteral(" Devices"));
    EXPECT_TRUE(Entry(827).isEmpty());
    EXPECT_TRUE(Entry(-1).isEmpty());
}

TEST_F(Language_Test, LineRules)
{
    // The first line, with no STR, is skipped; the lines naming 827 and -1 fall outside the list,
    // so they change nothing and the list keeps its size.
    const QString path = Write("Italiano.lng",
                               "Italian texts, translated 2024\n"
                               "STR22 = Progetto non valido /#/ note\n"
                               "STR827 = X\n"
                               "STR-1 = X\n"
                               "STR0 = Inizio\n"
                               "STR10 = \xC2\xB6" "Configurazione aperta: \xC2\xB6\n"
                               "STR13 = \xC2\xB6 Step 1 \xC2\xB6 /#/ blanks kept\n"
                               "STR16 = Definisci\xC2\xB6 resto\n"
                               "STR12=X\n"
                               "STR$E = Esadecimale\n"
                               "STR0x0F = Esadecimale 2\n"
                               "STR5 = /#/ only a comment\n"
                               "STR6 =    \n"
                               "str7 = lower case\n"
                               "  \t STR3 = con margini \t \r\n"
                               "STR2 senza uguale\n"
                               "STRabc = X\n"
                               "STR = X\n"
                               "STR4 = primo\n"
                               "STR4 = secondo\r"
                               "STR20 = Opzioni");
    Load_Lng_File(path);
    // /#/ starts a comment, and the blank before it is trimmed away.
    EXPECT_EQ(Entry(22), QStringLiteral("Progetto non valido"));
    EXPECT_EQ(Entry(0), QStringLiteral("Inizio"));
    // Text between two pilcrows keeps its blanks; the pilcrows themselves are dropped.
    EXPECT_EQ(Entry(10), QStringLiteral("Configurazione aperta: "));
    EXPECT_EQ(Entry(13), QStringLiteral(" Step 1 "));
    // A single pilcrow ends the text, dropping what follows it.
    EXPECT_EQ(Entry(16), QStringLiteral("Definisci"));
    // The character before "=" is never part of the index: STR12=X names index 1.
    EXPECT_EQ(Entry(1), QStringLiteral("X"));
    EXPECT_EQ(Entry(12), QStringLiteral("Open Configuration"));
    // $E and 0x0F are read as the hexadecimal indices 14 and 15.
    EXPECT_EQ(Entry(14), QStringLiteral("Esadecimale"));
    EXPECT_EQ(Entry(15), QStringLiteral("Esadecimale 2"));
    // An empty or comment-only text, lower-case str and a line without = all leave the English
    // text in place.
    EXPECT_EQ(Entry(5), QStringLiteral("Step 5"));
    EXPECT_EQ(Entry(6), QStringLiteral("Step 6"));
    EXPECT_EQ(Entry(7), QStringLiteral("Step 7"));
    // Blanks, tabs and the CR around a line are trimmed.
    EXPECT_EQ(Entry(3), QStringLiteral("con margini"));
    EXPECT_EQ(Entry(2), QStringLiteral("Step 2"));
    // Of two lines for one index the later wins; its lone CR still ends the line, so STR20 on the
    // last line without a newline is read too.
    EXPECT_EQ(Entry(4), QStringLiteral("secondo"));
    EXPECT_EQ(Entry(20), QStringLiteral("Opzioni"));
    EXPECT_EQ(Entry(826), QStringLiteral("Error J1939!! Stop Send Frames Number of Fails must be between 2 and 200"));
    EXPECT_EQ(Lang_Texts.size(), 827);
}

TEST_F(Language_Test, Encodings)
{
    // The same three non-ASCII characters are written in five encodings, and each file must read
    // back as this text.
    const QString expected = QString::fromUtf8("Citt\u00e0 \u20ac \u00b0");
    const QByteArray line = QByteArray("STR11 = ") + expected.toUtf8() + "\r\nSTR12 = Apri\r\n";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray utf16le("\xFF\xFE", 2);
    QByteArray utf16be("\xFE\xFF", 2);
    // Each character here is one UTF-16 code unit, split into its low and high byte for the two
    // byte orders.
    for (QChar c : QString::fromUtf8(line)) {
        const char16_t u = c.unicode();
        utf16le.append(char(u & 0xFF)).append(char(u >> 8));
        utf16be.append(char(u >> 8)).append(char(u & 0xFF));
    }
    const Case cases[] = {
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + line},
        {"UTF-16LE", utf16le},
        {"UTF-16BE", utf16be},
        {"UTF-8 without BOM", line},
        // No mark and not UTF-8: the Windows code page (0xE0 a-grave, 0x80 euro, 0xB0 degree).
        {"Windows-1252", QByteArray("STR11 = Citt\xE0 \x80 \xB0\r\nSTR12 = Apri\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores English before each case so entry 12 left over from an earlier case cannot hide
        // a failed read.
        Build_English_Texts();
        Load_Lng_File(Write("Enc.lng", c.bytes));
        EXPECT_EQ(Entry(11), expected);
        EXPECT_EQ(Entry(12), QStringLiteral("Apri"));
    }
}

TEST_F(Language_Test, LoadLanguageChoosesTheFile)
{
    Write("Italiano.lng", "STR11 = Nuova\nSTR12 = Apri\n");
    Write("Deutsch.lng", "STR11 = Neu\n");
    Language_Name = QStringLiteral("Italiano");
    // Load_Language reads the file named by Language_Name from Language_Folder.
    Load_Language();
    EXPECT_EQ(Entry(12), QStringLiteral("Apri"));
    // Another language after it: what it leaves out is English again.
    Language_Name = QStringLiteral("Deutsch");
    // Entry 12 comes back as English, so loading a language starts again from the built-in texts
    // rather than from the last file's.
    Load_Language();
    EXPECT_EQ(Entry(11), QStringLiteral("Neu"));
    EXPECT_EQ(Entry(12), QStringLiteral("Open Configuration"));
    EXPECT_EQ(Language_Name, QStringLiteral("Deutsch"));

    // A missing file: English, and the name becomes "English".
    Language_Name = QStringLiteral("Klingon");
    Load_Language();
    // No Klingon.lng: the name is set to English and the built-in text stays.
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
    EXPECT_EQ(Entry(11), QStringLiteral("New Configuration"));

    // An English.lng customises the English texts, also as the fallback.
    Write("English.lng", "STR11 = Create Configuration\n");
    Language_Name = QStringLiteral("Klingon");
    // The fallback to English also reads English.lng when it exists.
    Load_Language();
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
    EXPECT_EQ(Entry(11), QStringLiteral("Create Configuration"));
}

TEST_F(Language_Test, NameWithAPathSeparatorNamesNoFile)
{
    // Evil.lng sits in the parent of Language_Folder, the place "../Evil" would reach if the name
    // were taken as a path.
    ASSERT_TRUE(Write_Test_File(dir.path() + "/Evil.lng", "STR11 = Outside\n"));
    for (const char* name : {"../Evil", "..\\Evil", "/tmp/Evil"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Language_File_Path(QString::fromLatin1(name)).isEmpty());
        Language_Name = QString::fromLatin1(name);
        Load_Language();
        EXPECT_EQ(Language_Name, QStringLiteral("English"));
        EXPECT_EQ(Entry(11), QStringLiteral("New Configuration"));
    }
    EXPECT_EQ(Language_File_Path(QStringLiteral("Italiano")), Language_Folder + QStringLiteral("/Italiano.lng"));
}

TEST_F(Language_Test, UnreadableFileKeepsEnglish)
{
    const QString path = Write("Locked.lng", "STR11 = Locked\n");
    // Clears every permission; where the file can still be opened, as for root, the test is
    // skipped because nothing would be unreadable.
    QFile::setPermissions(path, QFileDevice::Permissions());
    if (QFile f(path); f.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the file stays readable for this user (root)";
    Language_Name = QStringLiteral("Locked");
    Load_Language();
    EXPECT_EQ(Entry(11), QStringLiteral("New Configuration"));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
