#pragma once
// A grid table as plain data: its columns (attribute, header, cell kind, load default,
// hidden), its row limit, its key column and end rule, and its row rules with their messages.
// Loading from and saving to the project table file and the validation work on the rows'
// cell texts alone, so they run (and are tested) without any widget.

#include "project/schema/project_schema.h"
#include "project/table_file.h"
#include "state/lang_text_ids.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <type_traits>

class QFontMetricsF;

enum class Cell_Kind {
    Text,  // free text
    List,  // one of the column's items (a loaded text not among them stays as it stands)
    Check, // "Y" ticked, "N" cleared, empty while never touched
};

// Where the table ends (Stop_*) or which rows it leaves out (Skip_*).
enum class Table_End {
    Stop_At_Blank_Key, // the first row whose key cell is empty after trimming ends the table
    Stop_At_Empty_Key, // the first row whose key cell is empty (not trimmed) ends the table
    Skip_Blank_Key,    // rows whose key cell is empty after trimming are left out; the rest go on
};

struct Grid_Column {
    QString attribute;             // attribute of the "row" element
    std::optional<Text_Id> header_text; // none: fixed_header
    QString fixed_header;
    Cell_Kind kind = Cell_Kind::Text;
    QStringList items;             // list items fixed at creation (List)
    std::optional<QString> load_default; // a row without the attribute loads this
    bool hidden = false;           // not shown; keeps its place and is still written
    bool identifier = false;       // a number typed in hexadecimal ("0x...") as often as in decimal
    int width = 0;                 // pixels at least (the grid widens it to its widest value);
                                   // 0 shares the free width with the others
    // Replaces the loaded value (for example a hidden column that always holds one value).
    std::function<QString(const Xml_Row_View& row)> load;
    // Replaces the saved value; nullopt leaves the attribute out of the row.
    std::function<std::optional<QString>(const QString& cell)> save;
};

// One data row's cells during validation; Cell(c) is data column c (1 = first data column).
struct Grid_Row_View {
    const QStringList& cells;
    int row; // 1-based row number
    QString Cell(int col) const { return cells.value(col - 1); }
    QString Trimmed(int col) const;
    QString Upper_Trimmed(int col) const;
    int Int(int col, int def = -1) const; // the integer reader with a default
    bool Ticked(int col) const { return Cell(col) == QLatin1String("Y"); } // exact "Y"
};

enum class Failure_Box { Error, Plain };

struct Rule_Failure {
    QString text;             // the rule's text (after the row prefix when with_prefix)
    bool with_prefix = true;  // prefix text + row number + text; false: the text alone
    Failure_Box box = Failure_Box::Error;
};

// Running values of one validation pass (sums over the kept rows).
struct Grid_Check_State {
    qint64 sum = 0;
    int model = 0; // Device_Model when the pass started
};

// What a rule lets through in one column, as far as the column must be able to show it: the
// numbers lo..hi, or a text that stands for the widest value the rule takes in ordinary use.
struct Accepted_Value {
    int col = 0;    // data column (1 = first)
    qint64 lo = 0;
    qint64 hi = -1; // lo > hi: no number range (text)
    QString text;
};

// A row rule: its check, and what it accepts per column (which sizes the grid's columns).
struct Grid_Rule {
    using Check = std::function<std::optional<Rule_Failure>(const Grid_Row_View& row, Grid_Check_State& state)>;
    Check check;
    QList<Accepted_Value> accepts;

    Grid_Rule() = default;
    template <class F, std::enable_if_t<!std::is_same_v<std::decay_t<F>, Grid_Rule> && std::is_constructible_v<Check, F>, int> = 0>
    Grid_Rule(F f, QList<Accepted_Value> accepted = {})
        : check(std::move(f))
        , accepts(std::move(accepted))
    {
    }
    std::optional<Rule_Failure> operator()(const Grid_Row_View& row, Grid_Check_State& state) const { return check(row, state); }
};

using Grid_Final_Rule = std::function<std::optional<Rule_Failure>(Grid_Check_State& state)>;

struct Grid_Table {
    QList<Grid_Column> columns; // data columns 1.. in attribute order
    int rows = 250;             // data rows
    int key_column = 1;         // data column whose emptiness ends (or skips) a row
    Table_End end = Table_End::Stop_At_Blank_Key;
    std::optional<Text_Id> row_prefix_text; // the row prefix ("Error in row ")
    QList<Grid_Rule> rules;     // in order; the first failure ends the validation
    Grid_Final_Rule final_rule; // after the last kept row (may be empty)
    QString root;               // root element written (and looked for when root_by_name)
    bool root_by_name = false;  // reading finds the top-level element named root (a file without it cannot be read)
    QStringList Attributes() const;
};

// The data column (1 = first) of a table's column as the schema numbers it (0 = first
// attribute): the one numbering of a table's columns, for its grid and its rules alike.
template <class Column, std::enable_if_t<std::is_enum_v<Column>, int> = 0>
constexpr int Col(Column column)
{
    return static_cast<int>(column) + 1;
}

// The attribute names of a table file's schema, by the schema's numbering of its columns.
template <class Column>
struct Schema_Columns {
    const Table_Schema* schema;
    const QString& operator()(Column column) const { return schema->attributes.at(static_cast<int>(column)); }
};

