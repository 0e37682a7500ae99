// Where the updater's window opens: centred on its screen, also where no window manager
// places it (the offscreen platform has none).
#include "updater/Unit1.h"

#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

TEST(Window_Position, OpensCentredOnItsScreen)
{
    TFUpdate w(QStringList{});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_NE(w.screen(), nullptr);
    const QRect available = w.screen()->availableGeometry();
    const QRect frame = w.frameGeometry();
    EXPECT_EQ(w.size(), QSize(442, 237));
    // Centred within a pixel (an odd difference of sizes cannot split evenly).
    EXPECT_LE(std::abs(frame.center().x() - available.center().x()), 1) << frame.x() << " in " << available.width();
    EXPECT_LE(std::abs(frame.center().y() - available.center().y()), 1) << frame.y() << " in " << available.height();
    EXPECT_TRUE(available.contains(frame));

    // Hidden and shown again, it stays where it is.
    w.move(available.topLeft() + QPoint(10, 20));
    w.hide();
    w.show();
    EXPECT_EQ(w.pos(), available.topLeft() + QPoint(10, 20));
}
