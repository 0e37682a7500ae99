/*
 * Implements the shared frame/entry list dialog. Build_Controls creates the two lists and the
 * seven buttons and routes the five entry buttons through Btn_Click to the configuration's virtual
 * hooks. FormShow reads both files through Load_Lists, records whether the frame table or the
 * entries file could not be fully read, then rebuilds in a fixed order: frames, entries, panel,
 * byte lists. Btn_OKClick refuses to save while those records stand, asks before replacing an
 * unread file, and only then calls Save_Lists. The Updating flag keeps selection signals from
 * re-entering the refresh handlers while a list is rebuilt.
 */
#include "editors/common/frame_list_editor.h"

#include "forms/accessible_names.h"
#include "forms/message_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QPainter>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>

// Draws an item's text with tab stops at given distances from its left edge.
class Tab_Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Tab positions in pixels, measured from the text's left edge after Text_Margin; while empty,
    // Qt's default tab stops apply.
    QList<qreal> Stops;

    // The style draws the background, focus and selection with the text cleared, and the saved
    // text is then drawn here, so the tab array takes effect; the pen uses the highlighted-text
    // colour when the item is selected and the disabled colour group when it is not enabled.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        QRectF r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        // The same Text_Margin is counted in sizeHint, so the measured width matches what paint
        // draws.
        r.adjust(Text_Margin, 0, 0, 0);
        QTextOption to(Qt::AlignLeft | Qt::AlignVCenter);
        to.setWrapMode(QTextOption::NoWrap);
        if (!Stops.isEmpty())
            to.setTabArray(Stops);
        painter->save();
        painter->setFont(opt.font);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                          selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(r, text, to);
        painter->restore();
    }

    // Only the width changes: the height stays the base hint. For example, a natural text width of
    // 120.4 gives 120 + 4*2 + 6 = 134 pixels.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (Stops.isEmpty())
            return size;
        // Width of the text laid out with these stops, not with the default ones.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QTextOption to;
        to.setWrapMode(QTextOption::NoWrap);
        to.setTabArray(Stops);
        QTextLayout layout(opt.text, opt.font);
        layout.setTextOption(to);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        qreal width = 0;
        if (line.isValid()) {
            // A huge line width keeps the single line from breaking, so naturalTextWidth covers
            // the whole text.
            line.setLineWidth(1e6);
            width = line.naturalTextWidth();
        }
        layout.endLayout();
        size.setWidth(static_cast<int>(width) + 4 * Text_Margin + 6);
        return size;
    }

    static constexpr int Text_Margin = 2;
};

// Names holds only pointers, so the strings must outlive the dialog up to Build_Controls; no
// control is built here.
TFrame_List_Editor::TFrame_List_Editor(const Entry_List_Names& names, QWidget* parent)
    : TPlexarDialog(parent)
    , Names(names)
{
}

void TFrame_List_Editor::Build_Controls()
{
    L_J1939_Frame_Desc1 = Make_Label(this, QStringLiteral("L_J1939_Frame_Desc1"), 0, 0);
    L_J1939_Frame_Desc2 = Make_Label(this, QStringLiteral("L_J1939_Frame_Desc2"), 0, 0);
    L_List_Desc1 = Make_Label(this, QLatin1String(Names.desc1), 0, 0);
    L_List_Desc2 = Make_Label(this, QLatin1String(Names.desc2), 0, 0);

    LB_J1939_Frames = new QListWidget(this);
    LB_J1939_Frames->setObjectName(QStringLiteral("LB_J1939_Frames"));
    LB_Entries = new QListWidget(this);
    LB_Entries->setObjectName(QLatin1String(Names.list));
    for (QListWidget* lb : {LB_J1939_Frames, LB_Entries}) {
        lb->setSelectionMode(QAbstractItemView::SingleSelection);
        lb->setUniformItemSizes(true);
    }

    // Without autoDefault, a focused button does not become the dialog's default, so Enter in a
    // panel field does not press it.
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    Btn_Create = button("Btn_Create");
    Btn_Modify = button("Btn_Modify");
    Btn_Delete = button("Btn_Delete");
    Btn_Copy = button("Btn_Copy");
    Btn_Paste = button("Btn_Paste");
    Btn_OK = button("Btn_OK");
    Btn_Cancel = button("Btn_Cancel");
    // Each entry button passes its own pointer, which Btn_Click compares to pick the action.
    for (QPushButton* b : {Btn_Create, Btn_Modify, Btn_Delete, Btn_Copy, Btn_Paste})
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
    connect(Btn_OK, &QPushButton::clicked, this, &TFrame_List_Editor::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { reject(); });

    // Selection changes by mouse or keyboard, and a click on the selected line, refresh alike.
    connect(LB_J1939_Frames, &QListWidget::itemSelectionChanged, this, [this] {
        // clear() and setCurrentRow(-1) inside the rebuilds emit this signal; without the guard,
        // rebuilding the frame list would call LB_J1939_FramesClick, which rebuilds the entry list
        // in the middle of the frame rebuild.
        if (!Updating)
            LB_J1939_FramesClick();
    });
    // A click that also changes the selection runs the refresh twice, once per signal; each
    // refresh recomputes the same state.
    connect(LB_J1939_Frames, &QListWidget::itemClicked, this, [this] { LB_J1939_FramesClick(); });
    connect(LB_Entries, &QListWidget::itemSelectionChanged, this, [this] {
        if (!Updating)
            LB_EntriesClick();
    });
    connect(LB_Entries, &QListWidget::itemClicked, this, [this] { LB_EntriesClick(); });

    // The labels above the lists name them to a screen reader.
    Name_By_Label(L_J1939_Frame_Desc1, LB_J1939_Frames);
    Name_By_Label(L_List_Desc1, LB_Entries, L_List_Desc2);

    // One model for every byte list, so one setStringList in Aggiorna_Lista_Byte refills them all.
    Byte_Model = new QStringListModel(this);
    // Parented to the frame list, so it is deleted with the list; Set_Frame_Header fills its
    // Stops.
    Frame_Delegate = new Tab_Delegate(LB_J1939_Frames);
    LB_J1939_Frames->setItemDelegate(Frame_Delegate);
}

