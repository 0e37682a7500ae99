#pragma once
// The grid of the table editors: a table view over one model of plain cell texts, whose column
// 0 shows the row numbers and whose data columns are text, list or check-box cells. The rows
// are cleared in one model reset and filled with one change signal, and the row numbers are computed,
// not stored; the rows' storage is made when the first row is loaded or edited, so creating a
// grid costs nothing per row. Every cell is plain text: a list cell holds
// the chosen item's text, a check-box cell "Y" or "N"; a cell the user never touched stays
// empty, and a loaded text that is not among a list's items is shown and kept as it stands.
// The list items of a column live in one shared model (no widget per cell): the drop-down is
// made only while a cell is being edited. Column 0 stays at the grid's left edge whatever the
// sideways scroll: while the grid is scrolled, a view of column 0 alone stands over it.
//
// The current cell is always a data cell: column 0 is never current (the keys skip it, a click on
// a row's number makes that row current in the current column without moving the view). Tab and
// Shift+Tab move between the cells; Ctrl+Tab and Ctrl+Shift+Tab move the focus out of the grid to
// the next or previous control of the dialog.

#include "editors/common/grid_table.h"

#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QAbstractTableModel>
#include <QTableView>
#include <QTimer>
#include <functional>

class QHelpEvent;

// Drop-down over the cell text, its items from the column's shared model.
class TList_Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TList_Delegate(QStringListModel* items, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
private:
    QStringListModel* items_;
};

// Edit field of a text cell: it widens over the cells to its right (within the grid's view)
// so that the text being edited shows whole.
class TText_Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Check box drawn from the cell text ("Y" ticked); a click or Space toggles "Y" / "N".
class TCheck_Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
};

// The cells of a grid: Data_Rows rows of Data_Columns texts after the number column. Rows not
// yet stored read as empty; column 0 reads as the row number unless labels were set.
class TGrid_Model : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_n_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_n_ + 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Set_Shape(int rows, int data_columns); // every cell empty, numbers in column 0
    // A check-box column (col from 1): its cells also read as checked ("Y") or unchecked to a
    // screen reader (Qt::CheckStateRole), and a change of that state writes "Y" or "N".
    void Set_Check_Column(int col, bool check);
    void Set_Header(int col, const QString& text);
    QString Header(int col) const { return headers_.value(col); }
    QString Cell(int col, int row0) const;      // row0 from 0
    void Set_Cell(int col, int row0, const QString& text);
    void Clear();                                // one reset: every data cell empty, numbers back
    void Replace_Rows(const Grid_Rows& rows);    // one change signal over every data cell
    Grid_Rows Rows() const;

private:
    Grid_Rows Normalized(const Grid_Rows& rows) const;
    void Materialize();
    int rows_n_ = 0;
    int cols_n_ = 0;
    Grid_Rows rows_;      // empty until the first row is stored, then rows_n_ rows of cols_n_
    QStringList labels_;  // column 0 texts once set; empty: the row numbers
    QStringList headers_;
    QList<bool> check_columns_; // per column, column 0 = numbers
};

class TPlexarGrid : public QTableView {
    Q_OBJECT
public:
    explicit TPlexarGrid(QWidget* parent = nullptr);

    // Sets the table's columns (column 0 = row numbers, then the data columns), their kinds,
    // items and hidden state. Every shown column is at least as wide as its own width, its
    // header and the widest value that it must show: the widest its rules accept (a free text
    // column an ordinary free text, Ordinary_Free_Text), its widest list item, for column 0 the
    // last row number. The columns of width 0 share what total_width leaves; when the columns
    // are wider than the grid, it scrolls sideways (a longer text shows whole in the cell's
    // tooltip and editor).
    void Configure(const Grid_Table& table, int total_width);
    // The same for columns without rules: each as wide as its width, header and list items.
    void Configure(const QList<Grid_Column>& columns, int total_width);
    void Set_Data_Rows(int n);      // data rows 1..n, all empty
    int Data_Rows() const { return model_->rowCount(); }
    int Data_Columns() const { return model_->columnCount() - 1; }

