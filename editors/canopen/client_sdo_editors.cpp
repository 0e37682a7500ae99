/*
 * Builds and runs two dialogs: the client SDO dialog with five J1939 frames, and the node-guarding
 * dialog with a node grid plus five frames. Five_Frames_Panel creates one line of controls per
 * frame, fills them from a file, reads them back as CANopen_J1939_Frame values, checks them and
 * saves them. Each dialog builds its controls through Ensure_Built and loads at FormShow. Before
 * it loads, each dialog clears Unread, so Unread holds only the files that this show could not
 * read. OK runs Controlla_Dati, then asks Unread whether those files may be replaced, writes,
 * marks each written file and accepts.
 */
#include "editors/canopen/client_sdo_editors.h"
#include "forms/accessible_names.h"

#include "editors/common/grid_editor.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The size of the OK and Cancel buttons in both dialogs. OK sits one button width plus a 9-pixel
// gap to the left of Cancel.
constexpr int Button_W = 96;
constexpr int Button_H = 27;

// The items are the numbers 0 to items-1, so the current index equals the value shown; the list is
// not editable, so only those values can be chosen. An items count of 0 gives an empty list.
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

// autoDefault is off, so the button does not become the dialog's default button when it gets the
// focus.
QPushButton* Make_Button(QWidget* parent, const char* name, int x, int y)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setGeometry(x, y, Button_W, Button_H);
    return b;
}

// adjustSize lets the label grow or shrink to fit the new, possibly translated, text.
void Set_Label(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

// Shows an error box once the show has finished (the dialog is on screen by then).
void Queue_Error(QWidget* dialog, const QString& text)
{
    // The queued call runs once the event loop regains control after FormShow returns, so the box
    // opens over a dialog that is already shown.
    QMetaObject::invokeMethod(dialog, [dialog, text] { Error_Box(dialog, text); }, Qt::QueuedConnection);
}

// The reason a table file of these frames cannot be written (text XML cannot hold), else empty.
QString Unstorable_Frames_Text(const Five_Frames_Layout& layout, const QList<CANopen_J1939_Frame>& frames)
{
    // The bytes are built only to learn whether some row cannot be stored. A bad_row below zero
    // means every row fits. The message counts rows from 1, so bad_row 2 reads "Frame J1939 3".
    Table_File_Write_Result r;
    Table_File_Bytes(layout.root, Five_Frame_Rows(layout, frames), &r);
    if (r.bad_row < 0)
        return QString();
    return QStringLiteral("Error in Frame J1939 %1. The field \"%2\" holds control characters that cannot be saved")
        .arg(r.bad_row + 1)
        .arg(r.bad_attribute);
}

} // namespace

// The layout decides which frames have a priority list and how many items the priority and data
// page lists offer.
Five_Frames_Panel::Five_Frames_Panel(Five_Frames_Layout layout)
    : Layout(std::move(layout))
{
}

void Five_Frames_Panel::Build(QWidget* dialog, const Five_Frames_Place& place)
{
    // One title per column, all on titles_y. Column_Title[c] matches the column order of the
    // fields in Name_Fields.
    for (int c = 0; c < 5; ++c)
        Column_Title[c] = Make_Label(dialog, QLatin1String(place.column_titles[c]), place.column_x[c], place.titles_y);
    // The control name is the column prefix followed by the line name. For example, name(2, 3)
    // with the client SDO place gives "E_PGN_Req_Write2".
    const auto name = [&place](int column, int k) {
        return QLatin1String(place.control_prefixes[column]) + QLatin1String(place.line_names[k]);
    };
    const int* x = place.column_x;
    for (int k = 0; k < Five_Frame_Count; ++k) {
        // In the client SDO dialog the third frame (k 2) stands at 90 + 28 × 2 = 146.
        const int y = place.first_y + place.step * k;
        // Row titles exist only when a prefix is given. The node-guarding place gives none, so its
        // Row_Title entries stay null and Name_Fields names those rows by number. The title is
        // placed 3 pixels lower to line up with the text of the controls.
        if (place.row_title_prefix)
            Row_Title[k] = Make_Label(dialog, QLatin1String(place.row_title_prefix) + QLatin1String(place.line_names[k]), place.row_title_x, y + 3);
        // Frames without a priority keep a null Priority[k]. Name_Fields, Load and Frames all test
        // it before use.
        if (Layout.has_priority[k])
            Priority[k] = Make_List(dialog, name(0, k), Layout.priority_items, x[0], y, place.list_w);
        Data_Page[k] = Make_List(dialog, name(1, k), Layout.data_page_items, x[1], y, place.list_w);
        PGN[k] = Make_Edit(dialog, name(2, k), x[2], y, place.pgn_w);
        SA[k] = Make_Edit(dialog, name(3, k), x[3], y, place.sa_w);
        Mnemonic[k] = Make_Edit(dialog, name(4, k), x[4], y, place.mn_w);
    }
}

