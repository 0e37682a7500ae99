/*
 * Builds the serial update dialog's controls on first use, switches between the port page and the
 * options page, and starts the serial updater. Build_Controls runs through Ensure_Built or the
 * first show; it creates the widgets and applies the captions. FormShow refills the port list and
 * returns to page 1. Next refuses to leave page 1 without a selected port. Update runs the Luntar
 * or Heskar updater with the port, the option flags, the firmware image path and the bank folder
 * as arguments.
 */
#include "update/UBootSer.h"

#include "state/ULanguage.h"
#include "state/UComon.h"
#include "forms/message_box.h"
#include "forms/text_fit.h"
#include "update/update_pages.h"
#include "update/update_start.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

TFBootSer::TFBootSer(QWidget* parent)
    : TPlexarDialog(parent)
{
    setObjectName(QStringLiteral("FBootSer"));
    Set_Client_Size(350, 233);
    // The captions keep the language of program start.
    Keep_Creation_Texts();
    Set_Lang(); // the title; the build applies the other texts
}

// Creates the widgets of both pages once. The connects below use Btn_Cancel, Btn_Next and
// Btn_Update, which this file never assigns itself, so they must stay after Make_Update_Pages.
void TFBootSer::Build_Controls()
{
    L_Steps1 = Make_Label(this, QStringLiteral("L_Steps1"), 16, 75);
    L_Steps2 = Make_Label(this, QStringLiteral("L_Steps2"), 36, 93);
    L_Steps3 = Make_Label(this, QStringLiteral("L_Steps3"), 36, 112);
    L_Steps4 = Make_Label(this, QStringLiteral("L_Steps4"), 36, 131);
    L_Steps5 = Make_Label(this, QStringLiteral("L_Steps5"), 36, 176);
    L_Steps1->setFont(Plexar_Font(8, true));

    CB_Com = new QComboBox(this);
    CB_Com->setObjectName(QStringLiteral("CB_Com"));
    CB_Com->setEditable(false);
    CB_Com->setGeometry(54, 151, 145, 21);

    Btn_COM_List = Make_Port_Refresh_Button(this, QRect(209, 148, 27, 27));
    connect(Btn_COM_List, &QToolButton::clicked, this, &TFBootSer::Btn_COM_ListClick);

    Make_Update_Pages(this);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFBootSer::reject);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootSer::Btn_NextClick);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootSer::Btn_UpdateClick);

    // Applies the captions to the new controls and starts on page 1, with the options page hidden.
    Set_Lang();
    Show_Page(1);
}

// Captions of the serial update dialog.
const Caption Boot_Ser_Captions[] = {
    {"L_Steps1", T_Follow_These_Steps_To_Update_From_RS232},
    {"L_Steps2", T_1_Turn_OFF_The_Device},
    {"L_Steps3", T_2_Use_The_Dip_Switch_To_Set_The_Boot_Mode},
    {"L_Steps4", T_3_Select_The_COM_Port_For_The_Update},
    {"L_Steps5", T_4_Turn_ON_The_Device},
    {"L_Options", T_Update_Device_Options_694},
    {"CB_Firmware", T_Firmware_695},
    {"CB_Read_Firm", T_Read_Firmware_After_Write_696},
    {"CB_Conf", T_Configuration_697},
    {"CB_Read_Conf", T_Read_Configuration_After_Write_698},
    {"Btn_Cancel", T_Cancel_699},
    {"Btn_Next", T_Next_700},
    {"Btn_Update", T_Execute_Update_Firmware_701},
};

// The title is set even before the build. Everything else needs the controls, so it stops there
// until they exist.
void TFBootSer::Set_Lang()
{
    setWindowTitle(LT(T_Update_Device_By_Serial_686));
    if (!Is_Built())
        return;
    // The description label may not exist, so it is checked before use.
    if (L_SW_Desc) {
        L_SW_Desc->setText(LT(T_Update_Device_Using_The_Serial_Port_687));
        L_SW_Desc->adjustSize();
    }
    Set_Captions(this, Boot_Ser_Captions);
    Btn_COM_List->setToolTip(LT(T_Update_COM_Ports_List_693));
}

