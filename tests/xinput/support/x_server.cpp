#include "tests/xinput/support/x_server.h"

#include <QByteArray>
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

#include <vector>

#include <xcb/xcb.h>

extern char** environ;

namespace {
pid_t server_pid = 0;
QByteArray server_display;

QString Errno_Text(const char* what) { return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno))); }
} // namespace

bool Start_X_Server(QString* display, QString* why)
{
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        *why = Errno_Text("pipe");
        return false;
    }
    // The write end becomes the server's descriptor 3, on which it writes its display number.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 3);
    const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devnull >= 0) {
        posix_spawn_file_actions_adddup2(&actions, devnull, 1);
        posix_spawn_file_actions_adddup2(&actions, devnull, 2);
    }
    const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset", nullptr};
    const int spawned = ::posix_spawnp(&server_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (devnull >= 0)
        ::close(devnull);
    ::close(pipe_fds[1]);
    if (spawned != 0) {
        server_pid = 0;
        ::close(pipe_fds[0]);
        errno = spawned;
        *why = Errno_Text("Xvfb cannot be started (package xvfb)");
        return false;
    }
    // The number arrives, ended by a newline, once the server accepts connections.
    QByteArray number;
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
    if (server_pid <= 0)
        return;
    ::kill(server_pid, SIGTERM);
    int status = 0;
    ::waitpid(server_pid, &status, 0);
    server_pid = 0;
}

void Pause_X_Server(bool paused)
{
    if (server_pid > 0)
        ::kill(server_pid, paused ? SIGSTOP : SIGCONT);
}

bool Send_Close_Request(unsigned window, QString* why)
{
    xcb_connection_t* c = xcb_connect(server_display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        *why = QStringLiteral("no connection to the display %1").arg(QString::fromLocal8Bit(server_display));
        return false;
    }
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    bool sent = false;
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
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // What it prints (a queried mouse location) is of no interest.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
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
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (why)
            *why = QStringLiteral("xdotool %1 failed (status %2)").arg(arguments.join(QLatin1Char(' '))).arg(status);
        return false;
    }
    return true;
}

Xdotool_Script::~Xdotool_Script()
{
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
    const QByteArray line = commands.join(QLatin1Char(' ')).toLocal8Bit() + '\n';
    if (input >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(input, line.constData(), size_t(line.size()));
        ::close(input);
        input = -1;
    }
}

bool Xdotool_Script::Finish(QString* why)
{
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
