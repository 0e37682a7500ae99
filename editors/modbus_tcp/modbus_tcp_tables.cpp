#include "editors/modbus_tcp/modbus_tcp_tables.h"

#include "editors/common/grid_editor_texts.h"
#include "editors/core/modbus_requests.h"
#include "shell/core/UComon.h"
#include "shell/core/ULanguage.h"

namespace {

Grid_Column Swap_Col(int header)
{
    Grid_Column c = Check_Col(QStringLiteral("Swap"), header, 40);
    c.load_default = QStringLiteral("N");
    return c;
}

Grid_Rule IP_Rule(int col, int text)
{
    return [=](const Grid_Row_View& r, Grid_Check_State&) {
        return Check_IP_Address(r.Cell(col)) ? std::optional(Text_Failure(text)) : Pass();
    };
}

// "Type is not empty": any text passes.
Grid_Rule Type_Rule(int col, int text)
{
    return Empty_Rule(col, text, false);
}

// NPoint 1..bound, the failure text followed by the bound that applied.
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

// Position 0..last, the failure text followed by last.
Grid_Rule Position_Rule(int col, int text, std::function<int()> count)
{
    return [=](const Grid_Row_View& r, Grid_Check_State&) -> std::optional<Rule_Failure> {
        const int last = count() - 1;
        const qint64 p = r.Int(col);
        if (p < 0 || p > last)
            return Rule_Failure{LT(text) + QString::number(last)};
        return std::nullopt;
    };
}

const QStringList Bits = Number_Items(0, 8);

QList<Grid_Column> Read_Columns(int position_count)
{
    return {
        Text_Col("IP_Address", 324, 108),
        Text_Col("Port", 325, 38),
        Text_Col("SlaveID", 279, 55),
        List_Col("Type", 280, {"Coil Status", "Input Status", "Holding Register", "Input Register"}, 100),
        Text_Col("Address", 281, 55),
        Text_Col("NPoint", 282, 50),
        Text_Col("PollTime", 283, 60),
        Text_Col("MaxError", 284, 62),
        List_Col("Position", 285, Number_Items(0, position_count), 55),
        List_Col("StartBit", 286, Bits, 55),
        Swap_Col(712),
        Text_Col("Mnemonic", 287),
    };
}

// The read request tables; caption and description are those of each table.
Grid_Editor_Config Read_Base(QString (*file)(), int rows, int width, int caption, int desc, int position_count,
                             std::function<int()> positions)
{
    Grid_Editor_Config cfg = Editor_Config(file, rows, MR_IP, {caption, desc, 278, 288, 289, 290, -1, 291, 293, 292}, width);
    cfg.table.end = Table_End::Skip_Blank_Key;
    cfg.table.columns = Read_Columns(position_count);
    cfg.table.rules = {
        IP_Rule(MR_IP, 319),
        Range_Rule(MR_PORT, 1, 65535, 323),
        Range_Rule(MR_SLAVE, 1, 247, 294),
        Type_Rule(MR_TYPE, 295),
        Range_Rule(MR_ADDRESS, 0, 65535, 296),
        NPoint_Rule(MR_NPOINT, 297, [](const Grid_Row_View& r) { return Is_Status_Type(r.Cell(MR_TYPE)) ? 2000 : 125; }),
        Range_Rule(MR_POLL, 1, 100000000, 298),
        Range_Rule(MR_MAXERR, 0, 100000000, 299),
        Position_Rule(MR_POSITION, 300, std::move(positions)),
        Rule_When([](const Grid_Row_View& r) { return Is_Status_Type(r.Cell(MR_TYPE)); }, Empty_Rule(MR_STARTBIT, 301, false)),
    };
    return cfg;
}

} // namespace

