/*
 * Runs a private Xvfb server for the input tests and drives input into it, either through xdotool
 * or through XTest requests that the server itself delays. It also sends a window-manager close
 * request and records the key, button and motion events the application reads. Start_X_Server must
 * succeed first: it sets server_pid, which Stop_X_Server and Pause_X_Server read, and
 * server_display, which Send_Close_Request and Spaced_Input::Connect read. Input_Record installs a
 * native event filter that appends to a mutex-guarded list only between Start and Taken.
 * Spaced_Input collects 36-byte requests through Add, writes them all in Send, and waits for a
 * round trip in Finish.
 */
#include "tests/xinput/support/x_server.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QList>

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include <X11/extensions/XI2.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

// Passed to posix_spawnp so each child gets this process's environment; for xdotool that includes
// the DISPLAY that main sets after the server starts.
extern char** environ;

namespace {
// Zero while no server runs; it is reset to 0 after a failed spawn and after Stop_X_Server reaps
// the server.
pid_t server_pid = 0;
// Stays empty until Start_X_Server succeeds, then holds ":N" for the private xcb connections.
QByteArray server_display;

// Reads errno at the moment of the call, so callers that get an error number back from
// posix_spawnp store it in errno first.
QString Errno_Text(const char* what) { return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno))); }
} // namespace

bool Start_X_Server(QString* display, QString* why)
{
    int pipe_fds[2];
    // Both ends are close-on-exec, but the dup2 copy to descriptor 3 is not, so only descriptor 3
    // reaches Xvfb.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        *why = Errno_Text("pipe");
        return false;
    }
    // The write end becomes the server's descriptor 3, on which it writes its display number.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 3);
    // The server's stdout and stderr go to /dev/null; if /dev/null cannot be opened, the server
    // keeps this process's stdout and stderr.
    const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devnull >= 0) {
        posix_spawn_file_actions_adddup2(&actions, devnull, 1);
        posix_spawn_file_actions_adddup2(&actions, devnull, 2);
    }
    // -noreset keeps the server from resetting when its last client disconnects, for example one
    // of the short private connections below.
    const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset", nullptr};
    const int spawned = ::posix_spawnp(&server_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (devnull >= 0)
        ::close(devnull);
    ::close(pipe_fds[1]);
    if (spawned != 0) {
        // posix_spawnp may leave the pid unspecified on failure, so it is cleared; otherwise
        // Stop_X_Server could signal an unrelated process.
        server_pid = 0;
        ::close(pipe_fds[0]);
        errno = spawned;
        *why = Errno_Text("Xvfb cannot be started (package xvfb)");
        return false;
    }
    // The number arrives, ended by a newline, once the server accepts connections.
    QByteArray number;
    // The pipe is read one byte at a time; for example "99\n" gives the display ":99". A 10 s
    // silence, an error, or end of file (the server exited) all end the loop.
    for (;;) {
        pollfd p{pipe_fds[0], POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            break;
        char c = 0;
        if (::read(pipe_fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(pipe_fds[0]);
    // An empty number covers a server that died or stayed silent; Stop_X_Server then kills and
    // reaps it.
    if (number.isEmpty()) {
        *why = QStringLiteral("Xvfb did not report a display");
        Stop_X_Server();
        return false;
    }
    *display = QLatin1Char(':') + QString::fromLatin1(number);
    server_display = display->toLocal8Bit();
    return true;
}

void Stop_X_Server()
{
    // Makes a repeated call, or a call after a failed start, do nothing.
    if (server_pid <= 0)
        return;
    ::kill(server_pid, SIGTERM);
    // Waiting after SIGTERM reaps the server, so it neither lingers nor becomes a zombie.
    int status = 0;
    ::waitpid(server_pid, &status, 0);
    server_pid = 0;
}

void Pause_X_Server(bool paused)
{
    // SIGSTOP cannot be caught, so the server freezes until SIGCONT.
    if (server_pid > 0)
        ::kill(server_pid, paused ? SIGSTOP : SIGCONT);
}

bool Send_Close_Request(unsigned window, QString* why)
{
    // Each call opens and closes its own connection, independent of the application's, which is
    // why it can run on any thread.
    xcb_connection_t* c = xcb_connect(server_display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        // xcb_connect returns a connection object even on failure, and that object still has to be
        // disconnected.
        xcb_disconnect(c);
        *why = QStringLiteral("no connection to the display %1").arg(QString::fromLocal8Bit(server_display));
        return false;
    }
    // only_if_exists is 0, so the server creates the atom if needed; XCB_ATOM_NONE comes back only
    // when there is no reply.
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 makes data32 hold the protocol atom and then the timestamp, as a WM_DELETE_WINDOW
    // message carries them.
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    bool sent = false;
    // With an empty event mask and no propagation, the X server delivers the event to the client
    // that created the window.
    if (message.type != XCB_ATOM_NONE && message.data.data32[0] != XCB_ATOM_NONE) {
        // Checked: the reply to the check comes once the server has handled the request.
        xcb_generic_error_t* error = xcb_request_check(
            c, xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message)));
        sent = !error;
        if (error)
            *why = QStringLiteral("the close request to window %1 was refused (X error %2)").arg(window).arg(error->error_code);
        std::free(error);
    } else {
        *why = QStringLiteral("the display has no WM_PROTOCOLS or WM_DELETE_WINDOW atom");
    }
    xcb_disconnect(c);
    return sent;
}

bool Run_Xdotool(const QStringList& arguments, QString* why)
{
    QList<QByteArray> args{QByteArrayLiteral("xdotool")};
    for (const QString& a : arguments)
        args << a.toLocal8Bit();
    // The QByteArrays in args outlive the spawn, so the data() pointers in argv stay valid.
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // What it prints (a queried mouse location) is of no interest.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout is silenced; stderr stays this process's.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, "xdotool", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        errno = spawned;
        if (why)
            *why = Errno_Text("xdotool cannot be started (package xdotool)");
        return false;
    }
    int status = 0;
    // Retries waitpid when a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A non-zero exit or death by a signal means failure; status is the raw waitpid value, so on
    // Linux an exit code of 1 shows as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (why)
            *why = QStringLiteral("xdotool %1 failed (status %2)").arg(arguments.join(QLatin1Char(' '))).arg(status);
        return false;
    }
    return true;
}

