// Validation of the J1939 frame tables: the first failing rule and its exact message.
#include "editors/j1939/j1939_tables.h"
#include "state/UComon.h"
#include "state/ULanguage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every test starts and ends from reset shared state, so the Device_Model that Run_Cases writes
// for each case never reaches a later test.
class J1939Rules : public ::testing::Test {
protected:
    // The reset runs before the texts are built, so the messages compared in each case are built
    // fresh in English on a clean state.
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
    }
    // The reset runs again here because the cases change Device_Model, and the next test must not
    // see the last case's model.
    void TearDown() override { Reset_Shared_State(); }
};

using Config_Fn = std::function<Grid_Editor_Config(int)>;

// One table check: the rows to check, the device model they are checked under, and the exact text
// of the first failing rule.
struct Case {
    const char* name;
    // Written to Device_Model and also passed to the config builder, so both the config and the
    // check run under the same model.
    int model;
    // Only the leading rows; Run_Cases pads the list with empty rows up to the table's full row
    // count.
    Grid_Rows rows;        // data rows from row 1
    // Compared whole against the check's message, so it must match the first rule that fails, word
    // for word.
    const char* message;   // nullptr: the table passes
};

// Returns n copies of row, or an empty list when n is zero or negative; Many(VxOk, 11) fills data
// rows 1 to 11.
Grid_Rows Many(const QStringList& row, int n)
{
    Grid_Rows rows;
    for (int i = 0; i < n; ++i)
        rows.append(row);
    return rows;
}

// Takes rows by value, so the caller's list is left as it was. A negative at appends; otherwise
// row goes in before the zero-based index at. For example, Plus(Many(VxOk, 11), r) puts r at index
// 11, which the messages report as row 12.
Grid_Rows Plus(Grid_Rows rows, const QStringList& row, int at = -1)
{
    if (at < 0)
        rows.append(row);
    else
        rows.insert(at, row);
    return rows;
}

// For each case: set the model, build the config, pad to the table's size, run Check_Grid_Rows,
// then compare either the pass or the exact message.
void Run_Cases(const Config_Fn& config, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // Set before the config is built, so the config built next and Check_Grid_Rows both see
        // the case's model.
        Device_Model = c.model;
        const Grid_Editor_Config cfg = config(c.model);
        Grid_Rows rows = c.rows;
        // Empty QStringList rows stand for blank rows, so the check always gets a table of exactly
        // cfg.table.rows rows.
        while (rows.size() < cfg.table.rows)
            rows.append(QStringList());
        // Padding only adds rows, so this fails only when a case brings more rows than the table
        // holds; ASSERT returns from Run_Cases and skips the cases after it.
        ASSERT_LE(rows.size(), cfg.table.rows) << c.name;
        // The result carries ok and, on failure, the message of the first rule that failed.
        const Grid_Check_Result r = Check_Grid_Rows(cfg.table, rows);
        if (!c.message) {
            // On an unexpected failure the returned message is printed after the case name to show
            // which rule fired.
            EXPECT_TRUE(r.ok) << c.name << ": " << r.message.toStdString();
        } else {
            EXPECT_FALSE(r.ok) << c.name;
            EXPECT_EQ(r.message.toStdString(), std::string(c.message)) << c.name;
        }
    }
}

// Receive rows: DataPage, PGN, SA, TP, StartByte, NumBytes, Cancel, Mnemonic
const QStringList RxOk = {"0", "0xFEF1", "0", "N", "", "", "N", "engine"};

