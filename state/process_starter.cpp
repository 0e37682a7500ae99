#include "state/process_starter.h"

#include "state/gui_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <memory>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

int Start_Program_Limit_Ms = 150000;

namespace {

constexpr int Poll_Step_Ms = 10;

// A descriptor that becomes readable when the process ends (works for a process that is not
// our child, which a detached program is not). -1 when the kernel offers none.
int Open_Process_Fd(qint64 pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
    errno = ENOSYS;
    return -1;
#endif
}

// The GUI thread's wait step: the guarded wait (no input, no timer but its own), woken every
// 10 ms by its timer and at once when the process ends (fd turns readable).
struct Event_Wait {
    explicit Event_Wait(int fd)
    {
        wait.Own(&tick);
        tick.start(Poll_Step_Ms);
        if (fd >= 0)
            exit_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    }
    void Step() { wait.Step(); }
    void Finish()
    {
        exit_notifier.reset();
        tick.stop();
        wait.Finish();
    }

    Gui_Wait wait;
    QTimer tick;
    std::unique_ptr<QSocketNotifier> exit_notifier;
};

} // namespace

Start_Result Start_Program(const QString& program, const QStringList& arguments, int limit_ms)
{
    Start_Result result;
    if (limit_ms < 0)
        limit_ms = Start_Program_Limit_Ms;

    const QFileInfo info(program);
    if (!info.exists()) {
        result.error = QStringLiteral("The file does not exist.");
        return result;
    }
    if (info.isDir() || !info.isExecutable()) {
        result.error = QStringLiteral("The file is not an executable program.");
        return result;
    }

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0) {
        result.error = process.errorString();
        return result;
    }
    result.pid = pid;

    QElapsedTimer clock;
    clock.start();
    const int fd = Open_Process_Fd(pid);
    if (fd < 0 && errno == ESRCH) {
        // Already gone: a process whose state cannot be read counts as ended.
        result.status = Start_Status::Ended;
        return result;
    }

    const auto ended = [&] {
        if (fd >= 0) {
            // The descriptor turns readable once the process has ended.
            pollfd p{fd, POLLIN, 0};
            return ::poll(&p, 1, 0) > 0;
        }
        // No process descriptor on this kernel: ask whether the process still exists.
        return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    };

    // In the GUI thread the windows go on living while the wait runs.
    std::unique_ptr<Event_Wait> events;
    if (Gui_Wait::In_Gui_Thread())
        events = std::make_unique<Event_Wait>(fd);
    for (;;) {
        if (ended()) {
            result.status = Start_Status::Ended;
            break;
        }
        if (clock.elapsed() >= limit_ms) {
            result.status = Start_Status::Still_Running;
            break;
        }
        if (events) {
            events->Step();
        } else if (fd >= 0) {
            // Sleeps 10 ms, or less when the process ends meanwhile.
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, Poll_Step_Ms);
        } else {
            ::usleep(Poll_Step_Ms * 1000);
        }
    }
    if (events) {
        events->Finish(); // its exit notifier watches fd
        events.reset();
    }
    if (fd >= 0)
        ::close(fd);
    return result;
}
