#pragma once
// Starting an updater program and waiting for its end.
//
// The program is started directly from an argument list (never through a shell), so a name,
// folder or address inside an argument can never split it or add another one. The started
// program runs detached in a session of its own: when the wait gives up, or the configurator
// ends, it keeps running. The wait looks at the program every 10 ms and uses no CPU in
// between. In the application's (GUI) thread it runs a local event loop meanwhile: the windows
// are repainted and answer the window system and posted events are handled, but no user input
// (mouse, keys, composed text, wheel, drops) reaches any window and no window closes, also not
// afterwards: the input is read from the window system as it comes and dropped, and once the
// program has ended the window system is asked for what it still has, which is dropped too.
// No timer of the GUI thread ticks during the wait (the version check cannot run inside it);
// each timer that came due meanwhile and still runs ticks once when the wait ends, before
// Start_Program returns. In any other thread it just sleeps between the looks.

#include <QString>
#include <QStringList>

// Longest wait for a started program, in milliseconds (150 s). Tests may lower it.
extern int Start_Program_Limit_Ms;

enum class Start_Status {
    Not_Started,   // the program could not be started (error holds why)
    Ended,         // the program ended within the time limit
    Still_Running, // the time limit passed; the program was left running
};

struct Start_Result {
    Start_Status status = Start_Status::Not_Started;
    QString error;  // for Not_Started: the system's reason
    qint64 pid = 0; // process id of the started program (0 when not started)
};

// Starts program (a full path) with arguments, passed to it as they are, and waits until it
// ends or limit_ms pass (a negative limit_ms means Start_Program_Limit_Ms). The program's exit
// code is not examined. Reports nothing to the user: the caller shows Not_Started.
Start_Result Start_Program(const QString& program, const QStringList& arguments, int limit_ms = -1);
