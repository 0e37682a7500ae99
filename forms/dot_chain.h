#pragma once
// The "." key of the address octet edits: in an edit of the chain it is never typed but moves
// the focus on to the next edit, when that one can take it (shown and enabled). What "." does
// in the chain's last edit is the dialog's choice.

#include <QList>
#include <QObject>
#include <QPointer>

class QLineEdit;

class TDot_Chain : public QObject {
public:
    enum class Last_Dot {
        Typed,     // the last edit takes the "." like any other character
        Kept_Out,  // the last edit keeps the focus and never gets the "."
    };

    // Watches the edits (in chain order); the chain lives as long as parent.
    TDot_Chain(const QList<QLineEdit*>& edits, Last_Dot last, QObject* parent);

    bool Holds(const QObject* edit) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QLineEdit>> edits_;
    Last_Dot last_;
};
