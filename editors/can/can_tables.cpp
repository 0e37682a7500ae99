#include "editors/can/can_tables.h"

#include "shell/core/UComon.h"
#include "shell/core/ULanguage.h"

const QStringList CAN_Frame_Types = {QStringLiteral("2.0A (11bits)"), QStringLiteral("2.0B (29bits)")};

namespace {

// Columns shared by both tables: Cob-ID, Type, Dimension, Byte1 .. Byte8.
enum { COB_ID = 1, TYPE, DIM, BYTE1 };

QList<Grid_Column> Frame_Columns(int first_header)
{
    QList<Grid_Column> cols = {
        Id_Col(QStringLiteral("Cob-ID"), first_header, 66),
        List_Col(QStringLiteral("Type"), first_header + 1, CAN_Frame_Types, 100),
        Text_Col(QStringLiteral("Dimension"), first_header + 2, 66),
    };
    for (int n = 1; n <= 8; ++n)
        cols.append(Text_Col(QStringLiteral("Byte%1").arg(n), first_header + 2 + n, 44));
    return cols;
}

// Rules 1 to 4 of both tables; first_text is the Type text (616 receive, 653 transmit), the
// others follow it in the same order.
QList<Grid_Rule> Frame_Rules(int first_text)
{
    // Only the exact 11-bit text limits the identifier to 11 bits; any other Type counts as a
    // 29-bit frame.
    const auto std_id = [](const Grid_Row_View& r) { return r.Trimmed(TYPE) == CAN_Frame_Types[0]; };
    QList<Grid_Rule> rules = {
        Empty_Rule(TYPE, first_text, true),
        Rule_When(std_id, Range_Rule(COB_ID, 0, 2047, first_text + 1)),
        Rule_When([std_id](const Grid_Row_View& r) { return !std_id(r); }, Range_Rule(COB_ID, 0, 0x1FFFFFFF, first_text + 2)),
        Range_Rule(DIM, 1, 8, first_text + 3),
    };
    // Only the bytes that the frame carries name a data-area position.
    for (int n = 1; n <= 8; ++n)
        rules.append(Rule_When([n](const Grid_Row_View& r) { return r.Int(DIM) >= n; }, Range_Rule(BYTE1 + n - 1, 0, 1999, first_text + 3 + n)));
    return rules;
}

// first_text: the caption text (the other texts follow it); prefix_text: the row prefix,
// followed by the rule texts.
Grid_Editor_Config Base_Config(int first_text, int prefix_text)
{
    Grid_Editor_Config cfg;
    cfg.table.rows = 250;
    cfg.table.key_column = COB_ID;
    cfg.table.end = Table_End::Stop_At_Blank_Key;
    cfg.table.columns = Frame_Columns(first_text + 7);
    cfg.table.rules = Frame_Rules(prefix_text + 1);
    cfg.table.row_prefix_text = prefix_text;
    cfg.height = 337;
    cfg.caption_text = first_text;
    cfg.desc_text = first_text + 1;
    cfg.ok_text = first_text + 2;
    cfg.cancel_text = first_text + 3;
    cfg.del_row_text = first_text + 4;
    cfg.ins_row_text = first_text + 5;
    cfg.number_header_text = first_text + 6;
    return cfg;
}

} // namespace

Grid_Editor_Config Receive_CAN_Config()
{
    Grid_Editor_Config cfg = Base_Config(T_Receive_CAN_Frames_595, T_Error_In_Row_615);
    cfg.file_path = [] { return CAN_Receive_File; };
    cfg.table.root = QStringLiteral("Receive_CAN");
    cfg.table.columns.append(Text_Col(QStringLiteral("TimeOut"), T_TimeOut, 70));
    cfg.table.columns.append(Text_Col(QStringLiteral("Mnemonic"), T_Mnemonic_614));
    cfg.table.rules.append(Range_Rule(12, 0, 100000000, T_TimeOut_Must_Be_Between_0_And_100000000_Ms));
    cfg.width = 800;
    cfg.delete_prompt_text = T_Are_You_Sure_To_Delete_The_Row_Number_629;
    return cfg;
}

Grid_Editor_Config Transmit_CAN_Config()
{
    enum { DATA_CHANGE = 12, TIME, TIME_MS };
    Grid_Editor_Config cfg = Base_Config(T_Transmit_CAN_Frames_630, T_Error_In_Row_652);
    cfg.file_path = [] { return CAN_Transmit_File; };
    cfg.table.root = QStringLiteral("Transmit_CAN");
    cfg.table.columns.append(Check_Col(QStringLiteral("DataChange"), T_Data_Change_648, 80));
    cfg.table.columns.append(Check_Col(QStringLiteral("Time"), T_Time, 44));
    cfg.table.columns.append(Text_Col(QStringLiteral("Time_ms"), T_Time_Ms_650, 66));
    cfg.table.columns.append(Text_Col(QStringLiteral("Mnemonic"), T_Mnemonic_651));
    cfg.table.rules.append(Rule_When([](const Grid_Row_View& r) { return r.Ticked(TIME); },
                                     Range_Rule(TIME_MS, 0, 100000000, T_Time_Ms_Must_Be_Between_0_And_100000000_Ms)));
    cfg.width = 913;
    cfg.delete_prompt_text = T_Are_You_Sure_To_Delete_The_Row_Number_666;
    return cfg;
}