// Example: for "ID PGN Len", stops fall at the widths of "ID " and "ID PGN ", so the second and
// third tab-separated fields start under "PGN" and "Len".
void TFrame_List_Editor::Set_Frame_Header(const QString& text)
{
    Ensure_Built();
    L_J1939_Frame_Desc2->setText(text);
    L_J1939_Frame_Desc2->adjustSize();
    // A stop under the start of every word after the first.
    const QFontMetricsF fm(LB_J1939_Frames->font());
    QList<qreal> stops;
    // Starting at 1 leaves the first word without a stop; a run of spaces still gives one stop, at
    // the next word's start.
    for (int i = 1; i < text.size(); ++i) {
        if (text[i] != QLatin1Char(' ') && text[i - 1] == QLatin1Char(' '))
            stops.append(fm.horizontalAdvance(text.left(i)));
    }
    Frame_Delegate->Stops = stops;
    // Repaints the visible lines with the new stops.
    LB_J1939_Frames->viewport()->update();
}

namespace {
// The byte lists' popups hold many items of one height. A combo box makes its popup when it is
// first asked for its view, so the setting waits for the list's first showing (its polish while
// its own window exists: a shown window also polishes the dialogs it owns).
class TUniform_Popup : public QObject {
public:
    // Parented to the combo box, so it is deleted with it even if the event never comes.
    explicit TUniform_Popup(QComboBox* list)
        : QObject(list)
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* list = static_cast<QComboBox*>(watched);
        if (event->type() == QEvent::Show || (event->type() == QEvent::Polish && list->window()->testAttribute(Qt::WA_WState_Created))) {
            list->removeEventFilter(this);
            if (auto* view = qobject_cast<QListView*>(list->view()))
                view->setUniformItemSizes(true);
            // One-shot: the filter is removed, and the object is freed later because this call is
            // still running inside it.
            deleteLater();
        }
        // Returning false lets the combo box handle the show or polish itself.
        return false;
    }
};
} // namespace

// A byte list also counts as a choice list, so Choice_Missing checks it too.
void TFrame_List_Editor::Add_Byte_List(QComboBox* list)
{
    list->setModel(Byte_Model);
    new TUniform_Popup(list);
    Byte_Lists.append(list);
    Add_Choice_List(list);
}

void TFrame_List_Editor::Add_Choice_List(QComboBox* list)
{
    // A non-editable list can only hold one of its items or no choice (-1), which Choice_Missing
    // tests.
    list->setEditable(false);
    Choice_Lists.append(list);
}

bool TFrame_List_Editor::Choice_Missing() const
{
    for (const QComboBox* list : Choice_Lists) {
        if (list->currentIndex() < 0)
            return true;
    }
    return false;
}

namespace {
// The current row can exist without being selected (a deselected item keeps focus), so both must
// hold for a row to count.
int Selected_Row(const QListWidget* lb)
{
    const int row = lb->currentRow();
    if (row < 0)
        return -1;
    const QListWidgetItem* item = lb->item(row);
    return item && item->isSelected() ? row : -1;
}
} // namespace

