// Starting an updater from an update dialog: the box for a program that cannot be started.
#include "forms/message_box.h"
#include "tests/support/test_files.h"
#include "tests/update/support/update_fixture.h"
#include "update/update_start.h"

#include <QDir>

#include <gtest/gtest.h>

// Runs Run_Updater on two programs that cannot start, a plain text file and a file the test does
// not write, and expects a single error box for each that gives the path with native separators
// and then the reason.
TEST(Run_Updater, ProgramThatCannotStartIsNamedWithTheReason)
{
    Update_Test_Env env;
    const QString plain = env.exe + "/Ethernet_Update.exe";
    ASSERT_TRUE(Write_Test_File(plain, "not a program"));
    const struct {
        QString program;
        const char* reason;
    } cases[] = {
        {plain, "The file is not an executable program."},
        {env.exe + "/USB_Pelmo_Update.exe", "The file does not exist."},
    };
    for (const auto& c : cases) {
        // The box list is cleared for each case so that the size check counts only the boxes from
        // this case.
        env.boxes.clear();
        const Start_Result r = Run_Updater(nullptr, c.program, {QStringLiteral("x")});
        EXPECT_EQ(r.status, Start_Status::Not_Started);
        ASSERT_EQ(env.boxes.size(), 1);
        EXPECT_EQ(env.boxes[0].kind, int(Box_Kind::Error));
        EXPECT_EQ(env.boxes[0].text, QStringLiteral("The program cannot be started:\n") + QDir::toNativeSeparators(c.program)
                                         + QLatin1Char('\n') + QLatin1String(c.reason));
    }
}
