/*
 * Fits a fixed-size window to its screen's available area. When the window's natural size is
 * larger than the room inside the window system's frame, its controls move into a scroll area; a
 * bottom button row, if one is found, moves to its own widget that stays below the view and
 * scrolls only across with it. A Screen_Fit object, a child of the window found by object name,
 * keeps the natural size, the size it last applied and the frame margins. Fit plans with
 * Plan_Screen_Fit, then applies the plan or undoes an earlier one, and finally moves the window
 * inside the area. Undo puts every control back on the window at its old place and sets the
 * natural size again.
 */
#include "forms/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

// Tries the button parts' tops from highest on screen down and returns the first one that
// separates the window. Everything at or below that top must be a row part, and everything above
// it must end by it. Top 0 is refused, and when no top qualifies the result is height, which means
// no band.
int Button_Row_Top(std::span<const Fit_Child> children, int height)
{
    std::vector<int> tops;
    for (const Fit_Child& c : children) {
        if (c.buttons)
            tops.push_back(c.place.top());
    }
    std::sort(tops.begin(), tops.end());
    for (int top : tops) {
        const bool row = std::all_of(children.begin(), children.end(), [top](const Fit_Child& c) {
            // A child above the candidate top must not reach into the row; one at or below it must
            // be a button part.
            return c.place.top() >= top ? c.buttons : c.place.top() + c.place.height() <= top;
        });
        if (row && top > 0)
            return top;
    }
    return height;
}

namespace {
// The least height left for the scrolling part; below it the row scrolls with the rest.
constexpr int Least_View_Height = 80;
} // namespace

// Example: natural 600x900, row_top 850, room 1000x700, scrollbar 16 gives band 50, view_room 650,
// down only, a window of 616x700 and view_height 650.
Screen_Fit_Plan Plan_Screen_Fit(QSize natural, int row_top, QSize room, int scrollbar)
{
    Screen_Fit_Plan plan;
    plan.window = natural;
    plan.view_height = row_top;
    if (natural.width() <= room.width() && natural.height() <= room.height())
        return plan;
    plan.fits = false;
    int band = natural.height() - row_top;
    // With no row (row_top past the bottom), or with a band that leaves under Least_View_Height,
    // the row scrolls with the rest and the band is 0.
    if (band < 0 || room.height() - band < Least_View_Height) {
        band = 0;
        row_top = natural.height();
    }
    const QSize content(natural.width(), row_top);
    const int view_room = room.height() - band;
    // One scroll bar takes room from the other direction and can call for the second bar, so each
    // direction is checked again after the other.
    bool across = content.width() > room.width();
    bool down = content.height() > view_room - (across ? scrollbar : 0);
    if (down && !across)
        across = content.width() > room.width() - scrollbar;
    if (across && !down)
        down = content.height() > view_room - scrollbar;
    const int width = std::min(content.width() + (down ? scrollbar : 0), room.width());
    const int view = std::min(content.height() + (across ? scrollbar : 0), view_room);
    plan.window = QSize(width, view + band);
    plan.across = across;
    plan.down = down;
    plan.view_height = view;
    return plan;
}

// Keeps the frame within the area; where the frame is larger, the max wins and its left or top
// edge stays on the area. Example: area width 1920, frame 800 at x 1500 gives x 1120.
QPoint Place_Inside(const QRect& frame, const QRect& area)
{
    const int x = std::max(area.left(), std::min(frame.left(), area.left() + area.width() - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.top() + area.height() - frame.height()));
    return {x, y};
}

