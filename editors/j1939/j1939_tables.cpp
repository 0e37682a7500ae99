/*
 * Builds the grid editor configuration for each J1939 frame table: the file it edits, its columns
 * with their attributes and defaults, and the rules checked on each row. Each *_Config function
 * starts from Editor_Config, binds the table to a schema with Use_Schema so that the a() accessor
 * gives the attribute name for a column, fills the columns, then lists the rules. Receive and
 * transmit configurations differ by model only in which columns and rules they add. Rules that
 * count bytes add into the Grid_Check_State they are passed, and a final_rule reads the resulting
 * total.
 */
#include "editors/j1939/j1939_tables.h"

#include "editors/common/grid_editor_texts.h"
#include "project/schema/project_schema.h"
#include "ground/text_number.h"
#include "state/UComon.h"
#include "state/ULanguage.h"

namespace {

// Each call asks Project_Path afresh; Editor_Config receives the function itself, not a path.
QString Receive_File() { return Project_Path(Project_File::J1939_Receive); }
QString Transmit_File() { return Project_Path(Project_File::J1939_Transmit); }

// The texts of the Pelmo and Daskel transmit editors.
constexpr Grid_Editor_Texts Transmit_Texts{.caption = T_Transmit_J1939_93, .desc = T_Transmit_J1939_Frames_94, .number_header = T_Number_95, .ok = T_OK_103, .cancel = T_Cancel_104, .del_row = T_Delete_Row_105, .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_106, .row_prefix = T_Error_In_Row_107};

// The items of the data page lists: only 0 and 1 are offered.
const QStringList Data_Pages = {QStringLiteral("0"), QStringLiteral("1")};

// The headers of the receive columns 1..7.
struct Receive_Headers {
    Text_Id data_page, pgn, source, multi_frame, start_byte, num_bytes, del;
};

// Receive columns 1..7, the same in the Receive and Receive_Vendra tables (the Vendra editor
// adds On Request and Time before the Mnemonic).
QList<Grid_Column> Receive_Columns(const Schema_Columns<J1939_Rx_Column>& a, const Receive_Headers& h)
{
    return {
        List_Col(a(RX_COL_DATA_PAGE), h.data_page, Data_Pages, 70),
        Id_Col(a(RX_COL_PGN), h.pgn, 80),
        Id_Col(a(RX_COL_SOURCE), h.source, 100),
        Check_Col(a(RX_COL_MULTI_FRAME), h.multi_frame, 110),
        Text_Col(a(RX_COL_START_BYTE), h.start_byte, 70),
        Text_Col(a(RX_COL_NUM_BYTES), h.num_bytes, 70),
        Check_Col(a(RX_COL_DELETE), h.del, 80),
    };
}

// Gives the columns shared by both receive configurations under the given naming; rules are left
// to the callers, which assign their own list whole.
Grid_Editor_Config Receive_Base(Naming naming)
{
    Grid_Editor_Config cfg = Editor_Config(Receive_File, 250, Col(RX_COL_PGN), {.caption = T_Receive_J1939_72, .desc = T_Receive_J1939_Frames_73, .number_header = T_Number_74, .ok = T_OK_83, .cancel = T_Cancel_84, .del_row = T_Delete_Row_85, .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_86, .row_prefix = T_Error_In_Row_87});
    // Use_Schema binds cfg.table to the receive schema under the chosen naming and returns the
    // accessor that turns a column into that naming's attribute name.
    const auto a = Use_Schema<J1939_Rx_Column>(cfg.table, Frame_Table_Schema(Frame_Table::Receive, naming));
    cfg.table.columns = Receive_Columns(a, {.data_page = T_Data_Page_75, .pgn = T_PGN_76, .source = T_Source_Address_77, .multi_frame = T_Transport_Protocol_78,
                                                         .start_byte = T_Start_Byte_79, .num_bytes = T_Num_Bytes_80, .del = T_Cancel_Data_81});
    // The mnemonic goes last; the Vendra table adds its own two columns before it instead.
    cfg.table.columns.append(Text_Col(J1939_Rx_Attribute(naming, RX_COL_MNEMONIC), T_Mnemonic_82));
    return cfg;
}

// Priority, data page, PGN and source address of the Pelmo and Daskel transmit editors.
QList<Grid_Rule> Transmit_Address_Rules(int pri, int dp, int pgn, int sa)
{
    // Column indexes are passed in because the Pelmo and Daskel tables place these columns
    // differently; the source address stops at 239 here, but at 255 in the receive tables and the
    // other transmit tables.
    return {
        Range_Rule(pri, 0, 7, T_Priority_Must_Be_Between_0_And_7_108),
        Empty_Rule(dp, T_Data_Page_Must_Be_0_Or_1_109, false),
        Range_Rule(pgn, 0, 65535, T_PGN_Must_Be_Between_0x0000_And_0xFFFF_110),
        Range_Rule(sa, 0, 239, T_Source_Address_Must_Be_Between_0_And_239),
    };
}

} // namespace

