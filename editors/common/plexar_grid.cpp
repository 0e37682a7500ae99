/*
 * The editing grid behind the table editors: a QTableView over TGrid_Model, where view column 0
 * holds the row numbers and columns 1.. hold the data cells as plain texts. Each data column gets
 * a delegate by its kind: a combo box over a shared item list, a drawn check box that toggles
 * between "Y" and "N", or a line edit that widens to its text. The model keeps no cell storage
 * until a non-empty text is written, and the view joins the model only at its first show, paint or
 * accessor call (Attach), keeping column widths and hidden flags in widths_ and hidden_ until
 * then. While the grid is scrolled sideways, a second view that shares the model and the selection
 * model stands over column 0. A click on the already selected cell opens its editor after the
 * double-click interval, and Ctrl+Tab leaves the grid.
 */
#include "editors/common/plexar_grid.h"

#include "forms/plexar_form.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QtMath>

#include <utility>

// The items model is not the delegate's: Configure_Columns parents it to the grid, and
// Set_List_Items refills it, so every combo opened later shows the current items.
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
    // The flag lives on the editor, not the delegate, because one const delegate serves every cell
    // of the column and each edit gets a fresh combo.
    combo->setProperty("chosen", false);
    // The cell changes only when the user picks an item.
    connect(combo, &QComboBox::activated, combo, [combo](int) { combo->setProperty("chosen", true); });
    return combo;
}

void TList_Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // indexOf gives -1 for an empty cell or a text missing from the list, so the combo opens with
    // no item shown; for example "Foo" against items ["A","B"] shows a blank combo.
    const int i = items_->stringList().indexOf(index.data(Qt::EditRole).toString());
    combo->setCurrentIndex(i);
}

void TList_Delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // currentIndex() < 0 also holds for a combo whose list is empty, so such a column never writes
    // anything.
    if (!combo->property("chosen").toBool() || combo->currentIndex() < 0)
        return; // untouched: an empty cell stays empty, a text not in the list stays as it is
    model->setData(index, combo->currentText(), Qt::EditRole);
}

namespace {

// Places a text cell's edit field: the cell, widened to the whole text, within the view and
// not under the number column while that stands over the grid's left edge.
void Fit_Text_Editor(QLineEdit* line)
{
    // The line edit's parent is the view's viewport, whose parent is the grid; "cell" is set by
    // TText_Delegate::updateEditorGeometry, so before that first placement the rectangle is
    // invalid and nothing moves.
    QWidget* area = line->parentWidget();
    const QRect cell = line->property("cell").toRect();
    if (!area || !cell.isValid())
        return;
    int left_bound = 0;
    // The number overlay stands only while the horizontal scroll bar is off zero (see
    // Place_Numbers), so only then is column 0's width kept clear.
    if (auto* view = qobject_cast<QTableView*>(area->parentWidget()); view && view->horizontalScrollBar()->value() > 0)
        left_bound = view->columnWidth(0);
    const QMargins text = line->textMargins();
    const QMargins contents = line->contentsMargins();
    const int frame = line->hasFrame() ? 2 * line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line) : 0;
    // The field's own margins of 2 pixels on each side, and room for the cursor.
    const int need = qCeil(QFontMetricsF(line->font()).horizontalAdvance(line->text())) + text.left() + text.right()
                     + contents.left() + contents.right() + frame + 2 * 2 + 4;
    // The room is never less than the cell itself, even in a viewport narrower than the cell.
    const int room = qMax(cell.width(), area->width() - left_bound);
    // Example: a cell 80 wide, a text needing 150, a viewport 400 wide and a number column of 40
    // give room 360 and a field 150 wide.
    const int width = qMin(qMax(cell.width(), need), room);
    // The field slides left so its right end stays inside the viewport, but not over the number
    // column unless the cell already starts there; with the numbers above and the cell at x 300,
    // the field starts at max(min(300, 250), 40) = 250.
    const int left = qMax(qMin(cell.left(), area->width() - width), qMin(left_bound, cell.left()));
    // Constraints left by the field's own sizing would otherwise clamp the geometry set next.
    line->setMinimumWidth(0);
    line->setMaximumWidth(QWIDGETSIZE_MAX);
    line->setGeometry(left, cell.top(), width, cell.height());
}

} // namespace

