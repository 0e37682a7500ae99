#include "forms/text_fit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QToolButton>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace {
// The geometry the window gave a control before the fit changed it, and what the fit gave it.
constexpr const char* Given_Property = "text_fit_given";
constexpr const char* Fitted_Property = "text_fit_fitted";

// The dots per inch of the fonts that the windows' places and sizes were made for.
constexpr int Layout_Dpi = 96;
// The room left between a control that grew and what it pushes on.
constexpr int Spacing = 4;
// Below a control that grew in height: the room they had, up to this.
constexpr int Most_Spacing = 6;
// The margin a panel keeps round the controls it grows for: their left margin, up to this.
constexpr int Most_Margin = 16;

// The place and size the window gave w: where the fit last changed them and nothing changed
// them since, what they were before; else what they are.
QRect Given_Geometry(const QWidget* w)
{
    const QRect now = w->isWindow() ? QRect(QPoint(0, 0), w->size()) : w->geometry();
    const QVariant fitted = w->property(Fitted_Property);
    if (!fitted.isValid())
        return now;
    const QRect was = w->property(Given_Property).toRect();
    const QRect fit = fitted.toRect();
    return QRect(fit.topLeft() == now.topLeft() ? was.topLeft() : now.topLeft(), fit.size() == now.size() ? was.size() : now.size());
}

// Resizes w; a fixed width or height stays fixed at the new one, bounds give way to it.
void Set_Extent(QWidget* w, QSize s)
{
    const QSize least = w->minimumSize();
    const QSize most = w->maximumSize();
    QSize new_least(least.width() == most.width() ? s.width() : std::min(least.width(), s.width()),
                    least.height() == most.height() ? s.height() : std::min(least.height(), s.height()));
    QSize new_most(least.width() == most.width() ? s.width() : std::max(most.width(), s.width()),
                   least.height() == most.height() ? s.height() : std::max(most.height(), s.height()));
    if (new_least != least || new_most != most) {
        w->setMinimumSize(QSize(0, 0));
        w->setMaximumSize(new_most);
        w->setMinimumSize(new_least);
    }
    w->resize(s);
}

// Gives w the geometry, remembering the window's own where they differ.
void Apply(QWidget* w, const QRect& given, const QRect& fitted)
{
    if (fitted == given) {
        w->setProperty(Given_Property, QVariant());
        w->setProperty(Fitted_Property, QVariant());
    } else {
        w->setProperty(Given_Property, given);
        w->setProperty(Fitted_Property, fitted);
    }
    if (!w->isWindow() && w->pos() != fitted.topLeft())
        w->move(fitted.topLeft());
    if (w->size() != fitted.size())
        Set_Extent(w, fitted.size());
}

// The width and height of a text on one line or several, its mnemonic marks not shown.
QSize Text_Size(const QWidget* w, const QString& text) { return w->fontMetrics().size(Qt::TextShowMnemonic, text); }