int TFrame_List_Editor::Selected_Frame() const
{
    // Nothing is selected before the lists exist.
    if (!Is_Built())
        return -1;
    const int k = Selected_Row(LB_J1939_Frames);
    // A row outside the data's frame count counts as no selection.
    return k >= 0 && k < Frame_Count() ? k : -1;
}

int TFrame_List_Editor::Selected_Entry() const
{
    const int k = Selected_Frame();
    if (k < 0)
        return -1;
    const int i = Selected_Row(LB_Entries);
    return i >= 0 && i < Entry_Count(k) ? i : -1;
}

// Only the frame list is rebuilt: the entry list, panel and byte lists stay as they were until
// their own refreshes run, as FormShow does next.
void TFrame_List_Editor::Aggiorna_Lista_Frame()
{
    Ensure_Built();
    Updating = true;
    LB_J1939_Frames->clear();
    for (int k = 0; k < Frame_Count(); ++k)
        LB_J1939_Frames->addItem(Frame_Text(k));
    LB_J1939_Frames->setCurrentRow(-1);
    Updating = false;
}

// With no frame selected the entry list stays empty.
void TFrame_List_Editor::Aggiorna_Lista_Entries()
{
    Ensure_Built();
    Updating = true;
    LB_Entries->clear();
    const int k = Selected_Frame();
    if (k >= 0) {
        for (int i = 0; i < Entry_Count(k); ++i)
            LB_Entries->addItem(Entry_Text(k, i));
    }
    LB_Entries->setCurrentRow(-1);
    Updating = false;
}

void TFrame_List_Editor::Aggiorna_Green_Fields()
{
    Ensure_Built();
    const int k = Selected_Frame();
    const int i = Selected_Entry();
    if (k >= 0 && i >= 0)
        Show_Entry(k, i);
    else
        Clear_Panel();
}

// Example: a frame with 8 bytes gives "None", "Byte 1" … "Byte 8", so index n names byte n; with
// no frame only "None" remains.
void TFrame_List_Editor::Aggiorna_Lista_Byte()
{
    Ensure_Built();
    const int k = Selected_Frame();
    const int count = k >= 0 ? Frame_Byte_Count(k) : 0;
    QStringList items;
    items.reserve(count + 1);
    items.append(None_Text());
    const QString byte = Byte_Text();
    for (int n = 1; n <= count; ++n)
        items.append(byte + QString::number(n));
    Byte_Model->setStringList(items);
    for (QComboBox* list : Byte_Lists)
        list->setCurrentIndex(0);
    After_Byte_Refill();
}

// The entry list is rebuilt first, leaving no entry selected, so the panel is cleared; then the
// byte lists take the new frame's byte count.
void TFrame_List_Editor::LB_J1939_FramesClick()
{
    Ensure_Built();
    Aggiorna_Lista_Entries();
    Aggiorna_Green_Fields();
    Aggiorna_Lista_Byte();
    After_Frame_Click();
}

void TFrame_List_Editor::LB_EntriesClick()
{
    Ensure_Built();
    Aggiorna_Green_Fields();
    After_Entry_Click();
}

QString TFrame_List_Editor::Unreadable_Frame_Table_Text(const QString& path, const QString& error, const QString& entry_path)
{
    return QStringLiteral("The J1939 frame table cannot be read:\n%1\n%2\n\n"
                          "Nothing can be saved here until the frame table is mended, so that the file "
                          "\"%3\" is not replaced by one without its entries.")
        .arg(path, error, entry_path);
}

QString TFrame_List_Editor::Refused_Entries_Save_Text(const QString& path)
{
    return QStringLiteral("Not saved: the file \"%1\" has more rows than can be read, and saving now would "
                          "replace it by one without them. Press Cancel and keep the file as it is.")
        .arg(QFileInfo(path).fileName());
}

QString TFrame_List_Editor::Refused_Save_Text()
{
    return QStringLiteral("Not saved: the J1939 frame table could not be read, and saving now would "
                          "replace the saved file by one without entries. Press Cancel, mend the frame table "
                          "and open this window again.");
}

QString TFrame_List_Editor::No_Choice_Text()
{
    return QStringLiteral("Error!! The selected J1939 frame does not offer the chosen byte: choose a byte or None in every list");
}

