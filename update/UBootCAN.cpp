/*
 * A CAN-bus update dialog with two pages in one window. Page 1 picks the serial port of the
 * USB-to-CAN converter and the bus bit-rate choice; page 2 holds the firmware and configuration
 * options created by Make_Update_Pages. Next moves to page 2 only when a port is selected. Update
 * starts the model's CAN updater with a command line built from both pages. FormShow refreshes the
 * port list and always returns to page 1.
 */
#include "update/UBootCAN.h"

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

#include <optional>

namespace {
// A fixed-choice list 21 px high at the given place.
QComboBox* Make_List(QWidget* parent, const char* name, int top, int left, int width)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(false);
    list->setGeometry(left, top, width, 21);
    return list;
}

// The CAN updater of each model, its firmware image in MASTER and its configuration in the
// project's "bin" folder (none for Kalvo's two bank files: the folder itself, ending in its
// separator).
struct Can_Updater {
    int model;
    const char* program;
    const char* firmware;
    std::optional<Bank_Image> configuration;
};

// Sulvo and Quibbo have CAN updaters but no USB ones. A model not listed leaves Update_Program
// empty, and Update then does nothing.
const Can_Updater Can_Updaters[] = {
    {MODEL_PELMO, "CAN_Pelmo_Update.exe", "simPelmo.sim", Bank_Image::Bank},
    {MODEL_VENDRA, "CAN_Vendra_Update.exe", "simVendra.sim", Bank_Image::Bank},
    {MODEL_KALVO, "CAN_Kalvo_Update.exe", "simKalvo.sim", std::nullopt},
    {MODEL_GARVO, "CAN_Garvo_Update.exe", "simGarvo.sim", Bank_Image::Bank},
    {MODEL_SULVO, "CAN_Sulvo_Update.exe", "simSulvo.sim", Bank_Image::Bank},
    {MODEL_QUIBBO, "CAN_Quibbo_Update.exe", "simQuibbo.sim", Bank_Image::Bank},
};

// The first matching entry wins; nullptr when no entry has the model.
const Can_Updater* Updater_Of(int model)
{
    for (const Can_Updater& u : Can_Updaters) {
        if (u.model == model)
            return &u;
    }
    return nullptr;
}
} // namespace

TFBootCAN::TFBootCAN(QWidget* parent)
    : TPlexarDialog(parent)
{
    setObjectName(QStringLiteral("FBootCAN"));
    Set_Client_Size(350, 233);
    // Before the build Set_Lang returns after the title, because the controls are still null.
    Set_Lang(); // the title; the build applies the other texts
}

void TFBootCAN::Build_Controls()
{
    L_COM_List = Make_Label(this, QStringLiteral("L_COM_List"), 16, 75);
    L_COM_List->setFont(Plexar_Font(8, true));
    CB_Com = Make_List(this, "CB_Com", 97, 36, 145);

    Btn_COM_List = Make_Port_Refresh_Button(this, QRect(191, 94, 27, 27));
    connect(Btn_COM_List, &QToolButton::clicked, this, &TFBootCAN::Btn_COM_ListClick);

    L_Baud = Make_Label(this, QStringLiteral("L_Baud"), 16, 136);
    L_Baud->setFont(Plexar_Font(8, true));
    CB_CAN_Search = Make_List(this, "CB_CAN_Search", 158, 36, 145);

    Make_Update_Pages(this);
    // These connections use the buttons Make_Update_Pages set up, so they must follow it.
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFBootCAN::reject);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootCAN::Btn_NextClick);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootCAN::Btn_UpdateClick);

    // The texts and the bit-rate list are filled now that the controls exist, and the dialog
    // starts on page 1.
    Set_Lang();
    Show_Page(1);
}

