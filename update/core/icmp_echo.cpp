/*
 * Sends ICMP echo requests, waits for the matching replies, and builds the update dialogs' device
 * ping on top of them. Icmp_Echo opens its socket on the first Echo, trying an unprivileged
 * datagram socket before a raw one. It keeps that socket and its identifier for every later echo
 * until it is destroyed. Ping_Device turns the dotted address into a host-order number and sends
 * echoes with rising sequence numbers through an Echo_Fn, so tests can answer in place of the
 * socket. Set_Icmp_Socket_Function replaces socket(2) for every socket opened after it is called.
 */
#include "update/core/icmp_echo.h"

#include "ground/text_number.h"
#include "state/ip_address.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Longest single poll wait, so that idle runs at least this often while a reply is awaited.
constexpr int Idle_Step_Ms = 10;
// Room for an IP header plus the echoed data; a longer datagram is cut to this size by recvfrom.
constexpr int Receive_Buffer = 1024 + 128;

QString Errno_Text(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Empty until a test installs a function; Open_Socket then falls back to ::socket.
Icmp_Socket_Fn socket_fn;

int Open_Socket(int domain, int type, int protocol)
{
    return socket_fn ? socket_fn(domain, type, protocol) : ::socket(domain, type, protocol);
}
} // namespace

void Set_Icmp_Socket_Function(Icmp_Socket_Fn fn) { socket_fn = std::move(fn); }

QString Icmp_Refused_Text(const QString& reason)
{
    return QStringLiteral("The echo request (ping) cannot be sent: the system refuses ICMP sockets (%1).\n"
                          "Allow ICMP echo sockets for your group with the setting net.ipv4.ping_group_range, "
                          "or give the program the capability for raw sockets.")
        .arg(reason);
}

// Sums big-endian 16-bit words. An odd last byte counts as the high byte of a word, so 01 02 03
// sums 0x0102 + 0x0300 = 0x0402. The carries are folded back in and the result is inverted: a
// header 08 00 00 00 gives ~0x0800 = 0xF7FF.
quint16 Icmp_Checksum(const QByteArray& bytes)
{
    quint32 sum = 0;
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i + 1 < n; i += 2)
        sum += (quint32(p[i]) << 8) | p[i + 1];
    if (n % 2)
        sum += quint32(p[n - 1]) << 8;
    // Folding repeats because one fold can carry again: 0x1FFFF becomes 0xFFFF + 1 = 0x10000, then
    // 0x0001.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<quint16>(~sum & 0xFFFF);
}

Icmp_Echo::~Icmp_Echo() { Close(); }

void Icmp_Echo::Close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

Op_Result Icmp_Echo::Open()
{
    // Opening is idempotent, so Echo can call it before every request and only the first call
    // creates a socket.
    if (fd >= 0)
        return Op_Result::Success();
    // The datagram socket needs no privilege where the system's ping group range allows it;
    // the kernel then sets the identifier itself and hands us only our own replies.
    int dgram_err = 0;
    fd = Open_Socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) {
        raw = false;
        sockaddr_in local{};
        local.sin_family = AF_INET;
        // Binding to port 0 lets the kernel choose the port, which for an ICMP datagram socket
        // becomes the identifier of every request sent on it; getsockname reads it back so replies
        // can be matched.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) {
            socklen_t len = sizeof local;
            if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) == 0) {
                identifier = ntohs(local.sin_port);
                return Op_Result::Success();
            }
        }
        // A socket that opened but could not be bound or named is closed again, and its errno is
        // kept for the failure text in case the raw socket is refused as well.
        dgram_err = errno;
        Close();
    } else {
        dgram_err = errno;
    }
    fd = Open_Socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        const int raw_err = errno;
        QString error = Errno_Text(dgram_err);
        // Both reasons are shown only when they differ, for example "Operation not permitted" for
        // both kinds gives one text.
        if (raw_err != dgram_err)
            error += QStringLiteral(" / ") + Errno_Text(raw_err);
        return Op_Result::Failure(error);
    }
    raw = true;
    // On a raw socket the identifier is the program's own choice; it is drawn from 1 to 65535,
    // never 0.
    identifier = static_cast<quint16>(QRandomGenerator::global()->bounded(1, 0x10000));
    return Op_Result::Success();
}

