// How a window fits a screen, without widgets: which of its children form the row of buttons
// that stays in view, the window's size and its scrolling part on a smaller screen, and where a
// window that would reach past the screen's edge is placed.

#include "forms/screen_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Screen_Fit_Plan, TheRowOfButtonsIsWhatStandsBelowAllElse)
{
    struct Case {
        const char* what;
        std::vector<Fit_Child> children;
        int height;
        int row_top;
    };
    const Case cases[] = {
        {"OK and Cancel below the boxes",
         {{QRect(8, 70, 300, 400), false}, {QRect(74, 480, 112, 28), true}, {QRect(192, 480, 112, 28), true}},
         520,
         480},
        {"a panel of buttons below a grid",
         {{QRect(0, 70, 600, 380), false}, {QRect(0, 450, 600, 46), true}},
         496,
         450},
        {"a label beside the buttons: no row",
         {{QRect(0, 0, 300, 100), false}, {QRect(10, 110, 80, 28), true}, {QRect(100, 112, 80, 16), false}},
         150,
         150},
        {"a line below the buttons: no row",
         {{QRect(0, 0, 300, 100), false}, {QRect(10, 110, 80, 28), true}, {QRect(0, 145, 300, 1), false}},
         160,
         160},
        {"buttons beside the content, none below it: no row",
         {{QRect(0, 0, 300, 300), false}, {QRect(310, 10, 80, 28), true}},
         300,
         300},
        {"two rows of buttons below the content",
         {{QRect(0, 0, 300, 100), false}, {QRect(10, 110, 80, 28), true}, {QRect(10, 144, 80, 28), true}},
         180,
         110},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Button_Row_Top(c.children, c.height), c.row_top) << c.what;
}

TEST(Screen_Fit_Plan, AWindowTheScreenHoldsKeepsItsSize)
{
    const Screen_Fit_Plan p = Plan_Screen_Fit(QSize(629, 572), 530, QSize(629, 572), 16);
    EXPECT_TRUE(p.fits);
    EXPECT_EQ(p.window, QSize(629, 572));
}

TEST(Screen_Fit_Plan, ALargerWindowScrollsAboveItsRow)
{
    struct Case {
        const char* what;
        QSize natural;
        int row_top;
        QSize room;
        QSize window;
        int view_height;
        bool across;
        bool down;
    };
    const Case cases[] = {
        // Too high: the window takes the room's height, the scroll bar beside the content.
        {"too high", QSize(600, 900), 860, QSize(960, 520), QSize(616, 520), 480, false, true},
        // Too wide: the window takes the room's width and the scroll bar's height more.
        {"too wide", QSize(997, 400), 360, QSize(956, 520), QSize(956, 416), 376, true, false},
        // Both: the room whole.
        {"too high and too wide", QSize(1200, 900), 860, QSize(956, 520), QSize(956, 520), 480, true, true},
        // Too high by less than the row when the row goes with the rest.
        {"no row", QSize(600, 900), 900, QSize(960, 520), QSize(616, 520), 520, false, true},
        // A room too low to keep the row apart: it scrolls with the rest.
        {"room too low for the row", QSize(600, 900), 700, QSize(960, 250), QSize(616, 250), 250, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Screen_Fit_Plan p = Plan_Screen_Fit(c.natural, c.row_top, c.room, 16);
        EXPECT_FALSE(p.fits);
        EXPECT_EQ(p.window, c.window);
        EXPECT_EQ(p.view_height, c.view_height);
        EXPECT_EQ(p.across, c.across);
        EXPECT_EQ(p.down, c.down);
        EXPECT_LE(p.window.width(), c.room.width());
        EXPECT_LE(p.window.height(), c.room.height());
    }
}

TEST(Screen_Fit_Plan, AWindowPastTheEdgeMovesInside)
{
    const QRect area(0, 0, 1920, 1040);
    struct Case {
        QRect frame;
        QPoint at;
    };
    const Case cases[] = {
        {QRect(600, 200, 400, 887), QPoint(600, 153)},   // grown past the bottom: up
        {QRect(-30, -20, 400, 300), QPoint(0, 0)},       // above and left of the area
        {QRect(1700, 100, 400, 300), QPoint(1520, 100)}, // past the right edge
        {QRect(100, 100, 400, 300), QPoint(100, 100)},   // inside: stays
        {QRect(100, 100, 400, 1200), QPoint(100, 0)},    // higher than the area: its top in view
    };
    for (const Case& c : cases)
        EXPECT_EQ(Place_Inside(c.frame, area), c.at) << c.frame.x() << "," << c.frame.y();
}

} // namespace
