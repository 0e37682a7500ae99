#pragma once
// The Modbus TCP master tables (Daskel): write requests, read requests, DM1 read requests and
// the DM1 alarm table - files, roots, attributes in column order, row limits, sizes, texts and
// the validation rules. The dialogs are these configurations of the grid editor; tests validate
// rows through them without widgets. Rows whose key cell is blank are left out, not an end.

#include "editors/common/grid_editor_config.h"

#include <functional>

// The columns are those of the schema (Modbus_TCP_Write_Column, Modbus_TCP_Read_Column,
// DM1_Alarm_Column); data column Col(c) holds column c.

// TFModbusWriteRequest: Project_File::Modbus_Write_Req, root "ModbusWriteRequest", 480 rows.
Grid_Editor_Config Modbus_Write_Request_Config();

// TFModbusReadRequest: Project_File::Modbus_Read_Req, root "ModbusReadRequest", 480 rows. positions()
// gives the number of data-area positions the Position column offers and accepts (2000, or
// 1900 while DM1 sending is on); the dialog recomputes it at every show.
Grid_Editor_Config Modbus_Read_Request_Config(std::function<int()> positions);

// TFModbusReadRequest_DM1_J1939: Project_File::Modbus_Read_Req_DM1, root "ModbusReadRequest_DM1",
// 100 rows, positions 0..99 of the DM1 area.
Grid_Editor_Config Modbus_Read_Request_DM1_Config();

// TFDefineDM1_J1939: Project_File::Define_Alarms_DM1, root "Define_Alarms_DM1", 100 rows.
Grid_Editor_Config Define_DM1_Config();
