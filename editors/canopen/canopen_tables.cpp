/*
 * Builds the grid editor configurations of the CANopen transmit and receive PDO tables and of the
 * node guard table. It also provides the texts shown when the J1939 frame table behind the PDO
 * frame column cannot be read. PDO_Config shares one PDO_Frame_State among its lambdas.
 * before_load fills the state from the J1939 table and sets the frame column's list, the frame
 * column's load reads cells through that list, and final_rule refuses every save while the table
 * is unreadable. Transmit PDOs list the J1939 receive frames, and receive PDOs list the J1939
 * transmit frames.
 */
#include "editors/canopen/canopen_tables.h"
#include "state/lang_text_ids.h"

#include "editors/common/grid_editor.h"
#include "editors/common/grid_editor_texts.h"
#include "editors/core/canopen_pdo.h"
#include "ground/text_number.h"
#include "project/schema/project_schema.h"
#include "state/UComon.h"
#include "forms/message_box.h"

#include <QMetaObject>

// The path comes first, then the reader's error, each on its own line.
QString PDO_Unreadable_Frame_Table_Text(const QString& path, const QString& error)
{
    return QStringLiteral("The J1939 frame table cannot be read:\n%1\n%2\n\n"
                          "Nothing can be saved here until the frame table is mended, so that the saved "
                          "PDOs keep their J1939 frames.")
        .arg(path, error);
}

// The failure message of final_rule in PDO_Config.
QString PDO_Refused_Save_Text()
{
    return QStringLiteral("Not saved: the J1939 frame table could not be read, and saving now would take the "
                          "J1939 frame off every PDO. Press Cancel, mend the frame table and open this window again.");
}

namespace {
// The texts of the two PDO editors: each has a block of its own.
constexpr Grid_Editor_Texts Transmit_PDO_Texts{
    .caption = T_Define_Transmit_PDO_500, .desc = T_Define_Transmit_PDO_501, .number_header = T_Number_502, .ok = T_OK_511,
    .cancel = T_Cancel_512, .del_row = T_Delete_Row_513, .ins_row = T_Insert_Row_514,
    .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_521, .row_prefix = T_Error_In_Row_515};
constexpr Grid_Editor_Texts Receive_PDO_Texts{
    .caption = T_Define_Receive_PDO_433, .desc = T_Define_Receive_PDO_434, .number_header = T_Number_435, .ok = T_OK_441,
    .cancel = T_Cancel_442, .del_row = T_Delete_Row_443, .ins_row = T_Insert_Row_444,
    .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_450, .row_prefix = T_Error_In_Row_445};
} // namespace

