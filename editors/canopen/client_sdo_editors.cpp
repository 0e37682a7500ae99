#include "editors/canopen/client_sdo_editors.h"

#include "editors/common/grid_editor.h"
#include "shell/core/UComon.h"
#include "shell/core/ULanguage.h"
#include "shell/widgets/message_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr int Button_W = 96;
constexpr int Button_H = 27;

QComboBox* Make_List(QWidget* parent, const QString& name, int items, int x, int y, int w)
{
    auto* cb = new QComboBox(parent);
    cb->setObjectName(name);
    cb->setEditable(false);
    for (int i = 0; i < items; ++i)
        cb->addItem(QString::number(i));
    cb->setGeometry(x, y, w, 22);
    return cb;
}

QLineEdit* Make_Edit(QWidget* parent, const QString& name, int x, int y, int w)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 22);
    return e;
}

QPushButton* Make_Button(QWidget* parent, const char* name, int x, int y)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setGeometry(x, y, Button_W, Button_H);
    return b;
}

void Set_Label(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

// Shows an error box once the show has finished (the dialog is on screen by then).
void Queue_Error(QWidget* dialog, const QString& text)
{
    QMetaObject::invokeMethod(dialog, [dialog, text] { Error_Box(dialog, text); }, Qt::QueuedConnection);
}

// The reason a table file of these frames cannot be written (text XML cannot hold), else empty.
QString Unstorable_Frames_Text(const Five_Frames_Layout& layout, const QList<CANopen_J1939_Frame>& frames)
{
    Table_File_Write_Result r;
    Table_File_Bytes(layout.root, Five_Frame_Rows(layout, frames), &r);
    if (r.bad_row < 0)
        return QString();
    return QStringLiteral("Error in Frame J1939 %1. The field \"%2\" holds control characters that cannot be saved")
        .arg(r.bad_row + 1)
        .arg(r.bad_attribute);
}

} // namespace

void Frame_Line_Controls::Show(const CANopen_J1939_Frame& frame) const
{
    if (Priority)
        Priority->setCurrentIndex(frame.Priority);
    Data_Page->setCurrentIndex(frame.Data_Page);
    PGN->setText(frame.PGN);
    SA->setText(frame.SA);
    Mnemonic->setText(frame.Mnemonic);
}

CANopen_J1939_Frame Frame_Line_Controls::Value() const
{
    CANopen_J1939_Frame f;
    f.Priority = Priority ? qMax(0, Priority->currentIndex()) : 0;
    f.Data_Page = qMax(0, Data_Page->currentIndex());
    f.PGN = PGN->text();
    f.SA = SA->text();
    f.Mnemonic = Mnemonic->text();
    return f;
}

// ---- SDO client ----

TFDefine_Client_SDO::TFDefine_Client_SDO(QWidget* parent)
    : TPlexarDialog(parent)
    , Layout(Client_SDO_Layout())
{
    setObjectName(QStringLiteral("FDefine_Client_SDO"));
    Set_Client_Size(Width, Height);
    Set_Lang();
}

