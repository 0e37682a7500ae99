// Every grid of every table dialog, shown at its own size for every model with the widest
// values that its columns' rules accept: each visible column shows its header and each such
// value whole (the text's width in the cell's font, with the cell's margins and grid line,
// within the column), and the grid reaches every column (it scrolls sideways when the columns
// are wider than the grid). The widest values come from the columns' rules: the widest number
// of every range (identifiers in hexadecimal too), the texts the rules take, an ordinary
// 15-character text in a free text column, a list's widest item, the last row number.
#include "editors/can/can_editors.h"
#include "editors/canopen/client_sdo_editors.h"
#include "editors/canopen/pdo_editors.h"
#include "editors/j1939/j1939_editors.h"
#include "editors/j1939/j1939_tables.h"
#include "editors/modbus_rtu/conf_regs_kalvo.h"
#include "editors/modbus_rtu/modbus_rtu_editors.h"
#include "editors/modbus_rtu/modbus_rtu_tables.h"
#include "editors/modbus_tcp/modbus_tcp_editors.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QtMath>
#include <functional>
#include <memory>

namespace {

struct Grid_Dialog {
    const char* name;
    std::function<TPlexarDialog*()> make;
    // The dialog's grid and the table behind it (null: a grid without rules).
    std::function<TPlexarGrid*(TPlexarDialog*)> grid;
    std::function<const Grid_Table*(TPlexarDialog*)> table;
    // Sets what the caller gives the dialog before its show.
    std::function<void(TPlexarDialog*)> prepare;
};

template <class Form>
Grid_Dialog Editor(const char* name)
{
    return {name, [] { return new Form(); }, [](TPlexarDialog* d) { return static_cast<TGrid_Editor*>(d)->sga; },
            [](TPlexarDialog* d) { return &static_cast<TGrid_Editor*>(d)->Config().table; }, nullptr};
}

QFontMetricsF Cell_Metrics()
{
    return QFontMetricsF(Plexar_Font());
}

// The widest value that data column col of the table must show, its given items included.
QString Widest_Value(const Grid_Table& table, int col, const QStringList& items, const QFontMetricsF& fm)
{
    return Widest_Text(Accepted_Texts(table, col, fm) + items, fm);
}

// The map dialog of a Kalvo read request row whose address and point count are the widest that
// the request table accepts: its rows show the widest addresses.
void Prepare_Map(TPlexarDialog* d)
{
    auto* map = static_cast<TFConf_Regs_Kalvo*>(d);
    const Grid_Table table = Kalvo_Read_Request_Config(Device_Model).table;
    const QFontMetricsF fm = Cell_Metrics();
    map->Show_Type = 1;
    map->STR_SlaveID = Widest_Value(table, Col(RTUR_COL_SLAVE), {}, fm);
    map->STR_Type = QStringLiteral("Holding Register");
    map->STR_Address = Widest_Value(table, Col(RTUR_COL_ADDRESS), {}, fm);
    map->STR_NPoint = Widest_Value(table, Col(RTUR_COL_NPOINT), {}, fm);
    map->STR_Conf_Points.clear();
}

// A frame table file whose every row holds the widest values of its columns, as many rows as
// the table has: the PDO editors' frame lists are made of its rows.
void Write_Widest_Frame_File(const Grid_Table& table, const QString& path)
{
    const QFontMetricsF fm = Cell_Metrics();
    QStringList widest;
    for (int c = 1; c <= table.columns.size(); ++c)
        widest << Widest_Value(table, c, table.columns[c - 1].items, fm);
    QList<Table_Row_Out> rows;
    for (int r = 0; r < table.rows; ++r)
        rows << Make_Table_Row(table.Attributes(), widest);
    ASSERT_TRUE(Write_Table_File(path, table.root, rows).ok) << path.toStdString();
}

// The PDO editors' frame lists hold the widest items that the frame tables they come from can
// give.
void Prepare_TPDO(TPlexarDialog*)
{
    Write_Widest_Frame_File(Receive_J1939_Vendra_Config(Device_Model).table, Project_Path(Project_File::J1939_Receive));
}

void Prepare_RPDO(TPlexarDialog*)
{
    Write_Widest_Frame_File(Transmit_J1939_Vendra_Config(Device_Model).table, Project_Path(Project_File::J1939_Transmit));
}

template <class Form>
Grid_Dialog Editor(const char* name, std::function<void(TPlexarDialog*)> prepare)
{
    Grid_Dialog d = Editor<Form>(name);
    d.prepare = std::move(prepare);
    return d;
}

const std::vector<Grid_Dialog>& Grid_Dialogs()
{
    static const std::vector<Grid_Dialog> dialogs = {
        Editor<TFReceiveJ1939>("FReceiveJ1939"),
        Editor<TFReceive_J1939_Daskel>("FReceive_J1939_Daskel"),
        Editor<TFReceive_J1939_Frame_Vendra>("FReceive_J1939_Frame_Vendra"),
        Editor<TFTransmitJ1939>("FTransmitJ1939"),
        Editor<TFTransmit_J1939_Daskel>("FTransmit_J1939_Daskel"),
        Editor<TFTransmit_J1939_Frame_Vendra>("FTransmit_J1939_Frame_Vendra"),
        Editor<TFTransmit_J1939_Frame_Atmel_Luntar>("FTransmit_J1939_Frame_Atmel_Luntar"),
        Editor<TFDefine_TPDO>("FDefine_TPDO", Prepare_TPDO),
        Editor<TFDefine_RPDO>("FDefine_RPDO", Prepare_RPDO),
        Editor<TFModbusWriteRequest>("FModbusWriteRequest"),
        Editor<TFModbusReadRequest>("FModbusReadRequest"),
        Editor<TFModbusReadRequest_DM1_J1939>("FModbusReadRequest_DM1_J1939"),
        Editor<TFDefineDM1_J1939>("FDefineDM1_J1939"),
        Editor<TFModbusReadReq_Kalvo>("FModbusReadReq_Kalvo"),
        Editor<TFModbusWriteReq_Kalvo>("FModbusWriteReq_Kalvo"),
        Editor<TFReceive_CAN_Frames>("FReceive_CAN_Frames"),
        Editor<TFTransmit_CAN_Frames>("FTransmit_CAN_Frames"),
        {"FDefine_NodeGuard", [] { return new TFDefine_NodeGuard(); },
         [](TPlexarDialog* d) { return static_cast<TFDefine_NodeGuard*>(d)->sga; },
         [](TPlexarDialog* d) { return &static_cast<TFDefine_NodeGuard*>(d)->Table(); }, nullptr},
        {"FConf_Regs_Kalvo", [] { return new TFConf_Regs_Kalvo(); },
         [](TPlexarDialog* d) { return static_cast<TFConf_Regs_Kalvo*>(d)->ACG_Modbus_Regs; },
         [](TPlexarDialog*) -> const Grid_Table* { return nullptr; }, Prepare_Map},
    };
    return dialogs;
}

class GridColumns : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
        Project_Folder = dir.path();
        Set_Files();
        Set_Message_Hook([](Box_Kind, const QString&, const QString&) { return true; });
    }
    void TearDown() override
    {
        Set_Message_Hook(nullptr);
        Reset_Shared_State();
    }
    QTemporaryDir dir;
};

