// Whole-file saves on a full disk: the save fails with the system's reason, the old file stays
// whole and no temporary is left beside it; with room again the same save succeeds.
#include "ground/file_save.h"
#include "tests/support/full_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

QStringList Listing(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

TEST(FileSave, FullDiskKeepsTheOldFileAndGivesTheReason)
{
    const QByteArray old_content = "<old/>";
    // Small files fit in the write buffer of a buffered file and fail only when it is flushed.
    // With a few pages left a large write goes through in part before it fails.
    const std::pair<int, long long> cases[] = {{1, 0}, {300, 0}, {16 * 1024 - 1, 0}, {64 * 1024, 0}, {64 * 1024, 8192}};
    for (const auto& [size, room] : cases) {
        Full_Disk disk;
        disk.Put("table.xml", old_content);
        const QString path = disk.Folder() + "/table.xml";
        disk.Fill(room);
        const QByteArray data(size, 'x');
        const Op_Result failed = Save_File_Atomic(path, data);
        EXPECT_FALSE(failed.ok) << size;
        EXPECT_EQ(failed.error, disk.Reason()) << size;
        disk.Unfill();
        EXPECT_EQ(disk.Get("table.xml"), old_content) << size;
        EXPECT_EQ(Listing(disk.Folder()), QStringList({"table.xml"})) << size;

        // With room again the same save goes through whole.
        const Op_Result saved = Save_File_Atomic(path, data);
        EXPECT_TRUE(saved.ok) << saved.error.toStdString();
        EXPECT_EQ(disk.Get("table.xml"), data) << size;
        EXPECT_EQ(Listing(disk.Folder()), QStringList({"table.xml"})) << size;
    }
}

TEST(FileSave, NewFileGetsTheNormalMode)
{
    Full_Disk disk; // only its folder
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_TRUE(Save_File_Atomic(disk.Folder() + "/new.xml", "<a/>"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(disk.Folder() + "/new.xml").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

} // namespace