Xdotool_Script::~Xdotool_Script()
{
    // Closes the input if Send never ran, then kills and reaps a child that is still running;
    // after Finish, pid is 0 and nothing is killed.
    if (input >= 0)
        ::close(input);
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
}

bool Xdotool_Script::Start(QString* why)
{
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        *why = Errno_Text("pipe");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end becomes xdotool's stdin, and "-" makes it read commands there; once the parent
    // closes its copy, closing the write end gives xdotool end of file.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"xdotool", "-", nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, "xdotool", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[0]);
    if (spawned != 0) {
        ::close(pipe_fds[1]);
        errno = spawned;
        *why = Errno_Text("xdotool cannot be started (package xdotool)");
        return false;
    }
    pid = child;
    input = pipe_fds[1];
    return true;
}

void Xdotool_Script::Send(const QStringList& commands)
{
    // For example {"mousemove", "10", "20", "click", "1"} becomes "mousemove 10 20 click 1\n".
    const QByteArray line = commands.join(QLatin1Char(' ')).toLocal8Bit() + '\n';
    // Only the first Send writes, because it closes the input right after; later calls do nothing.
    if (input >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(input, line.constData(), size_t(line.size()));
        ::close(input);
        input = -1;
    }
}

bool Xdotool_Script::Finish(QString* why)
{
    // Returns false without setting why when Start failed or Finish has already run.
    if (pid <= 0)
        return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *why = QStringLiteral("xdotool script failed (status %1)").arg(status);
        return false;
    }
    return true;
}