// Page 1 holds the boot steps, port, Cancel and Next. Page 2 holds the options and Update. Any
// value other than 1 shows page 2.
void TFBootSer::Show_Page(int page)
{
    const bool first = page == 1;
    for (QWidget* w : {static_cast<QWidget*>(L_Steps1), static_cast<QWidget*>(L_Steps2), static_cast<QWidget*>(L_Steps3),
                       static_cast<QWidget*>(L_Steps4), static_cast<QWidget*>(L_Steps5), static_cast<QWidget*>(CB_Com),
                       static_cast<QWidget*>(Btn_COM_List), static_cast<QWidget*>(Btn_Cancel), static_cast<QWidget*>(Btn_Next)})
        w->setVisible(first);
    for (QWidget* w : {static_cast<QWidget*>(L_Options), static_cast<QWidget*>(CB_Firmware), static_cast<QWidget*>(CB_Read_Firm),
                       static_cast<QWidget*>(CB_Conf), static_cast<QWidget*>(CB_Read_Conf), static_cast<QWidget*>(Btn_Update)})
        w->setVisible(!first);    // The page's controls fit their texts (a show fits them itself).
    if (isVisible())
        Fit_Texts(this);
}

// Each show refreshes the ports and goes back to page 1, so a reopened dialog never starts on the
// options page.
void TFBootSer::FormShow()
{
    // The title area shows this dialog's own description.
    if (L_SW_Desc) {
        L_SW_Desc->setText(LT(T_Update_Device_Using_The_Serial_Port_687));
        L_SW_Desc->adjustSize();
    }
    update_ComPort();
    Show_Page(1);
}

QStringList TFBootSer::EnumPorts() const { return Enum_COM_Ports(Port_Folders); }

void TFBootSer::update_ComPort()
{
    // This may be called before the first show, so the combo box is built first.
    Ensure_Built();
    Fill_Port_List(CB_Com, EnumPorts());
}

void TFBootSer::Btn_COM_ListClick() { update_ComPort(); }

void TFBootSer::Btn_NextClick()
{
    Ensure_Built();
    // The combo box is not editable, so an empty text means the port list was empty.
    if (CB_Com->currentText().isEmpty()) {
        Error_Box(this, LT(T_Error_Select_The_COM_Port_To_Use_For_The_Update_702));
        return;
    }
    Show_Page(2);
}

// Any other model gives an empty program. Btn_UpdateClick checks the model itself before it runs
// anything.
QString TFBootSer::Update_Program() const
{
    if (Device_Model == MODEL_LUNTAR)
        return Exe_Folder + QStringLiteral("/Ser_Luntar_Update");
    if (Device_Model == MODEL_HESKAR)
        return Exe_Folder + QStringLiteral("/Ser_Heskar_Update.exe");
    return QString();
}

QStringList TFBootSer::Update_Arguments() const
{
    // Building changes the dialog even though this method is const, hence the const_cast. For
    // example, Heskar gives the port, the option flags, Master_Folder + "/simHeskar.sim" and the
    // bank folder.
    const_cast<TFBootSer*>(this)->Ensure_Built();
    QStringList args;
    args << CB_Com->currentText();
    args << Update_Option_Arguments(CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf);
    if (Device_Model == MODEL_LUNTAR) {
        args << QStringLiteral("PG") << QStringLiteral("LP");
        args << Master_Folder + QStringLiteral("/simLuntar.sim");
    } else {
        args << Master_Folder + QStringLiteral("/simHeskar.sim");
    }
    // The bank folder ends in its separator: the updater appends the file names to it.
    args << Bank_Folder_Argument();
    return args;
}

void TFBootSer::Btn_UpdateClick()
{
    Ensure_Built();
    // Other models return silently, with no message.
    if (Device_Model != MODEL_LUNTAR && Device_Model != MODEL_HESKAR)
        return;
    Run_Updater(this, Update_Program(), Update_Arguments());
}
