#pragma once
// The SDO-client and node-guarding dialogs of Vendra projects. FDefine_Client_SDO holds the
// five J1939 frames that carry the SDO client's requests and answers (CANopen_Define_Client_SDO
// .xml); FDefine_NodeGuard holds the table of the guarded CANopen nodes (CANopen_Define_
// NodeGuard.xml) and the five J1939 frames that carry their state (CANopen_Define_NG_J1939_
// Frames.xml). Both load at every show, validate on OK (first failure in an error box) and
// rewrite their files whole; Cancel writes nothing. Their roots are found by name.

#include "editors/canopen/canopen_tables.h"
#include "editors/common/plexar_grid.h"
#include "editors/common/unread_files.h"
#include "editors/core/canopen_frames.h"
#include "forms/plexar_form.h"

#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;

// Where the five frame lines of a dialog stand and what their controls are called. The
// columns are priority, data page, PGN, source address and mnemonic; the control of frame k in
// a column is named by the column's prefix followed by line_names[k].
struct Five_Frames_Place {
    const char* column_titles[5];
    const char* control_prefixes[5];
    const char* line_names[Five_Frame_Count];
    const char* row_title_prefix = nullptr; // a title before each line, named prefix + line name
    int row_title_x = 0;
    int column_x[5];
    int list_w, pgn_w, sa_w, mn_w;
    int titles_y, first_y, step;
};

// The five J1939 frames of the SDO-client and node-guarding dialogs: the column titles and one
// line of controls per frame (the priority list only where the frame has one), with the frames'
// load, check and save. The controls are children of the dialog; until Build they are null.
class Five_Frames_Panel {
public:
    explicit Five_Frames_Panel(Five_Frames_Layout layout);

    void Build(QWidget* dialog, const Five_Frames_Place& place);
    // Names every field by its column's title and its frame (after the titles' texts change).
    void Name_Fields();
    // Shows the frames of the file (defaults where a frame cannot be read); unread remembers
    // what the file held for OK, and notes a file that cannot be read, whose error box follows
    // once the show has finished.
    void Load(QWidget* dialog, const QString& path, Unread_Files& unread);
    // The five frames as the controls hold them.
    QList<CANopen_J1939_Frame> Frames() const;
    // The text of the first failure: the frames' checks, then what the file cannot hold; empty
    // when all pass.
    QString Check_Text() const;
    Table_File_Write_Result Save(const QString& path) const;

    using Lists = QComboBox* [Five_Frame_Count];
    using Edits = QLineEdit* [Five_Frame_Count];
    using Labels = QLabel* [Five_Frame_Count];

    Labels Column_Title = {}; // priority, data page, PGN, source address, mnemonic
    Labels Row_Title = {};
    Lists Priority = {};
    Lists Data_Page = {};
    Edits PGN = {};
    Edits SA = {};
    Edits Mnemonic = {};

private:
    Five_Frames_Layout Layout;
};

// The controls of both dialogs are built at their first show, or before it by the first public
// call that needs them; until then the control pointers are null. The named controls are those
// of the dialog's frame panel.
class TFDefine_Client_SDO : public TPlexarDialog {
    Q_OBJECT
    Five_Frames_Panel Panel; // first: the control names below refer into it

public:
    explicit TFDefine_Client_SDO(QWidget* parent = nullptr);

    void Set_Lang() override;
    // Loads the frames from Project_File::SDO_Client (defaults where a frame cannot be read).
    void FormShow() override;
    // Checks the five frames; shows the first failure and returns false.
    bool Controlla_Dati();
    void Btn_OKClick();
    void Btn_CancelClick() { reject(); }

    // The five frames as the controls hold them.
    QList<CANopen_J1939_Frame> Frames() const;

    QLabel*& L_Title_Row_Req_Read = Panel.Row_Title[0];
    QLabel*& L_Title_Row_Res_Read = Panel.Row_Title[1];
    QLabel*& L_Title_Row_Req_Write1 = Panel.Row_Title[2];
    QLabel*& L_Title_Row_Req_Write2 = Panel.Row_Title[3];
    QLabel*& L_Title_Row_Res_Write = Panel.Row_Title[4];
    QLabel*& L_Title_Col_Pri = Panel.Column_Title[0];
    QLabel*& L_Title_Col_DP = Panel.Column_Title[1];
    QLabel*& L_Title_Col_PGN = Panel.Column_Title[2];
    QLabel*& L_Title_Col_SA = Panel.Column_Title[3];
    QLabel*& L_Title_Col_Mnemonic = Panel.Column_Title[4];

