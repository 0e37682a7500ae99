/*
 * Keeps the chosen screens in a function-local static, built on first use, so a Use_Test_Screens
 * call from a namespace-scope initializer in another file finds it ready, and turns them into the
 * offscreen platform's JSON.
 */
#include "tests/support/test_screens.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace {
std::vector<Test_Screen>& Chosen()
{
    static std::vector<Test_Screen> screens{{1920, 1080, 1.0}};
    return screens;
}
} // namespace

bool Use_Test_Screens(std::vector<Test_Screen> screens)
{
    Chosen() = std::move(screens);
    // The result lets the call initialize a namespace-scope bool, which makes it run before main.
    return true;
}

std::vector<Test_Screen> Test_Screens()
{
    return Chosen();
}

QByteArray Offscreen_Screen_Config(const std::vector<Test_Screen>& screens)
{
    QJsonArray list;
    int x = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        const Test_Screen& s = screens[i];
        // The scale comes from the screen's dots per inch against the standard 96.
        list.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("screen%1").arg(i)},
                                {QStringLiteral("x"), x},
                                {QStringLiteral("y"), 0},
                                {QStringLiteral("width"), s.width},
                                {QStringLiteral("height"), s.height},
                                {QStringLiteral("logicalDpi"), 96.0 * s.scale},
                                {QStringLiteral("logicalBaseDpi"), 96},
                                {QStringLiteral("dpr"), 1}});
        // Screens stand in a row: each starts where the one before ends, so two 1920-wide screens
        // sit at x 0 and 1920.
        x += s.width;
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("screens"), list}}).toJson();
}
