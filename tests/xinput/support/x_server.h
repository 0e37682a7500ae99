#pragma once
// A private X server (Xvfb) for tests that need real window-system input, and the XTest input
// tool (xdotool) that sends it. The test program starts the server before its QApplication
// and runs on the xcb platform against it.

#include <QString>
#include <QStringList>

// Starts Xvfb on a free display number (the server picks it and reports it once it accepts
// connections). On success display holds ":N"; on failure why says what went wrong.
bool Start_X_Server(QString* display, QString* why);
// Ends the server started by Start_X_Server.
void Stop_X_Server();
// Stops the server's process (it then handles no request and sends nothing) or lets it go on.
void Pause_X_Server(bool paused);

// Sends window (a top-level window's X id) the window system's close request as a window
// manager sends it when the user closes the window: a WM_PROTOCOLS client message naming
// WM_DELETE_WINDOW, from a connection of its own to the test display. Returns once the server
// has passed it on. Callable from any thread. False with why on failure.
bool Send_Close_Request(unsigned window, QString* why);

// Runs xdotool with arguments against the test display and waits for it (it returns once the
// server has the input). Callable from any thread. False with why on failure.
bool Run_Xdotool(const QStringList& arguments, QString* why = nullptr);

// An xdotool that is connected to the display and runs the commands it is given on its input
// once that input ends (one line: commands chained as on its command line).
class Xdotool_Script {
public:
    ~Xdotool_Script();
    bool Start(QString* why);
    // Writes the commands and ends the input.
    void Send(const QStringList& commands);
    // Waits until it has run the commands.
    bool Finish(QString* why);

private:
    int pid = 0;
    int input = -1;
};