TEST_F(GridColumns, EveryVisibleColumnShowsItsHeaderAndWidestAcceptedValueAndTheGridReachesEveryColumn)
{
    ASSERT_EQ(QApplication::platformName(), QLatin1String("offscreen"));
    for (int model : All_Models) {
        Device_Model = model;
        Set_Files();
        for (const Grid_Dialog& gd : Grid_Dialogs()) {
            SCOPED_TRACE(std::string(gd.name) + " model " + std::to_string(model));
            QFile::remove(Project_Path(Project_File::J1939_Receive));
            QFile::remove(Project_Path(Project_File::J1939_Transmit));
            std::unique_ptr<TPlexarDialog> d(gd.make());
            if (gd.prepare)
                gd.prepare(d.get());
            d->show();
            QApplication::processEvents();
            TPlexarGrid* grid = gd.grid(d.get());
            ASSERT_NE(grid, nullptr);
            const Grid_Table* table = gd.table(d.get());
            QHeaderView* header = grid->horizontalHeader();
            const QFontMetricsF fm(header->font());
            const QFontMetricsF cell_fm(grid->font());
            // An item view cell draws its text inside a margin on each side; the grid line
            // takes the cell's last pixel.
            const int text_margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
            const int cell_padding = 2 * text_margin + (grid->showGrid() ? 1 : 0);
            const int padding = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
            const int check_side = grid->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grid);

            // Row 1 (and the two below it) hold each column's widest value.
            Grid_Rows rows = grid->Rows();
            int total = 0;
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (grid->isColumnHidden(c))
                    continue;
                const QString text = grid->Header(c);
                EXPECT_GE(grid->columnWidth(c), qCeil(fm.horizontalAdvance(text)) + padding) << "column " << c << " \"" << text.toStdString() << "\"";
                total += grid->columnWidth(c);
                QStringList values;
                if (c == 0) {
                    values << grid->Cell(0, 1) << grid->Cell(0, grid->Data_Rows());
                } else {
                    values << grid->List_Items(c);
                    if (table)
                        values << Accepted_Texts(*table, c, cell_fm);
                    const bool check = table && table->columns[c - 1].kind == Cell_Kind::Check;
                    if (check)
                        EXPECT_GE(grid->columnWidth(c), check_side + 2) << "column " << c << " \"" << text.toStdString() << "\" check box";
                    else
                        EXPECT_FALSE(values.isEmpty()) << "column " << c << " \"" << text.toStdString() << "\" has no value to show";
                    for (int r = 0; r < qMin(3, int(rows.size())); ++r)
                        rows[r][c - 1] = Widest_Text(values, cell_fm);
                }
                // Every value measured whole; the widest of them named.
                int need = 0;
                QString widest;
                for (const QString& value : values) {
                    const int w = qCeil(cell_fm.horizontalAdvance(value)) + cell_padding;
                    if (w > need) {
                        need = w;
                        widest = value;
                    }
                }
                EXPECT_GE(grid->columnWidth(c), need) << "column " << c << " \"" << text.toStdString() << "\" value \"" << widest.toStdString() << "\"";
            }
            grid->Set_Rows(rows);
            QApplication::processEvents();

            const bool fits = total <= grid->viewport()->width();
            const QScrollBar* bar = grid->horizontalScrollBar();
            const bool scrolls = grid->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && bar->isVisible()
                                 && bar->isEnabled() && bar->maximum() > 0;
            EXPECT_TRUE(fits || scrolls) << "columns " << total << " px, viewport " << grid->viewport()->width() << " px";
            // Every column can be brought whole into the grid's view.
            const QString grab_name = QStringLiteral("%1_model%2").arg(QLatin1String(gd.name)).arg(model);
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (grid->isColumnHidden(c))
                    continue;
                const QModelIndex index = grid->model()->index(0, c);
                grid->scrollTo(index);
                QApplication::processEvents();
                const QRect rect = grid->visualRect(index);
                EXPECT_GE(rect.left(), 0) << "column " << c;
                EXPECT_LE(rect.left() + grid->columnWidth(c), grid->viewport()->width()) << "column " << c << " \"" << grid->Header(c).toStdString() << "\"";
            }
            if (!fits)
                Save_Picture(*d, grab_name + QStringLiteral("_scrolled"));
            grid->horizontalScrollBar()->setValue(0);
            QApplication::processEvents();
            Save_Picture(*d, grab_name);
            d->hide();
        }
    }
}