QWidget* TText_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Each typed character refits the field, so it grows with its text.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Queued: the field's own sizing to the text runs first.
        connect(line, &QLineEdit::textChanged, line, [line] { Fit_Text_Editor(line); }, Qt::QueuedConnection);
    }
    return editor;
}

void TText_Delegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    // Cleared before the base places the editor, so the base sets the plain cell rectangle.
    if (line) {
        line->setMinimumWidth(0);
        line->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (!line)
        return;
    // The cell rectangle is kept apart from the widened field, so each later refit starts from the
    // cell and not from the last width.
    line->setProperty("cell", line->geometry());
    Fit_Text_Editor(line);
}

void TCheck_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    // The background, selection and focus are drawn by the style with the text removed, so "Y" and
    // "N" never show as letters.
    initStyleOption(&opt, index);
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator; // the box is drawn below
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled;
    // Only the exact text "Y" draws as ticked; "N" and an empty cell both draw cleared.
    box.state |= index.data(Qt::DisplayRole).toString() == QLatin1String("Y") ? QStyle::State_On : QStyle::State_Off;
    const QSize sz = style->sizeFromContents(QStyle::CT_CheckBox, &box, QSize(), w);
    // The box is kept two pixels below the row height; with an indicator of 20 and rows of 18, the
    // box is 16 pixels square.
    const int side = qMin(qMin(sz.width(), sz.height()), option.rect.height() - 2);
    box.rect = QRect(option.rect.x() + (option.rect.width() - side) / 2, option.rect.y() + (option.rect.height() - side) / 2, side, side);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
}

// A left-button release or the space key toggles; presses are not handled here, so one click
// toggles once.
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
    // Returning false leaves the event to the view, which is how other keys and read-only cells
    // behave as usual.
    if (!toggle || !(index.flags() & Qt::ItemIsEditable))
        return false;
    const bool ticked = index.data(Qt::DisplayRole).toString() == QLatin1String("Y");
    // An untouched empty cell is not "Y", so the first toggle writes "Y"; the cell never goes back
    // to empty.
    model->setData(index, ticked ? QStringLiteral("N") : QStringLiteral("Y"), Qt::EditRole);
    return true;
}

// ---- TGrid_Model

namespace {
// The background of the row-number column, also drawn by the overlay, which shares this model.
const QColor Number_Background(0xEC, 0xE9, 0xD8);
}

QVariant TGrid_Model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = index.column();
    // Column 0's display text is the row label from Cell, the number row + 1 until Set_Cell gives
    // it another.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Cell(col, index.row());
    // check_columns_.value gives false past the list's end, so columns never marked are plain
    // text.
    if (role == Qt::CheckStateRole && check_columns_.value(col))
        return Cell(col, index.row()) == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked;
    if (col == 0 && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (col == 0 && role == Qt::BackgroundRole)
        return Number_Background;
    return {};
}

