// The update road's two steps over the shared state: Compile_Bank, then Save_Bank_Files into
// the project's "bin" folder - all files or none.

#include "compiler/Compile_Bank.h"
#include "compiler/core/bank_writer.h"
#include "shell/bank_steps.h"
#include "state/UComon.h"
#include "tests/compiler/support/compile_fixtures.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QStringList Luntar_Files = {"bank_pg.bin", "bank_data.bin", "bank_ESP32_1.bin", "bank_ESP32_2.bin", "bank.bin"};

// Builds n receive rows under the root COBID, with PGNs counting up from 0xFE00; odd rows carry
// Delete Y. For n = 3 the PGNs are 65024, 65025 and 65026, and Delete runs N, Y, N.
QString Receive_Rows(int n)
{
    QList<Attrs> rows;
    for (int i = 0; i < n; ++i)
        rows.append(Attrs{{"DataPage", "0"}, {"PGN", QString::number(0xFE00 + i)}, {"ID_DEV", "3"}, {"MultiFrame", "N"},
                          {"StartByte", ""}, {"NByte", ""}, {"Delete", i % 2 ? "Y" : "N"}});
    return Table_Xml("COBID", rows);
}

// One RInfoCob row per receive row, with Index from 0, NrPdo from 1 and the same PosComp on every
// row.
QString Receive_Map_Rows(int n)
{
    QList<Attrs> rows;
    for (int i = 0; i < n; ++i)
        rows.append(Attrs{{"Index", QString::number(i)}, {"NrPdo", QString::number(i + 1)}, {"PosComp", "65538"}});
    return Table_Xml("RInfoCob", rows);
}

// A Luntar project of three files: ParGen.xml from the Luntar defaults with par applied, plus
// receive and map tables of rows rows each.
QMap<QString, QString> Project(int rows, const QMap<QString, QString>& par = {})
{
    return {{"ParGen.xml", Par_Gen_Xml(Luntar_Par_Gen(par))}, {"RCobDef.xml", Receive_Rows(rows)},
            {"RInfoCob.xml", Receive_Map_Rows(rows)}};
}

// Reads every entry of folder/bin into a name -> bytes map, hidden entries and subfolders
// included, so a leftover staging file or a directory in place of a file appears in the map and
// breaks equality checks. A missing bin folder gives an empty map.
QMap<QString, QByteArray> Bin_Contents(const QString& folder)
{
    QMap<QString, QByteArray> out;
    const QDir bin(folder + "/bin");
    for (const QString& name : bin.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        out.insert(name, Read_Test_File(bin.filePath(name)));
    return out;
}

// Each test starts from reset shared state, with the Luntar model and the temporary folder as the
// project folder, and it resets again on teardown so no state reaches the next test.
class BankFiles : public testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Device_Model = MODEL_LUNTAR;
        Project_Folder = dir.path();
        // Called after Device_Model is set; the Brelix test calls it again after switching the
        // model.
        Set_Files();
    }
    void TearDown() override { Reset_Shared_State(); }

    Op_Result Compile_And_Save()
    {
        const Op_Result compiled = Compile_Bank();
        // The save runs only after a successful compile; a failed compile's result is returned
        // unchanged.
        return compiled ? Save_Bank_Files() : compiled;
    }

    // Owned by the fixture, so the project folder lives for the whole test and is removed
    // afterwards.
    QTemporaryDir dir;
};
} // namespace

TEST_F(BankFiles, LuntarWritesItsFiveFilesAndNothingElse)
{
    Write_Project_Folder(dir.path(), Project(3));
    const Op_Result done = Compile_And_Save();
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    const QMap<QString, QByteArray> bin = Bin_Contents(dir.path());
    // QMap keys come back sorted, hence this alphabetical order rather than the compile order.
    EXPECT_EQ(QStringList(bin.keys()), (QStringList{"bank.bin", "bank_ESP32_1.bin", "bank_ESP32_2.bin", "bank_data.bin", "bank_pg.bin"}));
    // Compiling the same folder directly must give byte for byte what the save wrote, so the save
    // neither adds nor alters anything.
    const Compile_Output direct = Compile_Project(MODEL_LUNTAR, dir.path());
    ASSERT_EQ(direct.files.size(), 5);
    for (const Bank_File& f : direct.files)
        EXPECT_EQ(bin.value(f.name), f.data) << f.name.toStdString();
    EXPECT_EQ(bin.value("bank_pg.bin").size(), 3000);
    EXPECT_EQ(bin.value("bank_data.bin").size(), 65535);
    EXPECT_EQ(bin.value("bank_ESP32_1.bin").size(), 2048);
    EXPECT_EQ(bin.value("bank_ESP32_2.bin").size(), 81920);
    EXPECT_EQ(bin.value("bank.bin").size(), 83968);
}

