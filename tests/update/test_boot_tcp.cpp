/*
 * Tests the Ethernet update dialog, which takes an address in four edit fields and requires
 * Esegui_Ping to be set by a successful ping before Next opens page 2. Real pings go to loopback
 * and are skipped where ICMP echo or a private network namespace is not available. Depending on
 * the model, Btn_Update either starts a TCP updater with the address, a fixed second argument, the
 * box tokens and two file paths, or writes Ethernet_Update.xml beside Ethernet_Update.exe and
 * starts it with no arguments. Last_IP carries an address from one show to the next.
 */
#include "update/UBootTCP.h"

#include "state/ULanguage.h"
#include "state/UComon.h"
#include "forms/message_box.h"
#include "tests/support/test_files.h"
#include "tests/update/support/update_fixture.h"
#include "update/core/icmp_echo.h"

#include <QCheckBox>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// Needs no ports, only env for files and message boxes, and Luntar as the starting model.
struct Boot_TCP : ::testing::Test {
    Update_Test_Env env;
    void SetUp() override { Device_Model = MODEL_LUNTAR; }
    // Sets the four parts verbatim with no checks, so tests can put invalid text in.
    static void Set_Address(TFBootTCP& d, const QString& a, const QString& b, const QString& c, const QString& e)
    {
        d.E_IP1->setText(a);
        d.E_IP2->setText(b);
        d.E_IP3->setText(c);
        d.E_IP4->setText(e);
    }
    // Page 2 as after a successful ping.
    static void To_Page_2(TFBootTCP& d)
    {
        // Next checks only this flag, so setting it by hand reaches page 2 with no ping sent.
        d.Esegui_Ping = true;
        QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
        ASSERT_TRUE(d.Btn_Update->isVisible());
    }
};
} // namespace

TEST_F(Boot_TCP, LayoutTextsAndAddressPrompt)
{
    TFBootTCP d;
    d.Ensure_Built(); // as at its first show
    EXPECT_EQ(d.objectName(), QStringLiteral("FBootTCP"));
    EXPECT_EQ(d.size(), QSize(350, 233));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Update Firmware from Etherner (UDP)"));
    EXPECT_EQ(d.E_IP1->text(), QStringLiteral("0"));
    EXPECT_EQ(d.E_IP3->pos(), QPoint(147, 97));
    EXPECT_EQ(d.LPing->pos(), QPoint(151, 163));
    EXPECT_EQ(d.Btn_Ping->text(), QStringLiteral("Ping"));
    EXPECT_EQ(d.CB_Conf->text(), QStringLiteral("Project"));
    for (QCheckBox* b : {d.CB_Firmware, d.CB_Read_Firm, d.CB_Conf, d.CB_Read_Conf})
        EXPECT_TRUE(b->isChecked());
    // The address prompt is read after each show with a new Device_Model and must end with that
    // model's name.
    for (int model : {MODEL_BRELIX, MODEL_DASKEL, MODEL_MIRKEL, MODEL_LUNTAR, MODEL_HESKAR}) {
        Device_Model = model;
        d.show();
        EXPECT_EQ(d.L_IP_Address->text(), "Insert the IP Address of HD" + Model_Name(model));
        EXPECT_EQ(d.L_SW_Desc->text(), QStringLiteral("Update Device from Ethernet (UDP)"));
        d.hide();
    }
    // A language change reaches the dialog's texts.
    Lang_Texts[305] = QStringLiteral("Pingen");
    // Set_Lang rereads the language texts; entry 305 is expected on Btn_Ping.
    d.Set_Lang();
    EXPECT_EQ(d.Btn_Ping->text(), QStringLiteral("Pingen"));
}

TEST_F(Boot_TCP, LastIpFillsTheAddressWhenValid)
{
    TFBootTCP d;
    Last_IP = QStringLiteral(" 192.168.2.205 ");
    d.show();
    EXPECT_EQ(d.Address_Text(), QStringLiteral("192.168.2.205"));
    d.hide();
    Set_Address(d, "10", "1", "2", "3");
    Last_IP = QStringLiteral("300.1.1.1");
    d.show();
    EXPECT_EQ(d.Address_Text(), QStringLiteral("10.1.2.3"));
    d.hide();
    Last_IP = QStringLiteral("garbage");
    d.show();
    EXPECT_EQ(d.Address_Text(), QStringLiteral("10.1.2.3"));
}

