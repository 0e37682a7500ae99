#pragma once
// The Modbus RTU master request tables (Kalvo): read and write requests, each row a block of
// points of one slave with its register/status map text. Files, roots, attributes in column
// order, sizes, texts and the validation rules, as grid editor configurations. Rows whose
// Slave ID is blank are left out, not an end of the table.

#include "editors/common/grid_editor_config.h"

enum Kalvo_Read_Col {
    KR_SLAVE = 1, KR_TYPE, KR_ADDRESS, KR_NPOINT, KR_POLL, KR_MAXERR, KR_MAP, KR_MNEMONIC
};
enum Kalvo_Write_Col {
    KW_SLAVE = 1, KW_TYPE, KW_ADDRESS, KW_NPOINT, KW_POLL, KW_ONCHANGE, KW_ONCMD, KW_MAXERR, KW_MAP,
    KW_MNEMONIC
};

// TFModbusReadReq_Kalvo: Project_File::Modbus_Read_Req, root "ModbusWriteRequest", 480 rows.
Grid_Editor_Config Kalvo_Read_Request_Config(int model);
// TFModbusWriteReq_Kalvo: Project_File::Modbus_Write_Req, root "ModbusWriteRequest", 480 rows; the On CMD
// column is shown only for Kalvo.
Grid_Editor_Config Kalvo_Write_Request_Config(int model);
