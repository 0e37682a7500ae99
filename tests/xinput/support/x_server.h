#pragma once
// A private X server (Xvfb) for tests that need real window-system input, and the XTest input
// tool (xdotool) that sends it. The test program starts the server before its QApplication
// and runs on the xcb platform against it.

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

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

// Input that the server itself makes at set gaps, whatever the load of the machine does to the
// program that sends it: every input waits on the server for its delay after the one before.
// All of it is sent at once on a connection of its own (the XTest extension's delayed input).
class Spaced_Input {
public:
    ~Spaced_Input();
    bool Connect(QString* why);
    // A move of the pointer to (x, y) on the screen, a click of a button and a press of a key
    // (its key symbol), each after delay_ms (a click's or a key's release comes 3 ms after its
    // press).
    void Move(int x, int y, int delay_ms);
    void Click(int button, int delay_ms);
    void Key(unsigned keysym, int delay_ms);
    // Sends what was added; the server makes it from now on.
    void Send();
    // Waits until the server has made all of it.
    bool Finish(QString* why);

private:
    void Add(int type, int detail, int x, int y, int delay_ms);
    struct xcb_connection_t* c = nullptr;
    unsigned root = 0;
    int min_keycode = 0;
    std::vector<unsigned> keysyms; // per keycode from min_keycode, its first symbol
    std::vector<std::array<unsigned char, 36>> requests;
};

// The window system's input as the application's thread reads it: for each key, button or
// pointer event, the server's own time of it (the server stamps an input when it makes it, so
// the gaps between these times are the gaps the input really had) and the application's
// steady clock when its thread read it. Made after the QApplication, in its thread; it records
// between Start and Taken (both callable from any thread).
class Input_Record {
public:
    struct Input {
        quint32 server_ms;
        qint64 read_at_ms; // std::chrono::steady_clock, in ms
        bool key;          // a key's press or release
        bool button_press;
    };
    Input_Record();
    ~Input_Record();
    Input_Record(const Input_Record&) = delete;
    Input_Record& operator=(const Input_Record&) = delete;

    void Start();
    std::vector<Input> Taken();

private:
    class Filter;
    std::unique_ptr<Filter> filter;
};

// The application's steady clock in ms, as Input_Record's read_at_ms.
qint64 Steady_Ms();
