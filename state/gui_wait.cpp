#include "state/gui_wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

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

// How often the wait wakes while it drains the window system's input.
constexpr int Drain_Step_Ms = 10;

} // namespace

// While the wait runs, the configurator's windows are repainted and answer the window system,
// but nothing else happens in them: the guard, installed on the application, swallows user input
// whatever way it comes (from the window system or posted), refuses the window system's close
// requests, and holds back every timer but the wait's own until the wait is over.
class Gui_Wait::Guard : public QObject {
public:
    Guard()
    {
        QCoreApplication::instance()->installEventFilter(this);
        since_input.start();
    }
    ~Guard() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

    // Milliseconds since the last input the guard swallowed.
    qint64 Since_Input_Ms() const { return since_input.elapsed(); }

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
            if (Is_Own(watched))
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

    bool Is_Own(const QObject* receiver) const
    {
        return std::any_of(own.cbegin(), own.cend(), [receiver](const QPointer<QObject>& o) { return o == receiver; });
    }

public:
    std::vector<QPointer<QObject>> own; // the wait's own timers
    bool finished = false;

private:
    std::vector<Held_Timer> held_timers;
    QElapsedTimer since_input;
};

bool Gui_Wait::In_Gui_Thread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

Gui_Wait::Gui_Wait()
{
    if (In_Gui_Thread())
        guard = std::make_unique<Guard>();
}

Gui_Wait::~Gui_Wait() { Finish(); }

void Gui_Wait::Own(QObject* receiver)
{
    if (!guard)
        return;
    auto& own = guard->own;
    own.erase(std::remove_if(own.begin(), own.end(), [](const QPointer<QObject>& o) { return o.isNull(); }), own.end());
    own.emplace_back(receiver);
}

void Gui_Wait::Step()
{
    if (guard)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void Gui_Wait::Finish()
{
    if (!guard || guard->finished)
        return;
    guard->finished = true;
    QTimer wake;
    Own(&wake);
    wake.start(Drain_Step_Ms);
    // Input the user made up to the end may still be on its way: the window system sends what
    // it has (a round trip to it), and from its answer on all of it is handled (input
    // swallowed) until no input has come for Quiet_Ms, or at most Drain_Limit_Ms.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::sync();
    QElapsedTimer draining;
    draining.start();
    while (draining.elapsed() < Drain_Limit_Ms && (draining.elapsed() < Quiet_Ms || guard->Since_Input_Ms() < Quiet_Ms))
        Step();
    wake.stop();
    guard->Release();
}