// Per these cases, a blank PGN ends the table, so rows after it are never checked. Only an
// upper-case "Y" ticks TP; with "y" the junk start and count go unchecked. Start plus count must
// stay within 1785: 1784+1 passes and 1785+1 fails. Luntar accepts start byte 0, while Pelmo and
// Heskar need at least 1.
TEST_F(J1939Rules, ReceiveJ1939)
{
    Run_Cases(Receive_J1939_Config, {
        {"single frame passes", MODEL_PELMO, {RxOk}, nullptr},
        {"empty table", MODEL_PELMO, {}, nullptr},
        {"data page empty", MODEL_PELMO, {RxOk, {"", "1", "1"}}, "Error in row 2!! Data Page must be 0 or 1"},
        {"data page blank is not empty here", MODEL_PELMO, {{" ", "1", "1"}}, nullptr},
        {"pgn 0x10000", MODEL_PELMO, {{"0", "0x10000", "1"}}, "Error in row 1!! PGN must be between 0x0000 and 0xFFFF"},
        {"pgn not a number", MODEL_LUNTAR, {{"0", "12 ", "1"}}, "Error in row 1!! PGN must be between 0x0000 and 0xFFFF"},
        {"source 256", MODEL_PELMO, {{"0", "1", "256"}}, "Error in row 1!! Source Address must be between 0 and 255"},
        {"source empty", MODEL_PELMO, {{"0", "1", ""}}, "Error in row 1!! Source Address must be between 0 and 255"},
        {"tp start 0 luntar passes", MODEL_LUNTAR, {{"0", "1", "1", "Y", "0", "8"}}, nullptr},
        {"tp start 0 pelmo", MODEL_PELMO, {{"0", "1", "1", "Y", "0", "8"}}, "Error in row 1!! Start Byte must be between 1 and 1785"},
        {"tp start 0 heskar", MODEL_HESKAR, {{"0", "1", "1", "Y", "0", "8"}}, "Error in row 1!! Start Byte must be between 1 and 1785"},
        {"tp start 1786 luntar", MODEL_LUNTAR, {{"0", "1", "1", "Y", "1786", "1"}}, "Error in row 1!! Start Byte must be between 0 and 1785"},
        {"tp sum 1786", MODEL_PELMO, {{"0", "1", "1", "Y", "1785", "1"}}, "Error in row 1!! Start Byte plus Number Bytes must be between 1 and 1785"},
        {"tp sum 1785", MODEL_PELMO, {{"0", "1", "1", "Y", "1784", "1"}}, nullptr},
        {"tp num 0", MODEL_PELMO, {{"0", "1", "1", "Y", "1", "0"}}, "Error in row 1!! Start Byte plus Number Bytes must be between 1 and 1785"},
        {"lower-case y is not ticked", MODEL_PELMO, {{"0", "1", "1", "y", "junk", "junk"}}, nullptr},
        {"table ends at blank key", MODEL_PELMO, {RxOk, {"0", "  ", "999"}, {"", "0x10000"}}, nullptr},
        {"hex and $ forms", MODEL_PELMO, {{"1", "$FFFF", "x0FF"}}, nullptr},
    });
}

// Without TP, start plus count must lie in 1..8, although start and count both empty pass. On
// Kalvo, start 7 with count 1 (sum 8) passes and start 8 fails. With TP, an empty start or count
// fails. A failing third row is reported as row 3.
TEST_F(J1939Rules, ReceiveDaskel)
{
    Run_Cases(Receive_J1939_Daskel_Config, {
        {"empty start and count pass", MODEL_DASKEL, {{"0", "1", "1", "N", "", ""}}, nullptr},
        {"start 1 count empty", MODEL_DASKEL, {{"0", "1", "1", "N", "1", ""}}, "Error in row 1!! Start Byte plus Number Bytes must be between 1 and 8"},
        {"start 8", MODEL_KALVO, {{"0", "1", "1", "", "8", "1"}}, "Error in row 1!! Start Byte must be between 0 and 7"},
        {"start 7 count 1", MODEL_KALVO, {{"0", "1", "1", "", "7", "1"}}, nullptr},
        {"count 0", MODEL_DASKEL, {{"0", "1", "1", "", "0", "0"}}, "Error in row 1!! Start Byte plus Number Bytes must be between 1 and 8"},
        {"tp start 0 passes", MODEL_DASKEL, {{"0", "1", "1", "Y", "0", "100"}}, nullptr},
        {"tp start empty", MODEL_DASKEL, {{"0", "1", "1", "Y", "", "100"}}, "Error in row 1!! Start Byte must be between 1 and 1785"},
        {"tp count empty", MODEL_DASKEL, {{"0", "1", "1", "Y", "0", ""}}, "Error in row 1!! Start Byte plus Number Bytes must be between 1 and 1785"},
        {"pgn", MODEL_DASKEL, {RxOk, RxOk, {"1", "65536"}}, "Error in row 3!! PGN must be between 0x0000 and 0xFFFF"},
    });
}

// Vendra receive rows: DP, PGN, SA, TP, SB, NB, Cancel, OnRequest, Time, Mnemonic
const QStringList VxOk = {"0", "0xFEF1", "0", "N", "", "", "N", "N", "1000", ""};

