#pragma once
// The Modbus RTU master request editors (Kalvo): grid editors whose rows each carry a
// register/status map; the Map button or a double click on the map cell edits it in the map
// dialog (TFConf_Regs_Kalvo, the registered FConf_Regs_Kalvo).

#include "editors/common/grid_editor.h"
#include "editors/modbus_rtu/modbus_rtu_tables.h"

#include <QPushButton>

class TKalvo_Request_Editor : public TGrid_Editor {
    Q_OBJECT
public:
    // 1 valid, 2 malformed, 3 a value out of range, 4 group count differs from NumPoint.
    static int Check_Map(const QString& str_map, int NumPoint, int TypePoint);

    // Edits the map of grid row Index_Row in the map dialog; on OK replaces the row's map cell.
    void Set_Map(int Index_Row);
    // The Map button: Set_Map for the current data row when its Slave ID is not blank.
    void Btn_RegMapClick();

    // Null until the controls are built.
    QPushButton* Btn_RegMap = nullptr;

protected:
    TKalvo_Request_Editor(Grid_Editor_Config config, bool read, QWidget* parent);
    // The grid editor's controls and the Map button.
    void Build_Controls() override;
    // Double click on a cell: the map cell of a row with a Slave ID opens the map dialog.
    bool Map_Double_Click(int row, int col);

private:
    bool read_;
    int map_col_;
};

class TFModbusReadReq_Kalvo : public TKalvo_Request_Editor {
    Q_OBJECT
public:
    explicit TFModbusReadReq_Kalvo(QWidget* parent = nullptr);
    bool ACG_Modbus_ReadDblClickCell(int ARow, int ACol) { return Map_Double_Click(ARow, ACol); }

protected:
    void Build_Controls() override;
};

class TFModbusWriteReq_Kalvo : public TKalvo_Request_Editor {
    Q_OBJECT
public:
    explicit TFModbusWriteReq_Kalvo(QWidget* parent = nullptr);
    bool ACG_Modbus_WriteDblClickCell(int ARow, int ACol) { return Map_Double_Click(ARow, ACol); }

protected:
    void Build_Controls() override;
};
