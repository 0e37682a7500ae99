// The update dialogs' ping: a system that refuses ICMP sockets, and the two replies that make a
// device found, counted against peers that answer once and twice.
#include "state/UComon.h"
#include "forms/message_box.h"
#include "tests/update/support/update_fixture.h"
#include "update/UBoot.h"
#include "update/UBootTCP.h"
#include "update/core/icmp_echo.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
// The message for a system that gives neither an ICMP datagram socket (refused by the ping
// group range: EACCES) nor a raw one (no privilege: EPERM).
const QString Refused_Message = QStringLiteral(
    "The echo request (ping) cannot be sent: the system refuses ICMP sockets (Permission denied / Operation not permitted).\n"
    "Allow ICMP echo sockets for your group with the setting net.ipv4.ping_group_range, "
    "or give the program the capability for raw sockets.");

// Every ICMP socket is refused as an unprivileged user outside the ping group range sees it.
struct Refused_Sockets {
    Refused_Sockets()
    {
        Set_Icmp_Socket_Function([](int, int type, int) {
            errno = (type & 0xF) == SOCK_DGRAM ? EACCES : EPERM;
            return -1;
        });
    }
    ~Refused_Sockets() { Set_Icmp_Socket_Function({}); }
};

template <class Dialog>
void Set_Address(Dialog& d, const QStringList& parts)
{
    d.E_IP1->setText(parts[0]);
    d.E_IP2->setText(parts[1]);
    d.E_IP3->setText(parts[2]);
    d.E_IP4->setText(parts[3]);
}

struct Ping_Refused : ::testing::Test {
    Update_Test_Env env;
    Refused_Sockets refused;
};
} // namespace

TEST_F(Ping_Refused, EthernetDialogSaysWhyAndWhatToChange)
{
    Device_Model = MODEL_LUNTAR;
    TFBootTCP d;
    d.show();
    Set_Address(d, {"127", "0", "0", "1"});
    d.Esegui_Ping = true;
    QTest::mouseClick(d.Btn_Ping, Qt::LeftButton);
    EXPECT_FALSE(d.Esegui_Ping);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].kind, int(Box_Kind::Error));
    EXPECT_EQ(env.boxes[0].text, Refused_Message);
    EXPECT_NE(d.LPing->text(), QStringLiteral("Error!!! Check the Ip Address"));
    EXPECT_TRUE(d.Btn_Ping->isEnabled());

    // An address that cannot be used is still the address's fault.
    env.boxes.clear();
    Set_Address(d, {"1", "2", "3", "x"});
    QTest::mouseClick(d.Btn_Ping, Qt::LeftButton);
    EXPECT_TRUE(env.boxes.isEmpty());
    EXPECT_EQ(d.LPing->text(), QStringLiteral("Error!!! Check the Ip Address"));

    // Next still refuses without a successful ping.
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].text, QStringLiteral("Device not found in network"));
}

TEST_F(Ping_Refused, CombinedDialogSaysWhyAndStartsNothing)
{
    Device_Model = MODEL_COBRIN;
    Write_Stand_In_Updater(env.exe, "Ethernet_Update.exe");
    TFBoot d;
    d.Prepare(1);
    d.show();
    Set_Address(d, {"127", "0", "0", "1"});
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].kind, int(Box_Kind::Error));
    EXPECT_EQ(env.boxes[0].text, Refused_Message);
    bool ran = true;
    Recorded_Arguments(env.exe, "Ethernet_Update.exe", &ran);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(QFile::exists(env.exe + "/Ethernet_Update.xml"));

    env.boxes.clear();
    Set_Address(d, {"256", "0", "0", "1"});
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].text, QStringLiteral("Error!!! Check the Ip Address"));
}

TEST(Ping_Device, SocketRefusalIsNotAnAddressError)
{
    Refused_Sockets refused;
    const Ping_Outcome out = Ping_Device("127.0.0.1", 400, 1000);
    EXPECT_TRUE(out.error);
    EXPECT_TRUE(out.no_socket);
    EXPECT_EQ(out.error_text, Refused_Message);
    EXPECT_FALSE(out.Found());

    const Ping_Outcome bad = Ping_Device("1.2.3", 400, 1000);
    EXPECT_TRUE(bad.error);
    EXPECT_FALSE(bad.no_socket);
}

