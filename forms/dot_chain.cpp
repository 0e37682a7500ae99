/*
 * An event filter turns the "." key of a chain of line edits into a move to the next edit. The
 * edits are held by QPointer, so a deleted edit reads as null and is neither matched nor focused.
 */
#include "forms/dot_chain.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

TDot_Chain::TDot_Chain(const QList<QLineEdit*>& edits, Last_Dot last, QObject* parent)
    : QObject(parent), last_(last)
{
    for (QLineEdit* e : edits) {
        edits_ << e;
        e->installEventFilter(this);
    }
}

bool TDot_Chain::Holds(const QObject* edit) const
{
    for (const QPointer<QLineEdit>& e : edits_)
        if (edit && e == edit)
            return true;
    return false;
}

bool TDot_Chain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->text() != QLatin1String("."))
        return QObject::eventFilter(watched, event);
    for (qsizetype i = 0; i < edits_.size(); ++i) {
        if (edits_[i] != watched)
            continue;
        // In the last edit, Kept_Out swallows the key, while Typed lets it through to the edit.
        if (i + 1 == edits_.size())
            return last_ == Last_Dot::Kept_Out;
        QLineEdit* next = edits_[i + 1];
        if (next && next->isVisible() && next->isEnabled())
            next->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
