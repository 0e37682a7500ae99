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
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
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

} // namespace