Grid_Editor_Config Receive_J1939_Config(int model)
{
    Grid_Editor_Config cfg = Receive_Base(Naming_For(model));
    const bool luntar = model == MODEL_LUNTAR;
    // The two multi-frame rules apply only when the transport protocol box is ticked; single-frame
    // rows skip the start byte and count checks.
    auto tp = [](const Grid_Row_View& r) { return r.Ticked(Col(RX_COL_MULTI_FRAME)); };
    // Luntar accepts a start byte of 0, while other models start at 1.
    cfg.table.rules = {
        Empty_Rule(Col(RX_COL_DATA_PAGE), T_Data_Page_Must_Be_0_Or_1_88, false),
        Range_Rule(Col(RX_COL_PGN), 0, 65535, T_PGN_Must_Be_Between_0x0000_And_0xFFFF_89),
        Range_Rule(Col(RX_COL_SOURCE), 0, 255, T_Source_Address_Must_Be_Between_0_And_255_90),
        Rule_When(tp, luntar ? Range_Rule(Col(RX_COL_START_BYTE), 0, 1785, T_Start_Byte_Must_Be_Between_0_And_1785_685) : Range_Rule(Col(RX_COL_START_BYTE), 1, 1785, T_Start_Byte_Must_Be_Between_1_And_1785_91)),
        Rule_When(tp, Grid_Rule(
                          [](const Grid_Row_View& r, Grid_Check_State&) {
                              // Start byte 1780 with 6 bytes gives 1786 and fails; a count below 1
                              // also fails.
                              const qint64 sb = r.Int(Col(RX_COL_START_BYTE)), nb = r.Int(Col(RX_COL_NUM_BYTES));
                              return (nb < 1 || sb + nb > 1785) ? std::optional(Text_Failure(T_Start_Byte_Plus_Number_Bytes_Must_Be_Between_1_And_92)) : Pass();
                          },
                          {Accepted_Value{Col(RX_COL_NUM_BYTES), 1, 1785, {}}})),
    };
    return cfg;
}

// The model does not change this table; the parameter only keeps the signature that
// TJ1939_Frame_Editor's make_config expects.
Grid_Editor_Config Receive_J1939_Daskel_Config(int model)
{
    // Daskel and Kalvo use the names of the models without the Luntar naming.
    Grid_Editor_Config cfg = Receive_Base(Naming::Common);
    (void)model;
    cfg.table.rules = {
        Empty_Rule(Col(RX_COL_DATA_PAGE), T_Data_Page_Must_Be_0_Or_1_88, false),
        Range_Rule(Col(RX_COL_PGN), 0, 65535, T_PGN_Must_Be_Between_0x0000_And_0xFFFF_89),
        Range_Rule(Col(RX_COL_SOURCE), 0, 255, T_Source_Address_Must_Be_Between_0_And_255_90),
        Grid_Rule([](const Grid_Row_View& r, Grid_Check_State&) -> std::optional<Rule_Failure> {
            if (r.Ticked(Col(RX_COL_MULTI_FRAME))) {
                const qint64 sb = r.Int(Col(RX_COL_START_BYTE));
                if (sb < 0 || sb > 1785)
                    return Text_Failure(T_Start_Byte_Must_Be_Between_1_And_1785_91); // the check accepts 0, whatever the text says
                const qint64 nb = r.Int(Col(RX_COL_NUM_BYTES));
                if (nb < 1 || sb + nb > 1785)
                    return Text_Failure(T_Start_Byte_Plus_Number_Bytes_Must_Be_Between_1_And_92);
                return std::nullopt;
            }
            // A single frame of 8 bytes: an empty start byte is 0, an empty count 8.
            const qint64 sb = r.Int(Col(RX_COL_START_BYTE), 0);
            if (sb < 0 || sb > 7)
                return Text_Failure(T_Start_Byte_Must_Be_Between_0_And_7);
            // Start byte 2 with 6 bytes ends at 8 and passes; start byte 3 with 6 bytes reaches 9
            // and fails.
            const qint64 nb = r.Int(Col(RX_COL_NUM_BYTES), 8);
            if (nb < 1 || sb + nb > 8)
                return Text_Failure(T_Start_Byte_Plus_Number_Bytes_Must_Be_Between_1_And_327);
            return std::nullopt;
        }, {Accepted_Value{Col(RX_COL_START_BYTE), 0, 1785, {}}, Accepted_Value{Col(RX_COL_NUM_BYTES), 1, 1785, {}}}),
    };
    return cfg;
}