Grid_Editor_Config Modbus_Write_Request_Config()
{
    Grid_Editor_Config cfg = Editor_Config([] { return Modbus_Write_Req_File; }, 480, MW_IP,
                                           {249, 250, 251, 262, 263, 264, -1, 265, 267, 266}, 884);
    cfg.table.end = Table_End::Skip_Blank_Key;
    cfg.table.root = QStringLiteral("ModbusWriteRequest");
    cfg.table.columns = {
        Text_Col("IP_Address", 324, 108),
        Text_Col("Port", 325, 38),
        Text_Col("SlaveID", 252, 55),
        List_Col("Type", 253, {"Coil Status", "Holding Register"}, 100),
        Text_Col("Address", 254, 55),
        Text_Col("NPoint", 255, 50),
        Text_Col("PollTime", 256, 60),
        Check_Col("OnChange", 257, 70),
        Text_Col("MaxError", 258, 62),
        List_Col("Position", 259, Number_Items(0, NUM_DATA_BYTES_Daskel), 55),
        List_Col("StartBit", 260, Bits, 55),
        Swap_Col(711),
        Text_Col("Mnemonic", 261),
    };
    cfg.table.rules = {
        IP_Rule(MW_IP, 322),
        Range_Rule(MW_PORT, 1, 65535, 323),
        Range_Rule(MW_SLAVE, 1, 247, 268),
        Type_Rule(MW_TYPE, 269),
        Range_Rule(MW_ADDRESS, 0, 65535, 270),
        NPoint_Rule(MW_NPOINT, 271, [](const Grid_Row_View& r) { return Is_Coil_Status(r.Cell(MW_TYPE)) ? 1968 : 123; }),
        Range_Rule(MW_POLL, 0, 100000000, 272),
        Range_Rule(MW_MAXERR, 0, 100000000, 273),
        Range_Rule(MW_POSITION, 0, 4999, 274),
        Rule_When([](const Grid_Row_View& r) { return Is_Coil_Status(r.Cell(MW_TYPE)); }, Empty_Rule(MW_STARTBIT, 275, false)),
    };
    return cfg;
}

Grid_Editor_Config Modbus_Read_Request_Config(std::function<int()> positions)
{
    Grid_Editor_Config cfg = Read_Base([] { return Modbus_Read_Req_File; }, 480, 833, 276, 277, NUM_DATA_BYTES_Daskel,
                                       std::move(positions));
    cfg.table.root = QStringLiteral("ModbusReadRequest");
    return cfg;
}

Grid_Editor_Config Modbus_Read_Request_DM1_Config()
{
    Grid_Editor_Config cfg = Read_Base([] { return Modbus_Read_Req_DM1_File; }, 100, 834, 721, 722, NUM_DM1_BYTES_Daskel,
                                       [] { return NUM_DM1_BYTES_Daskel; });
    cfg.table.root = QStringLiteral("ModbusReadRequest_DM1");
    return cfg;
}

Grid_Editor_Config Define_DM1_Config()
{
    // The table has no prompt texts of its own: those of the read requests read the same.
    Grid_Editor_Config cfg = Editor_Config([] { return Define_Alarms_DM1_File; }, 100, DM_POSITION,
                                           {723, 724, 728, 725, 726, 727, -1, 291, 744, 292}, 995);
    cfg.table.end = Table_End::Skip_Blank_Key;
    cfg.table.root = QStringLiteral("Define_Alarms_DM1");
    cfg.table.columns = {
        Text_Col("Position", 729, 60),
        List_Col("Bit_Pos", 730, Bits, 45),
        Text_Col("SNP", 731, 70),
        Text_Col("FMI", 732, 45),
        List_Col("CM", 733, {"0", "1"}, 70),
        List_Col("Ver_CM", 734, {"1", "2", "3", "4"}, 60),
        Text_Col("MIL", 735, 45),
        Text_Col("RSL", 736, 45),
        Text_Col("AWL", 737, 45),
        Text_Col("PL", 738, 45),
        Text_Col("FMIL", 739, 45),
        Text_Col("FRSL", 740, 45),
        Text_Col("FAWL", 741, 45),
        Text_Col("FPL", 742, 45),
        Text_Col("Mnemonic", 743),
    };
    cfg.table.rules = {
        Position_Rule(DM_POSITION, 745, [] { return NUM_DM1_BYTES_Daskel; }),
        Range_Rule(DM_SNP, 0, 524287, 746),
        Range_Rule(DM_FMI, 0, 31, 747),
        Range_Rule(DM_CM, 0, 1, 748),
        Range_Rule(DM_VER_CM, 1, 4, 749),
        [](const Grid_Row_View& r, Grid_Check_State&) -> std::optional<Rule_Failure> {
            const int cm = r.Int(DM_CM), ver = r.Int(DM_VER_CM);
            if (cm == 0 && ver != 4)
                return Text_Failure(750);
            if (cm == 1 && (ver < 1 || ver > 3))
                return Text_Failure(751);
            return std::nullopt;
        },
    };
    for (int i = 0; i < 8; ++i)
        cfg.table.rules.append(Range_Rule(DM_MIL + i, 0, 3, 752 + i));
    return cfg;
}
