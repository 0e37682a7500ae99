// The updater's window with fonts at 144 dpi where the layout does not scale (the screen of
// tests/data/screen_1920x1080_144dpi.json, scaling off): every label whole inside its panel, the
// panel inside the window, and no two labels or the progress bar over each other.
#include "updater/Unit1.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

TEST(Window_Large_Font, EveryLabelWholeAndApart)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 144)
        << "the test runs on the screen of tests/data/screen_1920x1080_144dpi.json";
    QTemporaryDir dir;
    TFUpdate w({dir.filePath("no_port"), "NO", "NO", "PW", "PR", "PG", "LP", dir.filePath("simLuntar.sim"), dir.filePath("bin/")});
    ASSERT_TRUE(w.Auto_Mode());
    w.show();
    w.T_Avvio_Auto->stop();
    const QRect window(QPoint(0, 0), w.size());
    EXPECT_TRUE(window.contains(w.Panel_Auto->geometry())) << "the panel is cut by the window";
    const QRect panel(QPoint(0, 0), w.Panel_Auto->size());
    QList<QWidget*> controls;
    for (QLabel* l : w.Panel_Auto->findChildren<QLabel*>()) {
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << "text wider than its label";
        EXPECT_TRUE(panel.contains(l->geometry())) << "label cut by the panel's edge";
        controls << l;
    }
    controls << w.GPB;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " over " << controls[j]->objectName().toStdString();
    }
}
