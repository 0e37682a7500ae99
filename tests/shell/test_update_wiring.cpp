// The USB-to-CAN and the combined update dialogs in the app: the main window's update buttons
// open the real dialogs, the combined one on the road its button gives (USB or Ethernet).

#include "main_window_fixture.h"

#include "shell/app/app_dialogs.h"
#include "update/UBoot.h"
#include "update/UBootCAN.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

class Update_Wiring : public Update_Road_Test {
protected:
    void Open_Project()
    {
        Project_Name = QStringLiteral("P");
        Project_Folder = Write_Project_Folder(Projects_Folder + QStringLiteral("/P"), {});
        Set_Files();
    }
    // Clicks button and returns the modal dialog that it opened (closed again at once), with
    // its caption at that moment.
    QWidget* Opened_By(QPushButton* button, QString* caption)
    {
        QWidget* opened = nullptr;
        QTimer::singleShot(0, [&] {
            opened = QApplication::activeModalWidget();
            if (opened) {
                *caption = opened->windowTitle();
                static_cast<QDialog*>(opened)->reject();
            }
        });
        button->click();
        return opened;
    }
};

TEST_F(Update_Wiring, UpdateButtonsOpenTheirDialogs)
{
    Device_Model = MODEL_PELMO;
    auto w = Start();
    Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
    auto* can = dynamic_cast<TFBootCAN*>(Dialog(Dialog_Id::FBootCAN));
    auto* boot = dynamic_cast<TFBoot*>(Dialog(Dialog_Id::FBoot));
    ASSERT_NE(can, nullptr);
    ASSERT_NE(boot, nullptr);
    can->Port_Folders.dev = boot->Port_Folders.dev = dir.filePath("no-dev");
    Open_Project();

    QString caption;
    EXPECT_EQ(Opened_By(w->Btn_CreateBin_USB, &caption), boot);
    EXPECT_EQ(caption, QStringLiteral("Update Device by USB"));
    EXPECT_EQ(boot->Form_Type, 2);
    EXPECT_EQ(boot->height(), 232);

    EXPECT_EQ(Opened_By(w->Btn_CreateBin, &caption), can);
    EXPECT_EQ(caption, QStringLiteral("Update Device by CAN Bus"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Update_Wiring, CobrinUpdateOpensTheEthernetRoad)
{
    Device_Model = MODEL_COBRIN;
    auto w = Start();
    Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
    auto* boot = dynamic_cast<TFBoot*>(Dialog(Dialog_Id::FBoot));
    ASSERT_NE(boot, nullptr);
    Open_Project();
    QString caption;
    EXPECT_EQ(Opened_By(w->Btn_CreateBin, &caption), boot);
    EXPECT_EQ(caption, QStringLiteral("Update Device by Ethernet (UDP)"));
    EXPECT_EQ(boot->Form_Type, 1);
    EXPECT_EQ(boot->height(), 230);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
