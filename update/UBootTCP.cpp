/*
 * Ethernet update dialog. Page 1 collects four address parts and pings the device; page 2 takes
 * the write and read-back options; Update starts the model's updater. A successful ping sets
 * Esegui_Ping, and Next requires it before it stores the address in Last_IP and shows page 2.
 * While the ping runs, pinging locks the Ping, Next and Cancel buttons, and Cancel_Requested
 * refuses to close. For Daskel and Luntar the choices go to Ethernet_Update.xml beside the
 * executable and the updater gets no arguments; Brelix, Mirkel and Heskar get theirs on the
 * command line.
 */
#include "update/UBootTCP.h"

#include "state/ULanguage.h"
#include "state/UComon.h"
#include "state/ip_address.h"
#include "forms/dot_chain.h"
#include "forms/text_fit.h"
#include "forms/message_box.h"
#include "update/core/ethernet_update_xml.h"
#include "update/core/icmp_echo.h"
#include "update/update_pages.h"
#include "update/update_start.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int Echo_Timeout_Ms = 400;
// Echo requests go on while 10000 ms or less have passed since the first.
constexpr int Ping_Limit_Ms = 10001;

// Makes one address part that starts at "0". All parts share the row at y 97. The callers place
// them 56 px apart (35, 91, 147, 203), with a dot label in each gap.
QLineEdit* Make_Edit(QWidget* parent, const char* name, int left)
{
    auto* e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(left, 97, 41, 21);
    e->setAlignment(Qt::AlignCenter);
    return e;
}
} // namespace

TFBootTCP::TFBootTCP(QWidget* parent)
    : TPlexarDialog(parent)
{
    setObjectName(QStringLiteral("FBootTCP"));
    Set_Client_Size(350, 233);
    Set_Lang(); // the title; the build applies the other texts
}

void TFBootTCP::Build_Controls()
{
    L_IP_Address = Make_Label(this, QStringLiteral("L_IP_Address"), 16, 75);
    L_IP_Address->setFont(Plexar_Font(8, true));
    E_IP1 = Make_Edit(this, "E_IP1", 35);
    E_IP2 = Make_Edit(this, "E_IP2", 91);
    E_IP3 = Make_Edit(this, "E_IP3", 147);
    E_IP4 = Make_Edit(this, "E_IP4", 203);
    Label2 = Make_Label(this, QStringLiteral("Label2"), 83, 105, QStringLiteral("."));
    Label3 = Make_Label(this, QStringLiteral("Label3"), 139, 105, QStringLiteral("."));
    Label4 = Make_Label(this, QStringLiteral("Label4"), 195, 105, QStringLiteral("."));
    // "." moves on to the next part; in the last part it is typed like any other character.
    new TDot_Chain({E_IP1, E_IP2, E_IP3, E_IP4}, TDot_Chain::Last_Dot::Typed, this);

    L_Ping = Make_Label(this, QStringLiteral("L_Ping"), 16, 136);
    L_Ping->setFont(Plexar_Font(8, true));
    Btn_Ping = new QPushButton(this);
    Btn_Ping->setObjectName(QStringLiteral("Btn_Ping"));
    Btn_Ping->setGeometry(35, 155, 100, 25);
    LPing = Make_Label(this, QStringLiteral("LPing"), 151, 163);
    LPing->setFont(Plexar_Font(8, true));
    connect(Btn_Ping, &QPushButton::clicked, this, &TFBootTCP::LbButton1Click);

    Make_Update_Pages(this);
    // Cancel goes through Cancel_Requested rather than reject, so a running ping cannot close the
    // dialog under itself.
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFBootTCP::Cancel_Requested);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootTCP::LbButton2Click);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootTCP::LbButton4Click);

    Set_Lang();
    Show_Page(1);
}

// Captions of the Ethernet update dialog.
const Caption Boot_TCP_Captions[] = {
    {"L_Ping", T_Check_The_Connection_The_Device},
    {"Btn_Ping", T_Ping},
    {"L_Options", T_Update_Device_Options_308},
    {"CB_Firmware", T_Firmware_309},
    {"CB_Read_Firm", T_Read_Firmware_When_Finish},
    {"CB_Conf", T_Project},
    {"CB_Read_Conf", T_Read_Project_When_Finish},
    {"Btn_Cancel", T_Cancel_306},
    {"Btn_Next", T_Next_307},
    {"Btn_Update", T_Execute_Update_Firmware_313},
};

