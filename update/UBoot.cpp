/*
 * The combined update dialog, whose single page serves either the USB road or the Ethernet road,
 * chosen by Form_Type. Build_Controls creates all five panels once, and each show runs Form_Show
 * before the window appears. Form_Show applies the texts, shows only the road's panels, stacks
 * them, sizes the dialog to their sum and restores the remembered choices. An Update click on the
 * USB road stores those choices and starts the model's USB updater with a command line. On the
 * Ethernet road it pings, writes the XML parameter file and starts the Ethernet updater with no
 * arguments. While Send_Ping runs, the pinging flag holds off both Update and Cancel.
 */
#include "update/UBoot.h"
#include "forms/accessible_names.h"

#include "state/ULanguage.h"
#include "state/UComon.h"
#include "state/ip_address.h"
#include "forms/dot_chain.h"
#include "forms/message_box.h"
#include "update/core/ethernet_update_xml.h"
#include "update/core/icmp_echo.h"
#include "update/update_pages.h"
#include "update/update_start.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <optional>

namespace {
// All panels and the separator line share Form_Width. The constructor's height, 69+51+72+40 = 232,
// is the USB layout; Form_Show sets the real height at each show.
constexpr int Form_Width = 449;
constexpr int Title_Height = 69;
constexpr int IP_Address_Height = 49;
constexpr int Serial_Height = 51;
constexpr int Options_Height = 72;
constexpr int Button_Height = 40;

// The two time limits handed to Ping_Device by Send_Ping.
constexpr int Echo_Timeout_Ms = 400;
constexpr int Ping_Total_Ms = 5001;

// The panel starts at the origin at full width; Form_Show later moves it to its place in the
// stack.
QWidget* Make_Panel(QWidget* parent, const char* name, int height)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(0, 0, Form_Width, height);
    return panel;
}

// One address-part edit starting at "0", 41 px wide at y 23; the four calls use left = 35, 91,
// 147, 203, 56 px apart, with the dot labels between them.
QLineEdit* Make_Edit(QWidget* parent, const char* name, int left)
{
    auto* e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(left, 23, 41, 21);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

// The buttons sit at y 6 of the button panel, below its 2 px separator line.
QPushButton* Make_Button(QWidget* parent, const char* name, int left, int width)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, 6, width, 28);
    return b;
}

// The USB updater of each model, its firmware image in MASTER and its configuration in the
// project's "bin" folder (none for Kalvo's two bank files: the folder itself, ending in its
// separator).
struct Usb_Updater {
    // Compared with Device_Model; program is joined to Exe_Folder, firmware to Master_Folder, and
    // an empty configuration makes Update_Arguments pass Bank_Folder_Argument instead.
    int model;
    const char* program;
    const char* firmware;
    std::optional<Bank_Image> configuration;
};

// A model missing from this table, Cobrin for one, has no USB updater: Update_Program is then
// empty and an Update click on the USB road does nothing.
const Usb_Updater Usb_Updaters[] = {
    {MODEL_PELMO, "USB_Pelmo_Update.exe", "simPelmo.sim", Bank_Image::Bank},
    {MODEL_VENDRA, "USB_Vendra_Update.exe", "simVendra.sim", Bank_Image::Bank},
    {MODEL_KALVO, "USB_Kalvo_Update.exe", "simKalvo.sim", std::nullopt},
    {MODEL_GARVO, "USB_Garvo_Update.exe", "simGarvo.sim", Bank_Image::Bank},
};

// A linear search where the first matching entry wins; nullptr when no entry has the model.
const Usb_Updater* Updater_Of(int model)
{
    for (const Usb_Updater& u : Usb_Updaters) {
        if (u.model == model)
            return &u;
    }
    return nullptr;
}
} // namespace

// Only the size is set here; the controls are built later, at the first show or on first use.
TFBoot::TFBoot(QWidget* parent)
    : TPlexarDialog(parent)
{
    setObjectName(QStringLiteral("FBoot"));
    Set_Client_Size(Form_Width, Title_Height + Serial_Height + Options_Height + Button_Height);
}