void Five_Frames_Panel::Name_Fields()
{
    // A field is named by its column's title and its frame: the row's title, or else its number.
    for (int k = 0; k < Five_Frame_Count; ++k) {
        // With no row title, the frame number from 1 is used. For example, the node-guarding field
        // for PGN on k 0 is named "<PGN title>, 1".
        const QString row = Row_Title[k] ? Label_Name(Row_Title[k]) : QString::number(k + 1);
        // The order matches Column_Title, so fields[c] takes the title of column c. A null
        // priority entry is skipped.
        QWidget* const fields[] = {Priority[k], Data_Page[k], PGN[k], SA[k], Mnemonic[k]};
        for (int c = 0; c < 5; ++c) {
            if (fields[c])
                fields[c]->setAccessibleName(Label_Name(Column_Title[c]) + QStringLiteral(", ") + row);
        }
    }
}

void Five_Frames_Panel::Load(QWidget* dialog, const QString& path, Unread_Files& unread)
{
    // The path is remembered before the read. If the read fails, Note builds the text that the
    // queued error box shows.
    unread.Remember(path);
    const Five_Frames_Read r = Load_Five_Frames(Layout, path);
    for (int k = 0; k < Five_Frame_Count; ++k) {
        const CANopen_J1939_Frame& frame = r.frames[k];
        // An index that the list does not offer leaves it with no current item (index -1). Frames
        // turns that into 0.
        if (Priority[k])
            Priority[k]->setCurrentIndex(frame.Priority);
        Data_Page[k]->setCurrentIndex(frame.Data_Page);
        PGN[k]->setText(frame.PGN);
        SA[k]->setText(frame.SA);
        Mnemonic[k]->setText(frame.Mnemonic);
    }
    // The controls already show the frames that Load_Five_Frames returned, with defaults where a
    // frame could not be read, before the error is queued.
    if (r.unreadable)
        Queue_Error(dialog, unread.Note(path, r.error));
}

QList<CANopen_J1939_Frame> Five_Frames_Panel::Frames() const
{
    QList<CANopen_J1939_Frame> frames;
    for (int k = 0; k < Five_Frame_Count; ++k) {
        CANopen_J1939_Frame f;
        // qMax maps -1, a list with no choice, to 0. Frames without a priority list always store
        // 0.
        f.Priority = Priority[k] ? qMax(0, Priority[k]->currentIndex()) : 0;
        f.Data_Page = qMax(0, Data_Page[k]->currentIndex());
        f.PGN = PGN[k]->text();
        f.SA = SA[k]->text();
        f.Mnemonic = Mnemonic[k]->text();
        frames.append(f);
    }
    return frames;
}

QString Five_Frames_Panel::Check_Text() const
{
    const QList<CANopen_J1939_Frame> frames = Frames();
    const QString error = Check_Five_Frames(Layout, frames);
    // A failure from Check_Five_Frames wins. Only frames that pass it are tested for text that the
    // XML file cannot hold.
    return error.isEmpty() ? Unstorable_Frames_Text(Layout, frames) : error;
}

Table_File_Write_Result Five_Frames_Panel::Save(const QString& path) const
{
    // The frames are read again from the controls, so the saved data is what Check_Text saw,
    // provided nothing changes in between.
    return Save_Five_Frames(Layout, path, Frames());
}

// ---- SDO client ----

TFDefine_Client_SDO::TFDefine_Client_SDO(QWidget* parent)
    : TPlexarDialog(parent)
    , Panel(Client_SDO_Layout())
{
    // The constructor's Set_Lang sets only the title and Desc_Text, because the controls are not
    // built yet.
    setObjectName(QStringLiteral("FDefine_Client_SDO"));
    Set_Client_Size(Width, Height);
    Set_Lang();
}

