// The main window from the keyboard and through a screen reader's view, in every model: Tab goes
// through the buttons and the web link as they stand (row by row from the top, left to right in a
// row); Return, Enter and Space press the focused button or link; every button has a name.

#include "main_window_fixture.h"

#include "tests/support/pictures.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Name(const QWidget* w) { return w ? w->objectName().toStdString() : "none"; }

std::string Names(const std::vector<QWidget*>& controls)
{
    std::string out;
    for (const QWidget* w : controls)
        out += Name(w) + " ";
    return out;
}

class Main_Keyboard : public Main_Window_Test {
protected:
    // The model's main window shown and active; from Daskel on with a project open (the settings
    // name it), whose DM1 switch is on so that Daskel's two DM1 buttons take part: the models
    // before it are started without a project.
    std::unique_ptr<TFPlexareFirmWare> Show_Window(int model)
    {
        Device_Model = model;
        if (model == MODEL_DASKEL) {
            const QString folder = exe + QStringLiteral("/PROJECTS/P");
            QDir().mkpath(folder);
            EXPECT_TRUE(Write_Test_File(folder + QStringLiteral("/ParGen.xml"), "<Par_Gen><J1939_Send_DM1>1</J1939_Send_DM1></Par_Gen>"));
            Write_Settings_Text(Settings_With_Project(QStringLiteral("P")));
        }
        auto w = Start();
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();
        return w;
    }

    // The controls that take the focus by Tab, in the order in which they stand.
    static std::vector<QWidget*> Standing(TFPlexareFirmWare* w)
    {
        std::vector<QWidget*> out;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus))
                out.push_back(c);
        }
        auto place = [w](const QWidget* c) {
            const QPoint at = c->mapTo(w, QPoint(0, 0));
            return std::pair(at.y(), at.x());
        };
        std::sort(out.begin(), out.end(), [&](const QWidget* a, const QWidget* b) { return place(a) < place(b); });
        return out;
    }

    // The controls that Tab reaches, from the one that has the focus once round.
    static std::vector<QWidget*> Tab_Chain(Qt::Key key = Qt::Key_Tab)
    {
        std::vector<QWidget*> out;
        QWidget* start = QApplication::focusWidget();
        if (!start)
            return out;
        out.push_back(start);
        for (int i = 0; i < 100; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget* f = QApplication::focusWidget();
            if (!f || f == start)
                break;
            out.push_back(f);
        }
        return out;
    }
};

TEST_F(Main_Keyboard, TabFollowsTheButtonsAndTheLinkAsTheyStand)
{
    for (int model : All_Models) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        auto w = Show_Window(model);
        const std::vector<QWidget*> standing = Standing(w.get());
        // The picture buttons, New and Open, Set Communication, Update Device, and the link.
        ASSERT_GE(standing.size(), 8u) << Names(standing);
        EXPECT_NE(std::find(standing.begin(), standing.end(), w->L_Korvel), standing.end()) << "the web link takes no focus";
        ASSERT_TRUE(QApplication::focusWidget()) << "nothing has the focus at the start";
        standing.front()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Names(Tab_Chain()), Names(standing));
        // Shift+Tab goes the same way back.
        std::vector<QWidget*> back = {standing.front()};
        back.insert(back.end(), standing.rbegin(), standing.rend() - 1);
        EXPECT_EQ(Names(Tab_Chain(Qt::Key_Backtab)), Names(back));
        if (model == MODEL_VENDRA || model == MODEL_LUNTAR) {
            w->Btn_Define_Receive_TPDO->isVisible() ? w->Btn_Define_Receive_TPDO->setFocus(Qt::TabFocusReason)
                                                    : w->Btn_Define_Receive_J1939->setFocus(Qt::TabFocusReason);
            Save_Picture(*w, QStringLiteral("main_window_focus_") + Model_Name(model));
            w->L_Korvel->setFocus(Qt::TabFocusReason);
            Save_Picture(*w, QStringLiteral("main_window_link_focus_") + Model_Name(model));
        }
        w->hide();
    }
}