TEST(Ping_Device, FoundOnlyAfterTwoRepliesWithData)
{
    struct Peer_Case {
        const char* what;
        int replies;    // echoes answered before the peer falls silent
        int data_bytes; // data carried by each reply
        bool found;
    };
    const Peer_Case cases[] = {
        {"answers once", 1, 9, false},
        {"answers twice", 2, 9, true},
        {"answers always", 1000, 9, true},
        {"answers twice without data", 2, 0, false},
    };
    for (const Peer_Case& c : cases) {
        int echoes = 0;
        quint32 target = 0;
        QByteArray data;
        const auto peer = [&](quint32 to, const QByteArray& payload, quint16 sequence, int timeout_ms, const std::function<void()>&) {
            EXPECT_EQ(sequence, echoes) << c.what;
            EXPECT_EQ(timeout_ms, 400);
            target = to;
            data = payload;
            Echo_Result r;
            if (++echoes <= c.replies) {
                r.status = Echo_Status::Reply;
                r.data_bytes = c.data_bytes;
            } else {
                r.status = Echo_Status::Timeout;
                QTest::qSleep(20); // a silent peer costs its time-out (shortened here)
            }
            return r;
        };
        const Ping_Outcome out = Ping_Device("127.0.0.9", 400, 200, {}, peer);
        EXPECT_EQ(out.Found(), c.found) << c.what;
        EXPECT_EQ(target, 0x7F000009u);
        EXPECT_EQ(data, QByteArray("127.0.0.9"));
        EXPECT_EQ(out.echoes, echoes) << c.what;
        if (c.found) {
            EXPECT_EQ(echoes, 2) << c.what << ": the second reply ends the ping";
            EXPECT_EQ(out.last, 1);
        } else {
            EXPECT_GT(echoes, 2) << c.what << ": the ping goes on until its time limit";
            EXPECT_EQ(out.last, 2);
        }
    }
}

namespace {
// An echo peer in this process: a raw ICMP socket that answers the first `replies` echo
// requests to 127.0.0.1 itself (the system's own answers are switched off) and counts them all.
struct Loopback_Peer {
    int fd = -1;
    int replies = 0;
    std::atomic<int> requests{0};
    std::atomic<bool> stop{false};
    std::thread worker;

    bool Open(QString* why)
    {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0 && why)
            *why = QStringLiteral("raw ICMP socket: ") + QString::fromLocal8Bit(std::strerror(errno));
        return fd >= 0;
    }
    void Start(int answer)
    {
        replies = answer;
        worker = std::thread([this] { Run(); });
    }
    ~Loopback_Peer()
    {
        stop = true;
        if (worker.joinable())
            worker.join();
        if (fd >= 0)
            ::close(fd);
    }
    void Run()
    {
        unsigned char buffer[2048];
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 20)
                continue;
            const int header = (buffer[0] & 0x0F) * 4;
            if (n < header + 8 || buffer[header] != 8 /* echo request */)
                continue;
            if (++requests > replies)
                continue;
            QByteArray reply(reinterpret_cast<const char*>(buffer + header), int(n - header));
            reply[0] = 0; // echo reply, same identifier, sequence and data
            reply[2] = 0;
            reply[3] = 0;
            const quint16 sum = Icmp_Checksum(reply);
            reply[2] = char(sum >> 8);
            reply[3] = char(sum & 0xFF);
            ::sendto(fd, reply.constData(), size_t(reply.size()), 0, reinterpret_cast<sockaddr*>(&from), sizeof from);
        }
    }
};
} // namespace

TEST(Ping_Device, LoopbackPeerIsFoundAfterItsSecondReply)
{
    QString why;
    if (!Icmp_Available(&why))
        GTEST_SKIP() << "no ICMP echo on loopback: " << why.toStdString();
    struct Peer_Case {
        int replies;
        bool found;
        int min_requests;
        int max_requests;
    };
    // Echo time-out 400 ms and a 1500 ms limit: a peer that falls silent is asked until the
    // limit has passed (four to five requests).
    const Peer_Case cases[] = {{1, false, 4, 6}, {2, true, 2, 2}};
    bool ran_all = true;
    for (const Peer_Case& c : cases) {
        Ping_Outcome out;
        int requests = -1;
        const bool ran = Run_In_Private_Network(true, [&] {
            Loopback_Peer peer;
            if (!peer.Open(&why))
                return;
            peer.Start(c.replies);
            out = Ping_Device("127.0.0.1", 400, 1500);
            // A late request still on its way has no answer to wait for: the ping has ended.
            requests = peer.requests;
        }, &why);
        if (!ran || requests < 0) {
            ran_all = false;
            break;
        }
        EXPECT_FALSE(out.error) << out.error_text.toStdString();
        EXPECT_EQ(out.Found(), c.found) << c.replies;
        EXPECT_EQ(out.echoes, requests) << c.replies;
        EXPECT_GE(requests, c.min_requests) << c.replies;
        EXPECT_LE(requests, c.max_requests) << c.replies;
    }
    if (!ran_all)
        GTEST_SKIP() << "no private network with a raw ICMP socket: " << why.toStdString();
}
