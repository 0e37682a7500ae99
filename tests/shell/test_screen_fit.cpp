// Every window within its screen: the program's windows on the screens that a desktop's display
// scale makes of a 1920x1080 screen (logical 1920x1080, 1280x720, 960x540). Every window of
// every model and hardware variant (the main window, the dialogs its buttons open, the general
// parameters folded and unfolded, the project, options, about and update dialogs) stands within
// the available area of its screen, its OK and Cancel (or Update) whole in view and reached by
// a click at their centre, which closes it; a window larger than its screen scrolls and keeps
// its focused control in view. The general parameters that grow with the hardware variant stay
// within the screen.

#include "tests/shell/dialogs_fixture.h"
#include "tests/shell/support/grid_dialogs.h"
#include "tests/support/pictures.h"
#include "tests/support/test_screens.h"

#include "forms/screen_fit.h"
#include "update/UBoot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QScreen>
#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace {

// Side by side: scale 1, 1.5 and 2.
const bool screens_chosen = Use_Test_Screens({{1920, 1080, 1.0}, {1920, 1080, 1.5}, {1920, 1080, 2.0}});

QScreen* Screen_Of(int width)
{
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->geometry().width() == width)
            return s;
    }
    return nullptr;
}

std::string Text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
}

// The window with its frame stands within the screen's available area.
void Expect_Within(QWidget* window, QScreen* screen)
{
    EXPECT_EQ(window->screen(), screen);
    const QRect area = screen->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << window->objectName().toStdString() << " at " << Text(window->frameGeometry()) << " on " << Text(area);
}

// The part of w that its window leaves in view: what a scroll area's viewport, a masked
// parent and the window itself do not cut off (a folded group box may cut off more).
QRect Seen_Part(const QWidget* w)
{
    QRect seen = w->rect();
    QPoint offset;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        offset += p->pos();
        const QWidget* parent = p->parentWidget();
        const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (parent->isWindow() || (area && area->viewport() == parent))
            seen &= parent->rect().translated(-offset);
        if (!parent->mask().isEmpty())
            seen &= parent->mask().boundingRect().translated(-offset);
    }
    return seen;
}

// The control is whole in view.
bool Whole_In_View(const QWidget* w)
{
    return w->isVisible() && Seen_Part(w) == w->rect();
}

// The control is in view as far as the view can hold it: whole, or where it is larger than the
// scroll area's view, across the whole view.
bool In_View(const QWidget* w)
{
    QSize room = w->size();
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        if (area && area->viewport() == p)
            room = room.boundedTo(p->size());
    }
    return w->isVisible() && Seen_Part(w).size() == room;
}

// The button is whole in view and a click at its centre reaches it.
void Expect_Pressable(QWidget* window, QAbstractButton* b)
{
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_TRUE(Whole_In_View(b)) << b->objectName().toStdString() << ": in view " << Text(Seen_Part(b)) << " of "
                                  << Text(b->rect());
    const QPoint centre = b->mapTo(window, b->rect().center());
    QWidget* hit = window->childAt(centre);
    EXPECT_TRUE(hit == b || b->isAncestorOf(hit)) << b->objectName().toStdString() << ": a click reaches "
                                                  << (hit ? hit->objectName().toStdString() : std::string("nothing"));
}

// Clicks where the button stands, as a user does.
void Click_At(QWidget* window, QAbstractButton* b)
{
    const QPoint centre = b->mapTo(window, b->rect().center());
    QWidget* hit = window->childAt(centre);
    ASSERT_NE(hit, nullptr);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, centre));
}

// A folded group box hides the controls it holds by cutting them off.
bool In_Folded_Box(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QGroupBox*>(p) && !p->rect().intersects(QRect(w->mapTo(p, QPoint(0, 0)), w->size())))
            return true;
    }
    return false;
}

// Every control that Tab stops at comes into view when it has the focus.
void Expect_Focus_In_View(QWidget* window)
{
    // The keyboard works in the active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    int steps = 0;
    for (QWidget* w = window->nextInFocusChain(); w != window && steps < 500; w = w->nextInFocusChain(), ++steps) {
        if (!Takes_Tab_Focus(window, w) || In_Folded_Box(w))
            continue;
        w->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(In_View(w)) << w->objectName().toStdString() << ": in view " << Text(Seen_Part(w)) << " of "
                                      << Text(w->rect());
    }
}

