/*
 * Performs one blocking HTTP/1.0 GET over a non-blocking POSIX socket while the Qt event loop
 * keeps running. Http_Get measures one clock across all stages: Addresses_Of resolves the host,
 * Connect opens a socket to the first address that answers, the request is sent, and each received
 * piece is appended and handed to Parse_Http_Response, which parses the whole buffer from the
 * start again. Every wait is a nested QEventLoop ended by a socket notifier, a deadline timer or a
 * 5 ms poll, with its timer handed to the caller's Gui_Wait. Any stage that fails or runs out of
 * time yields no answer.
 */
#include "shell/http_get.h"

#include "state/gui_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int Header_Limit = 16 * 1024;

// A decimal number of at most nine digits; -1 when text is none.
int Decimal(const QByteArray& text)
{
    const QByteArray t = text.trimmed();
    // Nine digits at most keep the value below 1,000,000,000, inside a 32-bit int; " 200 " gives
    // 200, "2x0" or "" gives -1.
    if (t.isEmpty() || t.size() > 9)
        return -1;
    int v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Decodes a chunked body; Need_More while the last chunk has not come.
Http_Parse Dechunk(const QByteArray& data, qsizetype pos, int body_limit, QByteArray* body)
{
    // The body is rebuilt from scratch on each call because Http_Get reparses the whole buffer
    // after every read.
    body->clear();
    for (;;) {
        const qsizetype eol = data.indexOf('\n', pos);
        // A size line with no newline yet is only waited for while it is short; over 64 pending
        // bytes it cannot be a chunk size.
        if (eol < 0)
            return data.size() - pos > 64 ? Http_Parse::Bad : Http_Parse::Need_More;
        QByteArray size_line = data.mid(pos, eol - pos);
        const qsizetype ext = size_line.indexOf(';');
        if (ext >= 0)
            size_line.truncate(ext);
        size_line = size_line.trimmed();
        // Seven hex digits at most (0xFFFFFFF = 268435455) keep the size inside int; the extension
        // was cut at ";", so "1a;x=y\r" gives 26.
        if (size_line.isEmpty() || size_line.size() > 7)
            return Http_Parse::Bad;
        bool ok = false;
        const int size = size_line.toInt(&ok, 16);
        if (!ok || size < 0)
            return Http_Parse::Bad;
        pos = eol + 1;
        if (size == 0)
            return Http_Parse::Done; // trailers, if any, are not needed
        if (body->size() + size > body_limit)
            return Http_Parse::Bad;
        // size + 1 bytes are required so the byte after the data exists for the CR/LF test; for
        // "5\r\nhello\r\n0\r\n" five bytes are appended, CR and LF stepped over, and the "0" line
        // gives Done.
        if (data.size() - pos < size + 1)
            return Http_Parse::Need_More;
        body->append(data.constData() + pos, size);
        pos += size;
        // The chunk ends with CRLF (or LF).
        if (data.at(pos) == '\r')
            ++pos;
        if (pos >= data.size())
            return Http_Parse::Need_More;
        if (data.at(pos) != '\n')
            return Http_Parse::Bad;
        ++pos;
    }
}

// Runs the guarded event loop until fd is ready for type or the deadline passes.
bool Wait_Ready(Gui_Wait& wait, int fd, QSocketNotifier::Type type, const QElapsedTimer& clock, int timeout_ms)
{
    // The remaining time comes from the shared clock, so each wait only gets what the earlier
    // stages left; with none left it returns false without running the loop.
    const qint64 left = timeout_ms - clock.elapsed();
    if (left <= 0)
        return false;
    QEventLoop loop;
    QSocketNotifier notifier(fd, type);
    bool ready = false;
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        ready = true;
        loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    wait.Own(&deadline);
    deadline.start(int(left));
    loop.exec();
    return ready;
}

struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
    int family = AF_UNSPEC;
};

// The name lookup runs in a thread of its own (the system's lookup cannot be bounded); the
// caller waits for it up to the deadline and leaves it behind when it takes longer.
struct Lookup {
    std::mutex mutex;
    bool done = false;
    std::vector<Address> addresses;
};