TEST_F(BankFiles, BrelixWritesOnlyBankBinAndLeavesOtherFilesAlone)
{
    Device_Model = MODEL_BRELIX;
    Set_Files();
    Write_Project_Folder(dir.path(), {});
    Write_Test_File(dir.path() + "/bin/bank_pg.bin", "old");
    Write_Test_File(dir.path() + "/bin/notes.txt", "mine");
    const Op_Result done = Compile_And_Save();
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    const QMap<QString, QByteArray> bin = Bin_Contents(dir.path());
    // bank_pg.bin is one of Luntar's names; Brelix compiles only bank.bin, so the old bank_pg.bin
    // and the unrelated notes.txt must come through untouched.
    EXPECT_EQ(QStringList(bin.keys()), (QStringList{"bank.bin", "bank_pg.bin", "notes.txt"}));
    EXPECT_EQ(bin.value("bank.bin").size(), 83968);
    EXPECT_EQ(bin.value("bank_pg.bin"), QByteArray("old"));
    EXPECT_EQ(bin.value("notes.txt"), QByteArray("mine"));
}

TEST_F(BankFiles, StrictConversionFailureLeavesEveryEarlierFileByteIdentical)
{
    Write_Project_Folder(dir.path(), Project(3));
    const Op_Result done = Compile_And_Save();
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    const QMap<QString, QByteArray> before = Bin_Contents(dir.path());

    // A non-integer BaudRateCAN stops the Luntar compile with the message checked below.
    Write_Project_Folder(dir.path(), Project(1, {{"BaudRateCAN", "x"}}));
    const Op_Result compiled = Compile_Bank();
    EXPECT_FALSE(compiled.ok);
    EXPECT_EQ(compiled.error, QStringLiteral("'x' is not a valid integer value"));
    EXPECT_FALSE(Save_Bank_Files().ok); // the failed compile left nothing to write
    // The bin folder must still equal the snapshot taken after the first good save, byte for byte.
    EXPECT_EQ(Bin_Contents(dir.path()), before);
}

TEST_F(BankFiles, ASecondCompileOfASmallerProjectLeavesNoTraceOfTheFirst)
{
    // A first project of 40 rows, with two flags set, produces images that differ from the one-row
    // project below, so bytes left over from it would show if the save merged files instead of
    // replacing them.
    Write_Project_Folder(dir.path(), Project(40, {{"Filter_FECA", "1"}, {"Peer_to_Peer", "1"}}));
    const Op_Result done = Compile_And_Save();
    ASSERT_TRUE(done.ok) << done.error.toStdString();

    // The folder is left with exactly the two files that the fresh-folder project below has.
    QFile::remove(dir.path() + "/RInfoCob.xml");
    Write_Project_Folder(dir.path(), {{"RCobDef.xml", Receive_Rows(1)}, {"ParGen.xml", Par_Gen_Xml(Luntar_Par_Gen())}});
    const Op_Result again = Compile_And_Save();
    ASSERT_TRUE(again.ok) << again.error.toStdString();

    // The same small project compiled in a fresh folder gives the very same files.
    QTemporaryDir fresh;
    Write_Project_Folder(fresh.path(), {{"RCobDef.xml", Receive_Rows(1)}, {"ParGen.xml", Par_Gen_Xml(Luntar_Par_Gen())}});
    const Compile_Output small = Compile_Project(MODEL_LUNTAR, fresh.path());
    ASSERT_TRUE(small.ok);
    const QMap<QString, QByteArray> bin = Bin_Contents(dir.path());
    ASSERT_EQ(bin.size(), 5);
    for (const Bank_File& f : small.files)
        EXPECT_EQ(bin.value(f.name), f.data) << f.name.toStdString();
    EXPECT_EQ(U32_At(bin.value("bank.bin"), 0x14000 + 144), 1u);
    EXPECT_EQ(U32_At(bin.value("bank.bin"), 0x14000 + 260), 0u);
    EXPECT_EQ(U32_At(bin.value("bank.bin"), 32), 0u); // the first project's second frame is gone
}