qint64 Steady_Ms()
{
    // steady_clock is monotonic, so gaps between read_at_ms values do not shift when the wall
    // clock changes.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class Input_Record::Filter : public QAbstractNativeEventFilter {
public:
    // On platforms other than xcb the interface is null, input_opcode stays -1, and generic events
    // are ignored.
    Filter()
    {
        // The pointer's input comes as events of the input extension; its opcode tells them
        // from other extensions' events.
        if (auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_connection_t* c = x->connection();
            static const char name[] = "XInputExtension";
            // sizeof name - 1 leaves out the terminating NUL.
            xcb_query_extension_reply_t* r = xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
            if (r && r->present)
                input_opcode = r->major_opcode;
            std::free(r);
        }
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // Clearing the top bit, which marks events sent with SendEvent, lets sent events and real
        // ones match the same kinds.
        const int kind = e->response_type & 0x7f;
        const auto* bytes = static_cast<const unsigned char*>(message);
        quint32 time = 0;
        bool key = false;
        bool press = false;
        // The range from key press to motion notify covers key press and release, button press and
        // release, and motion.
        if (kind >= XCB_KEY_PRESS && kind <= XCB_MOTION_NOTIFY) {
            // Key, button and motion events: the time follows the detail and sequence.
            std::memcpy(&time, bytes + 4, 4);
            key = kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE;
            press = kind == XCB_BUTTON_PRESS;
        } else if (kind == XCB_GE_GENERIC && input_opcode >= 0 && bytes[1] == input_opcode) {
            // A device event of the input extension: its type, the device, then the time.
            quint16 evtype = 0;
            // Layout of an XI2 generic event: evtype at byte 8, device at byte 10, time at byte
            // 12.
            std::memcpy(&evtype, bytes + 8, 2);
            if (evtype < XI_KeyPress || evtype > XI_Motion)
                return false;
            std::memcpy(&time, bytes + 12, 4);
            key = evtype == XI_KeyPress || evtype == XI_KeyRelease;
            press = evtype == XI_ButtonPress;
        } else {
            return false;
        }
        // Start and Taken may run on other threads, so each access to the list takes the lock.
        std::lock_guard<std::mutex> lock(mutex);
        if (recording)
            seen.push_back({time, Steady_Ms(), key, press});
        // Returning false lets Qt handle every event as usual; the filter only watches.
        return false;
    }

    int input_opcode = -1;
    std::mutex mutex;
    bool recording = false;
    std::vector<Input> seen;
};

// recording is false until Start, so events that arrive before Start are dropped.
Input_Record::Input_Record() : filter(std::make_unique<Filter>()) { qGuiApp->installNativeEventFilter(filter.get()); }

Input_Record::~Input_Record()
{
    // qGuiApp is null once the application is gone, and then there is no filter left to remove.
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(filter.get());
}

void Input_Record::Start()
{
    std::lock_guard<std::mutex> lock(filter->mutex);
    filter->seen.clear();
    filter->recording = true;
}

std::vector<Input_Record::Input> Input_Record::Taken()
{
    std::lock_guard<std::mutex> lock(filter->mutex);
    filter->recording = false;
    // Hands over the list and leaves an empty one, so a second Taken returns nothing new.
    return std::exchange(filter->seen, {});
}

namespace {
xcb_extension_t xtest_extension{"XTEST", 0};
constexpr uint8_t Fake_Input_Request = 2;

// The extension's request for one made input.
struct Fake_Input {
    // major, minor and length stay 0; xcb_send_request fills in the header for requests that are
    // not raw.
    uint8_t major = 0;
    uint8_t minor = 0;
    uint16_t length = 0;
    uint8_t type = 0;
    uint8_t detail = 0;
    uint16_t pad0 = 0;
    // The server waits this long after the previous input before making this one.
    uint32_t delay_ms = 0;
    uint32_t root = 0;
    uint32_t pad1[2] = {};
    int16_t x = 0;
    int16_t y = 0;
    uint32_t pad3 = 0;
    uint16_t pad4 = 0;
    uint8_t pad5 = 0;
    uint8_t device = 0;
};
// The padding fields give the struct the wire layout with no gaps added by the compiler; Send
// sends exactly these 36 bytes.
static_assert(sizeof(Fake_Input) == 36);
} // namespace

