#include "loopback_http.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

Loopback_Http::Loopback_Http()
    : server(new QTcpServer(this))
{
    connect(server, &QTcpServer::newConnection, this, &Loopback_Http::On_Connection);
}

Loopback_Http::~Loopback_Http() = default;

// Port 0 lets the system pick a free port, which Port then reports.
bool Loopback_Http::Start() { return server->listen(QHostAddress::LocalHost, 0); }

quint16 Loopback_Http::Port() const { return server->serverPort(); }

QString Loopback_Http::Host() const { return QStringLiteral("127.0.0.1:%1").arg(Port()); }

// Applies only to requests that complete from now on.
void Loopback_Http::Answer(int st, const QByteArray& b, const QByteArray& extra_headers)
{
    mode = Mode::Answer;
    status = st;
    body = b;
    extra = extra_headers;
}

void Loopback_Http::Never_Answer() { mode = Mode::Never_Answer; }

void Loopback_Http::On_Connection()
{
    // Loops because several connections can be pending when one signal arrives.
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        // Parenting the socket to this object ties its lifetime to the server object.
        socket->setParent(this);
        socket->setProperty("buffer", QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { On_Data(socket); });
    }
}

void Loopback_Http::On_Data(QTcpSocket* socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    // A head can arrive in pieces, so until "\r\n\r\n" is seen the bytes so far are stored in the
    // socket's buffer property.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("buffer", QByteArray());
    // Only the head up to the blank line is kept, and any bytes after it are dropped.
    requests.append(buffer.left(end));
    if (mode == Mode::Never_Answer)
        return;
    // For example, Answer(404, "x") gives "HTTP/1.1 404 Status" and Content-Length 1. extra is
    // inserted as-is, so each of its headers must end with "\r\n".
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    reply += "Content-Type: text/html\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    reply += extra;
    reply += "Connection: close\r\n\r\n";
    reply += body;
    socket->write(reply);
    // One reply per connection, after which the socket closes, as the Connection header announces.
    socket->disconnectFromHost();
}

QByteArray Loopback_Http::First_Request_Line() const
{
    if (requests.isEmpty())
        return QByteArray();
    // The request line is the text before the first '\n', with its '\r' trimmed.
    return requests.first().split('\n').first().trimmed();
}

QByteArray Loopback_Http::First_Header(const QByteArray& name) const
{
    if (requests.isEmpty())
        return QByteArray();
    const QList<QByteArray> lines = requests.first().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        // A line with no colon, or one that starts with a colon, is not read as a header.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

// Matches names the same way as First_Header but reports presence, so a header with an empty value
// still counts.
bool Loopback_Http::First_Has_Header(const QByteArray& name) const
{
    if (requests.isEmpty())
        return false;
    const QList<QByteArray> lines = requests.first().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return true;
    }
    return false;
}