void TFDefine_Client_SDO::Build_Controls()
{
    constexpr int label_x = 16, pri_x = 296, dp_x = 366, pgn_x = 436, sa_x = 536, mn_x = 626;
    constexpr int list_w = 60, pgn_w = 90, sa_w = 80, mn_w = 142;
    constexpr int titles_y = 70, first_y = 90, step = 28;

    L_Title_Col_Pri = Make_Label(this, QStringLiteral("L_Title_Col_Pri"), pri_x, titles_y);
    L_Title_Col_DP = Make_Label(this, QStringLiteral("L_Title_Col_DP"), dp_x, titles_y);
    L_Title_Col_PGN = Make_Label(this, QStringLiteral("L_Title_Col_PGN"), pgn_x, titles_y);
    L_Title_Col_SA = Make_Label(this, QStringLiteral("L_Title_Col_SA"), sa_x, titles_y);
    L_Title_Col_Mnemonic = Make_Label(this, QStringLiteral("L_Title_Col_Mnemonic"), mn_x, titles_y);

    static const char* const Names[Five_Frame_Count] = {"Req_Read", "Res_Read", "Req_Write1", "Req_Write2", "Res_Write"};
    QLabel** row_labels[Five_Frame_Count] = {&L_Title_Row_Req_Read, &L_Title_Row_Res_Read, &L_Title_Row_Req_Write1,
                                             &L_Title_Row_Req_Write2, &L_Title_Row_Res_Write};
    for (int k = 0; k < Five_Frame_Count; ++k) {
        const QString n = QLatin1String(Names[k]);
        const int y = first_y + step * k;
        *row_labels[k] = Make_Label(this, QStringLiteral("L_Title_Row_") + n, label_x, y + 3);
        Frame_Line_Controls& line = Line[k];
        if (Layout.has_priority[k])
            line.Priority = Make_List(this, QStringLiteral("CB_Pri_") + n, Layout.priority_items, pri_x, y, list_w);
        line.Data_Page = Make_List(this, QStringLiteral("CB_DP_") + n, Layout.data_page_items, dp_x, y, list_w);
        line.PGN = Make_Edit(this, QStringLiteral("E_PGN_") + n, pgn_x, y, pgn_w);
        line.SA = Make_Edit(this, QStringLiteral("E_SA_") + n, sa_x, y, sa_w);
        line.Mnemonic = Make_Edit(this, QStringLiteral("E_Mnemonic_") + n, mn_x, y, mn_w);
    }
    CB_DP_Req_Read = Line[0].Data_Page;
    E_PGN_Req_Read = Line[0].PGN;
    E_SA_Req_Read = Line[0].SA;
    E_Mnemonic_Req_Read = Line[0].Mnemonic;
    CB_Pri_Res_Read = Line[1].Priority;
    CB_DP_Res_Read = Line[1].Data_Page;
    E_PGN_Res_Read = Line[1].PGN;
    E_SA_Res_Read = Line[1].SA;
    E_Mnemonic_Res_Read = Line[1].Mnemonic;
    CB_DP_Req_Write1 = Line[2].Data_Page;
    E_PGN_Req_Write1 = Line[2].PGN;
    E_SA_Req_Write1 = Line[2].SA;
    E_Mnemonic_Req_Write1 = Line[2].Mnemonic;
    CB_DP_Req_Write2 = Line[3].Data_Page;
    E_PGN_Req_Write2 = Line[3].PGN;
    E_SA_Req_Write2 = Line[3].SA;
    E_Mnemonic_Req_Write2 = Line[3].Mnemonic;
    CB_Pri_Res_Write = Line[4].Priority;
    CB_DP_Res_Write = Line[4].Data_Page;
    E_PGN_Res_Write = Line[4].PGN;
    E_SA_Res_Write = Line[4].SA;
    E_Mnemonic_Res_Write = Line[4].Mnemonic;

    Btn_Cancel = Make_Button(this, "Btn_Cancel", Width - 16 - Button_W, 238);
    Btn_OK = Make_Button(this, "Btn_OK", Width - 16 - 2 * Button_W - 9, 238);
    connect(Btn_OK, &QPushButton::clicked, this, &TFDefine_Client_SDO::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFDefine_Client_SDO::Btn_CancelClick);

    if (L_SW_Code)
        L_SW_Code->setText(SW_Code_Text);
    Set_Lang();
}

// Captions of the client SDO dialog.
const Caption Client_SDO_Captions[] = {
    {"L_Title_Row_Req_Read", T_Request_Frame_J1939_For_A_Read_SDO},
    {"L_Title_Row_Res_Read", T_Answer_Frame_J1939_For_A_Read_SDO},
    {"L_Title_Row_Req_Write1", T_Request_Frame_J1939_For_A_Write_SDO_1_2},
    {"L_Title_Row_Req_Write2", T_Request_Frame_J1939_For_A_Write_SDO_2_2},
    {"L_Title_Row_Res_Write", T_Answer_Frame_J1939_For_Awrite_SDO},
    {"L_Title_Col_Pri", T_Priority_386},
    {"L_Title_Col_DP", T_Data_Page_387},
    {"L_Title_Col_PGN", T_PGN_388},
    {"L_Title_Col_SA", T_Source_Addr_389},
    {"L_Title_Col_Mnemonic", T_Mnemonic_390},
    {"Btn_OK", T_OK_391},
    {"Btn_Cancel", T_Cancel_392},
};

void TFDefine_Client_SDO::Set_Lang()
{
    setWindowTitle(LT(T_Define_SDO_Client));
    Desc_Text = LT(T_Define_J1939_Frames_To_Use_The_Client_SDO_Requests);
    // The build applies the captions.
    if (!Is_Built())
        return;
    Set_Label(L_SW_Desc, Desc_Text);
    Set_Captions(this, Client_SDO_Captions);
}

void TFDefine_Client_SDO::FormShow()
{
    Ensure_Built();
    Set_Label(L_SW_Desc, Desc_Text);
    const Five_Frames_Read r = Load_Five_Frames(Layout, SDO_Client_File);
    for (int k = 0; k < Five_Frame_Count; ++k)
        Line[k].Show(r.frames[k]);
    if (r.unreadable)
        Queue_Error(this, r.error);
}