std::vector<Address> Addresses_Of(Gui_Wait& wait, const QByteArray& host, quint16 port, const QElapsedTimer& clock, int timeout_ms)
{
    const QByteArray service = QByteArray::number(port);
    const auto collect = [](addrinfo* list) {
        std::vector<Address> out;
        for (addrinfo* a = list; a; a = a->ai_next) {
            if ((a->ai_family != AF_INET && a->ai_family != AF_INET6) || a->ai_addrlen > sizeof(sockaddr_storage))
                continue;
            Address addr;
            std::memcpy(&addr.storage, a->ai_addr, a->ai_addrlen);
            addr.length = socklen_t(a->ai_addrlen);
            addr.family = a->ai_family;
            out.push_back(addr);
        }
        return out;
    };
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_NUMERICHOST makes this first call accept a literal address only, with no lookup, so it
    // can run here without a thread.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.constData(), service.constData(), &hints, &list) == 0) {
        std::vector<Address> out = collect(list);
        freeaddrinfo(list);
        return out;
    }

    // The shared pointer keeps Lookup alive for the detached thread even after the caller has
    // returned on a time-out.
    auto lookup = std::make_shared<Lookup>();
    try {
        std::thread([lookup, host, service, collect] {
            addrinfo h{};
            h.ai_family = AF_UNSPEC;
            h.ai_socktype = SOCK_STREAM;
            h.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
            addrinfo* found = nullptr;
            std::vector<Address> out;
            if (getaddrinfo(host.constData(), service.constData(), &h, &found) == 0) {
                out = collect(found);
                freeaddrinfo(found);
            }
            const std::lock_guard<std::mutex> lock(lookup->mutex);
            lookup->addresses = std::move(out);
            lookup->done = true;
        }).detach();
    } catch (const std::system_error&) {
        // A thread that cannot be started counts as no addresses.
        return {};
    }
    const auto done = [&lookup] {
        const std::lock_guard<std::mutex> lock(lookup->mutex);
        return lookup->done;
    };
    QEventLoop loop;
    QTimer poll;
    // The loop is polled every 5 ms because the thread has no way to wake it; it ends once the
    // lookup is done or the deadline passes.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= timeout_ms)
            loop.quit();
    });
    wait.Own(&poll);
    poll.start(5);
    if (!done())
        loop.exec();
    const std::lock_guard<std::mutex> lock(lookup->mutex);
    // A lookup still running at the deadline yields no addresses; its late result is stored into
    // Lookup and freed with it.
    return lookup->done ? lookup->addresses : std::vector<Address>{};
}

// A connected socket to one of the addresses (tried in turn), or -1.
int Connect(Gui_Wait& wait, const std::vector<Address>& addresses, const QElapsedTimer& clock, int timeout_ms)
{
    for (const Address& a : addresses) {
        // SOCK_NONBLOCK makes connect return EINPROGRESS instead of blocking, so the wait can be
        // bounded through the event loop.
        const int fd = socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&a.storage), a.length) == 0)
            return fd;
        if (errno == EINPROGRESS && Wait_Ready(wait, fd, QSocketNotifier::Write, clock, timeout_ms)) {
            int error = 0;
            socklen_t len = sizeof error;
            // Writability only ends the connection attempt; SO_ERROR tells whether it succeeded.
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0)
                return fd;
        }
        close(fd);
        if (clock.elapsed() >= timeout_ms)
            break;
    }
    return -1;
}

// Closes the socket on every return path of Http_Get; -1 is left alone.
struct Fd_Closer {
    int fd;
    ~Fd_Closer()
    {
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

Http_Parse Parse_Http_Response(const QByteArray& data, bool at_end, int body_limit, Http_Response* out)
{
    // The header ends at the earlier of a blank CRLF line or a bare LF line, and the body starts
    // right after it.
    qsizetype header_end = data.indexOf("\r\n\r\n");
    qsizetype body_start = header_end < 0 ? -1 : header_end + 4;
    const qsizetype lf_end = data.indexOf("\n\n");
    if (lf_end >= 0 && (header_end < 0 || lf_end < header_end)) {
        header_end = lf_end;
        body_start = lf_end + 2;
    }
    if (header_end < 0) {
        if (at_end || data.size() > Header_Limit)
            return Http_Parse::Bad;
        return Http_Parse::Need_More;
    }
    if (header_end > Header_Limit)
        return Http_Parse::Bad;

    const QList<QByteArray> lines = data.left(header_end).split('\n');
    // "HTTP/1.x NNN reason"
    const QByteArray status_line = lines.value(0).trimmed();
    // In "HTTP/1.1 200 OK" the space sits at 8, the code at 9 to 11 and a space or the end at 12;
    // "HTTP/1.0 404", of length 12, passes too.
    if (!status_line.startsWith("HTTP/1.") || status_line.size() < 12 || status_line.at(8) != ' ')
        return Http_Parse::Bad;
    const int status = Decimal(status_line.mid(9, 3));
    if (status < 100 || (status_line.size() > 12 && status_line.at(12) != ' '))
        return Http_Parse::Bad;

    int content_length = -1;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            content_length = Decimal(value);
            if (content_length < 0)
                return Http_Parse::Bad;
        } else if (name == "transfer-encoding" && value.toLower().contains("chunked")) {
            chunked = true;
        }
    }

