/*
 * Holds the widget-free table logic that grid editors share. Load_Grid_Rows turns a read file into
 * a grid of exactly table.rows rows, Unshown_Grid_Rows reports file data that grid leaves out,
 * Check_Grid_Rows applies the table's rules and Grid_File_Rows turns the grid back into file rows;
 * all but the loader rely on Kept_Rows to find where the table ends under its Table_End mode. The
 * rule builders attach Accepted_Value ranges that Accepted_Texts, Widest_Number and Widest_Text
 * turn into the widest sample texts a column must fit.
 */
#include "editors/common/grid_table.h"

#include "ground/project_xml.h"
#include "ground/text_number.h"
#include "state/UComon.h"
#include "state/ULanguage.h"

#include <QFontMetricsF>

#include <algorithm>
#include <iterator>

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
    // key_column counts grid columns, where column 0 holds the row number, so its cell sits one
    // place lower in the list; a missing cell reads as empty. Under Stop_At_Empty_Key only a truly
    // empty key ends the table; in the other modes a key of only spaces counts as empty too.
    const QString key = row.value(table.key_column - 1);
    if (table.end == Table_End::Stop_At_Empty_Key)
        return key.isEmpty();
    return Trim(key).isEmpty();
}

QList<int> Kept_Rows(const Grid_Table& table, const Grid_Rows& rows)
{
    QList<int> kept;
    // Keys "A", "", "B" keep rows {0, 2} under Skip_Blank_Key and only {0} under the other modes,
    // which stop at the first empty key.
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
    if (c.header_text)
        return LT(*c.header_text);
    return c.fixed_header.isEmpty() ? c.attribute : c.fixed_header;
}

Grid_Check_Result Fail(const Grid_Table& table, int row, const Rule_Failure& f)
{
    Grid_Check_Result r;
    r.ok = false;
    r.row = row;
    r.box = f.box;
    // With the prefix the message is the row prefix text, the row number and the rule's text, e.g.
    // prefix + "5" + text for grid row 5.
    r.message = f.with_prefix ? Text_Or(table.row_prefix_text) + QString::number(row) + f.text : f.text;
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
    // Rows are reported by grid number r + 1; each row runs its rules in table order before its
    // cells are checked for storable characters, and the first failure of all ends the check.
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
    // The final rule sees the state left by every kept row and reports row 0, as it belongs to no
    // single row.
    if (table.final_rule) {
        if (const auto failure = table.final_rule(state))
            return Fail(table, 0, *failure);
    }
    return Grid_Check_Result{};
}

Grid_Load_Result Load_Grid_Rows(const Grid_Table& table, const Xml_File& file)
{
    Grid_Load_Result out;
    const int ncols = table.columns.size();
    // The grid always gets table.rows rows of empty cells, one per column, whether the file is
    // shorter or longer.
    out.rows.reserve(table.rows);
    for (int r = 0; r < table.rows; ++r) {
        QStringList cells;
        cells.reserve(ncols);
        for (int c = 0; c < ncols; ++c)
            cells.append(QString());
        out.rows.append(cells);
    }
    out.file_rows = file.row_count;
    // For a 40-row file and a 32-row table, 32 rows are loaded while file_rows stays 40 for the
    // surplus warning.
    const int loaded = qMin(int(file.rows.size()), table.rows);
    for (int i = 0; i < loaded; ++i) {
        const Xml_Row_View in = file.Row(i);
        QStringList& cells = out.rows[i];
        for (int c = 0; c < ncols; ++c) {
            const Grid_Column& col = table.columns[c];
            // A column's load hook takes the whole file row and wins over its attribute; otherwise
            // a missing attribute gives load_default, or leaves the cell empty.
            if (col.load) {
                cells[c] = col.load(in);
                continue;
            }
            if (const QString* found = in.Cell(col.attribute))
                cells[c] = *found;
            else if (col.load_default)
                cells[c] = *col.load_default;
        }
    }
    return out;
}

