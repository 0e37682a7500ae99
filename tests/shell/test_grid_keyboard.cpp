// Every grid that the main window opens, for every model and hardware variant, and the Kalvo
// register map that its request editors open, driven from the mouse and the keyboard in a grid
// scrolled sideways (the user dragged the last column wider) as a user would:
// - a click on a row's number (the number view over the grid's left edge, and the grid's own
//   column at the left edge) makes that row current in the column that was current, a data cell,
//   and the view stays where it was, sideways and up and down;
// - Home, Ctrl+Home, Left from the first data column, Shift+Tab from a row's first data cell
//   and Tab from its last keep a data cell current;
// - Ctrl+Tab and Ctrl+Shift+Tab move the focus out of the grid, also from a cell being edited,
//   forward and back;
// - Tab goes through the buttons in the order in which they stand, OK before Cancel;
// - scrolled down by the wheel (over the cells and over the numbers), by PageDown and by the
//   vertical scroll bar, the numbers beside each row are that row's.

#include "tests/shell/support/grid_dialogs.h"

#include "editors/common/plexar_grid.h"
#include "editors/modbus_rtu/conf_regs_kalvo.h"
#include "tests/support/pictures.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <set>

namespace {

// "row r column c" of the current cell, for the failure messages.
std::string Current(const TPlexarGrid* grid)
{
    return "row " + std::to_string(grid->currentRow() + 1) + " column " + std::to_string(grid->currentColumn());
}

// The current cell is a data cell, and it is the selected (highlighted) cell.
bool Data_Cell_Current(const TPlexarGrid* grid)
{
    const QModelIndex current = grid->currentIndex();
    return current.isValid() && current.column() >= 1 && !grid->isColumnHidden(current.column())
           && grid->selectionModel()->isSelected(current);
}

int First_Data_Column(const TPlexarGrid* grid)
{
    for (int c = 1; c < grid->columnCount(); ++c) {
        if (!grid->isColumnHidden(c))
            return c;
    }
    return -1;
}

int Last_Data_Column(const TPlexarGrid* grid)
{
    for (int c = grid->columnCount() - 1; c >= 1; --c) {
        if (!grid->isColumnHidden(c))
            return c;
    }
    return -1;
}

QWidget* Focus() { return QApplication::focusWidget(); }

// A cell's editor is open.
bool Editing(const TPlexarGrid* grid)
{
    for (const QWidget* w : grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisible())
            return true;
    }
    return false;
}

bool Inside(const QWidget* outer, const QWidget* w) { return w && (w == outer || outer->isAncestorOf(w)); }

std::string Name(const QWidget* w) { return w ? w->objectName().toStdString() + " (" + w->metaObject()->className() + ")" : "none"; }

// The view of the number column over a grid scrolled sideways.
QTableView* Number_View(TPlexarGrid* grid) { return grid->findChild<QTableView*>(QStringLiteral("Numbers")); }

// The point of the number view's cells at the height y of the grid's cells, in the middle of
// the numbers.
QPoint Beside(TPlexarGrid* grid, QTableView* numbers, int y)
{
    const QPoint at = numbers->viewport()->mapFromGlobal(grid->viewport()->mapToGlobal(QPoint(0, y)));
    return QPoint(numbers->columnWidth(0) / 2, at.y());
}

// The wheel turned one notch towards the user over a point of a widget.
void Wheel_Down(QWidget* w, QPoint at)
{
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
    QApplication::processEvents();
}

// A click on the vertical scroll bar's track below its handle.
void Click_Below_Handle(QScrollBar* bar)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    const QRect page = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddPage, bar);
    ASSERT_TRUE(page.isValid()) << "no track below the handle";
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, page.center());
    QApplication::processEvents();
}

