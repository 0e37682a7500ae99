/*
 * Edits a device's communication parameters in one dialog that holds a group box for every
 * interface. The controls are built once and registered by object name in controls_, and the boxes
 * in boxes_. Compute_ParGen_Layout then decides which boxes and controls show and where they go,
 * from the model, the chosen variant and the folded boxes. FormShow reads the parameter file into
 * the controls with loading_ set, so the change signals that follows do not count as edits. OK
 * checks the values, saves the file and accepts; Cancel asks first only when Is_Change records an
 * edit by the user.
 */
#include "editors/pargen/UParGen.h"

#include "editors/core/ParGen_Check.h"
#include "editors/core/ParGen_Layout.h"
#include "ground/file_save.h"
#include "ground/project_xml.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/accessible_names.h"
#include "forms/dot_chain.h"
#include "forms/message_box.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace {

constexpr int Edit_Height = 21;
constexpr int List_Height = 22;
constexpr int Check_Height = 17;
constexpr int Wide_Edit = 126;   // fields at 148, ending with the octet rows at 274
constexpr int Octet_Width = 60;
constexpr int Wide_List = 190;

// "GB_J1939" -> "J1939" (the buttons' middle name); the variant box is "Select_Device".
QString Button_Key(const QString& box)
{
    // mid(3) drops the "GB_" prefix, so "GB_Modbus_Slave" gives "Modbus_Slave" and the button
    // names become "Btn_Modbus_Slave_Collapse" / "Btn_Modbus_Slave_Expande"; Make_Box,
    // Collapse_Expand_Creation, Set_Lang and Swap_Box_Buttons all build the names this way and
    // must agree.
    QString key = box.mid(3);
    if (key == QLatin1String("select_Device"))
        key = QStringLiteral("Select_Device");
    return key;
}

// Captions taken from the interface texts.
const Caption Lang_Captions[] = {
    {"GB_J1939", T_J1939}, {"L_J1939_Baud", T_Baudrate_40}, {"L_J1939_TO", T_TimeOut_Data_S}, {"L_J1939_MR_TO", T_Modbus_Reg_TimeOut},
    {"CB_En_Peer_J1939", T_Enable_Peer_To_Peer}, {"CB_En_Remote_Req_J1939", T_Enable_Remote_Request_RTR}, {"L_J1939_RTR_Pri_Dest", T_Priority_And_Destination_RTR},
    {"L_J1939_RTR_PGN", T_PGN_RTR}, {"L_J1939_RTR_SA", T_Source_Address_RTR}, {"L_J1939_DevID", T_Device_ID_J1939}, {"CB_J1939_Send_DM1", T_Enable_Send_DM1},
    {"CB_J1939_StopSendFrame", T_Stop_Send_Frames_If_A_Modbus_Request_Fail}, {"L_J1939_SSF_NumFails", T_Number_Of_Fails},
    {"GB_Modbus_Slave", T_Modbus_Slave}, {"L_MS_Baud", T_Baudrate_49}, {"L_MS_Parity", T_Parity}, {"L_MS_ID", T_ID_Device_51},
    {"GB_Modbus_TCP_Slave", T_Modbus_TCP_Slave}, {"L_TCPS_IP", T_IP_ADDRESS_209}, {"L_TCPS_SM", T_SUBNET_Mask_210}, {"CB_ModTCPs_EN_GAT", T_GATEWAY_211}, {"L_TCPS_Port", T_Port_212},
    {"GB_Modbus_TCP_Master", T_Modbus_TCP_Master}, {"L_MTCPM_IP", T_IP_ADDRESS_228}, {"L_MTCPM_SM", T_SUBNET_Mask_229}, {"CB_MTCPM_EN_GAT", T_GATEWAY_230},
    {"L_MTCPM_Port", T_Port_231}, {"L_MTCPM_TO", T_TimeOut_Ms_232}, {"L_MTCPM_CD", T_Cyclic_Delay_Ms_233},
    {"GB_Ethernet", T_Ethernet}, {"L_ETH_IP", T_IP_ADDRESS_209}, {"L_ETH_SM", T_SUBNET_Mask_210}, {"CB_ETH_EN_GAT", T_GATEWAY_211}, {"L_ETH_Port", T_Port_212},
    {"L_ETH_Protocol", T_Protocol},
    {"GB_CANopen", T_CANopen}, {"L_CANopen_ID", T_ID_Device_346}, {"L_CANopen_Baud", T_Baudrate_40}, {"CB_Set_Ope_CANopen", T_Set_Operational_State_At_Start_Up},
    {"CB_Net_Ope_CANopen", T_Network_Start_At_Start_Up_Delay_S}, {"CB_En_SDO_Client_CANopen", T_Enable_SDO_Client}, {"L_CANopen_SDO_TO", T_TimeOut_SDO_1_10_Ms},
    {"CB_En_NodeGuard_CANopen", T_Enable_NodeGuarding}, {"CB_NG_SendFrame_CANopen", T_Send_State_On_J1939_Network}, {"L_CANopen_NG_Time", T_Send_Frames_Every_Ms},
    {"GB_Modbus_Master", T_Modbus_Master}, {"L_MM_Baud", T_Baudrate_49}, {"L_MM_Parity", T_Parity}, {"L_MM_StopBits", T_Stop_Bits},
    {"L_MM_TO", T_TimeOut_Ms_355}, {"L_MM_CD", T_Cyclic_Delay_Ms_356},
    {"GB_CAN", T_CAN}, {"L_CAN_Baud", T_Baudrate_594},
    {"Btn_OK", T_OK_55}, {"Btn_Cancel", T_Cancel_56},
};

} // namespace