void TFDefine_Client_SDO::Build_Controls()
{
    // Only this dialog has row titles, at x 16. The mnemonic column starts at 626 and is 142 wide,
    // so it ends at 768, 16 pixels from the 784-pixel width.
    Panel.Build(this, {.column_titles = {"L_Title_Col_Pri", "L_Title_Col_DP", "L_Title_Col_PGN", "L_Title_Col_SA", "L_Title_Col_Mnemonic"},
                       .control_prefixes = {"CB_Pri_", "CB_DP_", "E_PGN_", "E_SA_", "E_Mnemonic_"},
                       .line_names = {"Req_Read", "Res_Read", "Req_Write1", "Req_Write2", "Res_Write"},
                       .row_title_prefix = "L_Title_Row_",
                       .row_title_x = 16,
                       .column_x = {296, 366, 436, 536, 626},
                       .list_w = 60, .pgn_w = 90, .sa_w = 80, .mn_w = 142,
                       .titles_y = 70, .first_y = 90, .step = 28});

    // Cancel starts at 784 − 16 − 96 = 672. OK starts at 784 − 16 − 192 − 9 = 567 and ends 9
    // pixels before Cancel.
    Btn_Cancel = Make_Button(this, "Btn_Cancel", Width - 16 - Button_W, 238);
    Btn_OK = Make_Button(this, "Btn_OK", Width - 16 - 2 * Button_W - 9, 238);
    Order_Tab_By_Place({Btn_OK, Btn_Cancel});
    connect(Btn_OK, &QPushButton::clicked, this, &TFDefine_Client_SDO::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFDefine_Client_SDO::Btn_CancelClick);

    // L_SW_Code may be null, so its text is set only when the label exists.
    if (L_SW_Code)
        L_SW_Code->setText(SW_Code_Text);
    // Set_Lang runs again now that Is_Built holds, so it applies the captions and the accessible
    // names that the constructor's call skipped.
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
    // Name_Fields comes after Set_Captions because each field's name is built from the titles'
    // current texts.
    Set_Label(L_SW_Desc, Desc_Text);
    Set_Captions(this, Client_SDO_Captions);
    Panel.Name_Fields();
}

void TFDefine_Client_SDO::FormShow()
{
    // The description is set again at every show. L_SW_Desc exists only once the build has run.
    Ensure_Built();
    Set_Label(L_SW_Desc, Desc_Text);
    // Clearing first makes OK ask only about files that this show failed to read.
    Unread.Clear();
    Panel.Load(this, Project_Path(Project_File::SDO_Client), Unread);
}

QList<CANopen_J1939_Frame> TFDefine_Client_SDO::Frames() const
{
    // Building changes the dialog, hence const_cast. This lets Frames be called before the first
    // show.
    const_cast<TFDefine_Client_SDO*>(this)->Ensure_Built();
    return Panel.Frames();
}

bool TFDefine_Client_SDO::Controlla_Dati()
{
    // Ensure_Built makes sure the panel's controls exist before Check_Text reads them.
    Ensure_Built();
    const QString error = Panel.Check_Text();
    if (error.isEmpty())
        return true;
    Error_Box(this, error);
    return false;
}

void TFDefine_Client_SDO::Btn_OKClick()
{
    // The steps run in order: check, ask, write, mark written, accept. Any refusal or failure
    // returns early and leaves the dialog open.
    if (!Controlla_Dati())
        return;
    const QString path = Project_Path(Project_File::SDO_Client);
    // If the user refuses to replace an unread file, nothing is written.
    if (!Unread.May_Replace(this, {path}))
        return;
    const Table_File_Write_Result w = Panel.Save(path);
    if (!w.ok) {
        Error_Box(this, w.error);
        return;
    }
    // The path is marked as written only after a successful write.
    Unread.Written(path);
    accept();
}

// ---- Node guarding ----

TFDefine_NodeGuard::TFDefine_NodeGuard(QWidget* parent)
    : TPlexarDialog(parent)
    , Panel(Node_Guard_Frames_Layout())
    , Nodes(Node_Guard_Table())
{
    // As in the client SDO dialog, the constructor's Set_Lang only sets the title and the
    // description.
    setObjectName(QStringLiteral("FDefine_NodeGuard"));
    Set_Client_Size(Width, Height);
    Set_Lang();
}

