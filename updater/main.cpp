// Ser_Luntar_Update: writes a Luntar device's firmware and configuration images over a serial
// port and verifies them by reading them back. Started by the configurator with nine arguments:
// device (for example /dev/ttyUSB0), FW, FR, PW, PR, PG, LP, firmware image, bank folder.
#include "updater/program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const QStringList args = Updater_Arguments(argc, argv);
    QApplication app(argc, argv);
    return Run_Update_Program(args);
}
