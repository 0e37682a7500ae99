#pragma once
// A plain HTTP/1.0 client for one GET at a time, as the online version check needs it: no
// cookies, no redirects followed, no proxy, one connection per request that the server closes,
// a time-out over the whole request (name lookup, connection, request and answer) and a bound on
// the body that is read. While it waits in the GUI thread, the windows repaint but take no
// input, also not afterwards, and no other timer ticks until the request ends (Gui_Wait).

#include <QByteArray>
#include <QString>

#include <optional>

// A server's answer: its status code and its body (chunked bodies decoded).
struct Http_Response {
    int status = 0;
    QByteArray body;
};

// The state of an answer read so far.
enum class Http_Parse {
    Need_More, // the answer is not complete yet
    Done,      // status and body complete (out is filled)
    Bad        // not an HTTP answer, truncated at the end, or a body over the limit
};

// Reads what a server sent so far; at_end tells that the server closed the connection. A body
// longer than body_limit is Bad; so is a header block over 16 KiB.
Http_Parse Parse_Http_Response(const QByteArray& data, bool at_end, int body_limit, Http_Response* out);

// Sends "GET <target> HTTP/1.0" with the Host header host_header to host (a name or an address)
// on port and returns the complete answer, whatever its status; nothing on any failure (name
// not found, no connection, time-out, an answer that is not HTTP or whose body passes body_limit).
std::optional<Http_Response> Http_Get(const QString& host, quint16 port, const QByteArray& host_header,
                                      const QByteArray& target, int timeout_ms, int body_limit);