    out->status = status;
    // Chunked encoding is checked first and wins over any Content-Length.
    if (chunked) {
        const Http_Parse p = Dechunk(data, body_start, body_limit, &out->body);
        // Once the server has closed, a body still waiting for its last chunk is truncated, hence
        // Bad.
        return p == Http_Parse::Need_More && at_end ? Http_Parse::Bad : p;
    }
    const qsizetype have = data.size() - body_start;
    if (content_length >= 0) {
        // An announced length over the limit fails before any of the body is read.
        if (content_length > body_limit)
            return Http_Parse::Bad;
        if (have >= content_length) {
            out->body = data.mid(body_start, content_length);
            return Http_Parse::Done;
        }
        return at_end ? Http_Parse::Bad : Http_Parse::Need_More;
    }
    // No length: the body ends with the connection.
    if (have > body_limit)
        return Http_Parse::Bad;
    if (!at_end)
        return Http_Parse::Need_More;
    out->body = data.mid(body_start);
    return Http_Parse::Done;
}

std::optional<Http_Response> Http_Get(const QString& host, quint16 port, const QByteArray& host_header,
                                      const QByteArray& target, int timeout_ms, int body_limit)
{
    // Input made while the request runs is dropped, also afterwards, and no other timer ticks
    // until it ends.
    Gui_Wait wait;
    QElapsedTimer clock;
    clock.start();
    const QByteArray name = host.toUtf8();
    // getaddrinfo takes a C string, so an embedded NUL would cut the name short.
    if (name.isEmpty() || name.contains('\0'))
        return std::nullopt;
    const std::vector<Address> addresses = Addresses_Of(wait, name, port, clock, timeout_ms);
    const Fd_Closer sock{Connect(wait, addresses, clock, timeout_ms)};
    if (sock.fd < 0)
        return std::nullopt;

    // HTTP/1.0 without keep-alive lets the server close the connection after its answer, which is
    // how an answer without a length ends.
    const QByteArray request = "GET " + target + " HTTP/1.0\r\nHost: " + host_header + "\r\n\r\n";
    qsizetype sent = 0;
    while (sent < request.size()) {
        // MSG_NOSIGNAL makes a peer that closed early give an error here instead of a SIGPIPE
        // signal.
        const ssize_t n = send(sock.fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!Wait_Ready(wait, sock.fd, QSocketNotifier::Write, clock, timeout_ms))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }

    // The answer: never more than the header bound, the body bound and a little framing.
    const qsizetype read_limit = qsizetype(Header_Limit) + body_limit + 1024;
    QByteArray data;
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(sock.fd, buffer, sizeof buffer, 0);
        bool at_end = false;
        if (n > 0) {
            data.append(buffer, n);
        } else if (n == 0) {
            at_end = true;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!Wait_Ready(wait, sock.fd, QSocketNotifier::Read, clock, timeout_ms))
                return std::nullopt;
            continue;
        } else {
            return std::nullopt;
        }
        Http_Response response;
        const Http_Parse p = Parse_Http_Response(data, at_end, body_limit, &response);
        if (p == Http_Parse::Done)
            return response;
        // With body_limit 4096 the buffer may reach 16384 + 4096 + 1024 = 21504 bytes; beyond
        // that, or once the server has closed without Done, there is no answer.
        if (p == Http_Parse::Bad || at_end || data.size() > read_limit)
            return std::nullopt;
    }
}