// A button's text as it shows it: without its mnemonic marks ("&&" shows "&").
QString Shown_Text(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// A push button, check box or radio button with the given size, as its style draws it.
template <class Option>
Option Button_Option(const QAbstractButton* b, QSize size)
{
    Option opt;
    opt.initFrom(b);
    opt.rect = QRect(QPoint(0, 0), size);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    return opt;
}

// The size a button needs, given its own, for its text to fit the room its style leaves for it
// (within the frame and margins: the contents).
QSize Button_Need(const QAbstractButton* b, QSize given, QStyle::SubElement contents_element)
{
    const QStyleOptionButton opt = Button_Option<QStyleOptionButton>(b, given);
    const QRect contents = b->style()->subElementRect(contents_element, &opt, b);
    // A one-character text (a sign on a small button) counts by its ink: the blank the font keeps
    // beside the glyph may stand in the margin.
    const QString shown = Shown_Text(b->text());
    QSize text = Text_Size(b, b->text());
    if (!shown.contains(QLatin1Char('\n')))
        text.setWidth(std::max(text.width(), b->fontMetrics().horizontalAdvance(shown)));
    if (shown.size() == 1)
        text.setWidth(std::min(text.width(), b->fontMetrics().tightBoundingRect(shown).width()));
    if (!b->icon().isNull() && contents_element == QStyle::SE_PushButtonContents)
        text.rwidth() += b->iconSize().width() + 4;
    QSize need = given;
    need.rwidth() += std::max(0, text.width() - contents.width());
    // A push button's height is its window's, but for a text of several lines.
    if (contents_element != QStyle::SE_PushButtonContents || b->text().contains(QLatin1Char('\n')))
        need.rheight() += std::max(0, text.height() - contents.height());
    return need;
}

bool Is_Panel(const QWidget* w)
{
    if (w->layout())
        return false;
    if (qobject_cast<const QGroupBox*>(w))
        return true;
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject;
}

QSize Fit_Children(QWidget* parent, QSize given);
QSize Text_Need(const QWidget* control, QSize given);

bool Has_Text(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().isEmpty();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return !b->text().isEmpty() && !qobject_cast<const QToolButton*>(w);
    return false;
}

// The size the child needs, given its own: a panel's what its controls need, a text control's
// its text's room.
QSize Needed_Size(QWidget* w, QSize given)
{
    QSize need = given;
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        // The pages grow with their controls, and the tabs with the largest page.
        QSize extra(0, 0);
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* page = tabs->widget(i);
            const QRect page_given = Given_Geometry(page);
            const QSize page_need = Fit_Children(page, page_given.size());
            extra = extra.expandedTo(page_need - page_given.size());
        }
        return given + extra.expandedTo(QSize(0, 0));
    }
    if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
        QSize extra(0, 0);
        for (int i = 0; i < stack->count(); ++i) {
            QWidget* page = stack->widget(i);
            const QRect page_given = Given_Geometry(page);
            extra = extra.expandedTo(Fit_Children(page, page_given.size()) - page_given.size());
        }
        return given + extra.expandedTo(QSize(0, 0));
    }
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
        // What scrolls grows; the area keeps its size.
        if (QWidget* inner = area->widget()) {
            const QRect inner_given = Given_Geometry(inner);
            Apply(inner, inner_given, QRect(inner_given.topLeft(), Fit_Children(inner, inner_given.size())));
        }
        return given;
    }
    if (Is_Panel(w))
        need = Fit_Children(w, given);
    return need.expandedTo(Text_Need(w, given));
}

// A combo box or an edit field: it may grow in height only, to the height its style gives it.
bool Is_Field(const QWidget* w)
{
    if (qobject_cast<const QComboBox*>(w))
        return true;
    auto* edit = qobject_cast<const QLineEdit*>(w);
    return edit && !qobject_cast<const QComboBox*>(w->parentWidget());
}

struct Child {
    QWidget* w;
    QRect given;
    QRect fitted;
    bool text;  // a control that shows a text of its own
    bool shown; // shown in its parent
    bool field; // a combo box or an edit field
};

bool Rows_Meet(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }
bool Columns_Meet(const QRect& a, const QRect& b) { return a.left() <= b.right() && b.left() <= a.right(); }

// Rightwards: a control with a text (or one that the fit grew or moved) that runs into a
// control standing to its right in a row that they share pushes it on. Controls of which one
// holds the other (a frame round labels) stand together by design, as hidden ones may (the
// controls of another page or variant): only what is shown counts. order: by given left edge.
void Push_Right(std::vector<Child>& children, const std::vector<size_t>& order)
{
    for (size_t ia = 0; ia < order.size(); ++ia) {
        const Child& a = children[order[ia]];
        if ((!a.text && a.fitted == a.given) || !a.shown)
            continue;
        // A field that grew in height pushes what stands below it, not what stands beside it.
        const QRect a_row = a.field ? QRect(a.fitted.left(), a.given.top(), a.fitted.width(), a.given.height()) : a.fitted;
        for (size_t ib = ia + 1; ib < order.size(); ++ib) {
            Child& b = children[order[ib]];
            if (b.given.left() <= a.given.left() || !Rows_Meet(a_row, b.fitted) || !b.shown
                || a.given.contains(b.given) || b.given.contains(a.given) || a.fitted.right() < b.fitted.left())
                continue;
            b.fitted.moveLeft(a.fitted.right() + 1 + Spacing);
        }
    }
}

