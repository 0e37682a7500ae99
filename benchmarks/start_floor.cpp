// The floor of the start benchmark: the least a Qt Widgets program does to show a main window
// with a line of text and a button on the same platform (so it loads the fonts, as any window
// that shows text must), ending as the configurator does under PLEXAR_CONFIGURATOR_AUTO_CLOSE=1.
#include "shell/auto_close.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Floor"), &window));
    layout->addWidget(new QPushButton(QStringLiteral("Close"), &window));
    window.resize(360, 420);
    window.setWindowTitle(QStringLiteral("Floor"));
    window.show();
    Auto_Close_After_Show(window);
    return app.exec();
}
