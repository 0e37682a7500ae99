// The HTTP/1.0 client of the version check: the reading of answers (a table of complete,
// partial and broken answers) and whole requests against a scripted server on 127.0.0.1 that
// answers in pieces, keeps the connection open after a sized body, sends what is no HTTP,
// sends a body at or past the bound in each framing, or sends one byte at a time.
#include "shell/http_get.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

TEST(HttpParse, Table)
{
    const struct {
        const char* data;
        bool at_end;
        Http_Parse result;
        int status;
        const char* body;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\n\r\nVER. 3.301", true, Http_Parse::Done, 200, "VER. 3.301"},
        {"HTTP/1.0 200 OK\r\n\r\nVER. 3.301", false, Http_Parse::Need_More, 0, ""}, // no length: until the close
        {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nVER.", false, Http_Parse::Done, 200, "VER."},
        {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nVER. and more", false, Http_Parse::Done, 200, "VER."},
        {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVER.", false, Http_Parse::Need_More, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVER.", true, Http_Parse::Bad, 0, ""}, // truncated
        {"HTTP/1.1 200 OK\r\ncontent-length:  3 \r\n\r\nabc", false, Http_Parse::Done, 200, "abc"},
        {"HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\nabc", true, Http_Parse::Bad, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 9999\r\n\r\n", false, Http_Parse::Bad, 0, ""}, // over the limit
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nVER.\r\n6;x=1\r\n 3.301\r\n0\r\n\r\n", false,
         Http_Parse::Done, 200, "VER. 3.301"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nVER.\r\n", false, Http_Parse::Need_More, 0, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nVER.\r\n", true, Http_Parse::Bad, 0, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nVER.\r\n0\r\n\r\n", false, Http_Parse::Bad, 0, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n200\r\n", false, Http_Parse::Bad, 0, ""}, // 512 > limit
        {"HTTP/1.0 404 Not Found\r\n\r\nVER. 9.999", true, Http_Parse::Done, 404, "VER. 9.999"},
        {"HTTP/1.0 302\r\nLocation: /x\r\n\r\n", true, Http_Parse::Done, 302, ""},
        {"HTTP/1.0 200 OK\n\nLF only", true, Http_Parse::Done, 200, "LF only"},
        {"HTTP/1.0 200 OK\r\nServer: x\r\n", false, Http_Parse::Need_More, 0, ""},
        {"HTTP/1.0 200 OK\r\nServer: x\r\n", true, Http_Parse::Bad, 0, ""},
        {"VER. 3.301", true, Http_Parse::Bad, 0, ""},
        {"HTTP/2 200\r\n\r\nx", true, Http_Parse::Bad, 0, ""},
        {"HTTP/1.0 2000 OK\r\n\r\nx", true, Http_Parse::Bad, 0, ""},
        {"HTTP/1.0 abc OK\r\n\r\nx", true, Http_Parse::Bad, 0, ""},
        {"", true, Http_Parse::Bad, 0, ""},
    };
    for (const auto& c : cases) {
        Http_Response r;
        const Http_Parse p = Parse_Http_Response(QByteArray(c.data), c.at_end, 256, &r);
        EXPECT_EQ(int(p), int(c.result)) << c.data;
        if (p == Http_Parse::Done) {
            EXPECT_EQ(r.status, c.status) << c.data;
            EXPECT_EQ(r.body, QByteArray(c.body)) << c.data;
        }
    }
    // A body without a length over the limit, and a header block that never ends.
    Http_Response r;
    EXPECT_EQ(Parse_Http_Response("HTTP/1.0 200 OK\r\n\r\n" + QByteArray(257, 'x'), false, 256, &r), Http_Parse::Bad);
    EXPECT_EQ(Parse_Http_Response("HTTP/1.0 200 OK\r\n" + QByteArray(17 * 1024, 'h'), false, 256, &r), Http_Parse::Bad);
    // Chunks each far below the limit that add up to the limit, and one byte past it.
    const auto chunks = [](int count, const QByteArray& last) {
        QByteArray a = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        for (int i = 0; i < count; ++i)
            a += "40\r\n" + QByteArray(64, 'c') + "\r\n";
        return a + last + "0\r\n\r\n";
    };
    EXPECT_EQ(Parse_Http_Response(chunks(4, ""), false, 256, &r), Http_Parse::Done);
    EXPECT_EQ(r.body, QByteArray(256, 'c'));
    EXPECT_EQ(Parse_Http_Response(chunks(4, "1\r\nc\r\n"), false, 256, &r), Http_Parse::Bad);
}

// A server in a thread of its own (the client's wait holds the timers of the test's thread)
// that sends a scripted answer: pieces, each after a pause, and then closes the connection or
// keeps it open.
class Scripted_Server {
public:
    struct Piece {
        int delay_ms;
        QByteArray bytes;
    };
    Scripted_Server()
    {
        thread.start();
        home.moveToThread(&thread);
    }
    ~Scripted_Server()
    {
        In_Server_Thread([this] { server.reset(); });
        thread.quit();
        thread.wait();
    }
    bool Start()
    {
        bool ok = false;
        In_Server_Thread([&] {
            server = std::make_unique<QTcpServer>();
            ok = server->listen(QHostAddress::LocalHost, 0);
            port = server->serverPort();
        });
        return ok;
    }
    quint16 Port() const { return port; }
    void Script(std::vector<Piece> p, bool close_after)
    {
        In_Server_Thread([&] {
            pieces = std::move(p);
            close = close_after;
            QTcpServer* listening = server.get();
            QObject::connect(listening, &QTcpServer::newConnection, listening, [this, listening] {
                QTcpSocket* s = listening->nextPendingConnection();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    received += s->readAll();
                    if (!received.contains("\r\n\r\n") || started)
                        return;
                    started = true;
                    int at = 0;
                    for (const Piece& piece : pieces) {
                        at += piece.delay_ms;
                        QTimer::singleShot(at, s, [s, bytes = piece.bytes] {
                            s->write(bytes);
                            s->flush();
                        });
                    }
                    if (close)
                        QTimer::singleShot(at + 5, s, [s] { s->disconnectFromHost(); });
                });
            });
        });
    }
    // What the client sent so far.
    QByteArray Request()
    {
        QByteArray r;
        In_Server_Thread([&] { r = received; });
        return r;
    }

private:
    template <class F>
    void In_Server_Thread(F f)
    {
        QMetaObject::invokeMethod(&home, f, Qt::BlockingQueuedConnection);
    }

    QThread thread;
    QObject home;
    std::unique_ptr<QTcpServer> server;
    quint16 port = 0;
    std::vector<Piece> pieces;
    bool close = true;
    bool started = false;
    QByteArray received;
};