// A dot typed in parts 1 to 3 moves focus to the next part instead of being typed; in part 4 it is
// kept, giving 5.5.
TEST_F(Boot_TCP, DotMovesToTheNextPartExceptInTheLast)
{
    TFBootTCP d;
    d.show();
    // Qt reports keyboard focus only inside the active window, so the focusWidget checks need
    // this.
    QApplication::setActiveWindow(&d);
    Set_Address(d, "", "", "", "");
    d.E_IP1->setFocus();
    QTest::keyClicks(d.E_IP1, "192");
    QTest::keyClick(QApplication::focusWidget(), '.');
    EXPECT_EQ(QApplication::focusWidget(), d.E_IP2);
    QTest::keyClicks(d.E_IP2, "168");
    QTest::keyClick(QApplication::focusWidget(), '.');
    QTest::keyClicks(QApplication::focusWidget(), "2");
    QTest::keyClick(QApplication::focusWidget(), '.');
    EXPECT_EQ(QApplication::focusWidget(), d.E_IP4);
    QTest::keyClicks(d.E_IP4, "5.5");
    EXPECT_EQ(d.E_IP1->text(), QStringLiteral("192"));
    EXPECT_EQ(d.E_IP3->text(), QStringLiteral("2"));
    EXPECT_EQ(d.E_IP4->text(), QStringLiteral("5.5"));
}

// Without a ping Next shows one error box, stays on page 1 and does not store the address in
// Last_IP.
TEST_F(Boot_TCP, NextNeedsASuccessfulPing)
{
    TFBootTCP d;
    d.show();
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].kind, int(Box_Kind::Error));
    EXPECT_EQ(env.boxes[0].text, QStringLiteral("Device not found in network"));
    EXPECT_TRUE(d.Btn_Next->isVisible());
    EXPECT_TRUE(Last_IP.isEmpty());
}

// A letter, an empty part, a dot in the last part and 256 each clear Esegui_Ping and turn LPing
// red with the address error.
TEST_F(Boot_TCP, UnusableAddressGivesText316)
{
    TFBootTCP d;
    d.show();
    for (const auto& parts : {QStringList{"1", "2", "3", "x"}, QStringList{"1", "", "3", "4"}, QStringList{"1", "2", "3", "4.5"},
                              QStringList{"256", "0", "0", "1"}}) {
        Set_Address(d, parts[0], parts[1], parts[2], parts[3]);
        d.Esegui_Ping = true;
        QTest::mouseClick(d.Btn_Ping, Qt::LeftButton);
        EXPECT_FALSE(d.Esegui_Ping);
        EXPECT_EQ(d.LPing->text(), QStringLiteral("Error!!! Check the Ip Address")) << parts.join('.').toStdString();
        EXPECT_TRUE(d.LPing->styleSheet().contains("255, 0, 0"));
    }
}

// Loopback answers, so the ping must finish within a second, set Esegui_Ping, show a green Device
// Found! and leave the buttons enabled.
TEST_F(Boot_TCP, PingLoopbackFindsTheDevice)
{
    QString why;
    if (!Icmp_Available(&why))
        GTEST_SKIP() << "no ICMP echo on loopback: " << why.toStdString();
    TFBootTCP d;
    d.show();
    Set_Address(d, "127", "0", "0", "1");
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(d.Btn_Ping, Qt::LeftButton);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_TRUE(d.Esegui_Ping);
    EXPECT_EQ(d.ping_, 1);
    EXPECT_EQ(d.LPing->text(), QStringLiteral("Device Found!"));
    EXPECT_TRUE(d.LPing->styleSheet().contains("0, 128, 0"));
    EXPECT_TRUE(d.Btn_Ping->isEnabled());
    EXPECT_TRUE(d.Btn_Next->isEnabled());

    // A successful ping, then a changed address without a new ping: Next passes and the
    // changed address becomes Last_IP.
    Set_Address(d, "127", "0", "0", "2");
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    EXPECT_TRUE(env.boxes.isEmpty());
    EXPECT_TRUE(d.Btn_Update->isVisible());
    EXPECT_EQ(Last_IP, QStringLiteral("127.0.0.2"));

    // The next show asks for a fresh ping.
    d.hide();
    d.show();
    EXPECT_FALSE(d.Esegui_Ping);
    EXPECT_TRUE(d.LPing->text().isEmpty());
    EXPECT_EQ(d.Address_Text(), QStringLiteral("127.0.0.2"));
}

