/*
 * Turns a label into a keyboard link through an event filter that the label owns. Presses of
 * Return, Enter or Space run the callback, and paint events are handled by letting the label paint
 * first and then drawing the focus frame over it.
 */
#include "forms/key_link.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

bool Is_Link_Key(const QKeyEvent* event)
{
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

void Paint_Link_Focus(QLabel* label)
{
    if (!label->hasFocus())
        return;
    QStylePainter p(label);
    QStyleOptionFocusRect opt;
    opt.initFrom(label);
    // The frame is drawn against the label's window colour, which a style can use to pick a frame
    // that stands out.
    opt.backgroundColor = label->palette().color(QPalette::Window);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, opt);
}

namespace {
class Key_Link_Filter : public QObject {
public:
    Key_Link_Filter(QLabel* label, std::function<void()> run)
        : QObject(label)
        , label_(label)
        , run_(std::move(run))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != label_)
            return false;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!Is_Link_Key(key))
                return false;
            key->accept();
            // An auto-repeated press is still accepted and consumed, so holding the key neither
            // runs the link again nor passes the key on.
            if (!key->isAutoRepeat())
                run_();
            return true;
        }
        if (event->type() == QEvent::Paint) {
            // The label paints itself, then the frame goes over it.
            static_cast<QObject*>(label_)->event(event);
            Paint_Link_Focus(label_);
            return true;
        }
        return false;
    }

private:
    QLabel* label_;
    std::function<void()> run_;
};
} // namespace

void Make_Key_Link(QLabel* label, std::function<void()> run)
{
    label->installEventFilter(new Key_Link_Filter(label, std::move(run)));
    Tab_Focus_Link(label, true);
}

void Tab_Focus_Link(QLabel* label, bool reached)
{
    label->setFocusPolicy(reached ? Qt::TabFocus : Qt::NoFocus);
    // A label taken out of the Tab chain also drops any focus it already has, so it stops drawing
    // the frame.
    if (!reached && label->hasFocus())
        label->clearFocus();
}
