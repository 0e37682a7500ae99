// Entry of every test program: a QApplication (offscreen platform unless a display is asked
// for, with the program's test screens), then the GoogleTest cases.
#include "tests/support/test_screens.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's own screen (800x600) holds fewer windows than a desktop's.
    QTemporaryDir config_dir;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const QString config = config_dir.filePath(QStringLiteral("screens.json"));
        QFile file(config);
        if (!config_dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(Offscreen_Screen_Config(Test_Screens())) < 0
            || !file.flush()) {
            std::fprintf(stderr, "The test screens cannot be written to %s\n", qPrintable(config));
            return 1;
        }
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
