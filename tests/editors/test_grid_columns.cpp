// Every grid of every table dialog, shown at its own size for every model: each visible column
// is at least as wide as its header text, and the visible columns either fit the grid's
// viewport or the grid offers a horizontal scroll bar to reach the rest.
#include "editors/can/can_editors.h"
#include "editors/canopen/pdo_editors.h"
#include "editors/j1939/j1939_editors.h"
#include "editors/modbus_rtu/conf_regs_kalvo.h"
#include "editors/modbus_rtu/modbus_rtu_editors.h"
#include "editors/modbus_tcp/modbus_tcp_editors.h"
#include "shell/core/UComon.h"
#include "shell/core/ULanguage.h"
#include "shell/widgets/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QtMath>
#include <functional>
#include <map>
#include <memory>

namespace {

struct Grid_Dialog {
    const char* name;
    std::function<TPlexarDialog*()> make;
    // The dialog's grid (the table editors' sga unless given).
    std::function<TPlexarGrid*(TPlexarDialog*)> grid;
};

TPlexarGrid* Editor_Grid(TPlexarDialog* d)
{
    return static_cast<TGrid_Editor*>(d)->sga;
}

template <class Form>
Grid_Dialog Editor(const char* name)
{
    return {name, [] { return new Form(); }, Editor_Grid};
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
        Editor<TFDefine_TPDO>("FDefine_TPDO"),
        Editor<TFDefine_RPDO>("FDefine_RPDO"),
        Editor<TFModbusWriteRequest>("FModbusWriteRequest"),
        Editor<TFModbusReadRequest>("FModbusReadRequest"),
        Editor<TFModbusReadRequest_DM1_J1939>("FModbusReadRequest_DM1_J1939"),
        Editor<TFDefineDM1_J1939>("FDefineDM1_J1939"),
        Editor<TFModbusReadReq_Kalvo>("FModbusReadReq_Kalvo"),
        Editor<TFModbusWriteReq_Kalvo>("FModbusWriteReq_Kalvo"),
        Editor<TFReceive_CAN_Frames>("FReceive_CAN_Frames"),
        Editor<TFTransmit_CAN_Frames>("FTransmit_CAN_Frames"),
        {"FConf_Regs_Kalvo", [] { return new TFConf_Regs_Kalvo(); },
         [](TPlexarDialog* d) { return static_cast<TFConf_Regs_Kalvo*>(d)->ACG_Modbus_Regs; }},
    };
    return dialogs;
}

// Values as a user types them, by column header.
const std::map<QString, QString>& Typical_Values()
{
    static const std::map<QString, QString> values = {
        {QStringLiteral("Mnemonic"), QStringLiteral("Engine Speed")},
        {QStringLiteral("Slave IP Address"), QStringLiteral("192.168.100.200")},
        {QStringLiteral("PGN"), QStringLiteral("0x1FFFF")},
        {QStringLiteral("Cob-ID"), QStringLiteral("1FFFFFFF")},
        {QStringLiteral("Default Values"), QStringLiteral("1,2,3,255,255,255")},
    };
    return values;
}

const int Models[] = {MODEL_PELMO, MODEL_BRELIX, MODEL_DASKEL, MODEL_MIRKEL, MODEL_VENDRA, MODEL_KALVO,
                      MODEL_GARVO, MODEL_LUNTAR, MODEL_SULVO, MODEL_HESKAR, MODEL_COBRIN, MODEL_QUIBBO};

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