TFParGen::TFParGen(QWidget* parent)
    : TPlexarDialog(parent)
{
    setObjectName(QStringLiteral("FParGen"));
    // The model at construction is kept because FormCreate takes its list items and first layout
    // from it, while later relayouts read Device_Model.
    created_model_ = Device_Model;
    // Before the controls exist this only sets the window title and the title-area text; Set_Lang
    // returns early while Is_Built() is false.
    Set_Lang();
}

void TFParGen::Build_Controls()
{
    // Creating the controls fires their change signals; that is no change by the user.
    const bool was_changed = Is_Change;
    // Filling the lists and setting their first indexes emits currentIndexChanged, which reaches
    // On_Change and would set Is_Change while loading_ is false.
    FormCreate();
    Is_Change = was_changed;
}

// ---------------------------------------------------------------- control factories

namespace {
// The small collapse / expand button of a group: white with a grey frame (light blue under the
// mouse) and its sign in bold, painted here rather than through a style sheet of its own. Tab
// reaches it; while it has the focus its frame is drawn twice in the highlight colour.
class TBox_Button : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void enterEvent(QEnterEvent* event) override
    {
        QPushButton::enterEvent(event);
        // paintEvent picks its fill from underMouse(), so the button has to repaint when the mouse
        // enters or leaves.
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        QPushButton::leaveEvent(event);
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), underMouse() ? QColor(0xE0, 0xE8, 0xF0) : QColor(Qt::white));
        if (hasFocus()) {
            p.setPen(palette().color(QPalette::Highlight));
            // Inner rectangle, one pixel inside; together with the outer frame drawn below it
            // gives the doubled highlight frame.
            p.drawRect(rect().adjusted(1, 1, -2, -2));
        } else {
            p.setPen(QColor(0x80, 0x80, 0x80));
        }
        // adjusted(0, 0, -1, -1) keeps the one-pixel pen inside the widget, because a QPainter
        // rectangle outline reaches one pixel beyond the right and bottom edges.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        QFont f = font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};
} // namespace

QGroupBox* TFParGen::Make_Box(const QString& name)
{
    auto* box = new QGroupBox(this);
    box->setObjectName(name);
    // Boxes start hidden with a placeholder height; Move_GroupBoxs sets their real geometry and
    // visibility.
    box->setGeometry(8, 70, ParGen_Box_Width, 58);
    box->hide();
    boxes_.insert(name, box);
    controls_.insert(name, box);
    const QString key = Button_Key(name);
    // Both buttons sit on the same spot at 280,10; Collapse_Expand_Creation shows "-" and hides
    // "+", and Swap_Box_Buttons exchanges them on each click.
    for (const bool collapse : {true, false}) {
        auto* b = new TBox_Button(collapse ? QStringLiteral("-") : QStringLiteral("+"), box);
        b->setObjectName(QStringLiteral("Btn_%1_%2").arg(key, collapse ? QStringLiteral("Collapse") : QStringLiteral("Expande")));
        b->setGeometry(280, 10, 11, 11);
        b->setFocusPolicy(Qt::TabFocus);
        controls_.insert(b->objectName(), b);
        // The box name is captured by value, so every box's buttons reach Btn_GB_Collapse /
        // Btn_GB_Expande with their own name.
        connect(b, &QPushButton::clicked, this, [this, name, collapse] {
            if (collapse)
                Btn_GB_Collapse(name);
            else
                Btn_GB_Expande(name);
        });
    }
    return box;
}

QLabel* TFParGen::Lbl(QWidget* box, const QString& name, int left, int top, const QString& text)
{
    // Registering the label lets Set_Captions, Field_Caption and Name_By_Label find it by name.
    QLabel* l = Make_Label(box, name, left, top, text);
    controls_.insert(name, l);
    return l;
}

QLineEdit* TFParGen::Edit(QWidget* box, const QString& name, int left, int top, int width, const QString& caption_label)
{
    auto* e = new QLineEdit(box);
    e->setObjectName(name);
    e->setGeometry(left, top, width, Edit_Height);
    controls_.insert(name, e);
    // field_label_ maps the edit to the control whose text names it; Field_Caption uses this for
    // accessible names and for the unstorable-character message.
    if (!caption_label.isEmpty())
        field_label_.insert(name, caption_label);
    // textChanged also fires on setText, so values loaded by Apply_Values pass through On_Change
    // and rely on loading_ to stay out of Is_Change.
    connect(e, &QLineEdit::textChanged, this, [this, e] { On_Change(e); });
    return e;
}

QComboBox* TFParGen::List(QWidget* box, const QString& name, int left, int top, int width, const QStringList& items)
{
    auto* c = new QComboBox(box);
    c->setObjectName(name);
    c->setEditable(false);
    // Adding items to an empty combo box makes index 0 current and emits currentIndexChanged, once
    // the connection below exists; the connection comes after this call.
    c->addItems(items);
    c->setGeometry(left, top, width, List_Height);
    controls_.insert(name, c);
    connect(c, &QComboBox::currentIndexChanged, this, [this, c] { On_Change(c); });
    return c;
}

