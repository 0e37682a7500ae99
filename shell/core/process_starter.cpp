#include "shell/core/process_starter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>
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
    case QEvent::InputMethod: // text composed from keys (dead keys, input methods)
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
// but nothing else happens in them: the guard, installed on the application, swallows user input
// whatever way it comes (from the window system or posted), refuses the window system's close
// requests, and holds back every timer but the wait's own until the wait is over.
class Wait_Guard : public QObject {
public:
    explicit Wait_Guard(const QObject* own_timer)
        : own_timer(own_timer)
    {
        QCoreApplication::instance()->installEventFilter(this);
        since_input.start();
    }
    ~Wait_Guard() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

    // Milliseconds since the last input the guard swallowed.
    qint64 Quiet_Ms() const { return since_input.elapsed(); }

    // Ends the guard: the filter goes, and each timer that came due during the wait and still
    // runs has its tick now, once.
    void Release()
    {
        QCoreApplication::instance()->removeEventFilter(this);
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        for (const Held_Timer& held : held_timers) {
            if (!held.receiver || !dispatcher)
                continue;
            const auto running = dispatcher->registeredTimers(held.receiver);
            const bool registered = std::any_of(running.cbegin(), running.cend(), [&](const auto& t) { return t.timerId == held.id; });
            if (!registered)
                continue;
            QTimerEvent tick(held.id);
            QCoreApplication::sendEvent(held.receiver, &tick);
        }
        held_timers.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::Timer) {
            if (watched == own_timer)
                return false;
            Hold(watched, static_cast<QTimerEvent*>(event)->timerId());
            return true;
        }
        if (Is_User_Input(event->type())) {
            since_input.start();
            return true;
        }
        return false;
    }

private:
    struct Held_Timer {
        QPointer<QObject> receiver;
        int id;
    };

    void Hold(QObject* receiver, int id)
    {
        for (const Held_Timer& held : held_timers) {
            if (held.receiver == receiver && held.id == id)
                return;
        }
        held_timers.push_back({receiver, id});
    }

    const QObject* own_timer;
    std::vector<Held_Timer> held_timers;
    QElapsedTimer since_input;
};

// After the program's end, the window system is asked for everything it has for the
// configurator, and from its answer on all of it is handled (input swallowed) until no input
// has come for this long, or at most Drain_Limit_Ms.
constexpr int Drain_Quiet_Ms = 50;
constexpr int Drain_Limit_Ms = 500;

// The GUI thread's wait step: a local event loop that handles everything (the guard swallows
// the input), woken every 10 ms by its timer and at once when the process ends (fd turns
// readable). The input is read from the window system as it comes: held back, it would be
// delivered after the wait.
struct Event_Wait {
    explicit Event_Wait(int fd)
        : guard(&tick)
    {
        tick.start(Poll_Step_Ms);
        if (fd >= 0)
            exit_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    }
    void Step() { loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); }

    // Input the user made up to the program's end may still be on its way: the window system
    // sends what it has (a round trip to it), and the wait goes on swallowing until quiet.
    // Then the held timers tick.
    void Finish()
    {
        exit_notifier.reset();
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::sync();
        QElapsedTimer draining;
        draining.start();
        while (draining.elapsed() < Drain_Limit_Ms && (draining.elapsed() < Drain_Quiet_Ms || guard.Quiet_Ms() < Drain_Quiet_Ms))
            Step();
        tick.stop();
        guard.Release();
    }

    QEventLoop loop;
    QTimer tick;
    Wait_Guard guard;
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
    if (events) {
        events->Finish(); // its exit notifier watches fd
        events.reset();
    }
    if (fd >= 0)
        ::close(fd);
    return result;
}
