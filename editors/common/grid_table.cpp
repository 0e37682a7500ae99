#include "editors/common/grid_table.h"

#include "ground/project_xml.h"
#include "ground/text_number.h"
#include "shell/core/UComon.h"
#include "shell/core/ULanguage.h"

QString Grid_Row_View::Trimmed(int col) const
{
    return Trim(Cell(col));
}

QString Grid_Row_View::Upper_Trimmed(int col) const
{
    return Upper_Ascii(Trim(Cell(col)));
}

int Grid_Row_View::Int(int col, int def) const
{
    return Str_To_Int_Def(Cell(col), def);
}

QStringList Grid_Table::Attributes() const
{
    QStringList names;
    for (const Grid_Column& c : columns)
        names.append(c.attribute);
    return names;
}

bool Key_Is_Empty(const Grid_Table& table, const QStringList& row)
{
    const QString key = row.value(table.key_column - 1);
    if (table.end == Table_End::Stop_At_Empty_Key)
        return key.isEmpty();
    return Trim(key).isEmpty();
}

QList<int> Kept_Rows(const Grid_Table& table, const Grid_Rows& rows)
{
    QList<int> kept;
    for (int r = 0; r < rows.size(); ++r) {
        if (Key_Is_Empty(table, rows[r])) {
            if (table.end == Table_End::Skip_Blank_Key)
                continue;
            break;
        }
        kept.append(r);
    }
    return kept;
}

namespace {
QString Header_Of(const Grid_Column& c)
{
    if (c.header_text >= 0)
        return LT(c.header_text);
    return c.fixed_header.isEmpty() ? c.attribute : c.fixed_header;
}

Grid_Check_Result Fail(const Grid_Table& table, int row, const Rule_Failure& f)
{
    Grid_Check_Result r;
    r.ok = false;
    r.row = row;
    r.box = f.box;
    r.message = f.with_prefix ? LT(table.row_prefix_text) + QString::number(row) + f.text : f.text;
    return r;
}
} // namespace

QString Unstorable_Cell_Text(const QString& header)
{
    return QStringLiteral("!! The cell \"%1\" holds control characters that cannot be saved").arg(header);
}

Grid_Check_Result Check_Grid_Rows(const Grid_Table& table, const Grid_Rows& rows)
{
    Grid_Check_State state;
    state.model = Device_Model;
    for (int r : Kept_Rows(table, rows)) {
        const Grid_Row_View view{rows[r], r + 1};
        for (const Grid_Rule& rule : table.rules) {
            if (const auto failure = rule(view, state))
                return Fail(table, r + 1, *failure);
        }
        for (int c = 0; c < table.columns.size(); ++c) {
            if (!Xml_Can_Hold(rows[r].value(c)))
                return Fail(table, r + 1, Rule_Failure{Unstorable_Cell_Text(Header_Of(table.columns[c]))});
        }
    }
    if (table.final_rule) {
        if (const auto failure = table.final_rule(state))
            return Fail(table, 0, *failure);
    }
    return Grid_Check_Result{};
}

Grid_Load_Result Load_Grid_Rows(const Grid_Table& table, const Table_File_Read& file)
{
    Grid_Load_Result out;
    const int ncols = table.columns.size();
    out.rows.reserve(table.rows);
    for (int r = 0; r < table.rows; ++r) {
        QStringList cells;
        cells.reserve(ncols);
        for (int c = 0; c < ncols; ++c)
            cells.append(QString());
        out.rows.append(cells);
    }
    out.file_rows = file.rows.size();
    const int loaded = qMin(int(file.rows.size()), table.rows);
    for (int i = 0; i < loaded; ++i) {
        const Table_Row_In& in = file.rows[i];
        QStringList& cells = out.rows[i];
        for (int c = 0; c < ncols; ++c) {
            const Grid_Column& col = table.columns[c];
            if (col.load) {
                cells[c] = col.load(in);
                continue;
            }
            const auto found = in.attributes.constFind(col.attribute);
            if (found != in.attributes.cend())
                cells[c] = *found;
            else if (col.load_default)
                cells[c] = *col.load_default;
        }
    }
    return out;
}