void TFDefine_NodeGuard::Build_Controls()
{
    // The grid spans 635 − 2 × 16 = 603 pixels.
    constexpr int width = Width;
    constexpr int left = 16, grid_w = width - 2 * left;

    L_NG_J1939_Title1 = Make_Label(this, QStringLiteral("L_NG_J1939_Title1"), left, 68);
    L_NG_J1939_Title1->setFont(Plexar_Font(8, true));
    sga = new TPlexarGrid(this);
    sga->setObjectName(QStringLiteral("sga"));
    sga->setGeometry(left, 86, grid_w, 200);
    // The grid is configured from Nodes and then given the table's rows, 32 for the node table.
    sga->Configure(Nodes, grid_w);
    sga->Set_Data_Rows(Nodes.rows);

    L_NG_J1939_Title2 = Make_Label(this, QStringLiteral("L_NG_J1939_Title2"), left, 296);
    L_NG_J1939_Title2->setFont(Plexar_Font(8, true));
    // No row_title_prefix is given, so the frames are numbered. The mnemonic width is 635 − 16 −
    // 346 = 273, which ends 16 pixels from the right edge.
    Panel.Build(this, {.column_titles = {"L_NG_J1939_Pri", "L_NG_J1939_DP", "L_NG_J1939_PGN", "L_NG_J1939_SA", "L_NG_J1939_Mnemonic"},
                       .control_prefixes = {"CB_NG_J1939_Pri", "CB_NG_J1939_DP", "E_NG_J1939_PGN", "E_NG_J1939_SA", "E_NG_J1939_Mnemonic"},
                       .line_names = {"1", "2", "3", "4", "5"},
                       .column_x = {left, 86, 156, 256, 346},
                       .list_w = 60, .pgn_w = 90, .sa_w = 80, .mn_w = width - left - 346,
                       .titles_y = 314, .first_y = 330, .step = 24});

    // Cancel starts at 635 − 16 − 96 = 523, and OK at 418.
    Btn_Cancel = Make_Button(this, "Btn_Cancel", width - left - Button_W, 458);
    Btn_OK = Make_Button(this, "Btn_OK", width - left - 2 * Button_W - 9, 458);
    connect(Btn_OK, &QPushButton::clicked, this, &TFDefine_NodeGuard::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFDefine_NodeGuard::Btn_CancelClick);
    Order_Tab_By_Place({Btn_OK, Btn_Cancel});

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
    Panel.Name_Fields();
    // Header 0 is the row-number column, so table column i goes under grid header i + 1. For
    // example, Nodes.columns[0] ("NodeID") takes header 1.
    sga->setAccessibleName(Label_Name(L_NG_J1939_Title1));
    sga->Set_Header(0, LT(T_Number_406));
    for (int i = 0; i < Nodes.columns.size(); ++i)
        sga->Set_Header(i + 1, Text_Or(Nodes.columns[i].header_text));
}

void TFDefine_NodeGuard::FormShow()
{
    Ensure_Built();
    Set_Label(L_SW_Desc, Desc_Text);
    // The grid is emptied before the read, so a missing or malformed node file leaves it empty.
    sga->Clear_Data();
    sga->Start_View();
    Unread.Clear();
    const QString path = Project_Path(Project_File::NodeGuard);
    Unread.Remember(path);
    const Xml_File file = Read_Grid_File(Nodes, path);
    // There are three cases. A malformed file queues an error and leaves the grid empty. A
    // well-formed file is shown. A missing file leaves the grid empty and notes nothing.
    if (file.exists && !file.well_formed) {
        Queue_Error(this, Unread.Note(path, file.error));
    } else if (file.exists) {
        Show_Grid_File(this, *sga, Nodes, path, file, Unread);
    }
    // The frame file is loaded and noted separately from the node file, so each can be unreadable
    // on its own.
    Panel.Load(this, Project_Path(Project_File::NodeGuard_J1939), Unread);
}

QList<CANopen_J1939_Frame> TFDefine_NodeGuard::Frames() const
{
    const_cast<TFDefine_NodeGuard*>(this)->Ensure_Built();
    return Panel.Frames();
}

bool TFDefine_NodeGuard::Controlla_Dati()
{
    Ensure_Built();
    // The node rows are checked before the frames, and only the first failure is shown.
    const Grid_Check_Result nodes = Check_Grid_Rows(Nodes, sga->Rows());
    if (!nodes.ok) {
        Error_Box(this, nodes.message);
        return false;
    }
    const QString error = Panel.Check_Text();
    if (error.isEmpty())
        return true;
    Error_Box(this, error);
    return false;
}

void TFDefine_NodeGuard::Btn_OKClick()
{
    if (!Controlla_Dati())
        return;
    const QString nodes = Project_Path(Project_File::NodeGuard);
    const QString frames = Project_Path(Project_File::NodeGuard_J1939);
    // Both answers come before either file is written.
    if (!Unread.May_Replace(this, {nodes, frames}))
        return;
    // The node file is written first. If it fails, the frame file is not touched.
    const Table_File_Write_Result w1 = Write_Table_File(nodes, Nodes.root, Grid_File_Rows(Nodes, sga->Rows()));
    if (!w1.ok) {
        Error_Box(this, w1.error);
        return;
    }
    // The node file is marked as written before the frame write. If the frame write then fails,
    // the node file stays written and marked, and the dialog stays open.
    Unread.Written(nodes);
    const Table_File_Write_Result w2 = Panel.Save(frames);
    if (!w2.ok) {
        Error_Box(this, w2.error);
        return;
    }
    Unread.Written(frames);
    accept();
}
