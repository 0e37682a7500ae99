// Whole-file saves on a full disk, and on a disk that fails the sync: the save fails with the
// system's reason, the old file stays whole and no temporary is left beside it; with room again
// (or a sync that works) the same save succeeds. The failing sync is shown for every writer of
// the configurator's files.
#include "compiler/Compile_Bank.h"
#include "compiler/core/bank_writer.h"
#include "descriptions/UEDS.h"
#include "descriptions/UProfibus_GSD.h"
#include "ground/file_kind.h"
#include "ground/file_save.h"
#include "ground/model_codes.h"
#include "project/ParGen_File.h"
#include "project/table_file.h"
#include "state/UComon.h"
#include "state/settings_file.h"
#include "tests/support/full_disk.h"
#include "update/core/ethernet_update_xml.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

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

// A sync that works for the first calls and fails from a given call on, as a disk whose
// write-back fails (EIO) does.
struct Failing_Sync {
    static inline int calls = 0;
    static inline int fail_from = 1;
    static int Sync(int fd)
    {
        if (++calls < fail_from)
            return ::fsync(fd);
        errno = EIO;
        return -1;
    }
    explicit Failing_Sync(int from)
    {
        calls = 0;
        fail_from = from;
        old = Set_File_Sync(&Sync);
    }
    ~Failing_Sync() { Set_File_Sync(old); }
    Failing_Sync(const Failing_Sync&) = delete;
    Failing_Sync& operator=(const Failing_Sync&) = delete;
    File_Sync old;
};

QString Sync_Reason()
{
    return QString::fromLocal8Bit(std::strerror(EIO));
}

QByteArray Read_All(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(content), content.size());
}