Unshown_Rows Unshown_Grid_Rows(const Grid_Table& table, const Xml_File& file, const Grid_Load_Result& loaded)
{
    Unshown_Rows out;
    const QStringList names = table.Attributes();
    const QString key = names.value(table.key_column - 1);
    const int shown = qMin(int(file.rows.size()), int(loaded.rows.size()));
    const QList<int> kept = Kept_Rows(table, loaded.rows);
    // The row whose key ends the table (Stop_*), when it stands among the rows of the file.
    int end = -1;
    if (table.end != Table_End::Skip_Blank_Key) {
        // With kept rows {0, 1, 2} the end is row 3; with none kept it is row 0.
        end = kept.isEmpty() ? 0 : kept.last() + 1;
        if (end >= shown)
            end = -1;
    }
    for (int r = 0, k = 0; r < shown; ++r) {
        // kept is ascending, so it is walked alongside r with k instead of searched.
        const bool is_kept = k < kept.size() && kept[k] == r;
        if (is_kept)
            ++k;
        if (!Holds_Value(file, r))
            continue;
        // A foreign attribute is reported even in a kept row, because Grid_File_Rows writes only
        // the columns' attributes.
        if (const QString foreign = Foreign_Attribute(file, r, names); !foreign.isEmpty()) {
            out.Add(r, Unshown_Rows::Why::Foreign_Attribute, foreign);
            continue;
        }
        if (is_kept)
            continue;
        const QString value = file.Row(r).Value(key);
        // A row that is not kept but holds data is either a blank-key row or one after the table's
        // end; end_row is set only when the first report is of the latter kind.
        if (Key_Is_Empty(table, loaded.rows[r])) {
            out.Add(r, Unshown_Rows::Why::Blank_Key, key, value);
        } else {
            out.Add(r, Unshown_Rows::Why::After_End, key, value);
            if (out.count == 1)
                out.end_row = end;
        }
    }
    return out;
}