bool TGrid_Model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Column 0 is refused here, so row labels change only through Set_Cell, never from the view.
    if (!index.isValid() || index.column() == 0)
        return false;
    if (role == Qt::CheckStateRole && check_columns_.value(index.column())) {
        // A check state from the view becomes the same "Y" or "N" texts that the check delegate
        // writes.
        Set_Cell(index.column(), index.row(), value.toInt() == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N"));
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    Set_Cell(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags TGrid_Model::flags(const QModelIndex& index) const
{
    // Column 0 is no cell of the table: the view's keys, clicks and drags pass over it as over
    // a disabled cell (TNumber_Delegate draws it as an enabled one).
    if (!index.isValid() || index.column() == 0)
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return check_columns_.value(index.column()) ? flags | Qt::ItemIsUserCheckable : flags;
}

// The list grows with false entries up to col; column 0 never becomes a check column.
void TGrid_Model::Set_Check_Column(int col, bool check)
{
    if (col <= 0)
        return;
    while (check_columns_.size() <= col)
        check_columns_.append(false);
    check_columns_[col] = check;
}

QVariant TGrid_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers_.value(section);
    // Row headers count from 1, though the grid keeps its vertical header hidden and shows column
    // 0 instead.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

// Every cell text and label is dropped; headers stay for columns that remain, new columns get
// empty headers, and the list always holds cols_n_ + 1 entries, column 0 included.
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
    check_columns_ = check_columns_.mid(0, cols_n_ + 1);
    endResetModel();
}

void TGrid_Model::Set_Header(int col, const QString& text)
{
    if (col < 0 || col > cols_n_)
        return;
    headers_[col] = text;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

// row0 is 0-based; out-of-range cells read as empty, and an empty rows_ stands for a grid whose
// cells are all empty.
QString TGrid_Model::Cell(int col, int row0) const
{
    if (row0 < 0 || row0 >= rows_n_ || col < 0 || col > cols_n_)
        return QString();
    if (col == 0)
        return labels_.isEmpty() ? QString::number(row0 + 1) : labels_.value(row0);
    return rows_.isEmpty() ? QString() : rows_[row0][col - 1];
}

// Called only on the first write of a non-empty text: it builds rows_n_ rows of cols_n_ empty
// strings, so rows_[row0][col - 1] is valid from then on.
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
        // The labels are filled with their default numbers first, so setting one label leaves
        // every other row numbered as before.
        if (labels_.isEmpty()) {
            labels_.reserve(rows_n_);
            for (int r = 0; r < rows_n_; ++r)
                labels_.append(QString::number(r + 1));
        }
        labels_[row0] = text;
    } else {
        // Writing an empty text into a grid with no storage changes nothing, so no storage is
        // built and no change is signalled.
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
    // The rows are cut or padded to exactly rows_n_ rows of cols_n_ cells; with 3 rows and 2
    // columns, [["a"]] becomes [["a",""],["",""],["",""]].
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

// The shape and headers stay; only texts and labels go, back to the state in which every cell
// reads empty.
void TGrid_Model::Clear()
{
    beginResetModel();
    rows_.clear();
    labels_.clear();
    endResetModel();
}

// No model reset, so the current cell and selection survive; a single change signal covers the
// data columns, column 0 excluded.
void TGrid_Model::Replace_Rows(const Grid_Rows& rows)
{
    rows_ = Normalized(rows);
    if (rows_n_ > 0 && cols_n_ > 0)
        emit dataChanged(index(0, 1), index(rows_n_ - 1, cols_n_), {Qt::DisplayRole, Qt::EditRole});
}

Grid_Rows TGrid_Model::Rows() const
{
    // The result always has the full shape, even before any cell was written.
    return rows_.isEmpty() ? Normalized({}) : rows_;
}

// ---- TPlexarGrid

namespace {

// The header of the number column's own view: its one section is drawn as the first of the
// grid's sections, as the grid's header draws it.
class TNumber_Header : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        // The single shown section is given the position that the grid's header gives its column
        // 0, so both headers draw it alike.
        option->position = QStyleOptionHeader::Beginning;
    }
};

// The row numbers, drawn as the enabled cells that they look like (the model gives column 0 no
// flags, so the view would draw them disabled).
class TNumber_Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        // A disabled grid keeps its numbers drawn disabled; only an enabled one forces the enabled
        // look over the missing flags.
        if (option.widget && option.widget->isEnabled()) {
            opt.state |= QStyle::State_Enabled;
            opt.palette.setCurrentColorGroup(QPalette::Normal);
        }
        QStyledItemDelegate::paint(painter, opt, index);
    }
};

// The view of column 0 that stands over a grid scrolled sideways: it never takes the focus, the
// wheel over it scrolls the grid, and a click on a number chooses that row in the grid.
class TNumber_View : public QTableView {
public:
    // As a child of the grid, the view is placed over the grid's own column 0 by Place_Numbers.
    TNumber_View(TPlexarGrid* grid)
        : QTableView(grid)
        , grid_(grid)
    {
        setHorizontalHeader(new TNumber_Header(Qt::Horizontal, this));
    }

protected:
    bool viewportEvent(QEvent* e) override
    {
        if (e->type() == QEvent::Wheel) {
            // The grid scrolls, and its vertical scroll bar drives this view, so both move
            // together.
            QApplication::sendEvent(grid_->viewport(), e);
            return true;
        }
        return QTableView::viewportEvent(e);
    }
    void mousePressEvent(QMouseEvent* event) override { Choose(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { Choose(event); }
    // Moves and releases are swallowed, so no drag selection can start in this view.
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

private:
    void Choose(QMouseEvent* event)
    {
        event->accept();
        // This view's rows scroll in step with the grid's, so its row index is the grid's row.
        const int row = rowAt(event->position().toPoint().y());
        if (event->button() != Qt::LeftButton || row < 0)
            return;
        // The overlay takes no focus, so the grid is given it before the row is chosen.
        grid_->setFocus(Qt::MouseFocusReason);
        grid_->Choose_Row(row + 1);
    }
    TPlexarGrid* grid_;
};

} // namespace

TPlexarGrid::TPlexarGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new TGrid_Model(this))
{
    // The view takes its model at its first showing (Attach): joining a view to a model is
    // most of a grid's cost, and most grids of a session are never shown.
    setObjectName(QStringLiteral("sga"));
    setFont(Plexar_Font());
    verticalHeader()->setVisible(false);
    // The same fixed row height is copied to the number overlay, which keeps the two views' rows
    // aligned.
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
    // The overlay reuses this delegate for its column 0 as well.
    setItemDelegateForColumn(0, new TNumber_Delegate(this));
    // By pixels sideways, so that a cell can stand just right of the number column.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Each sideways scroll shows, places or hides the number overlay.
    connect(QTableView::horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Place_Numbers(); });
    click_edit_.setSingleShot(true);
    // The timer edits only if the clicked cell is still current and no editor opened meanwhile,
    // for example through a typed key or a double click.
    connect(&click_edit_, &QTimer::timeout, this, [this] {
        if (click_index_.isValid() && click_index_ == currentIndex() && state() != QAbstractItemView::EditingState)
            edit(click_index_);
    });
}

