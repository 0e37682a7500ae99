// The floor of the start benchmark: the least a Qt Widgets program does to show one window on
// the same platform. With PLEXAR_CONFIGURATOR_AUTO_CLOSE=1 it ends as the configurator does:
// "shown" on its standard output once the window is shown, then it quits.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(360, 420);
    window.setWindowTitle(QStringLiteral("Floor"));
    window.show();
    if (qEnvironmentVariable("PLEXAR_CONFIGURATOR_AUTO_CLOSE") == QLatin1String("1")) {
        QTimer::singleShot(0, &app, [] {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QApplication::quit();
        });
    }
    return app.exec();
}
