#include "editors/modbus_rtu/modbus_rtu_tables.h"

#include "editors/common/grid_editor_texts.h"
#include "editors/core/modbus_requests.h"
#include "shell/core/UComon.h"
#include "shell/core/ULanguage.h"

namespace {

Grid_Column Map_Col(int header)
{
    Grid_Column c = Text_Col(QStringLiteral("Regs_Status_Map"), header, 180);
    c.load_default = QString();
    return c;
}

Grid_Rule NPoint_Rule(int npoint_col, int text, std::function<int(const Grid_Row_View&)> bound_of)
{
    return [=](const Grid_Row_View& r, Grid_Check_State&) -> std::optional<Rule_Failure> {
        const int bound = bound_of(r);
        const qint64 n = r.Int(npoint_col);
        if (n < 1 || n > bound)
            return Rule_Failure{LT(text) + QString::number(bound)};
        return std::nullopt;
    };
}

// The map must be valid for the row's points; a failure shows the bare result code in a plain
// box (neither row nor rule named).
Grid_Rule Map_Rule(int map_col, int npoint_col, std::function<bool(const Grid_Row_View&)> register_type)
{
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
    Grid_Editor_Config cfg = Editor_Config([] { return Modbus_Read_Req_File; }, 480, KR_SLAVE,
                                           {276, 277, 278, 288, 289, 290, 377, 291, 293, 292}, 750);
    cfg.table.end = Table_End::Skip_Blank_Key;
    cfg.table.root = QStringLiteral("ModbusWriteRequest"); // the same root name as the write file
    cfg.table.columns = {
        Text_Col("SlaveID", 279, 60),
        List_Col("Type", 280, {"Coil Status", "Input Status", "Holding Register", "Input Register"}, 115),
        Text_Col("Address", 281, 60),
        Text_Col("NPoint", 282, 55),
        Text_Col("PollTime", 283, 65),
        Text_Col("MaxError", 284, 65),
        Map_Col(710),
        Text_Col("Mnemonic", 287),
    };
    auto registers = [](const Grid_Row_View& r) { return !Is_Status_Type(r.Cell(KR_TYPE)); };
    cfg.table.rules = {
        Range_Rule(KR_SLAVE, 1, 247, 294),
        Empty_Rule(KR_TYPE, 295, false),
        Range_Rule(KR_ADDRESS, 0, 65535, 296),
        NPoint_Rule(KR_NPOINT, 297, [registers](const Grid_Row_View& r) { return registers(r) ? 125 : 2000; }),
        Range_Rule(KR_POLL, 1, 100000000, 298),
        Range_Rule(KR_MAXERR, 0, 100000000, 299),
        Map_Rule(KR_MAP, KR_NPOINT, registers),
    };
    return cfg;
}

Grid_Editor_Config Kalvo_Write_Request_Config(int model)
{
    Grid_Editor_Config cfg = Editor_Config([] { return Modbus_Write_Req_File; }, 480, KW_SLAVE,
                                           {249, 250, 251, 262, 263, 264, 378, 265, 267, 266}, 880);
    cfg.table.end = Table_End::Skip_Blank_Key;
    cfg.table.root = QStringLiteral("ModbusWriteRequest");
    Grid_Column on_cmd = Check_Col("OnCMD", 822, 60);
    on_cmd.load_default = QStringLiteral("N");
    on_cmd.hidden = model != MODEL_KALVO;
    cfg.table.columns = {
        Text_Col("SlaveID", 252, 60),
        List_Col("Type", 253, {"Coil Status", "Holding Register"}, 115),
        Text_Col("Address", 254, 60),
        Text_Col("NPoint", 255, 55),
        Text_Col("PollTime", 256, 65),
        Check_Col("OnChange", 257, 70),
        on_cmd,
        Text_Col("MaxError", 258, 65),
        Map_Col(709),
        Text_Col("Mnemonic", 261),
    };
    auto registers = [](const Grid_Row_View& r) { return !Is_Coil_Status(r.Cell(KW_TYPE)); };
    cfg.table.rules = {
        Range_Rule(KW_SLAVE, 1, 247, 268),
        Empty_Rule(KW_TYPE, 269, false),
        Range_Rule(KW_ADDRESS, 0, 65535, 270),
        NPoint_Rule(KW_NPOINT, 271, [registers](const Grid_Row_View& r) { return registers(r) ? 123 : 1968; }),
        Range_Rule(KW_POLL, 0, 100000000, 272),
        Range_Rule(KW_MAXERR, 0, 100000000, 273),
        Map_Rule(KW_MAP, KW_NPOINT, registers),
    };
    return cfg;
}