// Inside the private network loopback does not answer, so the ping runs to its end, which the
// bounds below place between 9.5 and 12 seconds.
TEST_F(Boot_TCP, SilentDeviceIsNotFoundAndTheDialogStaysLocked)
{
    QString why;
    if (!Icmp_Available(&why))
        GTEST_SKIP() << "no ICMP echo on loopback: " << why.toStdString();
    TFBootTCP d;
    d.show();
    Set_Address(d, "127", "0", "0", "1");
    why.clear();
    bool checked = false;
    qint64 took = 0;
    const bool ran = Run_In_Private_Network(true, [&] {
        // Halfway through the ping: the controls that would ping again or close are disabled,
        // and Esc or the close box leave the dialog open.
        QTimer::singleShot(300, &d, [&] {
            checked = true;
            EXPECT_TRUE(d.Ping_Running());
            EXPECT_FALSE(d.Btn_Ping->isEnabled());
            EXPECT_FALSE(d.Btn_Next->isEnabled());
            EXPECT_FALSE(d.Btn_Cancel->isEnabled());
            QTest::keyClick(&d, Qt::Key_Escape);
            d.close();
            EXPECT_TRUE(d.isVisible());
        });
        // The flag is set first so that the failed ping is seen to clear it.
        d.Esegui_Ping = true;
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(d.Btn_Ping, Qt::LeftButton);
        took = t.elapsed();
    }, &why);
    if (!ran)
        GTEST_SKIP() << "no private network namespace: " << why.toStdString();
    EXPECT_TRUE(checked);
    EXPECT_GE(took, 9500);
    EXPECT_LT(took, 12000);
    EXPECT_FALSE(d.Esegui_Ping);
    EXPECT_EQ(d.ping_, 2);
    EXPECT_EQ(d.LPing->text(), QStringLiteral("Device Not Found!"));
    EXPECT_TRUE(d.LPing->styleSheet().contains("255, 0, 0"));
    EXPECT_TRUE(d.Btn_Cancel->isEnabled());
    EXPECT_TRUE(d.isVisible());
    // After the failure the flag stays cleared, so Next shows the not-found box.
    QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].text, QStringLiteral("Device not found in network"));
    // Back in our own namespace loopback answers again.
    QTest::mouseClick(d.Btn_Ping, Qt::LeftButton);
    EXPECT_TRUE(d.Esegui_Ping);
}

// Each TCP model gets the address, 2007, the four box tokens and its own firmware and bank paths;
// no parameter file is written for these models.
TEST_F(Boot_TCP, TcpUpdaterArguments)
{
    struct Model_Case {
        int model;
        const char* program;
        const char* firmware;
        const char* bank;
    };
    const Model_Case cases[] = {
        {MODEL_BRELIX, "TCP_Brelix_Update.exe", "/simBrelix.sim", "/bin/bank.bin"},
        {MODEL_MIRKEL, "TCP_Mirkel_Update.exe", "/simMirkel.sim", "/bin/bank.bin"},
        {MODEL_HESKAR, "TCP_HeskarK_Update.exe", "/SimMirkel.sim", "/bin/bank_k.bin"},
    };
    for (const Model_Case& c : cases) {
        Device_Model = c.model;
        Write_Stand_In_Updater(env.exe, c.program);
        TFBootTCP d;
        d.show();
        Set_Address(d, "192", "168", "2", "205");
        To_Page_2(d);
        // For example mask 9 gives FW NO NO PR.
        for (int mask = 0; mask < 16; ++mask) {
            Set_Option_Boxes(d, mask);
            QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
            bool ran = false;
            const QStringList args = Recorded_Arguments(env.exe, c.program, &ran);
            ASSERT_TRUE(ran) << c.program;
            const QStringList expected{
                "192.168.2.205",        "2007",
                mask & 1 ? "FW" : "NO", mask & 2 ? "FR" : "NO",
                mask & 4 ? "PW" : "NO", mask & 8 ? "PR" : "NO",
                env.master + c.firmware, env.project + c.bank,
            };
            EXPECT_EQ(args, expected) << c.program << " boxes " << mask;
        }
        // The XML file belongs only to the Ethernet_Update path, so its absence shows the TCP
        // branch was taken.
        EXPECT_FALSE(QFile::exists(env.exe + "/Ethernet_Update.xml"));
    }
    EXPECT_TRUE(env.boxes.isEmpty());
}