QAbstractButton* Button(QWidget* d, const char* name)
{
    return d->findChild<QAbstractButton*>(QLatin1String(name));
}

// The buttons of a dialog's row that end it.
struct Closing_Buttons {
    QAbstractButton* ok;
    QAbstractButton* cancel;
};
Closing_Buttons Closers(TPlexarDialog* d)
{
    QAbstractButton* ok = Button(d, "Btn_OK");
    for (const char* other : {"Btn_Update", "LbButton1"}) {
        if (!ok || !ok->isVisible())
            ok = Button(d, other);
    }
    return {ok, Button(d, "Btn_Cancel")};
}

class Screen_Fit_Test : public Grid_Dialogs_Test {
protected:
    void SetUp() override
    {
        Grid_Dialogs_Test::SetUp();
        ASSERT_TRUE(screens_chosen);
        ASSERT_EQ(QGuiApplication::screens().size(), 3);
    }

    // The main window of the variant (the dialogs its buttons open in opened) shown on the
    // screen, centred as the program starts it.
    std::unique_ptr<TFPlexareFirmWare> Start_On(QScreen* screen, const Variant& v, std::vector<Dialog_Id>& opened)
    {
        auto w = Start_Variant(v, opened);
        w->setScreen(screen);
        w->move(screen->availableGeometry().center() - w->rect().center());
        w->show();
        return w;
    }

    // Shows the dialog as the program does; check runs while it is shown and may close it
    // (true when it did). Returns whether the dialog closed by itself.
    static bool Show_And_Check(Dialog_Id id, int arg, const std::function<void(TPlexarDialog*)>& check)
    {
        TPlexarDialog* d = Dialog(id);
        bool closed = false;
        QTimer::singleShot(0, d, [&] {
            check(d);
            closed = !d->isVisible();
            if (!closed)
                d->reject();
        });
        Show_Dialog(id, arg);
        return closed;
    }

    // The shown dialog within the screen, its closing buttons pressable, its focus in view;
    // a click on Cancel closes it.
    static void Check_Dialog(TPlexarDialog* d, QScreen* screen, const QString& picture)
    {
        Expect_Within(d, screen);
        const Closing_Buttons b = Closers(d);
        for (QAbstractButton* button : {b.ok, b.cancel}) {
            if (button && button->isVisible())
                Expect_Pressable(d, button);
        }
        if (!picture.isEmpty())
            Save_Picture(*d, picture);
        Expect_Focus_In_View(d);
        // A click on Cancel (the about box: on OK) closes it.
        if (b.cancel && b.cancel->isVisible())
            Click_At(d, b.cancel);
        else if (b.ok && b.ok->isVisible())
            Click_At(d, b.ok);
    }

    void Check_Every_Window(QScreen* screen)
    {
        const QString size = QStringLiteral("%1x%2").arg(screen->geometry().width()).arg(screen->geometry().height());
        bool first = true;
        for (const Variant& v : Variants()) {
            SCOPED_TRACE(testing::Message() << Model_Name(v.model).toStdString() << " " << (v.device_type ? v.device_type : ""));
            std::vector<Dialog_Id> opened;
            auto w = Start_On(screen, v, opened);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
            Expect_Within(w.get(), screen);
            Expect_Focus_In_View(w.get());
            const QString name = QStringLiteral("%1_%2%3").arg(size, Model_Name(v.model), QLatin1String(v.device_type ? v.device_type : ""));
            Save_Picture(*w, name + QStringLiteral("_main"));
            std::vector<std::pair<Dialog_Id, int>> shows;
            for (Dialog_Id id : opened)
                shows.push_back({id, 0});
            // The dialogs of every model, once on each screen.
            if (first) {
                for (Dialog_Id id : {Dialog_Id::FNew_Project, Dialog_Id::FOpenConf, Dialog_Id::FBootCAN, Dialog_Id::FBootTCP,
                                     Dialog_Id::FBootSer})
                    shows.push_back({id, 0});
                shows.push_back({Dialog_Id::FBoot, TFBoot::Form_USB});
                shows.push_back({Dialog_Id::FBoot, TFBoot::Form_Ethernet});
            }
            Point_Port_Searches(exe);
            first = false;
            for (const auto& [id, arg] : shows) {
                SCOPED_TRACE(testing::Message() << Dialog_Name(id) << " " << arg);
                const QString picture = name + QLatin1Char('_') + QLatin1String(Dialog_Name(id)) + QString::number(arg);
                const bool closed = Show_And_Check(id, arg, [&](TPlexarDialog* d) { Check_Dialog(d, screen, picture); });
                EXPECT_TRUE(closed) << "its button did not close it";
                if (id == Dialog_Id::FParGen)
                    Check_Folds(screen);
            }
            w->hide();
            End_Variant(w);
        }
    }