QCheckBox* TFParGen::Check(QWidget* box, const QString& name, int left, int top, const QString& text)
{
    auto* c = new QCheckBox(text, box);
    c->setObjectName(name);
    c->move(left, top);
    c->adjustSize();
    // The width comes from the text, but the height is fixed at Check_Height; Set_Lang passes the
    // same height to Set_Captions.
    c->resize(c->width(), Check_Height);
    controls_.insert(name, c);
    // Toggles go to On_Click, which only marks a change; unlike edits and lists they never trigger
    // a relayout.
    connect(c, &QCheckBox::toggled, this, [this] { On_Click(); });
    return c;
}

// IP address, subnet mask and gateway octets (rows at 43, 98, 154 under their captions) and the
// port row of an address box. Each octet edit's "." moves on to the next one of the chain.
void TFParGen::Address_Rows(QWidget* box, const QString& label_prefix, const QString& ip, const QString& sm,
                            const QString& gat_check, const QString& gat, const QString& port)
{
    Lbl(box, label_prefix + QStringLiteral("_IP"), 16, 24);
    Lbl(box, label_prefix + QStringLiteral("_SM"), 16, 79);
    Check(box, gat_check, 16, 135);
    // Rows, tops and caption names are parallel arrays indexed by r: 0 address, 1 mask, 2 gateway.
    const QStringList rows{ip, sm, gat};
    const int tops[] = {43, 98, 154};
    const QString row_labels[] = {label_prefix + QStringLiteral("_IP"), label_prefix + QStringLiteral("_SM"), gat_check};
    QList<QLineEdit*> chain;
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < 4; ++i) {
            // Octet names end in 1..4, e.g. "E_MTCPM_SM3"; Field_Caption relies on this last
            // digit.
            const QString name = rows[r] + QString::number(i + 1);
            // Octets sit at 16, 82, 148 and 214, each 60 wide, so the last ends at 274.
            chain << Edit(box, name, 16 + 66 * i, tops[r], Octet_Width, row_labels[r]);
            if (i < 3) {
                // The first arg fills %1 and %2 and the second fills %3, so prefix "L_TCPS", mask
                // row, i = 0 gives "L_TCPS_Dot_SM1".
                const QString dot = QStringLiteral("%1_Dot_%2%3").arg(label_prefix, rows[r] == gat ? QStringLiteral("GAT") : rows[r] == sm ? QStringLiteral("SM") : QStringLiteral("IP")).arg(i + 1);
                QLabel* d = Lbl(box, dot, 76, tops[r] + 3, QStringLiteral("."));
                // The placeholder position given to Lbl is replaced here: the dot fills the
                // 6-pixel gap after octet i, e.g. x = 76 after the first and 142 after the second.
                d->setGeometry(16 + 66 * i + Octet_Width, tops[r] + 3, 6, 15);
                d->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            }
        }
    }
    // One chain runs through all twelve octets in the order address, mask, gateway; octet_chains_
    // also lets Field_Caption recognise an octet edit.
    octet_chains_ << new TDot_Chain(chain, TDot_Chain::Last_Dot::Kept_Out, this);
    Lbl(box, label_prefix + QStringLiteral("_Port"), 16, 191);
    Edit(box, port, 82, 188, Octet_Width, label_prefix + QStringLiteral("_Port"));
}

// ---------------------------------------------------------------- creation

