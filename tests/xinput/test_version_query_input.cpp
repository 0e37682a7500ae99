// Real window-system input during the version query: the query blocks the GUI thread, and a
// click or key made while it runs is not carried out after it, whenever the window system
// hands it over; the window system's request to close the window is refused meanwhile.

#include "shell/http_get.h"
#include "tests/xinput/support/x_server.h"

#include <QApplication>
#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A server in a thread of its own that answers each request after delay_ms.
class Slow_Server {
public:
    explicit Slow_Server(int delay_ms)
    {
        thread.start();
        home.moveToThread(&thread);
        QMetaObject::invokeMethod(&home, [this, delay_ms] {
            server = std::make_unique<QTcpServer>();
            server->listen(QHostAddress::LocalHost, 0);
            port = server->serverPort();
            QTcpServer* listening = server.get();
            QObject::connect(listening, &QTcpServer::newConnection, listening, [listening, delay_ms] {
                QTcpSocket* s = listening->nextPendingConnection();
                QTimer::singleShot(delay_ms, s, [s] {
                    s->write("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nVER. 3.301");
                    s->flush();
                    s->disconnectFromHost();
                });
            });
        }, Qt::BlockingQueuedConnection);
    }
    ~Slow_Server()
    {
        QMetaObject::invokeMethod(&home, [this] { server.reset(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    quint16 port = 0;

private:
    QThread thread;
    QObject home;
    std::unique_ptr<QTcpServer> server;
};

QStringList Click_On(QWidget* w)
{
    const QPoint p = w->mapToGlobal(w->rect().center());
    return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")};
}

struct Window {
    QWidget top;
    QPushButton* button = new QPushButton(QStringLiteral("Check"), &top);
    QLineEdit* edit = new QLineEdit(&top);
    int clicks = 0;

    Window()
    {
        auto* layout = new QVBoxLayout(&top);
        layout->addWidget(button);
        layout->addWidget(edit);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        top.resize(300, 120);
        top.show();
        top.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
        QTest::qWait(100);
    }
};

// The input: a click on the button, a click into the edit and a typed letter, then the button
// gets the focus and Space and Enter are pressed on it.
QStringList Input(Window& w)
{
    QStringList commands = Click_On(w.button);
    commands << Click_On(w.edit) << QStringLiteral("key") << QStringLiteral("x");
    commands << Click_On(w.button) << QStringLiteral("key") << QStringLiteral("space") << QStringLiteral("key")
             << QStringLiteral("Return");
    return commands;
}

TEST(Version_Query_Input, InputReachesTheWindowWhenNoQueryRuns)
{
    Window w;
    QString why;
    ASSERT_TRUE(Run_Xdotool(Input(w), &why)) << why.toStdString();
    QTest::qWait(300);
    EXPECT_GE(w.clicks, 2);
    EXPECT_EQ(w.edit->text(), QStringLiteral("x"));
    // The window system's close request closes it.
    ASSERT_TRUE(Send_Close_Request(unsigned(w.top.winId()), &why)) << why.toStdString();
    QTest::qWait(300);
    EXPECT_FALSE(w.top.isVisible());
}

TEST(Version_Query_Input, InputDuringTheQueryIsNotCarriedOutAfterIt)
{
    Window w;
    Slow_Server server(1500);
    ASSERT_NE(server.port, 0);
    std::atomic<bool> sent{false};
    QString why;
    const unsigned window = unsigned(w.top.winId());
    std::thread user([&] {
        QThread::msleep(400);
        sent = Run_Xdotool(Input(w), &why) && Send_Close_Request(window, &why);
    });
    const auto reply = Http_Get(QStringLiteral("127.0.0.1"), server.port, "127.0.0.1", "/v", 5000, 4096);
    user.join();
    ASSERT_TRUE(sent.load()) << why.toStdString();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->body, QByteArray("VER. 3.301"));
    // Later window-system traffic would hand over input that was held back.
    const QPoint away = w.top.mapToGlobal(QPoint(5, w.top.height() - 5));
    ASSERT_TRUE(Run_Xdotool({QStringLiteral("mousemove"), QString::number(away.x()), QString::number(away.y())}, &why));
    QTest::qWait(500);
    EXPECT_EQ(w.clicks, 0);
    EXPECT_EQ(w.edit->text(), QString());
    EXPECT_TRUE(w.top.isVisible()) << "the window was closed during the query";
}

} // namespace