// Downwards: a control that grew in height (or moved) pushes on what stands below it where
// they now meet; order: by given top edge.
void Push_Down(std::vector<Child>& children, const std::vector<size_t>& order)
{
    for (size_t ia = 0; ia < order.size(); ++ia) {
        const Child& a = children[order[ia]];
        if (!a.shown)
            continue;
        const bool grew = a.fitted.bottom() > a.given.bottom() || a.fitted.top() != a.given.top();
        for (size_t ib = ia + 1; ib < order.size(); ++ib) {
            Child& b = children[order[ib]];
            if (!b.shown || !Columns_Meet(a.fitted, b.fitted))
                continue;
            int spacing = 0;
            if (grew && b.given.top() > a.given.bottom()) {
                // A field grows into the room below it; what it then meets moves on just past it.
                spacing = a.field ? 0 : std::min(b.given.top() - a.given.bottom() - 1, Most_Spacing);
            } else if (a.text && a.w->logicalDpiY() > Layout_Dpi && b.given.top() > a.given.top()
                       && a.fitted.bottom() >= b.fitted.top() && !a.given.contains(b.given) && !b.given.contains(a.given)) {
                // A text that the window sized itself to a font larger than its places were made
                // for, and that runs into what stands below it.
                spacing = Spacing;
            } else {
                continue;
            }
            const int least = a.fitted.bottom() + 1 + spacing;
            if (b.fitted.top() < least)
                b.fitted.moveTop(least);
        }
    }
}

// Fits the children of parent to their texts, moves them apart where they grew into each
// other, and returns the size parent needs for them, given its own.
QSize Fit_Children(QWidget* parent, QSize given)
{
    std::vector<Child> children;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        const QRect g = Given_Geometry(w);
        // A hidden control keeps its geometry until a fit of its window while it is shown.
        const bool shown = w->isVisibleTo(parent);
        QRect fitted = shown ? QRect(g.topLeft(), Needed_Size(w, g.size())) : g;
        // A field grows as much upwards as downwards: its text stays level with its label's.
        if (Is_Field(w))
            fitted.moveTop(std::max(0, g.top() - (fitted.height() - g.height()) / 2));
        children.push_back({w, g, fitted, Has_Text(w), shown, Is_Field(w)});
    }
    std::vector<size_t> order(children.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return children[a].given.left() < children[b].given.left(); });
    // Controls that stood at one left edge (a column of fields) move on together, so the column
    // stays straight; what stands to their right then moves on again.
    for (int round = 0; round < 64; ++round) {
        Push_Right(children, order);
        bool aligned = true;
        for (size_t i = 0; i < order.size();) {
            size_t j = i;
            int left = children[order[i]].fitted.left();
            while (j < order.size() && children[order[j]].given.left() == children[order[i]].given.left()) {
                if (children[order[j]].shown)
                    left = std::max(left, children[order[j]].fitted.left());
                ++j;
            }
            for (size_t k = i; k < j; ++k) {
                Child& c = children[order[k]];
                if (c.shown && c.fitted.left() != left) {
                    c.fitted.moveLeft(left);
                    aligned = false;
                }
            }
            i = j;
        }
        if (aligned)
            break;
    }
    Push_Right(children, order);
    // Downwards, the same for a control that grew in height; controls that stood at one top
    // edge (a row of fields) move on together, so the row stays straight.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return children[a].given.top() < children[b].given.top(); });
    std::vector<int> unpushed_top(children.size());
    for (size_t i = 0; i < children.size(); ++i)
        unpushed_top[i] = children[i].fitted.top();
    for (int round = 0; round < 64; ++round) {
        Push_Down(children, order);
        bool aligned = true;
        for (size_t i = 0; i < order.size();) {
            size_t j = i;
            int drop = 0;
            while (j < order.size() && children[order[j]].given.top() == children[order[i]].given.top()) {
                if (children[order[j]].shown)
                    drop = std::max(drop, children[order[j]].fitted.top() - unpushed_top[order[j]]);
                ++j;
            }
            for (size_t k = i; k < j; ++k) {
                Child& c = children[order[k]];
                if (c.shown && c.fitted.top() != unpushed_top[order[k]] + drop) {
                    c.fitted.moveTop(unpushed_top[order[k]] + drop);
                    aligned = false;
                }
            }
            i = j;
        }
        if (aligned)
            break;
    }
    // The parent holds what changed, with the margin its controls keep at its left and top.
    int margin_x = Most_Margin;
    int margin_y = Most_Margin;
    for (const Child& c : children) {
        margin_x = std::min(margin_x, std::max(0, c.given.left()));
        margin_y = std::min(margin_y, std::max(0, c.given.top()));
    }
    // The parent grows to hold a control that the fit grew or moved, or a text, that runs past
    // its edge, with the margin its controls keep at its left (or top).
    QSize need = given;
    for (const Child& c : children) {
        Apply(c.w, c.given, c.fitted);
        if ((c.fitted == c.given && !c.text) || !c.shown)
            continue;
        // What stands wholly past an edge is cut off by design (a folded box's rows).
        const bool in_row = c.given.top() < given.height();
        const bool in_column = c.given.left() < given.width();
        if (in_row && in_column && c.fitted.right() >= given.width())
            need.setWidth(std::max(need.width(), c.fitted.right() + 1 + margin_x));
        if (in_row && in_column && c.fitted.bottom() >= given.height())
            need.setHeight(std::max(need.height(), c.fitted.bottom() + 1 + margin_y));
    }
    return need;
}

