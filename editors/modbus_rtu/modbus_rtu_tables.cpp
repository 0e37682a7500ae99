/*
 * Builds the grid editor configurations of the Modbus RTU read and write request tables. Each one
 * starts from Editor_Config with the file path, 480 rows, Slave ID as key column, the texts and
 * the window width. It then binds its columns to the schema's attributes through Use_Schema and
 * lists the per-row rules. In both tables the NPoint limit and the map check depend on whether the
 * row's Type is a register or a status kind, and one lambda per table, shared by both rules,
 * decides this.
 */
#include "editors/modbus_rtu/modbus_rtu_tables.h"

#include "editors/common/grid_editor_texts.h"
#include "editors/core/modbus_requests.h"
#include "project/schema/project_schema.h"
#include "state/UComon.h"
#include "state/ULanguage.h"

namespace {

Grid_Column Map_Col(const QString& attribute, Text_Id header)
{
    Grid_Column c = Text_Col(attribute, header, 180);
    // A row loaded without a map value gets an empty map cell.
    c.load_default = QString();
    return c;
}

// The map must be valid for the row's points; a failure shows the bare result code in a plain
// box (neither row nor rule named).
Grid_Rule Map_Rule(int map_col, int npoint_col, std::function<bool(const Grid_Row_View&)> register_type)
{
    // The columns and the type lambda are captured by value. Example: NPoint 3 with a register
    // type calls Check_Map(map, 3, 1); a map of only two groups returns 4, and the box shows just
    // "4".
    return [=](const Grid_Row_View& r, Grid_Check_State&) -> std::optional<Rule_Failure> {
        const int code = Check_Map(r.Cell(map_col), r.Int(npoint_col), register_type(r) ? 1 : 0);
        if (code != 1)
            return Rule_Failure{QString::number(code), false, Failure_Box::Plain};
        return std::nullopt;
    };
}

} // namespace

Grid_Editor_Config Kalvo_Read_Request_Config(int model)
{
    (void)model;
    Grid_Editor_Config cfg = Editor_Config([] { return Project_Path(Project_File::Modbus_Read_Req); }, 480, Col(RTUR_COL_SLAVE),
                                           {.caption = T_Modbus_Read_276, .desc = T_Modbus_Read_Requests, .number_header = T_Number_278, .ok = T_OK_288, .cancel = T_Cancel_289, .del_row = T_Delete_Row_290, .ins_row = T_Insert_Row_377, .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_291, .row_prefix = T_Error_Row_293, .delete_prompt_tail = T_Question_Mark_292}, 750);
    cfg.table.end = Table_End::Skip_Blank_Key;
    const auto a = Use_Schema<Modbus_RTU_Read_Column>(cfg.table, Modbus_RTU_Table_Schema(Modbus_RTU_Table::Read_Request)); // the same root name as the write file
    cfg.table.columns = {
        Text_Col(a(RTUR_COL_SLAVE), T_Slave_ID_279, 60),
        List_Col(a(RTUR_COL_TYPE), T_Type_280, {"Coil Status", "Input Status", "Holding Register", "Input Register"}, 115),
        Text_Col(a(RTUR_COL_ADDRESS), T_Address_281, 60),
        Text_Col(a(RTUR_COL_NPOINT), T_NPoint_282, 55),
        Text_Col(a(RTUR_COL_POLL), T_Poll_Time_283, 65),
        Text_Col(a(RTUR_COL_MAX_ERROR), T_Max_Error_284, 65),
        Map_Col(a(RTUR_COL_MAP), T_Registers_Status_Map_710),
        Text_Col(a(RTUR_COL_MNEMONIC), T_Mnemonic_287),
    };
    // Rows whose Type is not a status type count as register rows and are checked with TypePoint
    // 1.
    auto registers = [](const Grid_Row_View& r) { return !Is_Status_Type(r.Cell(Col(RTUR_COL_TYPE))); };
    // NPoint is 1..125 for register rows and 1..2000 for status rows; 2000, the widest bound, is
    // passed besides the lambda. Example: Holding Register with 200 points fails, while Coil
    // Status with 200 passes. Poll time must be at least 1 here, unlike the write table.
    cfg.table.rules = {
        Range_Rule(Col(RTUR_COL_SLAVE), 1, 247, T_Slave_ID_Must_Be_Between_1_And_247_294),
        Empty_Rule(Col(RTUR_COL_TYPE), T_Type_Must_Be_Coil_Status_Or_Input_Status_Or_Holding, false),
        Range_Rule(Col(RTUR_COL_ADDRESS), 0, 65535, T_Address_Must_Be_Between_0_And_65535_296),
        Bound_Rule(Col(RTUR_COL_NPOINT), 1, [registers](const Grid_Row_View& r) { return registers(r) ? 125 : 2000; }, 2000, T_NPoint_Must_Be_Between_1_And_297),
        Range_Rule(Col(RTUR_COL_POLL), 1, 100000000, T_Poll_Time_Must_Be_Between_1_And_100000000),
        Range_Rule(Col(RTUR_COL_MAX_ERROR), 0, 100000000, T_Max_Error_Must_Be_Between_0_And_100000000_299),
        Map_Rule(Col(RTUR_COL_MAP), Col(RTUR_COL_NPOINT), registers),
    };
    return cfg;
}

