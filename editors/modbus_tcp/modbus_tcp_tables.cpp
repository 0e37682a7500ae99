/*
 * Builds the grid editor configurations of the Modbus TCP master tables: write requests, read
 * requests, DM1 read requests and the DM1 alarm definitions. The two read tables share Read_Base
 * and differ only in schema table, file, row count, width, texts and position count. The small
 * helpers build the column kinds and rules that repeat across tables. Every table skips rows with
 * a blank key column, which is the IP address for requests and Position for the alarm table.
 */
#include "editors/modbus_tcp/modbus_tcp_tables.h"

#include "editors/common/grid_editor_texts.h"
#include "editors/core/modbus_requests.h"
#include "project/schema/project_schema.h"
#include "state/UComon.h"
#include "state/ULanguage.h"

namespace {

Grid_Column Swap_Col(const QString& attribute, Text_Id header)
{
    // A 40-pixel check column that loads as N when the file has no value.
    Grid_Column c = Check_Col(attribute, header, 40);
    c.load_default = QStringLiteral("N");
    return c;
}

Grid_Rule IP_Rule(int col, Text_Id text)
{
    return Grid_Rule(
        [=](const Grid_Row_View& r, Grid_Check_State&) {
            // Check_IP_Address is true for an invalid address, which fails the row with the given
            // text.
            return Check_IP_Address(r.Cell(col)) ? std::optional(Text_Failure(text)) : Pass();
        },
        {Accepted_Value{col, 0, -1, QStringLiteral("255.255.255.255")}});
}

// "Type is not empty": any text passes.
Grid_Rule Type_Rule(int col, Text_Id text)
{
    return Empty_Rule(col, text, false);
}

// Position 0..count - 1, the failure text followed by the last position; widest_count is the
// largest count that the table can have.
Grid_Rule Position_Rule(int col, Text_Id text, std::function<int()> count, int widest_count)
{
    // The upper bound is taken from count at each check, so it follows a count that changes after
    // the configuration is built. Example: count 2000 allows positions 0..1999, and widest_count
    // 2000 gives the fixed bound 1999.
    return Bound_Rule(col, 0, [count = std::move(count)](const Grid_Row_View&) { return count() - 1; }, widest_count - 1, text);
}

// One list shared by the start bit columns and the DM1 bit column.
const QStringList Bits = Number_Items(0, 8);

// The Position list takes position_count once, when the columns are built; the read request editor
// replaces its items before each load.
QList<Grid_Column> Read_Columns(const Schema_Columns<Modbus_TCP_Read_Column>& a, int position_count)
{
    return {
        Text_Col(a(MBR_COL_IP), T_Slave_IP_Address, 108),
        Text_Col(a(MBR_COL_PORT), T_Port_325, 38),
        Text_Col(a(MBR_COL_SLAVE), T_Slave_ID_279, 55),
        List_Col(a(MBR_COL_TYPE), T_Type_280, {"Coil Status", "Input Status", "Holding Register", "Input Register"}, 100),
        Text_Col(a(MBR_COL_ADDRESS), T_Address_281, 55),
        Text_Col(a(MBR_COL_NPOINT), T_NPoint_282, 50),
        Text_Col(a(MBR_COL_POLL), T_Poll_Time_283, 60),
        Text_Col(a(MBR_COL_MAX_ERROR), T_Max_Error_284, 62),
        List_Col(a(MBR_COL_POSITION), T_Position_285, Number_Items(0, position_count), 55),
        List_Col(a(MBR_COL_START_BIT), T_Start_Bit_286, Bits, 55),
        Swap_Col(a(MBR_COL_SWAP), T_Swap_712),
        Text_Col(a(MBR_COL_MNEMONIC), T_Mnemonic_287),
    };
}

// The read request tables; caption and description are those of each table.
Grid_Editor_Config Read_Base(Modbus_TCP_Table table, QString (*file)(), int rows, int width, Text_Id caption, Text_Id desc, int position_count,
                             std::function<int()> positions)
{
    // The key column is the slave IP address, so rows with a blank IP are skipped.
    Grid_Editor_Config cfg = Editor_Config(file, rows, Col(MBR_COL_IP), {.caption = caption, .desc = desc, .number_header = T_Number_278, .ok = T_OK_288, .cancel = T_Cancel_289, .del_row = T_Delete_Row_290, .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_291, .row_prefix = T_Error_Row_293, .delete_prompt_tail = T_Question_Mark_292}, width);
    cfg.table.end = Table_End::Skip_Blank_Key;
    cfg.table.columns = Read_Columns(Use_Schema<Modbus_TCP_Read_Column>(cfg.table, Modbus_TCP_Table_Schema(table)), position_count);
    // NPoint allows 1..2000 for status types and 1..125 for registers. Position is bounded by the
    // positions function, with position_count as the widest. The start bit must be filled only for
    // status types; otherwise any value passes.
    cfg.table.rules = {
        IP_Rule(Col(MBR_COL_IP), T_Slave_IP_Address_Must_Be_A_Valid_TCP_IP_Address_319),
        Range_Rule(Col(MBR_COL_PORT), 1, 65535, T_Port_Must_Be_Between_0_And_65535),
        Range_Rule(Col(MBR_COL_SLAVE), 1, 247, T_Slave_ID_Must_Be_Between_1_And_247_294),
        Type_Rule(Col(MBR_COL_TYPE), T_Type_Must_Be_Coil_Status_Or_Input_Status_Or_Holding),
        Range_Rule(Col(MBR_COL_ADDRESS), 0, 65535, T_Address_Must_Be_Between_0_And_65535_296),
        Bound_Rule(Col(MBR_COL_NPOINT), 1, [](const Grid_Row_View& r) { return Is_Status_Type(r.Cell(Col(MBR_COL_TYPE))) ? 2000 : 125; }, 2000, T_NPoint_Must_Be_Between_1_And_297),
        Range_Rule(Col(MBR_COL_POLL), 1, 100000000, T_Poll_Time_Must_Be_Between_1_And_100000000),
        Range_Rule(Col(MBR_COL_MAX_ERROR), 0, 100000000, T_Max_Error_Must_Be_Between_0_And_100000000_299),
        Position_Rule(Col(MBR_COL_POSITION), T_Position_Must_Be_Between_0_And_300, std::move(positions), position_count),
        Rule_When([](const Grid_Row_View& r) { return Is_Status_Type(r.Cell(Col(MBR_COL_TYPE))); }, Empty_Rule(Col(MBR_COL_START_BIT), T_Bit_Must_Be_Between_0_And_7_301, false)),
    };
    return cfg;
}

} // namespace