class Grid_Keyboard : public Grid_Dialogs_Test {
protected:
    // Runs check in the dialog while it is shown modally, as the program shows it; the dialog
    // is then closed with Cancel, unless check closed it with the result expected.
    void While_Shown(Dialog_Id id, const std::function<void(TPlexarDialog*, TPlexarGrid*)>& check,
                     QDialog::DialogCode expected = QDialog::Rejected)
    {
        TPlexarDialog* d = Dialog(id);
        bool ran = false;
        QTimer::singleShot(0, d, [&] {
            ran = true;
            QApplication::processEvents();
            auto* grid = d->findChild<TPlexarGrid*>();
            EXPECT_NE(grid, nullptr);
            if (grid)
                check(d, grid);
            if (d->isVisible())
                d->reject();
        });
        EXPECT_EQ(Show_Dialog(id), expected);
        ASSERT_TRUE(ran);
    }

    // The dialogs with a grid among those that the main window opened, and the register map of
    // the Kalvo request editors after them, ready to show.
    std::vector<Dialog_Id> Grid_Dialogs(const std::vector<Dialog_Id>& opened)
    {
        std::vector<Dialog_Id> out;
        for (Dialog_Id id : opened) {
            TPlexarDialog* d = Dialog(id);
            d->Ensure_Built();
            if (d->findChild<TPlexarGrid*>())
                out.push_back(id);
        }
        if (std::find(opened.begin(), opened.end(), Dialog_Id::FModbusReadReq_Kalvo) != opened.end()) {
            auto* map = qobject_cast<TFConf_Regs_Kalvo*>(Dialog(Dialog_Id::FConf_Regs_Kalvo));
            EXPECT_NE(map, nullptr);
            if (map) {
                map->STR_SlaveID = QStringLiteral("1");
                map->STR_Type = QStringLiteral("Holding Register");
                map->STR_Address = QStringLiteral("100");
                map->STR_NPoint = QStringLiteral("100");
                map->STR_Conf_Points.clear();
                out.push_back(Dialog_Id::FConf_Regs_Kalvo);
            }
        }
        return out;
    }

    // Runs visit on every grid dialog of every variant, ready to show.
    void For_Every_Grid_Dialog(const std::function<void(Dialog_Id)>& visit)
    {
        ASSERT_EQ(QApplication::platformName(), QLatin1String("offscreen"));
        std::set<std::string> met;
        for (const Variant& v : Variants()) {
            std::vector<Dialog_Id> opened;
            auto w = Start_Variant(v, opened);
            for (Dialog_Id id : Grid_Dialogs(opened)) {
                SCOPED_TRACE(testing::Message() << Dialog_Name(id) << " model " << v.model << " variant "
                                                << (v.device_type ? v.device_type : "-"));
                met.insert(Dialog_Name(id));
                visit(id);
            }
            End_Variant(w);
        }
        EXPECT_TRUE(met.count("FConf_Regs_Kalvo"));
        EXPECT_TRUE(met.count("FDefine_NodeGuard"));
    }

    // Runs check on every grid dialog of every variant.
    void For_Every_Grid(const std::function<void(TPlexarDialog*, TPlexarGrid*)>& check,
                        QDialog::DialogCode expected = QDialog::Rejected)
    {
        For_Every_Grid_Dialog([&](Dialog_Id id) { While_Shown(id, check, expected); });
    }
};

// The user drags the last column wider than the grid, so that it scrolls sideways.
void Widen_Last_Column(TPlexarGrid* grid)
{
    grid->setFocus();
    QHeaderView* header = grid->horizontalHeader();
    const int last = Last_Data_Column(grid);
    header->resizeSection(last, header->sectionSize(last) + grid->viewport()->width());
    QApplication::processEvents();
}

