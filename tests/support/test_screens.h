#pragma once
// The screens of a test program on the offscreen platform. By default it has one screen of
// 1920x1080 at scale 1, which holds every window of the program at its own size. A test file
// that needs other screens names them at namespace scope, before the program's main runs:
//     const bool screens = Use_Test_Screens({{1920, 1080, 1.0}, {1920, 1080, 2.0}});
// The screens stand side by side, the first of them the primary screen.

#include <QByteArray>

#include <vector>

struct Test_Screen {
    int width;    // in device pixels
    int height;
    double scale; // the desktop's display scale: the screen is width/scale x height/scale
};

// Gives the program these screens in place of the default one; true.
bool Use_Test_Screens(std::vector<Test_Screen> screens);

// The screens the program gets.
std::vector<Test_Screen> Test_Screens();

// The offscreen platform's configuration for the screens (its configfile).
QByteArray Offscreen_Screen_Config(const std::vector<Test_Screen>& screens);