    // Cell text by grid coordinates: col 0 = row number, rows 1..N (row 0 = header).
    QString Cell(int col, int row) const;
    void Set_Cell(int col, int row, const QString& text);
    void Set_Header(int col, const QString& text);
    QString Header(int col) const;

    // Replaces a list column's items (shared by every cell of the column).
    void Set_List_Items(int col, const QStringList& items);
    QStringList List_Items(int col) const;

    // Every data cell empty, column 0 numbered.
    void Clear_Data();
    // Data cells as rows (data columns only) and back.
    Grid_Rows Rows() const;
    void Set_Rows(const Grid_Rows& rows);

    // Row of the selected cell (1..N), 0 when nothing is selected.
    int Current_Row() const;
    // Column 0 makes the row current in the current data column (the first shown one when no
    // cell is current).
    void Select_Cell(int col, int row);
    // What a click on a row's number does: the row (1..N) current in the current data column,
    // the view staying where it stands.
    void Choose_Row(int row);
    // The view at the grid's start (left edge, top), the first data cell of row 1 current:
    // where every show of a table begins.
    void Start_View();

    // The grid's width that shows every shown column without scrolling sideways (its frame and
    // vertical scroll bar included).
    int Fitting_Width() const;

    // Model coordinates (row from 0, column 0 = numbers), as a table widget names them.
    int rowCount() const { return model_->rowCount(); }
    int columnCount() const { return model_->columnCount(); }
    int currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
    int currentColumn() const { return currentIndex().isValid() ? currentIndex().column() : -1; }
    // Column 0 as in Select_Cell.
    void setCurrentCell(int row, int column);

    // The view's own state that needs its model joins the model first (see Attach).
    QAbstractItemModel* model() const;
    QItemSelectionModel* selectionModel() const;
    QHeaderView* horizontalHeader() const;
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    bool isColumnHidden(int column) const;
    QRect visualRect(const QModelIndex& index) const override;
    void edit(const QModelIndex& index);
    // Brings the cell into view; a data cell is not left under column 0.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Double click on a cell (grid coordinates); return true to take the click (no editing).
    std::function<bool(int row, int col)> Double_Click_Hook;

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;

private:
    // Joins the view to the model and applies the column widths and hidden columns.
    void Attach() const;
    void Apply_Columns();
    void Configure_Columns(const QList<Grid_Column>& columns, int total_width, const Grid_Table* table);
    // Widths that show a cell text, a header text whole (margins and grid line included).
    int Value_Width(const QString& text) const;
    int Header_Width(const QString& text) const;
    int Check_Width() const;
    // The grid's frame and vertical scroll bar, beside its columns.
    int Chrome_Width() const;
    // Widens a column to width when it is narrower (the user's wider sizes stay).
    void Widen_Column(int column, int width);
    // Puts the view of column 0 over the grid's left edge while the grid is scrolled sideways
    // (made at the first such scroll), and takes it away at the left edge.
    void Place_Numbers();
    // The whole text of a cell that its column cuts, as a tooltip.
    bool Show_Cut_Text(QHelpEvent* event);
    // The data column that a row of its own takes as current: column, or when that is no shown
    // data column the current one, or the first shown; -1 when no data column is shown.
    int Data_Column_For(int column) const;
    // Moves the focus to the next (or previous) control of the window outside the grid.
    void Leave(bool forward);

    TGrid_Model* model_ = nullptr;
    bool attached_ = false;
    QList<int> widths_;  // per column, column 0 = numbers
    QList<bool> hidden_;
    QList<QStringListModel*> list_models_; // per data column (nullptr for other kinds)
    QList<Cell_Kind> kinds_;
    QTableView* numbers_ = nullptr; // column 0 while scrolled sideways
    // A click on the selected cell opens its editor after the double-click interval (a double
    // click may still come); a key typed meanwhile opens it at once with that key.
    QTimer click_edit_;
    QPersistentModelIndex click_index_;
    bool pressed_on_current_ = false;
    bool pressed_on_number_ = false; // the press chose a row by its number: no drag selection
};