Grid_Editor_Config Modbus_Write_Request_Config()
{
    // The write table has no shared base: it adds On Change, fixes its Position list at
    // NUM_DATA_BYTES_Daskel and its Position range at 0..4999, and is 884 wide.
    Grid_Editor_Config cfg = Editor_Config([] { return Project_Path(Project_File::Modbus_Write_Req); }, 480, Col(MBW_COL_IP),
                                           {.caption = T_Modbus_Write_249, .desc = T_Modbus_Write_Requests, .number_header = T_Number_251, .ok = T_OK_262, .cancel = T_Cancel_263, .del_row = T_Delete_Row_264, .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_265, .row_prefix = T_Error_Row_267, .delete_prompt_tail = T_Question_Mark_266}, 884);
    cfg.table.end = Table_End::Skip_Blank_Key;
    const auto a = Use_Schema<Modbus_TCP_Write_Column>(cfg.table, Modbus_TCP_Table_Schema(Modbus_TCP_Table::Write_Request));
    cfg.table.columns = {
        Text_Col(a(MBW_COL_IP), T_Slave_IP_Address, 108),
        Text_Col(a(MBW_COL_PORT), T_Port_325, 38),
        Text_Col(a(MBW_COL_SLAVE), T_Slave_ID_252, 55),
        List_Col(a(MBW_COL_TYPE), T_Type_253, {"Coil Status", "Holding Register"}, 100),
        Text_Col(a(MBW_COL_ADDRESS), T_Address_254, 55),
        Text_Col(a(MBW_COL_NPOINT), T_NPoint_255, 50),
        Text_Col(a(MBW_COL_POLL), T_Poll_Time_256, 60),
        Check_Col(a(MBW_COL_ON_CHANGE), T_On_Change, 70),
        Text_Col(a(MBW_COL_MAX_ERROR), T_Max_Error_258, 62),
        List_Col(a(MBW_COL_POSITION), T_Position_259, Number_Items(0, NUM_DATA_BYTES_Daskel), 55),
        List_Col(a(MBW_COL_START_BIT), T_Start_Bit_260, Bits, 55),
        Swap_Col(a(MBW_COL_SWAP), T_Swap_711),
        Text_Col(a(MBW_COL_MNEMONIC), T_Mnemonic_261),
    };
    // NPoint allows 1..1968 for Coil Status and 1..123 otherwise. The start bit is required only
    // for Coil Status rows, and a poll time of 0 passes.
    cfg.table.rules = {
        IP_Rule(Col(MBW_COL_IP), T_Slave_IP_Address_Must_Be_A_Valid_TCP_IP_Address_322),
        Range_Rule(Col(MBW_COL_PORT), 1, 65535, T_Port_Must_Be_Between_0_And_65535),
        Range_Rule(Col(MBW_COL_SLAVE), 1, 247, T_Slave_ID_Must_Be_Between_1_And_247_268),
        Type_Rule(Col(MBW_COL_TYPE), T_Type_Must_Be_Coil_Status_Or_Holding_Register),
        Range_Rule(Col(MBW_COL_ADDRESS), 0, 65535, T_Address_Must_Be_Between_0_And_65535_270),
        Bound_Rule(Col(MBW_COL_NPOINT), 1, [](const Grid_Row_View& r) { return Is_Coil_Status(r.Cell(Col(MBW_COL_TYPE))) ? 1968 : 123; }, 1968, T_NPoint_Must_Be_Between_1_And_271),
        Range_Rule(Col(MBW_COL_POLL), 0, 100000000, T_Poll_Time_Must_Be_Between_0_And_100000000),
        Range_Rule(Col(MBW_COL_MAX_ERROR), 0, 100000000, T_Max_Error_Must_Be_Between_0_And_100000000_273),
        Range_Rule(Col(MBW_COL_POSITION), 0, 4999, T_Position_Must_Be_Between_0_And_5000),
        Rule_When([](const Grid_Row_View& r) { return Is_Coil_Status(r.Cell(Col(MBW_COL_TYPE))); }, Empty_Rule(Col(MBW_COL_START_BIT), T_Bit_Must_Be_Between_0_And_7_275, false)),
    };
    return cfg;
}

