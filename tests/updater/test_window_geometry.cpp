// The updater's window in both of its modes keeps its size and every control its place and size
// on a 1920x1080 screen of 96 dpi: the record under tests/data/window_geometry_updater.txt pins
// them (PLEXAR_WRITE_GEOMETRY=1 writes it anew from the window as it is).
#include "updater/Unit1.h"
#include "tests/support/window_geometry.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

TEST(Window_Geometry, BothModesKeepTheirSizeAndTheControlsTheirPlaces)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080))
        << "the test runs on the screen of tests/data/screen_1920x1080.json";
    QTemporaryDir dir;
    Geometry_Record actual;
    {
        // The automatic mode, measured before its sequence starts (no port is opened).
        TFUpdate w({dir.filePath("no_port"), "NO", "NO", "PW", "PR", "PG", "LP", dir.filePath("simLuntar.sim"),
                    dir.filePath("bin/")});
        ASSERT_TRUE(w.Auto_Mode());
        w.show();
        actual.Add(QStringLiteral("automatic mode"), &w);
        w.T_Avvio_Auto->stop();
    }
    {
        TFUpdate w(QStringList{});
        w.show();
        actual.Add(QStringLiteral("without arguments"), &w);
    }
    Check_Geometry_Record(actual, QStringLiteral("window_geometry_updater.txt"));
}
