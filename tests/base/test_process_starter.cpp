#include "shell/core/process_starter.h"

#include "tests/support/test_files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {
// Writes an executable shell script.
QString Write_Script(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(Write_Test_File(path, "#!/bin/sh\n" + body));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

bool Process_Alive(qint64 pid) { return ::kill(pid_t(pid), 0) == 0; }
} // namespace

TEST(Start_Program, WaitsForAShortProgramAndPassesArgumentsAsTheyAre)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("args.txt");
    const QString script = Write_Script(dir, "prog with blank",
                                        "sleep 0.3\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
    QElapsedTimer t;
    t.start();
    const QStringList args{QStringLiteral("a b"), QStringLiteral("\"q\""), QStringLiteral("$(touch x)"), QStringLiteral("c:\\d\\")};
    const Start_Result r = Start_Program(script, args, 5000);
    EXPECT_EQ(r.status, Start_Status::Ended);
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_EQ(QString::fromUtf8(Read_Test_File(out)), args.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

TEST(Start_Program, MissingOrNonExecutableProgramIsNotStarted)
{
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    Start_Result r = Start_Program(dir.filePath("no_such_program"), {}, 5000);
    EXPECT_EQ(r.status, Start_Status::Not_Started);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(r.pid, 0);

    ASSERT_TRUE(Write_Test_File(dir.filePath("plain.txt"), "not a program"));
    r = Start_Program(dir.filePath("plain.txt"), {}, 5000);
    EXPECT_EQ(r.status, Start_Status::Not_Started);
    r = Start_Program(dir.path(), {}, 5000);
    EXPECT_EQ(r.status, Start_Status::Not_Started);
    EXPECT_LT(t.elapsed(), 1000);
}

TEST(Start_Program, TimeLimitLeavesTheProgramRunning)
{
    QTemporaryDir dir;
    const QString script = Write_Script(dir, "long", "exec sleep 30\n");
    QElapsedTimer t;
    t.start();
    const Start_Result r = Start_Program(script, {}, 300);
    const qint64 waited = t.elapsed();
    EXPECT_EQ(r.status, Start_Status::Still_Running);
    EXPECT_GE(waited, 300);
    EXPECT_LT(waited, 2000);
    ASSERT_GT(r.pid, 0);
    EXPECT_TRUE(Process_Alive(r.pid));
    ::kill(pid_t(r.pid), SIGTERM);
}

TEST(Start_Program, DefaultLimitIsInjectable)
{
    EXPECT_EQ(Start_Program_Limit_Ms, 150000);
    QTemporaryDir dir;
    const QString script = Write_Script(dir, "long", "exec sleep 30\n");
    const int saved = Start_Program_Limit_Ms;
    Start_Program_Limit_Ms = 200;
    QElapsedTimer t;
    t.start();
    const Start_Result r = Start_Program(script, {});
    Start_Program_Limit_Ms = saved;
    EXPECT_EQ(r.status, Start_Status::Still_Running);
    EXPECT_LT(t.elapsed(), 2000);
    ::kill(pid_t(r.pid), SIGTERM);
}

TEST(Start_Program, ExitCodeDoesNotMatter)
{
    QTemporaryDir dir;
    const QString script = Write_Script(dir, "fails", "exit 3\n");
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Start_Program(script, {}, 5000).status, Start_Status::Ended);
    EXPECT_LT(t.elapsed(), 2000);
}

TEST(Start_Program, LeftProgramIsDetachedFromTheConfigurator)
{
    // A program left running is neither our child nor in our session, so ending the
    // configurator (or its terminal session) does not end it.
    QTemporaryDir dir;
    const QString script = Write_Script(dir, "long", "exec sleep 30\n");
    const Start_Result r = Start_Program(script, {}, 100);
    ASSERT_EQ(r.status, Start_Status::Still_Running);
    EXPECT_NE(::getsid(pid_t(r.pid)), ::getsid(0));
    EXPECT_NE(::getpgid(pid_t(r.pid)), ::getpgid(0));
    QFile stat(QStringLiteral("/proc/%1/stat").arg(r.pid));
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    const QList<QByteArray> fields = stat.readAll().split(' ');
    ASSERT_GT(fields.size(), 3);
    EXPECT_NE(fields[3].toLongLong(), qint64(::getpid()));
    ::kill(pid_t(r.pid), SIGTERM);
}