QList<CANopen_J1939_Frame> TFDefine_Client_SDO::Frames() const
{
    const_cast<TFDefine_Client_SDO*>(this)->Ensure_Built();
    QList<CANopen_J1939_Frame> frames;
    for (const Frame_Line_Controls& line : Line)
        frames.append(line.Value());
    return frames;
}

bool TFDefine_Client_SDO::Controlla_Dati()
{
    Ensure_Built();
    const QList<CANopen_J1939_Frame> frames = Frames();
    QString error = Check_Five_Frames(Layout, frames);
    if (error.isEmpty())
        error = Unstorable_Frames_Text(Layout, frames);
    if (error.isEmpty())
        return true;
    Error_Box(this, error);
    return false;
}

void TFDefine_Client_SDO::Btn_OKClick()
{
    if (!Controlla_Dati())
        return;
    const Table_File_Write_Result w = Save_Five_Frames(Layout, SDO_Client_File, Frames());
    if (!w.ok) {
        Error_Box(this, w.error);
        return;
    }
    accept();
}

// ---- Node guarding ----

TFDefine_NodeGuard::TFDefine_NodeGuard(QWidget* parent)
    : TPlexarDialog(parent)
    , Nodes(Node_Guard_Table())
    , Layout(Node_Guard_Frames_Layout())
{
    setObjectName(QStringLiteral("FDefine_NodeGuard"));
    Set_Client_Size(Width, Height);
    Set_Lang();
}

void TFDefine_NodeGuard::Build_Controls()
{
    constexpr int width = Width;
    constexpr int left = 16, grid_w = width - 2 * left;

    L_NG_J1939_Title1 = Make_Label(this, QStringLiteral("L_NG_J1939_Title1"), left, 68);
    L_NG_J1939_Title1->setFont(Plexar_Font(8, true));
    sga = new TPlexarGrid(this);
    sga->setObjectName(QStringLiteral("sga"));
    sga->setGeometry(left, 86, grid_w, 200);
    sga->Configure(Nodes, grid_w);
    sga->Set_Data_Rows(Nodes.rows);

    L_NG_J1939_Title2 = Make_Label(this, QStringLiteral("L_NG_J1939_Title2"), left, 296);
    L_NG_J1939_Title2->setFont(Plexar_Font(8, true));
    constexpr int pri_x = left, dp_x = 86, pgn_x = 156, sa_x = 256, mn_x = 346;
    constexpr int list_w = 60, pgn_w = 90, sa_w = 80, mn_w = width - left - mn_x;
    constexpr int titles_y = 314, first_y = 330, step = 24;
    L_NG_J1939_Pri = Make_Label(this, QStringLiteral("L_NG_J1939_Pri"), pri_x, titles_y);
    L_NG_J1939_DP = Make_Label(this, QStringLiteral("L_NG_J1939_DP"), dp_x, titles_y);
    L_NG_J1939_PGN = Make_Label(this, QStringLiteral("L_NG_J1939_PGN"), pgn_x, titles_y);
    L_NG_J1939_SA = Make_Label(this, QStringLiteral("L_NG_J1939_SA"), sa_x, titles_y);
    L_NG_J1939_Mnemonic = Make_Label(this, QStringLiteral("L_NG_J1939_Mnemonic"), mn_x, titles_y);
    for (int k = 0; k < Five_Frame_Count; ++k) {
        const QString n = QString::number(k + 1);
        const int y = first_y + step * k;
        Frame_Line_Controls& line = Line[k];
        line.Priority = CB_NG_J1939_Pri[k] = Make_List(this, QStringLiteral("CB_NG_J1939_Pri") + n, Layout.priority_items, pri_x, y, list_w);
        line.Data_Page = CB_NG_J1939_DP[k] = Make_List(this, QStringLiteral("CB_NG_J1939_DP") + n, Layout.data_page_items, dp_x, y, list_w);
        line.PGN = E_NG_J1939_PGN[k] = Make_Edit(this, QStringLiteral("E_NG_J1939_PGN") + n, pgn_x, y, pgn_w);
        line.SA = E_NG_J1939_SA[k] = Make_Edit(this, QStringLiteral("E_NG_J1939_SA") + n, sa_x, y, sa_w);
        line.Mnemonic = E_NG_J1939_Mnemonic[k] = Make_Edit(this, QStringLiteral("E_NG_J1939_Mnemonic") + n, mn_x, y, mn_w);
    }

    Btn_Cancel = Make_Button(this, "Btn_Cancel", width - left - Button_W, 458);
    Btn_OK = Make_Button(this, "Btn_OK", width - left - 2 * Button_W - 9, 458);
    connect(Btn_OK, &QPushButton::clicked, this, &TFDefine_NodeGuard::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFDefine_NodeGuard::Btn_CancelClick);

    if (L_SW_Code)
        L_SW_Code->setText(SW_Code_Text);
    Set_Lang();
}