// Before the build only the title is set. The address prompt and the ping result are not in the
// caption table; FormShow and the ping set them.
void TFBootTCP::Set_Lang()
{
    setWindowTitle(LT(T_Update_Firmware_From_Etherner_UDP));
    if (!Is_Built())
        return;
    Set_Captions(this, Boot_TCP_Captions);
}

// Any page other than 1 shows the options page.
void TFBootTCP::Show_Page(int page)
{
    const bool first = page == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{L_IP_Address, E_IP1, E_IP2, E_IP3, E_IP4, Label2, Label3, Label4,
                                                      L_Ping, Btn_Ping, LPing, Btn_Cancel, Btn_Next})
        w->setVisible(first);
    for (QWidget* w : std::initializer_list<QWidget*>{L_Options, CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf, Btn_Update})
        w->setVisible(!first);    // The page's controls fit their texts (a show fits them itself).
    if (isVisible())
        Fit_Texts(this);
}

void TFBootTCP::FormShow()
{
    // The description label may be absent, so it is checked.
    if (L_SW_Desc) {
        L_SW_Desc->setText(QStringLiteral("Update Device from Ethernet (UDP)"));
        L_SW_Desc->adjustSize();
    }
    // Each show resets to page 1, clears the old ping result and clears Esegui_Ping, so every
    // opening needs a fresh ping before Next.
    Show_Page(1);
    LPing->clear();
    QString ip1, ip2, ip3, ip4;
    // The edits are filled from Last_IP only when it passes the address check. Otherwise they keep
    // their current text.
    if (Valid_IP(Last_IP, ip1, ip2, ip3, ip4)) {
        E_IP1->setText(ip1);
        E_IP2->setText(ip2);
        E_IP3->setText(ip3);
        E_IP4->setText(ip4);
    }
    // The translated prompt, "HD" and the model name are joined with no separator.
    L_IP_Address->setText(LT(T_Insert_The_IP_Address_Of) + QStringLiteral("HD") + Model_Name(Device_Model));
    L_IP_Address->adjustSize();
    Esegui_Ping = false;
}

void TFBootTCP::Cancel_Requested()
{
    // The running ping keeps the dialog open until it has its answer.
    if (pinging)
        return;
    reject();
}

bool TFBootTCP::Valid_IP(const QString& IP, QString& ip1, QString& ip2, QString& ip3, QString& ip4) const
{
    return Valid_IP_Address(IP, ip1, ip2, ip3, ip4);
}

// The edit texts are neither trimmed nor checked. An empty edit leaves an empty part between two
// dots.
QString TFBootTCP::Address_Text() const
{
    const_cast<TFBootTCP*>(this)->Ensure_Built();
    return E_IP1->text() + QLatin1Char('.') + E_IP2->text() + QLatin1Char('.') + E_IP3->text() + QLatin1Char('.') + E_IP4->text();
}

void TFBootTCP::Set_Ping_Text(const QString& text, bool found)
{
    // The text is green for a found device and red for every failure. adjustSize lets a longer
    // message show in full.
    LPing->setStyleSheet(found ? QStringLiteral("color: rgb(0, 128, 0);") : QStringLiteral("color: rgb(255, 0, 0);"));
    LPing->setText(text);
    LPing->adjustSize();
}

// Ping_Device is given a callback that processes events, so clicks can arrive during the ping. The
// pinging flag makes a second click return at once.
void TFBootTCP::LbButton1Click()
{
    Ensure_Built();
    if (pinging)
        return;
    // This is cleared first, so a rejected address or a failed ping never leaves an earlier
    // success standing.
    Esegui_Ping = false;
    const QString address = Address_Text();

    // Numeric IPv4 only: the four parts as the address check reads them.
    QString p1, p2, p3, p4;
    if (!Valid_IP(address, p1, p2, p3, p4)) {
        Set_Ping_Text(LT(T_Error_Check_The_Ip_Address_316), false);
        return;
    }

    // The locks stop Next from advancing and Cancel from closing while the echo loop runs.
    pinging = true;
    const QList<QWidget*> locked{Btn_Ping, Btn_Next, Btn_Cancel};
    for (QWidget* w : locked)
        w->setEnabled(false);
    ping_ = 0;
    // The callback keeps the window repainting while the ping blocks. The ping can last up to
    // Ping_Limit_Ms in total.
    const Ping_Outcome outcome = Ping_Device(address, Echo_Timeout_Ms, Ping_Limit_Ms, [] { QApplication::processEvents(); });
    ping_ = outcome.last;
    for (QWidget* w : locked)
        w->setEnabled(true);
    pinging = false;

    // The checks run in a fixed order: a missing socket, then an error, then a reply. Only ping_
    // == 1 counts as found; 0 and 2 both end in "not found".
    if (outcome.no_socket) {
        // Not the address's fault: the system lets no echo out at all.
        Esegui_Ping = false;
        LPing->clear();
        Error_Box(this, outcome.error_text);
    } else if (outcome.error) {
        Esegui_Ping = false;
        Set_Ping_Text(LT(T_Error_Check_The_Ip_Address_316), false);
    } else if (ping_ == 1) {
        Esegui_Ping = true;
        Set_Ping_Text(LT(T_Device_Found), true);
    } else {
        Esegui_Ping = false;
        Set_Ping_Text(LT(T_Device_Not_Found_315), false);
    }
}