Grid_Editor_Config Receive_J1939_Vendra_Config(int model)
{
    Grid_Editor_Config cfg = Editor_Config(Receive_File, model == MODEL_SULVO ? 30 : 250, Col(RX_COL_PGN),
                                          {.caption = T_Receive_J1939_Frames_522, .desc = T_Receive_J1939_Frames_523, .number_header = T_Number_528, .ok = T_OK_524, .cancel = T_Cancel_525, .del_row = T_Delete_Row_526, .ins_row = T_Insert_Row_527, .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_547, .row_prefix = T_Error_In_Row_539}, 876);
    const Naming naming = Naming_For(model);
    const auto a = Use_Schema<J1939_Rx_Column>(cfg.table, Frame_Table_Schema(Frame_Table::Receive_Vendra, naming));
    cfg.table.columns = Receive_Columns(a, {.data_page = T_Data_Page_529, .pgn = T_PGN_530, .source = T_Source_Address_531, .multi_frame = T_Transport_Protocol_532,
                                                         .start_byte = T_Start_Byte_533, .num_bytes = T_Num_Bytes_534, .del = T_Cancel_Data_535});
    Grid_Column on_req = Check_Col(a(RX_COL_ON_REQUEST), T_On_Request_536, 80);
    on_req.load_default = QStringLiteral("N");
    Grid_Column time = Text_Col(a(RX_COL_ON_REQ_TIME), T_Time_Ms_537, 80);
    time.load_default = QStringLiteral("1000");
    cfg.table.columns.append(on_req);
    cfg.table.columns.append(time);
    cfg.table.columns.append(Text_Col(a(RX_COL_MNEMONIC), T_Mnemonic_538));
    // Heskar starts multi-frame data at byte 1 and other models at 0; Sulvo limits the table to
    // 244 bytes and the other models to 2000.
    const bool heskar = model == MODEL_HESKAR;
    const bool sulvo = model == MODEL_SULVO;
    cfg.table.rules = {
        Empty_Rule(Col(RX_COL_DATA_PAGE), T_DataPage_Must_Be_0_Or_1_540, true),
        Range_Rule(Col(RX_COL_PGN), 0, 65535, T_PGN_Must_Be_Between_0x00000_And_0xFFFF_541),
        Range_Rule(Col(RX_COL_SOURCE), 0, 255, T_Source_Address_Must_Be_Between_0_And_255_542),
        Grid_Rule([heskar, sulvo](const Grid_Row_View& r, Grid_Check_State& s) -> std::optional<Rule_Failure> {
            // Single frames count 8 bytes toward the total; a row that fails a range check returns
            // before adding to s.sum.
            qint64 n = 8;
            if (r.Ticked(Col(RX_COL_MULTI_FRAME))) {
                const qint64 sb = r.Int(Col(RX_COL_START_BYTE));
                if (heskar && (sb < 1 || sb > 1785))
                    return Text_Failure(T_Start_Byte_Must_Be_Between_1_And_1785_779);
                if (!heskar && (sb < 0 || sb > 1785))
                    return Text_Failure(T_Start_Byte_Must_Be_Between_0_And_1785_543);
                n = r.Int(Col(RX_COL_NUM_BYTES));
                if (n < 1 || sb + n > 1785)
                    return Text_Failure(T_Start_Byte_Plus_Number_Bytes_Must_Be_Between_0_And);
            }
            // s.sum carries over from row to row, so the limit applies to the whole table: 30
            // single frames add 240 and fit Sulvo's 244, and a 31st reaches 248 and fails.
            s.sum += n;
            if (sulvo && s.sum > 244)
                return Rule_Failure{QStringLiteral("Error in row ") + QString::number(r.row) + QStringLiteral("!! The Configuration use more of 244 bytes"), false};
            if (!sulvo && s.sum > 2000)
                return Text_Failure(T_The_Configuration_Use_More_Of_2000_Bytes);
            return std::nullopt;
        }, {Accepted_Value{Col(RX_COL_START_BYTE), heskar ? 1 : 0, 1785, {}}, Accepted_Value{Col(RX_COL_NUM_BYTES), 1, 1785, {}}}),
        Rule_When([](const Grid_Row_View& r) { return r.Ticked(Col(RX_COL_ON_REQUEST)); }, Range_Rule(Col(RX_COL_ON_REQ_TIME), 2, 10000000, T_Time_Ms_Must_Be_Between_0_And_10000000)),
    };
    return cfg;
}

