#include "editors/common/plexar_grid.h"

#include "forms/plexar_form.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QtMath>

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

// ---- TGrid_Model

namespace {
const QColor Number_Background(0xEC, 0xE9, 0xD8);
}

QVariant TGrid_Model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = index.column();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Cell(col, index.row());
    if (col == 0 && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (col == 0 && role == Qt::BackgroundRole)
        return Number_Background;
    return {};
}

bool TGrid_Model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() == 0)
        return false;
    Set_Cell(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags TGrid_Model::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TGrid_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers_.value(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

void TGrid_Model::Set_Shape(int rows, int data_columns)
{
    beginResetModel();
    rows_n_ = qMax(0, rows);
    cols_n_ = qMax(0, data_columns);
    rows_.clear();
    labels_.clear();
    while (headers_.size() < cols_n_ + 1)
        headers_.append(QString());
    headers_ = headers_.mid(0, cols_n_ + 1);
    endResetModel();
}

void TGrid_Model::Set_Header(int col, const QString& text)
{
    if (col < 0 || col > cols_n_)
        return;
    headers_[col] = text;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

QString TGrid_Model::Cell(int col, int row0) const
{
    if (row0 < 0 || row0 >= rows_n_ || col < 0 || col > cols_n_)
        return QString();
    if (col == 0)
        return labels_.isEmpty() ? QString::number(row0 + 1) : labels_.value(row0);
    return rows_.isEmpty() ? QString() : rows_[row0][col - 1];
}

void TGrid_Model::Materialize()
{
    if (!rows_.isEmpty() || rows_n_ == 0)
        return;
    QStringList empty;
    empty.reserve(cols_n_);
    for (int c = 0; c < cols_n_; ++c)
        empty.append(QString());
    rows_.reserve(rows_n_);
    for (int r = 0; r < rows_n_; ++r)
        rows_.append(empty);
}

void TGrid_Model::Set_Cell(int col, int row0, const QString& text)
{
    if (row0 < 0 || row0 >= rows_n_ || col < 0 || col > cols_n_)
        return;
    if (col == 0) {
        if (labels_.isEmpty()) {
            labels_.reserve(rows_n_);
            for (int r = 0; r < rows_n_; ++r)
                labels_.append(QString::number(r + 1));
        }
        labels_[row0] = text;
    } else {
        if (rows_.isEmpty() && text.isEmpty())
            return;
        Materialize();
        rows_[row0][col - 1] = text;
    }
    const QModelIndex i = index(row0, col);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

Grid_Rows TGrid_Model::Normalized(const Grid_Rows& rows) const
{
    Grid_Rows out = rows.mid(0, rows_n_);
    for (QStringList& cells : out) {
        if (cells.size() > cols_n_)
            cells = cells.mid(0, cols_n_);
        while (cells.size() < cols_n_)
            cells.append(QString());
    }
    QStringList empty;
    for (int c = 0; c < cols_n_; ++c)
        empty.append(QString());
    while (out.size() < rows_n_)
        out.append(empty);
    return out;
}

void TGrid_Model::Clear()
{
    beginResetModel();
    rows_.clear();
    labels_.clear();
    endResetModel();
}

void TGrid_Model::Replace_Rows(const Grid_Rows& rows)
{
    rows_ = Normalized(rows);
    if (rows_n_ > 0 && cols_n_ > 0)
        emit dataChanged(index(0, 1), index(rows_n_ - 1, cols_n_), {Qt::DisplayRole, Qt::EditRole});
}

Grid_Rows TGrid_Model::Rows() const
{
    return rows_.isEmpty() ? Normalized({}) : rows_;
}

// ---- TPlexarGrid

TPlexarGrid::TPlexarGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new TGrid_Model(this))
{
    // The view takes its model at its first showing (Attach): joining a view to a model is
    // most of a grid's cost, and most grids of a session are never shown.
    setObjectName(QStringLiteral("sga"));
    setFont(Plexar_Font());
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QTableView::horizontalHeader()->setHighlightSections(false);
    QTableView::horizontalHeader()->setFont(Plexar_Font());
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // A click on the selected cell is handled here (see click_edit_), not by the view, whose
    // delayed editing would drop the keys typed before it opens the editor.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    click_edit_.setSingleShot(true);
    connect(&click_edit_, &QTimer::timeout, this, [this] {
        if (click_index_.isValid() && click_index_ == currentIndex() && state() != QAbstractItemView::EditingState)
            edit(click_index_);
    });
}

void TPlexarGrid::Attach() const
{
    if (attached_)
        return;
    auto* self = const_cast<TPlexarGrid*>(this);
    self->attached_ = true;
    self->QTableView::setModel(model_);
    self->Apply_Columns();
}

void TPlexarGrid::Apply_Columns()
{
    if (!attached_)
        return;
    for (int c = 0; c < widths_.size(); ++c) {
        QTableView::setColumnHidden(c, hidden_.value(c));
        QTableView::setColumnWidth(c, widths_[c]);
    }
}

bool TPlexarGrid::event(QEvent* e)
{
    // A window polishes every widget below it, the dialogs it owns included: the polish
    // joins the model only when the grid's own window is being shown (its window exists).
    if (e->type() == QEvent::Show || (e->type() == QEvent::Polish && window()->testAttribute(Qt::WA_WState_Created)))
        Attach();
    return QTableView::event(e);
}

bool TPlexarGrid::viewportEvent(QEvent* e)
{
    // A grab of a dialog never shown paints the grid without showing it.
    if (e->type() == QEvent::Paint)
        Attach();
    return QTableView::viewportEvent(e);
}

QAbstractItemModel* TPlexarGrid::model() const
{
    Attach();
    return QTableView::model();
}

QItemSelectionModel* TPlexarGrid::selectionModel() const
{
    Attach();
    return QTableView::selectionModel();
}

QHeaderView* TPlexarGrid::horizontalHeader() const
{
    Attach();
    return QTableView::horizontalHeader();
}

int TPlexarGrid::columnWidth(int column) const
{
    Attach();
    return QTableView::columnWidth(column);
}

void TPlexarGrid::setColumnWidth(int column, int width)
{
    if (column < 0)
        return;
    while (widths_.size() <= column) {
        widths_.append(QTableView::columnWidth(widths_.size()));
        hidden_.append(false);
    }
    widths_[column] = width;
    if (attached_)
        QTableView::setColumnWidth(column, width);
}

bool TPlexarGrid::isColumnHidden(int column) const
{
    Attach();
    return QTableView::isColumnHidden(column);
}

QRect TPlexarGrid::visualRect(const QModelIndex& index) const
{
    Attach();
    return QTableView::visualRect(index);
}

void TPlexarGrid::edit(const QModelIndex& index)
{
    Attach();
    QTableView::edit(index);
}

int TPlexarGrid::Value_Width(const QString& text) const
{
    // An item view cell draws its text inside a margin on each side; the grid line takes the
    // cell's last pixel.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return qCeil(QFontMetricsF(font()).horizontalAdvance(text)) + 2 * margin + (showGrid() ? 1 : 0);
}

int TPlexarGrid::Header_Width(const QString& text) const
{
    if (text.isEmpty())
        return 0;
    const QHeaderView* header = QTableView::horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return qCeil(QFontMetricsF(header->font()).horizontalAdvance(text)) + 2 * margin + 4;
}

int TPlexarGrid::Check_Width() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 4;
}

void TPlexarGrid::Widen_Column(int column, int width)
{
    if (column < 0 || column >= widths_.size())
        return;
    const int current = attached_ ? QTableView::columnWidth(column) : widths_[column];
    if (current >= width)
        return;
    widths_[column] = width;
    if (attached_)
        QTableView::setColumnWidth(column, width);
}

void TPlexarGrid::Configure(const Grid_Table& table, int total_width)
{
    Configure_Columns(table.columns, total_width, &table);
}

void TPlexarGrid::Configure(const QList<Grid_Column>& columns, int total_width)
{
    Configure_Columns(columns, total_width, nullptr);
}

void TPlexarGrid::Configure_Columns(const QList<Grid_Column>& columns, int total_width, const Grid_Table* table)
{
    for (int c = 1; c < model_->columnCount(); ++c)
        setItemDelegateForColumn(c, nullptr);
    qDeleteAll(list_models_);
    list_models_.clear();
    kinds_.clear();
    model_->Set_Shape(model_->rowCount(), columns.size());
    const QFontMetricsF fm(font());
    // What each column must show: its header, its widest value, its widest item.
    const int number_width = qMax(32, qMax(Value_Width(QString::number(model_->rowCount())), Header_Width(model_->Header(0))));
    QList<int> need = {number_width};
    for (int i = 0; i < columns.size(); ++i) {
        const Grid_Column& col = columns[i];
        int value = 0;
        if (col.kind == Cell_Kind::Check)
            value = Check_Width();
        else if (table)
            value = Value_Width(Widest_Text(Accepted_Texts(*table, i + 1, fm), fm));
        int items = 0;
        if (col.kind == Cell_Kind::List && !col.items.isEmpty())
            items = Value_Width(Widest_Text(col.items, fm));
        need.append(qMax(qMax(value, items), Header_Width(model_->Header(i + 1))));
    }
    widths_ = {number_width};
    hidden_ = {false};
    int fixed = number_width;
    int shared = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const Grid_Column& col = columns[i];
        if (col.hidden)
            continue;
        if (col.width > 0)
            fixed += qMax(col.width, need[i + 1]);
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
        hidden_.append(col.hidden);
        const int base = col.width > 0 ? col.width : (shared ? qMax(40, free_width / shared) : 60);
        widths_.append(qMax(base, need[c]));
    }
    Apply_Columns();
}

void TPlexarGrid::Set_Data_Rows(int n)
{
    if (n == model_->rowCount())
        model_->Clear();
    else
        model_->Set_Shape(n, model_->columnCount() - 1);
    Widen_Column(0, Value_Width(QString::number(n)));
}

QString TPlexarGrid::Cell(int col, int row) const
{
    return model_->Cell(col, row - 1);
}

void TPlexarGrid::Set_Cell(int col, int row, const QString& text)
{
    model_->Set_Cell(col, row - 1, text);
}

void TPlexarGrid::Set_Header(int col, const QString& text)
{
    model_->Set_Header(col, text);
    Widen_Column(col, Header_Width(text));
}

QString TPlexarGrid::Header(int col) const
{
    return model_->Header(col);
}

void TPlexarGrid::Set_List_Items(int col, const QStringList& items)
{
    if (col >= 1 && col <= list_models_.size() && list_models_[col - 1]) {
        if (list_models_[col - 1]->stringList() == items)
            return; // the same items (most shows refill a list with what it holds)
        list_models_[col - 1]->setStringList(items);
        Widen_Column(col, Value_Width(Widest_Text(items, QFontMetricsF(font()))));
    }
}

QStringList TPlexarGrid::List_Items(int col) const
{
    if (col >= 1 && col <= list_models_.size() && list_models_[col - 1])
        return list_models_[col - 1]->stringList();
    return {};
}

void TPlexarGrid::Clear_Data()
{
    click_edit_.stop();
    model_->Clear();
}

Grid_Rows TPlexarGrid::Rows() const
{
    return model_->Rows();
}

void TPlexarGrid::Set_Rows(const Grid_Rows& rows)
{
    // Every cell in one step (one change signal); the current cell stays where it is.
    model_->Replace_Rows(rows);
}

int TPlexarGrid::Current_Row() const
{
    const int r = currentRow();
    return r < 0 ? 0 : r + 1;
}

void TPlexarGrid::setCurrentCell(int row, int column)
{
    Attach();
    setCurrentIndex(model_->index(row, column));
}

void TPlexarGrid::Select_Cell(int col, int row)
{
    if (row >= 1 && row <= model_->rowCount() && col >= 0 && col < model_->columnCount())
        setCurrentCell(row - 1, col);
}

void TPlexarGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    pressed_on_current_ = event->button() == Qt::LeftButton && index.isValid() && index == currentIndex()
                          && selectionModel()->isSelected(index);
    click_edit_.stop();
    QTableView::mousePressEvent(event);
}

void TPlexarGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool was_editing = state() == QAbstractItemView::EditingState;
    QTableView::mouseReleaseEvent(event);
    const bool click_on_selected = pressed_on_current_ && event->button() == Qt::LeftButton && index.isValid()
                                   && index == currentIndex();
    pressed_on_current_ = false;
    if (!click_on_selected || was_editing || state() == QAbstractItemView::EditingState)
        return;
    if (!(index.flags() & Qt::ItemIsEditable) || kinds_.value(index.column() - 1) == Cell_Kind::Check)
        return; // a check box reacts to the click itself
    click_index_ = index;
    click_edit_.start(QApplication::doubleClickInterval());
}

void TPlexarGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    click_edit_.stop();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && Double_Click_Hook && Double_Click_Hook(index.row() + 1, index.column())) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void TPlexarGrid::keyPressEvent(QKeyEvent* event)
{
    // A key typed on the clicked cell before its editor opened starts the editing itself, as
    // it does on any selected cell: the key replaces the text.
    click_edit_.stop();
    QTableView::keyPressEvent(event);
}

void TPlexarGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (current != click_index_)
        click_edit_.stop();
    QTableView::currentChanged(current, previous);
}
