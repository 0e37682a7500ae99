// Every grid that the main window opens, for every model and hardware variant (Daskel with its
// DM1 editors on), opened from its button as the program does and driven as a user would:
// - at open the grid does not scroll sideways, every shown header is whole and in view, row 1
//   shows the widest value that each column accepts (identifiers and numbers) and an ordinary
//   15-character text in a free text column whole, and the dialog fits a 1280-pixel screen;
// - a longer free text shows whole in the cell's tooltip and in the cell's editor;
// - with the columns widened so that the grid scrolls (the user dragged the last one wider),
//   scrolled as far right as it goes and after the user moved to the last column and typed in
//   it, the number column stands whole at the grid's left edge with its numbers, as at open;
// - shown again, the grid starts at its left edge with the first data column in view.

#include "tests/shell/support/grid_dialogs.h"

#include "editors/common/plexar_grid.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QtMath>

#include <functional>
#include <set>

namespace {

// An ordinary mnemonic of 15 characters, and a longer one.
const QString Ordinary_Text = QStringLiteral("Engine Speed 01");
const QString Long_Text = QStringLiteral("Coolant Temperature of the Second Engine, Bank B");

using Grids_At_Open = Grid_Dialogs_Test;

TEST_F(Grids_At_Open, EveryGridOpensWholeKeepsItsNumbersAndStartsAtItsLeftEdge)
{
    ASSERT_EQ(QApplication::platformName(), QLatin1String("offscreen"));
    std::set<std::string> met;
    for (const Variant& v : Variants()) {
        std::vector<Dialog_Id> opened;
        auto w = Start_Variant(v, opened);
        for (Dialog_Id id : opened) {
            TPlexarDialog* d = Dialog(id);
            d->Ensure_Built();
            auto* grid = d->findChild<TPlexarGrid*>();
            if (!grid)
                continue;
            const Grid_Table* table = Table_Of(d);
            ASSERT_NE(table, nullptr) << Dialog_Name(id);
            SCOPED_TRACE(testing::Message() << Dialog_Name(id) << " model " << v.model << " variant "
                                            << (v.device_type ? v.device_type : "-"));
            met.insert(Dialog_Name(id));

            QImage numbers;
            int last = 0;
            bool ran = false;
            QTimer::singleShot(0, d, [&] {
                ran = true;
                QApplication::processEvents();
                EXPECT_LE(d->frameGeometry().width(), 1280);
                QHeaderView* header = grid->horizontalHeader();
                const QFontMetricsF header_fm(header->font());
                const QFontMetricsF cell_fm(grid->font());
                const int header_padding = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
                const int cell_padding = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1)
                                         + (grid->showGrid() ? 1 : 0);
                EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "the grid scrolls sideways at open";

                // Row 1: the widest accepted value of each column, an ordinary text in free text.
                for (int c = 1; c < grid->columnCount(); ++c) {
                    if (grid->isColumnHidden(c))
                        continue;
                    last = c;
                    const Grid_Column& col = table->columns[c - 1];
                    QStringList values = grid->List_Items(c);
                    bool free_text = col.kind == Cell_Kind::Text;
                    for (const Grid_Rule& rule : table->rules) {
                        for (const Accepted_Value& a : rule.accepts)
                            free_text = free_text && a.col != c;
                    }
                    if (free_text)
                        values = {Ordinary_Text};
                    else if (col.kind == Cell_Kind::Text)
                        values = Accepted_Texts(*table, c, cell_fm);
                    if (!values.isEmpty())
                        grid->Set_Cell(c, 1, Widest_Text(values, cell_fm));
                }
                QApplication::processEvents();
                const int left = grid->visualRect(grid->model()->index(0, 0)).left();
                EXPECT_EQ(left, 0);
                numbers = Number_Strip(grid, grid->columnWidth(0));
                for (int c = 0; c < grid->columnCount(); ++c) {
                    if (grid->isColumnHidden(c))
                        continue;
                    const QString text = grid->Header(c);
                    const int x = header->sectionViewportPosition(c);
                    EXPECT_GE(x, 0) << "column " << c;
                    EXPECT_LE(x + header->sectionSize(c), header->viewport()->width()) << "header \"" << text.toStdString() << "\" out of view";
                    EXPECT_GE(header->sectionSize(c), qCeil(header_fm.horizontalAdvance(text)) + header_padding) << "header \"" << text.toStdString() << "\" cut";
                    const QString value = grid->Cell(c, 1);
                    EXPECT_GE(grid->columnWidth(c), qCeil(cell_fm.horizontalAdvance(value)) + cell_padding)
                        << "column \"" << text.toStdString() << "\" cuts \"" << value.toStdString() << "\"";
                }

                // A longer free text: whole in the tooltip and while edited.
                for (int c = 1; c < grid->columnCount(); ++c) {
                    if (grid->isColumnHidden(c) || grid->Cell(c, 1) != Ordinary_Text)
                        continue;
                    // Longer than the column holds.
                    QString longer = Long_Text;
                    while (qCeil(cell_fm.horizontalAdvance(longer)) + cell_padding <= grid->columnWidth(c))
                        longer += QStringLiteral(", Bank B");
                    grid->Set_Cell(c, 1, longer);
                    const QModelIndex index = grid->model()->index(0, c);
                    QApplication::processEvents();
                    const QPoint at = grid->visualRect(index).center();
                    QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
                    QApplication::sendEvent(grid->viewport(), &help);
                    EXPECT_EQ(QToolTip::text(), longer) << "column " << c;
                    QToolTip::hideText();
                    grid->setCurrentCell(0, c);
                    grid->edit(index);
                    QApplication::processEvents();
                    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    ASSERT_NE(editor, nullptr) << "column " << c;
                    EXPECT_EQ(editor->text(), longer);
                    EXPECT_GE(editor->width(), qCeil(QFontMetricsF(editor->font()).horizontalAdvance(longer)) + cell_padding)
                        << "column " << c << " editor " << editor->width() << " px";
                    EXPECT_LE(editor->geometry().right(), grid->viewport()->width());
                    QTest::keyClick(editor, Qt::Key_Escape);
                    grid->Set_Cell(c, 1, Ordinary_Text);
                    break;
                }

                // The user widens the last column until the grid scrolls, and scrolls to its end.
                header->resizeSection(last, header->sectionSize(last) + grid->viewport()->width());
                QApplication::processEvents();
                QScrollBar* bar = grid->horizontalScrollBar();
                EXPECT_GT(bar->maximum(), 0);
                bar->setValue(bar->maximum());
                EXPECT_TRUE(Same_Numbers(numbers, Number_Strip(grid, grid->columnWidth(0)))) << "scrolled to the end";
                // Back at the start, the user moves to the last column and types in it.
                bar->setValue(0);
                grid->setCurrentCell(0, 1);
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_End);
                EXPECT_EQ(grid->currentColumn(), last);
                QTest::keyClick(grid, Qt::Key_7);
                QApplication::processEvents();
                if (QWidget* editor = QApplication::focusWidget(); editor && editor != grid)
                    QTest::keyClick(editor, Qt::Key_Return);
                EXPECT_TRUE(Same_Numbers(numbers, Number_Strip(grid, grid->columnWidth(0)))) << "after editing the last column";
                d->reject();
            });
            EXPECT_EQ(Show_Dialog(id), QDialog::Rejected);
            ASSERT_TRUE(ran);

            // Shown again: at the left edge, the first data column in view.
            ran = false;
            QTimer::singleShot(0, d, [&] {
                ran = true;
                QApplication::processEvents();
                EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
                const QRect first = grid->visualRect(grid->model()->index(0, 1));
                EXPECT_GE(first.left(), grid->columnWidth(0));
                EXPECT_LE(first.right(), grid->viewport()->width());
                EXPECT_TRUE(Same_Numbers(numbers, Number_Strip(grid, grid->columnWidth(0)))) << "shown again";
                d->reject();
            });
            EXPECT_EQ(Show_Dialog(id), QDialog::Rejected);
            ASSERT_TRUE(ran);
        }
        End_Variant(w);
    }
    EXPECT_FALSE(met.empty());
}

} // namespace