// ---- Transmit ----

Grid_Editor_Config Transmit_J1939_Config(int model)
{
    Grid_Editor_Config cfg = Editor_Config(Transmit_File, 250, Col(PELMO_TX_COL_PGN), Transmit_Texts);
    // Pelmo transmit tables always use the common names, whatever the model.
    const Schema_Columns a = Use_Schema<J1939_Pelmo_Tx_Column>(cfg.table, Frame_Table_Schema(Frame_Table::Transmit, Naming::Common));
    const bool daskel = model == MODEL_DASKEL;
    // On Request is offered only for Daskel, matching the type rule below.
    QStringList types = {QStringLiteral("On Data Change"), QStringLiteral("On Timer")};
    if (daskel)
        types.append(QStringLiteral("On Request"));
    cfg.table.columns = {
        Text_Col(a(PELMO_TX_COL_PRIORITY), T_Priority_96, 70),
        List_Col(a(PELMO_TX_COL_DATA_PAGE), T_Data_Page_97, Data_Pages, 80),
        Id_Col(a(PELMO_TX_COL_PGN), T_PGN_98, 90),
        Id_Col(a(PELMO_TX_COL_SOURCE), T_Source_Address_99, 110),
        List_Col(a(PELMO_TX_COL_TYPE), T_Transmition_Type, types, 130),
        Text_Col(a(PELMO_TX_COL_SEND_TIMER), T_Send_Timer_101, 90),
        Text_Col(a(PELMO_TX_COL_MNEMONIC), T_Mnemonic_102),
    };
    cfg.table.rules = Transmit_Address_Rules(Col(PELMO_TX_COL_PRIORITY), Col(PELMO_TX_COL_DATA_PAGE), Col(PELMO_TX_COL_PGN), Col(PELMO_TX_COL_SOURCE));
    // The type is compared trimmed and upper-cased, so any case of the list texts passes.
    cfg.table.rules << Grid_Rule(
        [daskel](const Grid_Row_View& r, Grid_Check_State&) -> std::optional<Rule_Failure> {
            const QString t = r.Upper_Trimmed(Col(PELMO_TX_COL_TYPE));
            const bool ok = t == QLatin1String("ON DATA CHANGE") || t == QLatin1String("ON TIMER") || (daskel && t == QLatin1String("ON REQUEST"));
            if (!ok)
                return Text_Failure(daskel ? T_Transmition_Type_Must_Be_On_Data_Change_Or_On_Timer_318 : T_Transmition_Type_Must_Be_On_Data_Change_Or_On_Timer_112);
            return std::nullopt;
        });
    // The send timer is checked only on rows whose type is On Timer.
    cfg.table.rules << Rule_When([](const Grid_Row_View& r) { return r.Upper_Trimmed(Col(PELMO_TX_COL_TYPE)) == QLatin1String("ON TIMER"); }, Range_Rule(Col(PELMO_TX_COL_SEND_TIMER), 1, 65535, T_Send_Timer_Must_Be_Between_1_And_65535_Ms));
    return cfg;
}

