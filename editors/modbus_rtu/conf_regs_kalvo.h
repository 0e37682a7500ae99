#pragma once
// The register/status map dialog of the Modbus RTU master requests: one grid row per Modbus
// point of a request row, each naming the J1939 frame bytes (global numbers across all frames of
// the frame table) that a register's high and low byte, or a status point's byte and bit, go to
// or come from. Bytes are picked from the cell lists or imported from the frame and byte lists.
// The caller fills the STR_ fields and Show_Type, shows the dialog and, on OK, reads the grid.

#include "editors/common/plexar_grid.h"
#include "editors/core/modbus_requests.h"
#include "forms/plexar_form.h"

#include <QComboBox>
#include <QList>
#include <QPushButton>
#include <QWidget>

class TFConf_Regs_Kalvo : public TPlexarDialog {
    Q_OBJECT
public:
    explicit TFConf_Regs_Kalvo(QWidget* parent = nullptr);

    // Fixed captions: those of the program's start, also when the controls are built later (a
    // language change reaches them at the next start).
    void Set_Lang() override;

    // The controls are built at the first show, or before it by the first public call that
    // needs them; until then the control pointers are null. The caller's fields below need no
    // controls.

    // Rebuilds the labels, frame lists and grid from the caller's fields (run by every show
    // by the program).
    void FormShow() override;
    // Puts the groups of STR_Conf_Points that decode into the grid rows.
    void Decode_String_Setting();
    void CB_Sel_FrameJ1939Change(int index);
    void Btn_ImportClick();
    // Selects the frame and byte of a cell's global byte number.
    void ACG_Modbus_RegsDblClickCell(int ARow, int ACol);

    // The grid's rows as map text ("[x,y]" per row).
    QString Map_Text() const;

    // Set by the caller before the show.
    int Show_Type = 1; // 1 read request (transmit frames), 0 write request (receive frames)
    QString STR_SlaveID;
    QString STR_Address;
    QString STR_Type;
    QString STR_NPoint;
    QString STR_Conf_Points;

    // Set by the dialog.
    int Type_Points = 1; // 1 register type, 0 status type
    int NB = 0;          // number of points
    int Num_MAX_Byte = 0; // total byte count of all frames
    QList<TFrame_J1939> Def_J1939;

    // The most rows the grid shows (the largest point count any request type allows).
    static constexpr int Max_Points = 2000;

    QWidget* P_Points = nullptr;
    QLabel* L_Slave_ID = nullptr;
    QLabel* L_Address = nullptr;
    QLabel* L_Type = nullptr;
    QLabel* L_NPoint = nullptr;
    TPlexarGrid* ACG_Modbus_Regs = nullptr;
    QWidget* P_Compile = nullptr;
    QLabel* L_J1939Frame = nullptr;
    QComboBox* CB_Sel_FrameJ1939 = nullptr;
    QLabel* L_SelByte = nullptr;
    QComboBox* CB_Available_Byte = nullptr;
    QPushButton* Btn_Import = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void Build_Controls() override;

private:
    void Fill_Bytes(int frame);
    void Set_Type_Texts();
    QString desc_;
};
