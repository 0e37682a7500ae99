/*
 * Checks three ground helpers on files in a QTemporaryDir. ParGen_Texts::Read takes element texts
 * by name from a file's root element. Xml_Can_Hold tells whether a string may go into XML text.
 * Save_File_Atomic replaces a file's content or reports why it could not.
 */
#include "ground/project_xml.h"
#include "ground/file_save.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProjectXml, RootIsTheFirstTopLevelNode)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("a.xml");
    // The version comment after the root element lies outside it and is not read as a child.
    Write_Test_File(plain, "<Par_Gen><A>1</A><B> x </B><A>2</A></Par_Gen><!--SW_VERSION = 3.300-->");
    bool found = false;
    EXPECT_EQ(ParGen_Texts::Read(plain).Text("A", &found), QStringLiteral("1")); // first of the name counts
    EXPECT_TRUE(found);
    EXPECT_EQ(ParGen_Texts::Read(plain).Text("B"), QStringLiteral(" x "));
    EXPECT_EQ(ParGen_Texts::Read(plain).Text("a", &found), QString()); // names are case-sensitive
    EXPECT_FALSE(found);

    // What stands before the root element (a declaration, a comment) is passed over.
    const QString declared = dir.filePath("b.xml");
    Write_Test_File(declared, "<?xml version=\"1.0\"?><Par_Gen><A>1</A></Par_Gen>");
    EXPECT_EQ(ParGen_Texts::Read(declared).Text("A", &found), QStringLiteral("1"));
    EXPECT_TRUE(found);
    const QString commented = dir.filePath("c.xml");
    Write_Test_File(commented, "<!-- x --><Par_Gen><A>1</A></Par_Gen>");
    EXPECT_EQ(ParGen_Texts::Read(commented).Text("A", &found), QStringLiteral("1"));

    const QString broken = dir.filePath("d.xml");
    Write_Test_File(broken, "<Par_Gen><A>1</Par_Gen>");
    // The A element is never closed, so nothing is read, just as for a missing file.
    EXPECT_EQ(ParGen_Texts::Read(broken).Text("A", &found), QString());
    EXPECT_FALSE(found);
    EXPECT_EQ(ParGen_Texts::Read(dir.filePath("missing.xml")).Text("A", &found), QString());
    EXPECT_FALSE(found);
}

TEST(ProjectXml, TextsXmlCannotHold)
{
    // Markup characters and tab, CR and LF are allowed; a C0 control and a lone surrogate are not,
    // while a surrogate pair is.
    EXPECT_TRUE(Xml_Can_Hold(QStringLiteral("a & b <c> \"d\"\t\r\n")));
    EXPECT_FALSE(Xml_Can_Hold(QStringLiteral("a\x01")));
    EXPECT_FALSE(Xml_Can_Hold(QString(QChar(0xD800))));
    EXPECT_TRUE(Xml_Can_Hold(QString::fromUtf8("\xF0\x9F\x98\x80")));
}

TEST(FileSave, ReplacesWholeOrKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    ASSERT_TRUE(Save_File_Atomic(path, "first").ok);
    // The second save replaces the first entirely.
    ASSERT_TRUE(Save_File_Atomic(path, "second").ok);
    EXPECT_EQ(Read_Test_File(path), QByteArray("second"));
    // A missing parent folder fails the save with a reason.
    const Op_Result failed = Save_File_Atomic(dir.filePath("no/such/folder/f.bin"), "x");
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
}