Grid_Editor_Config Modbus_Read_Request_Config(std::function<int()> positions)
{
    // Ordinary reads use 480 rows, width 833 and the position count supplied by the editor, whose
    // list starts from NUM_DATA_BYTES_Daskel.
    return Read_Base(Modbus_TCP_Table::Read_Request, [] { return Project_Path(Project_File::Modbus_Read_Req); }, 480, 833, T_Modbus_Read_276, T_Modbus_Read_Requests,
                     NUM_DATA_BYTES_Daskel, std::move(positions));
}

Grid_Editor_Config Modbus_Read_Request_DM1_Config()
{
    // DM1 reads use 100 rows, width 834 and a fixed count of NUM_DM1_BYTES_Daskel for both list
    // and rule.
    return Read_Base(Modbus_TCP_Table::Read_Request_DM1, [] { return Project_Path(Project_File::Modbus_Read_Req_DM1); }, 100, 834, T_Modbus_Request_For_J1939_DM1_721, T_Modbus_Request_For_J1939_DM1_722,
                     NUM_DM1_BYTES_Daskel, [] { return NUM_DM1_BYTES_Daskel; });
}

Grid_Editor_Config Define_DM1_Config()
{
    // The table has no prompt texts of its own: those of the read requests read the same.
    Grid_Editor_Config cfg = Editor_Config([] { return Project_Path(Project_File::Define_Alarms_DM1); }, 100, Col(DM1_COL_POSITION),
                                           {.caption = T_Define_J1939_DM1_Alarms, .desc = T_Map_For_The_Definition_Of_J1939_DM1_Alarms, .number_header = T_N_728, .ok = T_OK_725, .cancel = T_Cancel_726, .del_row = T_Delete_Row_727, .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_291, .row_prefix = T_Error_Row_744, .delete_prompt_tail = T_Question_Mark_292}, 995);
    cfg.table.end = Table_End::Skip_Blank_Key;
    const auto a = Use_Schema<DM1_Alarm_Column>(cfg.table, Modbus_TCP_Table_Schema(Modbus_TCP_Table::DM1_Alarms));
    // The eight lamp columns MIL to FPL must stay adjacent in this order, since the loop below
    // addresses them as Col(DM1_COL_MIL) + i.
    cfg.table.columns = {
        Text_Col(a(DM1_COL_POSITION), T_Position_729, 60),
        List_Col(a(DM1_COL_BIT), T_Bit_730, Bits, 45),
        Text_Col(a(DM1_COL_SPN), T_SPN, 70),
        Text_Col(a(DM1_COL_FMI), T_FMI, 45),
        List_Col(a(DM1_COL_CM), T_CM_SPN, {"0", "1"}, 70),
        List_Col(a(DM1_COL_VER_CM), T_Ver_CM, {"1", "2", "3", "4"}, 60),
        Text_Col(a(DM1_COL_MIL), T_MIL, 45),
        Text_Col(a(DM1_COL_RSL), T_RSL, 45),
        Text_Col(a(DM1_COL_AWL), T_AWL, 45),
        Text_Col(a(DM1_COL_PL), T_PL, 45),
        Text_Col(a(DM1_COL_FMIL), T_FMIL, 45),
        Text_Col(a(DM1_COL_FRSL), T_FRSL, 45),
        Text_Col(a(DM1_COL_FAWL), T_FAWL, 45),
        Text_Col(a(DM1_COL_FPL), T_FPL, 45),
        Text_Col(a(DM1_COL_MNEMONIC), T_Mnemonic_743),
    };
    cfg.table.rules = {
        Position_Rule(Col(DM1_COL_POSITION), T_Position_Must_Be_Between_0_And_745, [] { return NUM_DM1_BYTES_Daskel; }, NUM_DM1_BYTES_Daskel),
        Range_Rule(Col(DM1_COL_SPN), 0, 524287, T_Suspect_Parameter_Number_Must_Be_Between_0_And_524287),
        Range_Rule(Col(DM1_COL_FMI), 0, 31, T_Failure_Mode_Identifier_Must_Be_Between_0_And_31),
        Range_Rule(Col(DM1_COL_CM), 0, 1, T_Conversion_Method_SPN_Must_Be_Between_0_And_1),
        Range_Rule(Col(DM1_COL_VER_CM), 1, 4, T_Version_Conversion_Method_Must_Be_Between_1_And_4),
        [](const Grid_Row_View& r, Grid_Check_State&) -> std::optional<Rule_Failure> {
            // The version must match the conversion method: CM 0 allows only version 4, CM 1 only
            // versions 1..3. Example: CM 1 with version 4 fails the second test, while CM 0 with
            // version 4 passes.
            const int cm = r.Int(Col(DM1_COL_CM)), ver = r.Int(Col(DM1_COL_VER_CM));
            if (cm == 0 && ver != 4)
                return Text_Failure(T_If_Conversion_Method_SPN_Is_Equal_To_0_The_Version);
            if (cm == 1 && (ver < 1 || ver > 3))
                return Text_Failure(T_If_Conversion_Method_SPN_Is_Equal_To_1_The_Version);
            return std::nullopt;
        },
    };
    // The eight lamp columns, each with its text of the run.
    for (int i = 0; i < 8; ++i)
        cfg.table.rules.append(Range_Rule(Col(DM1_COL_MIL) + i, 0, 3, Text_In_Run(T_Multifunction_Indicator_Lamp_Must_Be_Between_0_And_3, i)));
    return cfg;
}
