// Entry of the window-system input tests: a private X server first, then a QApplication on the
// xcb platform connected to it, then the GoogleTest cases. Without the server (or its input
// tool) the program fails: the test script installs both.
#include "tests/xinput/support/x_server.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    QString display;
    QString why;
    if (!Start_X_Server(&display, &why)) {
        std::fprintf(stderr, "No X server for the input tests: %s\n", qPrintable(why));
        return 1;
    }
    qputenv("DISPLAY", display.toLocal8Bit());
    if (!Run_Xdotool({QStringLiteral("version")}, &why)) {
        std::fprintf(stderr, "No input tool for the input tests: %s\n", qPrintable(why));
        Stop_X_Server();
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("XAUTHORITY");
    int result = 1;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    Stop_X_Server();
    return result;
}