// The widest number of a range is the one that the font draws widest of all the range's
// numbers, and lies in the range.
TEST(WidestNumber, IsTheWidestOfAllNumbersOfTheRange)
{
    struct Case {
        qint64 lo, hi;
        int base;
    };
    const Case cases[] = {
        {0, 7, 10},     {0, 255, 10},  {0, 255, 16},   {1, 1785, 10},    {0, 1999, 10}, {2, 10000, 10},
        {0, 65535, 10}, {0, 65535, 16}, {0, 131071, 16}, {0x100, 0x1FF, 16}, {1000, 1999, 10}, {-40, 125, 10},
        {-300, -20, 10}, {5, 5, 10},   {0, 0, 16},
    };
    for (const QFont& font : {Plexar_Font(), Plexar_Font(8, true), QFont(QStringLiteral("DejaVu Sans Mono"))}) {
        const QFontMetricsF fm(font);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi) + " base " + std::to_string(c.base) + " " + font.family().toStdString());
            const QString widest = Widest_Number(c.lo, c.hi, c.base, fm);
            const QString prefix = c.base == 16 ? QStringLiteral("0x") : QString();
            qreal most = -1;
            for (qint64 v = c.lo; v <= c.hi; ++v) {
                const QString t = (v < 0 ? QStringLiteral("-") : QString()) + prefix + QString::number(qAbs(v), c.base).toUpper();
                most = qMax(most, fm.horizontalAdvance(t));
            }
            EXPECT_EQ(fm.horizontalAdvance(widest), most) << widest.toStdString();
            QString digits = widest;
            const bool negative = digits.startsWith(QLatin1Char('-'));
            if (negative)
                digits.remove(0, 1);
            ASSERT_TRUE(digits.startsWith(prefix)) << widest.toStdString();
            bool ok = false;
            const qint64 v = (negative ? -1 : 1) * digits.mid(prefix.size()).toLongLong(&ok, c.base);
            EXPECT_TRUE(ok) << widest.toStdString();
            EXPECT_GE(v, c.lo);
            EXPECT_LE(v, c.hi);
        }
    }
    EXPECT_TRUE(Widest_Number(2, 1, 10, Cell_Metrics()).isEmpty());
}