// Declared const so that const accessors can join the model on demand; attached_ is set before
// setModel, so a call back into Attach during it does nothing, and the widths stored meanwhile are
// then applied.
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
    // widths_ counts view columns with column 0 at index 0; hidden_.value gives false for missing
    // entries.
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
    // Tooltips show only the texts that their column cuts off.
    if (e->type() == QEvent::ToolTip)
        return Show_Cut_Text(static_cast<QHelpEvent*>(e));
    return QTableView::viewportEvent(e);
}

bool TPlexarGrid::Show_Cut_Text(QHelpEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    const QString text = index.isValid() ? model_->Cell(index.column(), index.row()) : QString();
    // Example: a text drawn 120 wide in a column 100 wide shows in full in a tooltip; a text that
    // fits hides any tooltip still shown.
    if (text.isEmpty() || Value_Width(text) <= QTableView::columnWidth(index.column())) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Passing the cell's rectangle makes the tooltip vanish once the mouse leaves that cell.
    QToolTip::showText(event->globalPos(), text, viewport(), visualRect(index));
    return true;
}

void TPlexarGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    Attach();
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || index.column() == 0 || QTableView::isColumnHidden(0))
        return;
    // A data cell that came to stand under the number column moves right of it.
    QScrollBar* bar = QTableView::horizontalScrollBar();
    // Example: a number column 40 wide over a cell starting at 10 in the viewport gives 30, and
    // the scroll bar moves back by 30, so the cell starts right of the numbers.
    const int covered = QTableView::columnWidth(0) - columnViewportPosition(index.column());
    if (bar->value() > 0 && covered > 0)
        bar->setValue(bar->value() - covered);
}

void TPlexarGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // Resizes and header changes come through here, so the overlay follows the grid's size and
    // header height.
    Place_Numbers();
}

