/*
 * Runs the grid editor dialog for one configured table. The constructor only sizes the window and
 * sets its title and description; FormShow builds the controls on the first show, then empties the
 * grid and unread_ and reloads the table file through Read_Grid_File and Show_Grid_File. OK goes
 * through Controllo_dati, then unread_.May_Replace, then Write_Table_File, and only a successful
 * write closes the dialog. All of these share config_, whose width can grow once, in
 * Build_Controls, when the columns need more room.
 */
#include "editors/common/grid_editor.h"

#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"

#include <QMetaObject>

namespace {
// The grid starts below the title area and ends above the button panel; with the default 337-pixel
// client height it is 337 - 62 - 41 = 234 pixels tall.
constexpr int Title_Height = 62;
constexpr int Button_Panel_Height = 41;
constexpr int Button_Width = 100;
constexpr int Button_Height = 27;
// The widest client area: the dialog and its window frame fit a screen 1280 pixels wide.
constexpr int Widest_Client_Width = 1264;
} // namespace

// Both %2 markers take grid_rows: a file of 40 rows and a table of 32 give "...holds 40 rows, but
// this table has only 32. The rows after row 32 are not shown...".
QString Surplus_Rows_Text(int file_rows, int grid_rows)
{
    return QStringLiteral("The table file holds %1 rows, but this table has only %2. The rows after row %2 are not shown "
                          "and OK removes them from the file.")
        .arg(file_rows)
        .arg(grid_rows);
}

void Show_Grid_File(QWidget* dialog, TPlexarGrid& grid, const Grid_Table& table, const QString& path,
                    const Xml_File& file, Unread_Files& unread)
{
    const Grid_Load_Result loaded = Load_Grid_Rows(table, file);
    grid.Set_Rows(loaded.rows);
    if (const Unshown_Rows unshown = Unshown_Grid_Rows(table, file, loaded); unshown.Any()) {
        const QString text = unread.Note_Unshown_Data(path, unshown, Row_Noun::Rows);
        // A queued call runs from the event loop after the show has finished, so the box opens
        // over the visible dialog rather than in the middle of its show.
        QMetaObject::invokeMethod(dialog, [dialog, text] { Error_Box(dialog, text); }, Qt::QueuedConnection);
    }
    if (loaded.file_rows > table.rows) {
        const QString text = Surplus_Rows_Text(loaded.file_rows, table.rows);
        QMetaObject::invokeMethod(dialog, [dialog, text] { Warning_Box(dialog, text); }, Qt::QueuedConnection);
    }
}

TGrid_Editor::TGrid_Editor(Grid_Editor_Config config, QWidget* parent)
    : TPlexarDialog(parent)
    , config_(std::move(config))
{
    Set_Client_Size(config_.width, config_.height);
    // The window title and the description; the controls come at the first show.
    TGrid_Editor::Set_Lang();
}

void TGrid_Editor::Build_Controls()
{
    sga = new TPlexarGrid(this);
    sga->Configure(config_.table, config_.width);
    sga->Set_Data_Rows(config_.table.rows);
    sga->Double_Click_Hook = [this](int row, int col) {
        return config_.double_click ? config_.double_click(*this, row, col) : false;
    };

    P_Button = new QWidget(this);
    P_Button->setObjectName(QStringLiteral("P_Button"));
    // Buttons are centred vertically in the panel: (41 - 27) / 2 = 7 pixels from its top.
    const int top = (Button_Panel_Height - Button_Height) / 2;
    auto make = [&](const char* name, int left) {
        auto* b = new QPushButton(P_Button);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, top, Button_Width, Button_Height);
        return b;
    };
    // The optional buttons line up from the left edge with 8-pixel gaps: Delete Row at 8 and
    // Insert Row at 116, or Insert Row at 8 when there is no Delete Row.
    int left = 8;
    if (config_.del_row_text) {
        Btn_DelRow = make("Btn_DelRow", left);
        left += Button_Width + 8;
        if (config_.del_row_acts)
            connect(Btn_DelRow, &QPushButton::clicked, this, &TGrid_Editor::Btn_DelRowClick);
    }
    if (config_.ins_row_text) {
        Btn_InsRow = make("Btn_InsRow", left);
        connect(Btn_InsRow, &QPushButton::clicked, this, &TGrid_Editor::Btn_InsRowClick);
    }
    // OK and Cancel start at the left; Lay_Out moves them to the right edge once the final width
    // is known.
    Btn_Cancel = make("Btn_Cancel", 0);
    Btn_OK = make("Btn_OK", 0);
    connect(Btn_OK, &QPushButton::clicked, this, &TGrid_Editor::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TGrid_Editor::Btn_CancelClick);

    if (L_SW_Code)
        L_SW_Code->setText(SW_Code_Text);
    // The grid editor's own texts, also in the editors whose Set_Lang keeps them.
    TGrid_Editor::Set_Lang();
    // Where the columns (with their headers) are wider than the design, the dialog widens so
    // that the grid shows them all.
    const int fitting = qMin(sga->Fitting_Width(), Widest_Client_Width);
    // For example, columns needing 900 pixels widen a 774-pixel design to 900; anything over 1264
    // is cut to 1264, and a narrower fit never shrinks the design.
    if (fitting > config_.width) {
        config_.width = fitting;
        Set_Client_Size(config_.width, config_.height);
    }
    Lay_Out();
    Order_Buttons();
}