// Parses a comma-separated byte list and skips empty items, so "1,,2" counts 2 and "1," counts 1.
// For example, "10, 20, 300" returns 2 at 300, and "10, 20" with num_byte 3 returns 3.
int Check_Default_Values(const QString& def_val, int num_byte)
{
    int count = 0;
    QString rest = def_val;
    // An empty def_val yields one empty item and a count of 0, so the result is 1 only when
    // num_byte is 0.
    do {
        QString item;
        const int comma = rest.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            item = Trim(rest.left(comma));
            rest = Trim(rest.mid(comma + 1));
        } else {
            item = Trim(rest);
            rest.clear();
        }
        // continue in a do-while jumps to the condition, so an empty item still ends the loop once
        // rest is empty.
        if (item.isEmpty())
            continue;
        const int v = Str_To_Int_Def(item, -1);
        if (v < 0 || v > 255)
            return 2;
        ++count;
    } while (!rest.isEmpty());
    return count != num_byte ? 3 : 1;
}

Grid_Editor_Config Transmit_J1939_Daskel_Config(int model)
{
    const bool kalvo = model == MODEL_KALVO;
    Grid_Editor_Config cfg = Editor_Config(Transmit_File, 250, Col(MASTER_TX_COL_PGN), Transmit_Texts, kalvo ? 954 : 774);
    const Schema_Columns a = Use_Schema<J1939_Master_Tx_Column>(cfg.table, Frame_Table_Schema(Frame_Table::Transmit_Daskel, Naming::Common));
    Grid_Column defv = Text_Col(a(MASTER_TX_COL_DEFAULT_VALUES), T_Default_Values, 140);
    // The column is in every Daskel transmit table but is shown only for Kalvo.
    defv.hidden = !kalvo;
    cfg.table.columns = {
        Text_Col(a(MASTER_TX_COL_PRIORITY), T_Priority_96, 56),
        List_Col(a(MASTER_TX_COL_DATA_PAGE), T_Data_Page_97, Data_Pages, 68),
        Id_Col(a(MASTER_TX_COL_PGN), T_PGN_98, 56),
        Id_Col(a(MASTER_TX_COL_SOURCE), T_Source_Address_99, 96),
        Text_Col(a(MASTER_TX_COL_NUM_BYTE), T_Num_Byte_329, 66),
        Check_Col(a(MASTER_TX_COL_REQUEST), T_Request, 58),
        Check_Col(a(MASTER_TX_COL_DATA_CHANGE), T_Data_Change_331, 80),
        Check_Col(a(MASTER_TX_COL_ON_TIMER), T_On_Timer_332, 62),
        Text_Col(a(MASTER_TX_COL_SEND_TIMER), T_Send_Timer_333, 74),
        defv,
        Text_Col(a(MASTER_TX_COL_MNEMONIC), T_Mnemonic_102),
    };
    cfg.table.rules = Transmit_Address_Rules(Col(MASTER_TX_COL_PRIORITY), Col(MASTER_TX_COL_DATA_PAGE), Col(MASTER_TX_COL_PGN), Col(MASTER_TX_COL_SOURCE));
    cfg.table.rules << Range_Rule(Col(MASTER_TX_COL_NUM_BYTE), 1, 1785, T_Num_Byte_Must_Be_Between_1_And_1785);
    // "y" counts as ticked here.
    cfg.table.rules << Rule_When([](const Grid_Row_View& r) { return Upper_Ascii(r.Cell(Col(MASTER_TX_COL_ON_TIMER))) == QLatin1String("Y"); }, Range_Rule(Col(MASTER_TX_COL_SEND_TIMER), 1, 65535, T_Send_Timer_Must_Be_Between_1_And_65535_Ms));
    if (kalvo) {
        // In ordinary use the default data of a single frame: eight bytes.
        const QString eight_bytes = QStringList(8, QStringLiteral("255")).join(QLatin1Char(','));
        // Rows without default values pass; otherwise the count must equal the row's Num_Byte, for
        // example 8 values for an 8-byte frame.
        cfg.table.rules.append(Grid_Rule([](const Grid_Row_View& r, Grid_Check_State&) -> std::optional<Rule_Failure> {
            const QString values = r.Trimmed(Col(MASTER_TX_COL_DEFAULT_VALUES));
            if (values.isEmpty())
                return std::nullopt;
            const int result = Check_Default_Values(values, r.Int(Col(MASTER_TX_COL_NUM_BYTE)));
            if (result == 2)
                return Text_Failure(T_Default_Values_Must_Be_Between_0_And_255_And_Interspersed);
            if (result == 3)
                return Text_Failure(T_Number_Of_Default_Values_Must_Be_Equal_To_Num_Byte);
            return std::nullopt;
        }, {Accepted_Value{Col(MASTER_TX_COL_DEFAULT_VALUES), 0, -1, eight_bytes}}));
    }
    return cfg;
}