void TPlexarGrid::Place_Numbers()
{
    // The overlay is created once, at the first sideways scroll, and only hidden after that.
    const bool scrolled = attached_ && QTableView::horizontalScrollBar()->value() > 0 && !QTableView::isColumnHidden(0);
    if (!scrolled) {
        // At the left edge the grid's own column 0 stands there.
        if (numbers_)
            numbers_->hide();
        return;
    }
    QHeaderView* header = QTableView::horizontalHeader();
    if (!numbers_) {
        numbers_ = new TNumber_View(this);
        numbers_->setObjectName(QStringLiteral("Numbers"));
        numbers_->setFont(font());
        numbers_->setFrameShape(QFrame::NoFrame);
        numbers_->setFocusPolicy(Qt::NoFocus);
        numbers_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        numbers_->setSelectionMode(QAbstractItemView::SingleSelection);
        numbers_->setAutoScroll(false);
        numbers_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        numbers_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        numbers_->setWordWrap(false);
        numbers_->setShowGrid(showGrid());
        numbers_->setGridStyle(gridStyle());
        numbers_->verticalHeader()->setVisible(false);
        numbers_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        numbers_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        numbers_->horizontalHeader()->setFont(header->font());
        numbers_->horizontalHeader()->setHighlightSections(false);
        numbers_->horizontalHeader()->setSectionsClickable(false);
        numbers_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        numbers_->setModel(model_);
        numbers_->setItemDelegateForColumn(0, itemDelegateForColumn(0));
        QItemSelectionModel* own = numbers_->selectionModel();
        // Sharing the grid's selection model makes a row chosen in either view current in both;
        // setSelectionModel does not delete the replaced one, so it is deleted here.
        numbers_->setSelectionModel(QTableView::selectionModel());
        delete own;
        // Up and down with the grid.
        QScrollBar* rows = numbers_->verticalScrollBar();
        connect(verticalScrollBar(), &QScrollBar::valueChanged, rows, &QScrollBar::setValue);
        // A range change can clamp this bar's value, so the grid's value is set again.
        connect(rows, &QScrollBar::rangeChanged, this, [this] { numbers_->verticalScrollBar()->setValue(verticalScrollBar()->value()); });
    }
    // Repeated on every placement because Configure can change the number of columns.
    for (int c = 1; c < model_->columnCount(); ++c)
        numbers_->setColumnHidden(c, true);
    numbers_->setColumnWidth(0, QTableView::columnWidth(0));
    numbers_->horizontalHeader()->setFixedHeight(header->height());
    const QRect cells = viewport()->geometry();
    // The overlay covers column 0 from the top of the header to the bottom of the cells, at the
    // viewport's left edge.
    numbers_->setGeometry(cells.left(), header->geometry().top(), QTableView::columnWidth(0), cells.bottom() + 1 - header->geometry().top());
    numbers_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    numbers_->show();
}

QAbstractItemModel* TPlexarGrid::model() const
{
    // Each of these accessors joins the model first, so callers going through the grid never see a
    // view without its model; the class's own code calls the QTableView forms to skip that.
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

// The width is stored whether or not the view has its model yet; growing the list fills the
// columns between with their current view widths, not hidden. Setting column 4 in a two-entry list
// adds entries 2 and 3 that way.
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
    // Example: a focus frame margin of 2 makes a margin of 3, so a text drawn 50.2 wide needs 51 +
    // 6 + 1 = 58 pixels with the grid shown.
    return qCeil(QFontMetricsF(font()).horizontalAdvance(text)) + 2 * margin + (showGrid() ? 1 : 0);
}

int TPlexarGrid::Header_Width(const QString& text) const
{
    // An empty header asks for no width, so it never widens its column.
    if (text.isEmpty())
        return 0;
    const QHeaderView* header = QTableView::horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return qCeil(QFontMetricsF(header->font()).horizontalAdvance(text)) + 2 * margin + 4;
}

int TPlexarGrid::Check_Width() const
{
    // The indicator's width and 4 pixels for the cell's margins.
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 4;
}

void TPlexarGrid::Widen_Column(int column, int width)
{
    // Columns not yet configured are ignored.
    if (column < 0 || column >= widths_.size())
        return;
    // Once attached, the view's own width counts, so a column the user has made wider is never
    // narrowed; the column only grows.
    const int current = attached_ ? QTableView::columnWidth(column) : widths_[column];
    if (current >= width)
        return;
    widths_[column] = width;
    if (attached_)
        QTableView::setColumnWidth(column, width);
}

void TPlexarGrid::Configure(const Grid_Table& table, int total_width)
{
    // With a table, each text column's widest value comes from what its rules accept; without one,
    // only headers, list items and check boxes size the columns.
    Configure_Columns(table.columns, total_width, &table);
}

void TPlexarGrid::Configure(const QList<Grid_Column>& columns, int total_width)
{
    Configure_Columns(columns, total_width, nullptr);
}

