// Every window of every model from the keyboard: the main window and each dialog as the program
// shows it (the combined update dialog on both its roads). Tab goes once round every control that
// takes the focus, by place: right along a row, down to the next, a group's controls one run in
// the group's own place. The main window is active again after a dialog closes, with the focus on
// the button that opened it, and draws its focus frame from the start.

#include "dialogs_fixture.h"

#include "tests/support/tab_walk.h"
#include "update/UBoot.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class Tab_By_Place : public Dialogs_Test {
protected:
    // The main window of the model and its dialogs, shown and active, in project "tab"; dialogs
    // are shown for real.
    std::unique_ptr<TFPlexareFirmWare> Start_Shown(int model)
    {
        auto w = Start_With_Dialogs(model, QStringLiteral("tab"));
        Set_Show_Dialog_Hook(nullptr);
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    static void Expect_By_Place(QWidget* window)
    {
        const QList<QWidget*> walk = Tab_Walk(window);
        const QString faults = Place_Faults(walk, Focusable_Controls(window));
        EXPECT_TRUE(faults.isEmpty()) << faults.toStdString() << "\nwalk: " << Control_Names(walk).toStdString();
    }
};

} // namespace

TEST_F(Tab_By_Place, EveryWindowOfEveryModel)
{
    for (int model : All_Models) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        auto w = Start_Shown(model);
        {
            SCOPED_TRACE("main window");
            Expect_By_Place(w.get());
        }
        for (int i = 0; i < static_cast<int>(Dialog_Id::Count); ++i) {
            const auto id = static_cast<Dialog_Id>(i);
            const std::vector<int> args = id == Dialog_Id::FBoot ? std::vector<int>{TFBoot::Form_USB, TFBoot::Form_Ethernet}
                                                                  : std::vector<int>{0};
            for (int arg : args) {
                SCOPED_TRACE(std::string(Dialog_Name(id)) + " " + std::to_string(arg));
                Show_And_Check(id, arg, [](TPlexarDialog* d) {
                    QApplication::setActiveWindow(d);
                    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                    Expect_By_Place(d);
                });
            }
        }
        Clear_Dialogs();
    }
}

// The general parameters left by Cancel and Yes at "exit without saving?": the main window is
// the active window again and its Set Communication button, which opened them, has the focus.
TEST_F(Tab_By_Place, TheMainWindowIsActiveAfterADialogWithTheFocusOnItsButton)
{
    auto w = Start_Shown(MODEL_COBRIN);
    EXPECT_TRUE(w->testAttribute(Qt::WA_KeyboardFocusChange)) << "no focus frame before the first key";
    QPushButton* opener = w->Btn_Prm_Gen;
    opener->setFocus(Qt::TabFocusReason);
    TPlexarDialog* d = Dialog(Dialog_Id::FParGen);
    bool ran = false;
    QTimer::singleShot(0, d, [&] {
        ran = true;
        // A change, then Cancel: the question is answered Yes.
        QWidget* field = QApplication::focusWidget();
        ASSERT_TRUE(field);
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_1);
        QTest::keyClick(d, Qt::Key_Escape);
        if (d->isVisible())
            d->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
    });
    QTest::keyClick(opener, Qt::Key_Space);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(d->isVisible());
    QApplication::processEvents();
    const auto name = [](const QWidget* x) { return x ? x->objectName().toStdString() : std::string("none"); };
    EXPECT_EQ(QApplication::activeWindow(), w.get()) << name(QApplication::activeWindow());
    EXPECT_EQ(QApplication::focusWidget(), opener) << name(QApplication::focusWidget());
}