// The state is shared by the frame column's load lambda, final_rule and before_load, so all three
// see the same list and unreadable flag. The text lambda picks the transmit or receive text id for
// shared columns and rules.
Grid_Editor_Config PDO_Config(PDO_Kind kind, std::shared_ptr<PDO_Frame_State> state)
{
    const bool tx = kind == PDO_Kind::Transmit;
    auto text = [tx](Text_Id transmit, Text_Id receive) { return tx ? transmit : receive; };

    // The file lambda captures only tx, so the TPDO or RPDO path is looked up each time it is
    // called.
    Grid_Editor_Config cfg = Editor_Config([tx] { return tx ? Project_Path(Project_File::CANopen_TPDO) : Project_Path(Project_File::CANopen_RPDO); }, PDO_Rows, Col(PDO_COL_COB_ID),
                                           tx ? Transmit_PDO_Texts : Receive_PDO_Texts, 700);
    cfg.table.end = Table_End::Stop_At_Blank_Key;
    const auto a = Use_Schema<CANopen_PDO_Column>(cfg.table, CANopen_Table_Schema(tx ? CANopen_Table::TPDO : CANopen_Table::RPDO));

    // load turns a stored row into a cell through state->SL as before_load last filled it; save
    // turns the cell text back into the stored attribute.
    Grid_Column frame = Text_Col(a(PDO_COL_FRAME), text(T_J1939_Frame_506, T_J1939_Frame_439), 102);
    frame.kind = Cell_Kind::List; // items set at every show
    frame.load = [state](const Xml_Row_View& row) { return PDO_Frame_Cell(row, state->SL); };
    frame.save = [](const QString& cell) { return PDO_Frame_Attribute(cell); };

    // The four columns both kinds share. Transmit then appends five more, and receive appends only
    // Mnemonic.
    cfg.table.columns = {
        Id_Col(a(PDO_COL_COB_ID), text(T_COB_ID_503, T_COB_ID_436), 54),
        Text_Col(a(PDO_COL_DIMENSION), text(T_Dimension_504, T_Dimension_437), 66),
        Text_Col(a(PDO_COL_OFFSET), text(T_Start_Byte_505, T_Start_Byte_438), 66),
        frame,
    };
    if (tx) {
        cfg.table.columns.append(Check_Col(a(TPDO_COL_DATA_CHANGE), T_Data_Change_507, 80));
        cfg.table.columns.append(Check_Col(a(TPDO_COL_ON_CAN), T_On_CAN, 54));
        cfg.table.columns.append(Check_Col(a(TPDO_COL_ON_TIMER), T_On_Timer_508, 62));
        cfg.table.columns.append(Text_Col(a(TPDO_COL_SEND_TIMER), T_Send_Timer_509, 72));
        cfg.table.columns.append(Text_Col(a(TPDO_COL_MNEMONIC), T_Mnemonic_510));
    } else {
        cfg.table.columns.append(Text_Col(a(RPDO_COL_MNEMONIC), T_Mnemonic_440));
    }

    const Text_Id together = text(T_Dimension_And_Start_Byte_Are_Not_Correct_Together_519, T_Dimension_And_Start_Byte_Are_Not_Correct_Together_449);
    // The last rule keeps the data within eight bytes counted from 1. For example, Dimension 4 at
    // Start Byte 5 gives 9 and passes, while Start Byte 6 gives 10 and fails.
    cfg.table.rules = {
        Range_Rule(Col(PDO_COL_COB_ID), 0, 2047, text(T_COB_ID_Must_Be_Between_0x000_And_0x7FF_516, T_COB_ID_Must_Be_Between_0x000_And_0x7FF_446)),
        Range_Rule(Col(PDO_COL_DIMENSION), 1, 8, text(T_Dimension_Must_Be_Between_1_And_8_517, T_Dimension_Must_Be_Between_1_And_8_447)),
        Range_Rule(Col(PDO_COL_OFFSET), 1, 8, text(T_Start_Byte_Must_Be_Between_1_And_8_518, T_Start_Byte_Must_Be_Between_1_And_8_448)),
        [together](const Grid_Row_View& r, Grid_Check_State&) -> std::optional<Rule_Failure> {
            // The data must end within the eight bytes.
            return r.Int(Col(PDO_COL_DIMENSION)) + r.Int(Col(PDO_COL_OFFSET)) > 9 ? std::optional(Text_Failure(together)) : Pass();
        },
    };
    if (tx) {
        // Send Timer must be 1 to 1000000 only when On Timer reads Y. Upper_Ascii makes "y" count
        // too.
        cfg.table.rules.append(Rule_When([](const Grid_Row_View& r) { return Upper_Ascii(r.Cell(Col(TPDO_COL_ON_TIMER))) == QLatin1String("Y"); },
                                         Range_Rule(Col(TPDO_COL_SEND_TIMER), 1, 1000000, T_Send_Timer_Must_Be_Between_1_And_1000000_Ms)));
    }
    // Refuses every save of the table while the frame table was unreadable at load, whatever the
    // rows hold.
    cfg.table.final_rule = [state](Grid_Check_State&) -> std::optional<Rule_Failure> {
        if (state->unreadable)
            return Rule_Failure{PDO_Refused_Save_Text(), false};
        return Pass();
    };

    // Reads the frame items again at each load, so the list reflects the J1939 table's current
    // contents.
    cfg.before_load = [state, tx](TGrid_Editor& editor) {
        const QString path = tx ? Project_Path(Project_File::J1939_Receive) : Project_Path(Project_File::J1939_Transmit);
        const PDO_Frame_Items items = Load_PDO_Frame_Items(path);
        state->SL = items.items;
        state->unreadable = items.unreadable;
        state->path = path;
        state->error = items.error;
        editor.sga->Set_List_Items(Col(PDO_COL_FRAME), state->SL);
        if (items.unreadable) {
            const QString message = PDO_Unreadable_Frame_Table_Text(path, items.error);
            // Queued, so the box opens once control returns to the event loop after loading, not
            // in the middle of it.
            QMetaObject::invokeMethod(&editor, [&editor, message] { Error_Box(&editor, message); }, Qt::QueuedConnection);
        }
    };
    return cfg;
}

// The node guard table has 32 rows keyed by node ID, with the root found by name. Node ID must be
// 1 to 127, Guard Time 1 to 65535 ms and Life Time Factor 1 to 255. Mnemonic is unchecked.
Grid_Table Node_Guard_Table()
{
    Grid_Table t;
    t.rows = 32;
    t.key_column = Col(NG_COL_NODE_ID);
    t.end = Table_End::Stop_At_Empty_Key;
    const auto a = Use_Schema<Node_Guard_Column>(t, CANopen_Table_Schema(CANopen_Table::Node_Guard));
    t.root_by_name = true;
    t.row_prefix_text = T_Error_In_Row_419;
    t.columns = {
        Id_Col(a(NG_COL_NODE_ID), T_Node_ID, 90),
        Text_Col(a(NG_COL_GUARD_TIME), T_Guard_Time, 110),
        Text_Col(a(NG_COL_LIFE_TIME_FACTOR), T_Life_Time_Factor, 120),
        Text_Col(a(NG_COL_MNEMONIC), T_Mnemonic_410),
    };
    t.rules = {
        Range_Rule(Col(NG_COL_NODE_ID), 1, 127, T_Node_ID_Must_Be_Between_1_And_127),
        Range_Rule(Col(NG_COL_GUARD_TIME), 1, 65535, T_Guard_Time_Must_Be_Between_1_And_65535_Ms),
        Range_Rule(Col(NG_COL_LIFE_TIME_FACTOR), 1, 255, T_Life_Time_Factor_Must_Be_Between_1_And_255),
    };
    return t;
}