void TPlexarGrid::Configure_Columns(const QList<Grid_Column>& columns, int total_width, const Grid_Table* table)
{
    // The old delegates are unset before the list models they point at are deleted.
    for (int c = 1; c < model_->columnCount(); ++c)
        setItemDelegateForColumn(c, nullptr);
    qDeleteAll(list_models_);
    list_models_.clear();
    kinds_.clear();
    // The row count stays; every cell text is dropped.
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
        // A column with a fixed width takes the larger of that width and what it must show; hidden
        // columns take no width.
        if (col.width > 0)
            fixed += qMax(col.width, need[i + 1]);
        else
            ++shared;
    }
    // Example: 600 in all, numbers 32 and one fixed column of 100 leave 448 free; three shared
    // columns get max(40, 149) = 149 each, unless they need more.
    const int free_width = qMax(0, total_width - fixed - 20);
    for (int i = 0; i < columns.size(); ++i) {
        const Grid_Column& col = columns[i];
        const int c = i + 1;
        kinds_.append(col.kind);
        model_->Set_Check_Column(c, col.kind == Cell_Kind::Check);
        QStringListModel* model = nullptr;
        if (col.kind == Cell_Kind::List) {
            model = new QStringListModel(col.items, this);
            setItemDelegateForColumn(c, new TList_Delegate(model, this));
        } else if (col.kind == Cell_Kind::Check) {
            setItemDelegateForColumn(c, new TCheck_Delegate(this));
        } else {
            setItemDelegateForColumn(c, new TText_Delegate(this));
        }
        // One entry per data column, null for a non-list column, so Set_List_Items can index by
        // col - 1.
        list_models_.append(model);
        hidden_.append(col.hidden);
        // A hidden zero-width column was not counted among the shared ones; with no shared column
        // it takes 60.
        const int base = col.width > 0 ? col.width : (shared ? qMax(40, free_width / shared) : 60);
        widths_.append(qMax(base, need[c]));
    }
    Apply_Columns();
}

void TPlexarGrid::Set_Data_Rows(int n)
{
    // The same count only clears the texts and labels; another count reshapes the model with the
    // current data columns.
    if (n == model_->rowCount())
        model_->Clear();
    else
        model_->Set_Shape(n, model_->columnCount() - 1);
    // The number column grows when the largest row number needs it.
    Widen_Column(0, Value_Width(QString::number(n)));
}

