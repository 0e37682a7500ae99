// Ser_Luntar_Update: writes a Luntar device's firmware and configuration images over a serial
// port and verifies them by reading them back. Started by the configurator with nine arguments:
// device (for example /dev/ttyUSB0), FW, FR, PW, PR, PG, LP, firmware image, bank folder.
#include "updater/Unit1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The arguments exactly as given, before the toolkit looks at them.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QApplication app(argc, argv);
    TFUpdate FUpdate(args);
    if (FUpdate.Exit_Requested())
        return 0;
    FUpdate.show();
    return app.exec();
}