// Every panel is built whatever the road; Form_Show decides which ones are shown.
void TFBoot::Build_Controls()
{
    // Title panel: the title area's labels move into it.
    P_Title = Make_Panel(this, "P_Title", Title_Height);
    // Either label may be null and is then skipped. The position is read before setParent and
    // applied again after it, so the label keeps the same coordinates inside P_Title.
    for (QLabel* l : {L_SW_Code, L_SW_Desc}) {
        if (l) {
            const QPoint at = l->pos();
            l->setParent(P_Title);
            l->move(at);
        }
    }

    P_IP_Address = Make_Panel(this, "P_IP_Address", IP_Address_Height);
    L_IP_Address = Make_Label(P_IP_Address, QStringLiteral("L_IP_Address"), 16, 4);
    L_IP_Address->setFont(Plexar_Font(8, true));
    E_IP1 = Make_Edit(P_IP_Address, "E_IP1", 35);
    E_IP2 = Make_Edit(P_IP_Address, "E_IP2", 91);
    E_IP3 = Make_Edit(P_IP_Address, "E_IP3", 147);
    E_IP4 = Make_Edit(P_IP_Address, "E_IP4", 203);
    Make_Label(P_IP_Address, QStringLiteral("Label1"), 83, 31, QStringLiteral("."));
    Make_Label(P_IP_Address, QStringLiteral("Label2"), 139, 31, QStringLiteral("."));
    Make_Label(P_IP_Address, QStringLiteral("Label3"), 193, 31, QStringLiteral("."));
    // "." is never typed into an address part; in the first three it moves on to the next.
    new TDot_Chain({E_IP1, E_IP2, E_IP3, E_IP4}, TDot_Chain::Last_Dot::Kept_Out, this);
    Name_Parts_By_Label(L_IP_Address, {E_IP1, E_IP2, E_IP3, E_IP4});

    P_Serial = Make_Panel(this, "P_Serial", Serial_Height);
    L_COM_Port = Make_Label(P_Serial, QStringLiteral("L_COM_Port"), 16, 4);
    L_COM_Port->setFont(Plexar_Font(8, true));
    // Not editable, so the port can only be one of the entries that Fill_Port_List puts in.
    CB_COM_Port = new QComboBox(P_Serial);
    CB_COM_Port->setObjectName(QStringLiteral("CB_COM_Port"));
    CB_COM_Port->setEditable(false);
    CB_COM_Port->setGeometry(35, 23, 342, 21);
    Name_By_Label(L_COM_Port, CB_COM_Port);
    Btn_COM_List = Make_Port_Refresh_Button(P_Serial, QRect(383, 18, 34, 28));
    connect(Btn_COM_List, &QToolButton::clicked, this, &TFBoot::Btn_COM_ListClick);

    P_Options = Make_Panel(this, "P_Options", Options_Height);
    L_Update_Option = Make_Label(P_Options, QStringLiteral("L_Update_Option"), 16, 4);
    L_Update_Option->setFont(Plexar_Font(8, true));
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setEditable(false);
    CB_Update_Options->setGeometry(35, 23, 382, 21);
    Name_By_Label(L_Update_Option, CB_Update_Options);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->setGeometry(16, 50, 400, 17);

    P_Button = Make_Panel(this, "P_Button", Button_Height);
    auto* panel_line = new QFrame(P_Button);
    panel_line->setFrameShape(QFrame::HLine);
    panel_line->setFrameShadow(QFrame::Sunken);
    panel_line->setGeometry(0, 0, Form_Width, 2);
    Btn_Cancel = Make_Button(P_Button, "Btn_Cancel", 16, 110);
    Btn_Update = Make_Button(P_Button, "Btn_Update", 132, 228);
    // Cancel goes through Cancel_Requested rather than straight to reject, so that a running ping
    // can refuse it.
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFBoot::Cancel_Requested);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);
    // Tab goes by place from the top panel to the bottom one (the form base orders it at each
    // show); hidden panels are passed over.
}

// Captions of the combined update dialog.
const Caption Boot_Captions[] = {
    {"L_IP_Address", T_Insert_The_IP_Address_Of_Device},
    {"L_COM_Port", T_Select_The_COM_Port_USB_To_Use_For_The_Update},
    {"L_Update_Option", T_Select_Update_Options},
    {"CB_Update_Option_Read_Back", T_Read_Back},
    {"Btn_Cancel", T_Cancel_799},
    {"Btn_Update", T_Execute_Update_Firmware_800},
};