TEST_F(GridColumns, EveryVisibleColumnShowsItsHeaderAndTheGridReachesEveryColumn)
{
    ASSERT_EQ(QApplication::platformName(), QLatin1String("offscreen"));
    for (int model : Models) {
        Device_Model = model;
        Set_Files();
        for (const Grid_Dialog& gd : Grid_Dialogs()) {
            SCOPED_TRACE(std::string(gd.name) + " model " + std::to_string(model));
            std::unique_ptr<TPlexarDialog> d(gd.make());
            d->show();
            QApplication::processEvents();
            TPlexarGrid* grid = gd.grid(d.get());
            ASSERT_NE(grid, nullptr);
            QHeaderView* header = grid->horizontalHeader();
            const QFontMetrics fm(header->font());
            const QFontMetrics cell_fm(grid->font());
            // The text margins of an item view cell and the grid line.
            const int cell_padding = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
            const int padding = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
            int total = 0;
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (grid->isColumnHidden(c))
                    continue;
                const QString text = grid->Header(c);
                const int need = fm.horizontalAdvance(text) + padding;
                EXPECT_GE(grid->columnWidth(c), need) << "column " << c << " \"" << text.toStdString() << "\"";
                // A typical value: the longest item of a list column, a sample for some texts.
                QStringList values = grid->List_Items(c);
                if (const auto it = Typical_Values().find(text); it != Typical_Values().end())
                    values << it->second;
                for (const QString& value : values) {
                    EXPECT_GE(grid->columnWidth(c), cell_fm.horizontalAdvance(value) + cell_padding)
                        << "column " << c << " \"" << text.toStdString() << "\" value \"" << value.toStdString() << "\"";
                }
                total += grid->columnWidth(c);
            }
            const bool fits = total <= grid->viewport()->width();
            const QScrollBar* bar = grid->horizontalScrollBar();
            const bool scrolls = grid->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && bar->isVisible()
                                 && bar->isEnabled() && bar->maximum() > 0;
            EXPECT_TRUE(fits || scrolls) << "columns " << total << " px, viewport " << grid->viewport()->width() << " px";
            d->hide();
        }
    }
}

QFontMetricsF Cell_Metrics()
{
    return QFontMetricsF(Plexar_Font());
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
// on the row gives its largest bound, a text rule its text; a free text column 16 of the
// font's widest letter; a list or check column without rules nothing (a list shows its items).
TEST(AcceptedTexts, FollowTheColumnsRules)
{
    const QFontMetricsF fm = Cell_Metrics();
    const auto never = [](const Grid_Row_View&) { return false; };
    Grid_Table t;
    t.columns = {
        Id_Col(QStringLiteral("Id"), -1),                                       // 1
        Text_Col(QStringLiteral("Time"), -1),                                   // 2
        Text_Col(QStringLiteral("Points"), -1),                                 // 3
        Text_Col(QStringLiteral("Address"), -1),                                // 4
        Text_Col(QStringLiteral("Name"), -1),                                   // 5
        List_Col(QStringLiteral("Type"), -1, {QStringLiteral("A"), QStringLiteral("B")}), // 6
        Check_Col(QStringLiteral("Flag"), -1),                                  // 7
        Text_Col(QStringLiteral("Filled"), -1),                                 // 8
    };
    t.rules = {
        Range_Rule(1, 0, 0x1FFFFFFF, -1),
        Rule_When(never, Range_Rule(2, 0, 100000000, -1)),
        Bound_Rule(3, 1, [](const Grid_Row_View&) { return 125; }, 2000, -1),
        Grid_Rule([](const Grid_Row_View&, Grid_Check_State&) { return Pass(); }, {Accepted_Value{4, 0, -1, QStringLiteral("255.255.255.255")}}),
        Empty_Rule(8, -1, true),
    };
    QChar letter = QLatin1Char('A');
    for (QChar ch : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
        if (fm.horizontalAdvance(ch) > fm.horizontalAdvance(letter))
            letter = ch;
    }
    struct Case {
        int col;
        QStringList expected;
    };
    const Case cases[] = {
        {1, {Widest_Number(0, 0x1FFFFFFF, 10, fm), Widest_Number(0, 0x1FFFFFFF, 16, fm)}},
        {2, {Widest_Number(0, 100000000, 10, fm)}},
        {3, {Widest_Number(1, 2000, 10, fm)}},
        {4, {QStringLiteral("255.255.255.255")}},
        {5, {QString(Free_Text_Length, letter)}},
        {6, {}},
        {7, {}},
        {8, {QString(Free_Text_Length, letter)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Accepted_Texts(t, c.col, fm), c.expected) << "column " << c.col;
    EXPECT_EQ(Widest_Number(0, 0x1FFFFFFF, 16, fm).size(), 10);
    EXPECT_TRUE(Accepted_Texts(t, 9, fm).isEmpty());
}

} // namespace