// Captions of the CAN update dialog.
const Caption Boot_CAN_Captions[] = {
    {"L_COM_List", T_Select_The_COM_Port_Of_USB_To_CAN_Converter},
    {"L_Baud", T_Select_The_BaudRate_Of_CAN},
    {"L_Options", T_Update_Device_Options_180},
    {"CB_Firmware", T_Firmware_181},
    {"CB_Read_Firm", T_Read_Firmware_After_Write_182},
    {"CB_Conf", T_Configuration_183},
    {"CB_Read_Conf", T_Read_Configuration_After_Write_184},
    {"Btn_Cancel", T_Cancel_185},
    {"Btn_Next", T_Next_186},
    {"Btn_Update", T_Execute_Update_Firmware_187},
};

void TFBootCAN::Set_Lang()
{
    setWindowTitle(LT(T_Update_Device_By_CAN_Bus));
    if (!Is_Built())
        return;
    if (L_SW_Desc) {
        L_SW_Desc->setText(LT(T_Update_Device_Using_The_CAN_Bus));
        L_SW_Desc->adjustSize();
    }
    Set_Captions(this, Boot_CAN_Captions);
    Btn_COM_List->setToolTip(LT(T_Update_COM_Ports_List_165));
    CB_CAN_Search->clear();
    // Refilled at each call so the items follow the language; index 0 is the search choice.
    CB_CAN_Search->addItems(Text_Run(T_Search_Baudrate, T_1000000));
    CB_CAN_Search->setCurrentIndex(0);
}

void TFBootCAN::Show_Page(int page)
{
    // Any value other than 1 shows the second page.
    const bool first = page == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{L_COM_List, CB_Com, Btn_COM_List, L_Baud, CB_CAN_Search, Btn_Cancel, Btn_Next})
        w->setVisible(first);
    for (QWidget* w : std::initializer_list<QWidget*>{L_Options, CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf, Btn_Update})
        w->setVisible(!first);    // The page's controls fit their texts (a show fits them itself).
    // Texts are fitted only when the dialog is visible, since a show fits them anyway.
    if (isVisible())
        Fit_Texts(this);
}

void TFBootCAN::FormShow()
{
    // The title area shows this dialog's own description.
    if (L_SW_Desc) {
        L_SW_Desc->setText(LT(T_Update_Device_Using_The_CAN_Bus));
        L_SW_Desc->adjustSize();
    }
    update_ComPort();
    Show_Page(1);
}

QStringList TFBootCAN::EnumPorts() const { return Enum_COM_Ports(Port_Folders); }

void TFBootCAN::update_ComPort()
{
    Ensure_Built();
    Fill_Port_List(CB_Com, EnumPorts());
}

void TFBootCAN::Btn_COM_ListClick() { update_ComPort(); }

void TFBootCAN::Btn_NextClick()
{
    Ensure_Built();
    // An empty port, for example when no port was found, keeps the dialog on page 1.
    if (CB_Com->currentText().isEmpty()) {
        Error_Box(this, LT(T_Error_Select_The_COM_Port_To_Use_For_The_Update_188));
        return;
    }
    Show_Page(2);
}

QString TFBootCAN::Update_Program() const
{
    const Can_Updater* u = Updater_Of(Device_Model);
    return u ? Exe_Folder + QLatin1Char('/') + QLatin1String(u->program) : QString();
}

QStringList TFBootCAN::Update_Arguments() const
{
    const_cast<TFBootCAN*>(this)->Ensure_Built();
    const Can_Updater* u = Updater_Of(Device_Model);
    if (!u)
        return {};
    QStringList args;
    args << CB_Com->currentText();
    // 0 asks the updater to find the bus bit rate itself; 1..11 are 5000 .. 1000000 bit/s.
    args << QString::number(qMax(0, CB_CAN_Search->currentIndex()));
    args << Update_Option_Arguments(CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf);
    args << Master_Folder + QLatin1Char('/') + QLatin1String(u->firmware);
    args << (u->configuration ? Bank_File_Argument(*u->configuration) : Bank_Folder_Argument());
    return args;
}

void TFBootCAN::Btn_UpdateClick()
{
    Ensure_Built();
    const QString program = Update_Program();
    if (program.isEmpty())
        return;
    // Does nothing when the model has no CAN updater.
    Run_Updater(this, program, Update_Arguments());
}
