/*
 * Tests Start_Program, which starts an executable with a list of arguments and waits for it up to
 * a time limit, using small shell scripts written into temporary folders. Each test times the call
 * with QElapsedTimer and checks the returned status (Ended, Not_Started or Still_Running), the pid
 * and the error text. Programs left running are ended with SIGTERM at the end of their test. The
 * GUI tests post events, queued calls and timer checks from a second thread while the GUI thread
 * is inside the wait, to see what gets through the wait and what does not. Several checks rely on
 * POSIX calls and on /proc.
 */
#include "state/process_starter.h"

#include "tests/support/test_files.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDevice>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <array>
#include <csignal>
#include <functional>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {
// Writes an executable shell script.
QString Write_Script(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    // The script is written with a "#!/bin/sh" first line, so the system runs it through the
    // shell.
    const QString path = dir.filePath(name);
    EXPECT_TRUE(Write_Test_File(path, "#!/bin/sh\n" + body));
    // Owner-only permissions with the execute bit, so that Start_Program does not refuse the
    // script as a file that is not an executable program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Signal 0 sends nothing; kill returns 0 only while a process with this pid exists and may be
// signalled.
bool Process_Alive(qint64 pid) { return ::kill(pid_t(pid), 0) == 0; }
} // namespace

TEST(Start_Program, WaitsForAShortProgramAndPassesArgumentsAsTheyAre)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("args.txt");
    // The script sleeps 0.3 s, then writes each argument on its own line to args.txt beside
    // itself. It finds that file through "$0", which works even though the script's name has a
    // blank in it.
    const QString script = Write_Script(dir, "prog with blank",
                                        "sleep 0.3\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
    QElapsedTimer t;
    t.start();
    // A blank, quotes, a command substitution and backslashes. The file matching the joined list,
    // and no file x being created, show that each argument arrives whole and that no shell ever
    // reads it.
    const QStringList args{QStringLiteral("a b"), QStringLiteral("\"q\""), QStringLiteral("$(touch x)"), QStringLiteral("c:\\d\\")};
    const Start_Result r = Start_Program(script, args, 5000);
    EXPECT_EQ(r.status, Start_Status::Ended);
    // 250 ms is just under the script's 300 ms sleep, so passing this check shows the call waited
    // for the program instead of returning at once.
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
    // A missing file gives Not_Started with a reason and pid 0.
    Start_Result r = Start_Program(dir.filePath("no_such_program"), {}, 5000);
    EXPECT_EQ(r.status, Start_Status::Not_Started);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(r.pid, 0);

    ASSERT_TRUE(Write_Test_File(dir.filePath("plain.txt"), "not a program"));
    r = Start_Program(dir.filePath("plain.txt"), {}, 5000);
    EXPECT_EQ(r.status, Start_Status::Not_Started);
    // A folder is refused like a plain text file.
    r = Start_Program(dir.path(), {}, 5000);
    EXPECT_EQ(r.status, Start_Status::Not_Started);
    // All three refusals together take well under a second, so none of them waits for the 5000 ms
    // limit.
    EXPECT_LT(t.elapsed(), 1000);
}

TEST(Start_Program, TimeLimitLeavesTheProgramRunning)
{
    QTemporaryDir dir;
    const QString script = Write_Script(dir, "long", "exec sleep 30\n");
    QElapsedTimer t;
    t.start();
    // With a 300 ms limit the call returns after at least 300 ms with Still_Running and the pid of
    // the live program. The program is then ended at the end of the test.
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
    // Called without a limit, Start_Program uses the global Start_Program_Limit_Ms, which defaults
    // to 150000 ms. The test sets it to 200 and puts it back right after the call, so later tests
    // see the default again.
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
    // Exit status 3 still counts as Ended.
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
    // getsid(0) and getpgid(0) give this test process's own session and process group.
    EXPECT_NE(::getsid(pid_t(r.pid)), ::getsid(0));
    EXPECT_NE(::getpgid(pid_t(r.pid)), ::getpgid(0));
    // Field four (index 3) of /proc/<pid>/stat is the parent pid. Splitting on blanks is sound
    // here because after exec the command name is "sleep", which holds no blank.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(r.pid));
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    const QList<QByteArray> fields = stat.readAll().split(' ');
    ASSERT_GT(fields.size(), 3);
    EXPECT_NE(fields[3].toLongLong(), qint64(::getpid()));
    ::kill(pid_t(r.pid), SIGTERM);
}

