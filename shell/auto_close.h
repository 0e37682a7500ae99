#pragma once
// Test hook of automated runs: when the environment variable PLEXAR_CONFIGURATOR_AUTO_CLOSE is
// "1", the program writes "shown" to its standard output once its window is shown (the first
// turn of the message loop after the show) and ends; without the variable nothing changes.

#include <QApplication>
#include <QTimer>

#include <cstdio>

inline void Auto_Close_After_Show(QApplication& app)
{
    if (qEnvironmentVariable("PLEXAR_CONFIGURATOR_AUTO_CLOSE") != QLatin1String("1"))
        return;
    QTimer::singleShot(0, &app, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QApplication::quit();
    });
}