void TFParGen::FormCreate()
{
    // List items follow the model the dialog was created for, not the current Device_Model.
    const int model = created_model_;
    const auto items = [model](const char* list) { return ParGen_List_Items(QString::fromLatin1(list), model); };

    // Variant box.
    QGroupBox* gb = Make_Box("GB_select_Device");
    CB_Select_Device = List(gb, "CB_Select_Device", 16, 21, 259, items("CB_Select_Device"));
    // This runs before the variant list's first index-change signal is connected? No: List has
    // already connected it, so the restore in Build_Controls is what keeps Is_Change clean.
    CB_Select_Device->setCurrentIndex(0);

    // J1939 box (rows are placed by the layout).
    gb = Make_Box("GB_J1939");
    // Several J1939 rows share a top (126, 160, 194, 228); the layout's entries for the model move
    // them and decide which of them show.
    Lbl(gb, "L_J1939_Baud", 16, 24);
    CB_Baud_J1939 = List(gb, "CB_Baud_J1939", 85, 21, 189, items("CB_Baud_J1939"));
    // Only a starting choice; FormShow overwrites it with the file's value through Apply_Values.
    CB_Baud_J1939->setCurrentIndex(5);
    Lbl(gb, "L_J1939_TO", 16, 58);
    Edit(gb, "E_TO_J1939", 148, 55, Wide_Edit, "L_J1939_TO");
    Lbl(gb, "L_J1939_MR_TO", 16, 92);
    Edit(gb, "E_J1939_ModReg_TO", 148, 89, Wide_Edit, "L_J1939_MR_TO");
    Check(gb, "CB_En_Peer_J1939", 16, 126);
    Check(gb, "CB_En_Remote_Req_J1939", 16, 160);
    Lbl(gb, "L_J1939_RTR_Pri_Dest", 16, 194);
    Edit(gb, "E_J1939_RTR_Pri_Dest", 198, 191, 78, "L_J1939_RTR_Pri_Dest");
    Lbl(gb, "L_J1939_RTR_PGN", 16, 228);
    Edit(gb, "E_J1939_RTR_PGN1", 114, 225, 78, "L_J1939_RTR_PGN");
    Edit(gb, "E_J1939_RTR_PGN2", 198, 225, 78, "L_J1939_RTR_PGN");
    Lbl(gb, "L_J1939_RTR_SA", 16, 262);
    Edit(gb, "E_J1939_RTR_SA", 198, 259, 78, "L_J1939_RTR_SA");
    Lbl(gb, "L_J1939_DevID", 16, 160);
    Edit(gb, "E_J1939_DevID", 148, 157, Wide_Edit, "L_J1939_DevID");
    // This fixed caption has no entry in Lang_Captions, so Set_Lang leaves it as written here.
    Check(gb, "CB_J1939_FilterFECA", 16, 126, QStringLiteral("Filter FECA (ms)"));
    Edit(gb, "E_J1939_FilterFECA", 148, 123, Wide_Edit, "CB_J1939_FilterFECA");
    Check(gb, "CB_J1939_SendFrame", 16, 330, QStringLiteral("Send Frame Every (ms)"));
    Edit(gb, "E_J1939_SendFrame", 197, 328, 78, "CB_J1939_SendFrame");
    Check(gb, "CB_J1939_Send_DM1", 16, 160);
    Check(gb, "CB_J1939_StopSendFrame", 16, 194);
    Lbl(gb, "L_J1939_SSF_NumFails", 32, 228);
    Edit(gb, "E_J1939_SSF_NumFails", 148, 225, Wide_Edit, "L_J1939_SSF_NumFails");

    // Modbus slave box.
    gb = Make_Box("GB_Modbus_Slave");
    Lbl(gb, "L_MS_Baud", 16, 24);
    List(gb, "CB_Baud_Modbus_Slave", 84, 21, Wide_List, items("CB_Baud_Modbus_Slave"));
    Lbl(gb, "L_MS_Parity", 16, 58);
    // Kept in a member because Set_Lang refills its items with the translated parity names.
    CB_Par_Modbus_Slave = List(gb, "CB_Par_Modbus_Slave", 84, 55, Wide_List, items("CB_Par_Modbus_Slave"));
    Lbl(gb, "L_MS_ID", 16, 92);
    Edit(gb, "E_ID_Modbus_Slave", 84, 89, Octet_Width, "L_MS_ID");

    // Modbus TCP slave box (Brelix, Luntar).
    gb = Make_Box("GB_Modbus_TCP_Slave");
    Address_Rows(gb, "L_TCPS", "E_IP", "E_SM", "CB_ModTCPs_EN_GAT", "E_GAT", "E_PORT");
    Check(gb, "CB_ModTCPs_EnWriteOnReq", 16, 225, QStringLiteral("Enable write J1939 on request"));
    Check(gb, "CB_ModTCPs_EnFunStatus", 16, 259, QStringLiteral("Enable Modbus Fun 1, 2, 5 and 15"));
    Check(gb, "CB_ModTCPs_WriteModRegInRead", 16, 293, QStringLiteral("Write Modbus Registers also in read mode"));

    // Modbus TCP master box (Daskel).
    gb = Make_Box("GB_Modbus_TCP_Master");
    Address_Rows(gb, "L_MTCPM", "E_MTCPM_IP", "E_MTCPM_SM", "CB_MTCPM_EN_GAT", "E_MTCPM_GAT", "E_MTCPM_PORT");
    Lbl(gb, "L_MTCPM_TO", 16, 225);
    Edit(gb, "E_TO_Modbus_TCP_Master", 148, 222, Wide_Edit, "L_MTCPM_TO");
    Lbl(gb, "L_MTCPM_CD", 16, 259);
    Edit(gb, "E_CD_Modbus_TCP_Master", 148, 256, Wide_Edit, "L_MTCPM_CD");

    // Ethernet box (Mirkel, Cobrin, Heskar).
    gb = Make_Box("GB_Ethernet");
    Address_Rows(gb, "L_ETH", "E_ETH_IP", "E_ETH_SM", "CB_ETH_EN_GAT", "E_ETH_GAT", "E_ETH_PORT");
    Lbl(gb, "L_ETH_Protocol", 16, 169);
    List(gb, "CB_Ethernet_Protocol", 82, 166, 100, items("CB_Ethernet_Protocol"));

    // CANopen box (Vendra).
    gb = Make_Box("GB_CANopen");
    Lbl(gb, "L_CANopen_ID", 16, 24);
    Edit(gb, "E_ID_CANopen", 84, 21, Octet_Width, "L_CANopen_ID");
    Lbl(gb, "L_CANopen_Baud", 16, 58);
    List(gb, "CB_Baud_CANopen", 84, 55, Wide_List, items("CB_Baud_CANopen"));
    Check(gb, "CB_Set_Ope_CANopen", 16, 92);
    Check(gb, "CB_Net_Ope_CANopen", 16, 126);
    // The delay edit is named by the check box beside it; Field_Caption reads a check box's text
    // as well as a label's.
    Edit(gb, "E_NO_Delay_CANopen", 239, 123, 36, "CB_Net_Ope_CANopen");
    Check(gb, "CB_En_SDO_Client_CANopen", 16, 160);
    Lbl(gb, "L_CANopen_SDO_TO", 32, 194);
    Edit(gb, "E_SDO_Client_TO_CANopen", 197, 191, 78, "L_CANopen_SDO_TO");
    Check(gb, "CB_En_NodeGuard_CANopen", 16, 228);
    Check(gb, "CB_NG_SendFrame_CANopen", 32, 262);
    Lbl(gb, "L_CANopen_NG_Time", 48, 296);
    Edit(gb, "E_NG_SF_Time_CANopen", 197, 293, 78, "L_CANopen_NG_Time");

    // Modbus master box (Kalvo).
    gb = Make_Box("GB_Modbus_Master");
    Lbl(gb, "L_MM_Baud", 16, 24);
    List(gb, "CB_Baud_Modbus_Master", 84, 21, Wide_List, items("CB_Baud_Modbus_Master"));
    Lbl(gb, "L_MM_Parity", 16, 58);
    List(gb, "CB_Par_Modbus_Master", 84, 55, Wide_List, items("CB_Par_Modbus_Master"));
    Lbl(gb, "L_MM_StopBits", 16, 92);
    List(gb, "CB_StopBit_Modbus_Master", 84, 89, Wide_List, items("CB_StopBit_Modbus_Master"));
    Lbl(gb, "L_MM_TO", 16, 126);
    Edit(gb, "E_TO_Modbus_Master", 148, 123, Wide_Edit, "L_MM_TO");
    Lbl(gb, "L_MM_CD", 16, 160);
    Edit(gb, "E_CD_Modbus_Master", 148, 157, Wide_Edit, "L_MM_CD");

    // CAN box (Garvo, Cobrin, Quibbo).
    gb = Make_Box("GB_CAN");
    Lbl(gb, "L_CAN_Baud", 16, 24);
    List(gb, "CAN_Baud", 84, 21, Wide_List, items("CAN_Baud"));

    // PROFIBUS slave box (Sulvo).
    gb = Make_Box("GB_PROFIBUS_Slave");
    gb->setTitle(QStringLiteral(" PROFIBUS Slave "));
    Lbl(gb, "L_PROFI_ID", 16, 24, QStringLiteral("ID Device"));
    Edit(gb, "E_ID_DEV_PROFI_Slave", 84, 21, Octet_Width, "L_PROFI_ID");
    Lbl(gb, "L_PROFI_Baud", 16, 58, QStringLiteral("Baudrate"));
    // A single disabled item; Current_Values still reports its index, "0".
    QComboBox* profi_baud = List(gb, "CB_Baud_PROFI_Slave", 84, 55, Wide_List, {QStringLiteral("Auto Baudrate")});
    profi_baud->setCurrentIndex(0);
    profi_baud->setEnabled(false);
    Check(gb, "CB_PROFIS_Module_for_J1939", 16, 92, QStringLiteral("Module for Every J1939 Frames"));
    Check(gb, "CB_PROFIS_Send_J1939_by_PROFIBUS", 16, 126, QStringLiteral("Send J1939 Frames with PROFIBUS"));

    // Custom identifiers box (Quibbo).
    gb = Make_Box("GB_CustomTrelda");
    gb->setTitle(QStringLiteral(" Custom Trelda "));
    const char* const custom[][3] = {
        {"L_Custom_CAN_RX", "E_Custom_CAN_RX", "Frame CAN RX"},
        {"L_Custom_CAN_TX", "E_Custom_CAN_TX", "Frame CAN TX"},
        {"L_Custom_J1939_RX", "E_Custom_J1939_RX", "Frame J1939 RX"},
        {"L_Custom_J1939_TX1", "E_Custom_J1939_TX1", "Frame J1939 1 TX"},
        {"L_Custom_J1939_TX2", "E_Custom_J1939_TX2", "Frame J1939 2 TX"},
        {"L_CAN_Timeout", "E_CAN_Timeout", "TimeOut CAN (ms)"},
        {"L_J1939_Timeout", "E_J1939_Timeout", "TimeOut J1939 (ms)"},
    };
    // Rows are 34 pixels apart, label 3 above its edit, so row 6 has its label at 228 and its edit
    // at 225.
    for (int i = 0; i < 7; ++i) {
        Lbl(gb, custom[i][0], 16, 24 + 34 * i, QString::fromLatin1(custom[i][2]));
        Edit(gb, custom[i][1], 148, 21 + 34 * i, Wide_Edit, custom[i][0]);
    }
    boxes_.value("GB_select_Device")->setTitle(QStringLiteral(" Select Device "));

    // Buttons.
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    // The buttons' top is only a start; Move_GroupBoxs moves both to the layout's buttons_top.
    Btn_OK->setGeometry(74, 0, 112, 28);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(192, 0, 112, 28);
    controls_.insert("Btn_OK", Btn_OK);
    controls_.insert("Btn_Cancel", Btn_Cancel);
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);

    // The labels beside the lists name them to a screen reader.
    const char* const list_labels[][2] = {
        {"L_J1939_Baud", "CB_Baud_J1939"}, {"L_MS_Baud", "CB_Baud_Modbus_Slave"}, {"L_MS_Parity", "CB_Par_Modbus_Slave"},
        {"L_ETH_Protocol", "CB_Ethernet_Protocol"}, {"L_CANopen_Baud", "CB_Baud_CANopen"}, {"L_MM_Baud", "CB_Baud_Modbus_Master"},
        {"L_MM_Parity", "CB_Par_Modbus_Master"}, {"L_MM_StopBits", "CB_StopBit_Modbus_Master"}, {"L_CAN_Baud", "CAN_Baud"},
        {"L_PROFI_Baud", "CB_Baud_PROFI_Slave"}};
    for (const auto& [label, list] : list_labels)
        Name_By_Label(qobject_cast<QLabel*>(controls_.value(label)), controls_.value(list));

    // Every box flag is set to "expanded" first, because Move_GroupBoxs reads the flags through
    // Collapsed_Boxes.
    Collapse_Expand_Creation();
    // The first layout uses the creation model, matching the list items built above.
    Move_GroupBoxs(model);
    Set_Lang();
}