// Return and Enter (the keypad's) press the focused button once each, as Space does; on the
// web link they, and Space, open the maker's page.
TEST_F(Main_Keyboard, ReturnEnterAndSpacePressTheFocusedButtonOrLink)
{
    for (int model : All_Models) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        auto w = Show_Window(model);
        std::vector<QPushButton*> buttons;
        for (QWidget* c : Standing(w.get())) {
            if (auto* b = qobject_cast<QPushButton*>(c); b && b != w->Btn_Close)
                buttons.push_back(b);
        }
        ASSERT_GE(buttons.size(), 6u);
        // The description buttons run their writers (with a project open).
        int described = 0;
        Set_Create_EDS([&described] { ++described; });
        Set_Check_Create_GSD([&described] { ++described; });
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
        for (QPushButton* b : buttons) {
            SCOPED_TRACE(Name(b));
            QSignalSpy clicked(b, &QPushButton::clicked);
            for (const auto& k : keys) {
                b->setFocus(Qt::TabFocusReason);
                QTest::keyClick(b, k.key, k.modifiers);
            }
            EXPECT_EQ(clicked.count(), 3);
        }
        // Each press did what a click does: a dialog, a writer, or a message (no project open, a
        // compile that fails).
        EXPECT_EQ(shown.size() + boxes.size() + described, 3 * buttons.size());
        Set_Create_EDS(nullptr);
        Set_Check_Create_GSD(nullptr);

        links.clear();
        for (const auto& k : keys) {
            w->L_Korvel->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w->L_Korvel, k.key, k.modifiers);
        }
        ASSERT_EQ(links.size(), 3u);
        EXPECT_EQ(links[0], Maker_Page_Link());

        // Return on Close closes the window.
        w->Btn_Close->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->Btn_Close, Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
        shown.clear();
        boxes.clear();
    }
}

// A key held down on the maker's web link opens the page once: its auto-repeated presses open
// nothing, and the next press opens it again.
TEST_F(Main_Keyboard, AKeyHeldOnTheWebLinkOpensThePageOnce)
{
    auto w = Show_Window(MODEL_LUNTAR);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        links.clear();
        w->L_Korvel->setFocus(Qt::TabFocusReason);
        for (int held = 0; held < 2; ++held) {
            for (int i = 0; i < 6; ++i) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), i > 0);
                QApplication::sendEvent(w->L_Korvel, &press);
            }
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(w->L_Korvel, &release);
            EXPECT_EQ(links.size(), size_t(held + 1));
        }
    }
}

// With the new-version link shown, Tab goes through the buttons and both links as they stand:
// the maker's web link before the new-version link below it, in every model.
TEST_F(Main_Keyboard, TabFollowsThePlacesWithTheNewVersionLinkShown)
{
    for (int model : All_Models) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        auto w = Show_Window(model);
        w->LL_Update->setText(QStringLiteral("New version available"));
        w->LL_Update->adjustSize();
        w->LL_Update->show();
        QApplication::processEvents();
        const std::vector<QWidget*> standing = Standing(w.get());
        const auto maker = std::find(standing.begin(), standing.end(), w->L_Korvel);
        const auto update = std::find(standing.begin(), standing.end(), w->LL_Update);
        ASSERT_NE(maker, standing.end());
        ASSERT_NE(update, standing.end());
        EXPECT_LT(maker, update) << "the new-version link stands above the maker's";
        standing.front()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Names(Tab_Chain()), Names(standing));
        w->hide();
    }
}

// A screen reader names every button: the step buttons by their captions, the three picture
// buttons by their hints, also after a language change; the link by the host it opens.
TEST_F(Main_Keyboard, EveryButtonHasAnAccessibleName)
{
    for (int model : All_Models) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        auto w = Show_Window(model);
        for (QWidget* c : Standing(w.get())) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
            ASSERT_NE(a, nullptr) << Name(c);
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << Name(c);
        }
        for (QPushButton* b : {w->Btn_Info, w->Btn_Opz, w->Btn_Close}) {
            EXPECT_FALSE(b->toolTip().isEmpty());
            EXPECT_EQ(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name), b->toolTip()) << Name(b);
        }
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w->L_Korvel)->text(QAccessible::Name), Web_Host);
        w->hide();
    }
    // Another language: the names follow the hints.
    Device_Model = MODEL_LUNTAR;
    auto w = Start();
    Lang_Texts[static_cast<int>(T_Information)] = QStringLiteral("Informazioni");
    w->Set_Lang();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w->Btn_Info)->text(QAccessible::Name), QStringLiteral("Informazioni"));
}

} // namespace