QSize Text_Need(const QWidget* control, QSize given)
{
    // A field whose room for its text is lower than its font's line is cut: it becomes as high
    // as its style makes it for its font.
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.rect = QRect(QPoint(0, 0), given);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        if (room.height() < combo->fontMetrics().height())
            return QSize(given.width(), std::max(given.height(), combo->sizeHint().height()));
        return given;
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(control); edit && Is_Field(edit)) {
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.rect = QRect(QPoint(0, 0), given);
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        const QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        const QMargins margins = edit->textMargins();
        if (room.height() - margins.top() - margins.bottom() < edit->fontMetrics().height())
            return QSize(given.width(), std::max(given.height(), edit->sizeHint().height()));
        return given;
    }
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->text().isEmpty())
            return given;
        // The label's hint: its text with its margins and indent.
        if (label->wordWrap())
            return QSize(given.width(), std::max(given.height(), label->heightForWidth(given.width())));
        return given.expandedTo(label->sizeHint());
    }
    if (auto* b = qobject_cast<const QPushButton*>(control))
        return b->text().isEmpty() ? given : Button_Need(b, given, QStyle::SE_PushButtonContents);
    if (auto* b = qobject_cast<const QCheckBox*>(control))
        return b->text().isEmpty() ? given : Button_Need(b, given, QStyle::SE_CheckBoxContents);
    if (auto* b = qobject_cast<const QRadioButton*>(control))
        return b->text().isEmpty() ? given : Button_Need(b, given, QStyle::SE_RadioButtonContents);
    if (auto* box = qobject_cast<const QGroupBox*>(control)) {
        if (box->title().isEmpty())
            return given;
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.rect = QRect(QPoint(0, 0), given);
        opt.text = box->title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (box->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        // The title keeps the room at its right that it has at its left.
        return given.expandedTo(QSize(title.right() + 1 + std::max(0, title.left()), 0));
    }
    return given;
}
} // namespace

void Fit_Texts(QWidget* window)
{
    if (!window)
        return;
    // A window that places its controls by its size places them again when it grows: they are
    // fitted again at the new size.
    for (int round = 0; round < 3; ++round) {
        const QSize before = window->size();
        const QRect given = Given_Geometry(window);
        Apply(window, given, QRect(given.topLeft(), Fit_Children(window, given.size())));
        if (window->size() == before)
            break;
    }
}