void TFParGen::Collapse_Expand_Creation()
{
    for (const QString& box : ParGen_All_Boxes()) {
        *Box_Flag(box) = true;
        const QString key = Button_Key(box);
        // A missing button is skipped, so a box without buttons leaves nothing to show or hide.
        if (QWidget* c = Control(QStringLiteral("Btn_%1_Collapse").arg(key))) {
            c->move(280, 10);
            c->show();
        }
        if (QWidget* e = Control(QStringLiteral("Btn_%1_Expande").arg(key))) {
            e->move(280, 10);
            e->hide();
        }
    }
}

// ---------------------------------------------------------------- captions

void TFParGen::Set_Lang()
{
    setWindowTitle(LT(T_Set_Communication_37));
    if (L_SW_Desc) {
        L_SW_Desc->setText(LT(T_Set_Communication_Setting));
        Fit_Label(L_SW_Desc);
    }
    if (!Is_Built())
        return;
    Set_Captions(this, [this](const QString& name) { return Control(name); }, Lang_Captions, Check_Height);
    // The slave's parity items follow the language; the first is chosen again.
    const bool was_loading = loading_;
    // clear() and addItems() change the current index; loading_ keeps On_Change from marking that
    // as an edit, and the earlier value is restored for a call made during loading.
    loading_ = true;
    CB_Par_Modbus_Slave->clear();
    CB_Par_Modbus_Slave->addItems({LT(T_NONE), LT(T_ODD), LT(T_EVEN)});
    CB_Par_Modbus_Slave->setCurrentIndex(0);
    loading_ = was_loading;
    for (const QString& box : ParGen_All_Boxes()) {
        const QString key = Button_Key(box);
        QWidget* collapse = Control(QStringLiteral("Btn_%1_Collapse").arg(key));
        QWidget* expand = Control(QStringLiteral("Btn_%1_Expande").arg(key));
        // A screen reader hears which group a button folds or unfolds.
        const QString title = Box(box)->title().simplified();
        collapse->setAccessibleName(LT(T_Collapse) + QLatin1Char(' ') + title);
        expand->setAccessibleName(LT(T_Expand) + QLatin1Char(' ') + title);
        // The custom identifiers box gets accessible names but no tooltips.
        if (box == QLatin1String("GB_CustomTrelda"))
            continue;
        collapse->setToolTip(LT(T_Collapse));
        expand->setToolTip(LT(T_Expand));
    }
    // Each field is named by its caption; the two halves of a PGN by their place as well.
    for (auto it = field_label_.cbegin(); it != field_label_.cend(); ++it) {
        QString name = Field_Caption(it.key());
        if (it.key().startsWith(QLatin1String("E_J1939_RTR_PGN")))
            name += QLatin1Char(' ') + it.key().right(1);
        Control(it.key())->setAccessibleName(name);
    }
}

