// The about box: the configured model's fields, fixed English captions, the maker's link.
#include "shell/UAbout.h"
#include "state/UComon.h"
#include "shell/version_check.h"
#include "tests/support/pictures.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Each test starts from reset shared state, with Luntar as the model and a fixed host, and that
// host is the text the link label shows.
class About : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Device_Model = MODEL_LUNTAR;
        Web_Host = QStringLiteral("www.maker.example");
    }
    void TearDown() override
    {
        // The link hook is cleared because a test can point it at a list that lives only inside
        // that test.
        Set_Open_Link_Hook(nullptr);
        Reset_Shared_State();
    }
};
} // namespace

// Pins the fixed English captions, the pixel layout and the Luntar row's values of one shown box.
TEST_F(About, LuntarFieldsAndFixedCaptions)
{
    TFAbout about;
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About..."));
    EXPECT_EQ(about.size(), QSize(406, 148));
    EXPECT_EQ(about.Label1->text(), QStringLiteral("Software Plexar "));
    EXPECT_TRUE(about.Label1->font().bold());
    EXPECT_EQ(about.Label2->text(), QStringLiteral("J1939 / Modbus TCP Slave - Converter"));
    EXPECT_EQ(about.Label6->text(), QStringLiteral("Software Code : "));
    EXPECT_EQ(about.Label9->text(), QStringLiteral("SWLuntar"));
    EXPECT_EQ(about.Label3->text(), QStringLiteral("Version :"));
    EXPECT_EQ(about.Label10->text(), QStringLiteral("3.300"));
    EXPECT_EQ(about.Label8->text(), QStringLiteral("Document Code :"));
    EXPECT_EQ(about.Label12->text(), QStringLiteral("MNLuntar"));
    EXPECT_EQ(about.Label4->text(), QStringLiteral("www.maker.example"));
    EXPECT_EQ(about.Label4->y(), 131);
    EXPECT_LE(about.Label4->geometry().right(), 406); // the whole name is inside the box
    EXPECT_EQ(about.Label9->pos(), QPoint(240, 62));
    EXPECT_EQ(about.Image2->geometry(), QRect(32, 24, 81, 81));
    EXPECT_EQ(about.findChildren<QLabel*>(QStringLiteral("L_SW_Code")).size(), 0); // no title area
    Save_Picture(about, "options_about_luntar");
    about.hide();
}

// A single box is shown again for each model, so every show must re-read the current model's row;
// Quibbo's document code is empty.
TEST_F(About, EveryShowTakesTheModelsRowQuibboHasNoDocumentCode)
{
    TFAbout about;
    const struct {
        int model;
        const char* desc;
        const char* code;
        const char* version;
        const char* doc;
    } rows[] = {
        {MODEL_PELMO, "J1939 / Modbus Slave - Converter", "SWPelmo", "1.101", "MNPelmo"},
        {MODEL_DASKEL, "J1939 / Modbus TCP Master - Converter", "SWDaskel", "1.204", "MNDaskel"},
        {MODEL_SULVO, "J1939 / PROFIBUS Slave - Converter", "SWSulvo", "1.000", "MNSulvo"},
        {MODEL_HESKAR, "J1939 / Ethernet - Converter", "SWHeskar", "2.001", "MNHeskar"},
        {MODEL_QUIBBO, "J1939 / CAN - Converter", "SWQuibbo", "1.100", ""},
        {MODEL_LUNTAR, "J1939 / Modbus TCP Slave - Converter", "SWLuntar", "3.300", "MNLuntar"},
    };
    for (const auto& r : rows) {
        // The model changes between shows of the same object, never between construction and show.
        Device_Model = r.model;
        about.show();
        EXPECT_EQ(about.Label2->text(), QString::fromLatin1(r.desc)) << r.model;
        EXPECT_EQ(about.Label9->text(), QString::fromLatin1(r.code)) << r.model;
        EXPECT_EQ(about.Label10->text(), QString::fromLatin1(r.version)) << r.model;
        EXPECT_EQ(about.Label12->text(), QString::fromLatin1(r.doc)) << r.model;
        if (r.model == MODEL_QUIBBO)
            Save_Picture(about, "options_about_quibbo");
        about.hide();
    }
}

// Clicking Label4 and clicking Image2 both open the same address, built with the host and the
// model's software code, while clicking Label2 opens nothing.
TEST_F(About, LinkAndPictureOpenTheMakersPage)
{
    QStringList opened;
    Set_Open_Link_Hook([&](const QUrl& url) { opened.append(url.toString()); });
    Device_Model = MODEL_QUIBBO;
    TFAbout about;
    about.show();
    QTest::mouseClick(about.Label4, Qt::LeftButton);
    QTest::mouseClick(about.Image2, Qt::LeftButton);
    QTest::mouseClick(about.Label2, Qt::LeftButton); // not a link
    // ASSERT stops the test before at() could run past a list holding fewer than two links.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0), QStringLiteral("http://www.maker.example/HOME/default.asp?frompg=SWQuibbo"));
    EXPECT_EQ(opened.at(1), opened.at(0));
}

TEST_F(About, OkClosesWithOk)
{
    TFAbout about;
    // The zero timer makes the click happen inside exec's event loop, and clicking LbButton1 must
    // end that loop with Accepted.
    QTimer::singleShot(0, &about, [&] { QTest::mouseClick(about.LbButton1, Qt::LeftButton); });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
}

// With a shorter host name, the link label must sit at x 297 on the same row, y 131, that the
// longer name uses.
TEST_F(About, ShortServerNameStandsAtItsPlace)
{
    Web_Host = QStringLiteral("maker.it");
    TFAbout about;
    about.show();
    EXPECT_EQ(about.Label4->pos(), QPoint(297, 131));
}
