#include "forms/tab_by_place.h"

#include <QHash>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

// Takes the focus by Tab itself (not through a proxy).
bool Is_Control(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

void Collect(QWidget* window, QWidget* parent, QList<QWidget*>& out)
{
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        const bool control = Is_Control(w);
        if (control)
            out.append(w);
        // A control's children are its own (a combo box's list, a grid's editor); a scroll area
        // only frames what it holds.
        if (!control || qobject_cast<QScrollArea*>(w))
            Collect(window, w, out);
    }
}

// Units of one parent in rows from the top, each row left to right.
void Sort_By_Rows(QList<QWidget*>& units)
{
    std::stable_sort(units.begin(), units.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QList<QWidget*> rows;
    rows.reserve(units.size());
    for (qsizetype start = 0; start < units.size();) {
        const QRect first = units[start]->geometry();
        qsizetype end = start + 1;
        while (end < units.size() && units[end]->y() < first.center().y())
            ++end;
        QList<QWidget*> row = units.mid(start, end - start);
        std::stable_sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        rows += row;
        start = end;
    }
    units = rows;
}

} // namespace

QList<QWidget*> Tab_Controls(QWidget* window)
{
    QList<QWidget*> out;
    Collect(window, window, out);
    return out;
}

QList<QWidget*> By_Place(QList<QWidget*> controls)
{
    if (controls.isEmpty())
        return controls;
    // The tree of the controls' parents up to their window: for each widget on the way, the
    // children that lead to a control, in the order first met.
    QWidget* const window = controls.front()->window();
    QHash<QWidget*, QList<QWidget*>> children;
    QHash<QWidget*, bool> listed;
    for (QWidget* c : controls) {
        listed.insert(c, true);
        for (QWidget* w = c; w != window && w->parentWidget();) {
            QWidget* parent = w->parentWidget();
            QList<QWidget*>& siblings = children[parent];
            const bool known = siblings.contains(w);
            if (!known)
                siblings.append(w);
            if (known)
                break;
            w = parent;
        }
    }
    QList<QWidget*> out;
    out.reserve(controls.size());
    const std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        QList<QWidget*> units = children.value(parent);
        Sort_By_Rows(units);
        for (QWidget* u : units) {
            if (listed.value(u))
                out.append(u);
            walk(u);
        }
    };
    walk(window);
    return out;
}

void Order_Tab_By_Place(QList<QWidget*> controls)
{
    controls = By_Place(controls);
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

void Order_Tab_By_Place(QWidget* window)
{
    Order_Tab_By_Place(Tab_Controls(window));
}