Spaced_Input::~Spaced_Input()
{
    if (c)
        xcb_disconnect(c);
}

bool Spaced_Input::Connect(QString* why)
{
    // The connection is kept even when this fails, and the destructor disconnects it.
    c = xcb_connect(server_display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        *why = QStringLiteral("no connection to the display %1").arg(QString::fromLocal8Bit(server_display));
        return false;
    }
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xtest_extension);
    if (!xtest || !xtest->present) {
        *why = QStringLiteral("the display has no XTEST extension");
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Every request uses the first screen's root window.
    root = xcb_setup_roots_iterator(setup).data->root;
    min_keycode = setup->min_keycode;
    // The protocol keeps min_keycode at 8 or more, so count is at most 248 and fits the uint8_t.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    if (!map) {
        *why = QStringLiteral("the display gave no keyboard map");
        return false;
    }
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    // Only the first symbol of each keycode is kept, so Key finds only keys whose first symbol is
    // the one asked for.
    for (int k = 0; k < count; ++k)
        keysyms.push_back(map->keysyms_per_keycode ? syms[k * map->keysyms_per_keycode] : 0);
    std::free(map);
    return true;
}

void Spaced_Input::Add(int type, int detail, int x, int y, int delay_ms)
{
    Fake_Input f;
    f.type = uint8_t(type);
    f.detail = uint8_t(detail);
    f.delay_ms = uint32_t(delay_ms);
    f.root = root;
    f.x = int16_t(x);
    f.y = int16_t(y);
    std::array<unsigned char, 36> bytes{};
    std::memcpy(bytes.data(), &f, sizeof f);
    requests.push_back(bytes);
}

// Detail 0 makes the move absolute, in root-window coordinates.
void Spaced_Input::Move(int x, int y, int delay_ms) { Add(XCB_MOTION_NOTIFY, 0, x, y, delay_ms); }

void Spaced_Input::Click(int button, int delay_ms)
{
    Add(XCB_BUTTON_PRESS, button, 0, 0, delay_ms);
    Add(XCB_BUTTON_RELEASE, button, 0, 0, 3);
}

void Spaced_Input::Key(unsigned keysym, int delay_ms)
{
    const auto at = std::find(keysyms.cbegin(), keysyms.cend(), keysym);
    // An unknown symbol gives keycode 0; if min_keycode is 8 and the symbol is at index 30, the
    // keycode is 38.
    const int keycode = at == keysyms.cend() ? 0 : min_keycode + int(at - keysyms.cbegin());
    Add(XCB_KEY_PRESS, keycode, 0, 0, delay_ms);
    Add(XCB_KEY_RELEASE, keycode, 0, 0, 3);
}

void Spaced_Input::Send()
{
    for (auto& bytes : requests) {
        // Two places before the request are the library's own.
        iovec parts[4] = {};
        // xcb_send_request uses the two slots before the vector it is given, so the request goes
        // in parts[2].
        parts[2].iov_base = bytes.data();
        parts[2].iov_len = bytes.size();
        // One iovec, the XTest extension, the fake-input request, and void because the request has
        // no reply.
        xcb_protocol_request_t request{1, &xtest_extension, Fake_Input_Request, 1};
        xcb_send_request(c, 0, parts + 2, &request);
    }
    // Clearing the list keeps a later Send from repeating these requests.
    requests.clear();
    // Flushing makes the server receive everything now, so its delays start counting from here.
    xcb_flush(c);
}

bool Spaced_Input::Finish(QString* why)
{
    // The answer comes once the server has handled every request before it.
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    // After the free, only whether the reply pointer was null is tested; a missing reply or a
    // broken connection means failure.
    std::free(reply);
    if (!reply || xcb_connection_has_error(c)) {
        *why = QStringLiteral("the display did not make the spaced input");
        return false;
    }
    return true;
}
