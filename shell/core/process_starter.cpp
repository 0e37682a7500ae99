#include "shell/core/process_starter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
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

bool Is_User_Input(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// While the wait runs, the configurator's windows are repainted and answer the window system,
// but no click, key or drop reaches them and the window system cannot close them: the blocker,
// installed on the application, swallows input whatever way it comes (queued by the window
// system or posted) and refuses the window system's close requests.
class Input_Blocker : public QObject {
public:
    Input_Blocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~Input_Blocker() override
    {
        // Input held back by the window system during the wait arrives now and is swallowed
        // too, so nothing the user did meanwhile is carried out afterwards.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return Is_User_Input(event->type());
    }
};

// The GUI thread's wait step: a local event loop that handles everything but user input, woken
// every 10 ms by its timer and at once when the process ends (fd turns readable).
struct Event_Wait {
    explicit Event_Wait(int fd)
    {
        tick.start(Poll_Step_Ms);
        if (fd >= 0)
            exit_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    }
    void Step() { loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents); }

    // Destroyed in reverse order: the blocker, last, swallows the input held back meanwhile.
    Input_Blocker blocker;
    QEventLoop loop;
    QTimer tick;
    std::unique_ptr<QSocketNotifier> exit_notifier;
};

// True when the calling thread runs the application's event loop.
bool In_Application_Thread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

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
    if (In_Application_Thread())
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
    events.reset(); // its exit notifier watches fd
    if (fd >= 0)
        ::close(fd);
    return result;
}
