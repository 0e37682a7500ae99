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

// Runs xdotool with arguments against the test display and waits for it (it returns once the
// server has the input). Callable from any thread. False with why on failure.
bool Run_Xdotool(const QStringList& arguments, QString* why = nullptr);