QString TPlexarGrid::Cell(int col, int row) const
{
    // Rows are 1-based here and 0-based in the model.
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
    // Only list columns hold an items model; any other column, or col 0, is ignored.
    if (col >= 1 && col <= list_models_.size() && list_models_[col - 1]) {
        if (list_models_[col - 1]->stringList() == items)
            return; // the same items (most shows refill a list with what it holds)
        list_models_[col - 1]->setStringList(items);
        // The column grows to its widest new item; it never shrinks to fewer or shorter items.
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
    // A click edit still pending would otherwise open an editor on the emptied grid.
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
    // 0 when no cell is current; rows count from 1 otherwise.
    const int r = currentRow();
    return r < 0 ? 0 : r + 1;
}

// The fallback order is the given column, then the current column, then the first shown data
// column; -1 when no data column is shown.
int TPlexarGrid::Data_Column_For(int column) const
{
    auto shown = [this](int c) { return c >= 1 && c < model_->columnCount() && !QTableView::isColumnHidden(c); };
    if (shown(column))
        return column;
    if (shown(currentColumn()))
        return currentColumn();
    for (int c = 1; c < model_->columnCount(); ++c) {
        if (shown(c))
            return c;
    }
    return -1;
}

void TPlexarGrid::setCurrentCell(int row, int column)
{
    Attach();
    // Column 0 cannot be current, so a row asked for there goes to a data column.
    if (column == 0)
        column = Data_Column_For(column);
    setCurrentIndex(model_->index(row, column));
}

void TPlexarGrid::Select_Cell(int col, int row)
{
    // Rows are 1-based; a row or column outside the grid is ignored.
    if (row >= 1 && row <= model_->rowCount() && col >= 0 && col < model_->columnCount())
        setCurrentCell(row - 1, col);
}

void TPlexarGrid::Choose_Row(int row)
{
    Attach();
    const int col = Data_Column_For(-1);
    if (row < 1 || row > model_->rowCount() || col < 0)
        return;
    click_edit_.stop();
    // The row's cell becomes current where it stands, as after a click on it.
    const bool auto_scroll = hasAutoScroll();
    // Auto scroll is off only for this change and restored after it.
    setAutoScroll(false);
    setCurrentIndex(model_->index(row - 1, col));
    setAutoScroll(auto_scroll);
}

void TPlexarGrid::Start_View()
{
    Select_Cell(1, 1);
    // The bars are reset after the selection, since selecting the first cell can scroll.
    QTableView::horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

int TPlexarGrid::Chrome_Width() const
{
    // Both frame edges and one scroll bar's extent.
    return 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int TPlexarGrid::Fitting_Width() const
{
    int columns = 0;
    for (int c = 0; c < widths_.size(); ++c) {
        // Once attached, the view's widths count, so columns widened by the user are included.
        if (!hidden_.value(c))
            columns += attached_ ? QTableView::columnWidth(c) : widths_[c];
    }
    return columns + Chrome_Width();
}

void TPlexarGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press on a number never reaches the view, so column 0 is never selected and only chooses
    // its row.
    pressed_on_number_ = index.isValid() && index.column() == 0;
    if (pressed_on_number_) {
        pressed_on_current_ = false;
        event->accept();
        if (event->button() == Qt::LeftButton)
            Choose_Row(index.row() + 1);
        return;
    }
    // Remembers whether this press fell on the cell that was already current and selected, which
    // tells a second click from the click that made the cell current.
    pressed_on_current_ = event->button() == Qt::LeftButton && index.isValid() && index == currentIndex()
                          && selectionModel()->isSelected(index);
    // Any new press cancels a click edit still waiting.
    click_edit_.stop();
    QTableView::mousePressEvent(event);
}

void TPlexarGrid::mouseMoveEvent(QMouseEvent* event)
{
    // A drag begun on a number is swallowed until release.
    if (pressed_on_number_ && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void TPlexarGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of a press on a number is consumed, and the flag reset for the next press.
    if (std::exchange(pressed_on_number_, false)) {
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    // Read before the view handles the release: a release that ends an editing must not schedule
    // another.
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
    // Waiting one double-click interval lets a double click stop the timer, so the cell opens
    // once, through the double-click trigger.
    click_edit_.start(QApplication::doubleClickInterval());
}

void TPlexarGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    click_edit_.stop();
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click on a number acts as another press, choosing the row again.
    if (index.isValid() && index.column() == 0) {
        mousePressEvent(event); // a second click on the number
        return;
    }
    // The hook gets the 1-based row and the view column; when it returns true the view does
    // nothing more.
    if (index.isValid() && Double_Click_Hook && Double_Click_Hook(index.row() + 1, index.column())) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

namespace {
// Ctrl+Tab (forward) or Ctrl+Shift+Tab (back): the keys that leave the grid.
bool Is_Leave_Key(const QKeyEvent* event, bool& forward)
{
    if (!(event->modifiers() & Qt::ControlModifier) || (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab))
        return false;
    // Ctrl+Shift+Tab may arrive as Backtab or as Tab with Shift; both go back. forward is set only
    // when the key leaves.
    forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
    return true;
}
} // namespace

void TPlexarGrid::keyPressEvent(QKeyEvent* event)
{
    // A key typed on the clicked cell before its editor opened starts the editing itself, as
    // it does on any selected cell: the key replaces the text.
    click_edit_.stop();
    bool forward = true;
    if (Is_Leave_Key(event, forward)) {
        event->accept();
        Leave(forward);
        return;
    }
    // Other keys go to the view, where any printable key on a selected cell opens its editor.
    QTableView::keyPressEvent(event);
}

bool TPlexarGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    // The cell's editor sees the keys first: Ctrl+Tab there keeps the text and leaves the grid
    // (the delegate would take it as Tab, to the next cell).
    if (QWidget* editor = indexWidget(index))
        editor->installEventFilter(this);
    return true;
}

// Only key presses in widgets under the grid, viewport aside, are handled; everything else goes to
// the view's own filtering.
bool TPlexarGrid::eventFilter(QObject* watched, QEvent* event)
{
    bool forward = true;
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && event->type() == QEvent::KeyPress && editor != viewport() && isAncestorOf(editor)
        && Is_Leave_Key(static_cast<QKeyEvent*>(event), forward)) {
        // The text is committed before the editor closes, so what was typed stays.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        Leave(forward);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void TPlexarGrid::Leave(bool forward)
{
    // Walks the focus chain from the grid, skipping its own child widgets (editors, overlay,
    // scroll bars) and those for which Takes_Tab_Focus(top, w) is false; coming back round to the
    // grid stops the walk with the focus unchanged.
    QWidget* top = window();
    for (QWidget* w = forward ? nextInFocusChain() : previousInFocusChain(); w && w != this;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (isAncestorOf(w) || !Takes_Tab_Focus(top, w))
            continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

void TPlexarGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Moving to another cell cancels a pending click edit; becoming current on the clicked cell
    // itself keeps it.
    if (current != click_index_)
        click_edit_.stop();
    QTableView::currentChanged(current, previous);
}