void TFBoot::Set_Lang()
{
    // Any Form_Type other than 1, including 0 before the main window sets it, gets the USB title.
    const bool ethernet = Form_Type == Form_Ethernet;
    setWindowTitle(LT(ethernet ? T_Update_Device_By_Ethernet_UDP : T_Update_Device_By_USB));
    // Before the build the controls are still null, so only the title can be set.
    if (!Is_Built())
        return;
    if (L_SW_Desc) {
        L_SW_Desc->setText(LT(ethernet ? T_Update_Device_Using_The_Ethernet_Port : T_Update_Device_Using_The_USB_Port));
        L_SW_Desc->adjustSize();
    }
    Set_Captions(this, Boot_Captions);
    E_IP1->setToolTip(LT(T_Insert_First_Byte_Of_IP_Address));
    E_IP2->setToolTip(LT(T_Insert_Second_Byte_Of_IP_Address));
    E_IP3->setToolTip(LT(T_Insert_Third_Byte_Of_IP_Address));
    E_IP4->setToolTip(LT(T_Insert_Fourth_Byte_Of_IP_Address));
    Name_By_Hint(Btn_COM_List, LT(T_Update_COM_Ports_USB_List));
    CB_Update_Options->setToolTip(LT(T_Select_The_Operation_To_Do_In_Update));
    // Refilled at each call so the items follow the current language. Index 0 is only a default;
    // Form_Show then selects the remembered index.
    CB_Update_Options->clear();
    CB_Update_Options->addItems(Text_Run(T_Firmware_Configuration, T_Configuration_797));
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Option_Read_Back->setToolTip(LT(T_Enable_Or_Disable_The_Possibility_To_Read_Back_The_Firmware));
    Btn_Cancel->setToolTip(LT(T_Exit_Without_To_Do_The_Update));
    Btn_Update->setToolTip(LT(T_Start_The_Update_Of_Device));
}

void TFBoot::setVisible(bool visible)
{
    // The show's work runs before the window appears, so that it is centred at its final size.
    if (visible && !isVisible()) {
        // Runs only on a hidden-to-visible change. Form_Show needs the built controls, hence
        // Ensure_Built first.
        Ensure_Built();
        Form_Show();
    }
    TPlexarDialog::setVisible(visible);
}

void TFBoot::Form_Show()
{
    Set_Lang();
    const bool ethernet = Form_Type == Form_Ethernet;
    const bool usb = Form_Type == Form_USB;

    // The road's panels stacked under the title, in their order; the height is their sum.
    int top = 0;
    // Each shown panel is placed at the running top, and top grows by its height. For Ethernet the
    // title is at 0, IP at 69, options at 118 and buttons at 190, giving a height of 230. For USB
    // the serial panel takes IP's place and the height is 232. With Form_Type 0 the height is 181.
    auto place = [&top](QWidget* panel, bool shown) {
        panel->setVisible(shown);
        if (shown) {
            panel->move(0, top);
            top += panel->height();
        }
    };
    place(P_Title, true);
    place(P_IP_Address, ethernet);
    place(P_Serial, usb);
    place(P_Options, true);
    place(P_Button, true);
    Set_Client_Size(Form_Width, top);

    // A stored index outside the list, for example -1 or 5, falls back to 0.
    const int index = Update_Option_Index;
    CB_Update_Options->setCurrentIndex(index >= 0 && index < CB_Update_Options->count() ? index : 0);
    CB_Update_Option_Read_Back->setChecked(Update_Read_Back);
    if (usb) {
        update_ComPort();
        CB_COM_Port->setFocus();
    } else if (ethernet) {
        QString ip1, ip2, ip3, ip4;
        // The four parts are filled only when Last_IP is valid; otherwise the edits keep "0" or
        // the previous show's text.
        if (Valid_IP_Address(Last_IP, ip1, ip2, ip3, ip4)) {
            E_IP1->setText(ip1);
            E_IP2->setText(ip2);
            E_IP3->setText(ip3);
            E_IP4->setText(ip4);
        }
        E_IP1->setFocus();
    }
}

void TFBoot::Cancel_Requested()
{
    // The running ping keeps the dialog open until it has its answer.
    if (pinging)
        return;
    // Reached only while no ping is running.
    reject();
}

QStringList TFBoot::Option_Tokens(int option_index, bool read_back)
{
    // Example: index 1 with read-back off gives FW NO NO NO. Index 2 with it on gives NO NO PW PR.
    // Index 0, or any other value, with it on gives FW FR PW PR.
    const QString fr = read_back ? QStringLiteral("FR") : QStringLiteral("NO");
    const QString pr = read_back ? QStringLiteral("PR") : QStringLiteral("NO");
    const QString no = QStringLiteral("NO");
    switch (option_index) {
    case 1:
        return {QStringLiteral("FW"), fr, no, no};
    case 2:
        return {no, no, QStringLiteral("PW"), pr};
    default:
        return {QStringLiteral("FW"), fr, QStringLiteral("PW"), pr};
    }
}

QStringList TFBoot::Update_Options(const QStringList& s_opt) const
{
    // Ensure_Built is not const, so a const getter has to cast to build on first use.
    const_cast<TFBoot*>(this)->Ensure_Built();
    return s_opt + Option_Tokens(CB_Update_Options->currentIndex(), CB_Update_Option_Read_Back->isChecked());
}

QStringList TFBoot::EnumPorts() const { return Enum_COM_Ports(Port_Folders); }

void TFBoot::update_ComPort()
{
    Ensure_Built();
    Fill_Port_List(CB_COM_Port, EnumPorts());
}

void TFBoot::Btn_COM_ListClick() { update_ComPort(); }

