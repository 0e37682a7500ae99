#pragma once
// The Modbus TCP master tables (Daskel): write requests, read requests, DM1 read requests and
// the DM1 alarm table - files, roots, attributes in column order, row limits, sizes, texts and
// the validation rules. The dialogs are these configurations of the grid editor; tests validate
// rows through them without widgets. Rows whose key cell is blank are left out, not an end.

#include "editors/common/grid_editor_config.h"

#include <functional>

// Columns of the write request table (data columns, 1-based).
enum Modbus_Write_Col {
    MW_IP = 1, MW_PORT, MW_SLAVE, MW_TYPE, MW_ADDRESS, MW_NPOINT, MW_POLL, MW_ONCHANGE, MW_MAXERR,
    MW_POSITION, MW_STARTBIT, MW_SWAP, MW_MNEMONIC
};
// Columns of the read and DM1 read request tables.
enum Modbus_Read_Col {
    MR_IP = 1, MR_PORT, MR_SLAVE, MR_TYPE, MR_ADDRESS, MR_NPOINT, MR_POLL, MR_MAXERR, MR_POSITION,
    MR_STARTBIT, MR_SWAP, MR_MNEMONIC
};
// Columns of the DM1 alarm table.
enum DM1_Alarm_Col {
    DM_POSITION = 1, DM_BIT, DM_SNP, DM_FMI, DM_CM, DM_VER_CM, DM_MIL, DM_RSL, DM_AWL, DM_PL,
    DM_FMIL, DM_FRSL, DM_FAWL, DM_FPL, DM_MNEMONIC
};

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
