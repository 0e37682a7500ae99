// The "." chain of the address octet edits, driven with real key clicks on a shown window.
#include "forms/dot_chain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

enum class Next_State { Usable, Hidden, Disabled };

struct Dot_Case {
    const char* what;
    TDot_Chain::Last_Dot last;
    int start;            // edit that has the focus when "." is pressed (3 is outside the chain)
    Next_State next;      // state of the edit after start
    int focus_after;      // edit that has the focus afterwards
    const char* text_after; // text of the start edit afterwards (each edit starts as "7")
};

const Dot_Case Dot_Cases[] = {
    {"first moves on", TDot_Chain::Last_Dot::Typed, 0, Next_State::Usable, 1, "7"},
    {"middle moves on", TDot_Chain::Last_Dot::Kept_Out, 1, Next_State::Usable, 2, "7"},
    {"hidden next keeps the focus", TDot_Chain::Last_Dot::Kept_Out, 0, Next_State::Hidden, 0, "7"},
    {"disabled next keeps the focus", TDot_Chain::Last_Dot::Typed, 1, Next_State::Disabled, 1, "7"},
    {"last types the dot", TDot_Chain::Last_Dot::Typed, 2, Next_State::Usable, 2, "7."},
    {"last keeps the dot out", TDot_Chain::Last_Dot::Kept_Out, 2, Next_State::Usable, 2, "7"},
    {"edit outside the chain types it", TDot_Chain::Last_Dot::Kept_Out, 3, Next_State::Usable, 3, "7."},
};

TEST(Dot_Chain, DotMovesOnOrStaysByTheChainsRules)
{
    for (const Dot_Case& c : Dot_Cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        QList<QLineEdit*> edits;
        for (int i = 0; i < 4; ++i) {
            auto* e = new QLineEdit(QStringLiteral("7"), &window);
            e->setGeometry(10 + 50 * i, 10, 40, 21);
            edits << e;
        }
        auto* chain = new TDot_Chain(edits.mid(0, 3), c.last, &window);
        window.show();
        QApplication::setActiveWindow(&window);
        if (c.start + 1 < 4) {
            if (c.next == Next_State::Hidden)
                edits[c.start + 1]->hide();
            else if (c.next == Next_State::Disabled)
                edits[c.start + 1]->setEnabled(false);
        }
        edits[c.start]->setFocus();
        edits[c.start]->end(false);
        QTest::keyClick(edits[c.start], '.');
        EXPECT_EQ(QApplication::focusWidget(), edits[c.focus_after]);
        EXPECT_EQ(edits[c.start]->text(), QLatin1String(c.text_after));
        EXPECT_EQ(chain->Holds(edits[c.start]), c.start < 3);
    }
}

TEST(Dot_Chain, OtherKeysAreTypedAndDeletedEditsAreForgotten)
{
    QWidget window;
    auto* a = new QLineEdit(&window);
    auto* b = new QLineEdit(&window);
    auto* chain = new TDot_Chain({a, b}, TDot_Chain::Last_Dot::Kept_Out, &window);
    window.show();
    QApplication::setActiveWindow(&window);
    a->setFocus();
    QTest::keyClicks(a, "1,2");
    EXPECT_EQ(a->text(), QStringLiteral("1,2"));
    EXPECT_EQ(QApplication::focusWidget(), a);
    delete b;
    QTest::keyClick(a, '.'); // the next edit is gone: the focus stays
    EXPECT_EQ(QApplication::focusWidget(), a);
    EXPECT_EQ(a->text(), QStringLiteral("1,2"));
    EXPECT_FALSE(chain->Holds(nullptr));
}

} // namespace
