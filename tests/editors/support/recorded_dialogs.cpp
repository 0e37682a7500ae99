/*
 * Drives the editors' dialogs over project files in a test folder. Rows_File builds table file
 * bytes. When_Box_Opens polls on a timer for a real modal message box and runs an action on it.
 * The show and OK helpers arm that poll before the call that opens the box, because a modal box
 * holds the call inside its own event loop, where the timer still fires. The fixture's Show and
 * Press_OK clear the recorded boxes first, so the checks after them see only that call's boxes.
 */
#include "tests/editors/support/recorded_dialogs.h"

#include "state/UComon.h"
#include "tests/editors/support/project_state.h"
#include "tests/support/pictures.h"
#include "tests/support/test_files.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

QByteArray Rows_File(const QString& root, const QString& row, int count, int typo)
{
    QString text = QStringLiteral("<%1>\n").arg(root);
    // Rows are numbered from 1, and each row's %1 becomes r; count 3 with typo 2 writes rows 1 to
    // 3, with only row 2 broken.
    for (int r = 1; r <= count; ++r) {
        QString line = row.arg(r);
        if (r == typo)
            line.replace(line.indexOf(QLatin1String("=\"")), 2, QStringLiteral("="));
        text += QStringLiteral("  ") + line + QLatin1Char('\n');
    }
    text += QStringLiteral("</%1><!--SW_VERSION = 1.0-->\n").arg(root);
    return text.toUtf8();
}

void When_Box_Opens(std::function<void(QMessageBox&)> act, bool& done)
{
    // The counter and the function sit in shared_ptrs so that every rescheduled copy sees the same
    // tries and can queue itself again after When_Box_Opens has returned.
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, &done, tries, poll] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            done = true;
            act(*box);
        } else if (++*tries < 500) {
            QTimer::singleShot(10, *poll);
        }
    };
    QTimer::singleShot(0, *poll);
}

void Expect_Yes_No_Question(QMessageBox& box, const QString& text, const QString& picture)
{
    EXPECT_EQ(S(box.text()), S(text));
    EXPECT_EQ(box.icon(), QMessageBox::Question);
    ASSERT_NE(box.button(QMessageBox::No), nullptr);
    ASSERT_NE(box.button(QMessageBox::Yes), nullptr);
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
    EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::No));
    Save_Picture(box, picture);
}

void Show_With_Error_Box(QDialog& d, const QString& picture, QString& text)
{
    bool opened = false;
    // The poll is armed before show because the box opened by the show blocks until it is
    // answered.
    When_Box_Opens(
        [&](QMessageBox& box) {
            text = box.text();
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            Save_Picture(box, picture);
            // Accepting closes the error box, so the show can finish and the wait below can see
            // opened.
            box.accept();
        },
        opened);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_TRUE(QTest::qWaitFor([&opened] { return opened; }, 5000)) << "no box opened at the show";
}

void Expect_OK_Kept_By_No(QDialog& d, const QString& question, const QString& picture, const QString& path,
                          const QByteArray& kept)
{
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("Btn_OK"));
    ASSERT_NE(ok, nullptr);
    bool asked = false;
    When_Box_Opens(
        [&](QMessageBox& box) {
            Expect_Yes_No_Question(box, question, picture);
            // Escape gives No, the escape button checked above, so nothing may be written.
            QTest::keyClick(&box, Qt::Key_Escape);
        },
        asked);
    ok->click();
    // The box is modal inside click, so by the time click returns it has already been answered.
    EXPECT_TRUE(asked);
    EXPECT_EQ(Read_Test_File(path), kept);
    EXPECT_TRUE(d.isVisible());

    // Return presses the default button: No again.
    asked = false;
    When_Box_Opens([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, asked);
    ok->click();
    EXPECT_TRUE(asked);
    EXPECT_EQ(Read_Test_File(path), kept);
    EXPECT_TRUE(d.isVisible());
}

void Recorded_Dialog_Test::Open_Project_Folder(int model, const QString& folder, const Project_Files_Out& files)
{
    Open_Project_State(model, dir.filePath(folder));
    EXPECT_TRUE(QDir().mkpath(Project_Folder));
    // Project_Path resolves against the folder and paths set by Open_Project_State.
    for (const auto& [file, bytes] : files)
        EXPECT_TRUE(Write_Test_File(Project_Path(file), bytes));
}

void Recorded_Dialog_Test::Show(QDialog& d)
{
    boxes.clear();
    // Resetting the result drops an accept or reject left over from an earlier use of the dialog,
    // so a later result() check sees only this run.
    d.setResult(0);
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    QApplication::processEvents();
}

void Recorded_Dialog_Test::Press_OK(QDialog& d, bool yes)
{
    boxes.clear();
    // The recorder gives answer as the reply to each question that this click raises.
    answer = yes;
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("Btn_OK"));
    ASSERT_NE(ok, nullptr);
    ok->click();
}
