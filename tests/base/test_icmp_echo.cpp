#include "update/core/icmp_echo.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {
constexpr quint32 Loopback = 0x7F000001;
} // namespace

TEST(Icmp_Echo, Checksum)
{
    // Echo request, identifier 0x1234, sequence 1, data "ab".
    QByteArray p = QByteArray::fromHex("080000001234000161 62");
    const quint16 sum = Icmp_Checksum(p);
    p[2] = char(sum >> 8);
    p[3] = char(sum & 0xFF);
    EXPECT_EQ(Icmp_Checksum(p), 0); // a packet with its checksum sums to zero
    EXPECT_EQ(Icmp_Checksum(QByteArray::fromHex("0001f203f4f5f6f7")), quint16(~0xDDF2 & 0xFFFF));
    EXPECT_EQ(Icmp_Checksum(QByteArray::fromHex("01")), quint16(~0x0100 & 0xFFFF)); // odd length pads a zero
}

TEST(Icmp_Echo, LoopbackAnswersEachSequence)
{
    Icmp_Echo echo;
    echo.Set_Target(Loopback);
    int idle_calls = 0;
    for (quint16 seq = 0; seq < 3; ++seq) {
        QElapsedTimer t;
        t.start();
        const Echo_Result r = echo.Echo("127.0.0.1", seq, 400, [&] { ++idle_calls; });
        if (r.status == Echo_Status::No_Socket)
            GTEST_SKIP() << "no ICMP socket here: " << r.error.toStdString();
        ASSERT_EQ(r.status, Echo_Status::Reply) << "sequence " << seq;
        EXPECT_EQ(r.data_bytes, 9);
        EXPECT_LT(t.elapsed(), 400);
    }
    (void)idle_calls;
}

TEST(Icmp_Echo, ZeroTimeoutGivesTimeout)
{
    Icmp_Echo echo;
    echo.Set_Target(Loopback);
    const Echo_Result r = echo.Echo("xxxx", 7, 0);
    if (r.status == Echo_Status::No_Socket)
        GTEST_SKIP() << "no ICMP socket here: " << r.error.toStdString();
    EXPECT_EQ(r.status, Echo_Status::Timeout);
    // The late reply to sequence 7 must not be taken for the answer to sequence 8.
    QElapsedTimer t;
    t.start();
    const Echo_Result next = echo.Echo("y", 8, 400);
    EXPECT_EQ(next.status, Echo_Status::Reply);
    EXPECT_EQ(next.data_bytes, 1);
}
