// Every page of every update dialog, for each model that uses it, from the keyboard: at the
// dialog's show and at each change of page (Next pressed by Space) the page's first field has the
// focus, and Tab goes through the page by place, the button that starts the update after the
// fields it uses.

#include "support/update_fixture.h"

#include "forms/plexar_form.h"
#include "ground/model_codes.h"
#include "tests/support/pictures.h"
#include "tests/support/tab_walk.h"
#include "update/UBoot.h"
#include "update/UBootCAN.h"
#include "update/UBootSer.h"
#include "update/UBootTCP.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

class Update_Pages_Keyboard : public ::testing::Test {
protected:
    Update_Test_Env env;
    QString dev = env.dir.filePath("dev");
    Test_Pty pty;

    void SetUp() override
    {
        QDir().mkpath(dev);
        ASSERT_TRUE(QFile::link(pty.slave_path, dev + "/ttyUSB0"));
    }
    template <class Dialog>
    void Ports(Dialog& d)
    {
        d.Port_Folders.dev = dev;
        d.Port_Folders.sys_tty = env.dir.filePath("sys");
    }
    static void Show(TPlexarDialog& d)
    {
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    // The page's focus is on first, and Tab goes by place, reaching every control of the page.
    static void Check_Page(TPlexarDialog& d, QWidget* first, const QString& picture)
    {
        ASSERT_TRUE(QApplication::focusWidget()) << "nothing has the focus";
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), first->objectName().toStdString());
        const QList<QWidget*> walk = Tab_Walk(&d);
        const QString faults = Place_Faults(walk, Focusable_Controls(&d));
        EXPECT_TRUE(faults.isEmpty()) << faults.toStdString() << "\nwalk: " << Control_Names(walk).toStdString();
        Save_Picture(d, picture);
    }
    // Next by the keyboard: Tab to it, Space.
    static void Press_Next(QPushButton* next)
    {
        for (int i = 0; i < 40 && QApplication::focusWidget() != next; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), next);
        QTest::keyClick(next, Qt::Key_Space);
    }
    // Two shows of a two-page dialog: page 1, Next, page 2, then hidden and shown again.
    template <class Dialog>
    void Two_Pages(Dialog& d, QWidget* first_field, const QString& name)
    {
        for (int show = 1; show <= 2; ++show) {
            SCOPED_TRACE("show " + std::to_string(show));
            Show(d);
            Check_Page(d, first_field, name + "_page1");
            Press_Next(d.Btn_Next);
            ASSERT_TRUE(d.Btn_Update->isVisible()) << "Next stays on page 1";
            Check_Page(d, d.CB_Firmware, name + "_page2");
            EXPECT_TRUE(env.boxes.isEmpty());
            d.hide();
        }
    }
};

} // namespace

TEST_F(Update_Pages_Keyboard, CanDialog)
{
    for (int model : {MODEL_PELMO, MODEL_VENDRA, MODEL_KALVO, MODEL_GARVO, MODEL_SULVO, MODEL_QUIBBO}) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        Device_Model = model;
        TFBootCAN d;
        Ports(d);
        Two_Pages(d, [&d] { d.Ensure_Built(); return d.CB_Com; }(), QStringLiteral("update_can_keyboard"));
    }
}

TEST_F(Update_Pages_Keyboard, SerialDialog)
{
    for (int model : {MODEL_LUNTAR, MODEL_HESKAR}) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        Device_Model = model;
        TFBootSer d;
        Ports(d);
        Two_Pages(d, [&d] { d.Ensure_Built(); return d.CB_Com; }(), QStringLiteral("update_serial_keyboard"));
    }
}

TEST_F(Update_Pages_Keyboard, EthernetDialog)
{
    for (int model : {MODEL_BRELIX, MODEL_DASKEL, MODEL_MIRKEL, MODEL_LUNTAR, MODEL_HESKAR}) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        Device_Model = model;
        TFBootTCP d;
        d.Ensure_Built();
        // The device answered the ping: Next goes on.
        d.Esegui_Ping = true;
        for (int show = 1; show <= 2; ++show) {
            SCOPED_TRACE("show " + std::to_string(show));
            Show(d);
            d.Esegui_Ping = true;
            Check_Page(d, d.E_IP1, QStringLiteral("update_tcp_keyboard_page1"));
            Press_Next(d.Btn_Next);
            ASSERT_TRUE(d.Btn_Update->isVisible());
            Check_Page(d, d.CB_Firmware, QStringLiteral("update_tcp_keyboard_page2"));
            d.hide();
        }
    }
}

TEST_F(Update_Pages_Keyboard, CombinedDialogBothRoads)
{
    for (int model : {MODEL_PELMO, MODEL_VENDRA, MODEL_KALVO, MODEL_GARVO, MODEL_COBRIN}) {
        for (int road : {TFBoot::Form_USB, TFBoot::Form_Ethernet}) {
            SCOPED_TRACE(Model_Name(model).toStdString() + " road " + std::to_string(road));
            Device_Model = model;
            TFBoot d;
            Ports(d);
            d.Ensure_Built();
            for (int show = 1; show <= 2; ++show) {
                d.Prepare(road);
                Show(d);
                Check_Page(d, road == TFBoot::Form_USB ? static_cast<QWidget*>(d.CB_COM_Port) : d.E_IP1,
                           QStringLiteral("update_combined_keyboard_%1").arg(road));
                d.hide();
            }
        }
    }
}
