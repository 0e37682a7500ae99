// The floor of the start benchmark: the least a Qt Widgets program does to show one window on
// the same platform, ending as the configurator does under PLEXAR_CONFIGURATOR_AUTO_CLOSE=1.
#include "shell/auto_close.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(360, 420);
    window.setWindowTitle(QStringLiteral("Floor"));
    window.show();
    Auto_Close_After_Show(app);
    return app.exec();
}