// Every writer of the configurator's files, each saving into a folder that already holds its
// files: a sync that fails at the given call reports the system's reason in the writer's own
// message and leaves every old file as it was, with no temporary beside them.
TEST(FileSave, FailedSyncKeepsTheOldFilesOfEveryWriter)
{
    const QStringList luntar_banks = {"bank_pg.bin", "bank_data.bin", "bank_ESP32_1.bin", "bank_ESP32_2.bin", "bank.bin"};
    const auto bank_set = [&luntar_banks](const QString& folder) {
        QList<Bank_File> files;
        for (const QString& name : luntar_banks)
            files.append({name, QByteArray(3000, 'n') + name.toLatin1()});
        return Write_Bank_Files(folder, files);
    };
    struct Writer {
        std::string what;
        QStringList files;     // the files the writer replaces, in the folder
        int failing_sync;      // the sync call that fails (1: the first)
        std::function<Op_Result(const QString& folder)> write;
        std::function<QString(const QString& folder)> message;
    };
    const auto reason = [](const QString&) { return Sync_Reason(); };
    const auto failed = [](const QString& name) {
        return [name](const QString&) { return Write_Failed_Message(name, Sync_Reason()); };
    };
    std::vector<Writer> writers = {
        {"whole-file save", {"any.xml"}, 1,
         [](const QString& d) { return Save_File_Atomic(d + "/any.xml", "<new/>"); }, reason},
        {"table file", {"RCobDef.xml"}, 1,
         [](const QString& d) {
             const Table_File_Write_Result r
                 = Write_Table_File(d + "/RCobDef.xml", "COBID", {Make_Table_Row({"PGN", "ID_DEV"}, {"65226", "3"})});
             return Op_Result::Of(r.ok, r.error);
         },
         failed("RCobDef.xml")},
        {"general parameters", {"ParGen.xml"}, 1,
         [](const QString& d) { return Write_ParGen(d + "/ParGen.xml", MODEL_LUNTAR, ParGen_Defaults(MODEL_LUNTAR, false)); },
         reason},
        {"settings", {"Plexar.xml"}, 1, [](const QString& d) { return Write_Settings(d + "/Plexar.xml"); }, reason},
        {"Ethernet updater parameters", {"Ethernet_Update.xml"}, 1,
         [](const QString& d) {
             Ethernet_Update_Choice c;
             c.model = MODEL_LUNTAR;
             c.ip_address = "192.168.2.205";
             c.master_folder = d + "/MASTER";
             c.project_folder = d + "/PROJECTS/p";
             c.maker_web_name = "Plexar";
             return Write_Ethernet_Update_Xml(d + "/Ethernet_Update.xml", c);
         },
         failed("Ethernet_Update.xml")},
        {"EDS", {"device.eds"}, 1, [](const QString& d) { return Create_EDS_File(d + "/device.eds"); },
         [](const QString& d) { return File_Create_Error(d + "/device.eds", Sync_Reason()); }},
        {"GSD", {"device.gsd"}, 1,
         [](const QString& d) {
             const GSD_Result r = Write_GSD_File(d + "/device.gsd");
             return Op_Result::Of(r.ok, r.error);
         },
         [](const QString& d) { return File_Create_Error(d + "/device.gsd", Sync_Reason()); }},
    };
    // The bank files: a set of five, whose sync fails at each file in turn.
    for (int k = 1; k <= luntar_banks.size(); ++k)
        writers.push_back({"bank files, sync of " + luntar_banks[k - 1].toStdString() + " fails", luntar_banks, k, bank_set,
                           failed(luntar_banks[k - 1])});

    for (const Writer& w : writers) {
        Reset_Shared_State();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path();
        // The descriptions read the open project's files (none here: an empty project).
        Device_Model = w.what == "GSD" ? MODEL_SULVO : MODEL_VENDRA;
        Project_Folder = folder;
        Set_Files();
        for (const QString& name : w.files)
            Put(folder + "/" + name, "old " + name.toLatin1());
        const QStringList listing = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);

        {
            const Failing_Sync sync(w.failing_sync);
            const Op_Result saved = w.write(folder);
            EXPECT_FALSE(saved.ok) << w.what;
            EXPECT_EQ(saved.error, w.message(folder)) << w.what;
            EXPECT_GE(Failing_Sync::calls, w.failing_sync) << w.what;
        }
        for (const QString& name : w.files)
            EXPECT_EQ(Read_All(folder + "/" + name), "old " + name.toLatin1()) << w.what << ": " << name.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), listing) << w.what;

        // With a sync that works the same save replaces every file.
        const Op_Result saved = w.write(folder);
        EXPECT_TRUE(saved.ok) << w.what << ": " << saved.error.toStdString();
        for (const QString& name : w.files)
            EXPECT_NE(Read_All(folder + "/" + name), "old " + name.toLatin1()) << w.what << ": " << name.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), listing) << w.what;
    }
    Reset_Shared_State();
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

// What stands in a file's place and is no regular file is named by its kind (a link is
// followed); a save never replaces a FIFO, nor one that a link leads to: it fails with that
// reason and leaves the FIFO and the link as they were.
TEST(FileSave, NothingButARegularFileIsReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo.xml"));
    const QString link = dir.filePath(QStringLiteral("link.xml"));
    const QString device = dir.filePath(QStringLiteral("device.xml"));
    const QString plain = dir.filePath(QStringLiteral("plain.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(fifo, link));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
    ASSERT_TRUE(Save_File_Atomic(plain, "<T/>"));
    EXPECT_EQ(Not_A_File_Reason(dir.path()), QStringLiteral("it is a folder, not a file"));
    EXPECT_EQ(Not_A_File_Reason(fifo), QStringLiteral("it is a FIFO, not a file"));
    EXPECT_EQ(Not_A_File_Reason(link), QStringLiteral("it is a FIFO, not a file"));
    EXPECT_EQ(Not_A_File_Reason(device), QStringLiteral("it is a device, not a file"));
    EXPECT_EQ(Not_A_File_Reason(plain), QString());
    EXPECT_EQ(Not_A_File_Reason(dir.filePath(QStringLiteral("missing.xml"))), QString());
    for (const QString& path : {fifo, link}) {
        SCOPED_TRACE(path.toStdString());
        const Op_Result saved = Save_File_Atomic(path, "<T/>");
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.error, QStringLiteral("it is a FIFO, not a file"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Listing(dir.path()), QStringList({"device.xml", "fifo.xml", "link.xml", "plain.xml"})) << "no temporary is left";
}