Grid_Editor_Config Transmit_J1939_Vendra_Config(int model)
{
    Grid_Editor_Config cfg = Editor_Config(Transmit_File, model == MODEL_SULVO ? 30 : 250, Col(TX_COL_PRIORITY),
                                          {.caption = T_Transmit_J1939_Frames_548, .desc = T_Transmit_J1939_Frames_549, .number_header = T_Number_554, .ok = T_OK_550, .cancel = T_Cancel_551, .del_row = T_Delete_Row_552, .ins_row = T_Insert_Row_553, .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_570, .row_prefix = T_Error_In_Row_564}, 784);
    const bool luntar = model == MODEL_LUNTAR;
    const bool counts = luntar || model == MODEL_COBRIN; // models whose frames carry their byte count
    // Heskar has no transmit frames: only Luntar's newer device uses the variant names here.
    const Naming naming = luntar ? Naming::Variant : Naming::Common;
    const auto a = Use_Schema<J1939_Tx_Column>(cfg.table, Frame_Table_Schema(Frame_Table::Transmit_Vendra, naming));
    Grid_Column numb = Text_Col(a(TX_COL_NUM_BYTE), T_Num_Byte_707, 66);
    if (counts) {
        numb.load_default = QStringLiteral("8");
    } else {
        // Hidden: every frame has 8 bytes, whatever the file holds.
        numb.hidden = true;
        // The saved value is rewritten as "8" as well, so a count in the file is neither shown nor
        // kept.
        numb.load = [](const Xml_Row_View&) { return QStringLiteral("8"); };
        numb.save = [](const QString&) { return std::optional<QString>(QStringLiteral("8")); };
    }
    // Builds the three tick columns the same way.
    auto flag = [](const QString& attr, Text_Id header, int width) {
        Grid_Column c = Check_Col(attr, header, width);
        c.load_default = QStringLiteral("N");
        return c;
    };
    Grid_Column time = Text_Col(a(TX_COL_ON_TIMER_TIME), T_Time_Ms_562, 68);
    time.load_default = QStringLiteral("1000");
    cfg.table.columns = {
        Text_Col(a(TX_COL_PRIORITY), T_Priority_555, 56),
        List_Col(a(TX_COL_DATA_PAGE), T_Data_Page_556, Data_Pages, 68),
        Id_Col(a(TX_COL_PGN), T_PGN_557, 60),
        Id_Col(a(TX_COL_SOURCE), T_Source_Address_558, 96),
        numb,
        flag(a(TX_COL_ON_REQUEST), T_On_Request_559, 76),
        flag(a(TX_COL_DATA_CHANGE), T_Data_Change_560, 80),
        flag(a(TX_COL_ON_TIMER), T_On_Timer_561, 62),
        time,
        Text_Col(a(TX_COL_MNEMONIC), T_Mnemonic_563),
    };
    // This table accepts PGNs up to 131071, where the other transmit tables stop at 65535.
    cfg.table.rules = {
        Range_Rule(Col(TX_COL_PRIORITY), 0, 7, T_Priority_Must_Be_Between_0_And_7_565),
        Empty_Rule(Col(TX_COL_DATA_PAGE), T_DataPage_Must_Be_0_Or_1_566, true),
        Range_Rule(Col(TX_COL_PGN), 0, 131071, T_PGN_Must_Be_Between_0x00000_And_0x1FFFF),
        Range_Rule(Col(TX_COL_SOURCE), 0, 255, T_Source_Address_Must_Be_Between_0_And_255_568),
    };
    if (counts) {
        // The count check also adds each count it accepts to s.sum, so the final rule sees the
        // table's total: 256 frames of 8 bytes add up to 2048 and pass, and one more frame fails.
        cfg.table.rules.append(Grid_Rule([](const Grid_Row_View& r, Grid_Check_State& s) -> std::optional<Rule_Failure> {
            const qint64 n = r.Int(Col(TX_COL_NUM_BYTE));
            if (n < 1 || n > 1785)
                return Text_Failure(T_Number_Bytes_Must_Be_Between_1_And_1785);
            s.sum += n;
            return std::nullopt;
        }, {Accepted_Value{Col(TX_COL_NUM_BYTE), 1, 1785, {}}}));
        cfg.table.final_rule = [](Grid_Check_State& s) -> std::optional<Rule_Failure> {
            if (s.sum > 2048)
                return Rule_Failure{LT(T_Error_Total_Number_Bytes_Must_Be_Less_Of_2048), false};
            return std::nullopt;
        };
    }
    cfg.table.rules.append(Rule_When([](const Grid_Row_View& r) { return r.Ticked(Col(TX_COL_ON_TIMER)); }, Range_Rule(Col(TX_COL_ON_TIMER_TIME), 1, 10000000, T_Time_Ms_Must_Be_Between_0_And_10000000ms)));
    return cfg;
}