TEST_F(BankFiles, AFileThatCannotBeReplacedRestoresTheOnesAlreadyReplaced)
{
    Write_Project_Folder(dir.path(), Project(3));
    const Op_Result done = Compile_And_Save();
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    // A folder where bank_ESP32_2.bin belongs: the fourth file cannot take its place.
    QFile::remove(dir.path() + "/bin/bank_ESP32_2.bin");
    QDir().mkpath(dir.path() + "/bin/bank_ESP32_2.bin");
    // The snapshot is taken after the directory is made, so the comparison below also requires
    // that the directory is still there.
    const QMap<QString, QByteArray> before = Bin_Contents(dir.path());

    // New rows and a new PORT change the images, so a file that stayed replaced would show up in
    // the comparison.
    Write_Project_Folder(dir.path(), Project(5, {{"PORT", "503"}}));
    const Op_Result compiled = Compile_Bank();
    ASSERT_TRUE(compiled.ok) << compiled.error.toStdString();
    const Op_Result saved = Save_Bank_Files();
    EXPECT_FALSE(saved.ok);
    // The error names the file that failed; the text after the colon comes from the system and is
    // not checked.
    EXPECT_TRUE(saved.error.startsWith("The file \"bank_ESP32_2.bin\" could not be written: ")) << saved.error.toStdString();
    EXPECT_EQ(Bin_Contents(dir.path()), before); // old pg, data, ESP32_1 and bank.bin; no temporaries
}

TEST_F(BankFiles, AnUnwritableBinFolderKeepsTheOldFiles)
{
    Write_Project_Folder(dir.path(), Project(3));
    const Op_Result done = Compile_And_Save();
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    const QMap<QString, QByteArray> before = Bin_Contents(dir.path());
    const QString bin = dir.path() + "/bin";
    Write_Project_Folder(dir.path(), Project(2));

    if (::geteuid() != 0) {
        // Read and search permission without write permission makes any file creation in bin fail
        // for an ordinary user.
        QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner);
        const Op_Result compiled = Compile_Bank();
        const Op_Result saved = compiled ? Save_Bank_Files() : compiled;
        // Write permission is restored before the expectations, so the temporary folder can still
        // be deleted afterwards.
        QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(compiled.ok);
        EXPECT_FALSE(saved.ok);
        EXPECT_TRUE(saved.error.startsWith("The file \"bank_pg.bin\" could not be written: ")) << saved.error.toStdString();
    } else {
        // The superuser writes anywhere: the save runs in a child process as an ordinary user,
        // for whom the superuser's bin folder is not writable. Exit code 0: compiled, refused
        // with the expected message.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        // fork copies the shared state set in SetUp, so the child compiles the same project folder
        // while bin stays owned by the superuser; the parent only waits.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child ends with _exit, so the objects copied by fork, the temporary folder among
        // them, are not destroyed a second time.
        if (child == 0) {
            // Exit codes: 3 if dropping the ids fails, 1 if the compile fails, 2 if the save
            // succeeds or fails with another message, and 0 for the expected refusal.
            int code = 3;
            // setgid comes first because once setuid has dropped the superuser the process can no
            // longer change its group.
            if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
                if (!Compile_Bank()) {
                    code = 1;
                } else {
                    const Op_Result saved = Save_Bank_Files();
                    code = !saved && saved.error.startsWith("The file \"bank_pg.bin\" could not be written: ") ? 0 : 2;
                }
            }
            ::_exit(code);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by a signal fails here, before its exit code is read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // Runs on both branches: the old files must be unchanged whichever process attempted the save.
    EXPECT_EQ(Bin_Contents(dir.path()), before);
}

TEST_F(BankFiles, AMissingBinFolderIsReportedAndNotCreated)
{
    Write_Project_Folder(dir.path(), Project(1));
    QDir(dir.path() + "/bin").removeRecursively();
    const Op_Result compiled = Compile_Bank();
    ASSERT_TRUE(compiled.ok) << compiled.error.toStdString();
    const Op_Result saved = Save_Bank_Files();
    EXPECT_FALSE(saved.ok);
    // With no bin folder the first file the save writes, bank_pg.bin, is the one named.
    EXPECT_TRUE(saved.error.startsWith("The file \"bank_pg.bin\" could not be written: ")) << saved.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/bin"));
}

TEST_F(BankFiles, SaveWritesOnlyWhatWasCompiledForTheOpenProject)
{
    Write_Project_Folder(dir.path(), Project(1));
    EXPECT_FALSE(Save_Bank_Files().ok); // nothing compiled yet
    ASSERT_TRUE(Compile_Bank().ok);
    QTemporaryDir other;
    Write_Project_Folder(other.path(), {});
    // After the project folder changes, the compiled images belong to another project, so the save
    // must refuse rather than write them into the new folder's bin.
    Project_Folder = other.path();
    EXPECT_FALSE(Save_Bank_Files().ok);
    EXPECT_TRUE(Bin_Contents(other.path()).isEmpty());
    // Neither folder gains any files: the refused save writes nowhere.
    EXPECT_TRUE(Bin_Contents(dir.path()).isEmpty());

    // An empty Project_Folder is refused by the compile itself, not only by the save.
    Project_Folder.clear();
    EXPECT_FALSE(Compile_Bank().ok);
}