TEST_F(Grid_Keyboard, NumberClickAndKeysKeepADataCellCurrentAndTheView)
{
    For_Every_Grid(
        [](TPlexarDialog*, TPlexarGrid* grid) {
            Widen_Last_Column(grid);
            QScrollBar* h = grid->horizontalScrollBar();
            QScrollBar* v = grid->verticalScrollBar();
            ASSERT_GT(h->maximum(), 0);
            const int first = First_Data_Column(grid);
            const int last = Last_Data_Column(grid);

            // Scrolled sideways and down (where the rows outgrow the grid), a cell of the last
            // column current.
            grid->setCurrentCell(3, last);
            h->setValue(h->maximum() / 2 + 1);
            v->setValue(v->maximum() / 2 + 1);
            QApplication::processEvents();
            const int h_value = h->value();
            const int v_value = v->value();
            ASSERT_GT(h_value, 0);
            QTableView* numbers = Number_View(grid);
            ASSERT_NE(numbers, nullptr);
            ASSERT_TRUE(numbers->isVisible());
            // A click on the number of the third row in view.
            const int row = grid->rowAt(0) + 2;
            const int y = grid->rowViewportPosition(row) + grid->rowHeight(row) / 2;
            const QPoint on_number = Beside(grid, numbers, y);
            QTest::mouseClick(numbers->viewport(), Qt::LeftButton, Qt::NoModifier, on_number);
            QApplication::processEvents();
            EXPECT_EQ(grid->currentRow(), row) << Current(grid);
            EXPECT_EQ(grid->currentColumn(), last) << Current(grid);
            EXPECT_TRUE(Data_Cell_Current(grid)) << Current(grid);
            EXPECT_EQ(h->value(), h_value) << "the click moved the view sideways";
            EXPECT_EQ(v->value(), v_value) << "the click moved the view up or down";
            EXPECT_EQ(Focus(), grid) << Name(Focus());
            // A double click on a number does no more.
            QTest::mouseDClick(numbers->viewport(), Qt::LeftButton, Qt::NoModifier, on_number + QPoint(0, grid->rowHeight(row)));
            QApplication::processEvents();
            EXPECT_EQ(grid->currentRow(), row + 1) << Current(grid);
            EXPECT_TRUE(Data_Cell_Current(grid)) << Current(grid);
            EXPECT_FALSE(Editing(grid));
            EXPECT_EQ(h->value(), h_value);
            EXPECT_EQ(v->value(), v_value);

            // At the left edge the grid's own number column: the same.
            h->setValue(0);
            QApplication::processEvents();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(grid->columnWidth(0) / 2, y));
            QApplication::processEvents();
            EXPECT_EQ(grid->currentRow(), row) << Current(grid);
            EXPECT_EQ(grid->currentColumn(), last) << Current(grid);
            EXPECT_TRUE(Data_Cell_Current(grid)) << Current(grid);
            EXPECT_EQ(h->value(), 0);
            EXPECT_EQ(v->value(), v_value);
            // A drag from a number into the cells chooses nothing more.
            QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(grid->columnWidth(0) / 2, y));
            QMouseEvent move(QEvent::MouseMove, QPointF(grid->columnWidth(0) / 2, y + 3 * grid->rowHeight(row)), grid->viewport()->mapToGlobal(QPointF(0, 0)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &move);
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(grid->columnWidth(0) / 2, y + 3 * grid->rowHeight(row)));
            EXPECT_EQ(grid->currentRow(), row) << Current(grid);
            EXPECT_TRUE(Data_Cell_Current(grid)) << Current(grid);
            // Calls that name column 0 take the row in the current column.
            grid->Select_Cell(0, 2);
            EXPECT_EQ(grid->currentRow(), 1) << Current(grid);
            EXPECT_EQ(grid->currentColumn(), last) << Current(grid);
            grid->setCurrentCell(0, 0);
            EXPECT_EQ(grid->currentRow(), 0) << Current(grid);
            EXPECT_TRUE(Data_Cell_Current(grid)) << Current(grid);

            // The keys, from the last column of a row in the middle, scrolled sideways.
            grid->setCurrentCell(2, last);
            QApplication::processEvents();
            ASSERT_GT(h->value(), 0);
            QTest::keyClick(grid, Qt::Key_Home);
            EXPECT_EQ(grid->currentColumn(), first) << "Home: " << Current(grid);
            EXPECT_EQ(grid->currentRow(), 2);
            EXPECT_TRUE(Data_Cell_Current(grid)) << Current(grid);
            QApplication::processEvents();
            // The first data column stands whole right of the numbers.
            EXPECT_GE(grid->columnViewportPosition(first), h->value() > 0 ? grid->columnWidth(0) : 0);
            QTest::keyClick(grid, Qt::Key_Left);
            EXPECT_EQ(grid->currentColumn(), first) << "Left: " << Current(grid);
            EXPECT_EQ(grid->currentRow(), 2);
            EXPECT_TRUE(Data_Cell_Current(grid)) << Current(grid);
            QTest::keyClick(grid, Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(grid->currentRow(), 1) << "Shift+Tab: " << Current(grid);
            EXPECT_EQ(grid->currentColumn(), last) << "Shift+Tab: " << Current(grid);
            QTest::keyClick(grid, Qt::Key_Tab);
            EXPECT_EQ(grid->currentRow(), 2) << "Tab: " << Current(grid);
            EXPECT_EQ(grid->currentColumn(), first) << "Tab: " << Current(grid);
            grid->setCurrentCell(5, last);
            QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
            EXPECT_EQ(grid->currentRow(), 0) << "Ctrl+Home: " << Current(grid);
            EXPECT_EQ(grid->currentColumn(), first) << "Ctrl+Home: " << Current(grid);
            EXPECT_TRUE(Data_Cell_Current(grid)) << Current(grid);
            QTest::keyClick(grid, Qt::Key_Left);
            QTest::keyClick(grid, Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_TRUE(Data_Cell_Current(grid)) << "Shift+Tab from the first cell: " << Current(grid);
        });
}

