#pragma once
// A blocking wait of the GUI thread: an updater's run, the online version query.
//
// While it lasts the configurator's windows are repainted and answer the window system, and
// posted events are handled, but nothing else happens in them: no user input (mouse, keys,
// composed text, wheel, drops) reaches any window and no window closes, also not afterwards.
// The input is read from the window system as it comes and dropped, and at the end the window
// system is asked for what it still has, which is dropped too. No timer of the GUI thread ticks
// but the wait's own; each timer that came due meanwhile and still runs ticks once when the
// wait ends. In any other thread the wait guards nothing.

#include <memory>

class QObject;

class Gui_Wait {
public:
    Gui_Wait();
    ~Gui_Wait(); // ends the wait, as Finish
    Gui_Wait(const Gui_Wait&) = delete;
    Gui_Wait& operator=(const Gui_Wait&) = delete;

    // True when the calling thread runs the application's event loop (the GUI thread).
    static bool In_Gui_Thread();

    // The timers of receiver (a timer the wait itself uses) tick during the wait.
    void Own(QObject* receiver);
    // Handles what has come, sleeping until something does: the caller keeps a timer or a
    // notifier of its own that wakes it.
    void Step();
    // Ends the wait: what the window system still holds is read and its input dropped until
    // none has come for Quiet_Ms, but for Drain_Limit_Ms at most; then the held timers tick. A
    // second call does nothing.
    void Finish();

    static constexpr int Quiet_Ms = 50;
    static constexpr int Drain_Limit_Ms = 500;

private:
    class Guard;
    std::unique_ptr<Guard> guard;
};
