#pragma once
// A small HTTP server on 127.0.0.1 for tests: it records every request it receives (request
// line and headers) and answers each with a fixed status and body, or never answers. It runs in
// the test's thread, so it serves while the code under test waits in a local event loop.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

class Loopback_Http : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        Answer,      // status line + headers + body, then close
        Never_Answer // read the request and stay silent
    };

    Loopback_Http();
    ~Loopback_Http() override;

    // Starts listening on a free port of 127.0.0.1; false when that fails.
    bool Start();
    quint16 Port() const;
    // "127.0.0.1:<port>", the form Web_Host takes for a test.
    QString Host() const;

    // What the next requests get (default: 200 with an empty body).
    void Answer(int status, const QByteArray& body, const QByteArray& extra_headers = QByteArray());
    void Never_Answer();

    // Raw requests received so far (request line and headers, up to the blank line).
    const QList<QByteArray>& Requests() const { return requests; }
    // Request line of the first request ("GET /path?query HTTP/1.1"), empty when none came.
    QByteArray First_Request_Line() const;
    // Value of a header of the first request (case-insensitive name), empty when absent.
    QByteArray First_Header(const QByteArray& name) const;
    bool First_Has_Header(const QByteArray& name) const;

private:
    void On_Connection();
    void On_Data(QTcpSocket* socket);

    QTcpServer* server = nullptr;
    Mode mode = Mode::Answer;
    int status = 200;
    QByteArray body;
    QByteArray extra;
    QList<QByteArray> requests;
};