// What a column must show, by its rules: a range gives its widest number (an identifier's
// widest hexadecimal form too), a condition keeps what its rule accepts, a bound that depends
// on the row gives its largest bound, a text rule its text; a free text column an ordinary
// text of 15 characters; a list or check column without rules nothing (a list shows its items).
TEST(AcceptedTexts, FollowTheColumnsRules)
{
    const QFontMetricsF fm = Cell_Metrics();
    const auto never = [](const Grid_Row_View&) { return false; };
    // Headers and rule texts play no part in what a column must show.
    constexpr Text_Id any = T_Begin;
    Grid_Table t;
    t.columns = {
        Id_Col(QStringLiteral("Id"), any),                                       // 1
        Text_Col(QStringLiteral("Time"), any),                                   // 2
        Text_Col(QStringLiteral("Points"), any),                                 // 3
        Text_Col(QStringLiteral("Address"), any),                                // 4
        Text_Col(QStringLiteral("Name"), any),                                   // 5
        List_Col(QStringLiteral("Type"), any, {QStringLiteral("A"), QStringLiteral("B")}), // 6
        Check_Col(QStringLiteral("Flag"), any),                                  // 7
        Text_Col(QStringLiteral("Filled"), any),                                 // 8
    };
    t.rules = {
        Range_Rule(1, 0, 0x1FFFFFFF, any),
        Rule_When(never, Range_Rule(2, 0, 100000000, any)),
        Bound_Rule(3, 1, [](const Grid_Row_View&) { return 125; }, 2000, any),
        Grid_Rule([](const Grid_Row_View&, Grid_Check_State&) { return Pass(); }, {Accepted_Value{4, 0, -1, QStringLiteral("255.255.255.255")}}),
        Empty_Rule(8, any, true),
    };
    const QString ordinary = QStringLiteral("Engine Speed 01");
    struct Case {
        int col;
        QStringList expected;
    };
    const Case cases[] = {
        {1, {Widest_Number(0, 0x1FFFFFFF, 10, fm), Widest_Number(0, 0x1FFFFFFF, 16, fm)}},
        {2, {Widest_Number(0, 100000000, 10, fm)}},
        {3, {Widest_Number(1, 2000, 10, fm)}},
        {4, {QStringLiteral("255.255.255.255")}},
        {5, {ordinary}},
        {6, {}},
        {7, {}},
        {8, {ordinary}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Accepted_Texts(t, c.col, fm), c.expected) << "column " << c.col;
    EXPECT_EQ(Widest_Number(0, 0x1FFFFFFF, 16, fm).size(), 10);
    EXPECT_TRUE(Accepted_Texts(t, 9, fm).isEmpty());
}

} // namespace