Echo_Result Icmp_Echo::Echo(const QByteArray& data, quint16 sequence, int timeout_ms,
                            const std::function<void()>& idle)
{
    Echo_Result result;
    // A socket failure becomes No_Socket. Any later failure to send keeps the default status Error
    // with the system's text.
    if (const Op_Result opened = Open(); !opened) {
        result.status = Echo_Status::No_Socket;
        result.error = opened.error;
        return result;
    }

    // Echo header: type, code 0, checksum (left zero while it is computed), identifier and
    // sequence, all big-endian, followed by the data.
    QByteArray packet(8, '\0');
    packet[0] = char(ICMP_ECHO);
    packet[4] = char(identifier >> 8);
    packet[5] = char(identifier & 0xFF);
    packet[6] = char(sequence >> 8);
    packet[7] = char(sequence & 0xFF);
    packet += data;
    const quint16 sum = Icmp_Checksum(packet);
    packet[2] = char(sum >> 8);
    packet[3] = char(sum & 0xFF);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(target);
    if (::sendto(fd, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
        result.error = Errno_Text(errno);
        return result;
    }

    QElapsedTimer clock;
    clock.start();
    char buffer[Receive_Buffer];
    for (;;) {
        // The time-out counts from the moment the request was sent, across every reply that is
        // passed over.
        const qint64 left = timeout_ms - clock.elapsed();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(qMin<qint64>(left, Idle_Step_Ms)));
        if (ready > 0) {
            sockaddr_in from{};
            socklen_t from_len = sizeof from;
            // MSG_DONTWAIT keeps recvfrom from blocking if poll's readiness has gone by the time
            // it runs.
            const ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &from_len);
            // Anything not from the target, including replies to other programs on a raw socket,
            // is dropped and waiting goes on.
            if (n > 0 && ntohl(from.sin_addr.s_addr) == target) {
                ssize_t offset = 0;
                if (raw) {
                    // A raw socket delivers the IP header first.
                    if (n < 20)
                        continue;
                    // The header length field counts 32-bit words: a first byte of 0x45 gives an
                    // offset of 5 × 4 = 20.
                    offset = (buffer[0] & 0x0F) * 4;
                }
                const ssize_t icmp_len = n - offset;
                if (icmp_len >= 8) {
                    const auto* h = reinterpret_cast<const quint8*>(buffer + offset);
                    const quint16 id = quint16((h[4] << 8) | h[5]);
                    const quint16 seq = quint16((h[6] << 8) | h[7]);
                    // On a raw socket our own request can come back to us as well, so the type,
                    // code, identifier and sequence all have to match.
                    if (h[0] == ICMP_ECHOREPLY && h[1] == 0 && id == identifier && seq == sequence) {
                        result.status = Echo_Status::Reply;
                        result.data_bytes = int(icmp_len - 8);
                        return result;
                    }
                }
            }
        }
        // Called after each poll step whether or not something arrived, so window messages keep
        // being handled.
        if (idle)
            idle();
    }
    result.status = Echo_Status::Timeout;
    return result;
}

Ping_Outcome Ping_Device(const QString& address, int echo_timeout_ms, int limit_ms, const std::function<void()>& idle)
{
    // One client serves every echo of the ping, so the socket is opened once and closed when the
    // client goes out of scope at return.
    Icmp_Echo client;
    return Ping_Device(address, echo_timeout_ms, limit_ms, idle,
                       [&client](quint32 target, const QByteArray& data, quint16 sequence, int timeout_ms,
                                 const std::function<void()>& idle_fn) {
                           client.Set_Target(target);
                           return client.Echo(data, sequence, timeout_ms, idle_fn);
                       });
}

Ping_Outcome Ping_Device(const QString& address, int echo_timeout_ms, int limit_ms, const std::function<void()>& idle,
                         const Echo_Fn& echo)
{
    Ping_Outcome out;
    QString p1, p2, p3, p4;
    if (!Valid_IP_Address(address, p1, p2, p3, p4)) {
        out.error = true;
        out.error_text = QStringLiteral("not an IPv4 address");
        return out;
    }
    const quint32 target = (quint32(Str_To_Int_Def(p1, 0)) << 24) | (quint32(Str_To_Int_Def(p2, 0)) << 16)
                           | (quint32(Str_To_Int_Def(p3, 0)) << 8) | quint32(Str_To_Int_Def(p4, 0));
    const QByteArray data = address.toUtf8();
    QElapsedTimer start;
    start.start();
    int count = 0;
    quint16 sequence = 0;
    // A do-while, so one echo is always sent even when limit_ms is 0. Every failed or empty echo
    // sets last to 2 and the loop goes on; it ends after the second reply with data, or at the
    // first echo that starts once limit_ms has passed.
    do {
        const Echo_Result r = echo(target, data, sequence++, echo_timeout_ms, idle);
        ++out.echoes;
        // Send or socket errors end the ping at once; a socket refusal gets the full user message,
        // any other error keeps the system's text.
        if (r.status == Echo_Status::Error || r.status == Echo_Status::No_Socket) {
            out.error = true;
            out.no_socket = r.status == Echo_Status::No_Socket;
            out.error_text = out.no_socket ? Icmp_Refused_Text(r.error) : r.error;
            break;
        }
        // A time-out and a reply without data both count as 2, so last reports only the most
        // recent echo.
        out.last = (r.status == Echo_Status::Reply && r.data_bytes > 0) ? 1 : 2;
        if (out.last == 1)
            ++count;
    } while (count < 2 && start.elapsed() < limit_ms);
    return out;
}