namespace {
// Counts paint events and draws nothing, so a test can see whether a repaint happened.
struct Paint_Counter : QWidget {
    using QWidget::QWidget;
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Press and release at the widget's centre are both posted, not sent, so they wait in the queue
// for the GUI thread's event loop. This also lets them be posted from another thread.
void Post_Click(QWidget* target)
{
    const QPointF at = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(at);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}
} // namespace

// Runs body in a thread of its own, 100 ms after the wait has begun: what it posts reaches the
// GUI thread during the wait, since no timer of the GUI thread runs then.
struct During_Wait {
    // The thread starts in the member initializer, so the body runs alongside whatever follows the
    // construction. The 100 ms sleep lets Start_Program begin its wait first.
    explicit During_Wait(std::function<void()> body)
        : thread([body] {
            QThread::msleep(100);
            body();
        })
    {
    }
    // Joining in the destructor means leaving the enclosing block waits for the body to finish.
    ~During_Wait() { thread.join(); }
    std::thread thread;
};

// A call that the GUI thread runs from its event loop (posted from another thread).
template <class F>
void Queue_Call(QObject* context, F f)
{
    // The queued connection makes f run in the event loop of context's thread, not in the thread
    // that posts it.
    QMetaObject::invokeMethod(context, std::move(f), Qt::QueuedConnection);
}

TEST(Start_Program, WaitRepaintsButLetsNoInputInNorAfterwards)
{
    QTemporaryDir dir;
    const QString script = Write_Script(dir, "short", "sleep 0.8\n");

    QWidget top;
    top.resize(200, 130);
    auto* canvas = new Paint_Counter(&top);
    canvas->setGeometry(0, 0, 200, 50);
    auto* button = new QPushButton(QStringLiteral("Go"), &top);
    button->setGeometry(0, 50, 200, 50);
    auto* edit = new QLineEdit(&top);
    edit->setGeometry(0, 100, 200, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    QCoreApplication::processEvents();

    // The posted click does click the button outside a wait.
    Post_Click(button);
    QCoreApplication::processEvents();
    // Baseline: the same posted click does reach the button when no wait is going on.
    ASSERT_EQ(clicks, 1);
    clicks = 0;
    button->setFocus();
    // The keyboard device of the events posted from the other thread belongs to this one.
    QInputDevice::primaryKeyboard();

    const int paints_before = canvas->paints;
    bool repaint_asked = false;
    // -1 marks that the probe has not run; the probe overwrites both values while the wait is
    // still in progress.
    int paints_seen = -1;
    int clicks_seen = -1;
    Start_Result r;
    {
        During_Wait input([&] {
            // A queued update() asks for a repaint during the wait; paints_seen later shows
            // whether it was painted.
            Queue_Call(canvas, [&] {
                repaint_asked = true;
                canvas->update();
            });
            Post_Click(button);
            QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
            QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
            // Text an input method composed.
            auto* composed = new QInputMethodEvent;
            composed->setCommitString(QStringLiteral("x"));
            QCoreApplication::postEvent(edit, composed);
            // The window system's close request (the title bar's close box).
            QMetaObject::invokeMethod(top.windowHandle(), "close", Qt::QueuedConnection);
            // The probe runs about 400 ms into the 800 ms script, so it observes the state during
            // the wait.
            QThread::msleep(300);
            Queue_Call(&top, [&] {
                paints_seen = canvas->paints;
                clicks_seen = clicks;
            });
        });
        // The call sits inside the block, so the During_Wait destructor joins the thread only
        // after Start_Program returns.
        r = Start_Program(script, {}, 5000);
    }
    EXPECT_EQ(r.status, Start_Status::Ended);
    // Checked before this thread handles any event of its own.
    EXPECT_TRUE(repaint_asked);
    // A repaint happened during the wait, while the click, the key presses, the composed text and
    // the close request had no effect.
    EXPECT_GT(paints_seen, paints_before);
    EXPECT_EQ(clicks_seen, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(top.isVisible());

    // Nor does the input of the wait arrive afterwards.
    QTest::qWait(50);
    // Even after the event loop runs again, none of the input posted during the wait arrives.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(top.isVisible());
}

// Counts the ticks of its timer.
struct Tick_Counter : QObject {
    // Number of timeouts seen so far.
    int ticks = 0;
    QTimer timer;
    Tick_Counter(int interval_ms, bool single_shot)
    {
        timer.setInterval(interval_ms);
        timer.setSingleShot(single_shot);
        // this is given as the context, so the lambda runs in the thread of this object.
        QObject::connect(&timer, &QTimer::timeout, this, [this] { ++ticks; });
    }
};

TEST(Start_Program, TimersWaitUntilTheWaitEndsAndTickOnceThen)
{
    QTemporaryDir dir;
    // The script runs 600 ms. The timers are due at 100 ms (single shot), every 20 ms, every 50
    // ms, and at 5000 ms.
    const QString script = Write_Script(dir, "short", "sleep 0.6\n");
    Tick_Counter single(100, true);
    Tick_Counter repeating(20, false);
    Tick_Counter stopped(50, false);
    Tick_Counter later(5000, true);
    for (Tick_Counter* t : {&single, &repeating, &stopped, &later})
        t->timer.start();
    QObject probe;
    std::array<int, 4> seen{-1, -1, -1, -1};
    {
        During_Wait check([&] {
            // 100 ms plus 300 ms puts the probe about 400 ms into the 600 ms wait.
            QThread::msleep(300);
            Queue_Call(&probe, [&] {
                seen = {single.ticks, repeating.ticks, stopped.ticks, later.ticks};
                // A timer stopped during the wait does not tick afterwards.
                stopped.timer.stop();
            });
        });
        EXPECT_EQ(Start_Program(script, {}, 5000).status, Start_Status::Ended);
    }
    // During the wait no timer ticked; at its end each that came due ticked once, a timer
    // not yet due did not.
    EXPECT_EQ(seen, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(single.ticks, 1);
    // Only one tick for the 20 ms timer, although about 30 intervals passed during the wait.
    EXPECT_EQ(repeating.ticks, 1);
    EXPECT_EQ(stopped.ticks, 0);
    EXPECT_EQ(later.ticks, 0);
    EXPECT_FALSE(single.timer.isActive());
    // The single-shot timer has fired and is inactive; the 5000 ms timer is still pending.
    EXPECT_TRUE(later.timer.isActive());
    // Afterwards they run as before.
    QTest::qWait(200);
    // After 200 ms of normal event handling the 20 ms timer has ticked several more times.
    EXPECT_GT(repeating.ticks, 2);
    EXPECT_EQ(single.ticks, 1);
    EXPECT_EQ(stopped.ticks, 0);
}

TEST(Start_Program, WaitInAnotherThreadLeavesTheGuiThreadsTimersAlone)
{
    QTemporaryDir dir;
    const QString script = Write_Script(dir, "short", "sleep 0.4\n");
    Tick_Counter repeating(20, false);
    repeating.timer.start();
    Start_Result r;
    // The wait runs on a worker thread. r is read only after join, so the worker's write to it
    // happens first.
    std::thread worker([&] { r = Start_Program(script, {}, 5000); });
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QTest::qWait(10);
    // In about 300 ms the GUI thread's 20 ms timer ticks more than three times, so a wait on
    // another thread does not hold back the GUI thread's timers.
    EXPECT_GT(repeating.ticks, 3);
    worker.join();
    EXPECT_EQ(r.status, Start_Status::Ended);
}

TEST(Start_Program, ReasonsForNotStartingByText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(Write_Test_File(dir.filePath("plain.txt"), "not a program"));
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {dir.filePath("no_such_program"), "The file does not exist."},
        {dir.filePath("plain.txt"), "The file is not an executable program."},
        {dir.path(), "The file is not an executable program."},
    };
    for (const auto& c : cases) {
        const Start_Result r = Start_Program(c.path, {}, 5000);
        EXPECT_EQ(r.status, Start_Status::Not_Started) << c.reason;
        // The exact reason text for each kind of refusal, for a missing file and for a file that
        // is not an executable program.
        EXPECT_EQ(r.error, QLatin1String(c.reason)) << c.path.toStdString();
    }
}