// Each single-frame VxOk row counts 8 bytes toward the budget: 30 rows make 240 on Sulvo and 250
// rows make 2000 on Vendra, and both pass. Sulvo's limit is 244, so a TP row of 245 bytes fails
// and one of 244 passes. On Vendra, 249 single rows (1992 bytes) plus mp reach 2001 at row 250. On
// a row, the byte budget is reported before the time rule. A Time value is checked only when
// OnRequest holds "Y": 1 and 10000001 fail, 2 passes.
TEST_F(J1939Rules, ReceiveVendra)
{
    const QStringList mp = {"0", "1", "1", "Y", "1", "9"}; // 1992 + 9 = 2001 bytes
    Run_Cases(Receive_J1939_Vendra_Config, {
        {"pgn example", MODEL_VENDRA, Plus(Many(VxOk, 11), {"0", "0x10000", "1"}), "Error in row 12!! PGN must be between 0x00000 and 0xFFFF"},
        {"data page blank", MODEL_VENDRA, {{" ", "1", "1"}}, "Error in row 1!! DataPage must be 0 or 1"},
        {"source 256", MODEL_LUNTAR, {{"1", "1", "256"}}, "Error in row 1!! Source Address must be between 0 and 255"},
        {"sulvo 30 single rows = 240 bytes", MODEL_SULVO, Many(VxOk, 30), nullptr},
        {"sulvo 245 bytes in one row", MODEL_SULVO, {{"0", "1", "1", "Y", "1", "245"}}, "Error in row 1!! The Configuration use more of 244 bytes"},
        {"sulvo 244 bytes", MODEL_SULVO, {{"0", "1", "1", "Y", "1", "244"}}, nullptr},
        {"250 single rows = 2000 bytes", MODEL_VENDRA, Many(VxOk, 250), nullptr},
        {"2001 bytes at row 250", MODEL_VENDRA, Plus(Many(VxOk, 249), mp + QStringList{"", "", ""}), "Error in row 250!! The Configuration use more of 2000 bytes"},
        {"tp start 0 luntar", MODEL_LUNTAR, {{"0", "1", "1", "Y", "0", "8"}}, nullptr},
        {"tp start 0 heskar", MODEL_HESKAR, {{"0", "1", "1", "Y", "0", "8"}}, "Error in row 1!! Start Byte must be between 1 and 1785"},
        {"tp start 1786", MODEL_BRELIX, {{"0", "1", "1", "Y", "1786", "1"}}, "Error in row 1!! Start Byte must be between 0 and 1785"},
        {"tp sum 1786", MODEL_VENDRA, {{"0", "1", "1", "Y", "1785", "1"}}, "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 1785"},
        {"on request time 1", MODEL_VENDRA, {{"0", "1", "1", "N", "", "", "", "Y", "1"}}, "Error in row 1!! Time(ms) must be between 0 and 10000000"},
        {"on request time 2", MODEL_VENDRA, {{"0", "1", "1", "N", "", "", "", "Y", "2"}}, nullptr},
        {"on request time 10000001", MODEL_VENDRA, {{"0", "1", "1", "N", "", "", "", "Y", "10000001"}}, "Error in row 1!! Time(ms) must be between 0 and 10000000"},
        {"sum before time rule", MODEL_SULVO, {{"0", "1", "1", "Y", "1", "245", "", "Y", "1"}}, "Error in row 1!! The Configuration use more of 244 bytes"},
        {"not ticked: time unchecked", MODEL_VENDRA, {{"0", "1", "1", "N", "", "", "", "N", "x"}}, nullptr},
    });
}

// Pelmo transmit: Priority, DP, PGN, SA, Type, SendTimer, Mnemonic
TEST_F(J1939Rules, TransmitJ1939)
{
    // Transmit Type is matched ignoring case and outer spaces, so "  on timer " counts as On Timer
    // and then needs a Send Timer in 1..65535. "On Request" is accepted only for Daskel, whose
    // message lists three types. The table ends at an empty or blank PGN, so the row with priority
    // 9 after it is never checked.
    Run_Cases(Transmit_J1939_Config, {
        {"on data change", MODEL_PELMO, {{"6", "0", "0xFEF1", "1", "On Data Change", ""}}, nullptr},
        {"priority 8", MODEL_PELMO, {{"8", "0", "1", "1", "On Timer", "1"}}, "Error in row 1!! Priority must be between 0 and 7"},
        {"data page", MODEL_PELMO, {{"7", "", "1", "1"}}, "Error in row 1!! Data Page must be 0 or 1"},
        {"pgn", MODEL_PELMO, {{"7", "0", "0x10000", "1"}}, "Error in row 1!! PGN must be between 0x0000 and 0xFFFF"},
        {"source 240", MODEL_PELMO, {{"7", "0", "1", "240"}}, "Error in row 1!! Source Address must be between 0 and 239"},
        {"type empty", MODEL_PELMO, {{"7", "0", "1", "239", ""}}, "Error in row 1!! Transmition Type must be \"On Data Change\" or \"On Timer\""},
        {"on request refused for pelmo", MODEL_PELMO, {{"7", "0", "1", "239", "On Request"}}, "Error in row 1!! Transmition Type must be \"On Data Change\" or \"On Timer\""},
        {"on request daskel", MODEL_DASKEL, {{"7", "0", "1", "239", "On Request"}}, nullptr},
        {"daskel text", MODEL_DASKEL, {{"7", "0", "1", "239", "x"}}, "Error in row 1!! Transmition Type must be \"On Data Change\" or \"On Timer\" or \"On Request\""},
        {"lower case timer needs timer", MODEL_PELMO, {{"7", "0", "1", "1", "  on timer ", ""}}, "Error in row 1!! Send Timer must be between 1 and 65535 ms"},
        {"timer 65535", MODEL_PELMO, {{"7", "0", "1", "1", "On Timer", "65535"}}, nullptr},
        {"timer 65536", MODEL_PELMO, {{"7", "0", "1", "1", "On Timer", "65536"}}, "Error in row 1!! Send Timer must be between 1 and 65535 ms"},
        {"ends at empty pgn", MODEL_PELMO, {{"7", "0", "1", "1", "On Data Change"}, {"9", "0", " "}, {"9"}}, nullptr},
    });
}

