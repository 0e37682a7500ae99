#pragma once
// The grid of the table editors: a QTableWidget whose column 0 shows the row numbers and whose
// data columns are text, list or check-box cells. Every cell is plain text: a list cell holds
// the chosen item's text, a check-box cell "Y" or "N"; a cell the user never touched stays
// empty, and a loaded text that is not among a list's items is shown and kept as it stands.
// The list items of a column live in one shared model (no widget per cell): the drop-down is
// made only while a cell is being edited.

#include "editors/common/grid_table.h"

#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>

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

// Check box drawn from the cell text ("Y" ticked); a click or Space toggles "Y" / "N".
class TCheck_Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
};

class TPlexarGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TPlexarGrid(QWidget* parent = nullptr);

    // Sets the columns (column 0 = row numbers, then the data columns), their kinds, items,
    // hidden state and widths. total_width is the width the columns share.
    void Configure(const QList<Grid_Column>& columns, int total_width);
    void Set_Data_Rows(int n);      // data rows 1..n
    int Data_Rows() const { return rowCount(); }
    int Data_Columns() const { return columnCount() - 1; }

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
    void Select_Cell(int col, int row);

    // Double click on a cell (grid coordinates); return true to take the click (no editing).
    std::function<bool(int row, int col)> Double_Click_Hook;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QList<QStringListModel*> list_models_; // per data column (nullptr for other kinds)
    QList<Cell_Kind> kinds_;
    QTableWidgetItem* Item(int col, int row, bool create);
};