TEST(HttpGet, AnswerInPiecesIsReadWhole)
{
    Scripted_Server server;
    ASSERT_TRUE(server.Start());
    server.Script({{0, "HTTP/1.0 2"}, {30, "00 OK\r\nServer: t\r"}, {30, "\n\r\nVER."}, {30, " 3.301"}}, true);
    const auto reply = Http_Get(QStringLiteral("127.0.0.1"), server.Port(), "127.0.0.1:1", "/a?b=c", 3000, 4096);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, QByteArray("VER. 3.301"));
    EXPECT_EQ(server.Request(), QByteArray("GET /a?b=c HTTP/1.0\r\nHost: 127.0.0.1:1\r\n\r\n"));
}

TEST(HttpGet, SizedBodyEndsTheRequestWithoutWaitingForTheClose)
{
    Scripted_Server server;
    ASSERT_TRUE(server.Start());
    server.Script({{0, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVER. 3.301"}}, false);
    QElapsedTimer clock;
    clock.start();
    const auto reply = Http_Get(QStringLiteral("127.0.0.1"), server.Port(), "h", "/", 3000, 4096);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->body, QByteArray("VER. 3.301"));
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST(HttpGet, ANameIsLookedUp)
{
    Scripted_Server server;
    ASSERT_TRUE(server.Start());
    server.Script({{0, "HTTP/1.0 200 OK\r\n\r\nVER. 1.000"}}, true);
    const auto reply = Http_Get(QStringLiteral("localhost"), server.Port(), "localhost", "/", 3000, 4096);
    if (!reply.has_value())
        GTEST_SKIP() << "localhost does not resolve to 127.0.0.1 here";
    EXPECT_EQ(reply->body, QByteArray("VER. 1.000"));
}

TEST(HttpGet, WhatIsNoHttpOrTooLongGivesNothing)
{
    const struct {
        const char* what;
        QByteArray answer;
        bool close;
    } cases[] = {
        {"not HTTP", "VER. 3.301", true},
        {"closed in the headers", "HTTP/1.0 200 OK\r\nServer", true},
        {"body over the limit", "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(5000, 'x'), false},
        {"headers that never end", "HTTP/1.0 200 OK\r\n" + QByteArray(40000, 'h'), false},
    };
    for (const auto& c : cases) {
        Scripted_Server server;
        ASSERT_TRUE(server.Start());
        server.Script({{0, c.answer}}, c.close);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(Http_Get(QStringLiteral("127.0.0.1"), server.Port(), "h", "/", 3000, 4096).has_value()) << c.what;
        // Refused as soon as it is known, not at the time-out.
        EXPECT_LT(clock.elapsed(), 2500) << c.what;
    }
}

// The bound is on the whole body, in each of its framings: a body of exactly the bound is the
// answer, one byte more is no answer, also when it comes in many chunks smaller than the bound.
TEST(HttpGet, BodyBoundHoldsForTheWholeBodyInEveryFraming)
{
    constexpr int bound = 4096;
    const auto sized = [](int n) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(n) + "\r\n\r\n" + QByteArray(n, 'b');
    };
    const auto to_the_close = [](int n) { return "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(n, 'b'); };
    // Chunks of 64 bytes (the last one shorter), then the last chunk.
    const auto chunked = [](int n) {
        QByteArray a = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        for (int left = n; left > 0; left -= 64) {
            const int size = left < 64 ? left : 64;
            a += QByteArray::number(size, 16) + "\r\n" + QByteArray(size, 'b') + "\r\n";
        }
        return a + "0\r\n\r\n";
    };
    const struct {
        const char* what;
        std::function<QByteArray(int)> answer;
    } framings[] = {
        {"sized", sized},
        {"to the close", to_the_close},
        {"in chunks of 64 bytes", chunked},
    };
    for (const auto& f : framings) {
        for (const int n : {bound, bound + 1}) {
            Scripted_Server server;
            ASSERT_TRUE(server.Start());
            server.Script({{0, f.answer(n)}}, true);
            const auto reply = Http_Get(QStringLiteral("127.0.0.1"), server.Port(), "h", "/", 5000, bound);
            if (n <= bound) {
                ASSERT_TRUE(reply.has_value()) << f.what << ", " << n << " bytes";
                EXPECT_EQ(reply->body, QByteArray(n, 'b')) << f.what;
            } else {
                EXPECT_FALSE(reply.has_value()) << f.what << ", " << n << " bytes";
            }
        }
    }
}

// A server that keeps sending one byte at a time, in any part of its answer, never lets a wait
// run out: the request still ends at its time-out, counted over the whole request.
TEST(HttpGet, OneByteAtATimeEndsAtTheTimeOut)
{
    constexpr int timeout_ms = 1000;
    constexpr int drip_ms = 20;
    constexpr int drips = 300; // 6 s of bytes, far past the time-out
    const struct {
        const char* what;
        QByteArray first;
    } phases[] = {
        {"in the headers", "HTTP/1.0 200 OK\r\nServer: "},
        {"in a sized body", "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n"},
        {"in a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFA0\r\n"},
        {"in a body without length", "HTTP/1.0 200 OK\r\n\r\n"},
    };
    for (const auto& p : phases) {
        std::vector<Scripted_Server::Piece> pieces = {{0, p.first}};
        for (int i = 0; i < drips; ++i)
            pieces.push_back({drip_ms, "x"});
        Scripted_Server server;
        ASSERT_TRUE(server.Start());
        server.Script(std::move(pieces), false);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(Http_Get(QStringLiteral("127.0.0.1"), server.Port(), "h", "/", timeout_ms, 8192).has_value()) << p.what;
        const qint64 took = clock.elapsed();
        // Not before the time-out, and well before the bytes stop.
        EXPECT_GE(took, timeout_ms - 50) << p.what;
        EXPECT_LT(took, timeout_ms + 2000) << p.what;
    }
}

TEST(HttpGet, NameThatIsNoHostGivesNothing)
{
    EXPECT_FALSE(Http_Get(QString(), 80, "", "/", 500, 4096).has_value());
    EXPECT_FALSE(Http_Get(QStringLiteral("no-such-host.invalid"), 80, "x", "/", 2000, 4096).has_value());
}

} // namespace
