#pragma once
// The SDO-client and node-guarding dialogs of Vendra projects. FDefine_Client_SDO holds the
// five J1939 frames that carry the SDO client's requests and answers (CANopen_Define_Client_SDO
// .xml); FDefine_NodeGuard holds the table of the guarded CANopen nodes (CANopen_Define_
// NodeGuard.xml) and the five J1939 frames that carry their state (CANopen_Define_NG_J1939_
// Frames.xml). Both load at every show, validate on OK (first failure in an error box) and
// rewrite their files whole; Cancel writes nothing. Their roots are found by name.

#include "editors/canopen/canopen_tables.h"
#include "editors/common/plexar_grid.h"
#include "editors/core/canopen_frames.h"
#include "shell/widgets/plexar_form.h"

#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;

// The controls of one frame line; Priority is null where the frame has no priority list.
struct Frame_Line_Controls {
    QComboBox* Priority = nullptr;
    QComboBox* Data_Page = nullptr;
    QLineEdit* PGN = nullptr;
    QLineEdit* SA = nullptr;
    QLineEdit* Mnemonic = nullptr;

    void Show(const CANopen_J1939_Frame& frame) const;
    CANopen_J1939_Frame Value() const;
};

// The controls of both dialogs are built at their first show, or before it by the first public
// call that needs them; until then the control pointers are null.
class TFDefine_Client_SDO : public TPlexarDialog {
    Q_OBJECT
public:
    explicit TFDefine_Client_SDO(QWidget* parent = nullptr);

    void Set_Lang() override;
    // Loads the frames from SDO_Client_File (defaults where a frame cannot be read).
    void FormShow() override;
    // Checks the five frames; shows the first failure and returns false.
    bool Controlla_Dati();
    void Btn_OKClick();
    void Btn_CancelClick() { reject(); }

    // The five frames as the controls hold them.
    QList<CANopen_J1939_Frame> Frames() const;

    QLabel* L_Title_Row_Req_Read = nullptr;
    QLabel* L_Title_Row_Res_Read = nullptr;
    QLabel* L_Title_Row_Req_Write1 = nullptr;
    QLabel* L_Title_Row_Req_Write2 = nullptr;
    QLabel* L_Title_Row_Res_Write = nullptr;
    QLabel* L_Title_Col_Pri = nullptr;
    QLabel* L_Title_Col_DP = nullptr;
    QLabel* L_Title_Col_PGN = nullptr;
    QLabel* L_Title_Col_SA = nullptr;
    QLabel* L_Title_Col_Mnemonic = nullptr;

    QComboBox* CB_DP_Req_Read = nullptr;
    QLineEdit* E_PGN_Req_Read = nullptr;
    QLineEdit* E_SA_Req_Read = nullptr;
    QLineEdit* E_Mnemonic_Req_Read = nullptr;
    QComboBox* CB_Pri_Res_Read = nullptr;
    QComboBox* CB_DP_Res_Read = nullptr;
    QLineEdit* E_PGN_Res_Read = nullptr;
    QLineEdit* E_SA_Res_Read = nullptr;
    QLineEdit* E_Mnemonic_Res_Read = nullptr;
    QComboBox* CB_DP_Req_Write1 = nullptr;
    QLineEdit* E_PGN_Req_Write1 = nullptr;
    QLineEdit* E_SA_Req_Write1 = nullptr;
    QLineEdit* E_Mnemonic_Req_Write1 = nullptr;
    QComboBox* CB_DP_Req_Write2 = nullptr;
    QLineEdit* E_PGN_Req_Write2 = nullptr;
    QLineEdit* E_SA_Req_Write2 = nullptr;
    QLineEdit* E_Mnemonic_Req_Write2 = nullptr;
    QComboBox* CB_Pri_Res_Write = nullptr;
    QComboBox* CB_DP_Res_Write = nullptr;
    QLineEdit* E_PGN_Res_Write = nullptr;
    QLineEdit* E_SA_Res_Write = nullptr;
    QLineEdit* E_Mnemonic_Res_Write = nullptr;

    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    Frame_Line_Controls Line[Five_Frame_Count];

protected:
    void Build_Controls() override;

private:
    static constexpr int Width = 784;
    static constexpr int Height = 278;

    Five_Frames_Layout Layout;
    QString Desc_Text;
};

class TFDefine_NodeGuard : public TPlexarDialog {
    Q_OBJECT
public:
    explicit TFDefine_NodeGuard(QWidget* parent = nullptr);

    void Set_Lang() override;
    // Clears the node table and loads it from NodeGuard_File, then the five frames from
    // NodeGuard_J1939_File.
    void FormShow() override;
    // The node rows first, then the five frames; shows the first failure and returns false.
    bool Controlla_Dati();
    // Writes the node file, then the frame file.
    void Btn_OKClick();
    void Btn_CancelClick() { reject(); }

    QList<CANopen_J1939_Frame> Frames() const;
    const Grid_Table& Table() const { return Nodes; }

    QLabel* L_NG_J1939_Title1 = nullptr;
    QLabel* L_NG_J1939_Title2 = nullptr;
    QLabel* L_NG_J1939_Pri = nullptr;
    QLabel* L_NG_J1939_DP = nullptr;
    QLabel* L_NG_J1939_PGN = nullptr;
    QLabel* L_NG_J1939_SA = nullptr;
    QLabel* L_NG_J1939_Mnemonic = nullptr;
    TPlexarGrid* sga = nullptr;

    QComboBox* CB_NG_J1939_Pri[Five_Frame_Count] = {};
    QComboBox* CB_NG_J1939_DP[Five_Frame_Count] = {};
    QLineEdit* E_NG_J1939_PGN[Five_Frame_Count] = {};
    QLineEdit* E_NG_J1939_SA[Five_Frame_Count] = {};
    QLineEdit* E_NG_J1939_Mnemonic[Five_Frame_Count] = {};

    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    Frame_Line_Controls Line[Five_Frame_Count];

protected:
    void Build_Controls() override;

private:
    static constexpr int Width = 635;
    static constexpr int Height = 495;

    Grid_Table Nodes;
    Five_Frames_Layout Layout;
    QString Desc_Text;
};
