// The online version check: reading version texts, the decision on a reply, the query against
// a loopback HTTP server, and the web addresses built from Web_Host.
#include "state/UComon.h"
#include "shell/version_check.h"
#include "support/loopback_http.h"
#include "tests/support/every_model.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Every test of this fixture starts as Luntar, with a 5000 ms query timeout that gives slow
// loopback runs room; the timing tests stay well below it.
class VersionCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Device_Model = MODEL_LUNTAR;
        // Set here, and set back to 10000 in TearDown because the timeout is shared state.
        Set_Version_Query_Timeout(5000);
    }
    void TearDown() override
    {
        Set_Version_Query_Timeout(10000);
        Reset_Shared_State();
    }
};
} // namespace

// The cases show the rule: take the text after the first blank, trimmed, and read characters 1, 3,
// 4 and 5 as digits. For example "VER. 3.301" gives "3.301", and 3, 3, 0, 1 give 3301. A non-digit
// among those four, or fewer than five characters, gives -1.
TEST(ConvVersion, Table)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"3.300", 3300},
        {"VER. 3.301", 3301},
        {"ver. 1.101", 1101},
        {"VER.   3.301  ", 3301}, // text after the first blank, trimmed
        {"VER. 10.00", -1},       // characters 1, 3, 4, 5 read "1.00"
        {"VER. 3.30", -1},        // shorter than five characters
        {"VER.", -1},             // no blank: the whole text, too short
        {"", -1},
        {"VER. a.bcd", -1},
        {"VER. 3x301", 3301},     // the second character is skipped unseen
        {"VER. 0.000", 0},
        {"VER. 3.3015", 3301},    // characters after the fifth are not read
        {"<html><body>Not Found</body></html>", -1},
    };
    // The text is converted with fromLatin1, the same conversion the reply bodies get in these
    // tests.
    for (const auto& c : cases)
        EXPECT_EQ(Conv_Version(QString::fromLatin1(c.text)), c.value) << c.text;
}