QList<Table_Row_Out> Grid_File_Rows(const Grid_Table& table, const Grid_Rows& rows)
{
    QList<Table_Row_Out> out;
    const QList<int> kept = Kept_Rows(table, rows);
    out.reserve(kept.size());
    for (int r : kept) {
        Table_Row_Out row;
        row.reserve(table.columns.size());
        for (int c = 0; c < table.columns.size(); ++c) {
            const Grid_Column& col = table.columns[c];
            const QString cell = rows[r].value(c);
            if (col.save) {
                if (const auto v = col.save(cell))
                    row.append({col.attribute, *v});
            } else {
                row.append({col.attribute, cell});
            }
        }
        out.append(row);
    }
    return out;
}

Table_File_Read Read_Grid_File(const Grid_Table& table, const QString& path)
{
    return table.root_by_name ? Read_Table_File_Named(path, table.root) : Read_Table_File(path);
}

void Delete_Grid_Row(Grid_Rows& rows, int num_row)
{
    const int n = rows.size();
    if (num_row < 1 || num_row > n)
        return;
    const int ncols = rows[num_row - 1].size();
    for (int r = num_row - 1; r < n - 1; ++r)
        rows[r] = rows[r + 1];
    QStringList empty;
    for (int c = 0; c < ncols; ++c)
        empty.append(QString());
    rows[n - 1] = empty;
}

void Insert_Grid_Row(Grid_Rows& rows, int num_row)
{
    const int n = rows.size();
    if (num_row < 1 || num_row > n)
        return;
    const int ncols = rows[num_row - 1].size();
    for (int r = n - 1; r > num_row - 1; --r)
        rows[r] = rows[r - 1];
    QStringList empty;
    for (int c = 0; c < ncols; ++c)
        empty.append(QString());
    rows[num_row - 1] = empty;
}

Rule_Failure Text_Failure(int text)
{
    return Rule_Failure{LT(text)};
}

Grid_Rule Range_Rule(int col, qint64 lo, qint64 hi, int text, int def)
{
    return [=](const Grid_Row_View& row, Grid_Check_State&) -> std::optional<Rule_Failure> {
        const qint64 v = row.Int(col, def);
        if (v < lo || v > hi)
            return Text_Failure(text);
        return std::nullopt;
    };
}

Grid_Rule Empty_Rule(int col, int text, bool trimmed)
{
    return [=](const Grid_Row_View& row, Grid_Check_State&) -> std::optional<Rule_Failure> {
        const QString v = trimmed ? row.Trimmed(col) : row.Cell(col);
        if (v.isEmpty())
            return Text_Failure(text);
        return std::nullopt;
    };
}

Grid_Rule Rule_When(std::function<bool(const Grid_Row_View&)> condition, Grid_Rule rule)
{
    return [condition = std::move(condition), rule = std::move(rule)](const Grid_Row_View& row, Grid_Check_State& state) -> std::optional<Rule_Failure> {
        if (!condition(row))
            return std::nullopt;
        return rule(row, state);
    };
}

Grid_Column Text_Col(const QString& attr, int header, int width)
{
    Grid_Column c;
    c.attribute = attr;
    c.header_text = header;
    c.width = width;
    return c;
}

Grid_Column List_Col(const QString& attr, int header, const QStringList& items, int width)
{
    Grid_Column c = Text_Col(attr, header, width);
    c.kind = Cell_Kind::List;
    c.items = items;
    return c;
}

Grid_Column Check_Col(const QString& attr, int header, int width)
{
    Grid_Column c = Text_Col(attr, header, width);
    c.kind = Cell_Kind::Check;
    return c;
}

std::optional<Rule_Failure> Pass()
{
    return std::nullopt;
}