namespace {

const QString Area_Name = QStringLiteral("Screen_Fit_Area");
const QString Content_Name = QStringLiteral("Screen_Fit_Content");
const QString Row_Name = QStringLiteral("Screen_Fit_Row");

// Frame thickness on each side; null while the window system has not framed the window.
QMargins Margins_Of(const QWidget* w)
{
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// The window system's frame around the window; until it has framed the window (before its
// first show), the frame of its parent's window or of another shown window.
QMargins Frame_Margins(const QWidget* window)
{
    // A window that has no native window yet cannot have a frame of its own.
    if (window->testAttribute(Qt::WA_WState_Created)) {
        const QMargins m = Margins_Of(window);
        if (!m.isNull())
            return m;
    }
    std::vector<const QWidget*> others;
    if (const QWidget* p = window->parentWidget())
        others.push_back(p->window());
    for (const QWidget* w : QApplication::topLevelWidgets())
        others.push_back(w);
    for (const QWidget* w : others) {
        if (w == window || !w->isVisible() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
            continue;
        const QMargins m = Margins_Of(w);
        if (!m.isNull())
            return m;
    }
    return {};
}

// A direct child that belongs to a button row: a push button, or a plain panel (a QWidget or
// QFrame, no group box) that holds only push buttons and lines, at least one button.
bool Is_Row_Part(const QWidget* w)
{
    // The metaObject must match exactly, so a subclass of QWidget or QFrame never counts as a
    // panel; hidden children are ignored.
    if (qobject_cast<const QPushButton*>(w))
        return true;
    const QMetaObject* kind = w->metaObject();
    if (kind != &QWidget::staticMetaObject && kind != &QFrame::staticMetaObject)
        return false;
    bool button = false;
    for (const QObject* o : w->children()) {
        const auto* c = qobject_cast<const QWidget*>(o);
        if (!c || c->isHidden())
            continue;
        if (qobject_cast<const QPushButton*>(c))
            button = true;
        else if (c->metaObject() != &QFrame::staticMetaObject)
            return false;
    }
    return button;
}

// A child of the window, so it goes with the window; it filters the window's events and follows
// the application's focus.
class Screen_Fit : public QObject {
public:
    explicit Screen_Fit(QWidget* window)
        : QObject(window)
        , window_(window)
    {
        setObjectName(QStringLiteral("Screen_Fit"));
        window->installEventFilter(this);
        // Each focus change in the program arrives here; Keep_In_View ignores controls outside the
        // area and the row.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Keep_In_View(now); });
    }

    // Only a direct child with this object name counts, so each window has at most one found.
    static Screen_Fit* Of(const QWidget* window)
    {
        return window->findChild<Screen_Fit*>(QStringLiteral("Screen_Fit"), Qt::FindDirectChildrenOnly);
    }
    static Screen_Fit* Get(QWidget* window)
    {
        Screen_Fit* f = Of(window);
        return f ? f : new Screen_Fit(window);
    }

    bool Fitted() const { return area_ != nullptr; }
    // An unfitted window's own size is its natural size.
    QSize Natural() const { return Fitted() ? natural_ : window_->size(); }

    // A fitted window keeps the new natural size apart, and applied_ takes the current size so
    // that Fit does not take it as an outside resize.
    void Set_Natural(QSize size)
    {
        if (!Fitted()) {
            window_->setFixedSize(size);
        } else {
            natural_ = size;
            applied_ = window_->size();
        }
        if (window_->isVisible())
            Fit();
        else
            Undo();
    }

    void Fit()
    {
        Watch_Screen();
        // Someone else resized a fitted window: that is its own size now.
        if (Fitted() && window_->size() != applied_)
            natural_ = window_->size();
        const QSize natural = Natural();
        QScreen* screen = window_->screen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        // Margins are read again at each fit, because the frame can appear or change after the
        // first show.
        margins_ = Frame_Margins(window_);
        const QSize room = area.marginsRemoved(margins_).size();
        const std::vector<QWidget*> children = Children();
        std::vector<Fit_Child> places;
        std::vector<QWidget*> shown;
        for (QWidget* c : children) {
            if (c->isHidden())
                continue;
            places.push_back({c->geometry(), Is_Row_Part(c)});
            shown.push_back(c);
        }
        // Places are in natural coordinates even while fitted, since the content and the row keep
        // each control at its natural position.
        const int row_top = Button_Row_Top(places, natural.height());
        const int scrollbar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window_);
        const Screen_Fit_Plan plan = Plan_Screen_Fit(natural, row_top, room, scrollbar);
        if (plan.fits)
            Undo();
        else
            Apply(plan, natural, children);
        Keep_Inside(area);
    }

    // The row and the area are deleted only after the controls have left them; deleting a widget
    // deletes its children.
    void Undo()
    {
        if (!Fitted())
            return;
        const QSize natural = natural_;
        Move_Children(Children(), [this](QWidget*) { return window_; });
        delete row_;
        row_ = nullptr;
        QScrollArea* area = area_;
        area_ = nullptr;
        content_ = nullptr;
        delete area;
        window_->setFixedSize(natural);
    }

protected:
    // Always returns false, so the window still gets every event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        // An iconify is a spontaneous hide and keeps the fit.
        if (event->type() == QEvent::Hide && !event->spontaneous()) {
            Undo();
        } else if (event->type() == QEvent::Move && window_->isVisible() && Margins_Of(window_) != margins_
                   && !Margins_Of(window_).isNull()) {
            // The window system has framed the window now: fit it with its frame.
            QTimer::singleShot(0, this, [this] {
                if (window_->isVisible())
                    Fit();
            });
        }
        return false;
    }

private:
    // The window's own children: its direct children, or the content's and the row's while it
    // is fitted, in their stacking order.
    std::vector<QWidget*> Children() const
    {
        // Dialogs parented to the window and the fit's own area and row are no controls of it.
        std::vector<QWidget*> all;
        auto add = [&all, this](const QWidget* parent) {
            if (!parent)
                return;
            for (QObject* o : parent->children()) {
                auto* w = qobject_cast<QWidget*>(o);
                if (w && !w->isWindow() && w != area_ && w != row_)
                    all.push_back(w);
            }
        };
        add(window_);
        add(content_);
        add(row_);
        return all;
    }

    template <typename Parent_Of>
    void Move_Children(const std::vector<QWidget*>& children, Parent_Of parent_of)
    {
        // setParent hides a widget and can take its focus, so each shown control is shown again
        // and the focused one gets the focus back.
        QPointer<QWidget> focus = window_->focusWidget();
        for (QWidget* c : children) {
            QWidget* parent = parent_of(c);
            if (c->parentWidget() == parent)
                continue;
            const bool hidden = c->isHidden();
            const QPoint at = c->pos();
            c->setParent(parent);
            c->move(at);
            if (!hidden)
                c->show();
        }
        if (focus && window_->focusWidget() != focus && focus->isVisibleTo(window_) && focus->isEnabled())
            focus->setFocus(Qt::OtherFocusReason);
    }

    // The area, content and row are made once and reused by later fits until Undo.
    void Apply(const Screen_Fit_Plan& plan, QSize natural, const std::vector<QWidget*>& children)
    {
        natural_ = natural;
        if (!area_) {
            area_ = new QScrollArea(window_);
            area_->setObjectName(Area_Name);
            area_->setFrameShape(QFrame::NoFrame);
            area_->setFocusPolicy(Qt::NoFocus);
            area_->setBackgroundRole(QPalette::Window);
            // The content keeps the natural-width size given below instead of following the
            // viewport.
            area_->setWidgetResizable(false);
            // Tab goes from control to control, never to the area or its scroll bars.
            area_->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
            area_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
            content_ = new QWidget;
            content_->setObjectName(Content_Name);
            area_->setWidget(content_);
            row_ = new QWidget(window_);
            row_->setObjectName(Row_Name);
            // The row follows the content's horizontal scroll.
            connect(area_->horizontalScrollBar(), &QScrollBar::valueChanged, row_, [this](int value) {
                if (row_)
                    row_->move(-value, row_->y());
            });
            area_->show();
            row_->show();
        }
        // Example: window 616x700, view 650 and natural height 900 give band 50 and row_top 850.
        const int band = plan.window.height() - plan.view_height;
        const int row_top = natural.height() - band;
        content_->resize(natural.width(), row_top);
        Move_Children(children, [this, row_top](QWidget* c) {
            // Hidden controls always go to the content; only shown ones at or below row_top join
            // the row.
            return !c->isHidden() && c->y() >= row_top ? row_ : content_;
        });
        window_->setFixedSize(plan.window);
        // The plan knows which scroll bars the content needs (the area, asked as it is
        // resized, may keep one from an earlier size).
        area_->setHorizontalScrollBarPolicy(plan.across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        area_->setVerticalScrollBarPolicy(plan.down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        area_->setGeometry(0, 0, plan.window.width(), plan.view_height);
        // With y = 700 - 900 = -200, a button at natural y 850 stands at 650, just below the view.
        row_->setGeometry(-area_->horizontalScrollBar()->value(), plan.window.height() - natural.height(), natural.width(),
                          natural.height());
        // The row spans the natural height over the area, so the mask leaves only the band strip
        // visible and clickable.
        row_->setMask(QRegion(0, row_top, natural.width(), band));
        row_->setVisible(band > 0);
        // The row scrolls across with the content: where its buttons end right of the window,
        // the content starts scrolled so far that they are whole.
        int right = 0;
        // Right edge of the rightmost shown button, kept 8 px clear. Example: 700 in a 616 wide
        // window scrolls to 92, at most the scroll maximum.
        for (QPushButton* b : row_->findChildren<QPushButton*>()) {
            if (b->isVisibleTo(row_))
                right = std::max(right, b->mapTo(row_, QPoint(b->width(), 0)).x());
        }
        QScrollBar* across = area_->horizontalScrollBar();
        if (right + 8 > plan.window.width() + across->value())
            across->setValue(std::min(across->maximum(), right + 8 - plan.window.width()));
        applied_ = window_->size();
        Keep_In_View(window_->focusWidget());
    }

    void Keep_Inside(const QRect& area)
    {
        // The frame's place: where the window system has not framed the window yet, its frame
        // will stand where the window stands now (a move places the frame).
        const QRect placed(window_->frameGeometry().topLeft(), window_->size().grownBy(margins_));
        const QPoint at = Place_Inside(placed, area);
        if (at == placed.topLeft())
            return;
        // A program's own place is no place the user chose: a dialog's next show centres it
        // again.
        const bool moved = window_->testAttribute(Qt::WA_Moved);
        window_->move(at);
        window_->setAttribute(Qt::WA_Moved, moved);
    }

    void Keep_In_View(QWidget* now)
    {
        if (!area_ || !content_ || !now)
            return;
        if (row_ && row_->isAncestorOf(now)) {
            // The row scrolls across with the content.
            const int left = now->mapTo(row_, QPoint(0, 0)).x() - 8;
            const int right = left + now->width() + 16;
            QScrollBar* across = area_->horizontalScrollBar();
            int value = across->value();
            if (right > value + window_->width())
                value = right - window_->width();
            if (left < value)
                value = left;
            across->setValue(value);
            return;
        }
        if (!content_->isAncestorOf(now))
            return;
        // The whole control (not only a field's cursor), where the view can hold it.
        const QRect place(now->mapTo(content_, QPoint(0, 0)), now->size());
        const QSize view = area_->viewport()->size();
        // The margins around the centre cover the whole control plus 8 px, capped at half the
        // view.
        const int x_margin = std::min(place.width() / 2 + 8, view.width() / 2);
        const int y_margin = std::min(place.height() / 2 + 8, view.height() / 2);
        area_->ensureVisible(place.center().x(), place.center().y(), x_margin, y_margin);
    }

    void Watch_Screen()
    {
        // The window has no handle before it is created, and each handle is connected once;
        // watched_ clears when the handle goes, so a new one gets connected.
        QWindow* handle = window_->windowHandle();
        if (!handle || handle == watched_)
            return;
        watched_ = handle;
        connect(handle, &QWindow::screenChanged, this, [this] {
            if (window_->isVisible())
                Fit();
        });
    }

    QWidget* window_;
    QScrollArea* area_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* row_ = nullptr;
    QSize natural_;
    QSize applied_;
    QMargins margins_;
    QPointer<QWindow> watched_;
};

} // namespace

void Fit_To_Screen(QWidget* window)
{
    // The first call gives the window its Screen_Fit.
    Screen_Fit::Get(window)->Fit();
}

// A fitted window keeps the size as natural instead of being set to it; a shown window is fitted
// again.
void Set_Window_Size(QWidget* window, QSize size)
{
    if (Screen_Fit* f = Screen_Fit::Of(window)) {
        f->Set_Natural(size);
        return;
    }
    window->setFixedSize(size);
    if (window->isVisible())
        Fit_To_Screen(window);
}

QSize Natural_Size(const QWidget* window)
{
    const Screen_Fit* f = Screen_Fit::Of(window);
    return f ? f->Natural() : window->size();
}

void Undo_Screen_Fit(QWidget* window)
{
    if (Screen_Fit* f = Screen_Fit::Of(window))
        f->Undo();
}

// False when the window has no Screen_Fit or is shown at its natural size.
bool Is_Screen_Fitted(const QWidget* window)
{
    const Screen_Fit* f = Screen_Fit::Of(window);
    return f && f->Fitted();
}
