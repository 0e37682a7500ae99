#pragma once
// The Modbus RTU master request tables (Kalvo): read and write requests, each row a block of
// points of one slave with its register/status map text. Files, roots, attributes in column
// order, sizes, texts and the validation rules, as grid editor configurations. Rows whose
// Slave ID is blank are left out, not an end of the table.

#include "editors/common/grid_editor_config.h"

// The columns are those of the schema (Modbus_RTU_Read_Column, Modbus_RTU_Write_Column); data
// column Col(c) holds column c.

// TFModbusReadReq_Kalvo: Project_File::Modbus_Read_Req, root "ModbusWriteRequest", 480 rows.
Grid_Editor_Config Kalvo_Read_Request_Config(int model);
// TFModbusWriteReq_Kalvo: Project_File::Modbus_Write_Req, root "ModbusWriteRequest", 480 rows; the On CMD
// column is shown only for Kalvo.
Grid_Editor_Config Kalvo_Write_Request_Config(int model);