    QComboBox*& CB_DP_Req_Read = Panel.Data_Page[0];
    QLineEdit*& E_PGN_Req_Read = Panel.PGN[0];
    QLineEdit*& E_SA_Req_Read = Panel.SA[0];
    QLineEdit*& E_Mnemonic_Req_Read = Panel.Mnemonic[0];
    QComboBox*& CB_Pri_Res_Read = Panel.Priority[1];
    QComboBox*& CB_DP_Res_Read = Panel.Data_Page[1];
    QLineEdit*& E_PGN_Res_Read = Panel.PGN[1];
    QLineEdit*& E_SA_Res_Read = Panel.SA[1];
    QLineEdit*& E_Mnemonic_Res_Read = Panel.Mnemonic[1];
    QComboBox*& CB_DP_Req_Write1 = Panel.Data_Page[2];
    QLineEdit*& E_PGN_Req_Write1 = Panel.PGN[2];
    QLineEdit*& E_SA_Req_Write1 = Panel.SA[2];
    QLineEdit*& E_Mnemonic_Req_Write1 = Panel.Mnemonic[2];
    QComboBox*& CB_DP_Req_Write2 = Panel.Data_Page[3];
    QLineEdit*& E_PGN_Req_Write2 = Panel.PGN[3];
    QLineEdit*& E_SA_Req_Write2 = Panel.SA[3];
    QLineEdit*& E_Mnemonic_Req_Write2 = Panel.Mnemonic[3];
    QComboBox*& CB_Pri_Res_Write = Panel.Priority[4];
    QComboBox*& CB_DP_Res_Write = Panel.Data_Page[4];
    QLineEdit*& E_PGN_Res_Write = Panel.PGN[4];
    QLineEdit*& E_SA_Res_Write = Panel.SA[4];
    QLineEdit*& E_Mnemonic_Res_Write = Panel.Mnemonic[4];

    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void Build_Controls() override;

private:
    static constexpr int Width = 784;
    static constexpr int Height = 278;

    QString Desc_Text;
    Unread_Files Unread; // the frame file, when the last show could not read it
};

class TFDefine_NodeGuard : public TPlexarDialog {
    Q_OBJECT
    Five_Frames_Panel Panel; // first: the control names below refer into it

public:
    explicit TFDefine_NodeGuard(QWidget* parent = nullptr);

    void Set_Lang() override;
    // Clears the node table and loads it from Project_File::NodeGuard, then the five frames from
    // Project_File::NodeGuard_J1939.
    void FormShow() override;
    // The node rows first, then the five frames; shows the first failure and returns false.
    bool Controlla_Dati();
    // Writes the node file, then the frame file; first asks for each of them that the show
    // could not read whether to replace it.
    void Btn_OKClick();
    void Btn_CancelClick() { reject(); }

    QList<CANopen_J1939_Frame> Frames() const;
    const Grid_Table& Table() const { return Nodes; }

    QLabel* L_NG_J1939_Title1 = nullptr;
    QLabel* L_NG_J1939_Title2 = nullptr;
    QLabel*& L_NG_J1939_Pri = Panel.Column_Title[0];
    QLabel*& L_NG_J1939_DP = Panel.Column_Title[1];
    QLabel*& L_NG_J1939_PGN = Panel.Column_Title[2];
    QLabel*& L_NG_J1939_SA = Panel.Column_Title[3];
    QLabel*& L_NG_J1939_Mnemonic = Panel.Column_Title[4];
    TPlexarGrid* sga = nullptr;

    Five_Frames_Panel::Lists& CB_NG_J1939_Pri = Panel.Priority;
    Five_Frames_Panel::Lists& CB_NG_J1939_DP = Panel.Data_Page;
    Five_Frames_Panel::Edits& E_NG_J1939_PGN = Panel.PGN;
    Five_Frames_Panel::Edits& E_NG_J1939_SA = Panel.SA;
    Five_Frames_Panel::Edits& E_NG_J1939_Mnemonic = Panel.Mnemonic;

    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void Build_Controls() override;

private:
    static constexpr int Width = 635;
    static constexpr int Height = 495;

    Grid_Table Nodes;
    QString Desc_Text;
    Unread_Files Unread; // the node file and the frame file that the last show could not read
};