QList<Table_Row_Out> Grid_File_Rows(const Grid_Table& table, const Grid_Rows& rows)
{
    QList<Table_Row_Out> out;
    const QList<int> kept = Kept_Rows(table, rows);
    out.reserve(kept.size());
    // Only kept rows are written, so blank-key rows and rows after the end leave the file on OK.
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

Xml_File Read_Grid_File(const Grid_Table& table, const QString& path)
{
    // The rows past the grid are only counted, for the surplus warning. Another table's file in
    // this one's place cannot be read as this table.
    return Read_Table_File_Of(path, table.Attributes(), table.rows, table.root_by_name ? table.root : QString());
}

void Delete_Grid_Row(Grid_Rows& rows, int num_row)
{
    const int n = rows.size();
    // num_row is 1-based and out-of-range numbers change nothing. Deleting row 5 of 32 moves rows
    // 6..32 up to 5..31 and blanks row 32, so the row count never changes.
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
    // Inserting at row 5 of 32 moves rows 5..31 down to 6..32, drops the old row 32 and blanks row
    // 5.
    for (int r = n - 1; r > num_row - 1; --r)
        rows[r] = rows[r - 1];
    QStringList empty;
    for (int c = 0; c < ncols; ++c)
        empty.append(QString());
    rows[num_row - 1] = empty;
}

Rule_Failure Text_Failure(Text_Id text)
{
    return Rule_Failure{LT(text)};
}

Grid_Rule Range_Rule(int col, qint64 lo, qint64 hi, Text_Id text, int def)
{
    return Grid_Rule(
        [=](const Grid_Row_View& row, Grid_Check_State&) -> std::optional<Rule_Failure> {
            // The value is read through Str_To_Int_Def with def as its fallback; the same lo..hi
            // range is recorded as accepted for column sizing.
            const qint64 v = row.Int(col, def);
            if (v < lo || v > hi)
                return Text_Failure(text);
            return std::nullopt;
        },
        {Accepted_Value{col, lo, hi, {}}});
}

Grid_Rule Bound_Rule(int col, qint64 lo, std::function<qint64(const Grid_Row_View&)> hi, qint64 widest_hi, Text_Id text)
{
    return Grid_Rule(
        [=](const Grid_Row_View& row, Grid_Check_State&) -> std::optional<Rule_Failure> {
            // The upper bound depends on the row and is named in the message, e.g. text + "12"
            // when the bound is 12; sizing uses the fixed widest_hi instead, as this bound is
            // known only per row.
            const qint64 bound = hi(row);
            const qint64 v = row.Int(col);
            if (v < lo || v > bound)
                return Rule_Failure{LT(text) + QString::number(bound)};
            return std::nullopt;
        },
        {Accepted_Value{col, lo, widest_hi, {}}});
}

Grid_Rule Empty_Rule(int col, Text_Id text, bool trimmed)
{
    return [=](const Grid_Row_View& row, Grid_Check_State&) -> std::optional<Rule_Failure> {
        // With trimmed, a cell of only spaces fails as empty. No accepted value is given, so this
        // rule does not size the column.
        const QString v = trimmed ? row.Trimmed(col) : row.Cell(col);
        if (v.isEmpty())
            return Text_Failure(text);
        return std::nullopt;
    };
}

Grid_Rule Rule_When(std::function<bool(const Grid_Row_View&)> condition, Grid_Rule rule)
{
    // The accepted values are copied before rule is moved into the lambda, where they could no
    // longer be read; column sizing counts them even though the rule only runs when condition
    // holds.
    QList<Accepted_Value> accepts = rule.accepts;
    return Grid_Rule(
        [condition = std::move(condition), rule = std::move(rule)](const Grid_Row_View& row, Grid_Check_State& state) -> std::optional<Rule_Failure> {
            if (!condition(row))
                return std::nullopt;
            return rule(row, state);
        },
        std::move(accepts));
}

Grid_Column Text_Col(const QString& attr, Text_Id header, int width)
{
    Grid_Column c;
    c.attribute = attr;
    c.header_text = header;
    c.width = width;
    return c;
}

Grid_Column Id_Col(const QString& attr, Text_Id header, int width)
{
    Grid_Column c = Text_Col(attr, header, width);
    c.identifier = true;
    return c;
}

Grid_Column List_Col(const QString& attr, Text_Id header, const QStringList& items, int width)
{
    Grid_Column c = Text_Col(attr, header, width);
    c.kind = Cell_Kind::List;
    c.items = items;
    return c;
}

Grid_Column Check_Col(const QString& attr, Text_Id header, int width)
{
    Grid_Column c = Text_Col(attr, header, width);
    c.kind = Cell_Kind::Check;
    return c;
}

std::optional<Rule_Failure> Pass()
{
    return std::nullopt;
}

// ---- The widest values of a column

namespace {
// The character of chars that the font draws widest (the first of equals).
QChar Widest_Char(const QString& chars, const QFontMetricsF& fm)
{
    // chars must not be empty; among equal widths the earlier character is kept.
    QChar widest = chars.at(0);
    for (const QChar ch : chars) {
        if (fm.horizontalAdvance(ch) > fm.horizontalAdvance(widest))
            widest = ch;
    }
    return widest;
}

// Digit strings (no sign, no prefix) of the numbers 0..top among which the widest one stands:
// top itself, each number below it that keeps a prefix of top, lowers the next digit and
// fills the rest with the widest digit, and the widest number one digit shorter.
QStringList Digit_Candidates(qint64 top, int base, const QString& digits, const QFontMetricsF& fm)
{
    const QChar widest = Widest_Char(digits, fm);
    const QChar widest_lead = Widest_Char(digits.mid(1), fm);
    // The digits list is upper-case, so the lower-case hex from QString::number is raised for
    // indexOf to find it.
    const QString t = QString::number(top, base).toUpper();
    QStringList out{t};
    for (int i = 0; i < t.size(); ++i) {
        const int d = digits.indexOf(t.at(i));
        // A leading digit starts at 1, so no candidate has a leading zero. With top 305 and W the
        // widest digit the candidates are "305", "1WW", "2WW", "300".."304", then a two-digit
        // number of the widest non-zero lead followed by W.
        for (int x = (i == 0 && t.size() > 1) ? 1 : 0; x < d; ++x)
            out << t.left(i) + digits.at(x) + QString(t.size() - i - 1, widest);
    }
    if (t.size() > 1)
        out << QString(widest_lead) + QString(t.size() - 2, widest);
    return out;
}
} // namespace

QString Widest_Text(const QStringList& texts, const QFontMetricsF& fm)
{
    // Measuring a text whole (shaping, kerning) is costly, and a list may hold thousands of
    // items: the texts are ranked first by the sum of their characters' advances, which differs
    // from the whole width by far less than half a character, and only the leading ones are
    // measured whole.
    qreal latin1[256];
    // -1 marks a Latin-1 advance not measured yet; each one is measured once and then reused.
    std::fill(std::begin(latin1), std::end(latin1), -1.0);
    auto char_advance = [&](QChar ch) {
        if (ch.unicode() > 0xFF)
            return fm.horizontalAdvance(ch);
        qreal& a = latin1[ch.unicode()];
        if (a < 0)
            a = fm.horizontalAdvance(ch);
        return a;
    };
    QList<std::pair<qreal, int>> ranked;
    ranked.reserve(texts.size());
    qreal top = -1;
    for (int i = 0; i < texts.size(); ++i) {
        qreal sum = 0;
        for (const QChar ch : texts[i])
            sum += char_advance(ch);
        ranked.append({sum, i});
        top = qMax(top, sum);
    }
    // Only texts whose sum lies within half an average character of the top sum, and at most 64 of
    // them, are measured whole.
    const qreal band = top - fm.averageCharWidth() / 2;
    constexpr int Most_Measured = 64;
    // The stable sort keeps list order among equal sums, and the strict comparison below keeps the
    // first of equally wide texts; an empty list gives an empty string.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QString widest;
    qreal width = -1;
    for (int k = 0; k < ranked.size() && k < Most_Measured && ranked[k].first >= band; ++k) {
        const QString& t = texts[ranked[k].second];
        const qreal w = fm.horizontalAdvance(t);
        if (w > width) {
            width = w;
            widest = t;
        }
    }
    return widest;
}

QString Widest_Number(qint64 lo, qint64 hi, int base, const QFontMetricsF& fm)
{
    // Only decimal and hexadecimal are handled; an empty range or another base gives an empty
    // string.
    if (lo > hi || (base != 10 && base != 16))
        return QString();
    const QString digits = QStringLiteral("0123456789ABCDEF").left(base);
    const QString prefix = base == 16 ? QStringLiteral("0x") : QString();
    QStringList texts;
    // The numbers 0..hi, then the negative ones lo..-1, each kept only inside lo..hi.
    auto add = [&](qint64 top, bool negative) {
        for (const QString& d : Digit_Candidates(top, base, digits, fm)) {
            bool ok = false;
            // Candidates are built from magnitudes, so -0 is skipped and each is kept only if its
            // signed value lies in lo..hi. For lo -40 and hi 100, the negatives come from the
            // candidates of 40, written with a leading "-".
            const qint64 magnitude = d.toLongLong(&ok, base);
            if (negative && magnitude == 0)
                continue;
            const qint64 v = negative ? -magnitude : magnitude;
            if (ok && v >= lo && v <= hi)
                texts << (negative ? QStringLiteral("-") : QString()) + prefix + d;
        }
    };
    if (hi >= 0)
        add(hi, false);
    if (lo < 0)
        add(-lo, true);
    return Widest_Text(texts, fm);
}

QStringList Accepted_Texts(const Grid_Table& table, int col, const QFontMetricsF& fm)
{
    QStringList out;
    // col is a grid column, 1-based because column 0 holds the row numbers.
    if (col < 1 || col > table.columns.size())
        return out;
    const Grid_Column& column = table.columns[col - 1];
    bool limited = false;
    for (const Grid_Rule& rule : table.rules) {
        for (const Accepted_Value& a : rule.accepts) {
            if (a.col != col)
                continue;
            limited = true;
            // A range yields its widest decimal text, plus the hex one for an identifier column
            // with lo at least 0; an Accepted_Value without a range contributes its text.
            if (a.lo <= a.hi) {
                out << Widest_Number(a.lo, a.hi, 10, fm);
                if (column.identifier && a.lo >= 0)
                    out << Widest_Number(a.lo, a.hi, 16, fm);
            } else if (!a.text.isEmpty()) {
                out << a.text;
            }
        }
    }
    // A text column with no accepted values is sized for an ordinary free text; list and check
    // columns without them give no texts.
    if (!limited && column.kind == Cell_Kind::Text)
        out << Ordinary_Free_Text();
    return out;
}

QString Ordinary_Free_Text()
{
    return QStringLiteral("Engine Speed 01");
}