TEST(BankWriter, WritesANewSetWhole)
{
    QTemporaryDir dir;
    // The empty image and the one of more than 65536 bytes check that a zero-length file is still
    // created and that large data is written in full.
    QList<Bank_File> files = {{"a.bin", QByteArray(10, 'a')}, {"b.bin", QByteArray()}, {"c.bin", QByteArray(70000, 'c')}};
    const Op_Result written = Write_Bank_Files(dir.path(), files);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    // Exactly the three files: no staging file remains after a successful write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.bin", "b.bin", "c.bin"}));
    EXPECT_EQ(Read_Test_File(dir.path() + "/c.bin"), QByteArray(70000, 'c'));
    EXPECT_EQ(QFileInfo(dir.path() + "/b.bin").size(), 0);
}

// On a full disk no bank file is replaced and the message names the file that did not fit and
// the system's reason; the files of the last compile stay whole, however small the new ones
// are. With a few pages left a write goes through in part before it fails.
TEST(BankWriter, AFullDiskKeepsTheOldSetAndNamesTheReason)
{
    // room is the free space left before the write, files is the new set, and failed is the name
    // the error must give.
    struct Case {
        long long room;
        QList<Bank_File> files;
        QString failed;
    };
    // With room 0 the first file fails at once. With room 8192 the 3000-byte bank_pg.bin fits and
    // the 83968-byte bank.bin fails, while the 32768-byte bank1.bin already fails.
    const std::vector<Case> cases = {
        {0, {{"bank_pg.bin", QByteArray(3000, 'p')}, {"bank.bin", QByteArray(83968, 'b')}}, "bank_pg.bin"},
        {0, {{"bank1.bin", QByteArray(100, '1')}, {"bank2.bin", QByteArray(200, '2')}}, "bank1.bin"},
        {8192, {{"bank1.bin", QByteArray(32768, '1')}, {"bank2.bin", QByteArray(34816, '2')}}, "bank1.bin"},
        {8192, {{"bank_pg.bin", QByteArray(3000, 'p')}, {"bank.bin", QByteArray(83968, 'b')}}, "bank.bin"},
    };
    for (const Case& k : cases) {
        Full_Disk disk;
        for (const Bank_File& f : k.files)
            disk.Put(f.name, "old " + f.name.toUtf8());
        disk.Fill(k.room);
        const Op_Result written = Write_Bank_Files(disk.Folder(), k.files);
        EXPECT_FALSE(written.ok);
        EXPECT_EQ(written.error, QStringLiteral("The file \"%1\" could not be written: %2").arg(k.failed, disk.Reason()))
            << k.room;
        disk.Unfill();
        QStringList names;
        for (const Bank_File& f : k.files) {
            EXPECT_EQ(disk.Get(f.name), "old " + f.name.toUtf8());
            names.append(f.name);
        }
        names.sort();
        QStringList left = QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden);
        // The filler's name is taken out of the listing, and what remains must be exactly the old
        // bank files with no staging files left.
        left.removeAll(".filler");
        left.sort();
        EXPECT_EQ(left, names);
    }
}

// Bank files get the mode of every other file (0666 less the umask), and the staging files that
// an interrupted save left in the folder go with the next save; other files stay.
TEST(BankWriter, NormalModeAndNoStagingLeftovers)
{
    QTemporaryDir dir;
    // Names in the writer's staging pattern, which the next save removes.
    const QStringList stale = {".bank1.bin.new-Ab12Cd", ".bank2.bin.new-xY34zW.old", ".bank.bin.new-QQQQQQ"};
    // Look-alikes that must survive: an unrelated file, a staging-like name whose suffix differs
    // in length from the stale ones, and an old bank name.
    const QStringList kept = {"notes.txt", ".bank1.bin.new-toolongname", "bank_old.bin"};
    for (const QString& n : stale + kept) {
        QFile f(dir.path() + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // The umask can only be read by setting it, so it is set to 0 and at once set back, leaving
    // the process mask unchanged.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const Op_Result written = Write_Bank_Files(dir.path(), {{"bank1.bin", QByteArray(32768, 1)}, {"bank2.bin", QByteArray(34816, 2)}});
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    QStringList expected = kept + QStringList{"bank1.bin", "bank2.bin"};
    expected.sort();
    QStringList found = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    found.sort();
    EXPECT_EQ(found, expected);
    // Only the permission bits are compared; 0666 & ~mask is what a plain file creation gets, for
    // example 0644 under umask 022.
    for (const QString n : {"bank1.bin", "bank2.bin"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.path() + "/" + n).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << n.toStdString();
    }
}