// Captions of the node guarding dialog.
const Caption Node_Guard_Captions[] = {
    {"L_NG_J1939_Title1", T_Insert_Here_The_ID_Of_CANopen_Devices_To_Check_With},
    {"L_NG_J1939_Title2", T_Insert_The_Frames_J1939_With_State_Of_Node_Guard},
    {"L_NG_J1939_Pri", T_Priority_412},
    {"L_NG_J1939_DP", T_Data_Page_413},
    {"L_NG_J1939_PGN", T_PGN_414},
    {"L_NG_J1939_SA", T_Source_Addr_415},
    {"L_NG_J1939_Mnemonic", T_Mnemonic_416},
    {"Btn_OK", T_OK_417},
    {"Btn_Cancel", T_Cancel_418},
};

void TFDefine_NodeGuard::Set_Lang()
{
    setWindowTitle(LT(T_Define_Node_Guarding_403));
    Desc_Text = LT(T_Define_Node_Guarding_404);
    // The build applies the captions.
    if (!Is_Built())
        return;
    Set_Label(L_SW_Desc, Desc_Text);
    Set_Captions(this, Node_Guard_Captions);
    sga->Set_Header(0, LT(T_Number_406));
    for (int i = 0; i < Nodes.columns.size(); ++i)
        sga->Set_Header(i + 1, Text_Or(Nodes.columns[i].header_text));
}

void TFDefine_NodeGuard::FormShow()
{
    Ensure_Built();
    Set_Label(L_SW_Desc, Desc_Text);
    sga->Clear_Data();
    sga->Select_Cell(1, 1);
    const Table_File_Read file = Read_Grid_File(Nodes, NodeGuard_File);
    if (file.exists && !file.well_formed) {
        Queue_Error(this, file.error);
    } else if (file.exists) {
        const Grid_Load_Result loaded = Load_Grid_Rows(Nodes, file);
        sga->Set_Rows(loaded.rows);
        if (loaded.file_rows > Nodes.rows) {
            const QString text = Surplus_Rows_Text(loaded.file_rows, Nodes.rows);
            QMetaObject::invokeMethod(this, [this, text] { Warning_Box(this, text); }, Qt::QueuedConnection);
        }
    }
    const Five_Frames_Read r = Load_Five_Frames(Layout, NodeGuard_J1939_File);
    for (int k = 0; k < Five_Frame_Count; ++k)
        Line[k].Show(r.frames[k]);
    if (r.unreadable)
        Queue_Error(this, r.error);
}

QList<CANopen_J1939_Frame> TFDefine_NodeGuard::Frames() const
{
    const_cast<TFDefine_NodeGuard*>(this)->Ensure_Built();
    QList<CANopen_J1939_Frame> frames;
    for (const Frame_Line_Controls& line : Line)
        frames.append(line.Value());
    return frames;
}

bool TFDefine_NodeGuard::Controlla_Dati()
{
    Ensure_Built();
    const Grid_Check_Result nodes = Check_Grid_Rows(Nodes, sga->Rows());
    if (!nodes.ok) {
        Error_Box(this, nodes.message);
        return false;
    }
    const QList<CANopen_J1939_Frame> frames = Frames();
    QString error = Check_Five_Frames(Layout, frames);
    if (error.isEmpty())
        error = Unstorable_Frames_Text(Layout, frames);
    if (error.isEmpty())
        return true;
    Error_Box(this, error);
    return false;
}

void TFDefine_NodeGuard::Btn_OKClick()
{
    if (!Controlla_Dati())
        return;
    const Table_File_Write_Result w1 = Write_Table_File(NodeGuard_File, Nodes.root, Grid_File_Rows(Nodes, sga->Rows()));
    if (!w1.ok) {
        Error_Box(this, w1.error);
        return;
    }
    const Table_File_Write_Result w2 = Save_Five_Frames(Layout, NodeGuard_J1939_File, Frames());
    if (!w2.ok) {
        Error_Box(this, w2.error);
        return;
    }
    accept();
}