TEST_F(Grid_Keyboard, CtrlTabAndCtrlShiftTabLeaveTheGridForwardAndBack)
{
    For_Every_Grid(
        [](TPlexarDialog* d, TPlexarGrid* grid) {
            Widen_Last_Column(grid);
            grid->setCurrentCell(1, Last_Data_Column(grid));
            grid->setFocus();
            ASSERT_EQ(Focus(), grid);

            // Forward: a control outside the grid, from which Shift+Tab comes back.
            QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
            QWidget* after = Focus();
            ASSERT_TRUE(after && !Inside(grid, after) && d->isAncestorOf(after)) << "Ctrl+Tab: " << Name(after);
            EXPECT_EQ(grid->currentRow(), 1) << Current(grid);
            QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(Focus(), grid) << Name(Focus());

            // Back, as a keyboard sends it (Backtab) and as Tab with Shift: a control outside the
            // grid, from which Tab comes back.
            for (Qt::Key key : {Qt::Key_Backtab, Qt::Key_Tab}) {
                grid->setFocus();
                QTest::keyClick(grid, key, Qt::ControlModifier | Qt::ShiftModifier);
                QWidget* before = Focus();
                ASSERT_TRUE(before && !Inside(grid, before) && d->isAncestorOf(before)) << "Ctrl+Shift+Tab: " << Name(before);
                QTest::keyClick(before, Qt::Key_Tab);
                EXPECT_EQ(Focus(), grid) << Name(Focus());
            }

            // From a cell being edited (the last column with an editor: a check box has none):
            // the typed text stays and the focus leaves.
            int col = Last_Data_Column(grid);
            QWidget* editor = nullptr;
            for (; col >= 1 && !editor; --col) {
                grid->setCurrentCell(1, col);
                grid->edit(grid->model()->index(1, col));
                QApplication::processEvents();
                if (Focus() && grid->isAncestorOf(Focus()))
                    editor = Focus();
            }
            ++col;
            ASSERT_NE(editor, nullptr) << "no column opens an editor";
            const bool text = grid->Cell(col, 2).isEmpty() && editor->inherits("QLineEdit");
            if (text)
                QTest::keyClicks(editor, QStringLiteral("7"));
            QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_TRUE(Focus() && !Inside(grid, Focus()) && d->isAncestorOf(Focus())) << "Ctrl+Tab from the editor: " << Name(Focus());
            EXPECT_FALSE(Editing(grid));
            if (text) {
                EXPECT_EQ(grid->Cell(col, 2), QStringLiteral("7"));
            }
            EXPECT_EQ(grid->currentRow(), 1) << Current(grid);
            EXPECT_EQ(grid->currentColumn(), col) << Current(grid);

        });
}

