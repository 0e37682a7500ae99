#pragma once
// ICMP echo ("ping") over the system's sockets: an unprivileged ICMP datagram socket where the
// system allows it, else a raw ICMP socket. Numeric IPv4 addresses only; no name lookup.

#include <QByteArray>
#include <QString>

#include <functional>

enum class Echo_Status {
    Reply,   // an echo reply from the target to this very request
    Timeout, // no such reply within the time-out
    Error,   // the request could not be sent (error holds why)
};

struct Echo_Result {
    Echo_Status status = Echo_Status::Error;
    int data_bytes = 0; // bytes of data the reply carried
    QString error;
};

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
    bool Open(QString& error);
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
    QString error_text;
    bool Found() const { return !error && last == 1; }
};
// address: the four parts joined by "." as the IP check reads them. idle is called about every
// 10 ms while a reply is awaited.
Ping_Outcome Ping_Device(const QString& address, int echo_timeout_ms, int limit_ms, const std::function<void()>& idle = {});