// ---------------------------------------------------------------- layout

QWidget* TFParGen::Control(const QString& name) const
{
    // Controls are built on first lookup, so any getter may create the form; unknown names give
    // nullptr.
    const_cast<TFParGen*>(this)->Ensure_Built();
    return controls_.value(name, nullptr);
}

QGroupBox* TFParGen::Box(const QString& name) const
{
    const_cast<TFParGen*>(this)->Ensure_Built();
    return boxes_.value(name, nullptr);
}

bool* TFParGen::Box_Flag(const QString& box)
{
    // Unknown box names all share this one static flag instead of a null pointer, so writing
    // through it changes the result for every other unknown name.
    static bool none = true;
    if (box == QLatin1String("GB_J1939")) return &GB_J1939_Visible;
    if (box == QLatin1String("GB_Modbus_Slave")) return &GB_Modbus_Slave_Visible;
    if (box == QLatin1String("GB_Modbus_TCP_Slave")) return &GB_Modbus_TCP_Slave_Visible;
    if (box == QLatin1String("GB_select_Device")) return &GB_Select_Device_Visible;
    if (box == QLatin1String("GB_Modbus_Master")) return &GB_Modbus_Master_Visible;
    if (box == QLatin1String("GB_Modbus_TCP_Master")) return &GB_Modbus_TCP_Master_Visible;
    if (box == QLatin1String("GB_CANopen")) return &GB_CANopen_Visible;
    if (box == QLatin1String("GB_CAN")) return &GB_CAN_Visible;
    if (box == QLatin1String("GB_Ethernet")) return &GB_Ethernet_Visible;
    if (box == QLatin1String("GB_PROFIBUS_Slave")) return &GB_PROFIBUS_Slave_Visible;
    if (box == QLatin1String("GB_CustomTrelda")) return &GB_CustomTrelda_Visible;
    return &none;
}