QString TFBoot::Address_Text() const
{
    const_cast<TFBoot*>(this)->Ensure_Built();
    // The raw texts are joined without checks; edits 192, 168, 0 and an empty one give
    // "192.168.0.".
    return E_IP1->text() + QLatin1Char('.') + E_IP2->text() + QLatin1Char('.') + E_IP3->text() + QLatin1Char('.') + E_IP4->text();
}

bool TFBoot::Send_Ping()
{
    Ensure_Built();
    if (pinging)
        return false;
    // The ping handles window messages while it waits: nothing may start the update again or
    // close the dialog meanwhile.
    pinging = true;
    // Disabling the two buttons stops clicks during the event processing below; the pinging flag
    // also guards both handlers and Cancel_Requested.
    const QList<QWidget*> locked{Btn_Update, Btn_Cancel};
    for (QWidget* w : locked)
        w->setEnabled(false);
    // Reset so the result of an earlier ping is never read as this one's.
    ping_res = 0;
    // The callback keeps the window responsive while the echo waits run.
    const Ping_Outcome outcome = Ping_Device(Address_Text(), Echo_Timeout_Ms, Ping_Total_Ms, [] { QApplication::processEvents(); });
    ping_res = outcome.last;
    // Empty unless the socket could not be opened. Btn_UpdateClick checks this first to choose its
    // message.
    ping_refused = outcome.no_socket ? outcome.error_text : QString();
    for (QWidget* w : locked)
        w->setEnabled(true);
    pinging = false;
    return outcome.Found();
}

Op_Result TFBoot::Compile_XML_Parameter()
{
    Ensure_Built();
    Ethernet_Update_Choice c;
    // The model is fixed here: the Ethernet road reaches this call only when Update_Program found
    // Device_Model to be Cobrin.
    c.model = MODEL_COBRIN;
    c.ip_address = Address_Text();
    Set_Update_Option(c, CB_Update_Options->currentIndex(), CB_Update_Option_Read_Back->isChecked());
    c.master_folder = Master_Folder;
    c.project_folder = Project_Folder;
    c.maker_web_name = Maker_Web_Name;
    return Write_Ethernet_Update_Xml(Exe_Folder + QStringLiteral("/Ethernet_Update.xml"), c);
}

QString TFBoot::Update_Program() const
{
    // Only Cobrin has an Ethernet updater; any other model gives the empty program.
    if (Form_Type == Form_Ethernet)
        return Device_Model == MODEL_COBRIN ? Exe_Folder + QStringLiteral("/Ethernet_Update.exe") : QString();
    if (Form_Type == Form_USB) {
        const Usb_Updater* u = Updater_Of(Device_Model);
        return u ? Exe_Folder + QLatin1Char('/') + QLatin1String(u->program) : QString();
    }
    return QString();
}

QStringList TFBoot::Update_Arguments() const
{
    const_cast<TFBoot*>(this)->Ensure_Built();
    // The Ethernet updater takes its parameters from its file.
    const Usb_Updater* u = Form_Type == Form_USB ? Updater_Of(Device_Model) : nullptr;
    if (!u)
        return {};
    // An empty port list leaves the port argument empty; the updater reports it.
    QStringList args = Update_Options({CB_COM_Port->currentText()});
    args << Master_Folder + QLatin1Char('/') + QLatin1String(u->firmware);
    args << (u->configuration ? Bank_File_Argument(*u->configuration) : Bank_Folder_Argument());
    return args;
}

void TFBoot::Btn_UpdateClick()
{
    Ensure_Built();
    if (pinging)
        return;
    const QString program = Update_Program();
    if (program.isEmpty())
        return;
    if (Form_Type == Form_USB) {
        // The choices are remembered only on the USB road, and before the updater starts.
        Update_Option_Index = CB_Update_Options->currentIndex();
        Update_Read_Back = CB_Update_Option_Read_Back->isChecked();
        Run_Updater(this, program, Update_Arguments());
        return;
    }
    // The message is chosen in this order: a refused ICMP socket shows its own text, a reply
    // without data (2) warns that the device was not found, and anything else, no reply at all
    // included, asks for a check of the address.
    if (!Send_Ping()) {
        if (!ping_refused.isEmpty())
            Error_Box(this, ping_refused);
        else if (ping_res == 2)
            Warning_Box(this, LT(T_Device_Not_Found_816));
        else
            Error_Box(this, LT(T_Error_Check_The_Ip_Address_817));
        return;
    }
    if (const Op_Result written = Compile_XML_Parameter(); !written) {
        Error_Box(this, written.error);
        return;
    }
    // The Ethernet updater reads its parameters from the XML file just written, so it gets no
    // arguments.
    Run_Updater(this, program, {});
}
