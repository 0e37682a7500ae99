#include "tests/support/tab_walk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

namespace {

// "name (class at x,y in parent)".
QString Name(const QWidget* w)
{
    return QStringLiteral("%1 (%2 at %3,%4 in %5)")
        .arg(w->objectName(), QLatin1String(w->metaObject()->className()))
        .arg(w->x())
        .arg(w->y())
        .arg(w->parentWidget() ? w->parentWidget()->objectName() : QString());
}

bool Takes_Tab(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

void Collect(QWidget* window, QWidget* parent, QList<QWidget*>& out)
{
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        const bool control = Takes_Tab(w);
        if (control && w->isEnabled())
            out.append(w);
        if (!control || qobject_cast<QScrollArea*>(w))
            Collect(window, w, out);
    }
}

// The ancestors of w below window, from the top down, w last.
QList<QWidget*> Path(QWidget* window, QWidget* w)
{
    QList<QWidget*> path;
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        path.prepend(p);
    return path;
}

// b stands before a: left of it in one row (the lower top above the higher one's middle), or
// higher.
bool Stands_Before(const QRect& a, const QRect& b)
{
    const QRect& upper = a.top() <= b.top() ? a : b;
    const QRect& lower = a.top() <= b.top() ? b : a;
    const bool same_row = lower.top() < upper.center().y();
    return same_row ? b.left() < a.left() : b.top() < a.top();
}

} // namespace

QList<QWidget*> Focusable_Controls(QWidget* window)
{
    QList<QWidget*> out;
    Collect(window, window, out);
    return out;
}

QList<QWidget*> Tab_Walk(QWidget* window)
{
    QList<QWidget*> walk;
    QWidget* start = QApplication::focusWidget();
    if (!start || !window->isAncestorOf(start))
        return walk;
    walk.append(start);
    for (int i = 0; i < 400; ++i) {
        QWidget* f = QApplication::focusWidget();
        const auto* view = qobject_cast<QAbstractItemView*>(f);
        const bool grid = view && view->tabKeyNavigation();
        QTest::keyClick(f, Qt::Key_Tab, grid ? Qt::ControlModifier : Qt::NoModifier);
        QWidget* next = QApplication::focusWidget();
        // Tab that keeps the focus where it was leaves the rest unreached.
        if (!next || next == start || next == f || !window->isAncestorOf(next))
            break;
        walk.append(next);
    }
    return walk;
}

QString Place_Faults(const QList<QWidget*>& walk_from_focus, const QList<QWidget*>& expected)
{
    QStringList faults;
    if (walk_from_focus.isEmpty())
        return QStringLiteral("nothing has the focus");
    QWidget* window = walk_from_focus.front()->window();
    for (QWidget* w : expected) {
        if (!walk_from_focus.contains(w))
            faults << QStringLiteral("never reached: ") + Name(w);
    }
    for (qsizetype i = 0; i < walk_from_focus.size(); ++i) {
        if (walk_from_focus.indexOf(walk_from_focus[i]) != i)
            faults << QStringLiteral("reached twice: ") + Name(walk_from_focus[i]);
    }
    // A step compared where the two controls' ways part: the two units of one parent. Empty
    // when it goes right or down (or into or out of a control that holds the other).
    const auto goes_back = [window](QWidget* from, QWidget* to) {
        const QList<QWidget*> a = Path(window, from);
        const QList<QWidget*> b = Path(window, to);
        qsizetype k = 0;
        while (k < a.size() && k < b.size() && a[k] == b[k])
            ++k;
        if (k == a.size() || k == b.size() || !Stands_Before(a[k]->geometry(), b[k]->geometry()))
            return QString();
        return QStringLiteral("%1 -> %2 goes back (%3 stands before %4)").arg(Name(from), Name(to), Name(b[k]), Name(a[k]));
    };
    // The chain is a ring: it is read from the control after its one step back (from the last
    // control to the first).
    QList<QWidget*> walk = walk_from_focus;
    for (qsizetype i = 0; i < walk.size(); ++i) {
        if (!goes_back(walk[(i + walk.size() - 1) % walk.size()], walk[i]).isEmpty()) {
            walk = walk.mid(i) + walk.mid(0, i);
            break;
        }
    }
    for (qsizetype i = 1; i < walk.size(); ++i) {
        const QString fault = goes_back(walk[i - 1], walk[i]);
        if (!fault.isEmpty())
            faults << fault;
    }
    // A container's controls are one run.
    QList<QWidget*> left_behind;
    for (qsizetype i = 1; i < walk.size(); ++i) {
        for (QWidget* p = walk[i - 1]->parentWidget(); p && p != window; p = p->parentWidget()) {
            if (!p->isAncestorOf(walk[i]) && !left_behind.contains(p))
                left_behind.append(p);
        }
        for (QWidget* p : left_behind) {
            if (p->isAncestorOf(walk[i]))
                faults << QStringLiteral("%1 comes back into %2").arg(Name(walk[i]), Name(p));
        }
    }
    return faults.join(QLatin1Char('\n'));
}

QString Control_Names(const QList<QWidget*>& controls)
{
    QStringList names;
    for (const QWidget* w : controls)
        names << Name(w);
    return names.join(QLatin1Char(' '));
}