Grid_Editor_Config Kalvo_Write_Request_Config(int model)
{
    // Same layout as the read table but 880 wide; On Change and On CMD add two check columns.
    Grid_Editor_Config cfg = Editor_Config([] { return Project_Path(Project_File::Modbus_Write_Req); }, 480, Col(RTUW_COL_SLAVE),
                                           {.caption = T_Modbus_Write_249, .desc = T_Modbus_Write_Requests, .number_header = T_Number_251, .ok = T_OK_262, .cancel = T_Cancel_263, .del_row = T_Delete_Row_264, .ins_row = T_Insert_Row_378, .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_265, .row_prefix = T_Error_Row_267, .delete_prompt_tail = T_Question_Mark_266}, 880);
    cfg.table.end = Table_End::Skip_Blank_Key;
    const auto a = Use_Schema<Modbus_RTU_Write_Column>(cfg.table, Modbus_RTU_Table_Schema(Modbus_RTU_Table::Write_Request));
    Grid_Column on_cmd = Check_Col(a(RTUW_COL_ON_CMD), T_On_CMD, 60);
    on_cmd.load_default = QStringLiteral("N");
    // On CMD loads as N when absent and is hidden for any model but MODEL_KALVO.
    on_cmd.hidden = model != MODEL_KALVO;
    cfg.table.columns = {
        Text_Col(a(RTUW_COL_SLAVE), T_Slave_ID_252, 60),
        List_Col(a(RTUW_COL_TYPE), T_Type_253, {"Coil Status", "Holding Register"}, 115),
        Text_Col(a(RTUW_COL_ADDRESS), T_Address_254, 60),
        Text_Col(a(RTUW_COL_NPOINT), T_NPoint_255, 55),
        Text_Col(a(RTUW_COL_POLL), T_Poll_Time_256, 65),
        Check_Col(a(RTUW_COL_ON_CHANGE), T_On_Change, 70),
        on_cmd,
        Text_Col(a(RTUW_COL_MAX_ERROR), T_Max_Error_258, 65),
        Map_Col(a(RTUW_COL_MAP), T_Registers_Status_Map_709),
        Text_Col(a(RTUW_COL_MNEMONIC), T_Mnemonic_261),
    };
    // Only Coil Status rows count as status rows; any other Type is checked as registers.
    auto registers = [](const Grid_Row_View& r) { return !Is_Coil_Status(r.Cell(Col(RTUW_COL_TYPE))); };
    // Write limits are 1..123 registers or 1..1968 coils, and a poll time of 0 is allowed.
    cfg.table.rules = {
        Range_Rule(Col(RTUW_COL_SLAVE), 1, 247, T_Slave_ID_Must_Be_Between_1_And_247_268),
        Empty_Rule(Col(RTUW_COL_TYPE), T_Type_Must_Be_Coil_Status_Or_Holding_Register, false),
        Range_Rule(Col(RTUW_COL_ADDRESS), 0, 65535, T_Address_Must_Be_Between_0_And_65535_270),
        Bound_Rule(Col(RTUW_COL_NPOINT), 1, [registers](const Grid_Row_View& r) { return registers(r) ? 123 : 1968; }, 1968, T_NPoint_Must_Be_Between_1_And_271),
        Range_Rule(Col(RTUW_COL_POLL), 0, 100000000, T_Poll_Time_Must_Be_Between_0_And_100000000),
        Range_Rule(Col(RTUW_COL_MAX_ERROR), 0, 100000000, T_Max_Error_Must_Be_Between_0_And_100000000_273),
        Map_Rule(Col(RTUW_COL_MAP), Col(RTUW_COL_NPOINT), registers),
    };
    return cfg;
}
