/*
 * Grid editors for Modbus RTU master requests whose rows each carry a register/status map. The Map
 * button and a double click on the map cell both lead to Set_Map, but only for a row whose Slave
 * ID is not blank. Set_Map copies that row's Slave ID, Type, Address, NPoint and map cells into
 * the shared map dialog and shows it; on OK it writes the dialog's map text back into the row. The
 * read flag picks both the dialog's Show_Type and the map column, and the two subclasses differ
 * only in configuration, flag and object names.
 */
#include "editors/modbus_rtu/modbus_rtu_editors.h"

#include "editors/core/modbus_requests.h"
#include "ground/text_number.h"
#include "editors/modbus_rtu/conf_regs_kalvo.h"
#include "state/UComon.h"
#include "forms/dialog_registry.h"

// Slave ID, Type, Address and NPoint are columns 1..4 of both tables.
static_assert(int(RTUR_COL_SLAVE) == int(RTUW_COL_SLAVE) && int(RTUR_COL_TYPE) == int(RTUW_COL_TYPE) && int(RTUR_COL_ADDRESS) == int(RTUW_COL_ADDRESS)
              && int(RTUR_COL_NPOINT) == int(RTUW_COL_NPOINT));

TKalvo_Request_Editor::TKalvo_Request_Editor(Grid_Editor_Config config, bool read, QWidget* parent)
    : TGrid_Editor(std::move(config), parent)
    , read_(read)
    , map_col_(read ? Col(RTUR_COL_MAP) : Col(RTUW_COL_MAP))
{
    // The handler reports whether the click opened the map dialog.
    config_.double_click = [this](TGrid_Editor&, int row, int col) { return Map_Double_Click(row, col); };
}

void TKalvo_Request_Editor::Build_Controls()
{
    // The base builds sga, P_Button and Btn_InsRow, which the lines below use.
    TGrid_Editor::Build_Controls();
    Btn_RegMap = new QPushButton(QStringLiteral("Map"), P_Button);
    Btn_RegMap->setObjectName(QStringLiteral("Btn_RegMap"));
    // After Delete Row and Insert Row.
    const QRect ins = Btn_InsRow->geometry();
    // Map gets the same size as Insert Row, 8 pixels to its right: an Insert Row at left 100 with
    // width 80 ends at 179, so Map starts at 188.
    Btn_RegMap->setGeometry(ins.right() + 1 + 8, ins.top(), ins.width(), ins.height());
    connect(Btn_RegMap, &QPushButton::clicked, this, &TKalvo_Request_Editor::Btn_RegMapClick);
    Order_Buttons();
}

int TKalvo_Request_Editor::Check_Map(const QString& str_map, int NumPoint, int TypePoint)
{
    return ::Check_Map(str_map, NumPoint, TypePoint);
}

void TKalvo_Request_Editor::Set_Map(int Index_Row)
{
    // Builds the controls when this is called before the first show, so that sga exists below.
    Ensure_Built();
    auto* map = qobject_cast<TFConf_Regs_Kalvo*>(Dialog(Dialog_Id::FConf_Regs_Kalvo));
    // Data rows are numbered from 1, so row 0 and rows past Data_Rows are ignored.
    if (!map || Index_Row < 1 || Index_Row > sga->Data_Rows())
        return;
    // The read column constants index the write table too, by the static_assert above.
    const int type_col = Col(RTUR_COL_TYPE);
    map->Show_Type = read_ ? 1 : 0;
    map->STR_SlaveID = sga->Cell(Col(RTUR_COL_SLAVE), Index_Row);
    map->STR_Type = sga->Cell(type_col, Index_Row);
    map->STR_Address = sga->Cell(Col(RTUR_COL_ADDRESS), Index_Row);
    map->STR_NPoint = sga->Cell(Col(RTUR_COL_NPOINT), Index_Row);
    map->STR_Conf_Points = sga->Cell(map_col_, Index_Row);
    // On Cancel the map cell keeps its text.
    if (Show_Dialog(Dialog_Id::FConf_Regs_Kalvo) != QDialog::Accepted)
        return;
    // Nothing is checked here: the map is validated on OK of this dialog.
    sga->Set_Cell(map_col_, Index_Row, map->Map_Text());
}

void TKalvo_Request_Editor::Btn_RegMapClick()
{
    Ensure_Built();
    const int row = sga->Current_Row();
    // Trim makes a Slave ID of only spaces count as blank.
    if (row >= 1 && !Trim(sga->Cell(Col(RTUR_COL_SLAVE), row)).isEmpty())
        Set_Map(row);
}

bool TKalvo_Request_Editor::Map_Double_Click(int row, int col)
{
    Ensure_Built();
    if (row < 1 || col != map_col_ || Trim(sga->Cell(Col(RTUR_COL_SLAVE), row)).isEmpty())
        return false;
    Set_Map(row);
    return true;
}

// The read configuration ignores the model.
TFModbusReadReq_Kalvo::TFModbusReadReq_Kalvo(QWidget* parent)
    : TKalvo_Request_Editor(Kalvo_Read_Request_Config(Device_Model), true, parent)
{
    setObjectName(QStringLiteral("FModbusReadReq_Kalvo"));
}

void TFModbusReadReq_Kalvo::Build_Controls()
{
    TKalvo_Request_Editor::Build_Controls();
    sga->setObjectName(QStringLiteral("ACG_Modbus_Read"));
}

TFModbusWriteReq_Kalvo::TFModbusWriteReq_Kalvo(QWidget* parent)
    : TKalvo_Request_Editor(Kalvo_Write_Request_Config(Device_Model), false, parent)
{
    setObjectName(QStringLiteral("FModbusWriteReq_Kalvo"));
}

void TFModbusWriteReq_Kalvo::Build_Controls()
{
    TKalvo_Request_Editor::Build_Controls();
    sga->setObjectName(QStringLiteral("ACG_Modbus_Write"));
}