QSet<QString> TFParGen::Collapsed_Boxes() const
{
    QSet<QString> collapsed;
    for (const QString& box : ParGen_All_Boxes())
        if (!*const_cast<TFParGen*>(this)->Box_Flag(box))
            collapsed.insert(box);
    return collapsed;
}

void TFParGen::Move_GroupBoxs()
{
    Ensure_Built();
    // The parameterless form follows the current model, while FormCreate passes the model the
    // dialog was created with.
    Move_GroupBoxs(Device_Model);
}

void TFParGen::Move_GroupBoxs(int model)
{
    // The layout is a pure computation from model, variant index, folded boxes and whether the
    // custom box was unfolded again; this method only applies it.
    const ParGen_Layout L = Compute_ParGen_Layout(model, CB_Select_Device->currentIndex(), Collapsed_Boxes(),
                                                  custom_expanded_again_);
    // A box that stays shown is not hidden on the way: the control in it that has the focus
    // keeps it.
    QSet<QGroupBox*> shown;
    for (const ParGen_Box_Place& b : L.boxes) {
        QGroupBox* box = Box(b.box);
        box->setGeometry(8, b.top, ParGen_Box_Width, b.height);
        shown.insert(box);
    }
    // Visibility is set once per box after all are placed, so a box shown before and after never
    // passes through hidden.
    for (QGroupBox* box : boxes_)
        box->setVisible(shown.contains(box));
    for (auto it = L.controls.cbegin(); it != L.controls.cend(); ++it) {
        QWidget* w = Control(it.key());
        // A negative left or top in a layout entry leaves that control where it is.
        if (w && it->left >= 0 && it->top >= 0)
            w->move(it->left, it->top);
    }
    // A folded box shows its title line and its unfold button only: its controls are hidden
    // (out of the Tab chain and the accessibility tree, their values kept) until it unfolds.
    for (QGroupBox* box : boxes_) {
        const bool folded = !*Box_Flag(box->objectName());
        for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // The fold buttons are managed by Collapse_Expand_Creation and Swap_Box_Buttons, not
            // by the layout.
            if (dynamic_cast<TBox_Button*>(w))
                continue;
            const auto place = L.controls.constFind(w->objectName());
            // A control with no layout entry stays visible unless its box is folded.
            w->setVisible(!folded && (place == L.controls.cend() || place->shown));
        }
    }
    Btn_OK->move(74, L.buttons_top);
    Btn_Cancel->move(192, L.buttons_top);
    // The client size comes from the layout, so the window shrinks when boxes fold.
    Set_Client_Size(L.client_width, L.client_height);
    // The boxes that the layout placed hold their texts again, and the window its screen.
    Fit_Window(this);
}

void TFParGen::RePosition_Objects_Luntar()
{
    // Both repositioning entry points do the same full relayout.
    Move_GroupBoxs();
}

void TFParGen::RePosition_Objects_Heskar()
{
    Move_GroupBoxs();
}

void TFParGen::Swap_Box_Buttons(const QString& box, bool collapse)
{
    const QString key = Button_Key(box);
    QWidget* pressed = Control(QStringLiteral("Btn_%1_%2").arg(key, collapse ? QStringLiteral("Collapse") : QStringLiteral("Expande")));
    QWidget* other = Control(QStringLiteral("Btn_%1_%2").arg(key, collapse ? QStringLiteral("Expande") : QStringLiteral("Collapse")));
    // The keyboard's focus goes on to the button that takes the pressed one's place.
    const bool focused = focusWidget() == pressed;
    // The other button is shown before it takes focus, since Qt gives no focus to a hidden widget,
    // and the pressed one is hidden only afterwards, so hiding it does not first send the focus
    // elsewhere.
    other->show();
    if (focused)
        other->setFocus(Qt::OtherFocusReason);
    pressed->hide();
}

void TFParGen::Btn_GB_Collapse(const QString& box)
{
    // Flag and buttons change before the relayout, which then hides the box's other controls.
    Swap_Box_Buttons(box, true);
    *Box_Flag(box) = false;
    Move_GroupBoxs();
}

void TFParGen::Btn_GB_Expande(const QString& box)
{
    Swap_Box_Buttons(box, false);
    *Box_Flag(box) = true;
    if (box == QLatin1String("GB_CustomTrelda"))
        custom_expanded_again_ = true;
    Move_GroupBoxs();
}

// ---------------------------------------------------------------- values

ParGen_Values TFParGen::Current_Values() const
{
    const_cast<TFParGen*>(this)->Ensure_Built();
    ParGen_Values v;
    // Only the model's elements are read; Fixed ones have no control value, and a missing or
    // unlisted control kind adds no entry.
    for (const ParGen_Element& e : ParGen_Elements(Device_Model)) {
        if (e.form == Par_Form::Fixed)
            continue;
        QWidget* w = Control(e.control);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            v.insert(e.control, edit->text());
        else if (auto* list = qobject_cast<QComboBox*>(w))
            v.insert(e.control, QString::number(list->currentIndex()));
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            v.insert(e.control, check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return v;
}

void TFParGen::Apply_Values(const ParGen_Values& values)
{
    Ensure_Built();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A name with no control gives null, and each qobject_cast below then fails, so the value
        // is ignored.
        QWidget* w = Control(it.key());
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(it.value());
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            const int n = it.value().toInt();
            // An index out of range clears the selection, e.g. "7" on a three-item list gives -1;
            // text that is not a number converts to 0 and selects the first item.
            list->setCurrentIndex(n >= 0 && n < list->count() ? n : -1);
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            // Only the exact text "1" checks the box; anything else unchecks it.
            check->setChecked(it.value() == QLatin1String("1"));
        }
    }
}

