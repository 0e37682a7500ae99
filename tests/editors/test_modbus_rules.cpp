// Validation of the Modbus master request tables and the DM1 alarm table: the first failing
// rule and its exact message, blank key rows left out; and the file layouts written from the
// grid rows and read back.
#include "editors/modbus_rtu/modbus_rtu_tables.h"
#include "editors/modbus_tcp/modbus_tcp_tables.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Each test runs between two calls of Reset_Shared_State, with Build_English_Texts after the first
// one, because every expected message in the cases below is compared as exact English text;
// TearDown resets once more so the next test starts from the same state.
class ModbusRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
    }
    void TearDown() override { Reset_Shared_State(); }
};

// One table check and its expected outcome. rows lists only the leading grid rows, and Check_Cases
// pads the rest with blank rows. message is compared whole, including the "Error row N!! " head
// that carries the 1-based grid row.
struct Case {
    const char* name;
    Grid_Rows rows;      // data rows from row 1
    const char* message; // nullptr: the table passes
    // Most failures show in an Error box; the Kalvo map checks expect Failure_Box::Plain with a
    // bare code as the message.
    Failure_Box box = Failure_Box::Error;
};

// A row with its cells replaced: {schema column, text} pairs over a base row.
QStringList With(QStringList row, std::initializer_list<std::pair<int, const char*>> cells)
{
    // row arrives by value, so the shared base rows are never changed. Each pair overwrites one
    // cell by its schema column, and the column must lie inside the row. When two pairs name the
    // same column, the later one wins.
    for (const auto& [col, text] : cells)
        row[col] = QString::fromUtf8(text);
    return row;
}

// Runs each case on a copy of its rows padded to the full grid, so Check_Grid_Rows always sees
// table.rows rows. A passing case asserts only ok and prints the unexpected message. A failing one
// must match ok, the exact message and the box kind.
void Check_Cases(const Grid_Table& table, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        Grid_Rows rows = c.rows;
        // Each padding row holds table.columns.size() empty strings, the shape of a blank grid
        // row; a case with more rows than table.rows is passed on unpadded.
        while (rows.size() < table.rows)
            rows.append(QStringList(QList<QString>(table.columns.size())));
        const Grid_Check_Result r = Check_Grid_Rows(table, rows);
        // A null message marks a case that must pass.
        if (!c.message) {
            EXPECT_TRUE(r.ok) << c.name << ": " << r.message.toStdString();
            continue;
        }
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.message.toStdString(), c.message) << c.name;
        EXPECT_EQ(r.box, c.box) << c.name;
    }
}

// IP, Port, SlaveID, Type, Address, NPoint, PollTime, OnChange, MaxError, Position, StartBit, Swap, Mnemonic
const QStringList Write_Row = {"10.0.0.1", "502", "1", "Holding Register", "0", "10", "100", "N", "3", "0", "", "N", "m"};
// IP, Port, SlaveID, Type, Address, NPoint, PollTime, MaxError, Position, StartBit, Swap, Mnemonic
const QStringList Read_Row = {"10.0.0.1", "502", "1", "Holding Register", "0", "10", "100", "3", "0", "", "N", "m"};
// All-blank rows as wide as Write_Row (13 cells) and Read_Row (12 cells). Placed between data rows
// they must be skipped, yet they still count in the row number: the "gaps" cases report row 3 for
// the third grid row.
const QStringList Empty_Write(13);
const QStringList Empty_Read(12);