// Daskel and Luntar start Ethernet_Update.exe with no arguments; the file holds the address also
// stored in Last_IP, a title with the model name, one operation with the firmware file and flags,
// and an ESP32 element only for Luntar.
TEST_F(Boot_TCP, EthernetUpdaterGetsItsFileAndNoArguments)
{
    for (int model : {MODEL_DASKEL, MODEL_LUNTAR}) {
        Device_Model = model;
        Write_Stand_In_Updater(env.exe, "Ethernet_Update.exe");
        TFBootTCP d;
        d.show();
        Set_Address(d, "10", "0", "0", "7");
        To_Page_2(d);
        EXPECT_EQ(Last_IP, QStringLiteral("10.0.0.7"));
        // Mask 3 ticks firmware write and read-back, so Ope_Read_Back must be 1.
        Set_Option_Boxes(d, 1 | 2); // firmware only, read back
        QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
        bool ran = false;
        EXPECT_TRUE(Recorded_Arguments(env.exe, "Ethernet_Update.exe", &ran).isEmpty());
        EXPECT_TRUE(ran);
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(Read_Test_File(env.exe + "/Ethernet_Update.xml")));
        const QDomElement root = doc.documentElement();
        EXPECT_EQ(root.firstChildElement("IP_Address_Dev").text(), QStringLiteral("10.0.0.7"));
        EXPECT_EQ(root.firstChildElement("Title").text(), "Plexar - SW" + Model_Name(model) + " Ethernet Update");
        const QDomElement op = root.firstChildElement("Operations").firstChildElement("Operation");
        EXPECT_EQ(op.firstChildElement("Ope_FileName").text(), env.master + (model == MODEL_DASKEL ? "/simDaskel.sim" : "/simLuntarK.sim"));
        EXPECT_EQ(op.firstChildElement("Ope_Read_Back").text(), QStringLiteral("1"));
        EXPECT_EQ(op.firstChildElement("Ope_GoToApp_After").text(), QStringLiteral("1"));
        EXPECT_TRUE(op.nextSiblingElement().isNull());
        EXPECT_EQ(root.firstChildElement("ESP32").isNull(), model == MODEL_DASKEL);
    }
    EXPECT_TRUE(env.boxes.isEmpty());
}

// A folder at the XML path makes the write fail; the update must stop with one error box and the
// program must not start.
TEST_F(Boot_TCP, UnwritableParameterFileStopsTheUpdate)
{
    Write_Stand_In_Updater(env.exe, "Ethernet_Update.exe");
    ASSERT_TRUE(QDir().mkpath(env.exe + "/Ethernet_Update.xml")); // a folder stands in the way
    TFBootTCP d;
    d.show();
    To_Page_2(d);
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0].kind, int(Box_Kind::Error));
    EXPECT_FALSE(env.boxes[0].text.isEmpty());
    bool ran = true;
    Recorded_Arguments(env.exe, "Ethernet_Update.exe", &ran);
    EXPECT_FALSE(ran);
}

// Brelix takes the TCP path; without its program the box names the full path under env.exe and the
// dialog stays open.
TEST_F(Boot_TCP, MissingUpdaterIsReportedWithItsPath)
{
    Device_Model = MODEL_BRELIX;
    TFBootTCP d;
    d.show();
    To_Page_2(d);
    QTest::mouseClick(d.Btn_Update, Qt::LeftButton);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_TRUE(env.boxes[0].text.contains(env.exe + "/TCP_Brelix_Update.exe"));
    EXPECT_TRUE(d.isVisible());
}