// ---------------------------------------------------------------- show, OK, Cancel

void TFParGen::FormShow()
{
    // The title area's text, before the show fits the texts.
    if (L_SW_Desc) {
        L_SW_Desc->setText(LT(T_Set_Communication_Setting));
        Fit_Label(L_SW_Desc);
    }
    const QString path = Project_Path(Project_File::ParGen);
    // unread_ tracks whether this file could be read; OK consults it through May_Replace before
    // overwriting the file.
    unread_.Clear();
    unread_.Remember(path);
    const ParGen_Read r = Read_ParGen(path, Device_Model);
    // loading_ spans the whole Apply_Values so the textChanged, currentIndexChanged and toggled
    // signals it causes do not count as edits.
    loading_ = true;
    Apply_Values(r.values);
    loading_ = false;
    // Only two models relayout here, since the variant value just loaded can change their boxes.
    if (Device_Model == MODEL_LUNTAR)
        RePosition_Objects_Luntar();
    else if (Device_Model == MODEL_HESKAR)
        RePosition_Objects_Heskar();
    // Reset last, after loading and relayout, so the dialog opens unchanged.
    Is_Change = false;
    // A missing file just shows the defaults; only an existing file that fails to parse is
    // reported.
    if (r.file_exists && !r.well_formed)
        Error_Box(this, unread_.Note(path, r.error, Unread_Shown::Defaults));
}

QString TFParGen::Field_Caption(const QString& control) const
{
    QString caption;
    // The caption comes from the label or check box registered for the field; other kinds leave it
    // empty.
    QWidget* w = Control(field_label_.value(control));
    if (auto* label = qobject_cast<QLabel*>(w))
        caption = label->text();
    else if (auto* check = qobject_cast<QCheckBox*>(w))
        caption = check->text();
    QWidget* edit = Control(control);
    // Octet edits add their number, so "E_MTCPM_SM3" is named by the mask caption followed by "
    // 3".
    if (std::any_of(octet_chains_.cbegin(), octet_chains_.cend(), [edit](const TDot_Chain* c) { return c->Holds(edit); }))
        caption += QLatin1Char(' ') + control.right(1);
    // A field without readable caption text falls back to its control name.
    return caption.trimmed().isEmpty() ? control : caption.trimmed();
}

bool TFParGen::Controllo_Dati()
{
    // An empty message from ParGen_Check means every value passed.
    const QString message = ParGen_Check(Device_Model, Current_Values());
    if (message.isEmpty())
        return true;
    Error_Box(this, message);
    return false;
}

void TFParGen::Btn_OKClick()
{
    if (!Controllo_Dati())
        return;
    const ParGen_Values values = Current_Values();
    // Returns the index in ParGen_Elements of the first value that cannot be written, or a
    // negative number when all can.
    const int bad = ParGen_Unstorable(Device_Model, values);
    if (bad >= 0) {
        const ParGen_Element e = ParGen_Elements(Device_Model)[bad];
        Error_Box(this, QStringLiteral("The field \"%1\" holds a control character that cannot be saved (%2).")
                            .arg(Field_Caption(e.control), e.name));
        return;
    }
    const QString path = Project_Path(Project_File::ParGen);
    // May_Replace decides whether an unreadable file may be overwritten; refusing keeps the dialog
    // open.
    if (!unread_.May_Replace(this, {path}))
        return;
    const Op_Result saved = Write_ParGen(path, Device_Model, values);
    if (!saved) {
        Error_Box(this, Write_Failed_Message(QFileInfo(path).fileName(), saved.error));
        return;
    }
    // The file is recorded as written before accepting, so unread_ no longer holds it as unread.
    unread_.Written(path);
    accept();
}

void TFParGen::Btn_CancelClick()
{
    // Without a change Cancel closes at once; with one it closes only if the question is answered
    // yes.
    if (Is_Change && !Question_Box(this, LT(T_Do_You_Want_To_Exit_Without_Saving_Changes)))
        return;
    reject();
}

void TFParGen::closeEvent(QCloseEvent* event)
{
    // The window's close box leaves without asking, like the dialog always did.
    QDialog::closeEvent(event);
}

void TFParGen::On_Change(QObject* sender)
{
    if (loading_)
        return;
    Is_Change = true;
    // A change of variant can change which boxes show, so it relayouts at once; both branches run
    // the same Move_GroupBoxs.
    if (sender == CB_Select_Device) {
        if (Device_Model == MODEL_LUNTAR)
            RePosition_Objects_Luntar();
        else
            RePosition_Objects_Heskar();
    }
}

void TFParGen::On_Click()
{
    // Check boxes only mark a change; none of them triggers a relayout.
    if (!loading_)
        Is_Change = true;
}