TEST_F(ModbusRules, WriteRequests)
{
    // The write table's rules, edge by edge: where both sides of a range are tested, its last
    // passing value sits next to its first failing one, such as Port 65535 passing and 65536
    // failing.
    const Grid_Table t = Modbus_Write_Request_Config().table;
    // Coil Status needs a start bit of 0 to 7, so the coil base row sets one; a Holding Register
    // row passes with the bit blank.
    const QStringList coil = With(Write_Row, {{MBW_COL_TYPE, "Coil Status"}, {MBW_COL_START_BIT, "0"}});
    // Type is refused only when empty, and any other text passes. The upper bound of NPoint
    // follows the type: 1968 for Coil Status, which may be written in any case and with spaces
    // around it, and 123 for every other type. Poll Time accepts 0 here. A row whose IP is blank
    // is left out even though its Port is not a number.
    Check_Cases(t, {
               {"valid", {Write_Row}, nullptr},
               {"ip", {With(Write_Row, {{MBW_COL_IP, "10.0.0"}})}, "Error row 1!! Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
               {"port 0", {With(Write_Row, {{MBW_COL_PORT, "0"}})}, "Error row 1!! Port must be between 0 and 65535"},
               {"port 65536", {With(Write_Row, {{MBW_COL_PORT, "65536"}})}, "Error row 1!! Port must be between 0 and 65535"},
               {"port 65535", {With(Write_Row, {{MBW_COL_PORT, "65535"}})}, nullptr},
               {"slave 0", {With(Write_Row, {{MBW_COL_SLAVE, "0"}})}, "Error row 1!! Slave ID must be between 1 and 247"},
               {"slave 248", {With(Write_Row, {{MBW_COL_SLAVE, "248"}})}, "Error row 1!! Slave ID must be between 1 and 247"},
               {"type empty", {With(Write_Row, {{MBW_COL_TYPE, ""}})}, "Error row 1!! Type must be Coil Status or Holding Register"},
               {"type any text", {With(Write_Row, {{MBW_COL_TYPE, "xyz"}})}, nullptr},
               {"address", {With(Write_Row, {{MBW_COL_ADDRESS, "65536"}})}, "Error row 1!! Address must be between 0 and 65535"},
               {"coil 1968", {With(coil, {{MBW_COL_NPOINT, "1968"}})}, nullptr},
               {"coil 1969", {With(coil, {{MBW_COL_NPOINT, "1969"}})}, "Error row 1!! NPoint must be between 1 and 1968"},
               {"coil trimmed type", {With(coil, {{MBW_COL_TYPE, " coil status "}, {MBW_COL_NPOINT, "1968"}})}, nullptr},
               {"holding 123", {With(Write_Row, {{MBW_COL_NPOINT, "123"}})}, nullptr},
               {"holding 124", {With(Write_Row, {{MBW_COL_NPOINT, "124"}})}, "Error row 1!! NPoint must be between 1 and 123"},
               {"npoint 0", {With(Write_Row, {{MBW_COL_NPOINT, "0"}})}, "Error row 1!! NPoint must be between 1 and 123"},
               {"poll 0", {With(Write_Row, {{MBW_COL_POLL, "0"}})}, nullptr},
               {"poll", {With(Write_Row, {{MBW_COL_POLL, "100000001"}})}, "Error row 1!! Poll Time must be between 0 and 100000000"},
               {"max error", {With(Write_Row, {{MBW_COL_MAX_ERROR, ""}})}, "Error row 1!! Max Error must be between 0 and 100000000"},
               {"position 4999", {With(Write_Row, {{MBW_COL_POSITION, "4999"}})}, nullptr},
               {"position 5000", {With(Write_Row, {{MBW_COL_POSITION, "5000"}})}, "Error row 1!! Position must be between 0 and 5000"},
               {"coil needs bit", {With(coil, {{MBW_COL_START_BIT, ""}})}, "Error row 1!! Bit must be between 0 and 7"},
               {"holding needs no bit", {With(Write_Row, {{MBW_COL_START_BIT, ""}})}, nullptr},
               {"gaps", {Write_Row, Empty_Write, With(Write_Row, {{MBW_COL_SLAVE, "300"}})}, "Error row 3!! Slave ID must be between 1 and 247"},
               {"blank key skipped", {Write_Row, With(Empty_Write, {{MBW_COL_IP, "  "}, {MBW_COL_PORT, "x"}}), Write_Row}, nullptr},
           });
}

TEST_F(ModbusRules, ReadRequestsWithTheirPositionCount)
{
    // positions is captured by reference, so the table built here reads its Position bound when
    // checking. With 2000 positions, Position may be 0 to 1999; after positions becomes 1900, the
    // same t allows 0 to 1899 without being rebuilt.
    int positions = 2000;
    const Grid_Table t = Modbus_Read_Request_Config([&] { return positions; }).table;
    const QStringList coil = With(Read_Row, {{MBR_COL_TYPE, "Coil Status"}, {MBR_COL_START_BIT, "0"}});
    // The rules shared by the plain and the DM1 read tables. They differ from the write table:
    // Poll Time must be at least 1, Coil Status and Input Status both allow 2000 points and need a
    // bit, and both register types allow 125 points.
    const std::vector<Case> common = {
        {"valid", {Read_Row}, nullptr},
        {"ip", {With(Read_Row, {{MBR_COL_IP, "10.0.0"}})}, "Error row 1!! Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"port 0", {With(Read_Row, {{MBR_COL_PORT, "0"}})}, "Error row 1!! Port must be between 0 and 65535"},
        {"slave", {With(Read_Row, {{MBR_COL_SLAVE, "x"}})}, "Error row 1!! Slave ID must be between 1 and 247"},
        {"type", {With(Read_Row, {{MBR_COL_TYPE, ""}})}, "Error row 1!! Type must be Coil Status or Input Status or Holding Register or Input Register"},
        {"address", {With(Read_Row, {{MBR_COL_ADDRESS, "-1"}})}, "Error row 1!! Address must be between 0 and 65535"},
        {"coil 2000", {With(coil, {{MBR_COL_NPOINT, "2000"}})}, nullptr},
        {"coil 2000 needs bit", {With(coil, {{MBR_COL_NPOINT, "2000"}, {MBR_COL_START_BIT, ""}})}, "Error row 1!! Bit must be between 0 and 7"},
        {"input status 2001", {With(coil, {{MBR_COL_TYPE, "Input Status"}, {MBR_COL_NPOINT, "2001"}})}, "Error row 1!! NPoint must be between 1 and 2000"},
        {"input status needs bit", {With(Read_Row, {{MBR_COL_TYPE, "Input Status"}})}, "Error row 1!! Bit must be between 0 and 7"},
        {"holding 125", {With(Read_Row, {{MBR_COL_NPOINT, "125"}})}, nullptr},
        {"holding 126", {With(Read_Row, {{MBR_COL_NPOINT, "126"}})}, "Error row 1!! NPoint must be between 1 and 125"},
        {"input register 126", {With(Read_Row, {{MBR_COL_TYPE, "Input Register"}, {MBR_COL_NPOINT, "126"}})}, "Error row 1!! NPoint must be between 1 and 125"},
        {"poll 0", {With(Read_Row, {{MBR_COL_POLL, "0"}})}, "Error row 1!! Poll Time must be between 1 and 100000000"},
        {"max error", {With(Read_Row, {{MBR_COL_MAX_ERROR, "100000001"}})}, "Error row 1!! Max Error must be between 0 and 100000000"},
        {"gaps", {Read_Row, Empty_Read, With(Read_Row, {{MBR_COL_POLL, "0"}})}, "Error row 3!! Poll Time must be between 1 and 100000000"},
    };
    // The common cases all keep Position 0, so they give the same results under every position
    // count.
    Check_Cases(t, common);
    Check_Cases(t, {
               {"position 1999", {With(Read_Row, {{MBR_COL_POSITION, "1999"}})}, nullptr},
               {"position 2000", {With(Read_Row, {{MBR_COL_POSITION, "2000"}})}, "Error row 1!! Position must be between 0 and 1999"},
           });
    positions = 1900; // DM1 sending on: the last 100 positions belong to DM1
    Check_Cases(t, {
               {"position 1899", {With(Read_Row, {{MBR_COL_POSITION, "1899"}})}, nullptr},
               {"position 1900", {With(Read_Row, {{MBR_COL_POSITION, "1900"}})}, "Error row 1!! Position must be between 0 and 1899"},
           });
    // The DM1 read table is built without a position count. It has 100 rows and Position 0 to 99,
    // while the common cases give the same results as on t.
    const Grid_Table dm1 = Modbus_Read_Request_DM1_Config().table;
    EXPECT_EQ(dm1.rows, 100);
    Check_Cases(dm1, common);
    Check_Cases(dm1, {
                 {"position 99", {With(Read_Row, {{MBR_COL_POSITION, "99"}})}, nullptr},
                 {"position 100", {With(Read_Row, {{MBR_COL_POSITION, "100"}})}, "Error row 1!! Position must be between 0 and 99"},
             });
}

TEST_F(ModbusRules, Dm1Alarms)
{
    const Grid_Table t = Define_DM1_Config().table;
    // Position, Bit_Pos, SNP, FMI, CM, Ver_CM, MIL, RSL, AWL, PL, FMIL, FRSL, FAWL, FPL, Mnemonic
    const QStringList ok = {"0", "0", "100", "3", "0", "4", "0", "1", "2", "3", "0", "1", "2", "3", "alarm"};
    // The base row ok keeps CM 0 with Ver_CM 4 and every lamp in 0 to 3, so it passes. The cases
    // show the cross rule: CM 0 wants Version 4 and CM 1 wants 1 to 3, and Ver_CM 5 fails its own
    // range first. A row with a blank Position is left out even with an SPN far out of range.
    std::vector<Case> cases = {
        {"valid", {ok}, nullptr},
        {"position 99", {With(ok, {{DM1_COL_POSITION, "99"}})}, nullptr},
        {"position 100", {With(ok, {{DM1_COL_POSITION, "100"}})}, "Error row 1!! Position must be between 0 and 99"},
        {"position text", {With(ok, {{DM1_COL_POSITION, "x"}})}, "Error row 1!! Position must be between 0 and 99"},
        {"spn 524287", {With(ok, {{DM1_COL_SPN, "524287"}})}, nullptr},
        {"spn 524288", {With(ok, {{DM1_COL_SPN, "524288"}})}, "Error row 1!! Suspect Parameter Number must be between 0 and 524287"},
        {"fmi", {With(ok, {{DM1_COL_FMI, "32"}})}, "Error row 1!! Failure Mode Identifier must be between 0 and 31"},
        {"cm", {With(ok, {{DM1_COL_CM, "2"}})}, "Error row 1!! Conversion Method (SPN) must be between 0 and 1"},
        {"ver", {With(ok, {{DM1_COL_VER_CM, "5"}})}, "Error row 1!! Version Conversion Method must be between 1 and 4"},
        {"cm 0 ver 3", {With(ok, {{DM1_COL_VER_CM, "3"}})}, "Error row 1!! If Conversion Method (SPN) is equal to 0 the Version must be 4"},
        {"cm 1 ver 4", {With(ok, {{DM1_COL_CM, "1"}})}, "Error row 1!! If Conversion Method (SPN) is equal to 1 the Version must be between 1 and 3"},
        {"cm 1 ver 1", {With(ok, {{DM1_COL_CM, "1"}, {DM1_COL_VER_CM, "1"}})}, nullptr},
        {"empty position skipped", {With(QStringList(15), {{DM1_COL_SPN, "999999999"}}), ok}, nullptr},
        {"row 3", {ok, QStringList(15), With(ok, {{DM1_COL_FMI, ""}})}, "Error row 3!! Failure Mode Identifier must be between 0 and 31"},
    };
    // Lamp names in column order: lamp i sits in column DM1_COL_MIL + i, so the loop below reaches
    // all eight lamp columns by offset.
    const char* lamps[] = {"Multifunction Indicator Lamp", "Red Stop Lamp", "Amber Warning Lamp", "Protect Lamp",
                           "Flash Multifunction Indicator Lamp", "Flash Red Stop Lamp", "Flash Amber Warning Lamp", "Flash Protect Lamp"};
    // Case keeps only a const char*, so the message strings must outlive Check_Cases. Static
    // storage keeps them for the whole run, and clear empties what an earlier run of this test
    // left. All eight are pushed before any c_str() is taken, so no later growth of the vector
    // moves them.
    static std::vector<std::string> texts;
    texts.clear();
    for (int i = 0; i < 8; ++i)
        texts.push_back(std::string("Error row 1!! ") + lamps[i] + " must be between 0 and 3");
    for (int i = 0; i < 8; ++i) {
        QStringList row = ok;
        // "4" is one past the 0 to 3 lamp range, so lamp i fails.
        row[DM1_COL_MIL + i] = "4";
        // A later lamp out of range too: only the first is reported.
        if (i < 7)
            row[DM1_COL_MIL + i + 1] = "9";
        // Lamp i's case expects lamp i's message. For i = 2 the row has AWL 4 and PL 9 and must
        // report "Amber Warning Lamp". The last lamp, FPL, gets no second bad value, since no lamp
        // column follows it.
        cases.push_back({lamps[i], {row}, texts[i].c_str()});
    }
    Check_Cases(t, cases);
}

// Kalvo: SlaveID, Type, Address, NPoint, PollTime, MaxError, Regs_Status_Map, Mnemonic
const QStringList Kalvo_Read = {"1", "Holding Register", "100", "2", "100", "3", "[1,2][3,4]", "m"};
// SlaveID, Type, Address, NPoint, PollTime, OnChange, OnCMD, MaxError, Regs_Status_Map, Mnemonic
const QStringList Kalvo_Write = {"1", "Holding Register", "100", "2", "0", "N", "N", "3", "[1,2][3,4]", "m"};

TEST_F(ModbusRules, KalvoReadRequests)
{
    const Grid_Table t = Kalvo_Read_Request_Config(MODEL_KALVO).table;
    const QStringList status = With(Kalvo_Read, {{RTUR_COL_TYPE, "Input Status"}, {RTUR_COL_MAP, "[5,1][6,8]"}});
    // Kalvo read rows are keyed by SlaveID, not IP: a blank slave row is skipped whatever its map
    // holds. The map checks report a bare code in a Plain box without a row number. "2" means an
    // empty map, and "3" a pair value the row's type refuses. "4" means the pair count differs
    // from NPoint, as with NPoint 3 against two pairs, or one pair against NPoint 2 in row 3.
    Check_Cases(t, {
               {"valid", {Kalvo_Read}, nullptr},
               {"status", {status}, nullptr},
               {"slave", {With(Kalvo_Read, {{RTUR_COL_SLAVE, "248"}})}, "Error row 1!! Slave ID must be between 1 and 247"},
               {"type", {With(Kalvo_Read, {{RTUR_COL_TYPE, ""}})}, "Error row 1!! Type must be Coil Status or Input Status or Holding Register or Input Register"},
               {"address", {With(Kalvo_Read, {{RTUR_COL_ADDRESS, "65536"}})}, "Error row 1!! Address must be between 0 and 65535"},
               {"registers 126", {With(Kalvo_Read, {{RTUR_COL_NPOINT, "126"}})}, "Error row 1!! NPoint must be between 1 and 125"},
               {"status 2001", {With(status, {{RTUR_COL_NPOINT, "2001"}})}, "Error row 1!! NPoint must be between 1 and 2000"},
               {"poll 0", {With(Kalvo_Read, {{RTUR_COL_POLL, "0"}})}, "Error row 1!! Poll Time must be between 1 and 100000000"},
               {"max error", {With(Kalvo_Read, {{RTUR_COL_MAX_ERROR, "-1"}})}, "Error row 1!! Max Error must be between 0 and 100000000"},
               {"empty map", {With(Kalvo_Read, {{RTUR_COL_MAP, ""}})}, "2", Failure_Box::Plain},
               {"map range", {With(Kalvo_Read, {{RTUR_COL_MAP, "[1,2001][3,4]"}})}, "3", Failure_Box::Plain},
               {"map count", {With(Kalvo_Read, {{RTUR_COL_NPOINT, "3"}})}, "4", Failure_Box::Plain},
               {"status map of none", {With(status, {{RTUR_COL_MAP, "[0,0][0,0]"}})}, "3", Failure_Box::Plain},
               {"register map on status", {With(status, {{RTUR_COL_MAP, "[1,2][3,40]"}})}, "3", Failure_Box::Plain},
               {"map in row 3", {Kalvo_Read, QStringList(8), With(Kalvo_Read, {{RTUR_COL_MAP, "[1,2]"}})}, "4", Failure_Box::Plain},
               {"blank slave skipped", {With(QStringList(8), {{RTUR_COL_SLAVE, " "}, {RTUR_COL_MAP, "x"}}), Kalvo_Read}, nullptr},
           });
}

TEST_F(ModbusRules, KalvoWriteRequests)
{
    const Grid_Table t = Kalvo_Write_Request_Config(MODEL_KALVO).table;
    const QStringList coil = With(Kalvo_Write, {{RTUW_COL_TYPE, "Coil Status"}, {RTUW_COL_MAP, "[5,1][6,8]"}});
    // Kalvo write rows follow the same limits as the TCP write table: 123 register or 1968 coil
    // points, and Poll Time may be 0. On a coil row a map pair with 0 as its second number is
    // refused with "3"; a map with an unclosed bracket is refused with "2".
    Check_Cases(t, {
               {"valid", {Kalvo_Write}, nullptr},
               {"coil", {coil}, nullptr},
               {"slave", {With(Kalvo_Write, {{RTUW_COL_SLAVE, "0"}})}, "Error row 1!! Slave ID must be between 1 and 247"},
               {"type", {With(Kalvo_Write, {{RTUW_COL_TYPE, ""}})}, "Error row 1!! Type must be Coil Status or Holding Register"},
               {"address", {With(Kalvo_Write, {{RTUW_COL_ADDRESS, ""}})}, "Error row 1!! Address must be between 0 and 65535"},
               {"holding 124", {With(Kalvo_Write, {{RTUW_COL_NPOINT, "124"}})}, "Error row 1!! NPoint must be between 1 and 123"},
               {"coil 1969", {With(coil, {{RTUW_COL_NPOINT, "1969"}})}, "Error row 1!! NPoint must be between 1 and 1968"},
               {"poll 0 passes", {With(Kalvo_Write, {{RTUW_COL_POLL, "0"}})}, nullptr},
               {"poll", {With(Kalvo_Write, {{RTUW_COL_POLL, "100000001"}})}, "Error row 1!! Poll Time must be between 0 and 100000000"},
               {"max error", {With(Kalvo_Write, {{RTUW_COL_MAX_ERROR, "x"}})}, "Error row 1!! Max Error must be between 0 and 100000000"},
               {"coil map bit 0", {With(coil, {{RTUW_COL_MAP, "[5,0][6,1]"}})}, "3", Failure_Box::Plain},
               {"map malformed", {With(Kalvo_Write, {{RTUW_COL_MAP, "[1,2][3,4"}})}, "2", Failure_Box::Plain},
           });
}

// The grid rows written to the file and read back: root, attribute order, blank key rows left
// out, load defaults for the attributes an older file lacks.
TEST_F(ModbusRules, FileLayoutsRoundTrip)
{
    // One file per layout, in a temporary folder that is removed with dir at the end of the test.
    QTemporaryDir dir;
    // root is the expected top-level element, and version the text of the comment expected in the
    // file. row is written into two grid rows and must load back unchanged; the DM1 alarm row
    // carries " a&b " so that spaces and & must survive.
    struct Layout {
        const char* name;
        int model;
        Grid_Table table;
        const char* root;
        const char* version;
        QStringList attributes;
        QStringList row;
    };
    // Both Kalvo layouts expect the 1.402 comment and the others 1.204; the loop sets Device_Model
    // to each layout's model before writing.
    const std::vector<Layout> layouts = {
        {"write", MODEL_DASKEL, Modbus_Write_Request_Config().table, "ModbusWriteRequest", "SW_VERSION = 1.204",
         {"IP_Address", "Port", "SlaveID", "Type", "Address", "NPoint", "PollTime", "OnChange", "MaxError", "Position", "StartBit", "Swap", "Mnemonic"},
         Write_Row},
        {"read", MODEL_DASKEL, Modbus_Read_Request_Config([] { return 2000; }).table, "ModbusReadRequest", "SW_VERSION = 1.204",
         {"IP_Address", "Port", "SlaveID", "Type", "Address", "NPoint", "PollTime", "MaxError", "Position", "StartBit", "Swap", "Mnemonic"},
         Read_Row},
        {"dm1 read", MODEL_DASKEL, Modbus_Read_Request_DM1_Config().table, "ModbusReadRequest_DM1", "SW_VERSION = 1.204",
         {"IP_Address", "Port", "SlaveID", "Type", "Address", "NPoint", "PollTime", "MaxError", "Position", "StartBit", "Swap", "Mnemonic"},
         Read_Row},
        {"dm1 alarms", MODEL_DASKEL, Define_DM1_Config().table, "Define_Alarms_DM1", "SW_VERSION = 1.204",
         {"Position", "Bit_Pos", "SNP", "FMI", "CM", "Ver_CM", "MIL", "RSL", "AWL", "PL", "FMIL", "FRSL", "FAWL", "FPL", "Mnemonic"},
         {"1", "2", "3", "4", "0", "4", "0", "1", "2", "3", "0", "1", "2", "3", " a&b "}},
        {"kalvo read", MODEL_KALVO, Kalvo_Read_Request_Config(MODEL_KALVO).table, "ModbusWriteRequest", "SW_VERSION = 1.402",
         {"SlaveID", "Type", "Address", "NPoint", "PollTime", "MaxError", "Regs_Status_Map", "Mnemonic"},
         Kalvo_Read},
        {"kalvo write", MODEL_KALVO, Kalvo_Write_Request_Config(MODEL_KALVO).table, "ModbusWriteRequest", "SW_VERSION = 1.402",
         {"SlaveID", "Type", "Address", "NPoint", "PollTime", "OnChange", "OnCMD", "MaxError", "Regs_Status_Map", "Mnemonic"},
         Kalvo_Write},
    };
    for (const Layout& l : layouts) {
        Device_Model = l.model;
        // Attributes() must give the file's attribute names in column order, as listed in each
        // layout.
        EXPECT_EQ(l.table.Attributes(), l.attributes) << l.name;
        EXPECT_EQ(l.table.root, QString::fromUtf8(l.root)) << l.name;
        // A full grid of blank rows, each as wide as the table's columns.
        Grid_Rows rows(l.table.rows, QStringList(QList<QString>(l.table.columns.size())));
        // Grid rows 0 and 2 carry data with a blank row 1 between them. Row 3 has a blank key and
        // text in its second cell. Only rows 0 and 2 may reach the file, so two rows are read
        // back.
        rows[0] = l.row;
        rows[2] = l.row;
        rows[2].last() = "second";
        rows[3][0] = " "; // blank key: left out
        rows[3][1] = "x";
        const QString path = dir.filePath(QString::fromUtf8(l.name) + ".xml");
        // ASSERT stops this test at the first layout that cannot be written, since the reads below
        // need the file.
        ASSERT_TRUE(Write_Table_File(path, l.table.root, Grid_File_Rows(l.table, rows)).ok) << l.name;
        const QString text = QString::fromUtf8(Read_Test_File(path));
        // The root element must be the very first text of the file, with nothing before it.
        EXPECT_TRUE(text.startsWith(QStringLiteral("<") + l.root + ">")) << l.name;
        EXPECT_TRUE(text.contains(QStringLiteral("<!--") + l.version + "-->")) << l.name << text.toStdString();
        // Read_Table_File gives the file's rows; a count of two means both the blank row and the
        // blank-key row were left out.
        const Xml_File in = Read_Table_File(path);
        ASSERT_EQ(in.rows.size(), 2) << l.name;
        // Loading packs the rows from the top: "second", written from grid row 2, comes back in
        // row 1, and row 2 is blank.
        const Grid_Load_Result loaded = Load_Grid_Rows(l.table, in);
        EXPECT_EQ(loaded.rows[0], l.row) << l.name;
        EXPECT_EQ(loaded.rows[1].last(), "second") << l.name;
        EXPECT_TRUE(loaded.rows[2].join("").isEmpty()) << l.name;
        // Attribute order in the file is the column order.
        const int first = text.indexOf(QStringLiteral(" ") + l.attributes.first() + "=");
        const int last = text.indexOf(QStringLiteral(" ") + l.attributes.last() + "=");
        // first > 0 also fails when the first attribute is not found (-1); first < last puts the
        // first column's attribute before the last one's.
        EXPECT_TRUE(first > 0 && first < last) << l.name;
    }
}

TEST_F(ModbusRules, LoadDefaultsOfOlderFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.xml");
    // A file holding only IP_Address and SlaveID under a root named R; both tables below load its
    // row although R is neither table's root.
    ASSERT_TRUE(Write_Test_File(path, "<R><row IP_Address=\"1.2.3.4\" SlaveID=\"1\"/></R>"));
    // The write table has 13 columns, so Swap is index 11; the DM1 read table has 12, so Swap is
    // index 10. With Mnemonic last, columns.size() - 2 is Swap in both.
    for (const Grid_Table& t : {Modbus_Write_Request_Config().table, Modbus_Read_Request_DM1_Config().table}) {
        const Grid_Load_Result l = Load_Grid_Rows(t, Read_Table_File(path));
        EXPECT_EQ(l.rows[0][t.columns.size() - 2], "N"); // Swap
        // The attribute present in the file loads into column 0 as written.
        EXPECT_EQ(l.rows[0][0], "1.2.3.4");
        EXPECT_EQ(l.rows[1][t.columns.size() - 2], ""); // only loaded rows get defaults
    }
    // The Kalvo write table is built for MODEL_KALVO. The file has SlaveID but neither OnCMD nor
    // the map, so OnCMD loads as N and the map stays empty.
    const Grid_Table kw = Kalvo_Write_Request_Config(MODEL_KALVO).table;
    const Grid_Load_Result l = Load_Grid_Rows(kw, Read_Table_File(path));
    EXPECT_EQ(l.rows[0][RTUW_COL_ON_CMD], "N");
    EXPECT_EQ(l.rows[0][RTUW_COL_MAP], "");
    // The model given to the config decides whether the OnCMD column is hidden: it is shown for
    // MODEL_KALVO and hidden for MODEL_DASKEL.
    EXPECT_FALSE(kw.columns[RTUW_COL_ON_CMD].hidden);
    EXPECT_TRUE(Kalvo_Write_Request_Config(MODEL_DASKEL).table.columns[RTUW_COL_ON_CMD].hidden);
}

} // namespace