// The model does not change this table; the parameter keeps the make_config signature.
Grid_Editor_Config Transmit_J1939_Atmel_Luntar_Config(int model)
{
    (void)model;
    Grid_Editor_Config cfg = Editor_Config(Transmit_File, 250, Col(LUNTAR_TX_COL_PGN), {.caption = T_Transmit_J1939_Frames_667, .desc = T_Transmit_J1939_Frames_668, .number_header = T_N_673, .ok = T_OK_669, .cancel = T_Cancel_670, .del_row = T_Delete_Row_671, .ins_row = T_Insert_Row_672, .delete_prompt = T_Are_You_Sure_To_Delete_The_Row_Number_684, .row_prefix = T_Error_In_Row_679});
    // Fixed to the variant naming, whatever the model.
    const Schema_Columns a = Use_Schema<J1939_Luntar_Tx_Column>(cfg.table, Frame_Table_Schema(Frame_Table::Transmit_Luntar, Naming::Variant));
    cfg.table.columns = {
        Text_Col(a(LUNTAR_TX_COL_PRIORITY), T_Priority_674, 80),
        List_Col(a(LUNTAR_TX_COL_DATA_PAGE), T_Data_Page_675, Data_Pages, 90),
        Id_Col(a(LUNTAR_TX_COL_PGN), T_PGN_676, 100),
        Id_Col(a(LUNTAR_TX_COL_SOURCE), T_Source_Address_677, 120),
        Text_Col(a(LUNTAR_TX_COL_MNEMONIC), T_Mnemonic_678),
    };
    cfg.table.rules = {
        Range_Rule(Col(LUNTAR_TX_COL_PRIORITY), 0, 7, T_Priority_Must_Be_Between_0_And_7_680),
        Empty_Rule(Col(LUNTAR_TX_COL_DATA_PAGE), T_DataPage_Must_Be_0_Or_1_681, true),
        Range_Rule(Col(LUNTAR_TX_COL_PGN), 0, 65535, T_PGN_Must_Be_Between_0x00000_And_0xFFFF_682),
        Range_Rule(Col(LUNTAR_TX_COL_SOURCE), 0, 255, T_Source_Address_Must_Be_Between_0_And_255_683),
    };
    return cfg;
}