void TGrid_Editor::Order_Buttons()
{
    QList<QWidget*> buttons;
    for (QPushButton* b : P_Button->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        buttons.append(b);
    Order_Tab_By_Place(buttons);
}

void TGrid_Editor::Lay_Out()
{
    sga->setGeometry(0, Title_Height, config_.width, config_.height - Title_Height - Button_Panel_Height);
    P_Button->setGeometry(0, config_.height - Button_Panel_Height, config_.width, Button_Panel_Height);
    // At the default width 774, Cancel stands at x 666 and OK at x 558, leaving 8 pixels between
    // them and 8 at the right edge.
    Btn_Cancel->move(config_.width - 8 - Button_Width, Btn_Cancel->y());
    Btn_OK->move(config_.width - 2 * (8 + Button_Width), Btn_OK->y());
}

void TGrid_Editor::Set_Lang()
{
    setWindowTitle(Text_Or(config_.caption_text));
    desc_ = Text_Or(config_.desc_text);
    if (L_SW_Desc) {
        L_SW_Desc->setText(desc_);
        Fit_Label(L_SW_Desc);
    }
    // Before the first show the grid and buttons are still null, so only the title and the
    // description are set.
    if (!Is_Built())
        return;
    // A screen reader names the grid by the table it holds.
    sga->setAccessibleName(desc_);
    // Grid column 0 holds the row numbers, so table column i appears as grid column i + 1.
    sga->Set_Header(0, Text_Or(config_.number_header_text, config_.number_header));
    for (int i = 0; i < config_.table.columns.size(); ++i) {
        const Grid_Column& col = config_.table.columns[i];
        sga->Set_Header(i + 1, Text_Or(col.header_text, col.fixed_header));
    }
    Btn_OK->setText(Text_Or(config_.ok_text, QStringLiteral("OK")));
    Btn_Cancel->setText(Text_Or(config_.cancel_text, QStringLiteral("Cancel")));
    if (Btn_DelRow)
        Btn_DelRow->setText(Text_Or(config_.del_row_text));
    if (Btn_InsRow)
        Btn_InsRow->setText(Text_Or(config_.ins_row_text));
}

void TGrid_Editor::FormShow()
{
    Ensure_Built();
    // The title area shows the table's description, not the program's.
    if (L_SW_Desc) {
        L_SW_Desc->setText(desc_);
        Fit_Label(L_SW_Desc);
    }
    sga->Clear_Data();
    unread_.Clear();
    if (config_.before_load)
        config_.before_load(*this);
    sga->Start_View();
    const QString path = config_.file_path ? config_.file_path() : QString();
    unread_.Remember(path);
    const Xml_File file = Read_Grid_File(config_.table, path);
    if (!file.exists)
        return;
    // An unreadable file is noted in unread_, so a later OK asks before replacing it; the grid
    // stays empty.
    if (!file.well_formed) {
        const QString text = unread_.Note(path, file.error);
        QMetaObject::invokeMethod(this, [this, text] { Error_Box(this, text); }, Qt::QueuedConnection);
        return;
    }
    Show_Grid_File(this, *sga, config_.table, path, file, unread_);
}

bool TGrid_Editor::Controllo_dati()
{
    Ensure_Built();
    const Grid_Check_Result r = Check_Grid_Rows(config_.table, sga->Rows());
    if (r.ok)
        return true;
    if (r.box == Failure_Box::Plain)
        Plain_Box(this, r.message);
    else
        Error_Box(this, r.message);
    return false;
}

void TGrid_Editor::Btn_OKClick()
{
    Ensure_Built();
    if (!Controllo_dati())
        return;
    const QString path = config_.file_path ? config_.file_path() : QString();
    // unread_ asks before replacing a file that the last show could not read or showed only in
    // part; a false answer leaves the dialog open.
    if (!unread_.May_Replace(this, {path}))
        return;
    const Table_File_Write_Result w = Write_Table_File(path, config_.table.root, Grid_File_Rows(config_.table, sga->Rows()));
    if (!w.ok) {
        Error_Box(this, w.error);
        return;
    }
    unread_.Written(path);
    accept();
}

void TGrid_Editor::Btn_CancelClick()
{
    reject();
}

void TGrid_Editor::Btn_DelRowClick()
{
    Ensure_Built();
    const int row = sga->Current_Row();
    // Rows are counted from 1, as in Delete_Grid_Row; below 1 the click does nothing.
    if (row < 1)
        return;
    const QString prompt = Text_Or(config_.delete_prompt_text) + QString::number(row) + Text_Or(config_.delete_prompt_tail_text);
    if (Question_Box(this, prompt))
        Delete_Row(row);
}

void TGrid_Editor::Btn_InsRowClick()
{
    Ensure_Built();
    const int row = sga->Current_Row();
    if (row >= 1)
        Insert_Row(row);
}

void TGrid_Editor::Delete_Row(int num_row)
{
    Ensure_Built();
    Grid_Rows rows = sga->Rows();
    Delete_Grid_Row(rows, num_row);
    sga->Set_Rows(rows);
}

void TGrid_Editor::Insert_Row(int num_row)
{
    Ensure_Built();
    Grid_Rows rows = sga->Rows();
    // Rows from num_row down move one place, so the last row's contents are pushed out of the
    // grid.
    Insert_Grid_Row(rows, num_row);
    sga->Set_Rows(rows);
}