// Unread starts afresh at each show and takes note of the editor's file before Load_Lists reads
// it.
void TFrame_List_Editor::FormShow()
{
    Ensure_Built();
    if (L_SW_Desc) {
        L_SW_Desc->setText(Desc_Text);
        L_SW_Desc->adjustSize();
    }
    Unread.Clear();
    Unread.Remember(Entries_File());
    const Load_Report r = Load_Lists();
    Frame_Table_Bad = r.frames.unreadable;
    // Set only for an over-long entries file; Btn_OKClick then refuses to save until the next
    // show.
    Entries_Not_Read = r.entries.too_many_rows ? r.entry_file : QString();
    Entry_File = r.entry_file;
    QString entries_text;
    // Only the first matching note is kept: too many rows, then unreadable, then entries with no
    // frames to show them, then unshown data. The last two are skipped while the frame table is
    // unreadable.
    if (r.entries.too_many_rows)
        entries_text = Unloaded_Rows_Text(r.entries.error);
    else if (r.entries.unreadable)
        entries_text = Unread.Note(r.entry_file, r.entries.error);
    else if (!r.frames.unreadable && Frame_Count() == 0 && r.entries.rows > 0)
        entries_text = Unread.Note_Unshown_Entries(r.entry_file, r.entries.rows, r.frame_file,
                                                   r.frames.exists ? Frames_Lacking::Empty : Frames_Lacking::Missing);
    else if (!r.frames.unreadable && r.entries.unshown.Any())
        entries_text = Unread.Note_Unshown_Data(r.entry_file, r.entries.unshown, Row_Noun::Entries, r.frame_file);
    Aggiorna_Lista_Frame();
    Aggiorna_Lista_Entries();
    Aggiorna_Green_Fields();
    Aggiorna_Lista_Byte();
    // At most one box; the frame table's error wins over the entries note.
    if (r.frames.unreadable)
        Error_Box(this, Unreadable_Frame_Table_Text(r.frame_file, r.frames.error, r.entry_file));
    else if (!entries_text.isEmpty())
        Error_Box(this, entries_text);
}

// Entry -1 asks the hooks for a new entry appended to the frame; with no frame selected nothing
// happens.
void TFrame_List_Editor::Create_Entry()
{
    const int k = Selected_Frame();
    if (k < 0)
        return;
    Check_And_Store(k, -1);
}

void TFrame_List_Editor::Modify_Entry()
{
    const int k = Selected_Frame();
    const int i = Selected_Entry();
    if (k < 0 || i < 0)
        return;
    Check_And_Store(k, i);
}

// The configuration's check runs before the missing-choice test, so its message is shown first;
// nothing is stored unless both pass, and the rebuilt list is left with no selection.
void TFrame_List_Editor::Check_And_Store(int k, int i)
{
    const QString error = Check_Panel(k, i);
    if (!error.isEmpty()) {
        Error_Box(this, error);
        return;
    }
    if (Choice_Missing()) {
        Error_Box(this, No_Choice_Text());
        return;
    }
    Store_Panel(k, i);
    Aggiorna_Lista_Entries();
}

// The button is read through the member pointer only after Ensure_Built, since it is null before;
// for example, Press(&TFrame_List_Editor::Btn_Create) acts like a click on Create.
void TFrame_List_Editor::Press(QPushButton* TFrame_List_Editor::*button)
{
    Ensure_Built();
    Btn_Click(this->*button);
}

// Delete and Copy do nothing without both a frame and an entry; Paste reaches its hook whatever is
// selected.
void TFrame_List_Editor::Btn_Click(QPushButton* sender)
{
    Ensure_Built();
    if (sender == Btn_Create) {
        Create_Entry();
    } else if (sender == Btn_Modify) {
        Modify_Entry();
    } else if (sender == Btn_Delete) {
        const int k = Selected_Frame();
        const int i = Selected_Entry();
        if (k < 0 || i < 0)
            return;
        Remove_Entry(k, i);
        Aggiorna_Lista_Entries();
    } else if (sender == Btn_Copy) {
        const int k = Selected_Frame();
        const int i = Selected_Entry();
        if (k < 0 || i < 0)
            return;
        Copy_Entry(k, i);
    } else if (sender == Btn_Paste) {
        Paste_Buffer();
    }
}

// The refusals come before any question or write: an unreadable frame table, then an over-long
// entries file. Then Unread may ask, and a failed save keeps the dialog open with its reason.
void TFrame_List_Editor::Btn_OKClick()
{
    Ensure_Built();
    if (Frame_Table_Bad) {
        Error_Box(this, Refused_Save_Text());
        return;
    }
    if (!Entries_Not_Read.isEmpty()) {
        Error_Box(this, Refused_Entries_Save_Text(Entries_Not_Read));
        return;
    }
    if (!Unread.May_Replace(this, {Entry_File}))
        return;
    if (const Op_Result saved = Save_Lists(); !saved) {
        Error_Box(this, saved.error);
        return;
    }
    // Only a successful save reaches this point, so Unread records the write before the dialog
    // closes.
    Unread.Written(Entry_File);
    accept();
}