    // The general parameters unfolded, then folded: within the screen, OK pressable; OK closes
    // the dialog.
    static void Check_Folds(QScreen* screen)
    {
        for (const char* fold : {"_Expande", "_Collapse"}) {
            SCOPED_TRACE(fold);
            const bool closed = Show_And_Check(Dialog_Id::FParGen, 0, [&](TPlexarDialog* d) {
                for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
                    if (b->objectName().endsWith(QLatin1String(fold)) && b->isVisible())
                        b->click();
                }
                Expect_Within(d, screen);
                const Closing_Buttons c = Closers(d);
                ASSERT_NE(c.ok, nullptr);
                Expect_Pressable(d, c.ok);
                Expect_Pressable(d, c.cancel);
                Expect_Focus_In_View(d);
                Click_At(d, c.ok);
            });
            EXPECT_TRUE(closed) << "OK did not close it";
        }
    }
};

TEST_F(Screen_Fit_Test, EveryWindowOnAScreenOf1280x720)
{
    Check_Every_Window(Screen_Of(1280));
}

TEST_F(Screen_Fit_Test, EveryWindowOnAScreenOf960x540)
{
    Check_Every_Window(Screen_Of(960));
}

// On a screen that holds them, the windows keep their own shape: no scrolling, the controls
// where they stood.
TEST_F(Screen_Fit_Test, AScreenThatHoldsTheWindowChangesNothing)
{
    QScreen* screen = Screen_Of(1920);
    for (const Variant& v : Variants()) {
        SCOPED_TRACE(testing::Message() << Model_Name(v.model).toStdString() << " " << (v.device_type ? v.device_type : ""));
        std::vector<Dialog_Id> opened;
        auto w = Start_On(screen, v, opened);
        EXPECT_FALSE(Is_Screen_Fitted(w.get()));
        EXPECT_EQ(w->findChild<QScrollArea*>(), nullptr);
        Expect_Within(w.get(), screen);
        for (Dialog_Id id : opened) {
            SCOPED_TRACE(Dialog_Name(id));
            Show_And_Check(id, 0, [&](TPlexarDialog* shown) {
                EXPECT_FALSE(Is_Screen_Fitted(shown));
                for (QObject* o : shown->children())
                    EXPECT_FALSE(qobject_cast<QScrollArea*>(o)) << "scrolls";
                Expect_Within(shown, screen);
            });
        }
        w->hide();
        End_Variant(w);
    }
}

// Luntar's general parameters grow with the older hardware variant; at scale 1 on 1920x1080
// the dialog moves up rather than past the screen's edge, OK in view.
TEST_F(Screen_Fit_Test, TheGeneralParametersStayWithinTheScreenWhenTheyGrow)
{
    QScreen* screen = Screen_Of(1920);
    for (const char* type : {"0", "1"}) {
        SCOPED_TRACE(type);
        std::vector<Dialog_Id> opened;
        auto w = Start_On(screen, {MODEL_LUNTAR, type}, opened);
        int heights[2] = {0, 0};
        Show_And_Check(Dialog_Id::FParGen, 0, [&](TPlexarDialog* d) {
            auto* variant = d->findChild<QComboBox*>(QStringLiteral("CB_Select_Device"));
            ASSERT_NE(variant, nullptr);
            heights[0] = d->height();
            // Centred on the screen at the size it shows with, as a window manager places it.
            const QRect area = screen->availableGeometry();
            d->move(area.center() - d->frameGeometry().center() + d->frameGeometry().topLeft());
            Expect_Within(d, screen);
            variant->setCurrentIndex(1 - variant->currentIndex());
            heights[1] = d->height();
            Expect_Within(d, screen);
            Expect_Pressable(d, Closers(d).ok);
            Expect_Pressable(d, Closers(d).cancel);
            Save_Picture(*d, QStringLiteral("FParGen_Luntar_variant_switch_from_%1").arg(QLatin1String(type)));
        });
        EXPECT_NE(heights[0], heights[1]) << "the variant changes the dialog's height";
        w->hide();
        End_Variant(w);
    }
}

} // namespace
