// With the built-in texts at scale 1 on a screen that holds them, every window of every model
// keeps its size and every control its place and size: the record under
// tests/data/window_geometry_configurator.txt pins them (PLEXAR_WRITE_GEOMETRY=1 writes it anew
// from the windows as they are). The test runs on a 1920x1080 screen of 96 dpi (the offscreen
// platform's screen configured in tests/data/screen_1920x1080.json).

#include "tests/shell/support/every_window.h"
#include "tests/support/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
class Window_Geometry : public Every_Window_Test {};

TEST_F(Window_Geometry, EveryWindowKeepsItsSizeAndTheControlsTheirPlaces)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080))
        << "the test runs on the screen of tests/data/screen_1920x1080.json";
    Geometry_Record actual;
    Visit_Every_Window([&](const QString& name, QWidget* window) { actual.Add(name, window); });
    Check_Geometry_Record(actual, QStringLiteral("window_geometry_configurator.txt"));
}
} // namespace
