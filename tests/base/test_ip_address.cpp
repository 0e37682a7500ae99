/*
 * Checks Valid_IP_Address with a table of texts, each marked as accepted or rejected and, when
 * accepted, with the four parts it must hand back as written, blanks around a part dropped. A
 * second test pins that a rejected text still leaves the parts split out before the failure in the
 * output strings.
 */
#include "state/ip_address.h"

#include <gtest/gtest.h>

namespace {
struct Ip_Case {
    const char* text;
    bool valid;
    const char* parts[4]; // expected parts when valid
};

const Ip_Case Cases[] = {
    {"192.168.2.205", true, {"192", "168", "2", "205"}},
    {"  192.168.2.205 \t", true, {"192", "168", "2", "205"}},
    {"192. 168 .2.205", true, {"192", "168", "2", "205"}},
    {"0.0.0.0", true, {"0", "0", "0", "0"}},
    {"255.255.255.255", true, {"255", "255", "255", "255"}},
    {"010.001.2.3", true, {"010", "001", "2", "3"}}, // decimal, not octal
    {"0x10.0.0.1", true, {"0x10", "0", "0", "1"}},
    {"$FF.0X0A.x1.X2", true, {"$FF", "0X0A", "x1", "X2"}},
    {"0x100.0.0.1", false, {}},
    {"256.1.1.1", false, {}},
    {"1.2.3.256", false, {}},
    {"-1.2.3.4", false, {}},
    {"1.2.3.4.5", false, {}}, // the fourth part "4.5" is no number
    {"1.2.3", false, {}},
    {"1.2", false, {}},
    {"1", false, {}},
    {"", false, {}},
    {"1..3.4", false, {}},
    {"1.2.3.", false, {}},
    {".1.2.3", false, {}},
    {"a.b.c.d", false, {}},
    {"1.2.3.4x", false, {}},
    {"1 2.3.4.5", false, {}},
};
} // namespace

TEST(Valid_IP_Address, Table)
{
    for (const Ip_Case& c : Cases) {
        QString p[4];
        const bool valid = Valid_IP_Address(QString::fromLatin1(c.text), p[0], p[1], p[2], p[3]);
        EXPECT_EQ(valid, c.valid) << c.text;
        // Parts are compared only when both sides say valid, so a wrong verdict fails once instead
        // of also failing on four stale parts.
        if (c.valid && valid) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(p[i], QString::fromLatin1(c.parts[i])) << c.text << " part " << i;
        }
    }
}

TEST(Valid_IP_Address, PartsFoundSoFarOnFailure)
{
    QString p1, p2, p3, p4;
    // Three parts only, yet p1 and p2 already hold the trimmed first two.
    EXPECT_FALSE(Valid_IP_Address(QStringLiteral(" 10 . 20 .30"), p1, p2, p3, p4));
    EXPECT_EQ(p1, QStringLiteral("10"));
    EXPECT_EQ(p2, QStringLiteral("20"));
    EXPECT_FALSE(Valid_IP_Address(QStringLiteral("1.2.3.4.5"), p1, p2, p3, p4));
    EXPECT_EQ(p4, QStringLiteral("4.5"));
}
