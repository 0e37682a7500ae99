// updater_probe: the serial updater's own window and sequence (updater_core, started exactly as
// Ser_Luntar_Update starts them), watched from outside the window for tests and benchmarks.
//
//   updater_probe <the nine arguments of Ser_Luntar_Update>
//
// What it adds to the program, all from this main and none of it inside the window:
// - a message box the window shows (the "nothing to do" error) has its text printed on
//   standard output, one line, and is closed with OK as a user would;
// - once the window's sequence has ended, the three status labels are printed as the window
//   shows them ("INIT : OK", "FIRMWARE : ...", "PROJECT : ..." on three lines) and the window
//   is closed, which ends the program.
#include "updater/Unit1.h"
#include "updater/program.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {
void Print_Line(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    const QStringList args = Updater_Arguments(argc, argv);
    QApplication app(argc, argv);

    // The window's waits let it handle its events, so this timer also runs inside them and
    // inside the message box's own loop.
    QTimer watch;
    bool reported = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Print_Line(box->text());
            box->accept();
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TFUpdate*>(w);
            if (!window || reported || !window->Sequence_Done())
                continue;
            reported = true;
            Print_Line(QStringLiteral("INIT : ") + window->LInit->text());
            Print_Line(QStringLiteral("FIRMWARE : ") + window->LFirm->text());
            Print_Line(QStringLiteral("PROJECT : ") + window->LProj->text());
            window->close();
        }
    });
    watch.start(20);
    return Run_Update_Program(args);
}
