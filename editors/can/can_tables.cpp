/*
 * Builds the grid editor configurations of the receive and transmit CAN frame tables. Base_Config
 * gives both tables the shared part: 250 rows, COB-ID as key, the eleven columns of Frame_Columns
 * and the rules of Frame_Rules. Each public function then appends its own columns and rules after
 * the shared ones. The two functions differ only in file, texts, width and these additions.
 */
#include "editors/can/can_tables.h"

#include "editors/common/grid_editor_texts.h"
#include "state/UComon.h"
#include "state/ULanguage.h"

// Index 0 is the exact text that the standard-identifier test in Frame_Rules compares against, so
// the order of the two items matters. The list also feeds the Type column.
const QStringList CAN_Frame_Types = {QStringLiteral("2.0A (11bits)"), QStringLiteral("2.0B (29bits)")};

namespace {

// The texts of the columns and rules that both tables share. The byte columns' headers and
// their checks are runs of eight texts each, Byte1's first.
struct Frame_Texts {
    // Each byte field is the first of a run of eight texts, which Text_In_Run steps through by
    // byte index.
    Text_Id cob_id, type, dimension, first_byte;
    Text_Id type_check, std_id_check, ext_id_check, dimension_check, first_byte_check;
};

// Returns eleven columns: COB-ID, the Type list, Dimension, then Byte1 to Byte8. For example, n =
// 3 gives column CAN_COL_BYTE1 + 2 with the third header text of the run.
QList<Grid_Column> Frame_Columns(const Schema_Columns<CAN_Column>& a, const Frame_Texts& t)
{
    QList<Grid_Column> cols = {
        Id_Col(a(CAN_COL_COB_ID), t.cob_id, 66),
        List_Col(a(CAN_COL_TYPE), t.type, CAN_Frame_Types, 100),
        Text_Col(a(CAN_COL_DIMENSION), t.dimension, 66),
    };
    for (int n = 1; n <= 8; ++n)
        cols.append(Text_Col(a(CAN_Column(CAN_COL_BYTE1 + n - 1)), Text_In_Run(t.first_byte, n - 1), 44));
    return cols;
}

// Rules 1 to 4 of both tables, then one per byte.
QList<Grid_Rule> Frame_Rules(const Frame_Texts& t)
{
    // Only the exact 11-bit text limits the identifier to 11 bits; any other Type counts as a
    // 29-bit frame.
    const auto std_id = [](const Grid_Row_View& r) { return r.Trimmed(Col(CAN_COL_TYPE)) == CAN_Frame_Types[0]; };
    // The two COB-ID range rules have complementary conditions, so exactly one of them applies to
    // each row. An 11-bit row allows 0 to 2047 and any other row allows 0 to 0x1FFFFFFF, so 3000
    // fails only on an 11-bit row. Dimension must be 1 to 8. The byte loop then ties each byte's
    // check to Dimension: with Dimension 3, Byte1 to Byte3 must be 0 to 1999 and Byte4 to Byte8 go
    // unchecked.
    QList<Grid_Rule> rules = {
        Empty_Rule(Col(CAN_COL_TYPE), t.type_check, true),
        Rule_When(std_id, Range_Rule(Col(CAN_COL_COB_ID), 0, 2047, t.std_id_check)),
        Rule_When([std_id](const Grid_Row_View& r) { return !std_id(r); }, Range_Rule(Col(CAN_COL_COB_ID), 0, 0x1FFFFFFF, t.ext_id_check)),
        Range_Rule(Col(CAN_COL_DIMENSION), 1, 8, t.dimension_check),
    };
    // Only the bytes that the frame carries name a data-area position.
    for (int n = 1; n <= 8; ++n)
        rules.append(Rule_When([n](const Grid_Row_View& r) { return r.Int(Col(CAN_COL_DIMENSION)) >= n; },
                               Range_Rule(Col(CAN_COL_BYTE1) + n - 1, 0, 1999, Text_In_Run(t.first_byte_check, n - 1))));
    return rules;
}

// The file is passed as a function, and each caller's lambda calls Project_Path when invoked, so
// the path follows the project open at that moment rather than at configuration time.
Grid_Editor_Config Base_Config(CAN_Table table, std::function<QString()> file, int width, const Grid_Editor_Texts& editor,
                               const Frame_Texts& frame)
{
    Grid_Editor_Config cfg = Editor_Config(std::move(file), 250, Col(CAN_COL_COB_ID), editor, width);
    cfg.table.end = Table_End::Stop_At_Blank_Key;
    // Use_Schema is given cfg.table and returns the accessor a, which maps each CAN_Column to the
    // schema's attribute; Frame_Columns builds the shared columns through it.
    cfg.table.columns = Frame_Columns(Use_Schema<CAN_Column>(cfg.table, CAN_Table_Schema(table)), frame);
    cfg.table.rules = Frame_Rules(frame);
    return cfg;
}

} // namespace