// Gives the table the root element of its file's schema; the schema's attribute names follow
// for its columns.
template <class Column>
Schema_Columns<Column> Use_Schema(Grid_Table& table, const Table_Schema& schema)
{
    table.root = schema.root;
    return Schema_Columns<Column>{&schema};
}

// Rows as cell texts: one QStringList per data row, data columns 1.. (no row number).
using Grid_Rows = QList<QStringList>;

// True when the row's key ends the table or is left out (by the table's end rule).
bool Key_Is_Empty(const Grid_Table& table, const QStringList& row);

// Indexes (0-based) of the rows that are validated and saved, in table order.
QList<int> Kept_Rows(const Grid_Table& table, const Grid_Rows& rows);

struct Grid_Check_Result {
    bool ok = true;
    int row = 0;        // 1-based row of the failure (0: after the last row)
    QString message;    // the whole text of the box
    Failure_Box box = Failure_Box::Error;
};

// Validates the kept rows: the table's rules in order, then (per row) that every cell can be
// stored in XML, then the final rule. Stops at the first failure.
Grid_Check_Result Check_Grid_Rows(const Grid_Table& table, const Grid_Rows& rows);

struct Grid_Load_Result {
    Grid_Rows rows;                   // exactly table.rows rows, every row with all columns
    int file_rows = 0;                // number of rows the file holds (more than table.rows:
                                      // the rest is not loaded)
};

// Puts the file's rows into the grid rows (missing attributes: load default or empty); rows
// beyond the grid's last row are left out.
Grid_Load_Result Load_Grid_Rows(const Grid_Table& table, const Xml_File& file);

// The rows of the file, among those loaded into the grid, that hold data which OK would not
// write back: values in attributes that the table does not have, and rows with values that OK
// leaves out (by the table's end rule). A file of the table's own rows holds none.
Unshown_Rows Unshown_Grid_Rows(const Grid_Table& table, const Xml_File& file, const Grid_Load_Result& loaded);

// The rows to write: the kept rows, each with the table's attributes in column order.
QList<Table_Row_Out> Grid_File_Rows(const Grid_Table& table, const Grid_Rows& rows);

// Reads the table's file (first node as root, or the root by name); a file whose rows carry none
// of the table's attributes, or a folder in its place, cannot be read (Read_Table_File_Of).
Xml_File Read_Grid_File(const Grid_Table& table, const QString& path);

// Rows moved as the Delete Row and Insert Row buttons do (num_row 1-based).
void Delete_Grid_Row(Grid_Rows& rows, int num_row);
void Insert_Grid_Row(Grid_Rows& rows, int num_row);

// Column builders: a text column, a text column of identifiers (typed in hexadecimal as well),
// a list column with fixed items, a check column (width 0 shares the free width).
Grid_Column Text_Col(const QString& attr, Text_Id header, int width = 0);
Grid_Column Id_Col(const QString& attr, Text_Id header, int width = 0);
Grid_Column List_Col(const QString& attr, Text_Id header, const QStringList& items, int width = 0);
Grid_Column Check_Col(const QString& attr, Text_Id header, int width = 0);

// A rule result that lets the row pass.
std::optional<Rule_Failure> Pass();

// Rule builders. Each reads the cell with the integer reader (default def) and fails with
// the interface text.
Grid_Rule Range_Rule(int col, qint64 lo, qint64 hi, Text_Id text, int def = -1);
// lo..hi(row), failing with the interface text followed by the bound that applied;
// widest_hi is the largest bound that any row can have.
Grid_Rule Bound_Rule(int col, qint64 lo, std::function<qint64(const Grid_Row_View&)> hi, qint64 widest_hi, Text_Id text);
Grid_Rule Empty_Rule(int col, Text_Id text, bool trimmed); // fails when the cell is empty
// A rule that runs only when the condition holds for the row (it accepts what the rule does).
Grid_Rule Rule_When(std::function<bool(const Grid_Row_View&)> condition, Grid_Rule rule);
Rule_Failure Text_Failure(Text_Id text); // the interface text, with the row prefix

// The fixed text added to the row prefix for a cell that XML cannot hold.
QString Unstorable_Cell_Text(const QString& header);

// ---- The widest values of a column

// An ordinary text of 15 characters, that a free text column (a text column that no rule
// limits) shows whole; a longer text shows whole in the cell's tooltip and while edited.
QString Ordinary_Free_Text();

// The widest number in lo..hi as the font draws it: in decimal, or for base 16 in upper-case
// hexadecimal digits after "0x". Empty when the range is empty.
QString Widest_Number(qint64 lo, qint64 hi, int base, const QFontMetricsF& fm);

// The texts that data column col (1 = first) must show whole, its list items aside: for every
// number range that its rules accept, the widest number (for an identifier column its widest
// hexadecimal form too), and the texts that they accept; for a text column that no rule
// limits, Ordinary_Free_Text.
QStringList Accepted_Texts(const Grid_Table& table, int col, const QFontMetricsF& fm);

// The widest of the texts as the font draws them (the first of equals; empty for none).
QString Widest_Text(const QStringList& texts, const QFontMetricsF& fm);