TEST_F(Grid_Keyboard, TabRunsThroughTheButtonsAsTheyStandOkBeforeCancel)
{
    For_Every_Grid(
        [](TPlexarDialog* d, TPlexarGrid* grid) {
            // The buttons in the order in which they stand: row by row, left to right.
            auto place = [d](const QWidget* w) {
                const QPoint at = w->mapTo(d, QPoint(0, 0));
                return std::pair(at.y(), at.x());
            };
            std::vector<QPushButton*> standing;
            for (QPushButton* b : d->findChildren<QPushButton*>()) {
                if (b->isVisible() && b->isEnabled())
                    standing.push_back(b);
            }
            std::sort(standing.begin(), standing.end(), [&](auto* a, auto* b) { return place(a) < place(b); });
            auto names = [](const std::vector<QPushButton*>& buttons) {
                std::string out;
                for (QPushButton* b : buttons)
                    out += b->objectName().toStdString() + " ";
                return out;
            };
            ASSERT_GE(standing.size(), 2u) << names(standing);
            auto ok = std::find_if(standing.begin(), standing.end(), [](auto* b) { return b->objectName() == QLatin1String("Btn_OK"); });
            ASSERT_NE(ok, standing.end()) << names(standing);
            ASSERT_NE(ok + 1, standing.end()) << names(standing);
            EXPECT_EQ((*(ok + 1))->objectName(), QStringLiteral("Btn_Cancel")) << "OK stands right before Cancel: " << names(standing);

            // Tab from the first of them reaches the others in that order, then the grid.
            standing.front()->setFocus();
            std::vector<QPushButton*> reached = {standing.front()};
            for (int i = 0; i < 100 && Focus() && !Inside(grid, Focus()); ++i) {
                QTest::keyClick(Focus(), Qt::Key_Tab);
                if (auto* b = qobject_cast<QPushButton*>(Focus()))
                    reached.push_back(b);
            }
            EXPECT_EQ(Focus(), grid) << Name(Focus());
            EXPECT_EQ(names(reached), names(standing));
            // The focus chain from OK: Cancel is the next control that Tab stops at.
            QWidget* next = (*ok)->nextInFocusChain();
            while (next && !(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            EXPECT_EQ(next, *(ok + 1)) << Name(next);
        });
}

// The keyboard alone: from a cell, Ctrl+Tab leaves the grid, Tab goes on to OK, and Return
// there presses it (the empty table is valid and saved); Escape in the grid is Cancel.
TEST_F(Grid_Keyboard, FromACellTheKeyboardAloneReachesOkAndReturnPressesIt)
{
    For_Every_Grid(
        [](TPlexarDialog* d, TPlexarGrid* grid) {
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
            std::string walk;
            for (int i = 0; i < 100 && Focus() && Focus()->objectName() != QLatin1String("Btn_OK"); ++i) {
                walk += Name(Focus()) + " ";
                QTest::keyClick(Focus(), Qt::Key_Tab);
            }
            ASSERT_TRUE(Focus() && Focus()->objectName() == QLatin1String("Btn_OK")) << walk;
            QTest::keyClick(Focus(), Qt::Key_Return);
            EXPECT_FALSE(d->isVisible());
        },
        QDialog::Accepted);
    For_Every_Grid(
        [](TPlexarDialog* d, TPlexarGrid* grid) {
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
        });
}

// The focus is in the grid, on its current data cell, and the grid draws its focus frame there:
// the cell looks otherwise with the focus elsewhere.
void Starts_In_The_Grid(TPlexarDialog* d, TPlexarGrid* grid)
{
    QApplication::processEvents();
    ASSERT_EQ(Focus(), grid) << Name(Focus());
    EXPECT_TRUE(Data_Cell_Current(grid)) << Current(grid);
    const QRect cell = grid->visualRect(grid->currentIndex());
    const QImage focused = grid->viewport()->grab(cell).toImage();
    auto* cancel = d->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"));
    ASSERT_NE(cancel, nullptr);
    cancel->setFocus();
    const QImage elsewhere = grid->viewport()->grab(cell).toImage();
    grid->setFocus();
    EXPECT_NE(focused, elsewhere) << "no focus frame on the current cell";
}

// A show after one left by OK from the keyboard, and after one left by Escape with the focus on
// a button, starts as the first show does: in the grid, its focus frame on the current cell, and
// what the user types goes into the cell.
TEST_F(Grid_Keyboard, EveryShowStartsInTheGridAfterOkAndAfterEscape)
{
    int grids = 0;
    For_Every_Grid_Dialog([&](Dialog_Id id) {
        ++grids;
        // The first show, left by OK: Ctrl+Tab out of the grid, Tab on to OK, Return.
        While_Shown(
            id,
            [](TPlexarDialog* d, TPlexarGrid* grid) {
                SCOPED_TRACE("first show");
                Starts_In_The_Grid(d, grid);
                QTest::keyClick(Focus(), Qt::Key_Tab, Qt::ControlModifier);
                for (int i = 0; i < 100 && Focus() && Focus()->objectName() != QLatin1String("Btn_OK"); ++i)
                    QTest::keyClick(Focus(), Qt::Key_Tab);
                ASSERT_TRUE(Focus() && Focus()->objectName() == QLatin1String("Btn_OK")) << Name(Focus());
                QTest::keyClick(Focus(), Qt::Key_Return);
            },
            QDialog::Accepted);
        // Shown again; left by Escape with the focus on a button.
        While_Shown(id, [](TPlexarDialog* d, TPlexarGrid* grid) {
            SCOPED_TRACE("after OK");
            Starts_In_The_Grid(d, grid);
            QTest::keyClick(Focus(), Qt::Key_Tab, Qt::ControlModifier);
            for (int i = 0; i < 100 && Focus() && !qobject_cast<QPushButton*>(Focus()); ++i)
                QTest::keyClick(Focus(), Qt::Key_Tab);
            ASSERT_TRUE(qobject_cast<QPushButton*>(Focus())) << Name(Focus());
            QTest::keyClick(Focus(), Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
        });
        // Shown again: the keys go to the grid. Tab moves on to a text cell, a digit and
        // Return fill it.
        While_Shown(id, [&grids](TPlexarDialog* d, TPlexarGrid* grid) {
            SCOPED_TRACE("after Escape");
            Starts_In_The_Grid(d, grid);
            if (grids <= 2 || d->objectName() == QLatin1String("FConf_Regs_Kalvo"))
                Save_Picture(*d, QStringLiteral("grid_shown_again_") + d->objectName());
            auto text_column = [grid](int c) {
                return !grid->isColumnHidden(c) && qobject_cast<TText_Delegate*>(grid->itemDelegateForColumn(c));
            };
            bool texts = false;
            for (int c = 1; c < grid->columnCount(); ++c)
                texts = texts || text_column(c);
            if (!texts) {
                // A grid of lists (the register map): a key opens the current cell's list.
                QTest::keyClick(Focus(), '1');
                EXPECT_TRUE(Editing(grid) && Inside(grid, Focus())) << Name(Focus());
                return;
            }
            for (int i = 0; i < 2 * grid->columnCount() && !text_column(grid->currentColumn()); ++i)
                QTest::keyClick(Focus(), Qt::Key_Tab);
            ASSERT_TRUE(text_column(grid->currentColumn())) << Current(grid);
            const int row = grid->currentRow() + 1;
            const int col = grid->currentColumn();
            QTest::keyClick(Focus(), '7');
            QTest::keyClick(Focus(), Qt::Key_Return);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents(); // the editor commits queued
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(grid->Cell(col, row), QStringLiteral("7")) << Current(grid);
        });
    });
    EXPECT_EQ(grids, 37); // what the buttons of every variant open, and the Kalvo register map
}

TEST_F(Grid_Keyboard, ScrolledSidewaysAndDownTheNumbersAreThoseOfTheRowsBesideThem)
{
    int pictures = 0;
    int scrolled_down = 0;
    int in_view = 0;
    For_Every_Grid(
        [&pictures, &scrolled_down, &in_view](TPlexarDialog* d, TPlexarGrid* grid) {
            Widen_Last_Column(grid);
            QScrollBar* h = grid->horizontalScrollBar();
            QScrollBar* v = grid->verticalScrollBar();
            // The user went to the last column: the grid scrolls sideways.
            grid->setCurrentCell(0, First_Data_Column(grid));
            QTest::keyClick(grid, Qt::Key_End);
            QApplication::processEvents();
            ASSERT_GT(h->value(), 0);
            QTableView* numbers = Number_View(grid);
            ASSERT_NE(numbers, nullptr);

            // Each row in view has its own number beside it, as the grid shows them unscrolled.
            auto numbers_beside_rows = [&](const char* how) {
                SCOPED_TRACE(how);
                QApplication::processEvents();
                ASSERT_GT(h->value(), 0);
                ASSERT_TRUE(numbers->isVisible());
                int rows = 0;
                for (int y = 1; y < grid->viewport()->height(); y += grid->rowHeight(0) / 2) {
                    const int row = grid->rowAt(y);
                    if (row < 0)
                        continue;
                    const QModelIndex shown = numbers->indexAt(Beside(grid, numbers, y));
                    ASSERT_EQ(shown.row(), row) << "at y " << y;
                    EXPECT_EQ(shown.data().toString(), grid->model()->index(row, 0).data().toString());
                    ++rows;
                }
                EXPECT_GT(rows, 2);
                const QImage scrolled = Number_Strip(grid, grid->columnWidth(0));
                const int was = h->value();
                h->setValue(0);
                const QImage own = Number_Strip(grid, grid->columnWidth(0));
                h->setValue(was);
                QApplication::processEvents();
                EXPECT_TRUE(Same_Numbers(own, scrolled)) << "the numbers differ from the grid's own column";
            };

            // A table of a few rows does not scroll up and down.
            if (v->maximum() == 0)
                return;
            ++scrolled_down;
            const int at_top = v->value();
            Wheel_Down(grid->viewport(), grid->viewport()->rect().center());
            EXPECT_GT(v->value(), at_top);
            numbers_beside_rows("wheel over the cells");
            int was = v->value();
            Wheel_Down(numbers->viewport(), QPoint(numbers->columnWidth(0) / 2, 40));
            EXPECT_GT(v->value(), was);
            numbers_beside_rows("wheel over the numbers");
            // PageDown moves the current cell a page down; the view follows it once it leaves.
            // From a cell that stands whole in view right of the numbers (where a column other
            // than the widened one has room), the view goes down and stays where it is sideways.
            h->setValue(1);
            QApplication::processEvents();
            for (int x = grid->columnWidth(0); x < grid->viewport()->width(); x += 8) {
                const int c = grid->columnAt(x);
                const int left = grid->columnViewportPosition(c);
                if (c >= 1 && c != Last_Data_Column(grid) && left >= grid->columnWidth(0)
                    && left + grid->columnWidth(c) <= grid->viewport()->width()) {
                    grid->setCurrentCell(grid->rowAt(1), c);
                    ++in_view;
                    break;
                }
            }
            was = v->value();
            const int sideways = h->value();
            for (int i = 0; i < 3 && v->value() == was; ++i)
                QTest::keyClick(grid, Qt::Key_PageDown);
            EXPECT_GT(v->value(), was);
            if (grid->currentColumn() != Last_Data_Column(grid)) {
                EXPECT_EQ(h->value(), sideways);
            }
            numbers_beside_rows("PageDown");
            v->setValue(0);
            QApplication::processEvents();
            Click_Below_Handle(v);
            EXPECT_GT(v->value(), 0);
            numbers_beside_rows("the scroll bar");
            if (pictures++ < 3 || d->objectName() == QLatin1String("FConf_Regs_Kalvo") || d->objectName() == QLatin1String("FDefine_NodeGuard"))
                Save_Picture(*d, QStringLiteral("grid_scrolled_") + d->objectName());
        });
    EXPECT_GT(scrolled_down, 30);
    EXPECT_GT(in_view, 20);
}

} // namespace
