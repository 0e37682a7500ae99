// The floor of the start benchmark: the least a Qt Widgets program does to show a main window
// with a line of text and a button on the same platform (so it loads the fonts, as any window
// that shows text must), ending with the same first-paint report as start_configurator.
#include "benchmarks/first_paint.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    Report_First_Paint_And_Quit([&window](QObject* o) { return o == &window; });
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Floor"), &window));
    layout->addWidget(new QPushButton(QStringLiteral("Close"), &window));
    window.resize(360, 420);
    window.setWindowTitle(QStringLiteral("Floor"));
    window.show();
    return app.exec();
}