// Daskel transmit: Priority, DP, PGN, SA, NumByte, Request, DataChange, OnTimer, SendTimer, DefaultValues, Mnemonic
TEST_F(J1939Rules, TransmitDaskel)
{
    // Unlike the receive TP column, a lower-case "y" in OnTimer counts here and then requires a
    // Send Timer. Default values are checked for Kalvo only; Daskel passes "999". With "1,256,3"
    // against Num Byte 1, the range message is given, not the count message. In " 0x10 , 2,,255,"
    // the empty pieces are skipped and hex is allowed, giving three values for Num Byte 3.
    Run_Cases(Transmit_J1939_Daskel_Config, {
        {"plain", MODEL_DASKEL, {{"6", "0", "1", "1", "8", "N", "N", "N", ""}}, nullptr},
        {"source 240", MODEL_DASKEL, {{"6", "0", "1", "240", "8"}}, "Error in row 1!! Source Address must be between 0 and 239"},
        {"num byte 0", MODEL_DASKEL, {{"6", "0", "1", "1", "0"}}, "Error in row 1!! Num Byte must be between 1 and 1785"},
        {"num byte 1786", MODEL_KALVO, {{"6", "0", "1", "1", "1786"}}, "Error in row 1!! Num Byte must be between 1 and 1785"},
        {"lower-case y counts", MODEL_DASKEL, {{"6", "0", "1", "1", "8", "", "", "y", "0"}}, "Error in row 1!! Send Timer must be between 1 and 65535 ms"},
        {"defaults ignored for daskel", MODEL_DASKEL, {{"6", "0", "1", "1", "3", "", "", "", "", "999"}}, nullptr},
        {"kalvo defaults empty", MODEL_KALVO, {{"6", "0", "1", "1", "4", "", "", "", "", "   "}}, nullptr},
        {"kalvo three for four", MODEL_KALVO, {{"6", "0", "1", "1", "4", "", "", "", "", "1, 2,3"}}, "Error in row 1!! Number of Default Values must be equal to Num Byte field"},
        {"kalvo 256", MODEL_KALVO, {{"6", "0", "1", "1", "1", "", "", "", "", "1,256,3"}}, "Error in row 1!! Default Values must be between 0 and 255, and interspersed by commas"},
        {"kalvo valid", MODEL_KALVO, {{"6", "0", "1", "1", "3", "", "", "", "", " 0x10 , 2,,255,"}}, nullptr},
    });
}

// Check_Default_Values returns 1 when the list is valid, 2 for a value outside 0..255 or an
// unknown separator (";" or an inner space as in "1,2 3"), and 3 when the count differs from num.
// An empty text is valid only for 0 values.
TEST_F(J1939Rules, CheckDefaultValues)
{
    struct C {
        const char* text;
        int num;
        int result;
    } cases[] = {
        {"1,2,3", 3, 1}, {"1 , 2 , 3", 3, 1}, {"1;2;3", 3, 2}, {"0x10", 1, 1}, {",,1,,", 1, 1}, {"", 0, 1}, {"", 1, 3},
        {"256", 1, 2},   {"-1", 1, 2},        {"1,2,3", 4, 3}, {"1,x,3", 3, 2}, {"255,0", 2, 1}, {"1,2 3", 2, 2},
    };
    // Every case text is plain ASCII, so fromLatin1 builds it unchanged.
    for (const C& c : cases)
        EXPECT_EQ(Check_Default_Values(QString::fromLatin1(c.text), c.num), c.result) << c.text << " / " << c.num;
}