// A reply is newer only when both it and the local text read as versions and the reply is greater.
// A reply of 0.000 counts as no version, and a local text that is no version gives false.
TEST(IsNewerVersion, Table)
{
    const struct {
        const char* reply;
        const char* local;
        bool newer;
    } cases[] = {
        {"ver. 3.301", "3.300", true},
        {"VER. 3.301", "3.300", true},
        {"  VER. 3.400\r\n", "3.300", true},
        {"VER. 3.300", "3.300", false},
        {"VER. 3.299", "3.300", false},
        {"VER. 0.000", "3.300", false},
        {"ver. 0.000 ", "0.000", false}, // "no version known", not a version 0
        {"VER. 10.00", "3.300", false},
        {"", "3.300", false},
        {"   ", "3.300", false},
        {"<html><body>Error 500</body></html>", "3.300", false},
        {"VER. 9.999", "bad", false}, // a local version that is none
        {"VER. 1.102", "1.101", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Is_Newer_Version(QString::fromLatin1(c.reply), QString::fromLatin1(c.local)), c.newer)
            << c.reply << " vs " << c.local;
}

TEST(VersionQueryCode, EveryModelAndQuibboAsPelmo)
{
    const struct {
        int model;
        const char* code;
        const char* local;
    } cases[] = {
        {MODEL_PELMO, "SWPelmo", "1.101"},   {MODEL_BRELIX, "SWBrelix", "1.001"},
        {MODEL_DASKEL, "SWDaskel", "1.204"}, {MODEL_MIRKEL, "SWMirkel", "1.100"},
        {MODEL_VENDRA, "SWVendra", "1.100"}, {MODEL_KALVO, "SWKalvo", "1.402"},
        {MODEL_GARVO, "SWGarvo", "1.102"},   {MODEL_LUNTAR, "SWLuntar", "3.300"},
        {MODEL_SULVO, "SWSulvo", "1.000"},   {MODEL_HESKAR, "SWHeskar", "2.001"},
        {MODEL_COBRIN, "SWCobrin", "1.002"}, {MODEL_QUIBBO, "SWPelmo", "1.101"},
    };
    // Makes sure the table names every model, so a new model cannot go untested here.
    ASSERT_TRUE(Lists_Every_Model(Models_Of(cases)));
    for (const auto& c : cases) {
        EXPECT_EQ(Version_Query_Code(c.model), QString::fromLatin1(c.code)) << c.model;
        EXPECT_EQ(Version_Query_Local(c.model), QString::fromLatin1(c.local)) << c.model;
    }
    // The query path ends with nomesw= and the code, with nothing around it.
    EXPECT_EQ(Version_Query_Path(QStringLiteral("SWLuntar")), QStringLiteral("/home/download/GetversionSW.asp?nomesw=SWLuntar"));
}

TEST_F(VersionCheck, NewerVersionSendsTheExactQueryWithoutCookies)
{
    Loopback_Http server;
    ASSERT_TRUE(server.Start());
    Web_Host = server.Host();
    // The server tries to set a cookie; the next query must not send it back.
    server.Answer(200, "VER. 3.301", "Set-Cookie: session=abc123; Path=/\r\n");
    // Checked twice because the cookie could only be sent back on the second request.
    EXPECT_TRUE(Check_Version());
    EXPECT_TRUE(Check_Version());
    ASSERT_EQ(server.Requests().size(), 2);
    // An HTTP/1.0 request line with the exact path built by Version_Query_Path.
    EXPECT_EQ(server.First_Request_Line(), QByteArray("GET /home/download/GetversionSW.asp?nomesw=SWLuntar HTTP/1.0"));
    // The Host header must be Web_Host as it stands, port included.
    EXPECT_EQ(server.First_Header("Host"), server.Host().toLatin1());
    for (const QByteArray& request : server.Requests())
        EXPECT_FALSE(request.toLower().contains("\ncookie:")) << request.constData();
}

TEST_F(VersionCheck, SameVersionIsNotNewer)
{
    Loopback_Http server;
    ASSERT_TRUE(server.Start());
    Web_Host = server.Host();
    server.Answer(200, "VER. 3.300");
    EXPECT_FALSE(Check_Version());
    // A reply of 0.000 is no answer, so an older or unknown version never counts as newer.
    server.Answer(200, "VER. 0.000");
    EXPECT_FALSE(Check_Version());
    EXPECT_EQ(server.Requests().size(), 2);
}

TEST_F(VersionCheck, QuibboAsksAsPelmo)
{
    Device_Model = MODEL_QUIBBO;
    Loopback_Http server;
    ASSERT_TRUE(server.Start());
    Web_Host = server.Host();
    // 1.102 is newer than Pelmo's 1.101, while 1.101 below is the same and is not newer.
    server.Answer(200, "VER. 1.102");
    EXPECT_TRUE(Check_Version());
    EXPECT_EQ(server.First_Request_Line(), QByteArray("GET /home/download/GetversionSW.asp?nomesw=SWPelmo HTTP/1.0"));
    server.Answer(200, "VER. 1.101");
    EXPECT_FALSE(Check_Version());
}

TEST_F(VersionCheck, ErrorStatusRedirectAndOversizedBodyGiveNoAnswer)
{
    Loopback_Http server;
    ASSERT_TRUE(server.Start());
    Web_Host = server.Host();
    // Each body would name a newer version: only the status (or the size) makes it no answer.
    server.Answer(404, "VER. 9.999");
    EXPECT_FALSE(Check_Version());
    server.Answer(500, "VER. 9.999");
    EXPECT_FALSE(Check_Version());
    server.Answer(302, "VER. 9.999", "Location: /elsewhere\r\n");
    EXPECT_FALSE(Check_Version());
    // Three answers gave three requests. A followed redirect to /elsewhere would have made a
    // fourth.
    EXPECT_EQ(server.Requests().size(), 3); // the redirect was not followed
    // The body is Version_Reply_Limit spaces plus the ten characters of "VER. 9.999", so it is ten
    // bytes over the limit.
    server.Answer(200, "VER. 9.999" + QByteArray(Version_Reply_Limit, ' '));
    EXPECT_FALSE(Check_Version());
    // The same server with a plain answer still works.
    server.Answer(200, "VER. 9.999");
    // The plain answer after the refused ones shows that the false results came from the replies
    // and not from a broken server.
    EXPECT_TRUE(Check_Version());
}

TEST_F(VersionCheck, ClosedPortGivesNoAnswer)
{
    quint16 port = 0;
    {
        // Listening on port 0 gets a free port from the system. The server closes at the end of
        // the block, so the port is free and a connection to it is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    Web_Host = QStringLiteral("127.0.0.1:%1").arg(port);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Check_Version());
    // A refusal must come quickly: 4000 ms is below the fixture's 5000 ms timeout, so passing
    // means no wait for the timeout.
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST_F(VersionCheck, ServerThatNeverAnswersTimesOut)
{
    Loopback_Http server;
    ASSERT_TRUE(server.Start());
    server.Never_Answer();
    Web_Host = server.Host();
    // The 400 ms limit is what this test times. The 350 ms lower bound allows for timer slack, and
    // the 4000 ms upper bound shows the fixture's 5000 ms was not used.
    Set_Version_Query_Timeout(400);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Check_Version());
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 350);
    EXPECT_LT(elapsed, 4000);
    // The request must still have been sent once. It was the missing answer, not a failed
    // connection, that ended the query.
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(VersionCheck, HostThatIsNoPlainHostSendsNothing)
{
    Loopback_Http server;
    ASSERT_TRUE(server.Start());
    server.Answer(200, "VER. 9.999");
    // A user part makes Web_Host no plain host, so no request is made and no link is built.
    Web_Host = QStringLiteral("user@") + server.Host();
    EXPECT_FALSE(Check_Version());
    EXPECT_TRUE(Download_Link(true).isEmpty());
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(VersionCheck, DownloadAndMakerLinksComeFromWebHost)
{
    Web_Host = QStringLiteral("www.maker.example");
    EXPECT_EQ(Download_Link(true), QStringLiteral("http://www.maker.example/Home/download/download.asp#HDLuntar"));
    EXPECT_EQ(Download_Link(false), QStringLiteral("http://www.maker.example/Home/download/download.asp#HDLuntar"));
    EXPECT_EQ(Maker_Page_Link(), QStringLiteral("http://www.maker.example/HOME/default.asp?frompg=SWLuntar"));
    Device_Model = MODEL_QUIBBO;
    // For Quibbo the download anchor depends on the argument (its own anchor with true, Pelmo's
    // with false), while the maker page always names Quibbo.
    EXPECT_EQ(Download_Link(true), QStringLiteral("http://www.maker.example/Home/download/download.asp#Quibbo"));
    EXPECT_EQ(Download_Link(false), QStringLiteral("http://www.maker.example/Home/download/download.asp#HDPelmo"));
    EXPECT_EQ(Maker_Page_Link(), QStringLiteral("http://www.maker.example/HOME/default.asp?frompg=SWQuibbo"));
    Device_Model = MODEL_VENDRA;
    // A host with a port is kept as it stands in the link.
    Web_Host = QStringLiteral("127.0.0.1:8080");
    EXPECT_EQ(Download_Link(true), QStringLiteral("http://127.0.0.1:8080/Home/download/download.asp#HDVendra"));
}

TEST(LinkHtml, EscapesAddressAndText)
{
    // Both &, " and & in the address and <, > and & in the text must be escaped, so neither can
    // end the attribute or add markup.
    EXPECT_EQ(Link_Html(QStringLiteral("http://h/a?b=1&c=\"2\""), QStringLiteral("<b>New</b> & more")),
              QStringLiteral("<a href=\"http://h/a?b=1&amp;c=&quot;2&quot;\">&lt;b&gt;New&lt;/b&gt; &amp; more</a>"));
}

// Only the http address reaches the hook. The file address and the empty text are dropped.
TEST(OpenWebLink, OnlyWebAddressesReachTheBrowser)
{
    QList<QUrl> opened;
    Set_Open_Link_Hook([&](const QUrl& url) { opened.append(url); });
    Open_Web_Link(QStringLiteral("http://www.maker.example/HOME/default.asp?frompg=SWLuntar"));
    Open_Web_Link(QStringLiteral("file:///etc/passwd"));
    Open_Web_Link(QString());
    Set_Open_Link_Hook(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toString(), QStringLiteral("http://www.maker.example/HOME/default.asp?frompg=SWLuntar"));
}

TEST(UpdateTimer, EnablingARunningTimerKeepsItsCount)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer); // an exact remaining time to compare
    timer.setInterval(3000);
    // Enabling a stopped timer starts it with its full 3000 ms interval.
    Enable_Update_Timer(&timer, true);
    ASSERT_TRUE(timer.isActive());
    QTest::qWait(300);
    Enable_Update_Timer(&timer, true);
    EXPECT_TRUE(timer.isActive());
    // After 300 ms about 2700 ms are left; a restart would give about 3000. The bound of 2750
    // allows 50 ms of slack.
    EXPECT_LE(timer.remainingTime(), 2750); // not restarted
    Enable_Update_Timer(&timer, false);
    EXPECT_FALSE(timer.isActive());
    Enable_Update_Timer(&timer, true);
    // Once the timer has been disabled, enabling it starts a fresh count, so more than 2750 ms are
    // left.
    EXPECT_GT(timer.remainingTime(), 2750); // a fresh count after it was off
    Enable_Update_Timer(nullptr, true); // no timer: nothing happens
}
