#pragma once
// ICMP echo ("ping") over the system's sockets: an unprivileged ICMP datagram socket where the
// system allows it, else a raw ICMP socket. Numeric IPv4 addresses only; no name lookup.

#include "ground/op_result.h"

#include <QByteArray>
#include <QString>

#include <functional>

enum class Echo_Status {
    Reply,     // an echo reply from the target to this very request
    Timeout,   // no such reply within the time-out
    Error,     // the request could not be sent to this address (error holds why)
    No_Socket, // the system gives no ICMP socket at all (error holds the system's reason)
};

struct Echo_Result {
    Echo_Status status = Echo_Status::Error;
    int data_bytes = 0; // bytes of data the reply carried
    QString error;
};

// Creates the sockets of the echo client; socket(2) unless a test puts another in its place
// (an empty function restores socket(2)). It returns the descriptor, or -1 with errno set.
using Icmp_Socket_Fn = std::function<int(int domain, int type, int protocol)>;
void Set_Icmp_Socket_Function(Icmp_Socket_Fn fn);

// The message for a system that refuses both kinds of ICMP socket: the echo cannot be sent,
// the system's reason, and the setting that allows it.
QString Icmp_Refused_Text(const QString& reason);

class Icmp_Echo {
public:
    Icmp_Echo() = default;
    ~Icmp_Echo();
    Icmp_Echo(const Icmp_Echo&) = delete;
    Icmp_Echo& operator=(const Icmp_Echo&) = delete;

    // Sets the target: a numeric IPv4 address in host byte order.
    void Set_Target(quint32 address) { target = address; }

    // Sends one echo request carrying data and waits up to timeout_ms for its reply. Only an
    // echo reply from the target that carries this client's identifier and this sequence
    // number counts; anything else received meanwhile is passed over. While waiting, idle is
    // called about every 10 ms (the dialog handles its pending window messages there).
    Echo_Result Echo(const QByteArray& data, quint16 sequence, int timeout_ms,
                     const std::function<void()>& idle = {});

private:
    // Opens the socket unless it is open; on failure the system's reason.
    Op_Result Open();
    void Close();

    int fd = -1;
    bool raw = false;       // raw socket: replies arrive with their IP header, not filtered
    quint16 identifier = 0; // identifier of our requests
    quint32 target = 0;
};

// One's-complement checksum of ICMP.
quint16 Icmp_Checksum(const QByteArray& bytes);

// The update dialogs' ping of a device: echo requests one after the other, each carrying the
// address text as its data and waiting up to echo_timeout_ms for its reply, until two replies
// with data have come or limit_ms or more have passed since the start.
struct Ping_Outcome {
    int last = 0;       // 0 no echo answered yet, 1 the last reply carried data, 2 it carried none
    bool error = false; // the address is no numeric IPv4 address, or an echo could not be sent
    bool no_socket = false; // with error: the system refuses ICMP sockets (not the address's fault)
    QString error_text;     // why; for no_socket the whole message for the user
    int echoes = 0;         // echo requests sent
    bool Found() const { return !error && last == 1; }
};
// address: the four parts joined by "." as the IP check reads them. idle is called about every
// 10 ms while a reply is awaited.
Ping_Outcome Ping_Device(const QString& address, int echo_timeout_ms, int limit_ms, const std::function<void()>& idle = {});

// One echo as Ping_Device sends it: target, data, sequence number, time-out and idle call.
using Echo_Fn = std::function<Echo_Result(quint32 target, const QByteArray& data, quint16 sequence, int timeout_ms,
                                          const std::function<void()>& idle)>;
// The same ping with every echo sent by echo (tests answer in its place).
Ping_Outcome Ping_Device(const QString& address, int echo_timeout_ms, int limit_ms, const std::function<void()>& idle,
                         const Echo_Fn& echo);
