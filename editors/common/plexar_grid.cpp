#include "editors/common/plexar_grid.h"

#include "shell/widgets/plexar_form.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

TList_Delegate::TList_Delegate(QStringListModel* items, QObject* parent)
    : QStyledItemDelegate(parent)
    , items_(items)
{
}

QWidget* TList_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    combo->setModel(items_);
    combo->setMaxVisibleItems(16);
    combo->setProperty("chosen", false);
    // The cell changes only when the user picks an item.
    connect(combo, &QComboBox::activated, combo, [combo](int) { combo->setProperty("chosen", true); });
    return combo;
}

void TList_Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    const int i = items_->stringList().indexOf(index.data(Qt::EditRole).toString());
    combo->setCurrentIndex(i);
}

void TList_Delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    if (!combo->property("chosen").toBool() || combo->currentIndex() < 0)
        return; // untouched: an empty cell stays empty, a text not in the list stays as it is
    model->setData(index, combo->currentText(), Qt::EditRole);
}

void TCheck_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled;
    box.state |= index.data(Qt::DisplayRole).toString() == QLatin1String("Y") ? QStyle::State_On : QStyle::State_Off;
    const QSize sz = style->sizeFromContents(QStyle::CT_CheckBox, &box, QSize(), w);
    const int side = qMin(qMin(sz.width(), sz.height()), option.rect.height() - 2);
    box.rect = QRect(option.rect.x() + (option.rect.width() - side) / 2, option.rect.y() + (option.rect.height() - side) / 2, side, side);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
}

bool TCheck_Delegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem&, const QModelIndex& index)
{
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        toggle = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        return true; // a double click must not toggle twice
    } else if (event->type() == QEvent::KeyPress) {
        toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    }
    if (!toggle || !(index.flags() & Qt::ItemIsEditable))
        return false;
    const bool ticked = index.data(Qt::DisplayRole).toString() == QLatin1String("Y");
    model->setData(index, ticked ? QStringLiteral("N") : QStringLiteral("Y"), Qt::EditRole);
    return true;
}

TPlexarGrid::TPlexarGrid(QWidget* parent)
    : QTableWidget(parent)
{
    setObjectName(QStringLiteral("sga"));
    setFont(Plexar_Font());
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFont(Plexar_Font());
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
}

void TPlexarGrid::Configure(const QList<Grid_Column>& columns, int total_width)
{
    for (int c = 1; c < columnCount(); ++c)
        setItemDelegateForColumn(c, nullptr);
    qDeleteAll(list_models_);
    list_models_.clear();
    kinds_.clear();
    setColumnCount(columns.size() + 1);
    const int number_width = 32;
    setColumnWidth(0, number_width);
    int fixed = number_width;
    int shared = 0;
    for (const Grid_Column& col : columns) {
        if (col.hidden)
            continue;
        if (col.width > 0)
            fixed += col.width;
        else
            ++shared;
    }
    const int free_width = qMax(0, total_width - fixed - 20);
    for (int i = 0; i < columns.size(); ++i) {
        const Grid_Column& col = columns[i];
        const int c = i + 1;
        kinds_.append(col.kind);
        QStringListModel* model = nullptr;
        if (col.kind == Cell_Kind::List) {
            model = new QStringListModel(col.items, this);
            setItemDelegateForColumn(c, new TList_Delegate(model, this));
        } else if (col.kind == Cell_Kind::Check) {
            setItemDelegateForColumn(c, new TCheck_Delegate(this));
        }
        list_models_.append(model);
        setColumnHidden(c, col.hidden);
        setColumnWidth(c, col.width > 0 ? col.width : (shared ? qMax(40, free_width / shared) : 60));
    }
    for (int c = 0; c < columnCount(); ++c) {
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem());
    }
}

void TPlexarGrid::Set_Data_Rows(int n)
{
    setRowCount(n);
    Clear_Data();
}

QTableWidgetItem* TPlexarGrid::Item(int col, int row, bool create)
{
    if (row < 1 || row > rowCount() || col < 0 || col >= columnCount())
        return nullptr;
    QTableWidgetItem* it = item(row - 1, col);
    if (!it && create) {
        it = new QTableWidgetItem();
        if (col == 0) {
            it->setFlags(Qt::ItemIsEnabled);
            it->setBackground(QColor(0xEC, 0xE9, 0xD8));
            it->setTextAlignment(Qt::AlignCenter);
        }
        setItem(row - 1, col, it);
    }
    return it;
}

QString TPlexarGrid::Cell(int col, int row) const
{
    if (row < 1 || row > rowCount())
        return QString();
    const QTableWidgetItem* it = item(row - 1, col);
    return it ? it->text() : QString();
}

void TPlexarGrid::Set_Cell(int col, int row, const QString& text)
{
    QTableWidgetItem* it = item(row - 1, col);
    if (!it && text.isEmpty())
        return;
    it = Item(col, row, true);
    if (it)
        it->setText(text);
}

void TPlexarGrid::Set_Header(int col, const QString& text)
{
    if (QTableWidgetItem* h = horizontalHeaderItem(col))
        h->setText(text);
}

QString TPlexarGrid::Header(int col) const
{
    const QTableWidgetItem* h = horizontalHeaderItem(col);
    return h ? h->text() : QString();
}

void TPlexarGrid::Set_List_Items(int col, const QStringList& items)
{
    if (col >= 1 && col <= list_models_.size() && list_models_[col - 1])
        list_models_[col - 1]->setStringList(items);
}

QStringList TPlexarGrid::List_Items(int col) const
{
    if (col >= 1 && col <= list_models_.size() && list_models_[col - 1])
        return list_models_[col - 1]->stringList();
    return {};
}

void TPlexarGrid::Clear_Data()
{
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    clearContents();
    for (int r = 1; r <= rowCount(); ++r)
        Item(0, r, true)->setText(QString::number(r));
    setUpdatesEnabled(updates);
}

Grid_Rows TPlexarGrid::Rows() const
{
    Grid_Rows rows;
    rows.reserve(rowCount());
    for (int r = 1; r <= rowCount(); ++r) {
        QStringList cells;
        cells.reserve(columnCount() - 1);
        for (int c = 1; c < columnCount(); ++c)
            cells.append(Cell(c, r));
        rows.append(cells);
    }
    return rows;
}

void TPlexarGrid::Set_Rows(const Grid_Rows& rows)
{
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    const bool blocked = blockSignals(true);
    for (int r = 1; r <= rowCount(); ++r) {
        const QStringList cells = rows.value(r - 1);
        for (int c = 1; c < columnCount(); ++c)
            Set_Cell(c, r, cells.value(c - 1));
    }
    blockSignals(blocked);
    setUpdatesEnabled(updates);
}

int TPlexarGrid::Current_Row() const
{
    const int r = currentRow();
    return r < 0 ? 0 : r + 1;
}

void TPlexarGrid::Select_Cell(int col, int row)
{
    if (row >= 1 && row <= rowCount() && col >= 0 && col < columnCount())
        setCurrentCell(row - 1, col);
}

void TPlexarGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && Double_Click_Hook && Double_Click_Hook(index.row() + 1, index.column())) {
        event->accept();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}