// Vendra transmit: Priority, DP, PGN, SA, NumByte, OnRequest, DataChange, OnTimer, Time, Mnemonic
TEST_F(J1939Rules, TransmitVendra)
{
    // The PGN range here reaches 0x1FFFF, and 255 is an allowed source address, unlike the Pelmo
    // table.
    const QStringList ok = {"6", "0", "0x1FFFF", "255", "8", "N", "N", "N", "1000", ""};
    // Here an empty Priority ends the table, while an empty PGN in a row that has a priority
    // fails. Num Byte goes unchecked for Vendra but must be 1..1785 on Luntar. Across rows the
    // total must stay at most 2048: 1785+263 passes, while 1785+264 fails with a message that
    // names no row. The timer is checked only for an upper-case "Y" in OnTimer.
    Run_Cases(Transmit_J1939_Vendra_Config, {
        {"pgn 0x1FFFF", MODEL_VENDRA, {ok}, nullptr},
        {"pgn 0x20000", MODEL_VENDRA, {{"6", "0", "0x20000", "1"}}, "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF"},
        {"empty priority ends the table", MODEL_VENDRA, {ok, {"", "0", "0x20000"}}, nullptr},
        {"empty pgn", MODEL_VENDRA, {{"0", "0", ""}}, "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF"},
        {"data page blank", MODEL_BRELIX, {{"0", " ", "1"}}, "Error in row 1!! DataPage must be 0 or 1"},
        {"source 256", MODEL_VENDRA, {{"0", "0", "1", "256"}}, "Error in row 1!! Source Address must be between 0 and 255"},
        {"num byte unchecked for vendra", MODEL_VENDRA, {{"0", "0", "1", "1", "9999"}}, nullptr},
        {"num byte 0 luntar", MODEL_LUNTAR, {{"0", "0", "1", "1", "0"}}, "Error in row 1!! Number Bytes must be between 1 and 1785"},
        {"2048 passes", MODEL_LUNTAR, {{"0", "0", "1", "1", "1785"}, {"0", "0", "1", "1", "263"}}, nullptr},
        {"2049 fails alone", MODEL_COBRIN, {{"0", "0", "1", "1", "1785"}, {"0", "0", "1", "1", "264"}}, "Error!! Total Number Bytes must be less of 2048"},
        {"timer 0", MODEL_VENDRA, {{"0", "0", "1", "1", "8", "", "", "Y", "0"}}, "Error in row 1!! Time(ms) must be between 0 and 10000000ms"},
        {"timer lower y unchecked", MODEL_VENDRA, {{"0", "0", "1", "1", "8", "", "", "y", "0"}}, nullptr},
        {"timer 10000000", MODEL_SULVO, {{"0", "0", "1", "1", "8", "", "", "Y", "10000000"}}, nullptr},
    });
}

TEST_F(J1939Rules, TransmitAtmelLuntar)
{
    // A tab counts as a blank Data Page and fails. A control character (BEL) in the Mnemonic is
    // refused with a message that names the column.
    Run_Cases(Transmit_J1939_Atmel_Luntar_Config, {
        {"plain", MODEL_LUNTAR, {{"6", "0", "0xFEF1", "255", "name"}}, nullptr},
        {"priority", MODEL_LUNTAR, {{"-1", "0", "1", "1"}}, "Error in row 1!! Priority must be between 0 and 7"},
        {"data page", MODEL_LUNTAR, {{"1", "\t", "1", "1"}}, "Error in row 1!! DataPage must be 0 or 1"},
        {"pgn", MODEL_LUNTAR, {{"1", "1", "0x10000", "1"}}, "Error in row 1!! PGN must be between 0x00000 and 0xFFFF"},
        {"source 256", MODEL_LUNTAR, {{"1", "1", "1", "256"}}, "Error in row 1!! Source Address must be between 0 and 255"},
        {"ends at empty pgn", MODEL_LUNTAR, {{"1", "1", "1", "1"}, {"9", "9", "", "999"}}, nullptr},
        {"control character refused", MODEL_LUNTAR, {{"1", "1", "1", "1", QString("a") + QChar(0x07)}},
         "Error in row 1!! The cell \"Mnemonic\" holds control characters that cannot be saved"},
    });
}

} // namespace