// Next is refused until a ping has found the device. The address is saved to Last_IP only when
// page 2 is shown, and FormShow prefills from it on the next opening.
void TFBootTCP::LbButton2Click()
{
    Ensure_Built();
    if (!Esegui_Ping) {
        Error_Box(this, LT(T_Device_Not_Found_In_Network));
        return;
    }
    Show_Page(2);
    Last_IP = Address_Text();
}

// Collects the model, the joined address, the four boxes and the folders. It writes them to
// Exe_Folder/Ethernet_Update.xml and returns the writer's result, including any failure reason.
Op_Result TFBootTCP::Compile_XML_Parameter()
{
    Ensure_Built();
    Ethernet_Update_Choice c;
    c.model = Device_Model;
    c.ip_address = Address_Text();
    c.firmware = CB_Firmware->isChecked();
    c.read_firm = CB_Read_Firm->isChecked();
    c.conf = CB_Conf->isChecked();
    c.read_conf = CB_Read_Conf->isChecked();
    c.master_folder = Master_Folder;
    c.project_folder = Project_Folder;
    c.maker_web_name = Maker_Web_Name;
    return Write_Ethernet_Update_Xml(Exe_Folder + QStringLiteral("/Ethernet_Update.xml"), c);
}

QString TFBootTCP::Update_Program() const
{
    // Daskel and Luntar share the Ethernet updater. Any other model gives an empty program, which
    // LbButton4Click treats as nothing to do.
    switch (Device_Model) {
    case MODEL_DASKEL:
    case MODEL_LUNTAR:
        return Exe_Folder + QStringLiteral("/Ethernet_Update.exe");
    case MODEL_BRELIX:
        return Exe_Folder + QStringLiteral("/TCP_Brelix_Update.exe");
    case MODEL_MIRKEL:
        return Exe_Folder + QStringLiteral("/TCP_Mirkel_Update.exe");
    case MODEL_HESKAR:
        return Exe_Folder + QStringLiteral("/TCP_HeskarK_Update.exe");
    default:
        return QString();
    }
}

// Only Brelix, Mirkel and Heskar get arguments. The order is: address, "2007", option flags,
// firmware image, bank file. For example, Mirkel gives Address_Text(), "2007", the flags,
// Master_Folder + "/simMirkel.sim" and Bank_File_Argument(Bank_Image::Bank).
QStringList TFBootTCP::Update_Arguments() const
{
    const_cast<TFBootTCP*>(this)->Ensure_Built();
    QString firmware;
    Bank_Image bank;
    switch (Device_Model) {
    case MODEL_BRELIX:
        firmware = QStringLiteral("/simBrelix.sim");
        bank = Bank_Image::Bank;
        break;
    case MODEL_MIRKEL:
        firmware = QStringLiteral("/simMirkel.sim");
        bank = Bank_Image::Bank;
        break;
    case MODEL_HESKAR:
        firmware = QStringLiteral("/SimMirkel.sim");
        bank = Bank_Image::Bank_K;
        break;
    default:
        return {}; // the Ethernet updater takes its parameters from its file
    }
    QStringList args;
    args << Address_Text() << QStringLiteral("2007");
    args << Update_Option_Arguments(CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf);
    args << Master_Folder + firmware << Bank_File_Argument(bank);
    return args;
}

// The program check comes first. For Daskel and Luntar the parameter file must be written before
// the updater starts, and a failed write stops the update with a message.
void TFBootTCP::LbButton4Click()
{
    Ensure_Built();
    const QString program = Update_Program();
    if (program.isEmpty())
        return;
    if (Device_Model == MODEL_DASKEL || Device_Model == MODEL_LUNTAR) {
        if (const Op_Result written = Compile_XML_Parameter(); !written) {
            Error_Box(this, written.error);
            return;
        }
    }
    Run_Updater(this, program, Update_Arguments());
}