Grid_Editor_Config Receive_CAN_Config()
{
    // Receive frames use width 800 and the receive text block. The TimeOut and Mnemonic columns
    // follow the eleven shared ones.
    Grid_Editor_Config cfg = Base_Config(CAN_Table::Receive, [] { return Project_Path(Project_File::CAN_Receive); }, 800,
                                         {.caption = T_Receive_CAN_Frames_595, .desc = T_Receive_CAN_Frames_596, .number_header = T_N_601,
                                          .ok = T_OK_597, .cancel = T_Cancel_598, .del_row = T_Delete_Row_599, .ins_row = T_Insert_Row_600,
                                          .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_629, .row_prefix = T_Error_In_Row_615},
                                         {.cob_id = T_Cob_ID_602, .type = T_Type_603, .dimension = T_Dimension_604, .first_byte = T_Byte1_605,
                                          .type_check = T_Type_Must_Be_2_0A_11bits_Or_2_0B_29bits_616,
                                          .std_id_check = T_Cob_ID_Must_Be_Between_0_And_2047_617,
                                          .ext_id_check = T_Cob_ID_Must_Be_Between_0_And_0x1FFFFFFF_618,
                                          .dimension_check = T_Dimension_Must_Be_Between_1_And_8_619,
                                          .first_byte_check = T_Byte1_Must_Be_Between_0_And_1999_620});
    // A second accessor over the same receive schema, because Base_Config keeps its own accessor
    // to itself.
    const Schema_Columns<CAN_Column> a{&CAN_Table_Schema(CAN_Table::Receive)};
    cfg.table.columns.append(Text_Col(a(CAN_COL_RX_TIMEOUT), T_TimeOut, 70));
    cfg.table.columns.append(Text_Col(a(CAN_COL_RX_MNEMONIC), T_Mnemonic_614));
    // Applies to every row regardless of Type or Dimension; Mnemonic has no rule.
    cfg.table.rules.append(Range_Rule(Col(CAN_COL_RX_TIMEOUT), 0, 100000000, T_TimeOut_Must_Be_Between_0_And_100000000_Ms));
    return cfg;
}

Grid_Editor_Config Transmit_CAN_Config()
{
    // Transmit frames use width 913 and the transmit text block. Data Change, Time, Time ms and
    // Mnemonic follow the shared columns.
    Grid_Editor_Config cfg = Base_Config(CAN_Table::Transmit, [] { return Project_Path(Project_File::CAN_Transmit); }, 913,
                                         {.caption = T_Transmit_CAN_Frames_630, .desc = T_Transmit_CAN_Frames_631, .number_header = T_N_636,
                                          .ok = T_OK_632, .cancel = T_Cancel_633, .del_row = T_Delete_Row_634, .ins_row = T_Insert_Row_635,
                                          .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_666, .row_prefix = T_Error_In_Row_652},
                                         {.cob_id = T_Cob_ID_637, .type = T_Type_638, .dimension = T_Dimension_639, .first_byte = T_Byte1_640,
                                          .type_check = T_Type_Must_Be_2_0A_11bits_Or_2_0B_29bits_653,
                                          .std_id_check = T_Cob_ID_Must_Be_Between_0_And_2047_654,
                                          .ext_id_check = T_Cob_ID_Must_Be_Between_0_And_0x1FFFFFFF_655,
                                          .dimension_check = T_Dimension_Must_Be_Between_1_And_8_656,
                                          .first_byte_check = T_Byte1_Must_Be_Between_0_And_1999_657});
    const Schema_Columns<CAN_Column> a{&CAN_Table_Schema(CAN_Table::Transmit)};
    cfg.table.columns.append(Check_Col(a(CAN_COL_TX_DATA_CHANGE), T_Data_Change_648, 80));
    cfg.table.columns.append(Check_Col(a(CAN_COL_TX_TIME), T_Time, 44));
    cfg.table.columns.append(Text_Col(a(CAN_COL_TX_TIME_MS), T_Time_Ms_650, 66));
    cfg.table.columns.append(Text_Col(a(CAN_COL_TX_MNEMONIC), T_Mnemonic_651));
    // Time ms must be 0 to 100000000 only when Time is ticked; an unticked row may leave it blank.
    // Data Change has no rule.
    cfg.table.rules.append(Rule_When([](const Grid_Row_View& r) { return r.Ticked(Col(CAN_COL_TX_TIME)); },
                                     Range_Rule(Col(CAN_COL_TX_TIME_MS), 0, 100000000, T_Time_Ms_Must_Be_Between_0_And_100000000_Ms)));
    return cfg;
}
