// Every dialog object exists from program start, but builds its controls at its first show. One
// table over the dialog registry, for every model: start-up creates the 33 dialogs without a
// control; a language change (or a dialog's own Set_Lang) before a dialog's first show builds
// nothing, and the build then shows the new texts (the 27 dialogs that follow a language change),
// the texts of the dialog's creation (the four that keep them) or fixed English (the about box);
// the program's show (Show_Dialog) builds a dialog once, before its Prepare runs, with the title
// area's software code. How each built dialog looks, and its public calls before a first show,
// are tested with the dialog's own tests.

#include "dialogs_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iterator>
#include <vector>

namespace {

// Where a dialog's captions come from.
enum class Texts {
    Follow,        // the current interface texts: it follows a language change
    Creation,      // the interface texts of its creation
    Fixed_English, // texts of its own (the about box)
    At_Each_Show,  // the current interface texts, taken at each show (the combined update dialog)
};

struct Registry_Case {
    Dialog_Id id;
    Texts texts;
    bool title_area = true; // L_SW_Code and L_SW_Desc
    // The arguments the program shows the dialog with (Show_Dialog).
    std::vector<int> shows = {0};
};

// The registry in creation order.
const Registry_Case Registry[] = {
    {Dialog_Id::FNew_Project, Texts::Follow},
    {Dialog_Id::FOpenConf, Texts::Follow},
    {Dialog_Id::FAbout, Texts::Fixed_English, false},
    {Dialog_Id::FSoftOptions, Texts::Follow},
    {Dialog_Id::FParGen, Texts::Follow},
    {Dialog_Id::FReceiveJ1939, Texts::Follow},
    {Dialog_Id::FTransmitJ1939, Texts::Follow},
    {Dialog_Id::FDefineRecJ1939, Texts::Follow},
    {Dialog_Id::FDefineTransJ1939, Texts::Follow},
    {Dialog_Id::FBootCAN, Texts::Follow},
    {Dialog_Id::FModbusWriteRequest, Texts::Follow},
    {Dialog_Id::FModbusReadRequest, Texts::Follow},
    {Dialog_Id::FBootTCP, Texts::Follow},
    {Dialog_Id::FReceive_J1939_Daskel, Texts::Follow},
    {Dialog_Id::FTransmit_J1939_Daskel, Texts::Follow},
    {Dialog_Id::FDefine_TPDO, Texts::Follow},
    {Dialog_Id::FDefine_RPDO, Texts::Follow},
    {Dialog_Id::FModbusReadReq_Kalvo, Texts::Follow},
    {Dialog_Id::FModbusWriteReq_Kalvo, Texts::Follow},
    {Dialog_Id::FDefine_Server_SDO_Read, Texts::Follow},
    {Dialog_Id::FDefine_Server_SDO_Write, Texts::Follow},
    {Dialog_Id::FDefine_Client_SDO, Texts::Follow},
    {Dialog_Id::FDefine_NodeGuard, Texts::Follow},
    {Dialog_Id::FReceive_J1939_Frame_Vendra, Texts::Follow},
    {Dialog_Id::FTransmit_J1939_Frame_Vendra, Texts::Follow},
    {Dialog_Id::FConf_Regs_Kalvo, Texts::Creation},
    {Dialog_Id::FReceive_CAN_Frames, Texts::Creation},
    {Dialog_Id::FTransmit_J1939_Frame_Atmel_Luntar, Texts::Follow},
    {Dialog_Id::FBootSer, Texts::Creation},
    {Dialog_Id::FTransmit_CAN_Frames, Texts::Creation},
    {Dialog_Id::FDefineDM1_J1939, Texts::Follow},
    {Dialog_Id::FModbusReadRequest_DM1_J1939, Texts::Follow},
    {Dialog_Id::FBoot, Texts::At_Each_Show, true, {TFBoot::Form_USB, TFBoot::Form_Ethernet}},
};
static_assert(std::size(Registry) == static_cast<size_t>(Dialog_Id::Count));

// The marker that the test's "language" puts before every interface text.
const QString Marker = QStringLiteral("\u00a7");

// The texts a dialog shows: its title, its labels, buttons and group boxes.
QStringList Shown_Texts(QWidget* d)
{
    QStringList texts{d->windowTitle()};
    for (QLabel* l : d->findChildren<QLabel*>())
        texts << l->text();
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
        texts << b->text();
    for (QGroupBox* g : d->findChildren<QGroupBox*>())
        texts << g->title();
    return texts;
}

std::string Focus_Name()
{
    const QWidget* f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() + " (" + f->metaObject()->className() + ")" : "none";
}

bool Any_Marked(const QStringList& texts)
{
    for (const QString& t : texts) {
        if (t.contains(Marker))
            return true;
    }
    return false;
}

class Dialogs_First_Show : public Dialogs_Test {};

TEST_F(Dialogs_First_Show, StartCreatesEveryDialogWithoutItsControls)
{
    for (int model : All_Models) {
        SCOPED_TRACE(model);
        auto w = Start_With_Dialogs(model);
        for (size_t i = 0; i < std::size(Registry); ++i) {
            const Registry_Case& c = Registry[i];
            SCOPED_TRACE(Dialog_Name(c.id));
            EXPECT_EQ(c.id, Dialog_Id(i)) << "the table follows the creation order";
            TPlexarDialog* d = Dialog(c.id);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->objectName(), QLatin1String(Dialog_Name(c.id)));
            EXPECT_FALSE(d->Is_Built());
            EXPECT_TRUE(d->findChildren<QWidget*>().isEmpty());
            EXPECT_EQ(d->L_SW_Code, nullptr);
            EXPECT_EQ(d->L_SW_Desc, nullptr);
        }
        // A language change reaches no unbuilt dialog's controls (and builds none), nor does a
        // dialog's own Set_Lang.
        Change_Language();
        for (const Registry_Case& c : Registry)
            EXPECT_FALSE(Dialog(c.id)->Is_Built()) << Dialog_Name(c.id);
        for (const Registry_Case& c : Registry) {
            TPlexarDialog* d = Dialog(c.id);
            d->Set_Lang();
            EXPECT_FALSE(d->Is_Built()) << Dialog_Name(c.id);
            EXPECT_TRUE(d->findChildren<QWidget*>().isEmpty()) << Dialog_Name(c.id);
        }
        Clear_Dialogs();
    }
}

TEST_F(Dialogs_First_Show, ALanguageChangeBeforeTheFirstShowReachesTheBuild)
{
    for (int model : All_Models) {
        SCOPED_TRACE(model);
        Build_English_Texts();
        auto w = Start_With_Dialogs(model);
        // The user loads another language: every text changes.
        for (QString& t : Lang_Texts)
            t.prepend(Marker);
        Change_Language();
        const QStringList changed = Lang_Texts;
        for (const Registry_Case& c : Registry) {
            SCOPED_TRACE(Dialog_Name(c.id));
            TPlexarDialog* d = Dialog(c.id);
            d->Ensure_Built();
            EXPECT_TRUE(d->Is_Built());
            EXPECT_FALSE(d->findChildren<QWidget*>().isEmpty());
            const QStringList texts = Shown_Texts(d);
            switch (c.texts) {
            case Texts::Follow: EXPECT_TRUE(Any_Marked(texts)) << texts.join(QLatin1Char('|')).toStdString(); break;
            case Texts::Creation:
            case Texts::Fixed_English: EXPECT_FALSE(Any_Marked(texts)) << texts.join(QLatin1Char('|')).toStdString(); break;
            case Texts::At_Each_Show: break; // nothing taken before the show
            }
            // The interface texts are the new ones again after a build that read the old ones.
            EXPECT_EQ(Lang_Texts, changed);
            // Building twice changes nothing.
            const int children = d->findChildren<QWidget*>().size();
            d->Ensure_Built();
            EXPECT_EQ(d->findChildren<QWidget*>().size(), children);
        }
        Clear_Dialogs();
    }
}

TEST_F(Dialogs_First_Show, TheProgramsShowBuildsEachDialogOnce)
{
    Set_Show_Dialog_Hook(nullptr);
    // Each show argument of a dialog on a dialog never shown: the first argument of each in one
    // start, the second in the next.
    for (int model : All_Models) {
        for (size_t round = 0; round < 2; ++round) {
            SCOPED_TRACE(testing::Message() << model << " show " << round);
            auto w = Start_With_Dialogs(model);
            for (const Registry_Case& c : Registry) {
                if (round >= c.shows.size())
                    continue;
                SCOPED_TRACE(Dialog_Name(c.id));
                const int arg = c.shows[round];
                ASSERT_FALSE(Dialog(c.id)->Is_Built());
                Show_And_Check(c.id, arg, [&](TPlexarDialog* d) {
                    EXPECT_TRUE(d->Is_Built());
                    EXPECT_FALSE(d->findChildren<QWidget*>().isEmpty());
                    if (c.title_area) {
                        ASSERT_NE(d->L_SW_Code, nullptr);
                        EXPECT_EQ(d->L_SW_Code->text(), SW_Code_Text);
                    }
                });
                // A second show builds nothing again.
                const auto count = Dialog(c.id)->findChildren<QWidget*>().size();
                Show_And_Check(c.id, arg, [](TPlexarDialog*) {});
                EXPECT_EQ(Dialog(c.id)->findChildren<QWidget*>().size(), count);
            }
            Clear_Dialogs();
        }
    }
}

// From the keyboard, the buttons of a row come in the order they stand: where OK stands left of
// Cancel, Tab reaches OK first, in every dialog of every model.
TEST_F(Dialogs_First_Show, TabReachesOkBeforeTheCancelBesideIt)
{
    Set_Show_Dialog_Hook(nullptr);
    for (int model : All_Models) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        auto w = Start_With_Dialogs(model);
        int pairs = 0;
        for (const Registry_Case& c : Registry) {
            for (const int arg : c.shows) {
                SCOPED_TRACE(testing::Message() << Dialog_Name(c.id) << " show " << arg);
                Show_And_Check(c.id, arg, [&](TPlexarDialog* d) {
                    auto* ok = d->findChild<QAbstractButton*>(QStringLiteral("Btn_OK"));
                    auto* cancel = d->findChild<QAbstractButton*>(QStringLiteral("Btn_Cancel"));
                    if (!ok || !cancel || !ok->isVisible() || !cancel->isVisible())
                        return;
                    const QPoint at_ok = ok->mapTo(d, QPoint(0, 0));
                    const QPoint at_cancel = cancel->mapTo(d, QPoint(0, 0));
                    if (at_ok.y() != at_cancel.y() || at_ok.x() > at_cancel.x())
                        return;
                    ++pairs;
                    // The focus chain from OK meets Cancel before it comes back to OK.
                    int steps = 0;
                    QWidget* next = ok->nextInFocusChain();
                    while (next != ok && next != cancel && steps++ < 1000)
                        next = next->nextInFocusChain();
                    ASSERT_EQ(next, cancel);
                    // Nothing that Tab stops at stands between them in the chain but what stands
                    // between them on the row.
                    QWidget* between = nullptr;
                    for (QWidget* n = ok->nextInFocusChain(); n != cancel; n = n->nextInFocusChain()) {
                        if (n->isVisible() && n->isEnabled() && (n->focusPolicy() & Qt::TabFocus)) {
                            const QPoint at = n->mapTo(d, QPoint(0, 0));
                            if (at.y() != at_ok.y() || at.x() < at_ok.x() || at.x() > at_cancel.x())
                                between = n;
                        }
                    }
                    EXPECT_EQ(between, nullptr) << (between ? between->objectName().toStdString() : std::string());
                });
            }
        }
        EXPECT_GT(pairs, 5);
        Clear_Dialogs();
    }
}

// The control has the focus and shows it: it looks otherwise without the focus (a list shows
// it on its current item; an empty list has none).
void Has_Focus_And_Shows_It(QWidget* control)
{
    ASSERT_EQ(QApplication::focusWidget(), control) << Focus_Name();
    if (auto* view = qobject_cast<QAbstractItemView*>(control); view && !view->currentIndex().isValid())
        return;
    const QImage focused = control->grab().toImage();
    control->clearFocus();
    const QImage unfocused = control->grab().toImage();
    control->setFocus();
    EXPECT_NE(focused, unfocused) << "no focus frame on " << control->objectName().toStdString();
}

// A dialog shown again, after its last show was left from another control by Escape, starts
// where its first show starts: on its first field (the update dialogs on the field their road
// asks first), which shows the focus, in every dialog of every model.
TEST_F(Dialogs_First_Show, EveryShowStartsOnTheFirstShowsField)
{
    Set_Show_Dialog_Hook(nullptr);
    for (int model : All_Models) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        auto w = Start_With_Dialogs(model);
        for (const Registry_Case& c : Registry) {
            for (const int arg : c.shows) {
                SCOPED_TRACE(testing::Message() << Dialog_Name(c.id) << " show " << arg);
                QPointer<QWidget> first;
                bool moved = false;
                Show_And_Check(c.id, arg, [&](TPlexarDialog* d) {
                    QApplication::processEvents();
                    first = QApplication::focusWidget();
                    ASSERT_TRUE(first && d->isAncestorOf(first)) << Focus_Name();
                    Has_Focus_And_Shows_It(first);
                    // The user goes on to the last control (as Shift+Tab from the first reaches
                    // it outside a grid), then leaves by Escape.
                    for (QWidget* n = d->previousInFocusChain(); n && n != d; n = n->previousInFocusChain()) {
                        if (n->isVisible() && n->isEnabled() && (n->focusPolicy() & Qt::TabFocus) && !n->focusProxy()) {
                            n->setFocus(Qt::BacktabFocusReason);
                            break;
                        }
                    }
                    moved = QApplication::focusWidget() != first;
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    EXPECT_FALSE(d->isVisible());
                });
                if (!first)
                    continue;
                if (!moved) {
                    // A dialog with one control alone (the about box).
                    EXPECT_EQ(c.id, Dialog_Id::FAbout);
                }
                Show_And_Check(c.id, arg, [&](TPlexarDialog*) {
                    QApplication::processEvents();
                    Has_Focus_And_Shows_It(first);
                });
            }
        }
        Clear_Dialogs();
    }
}

// Prepare runs on a built dialog: a dialog shown by the program for the first time has its
// controls when Prepare and FormShow reach them.
class Probe_Dialog : public TPlexarDialog {
public:
    using TPlexarDialog::TPlexarDialog;
    QLabel* L_Probe = nullptr;
    bool built_at_prepare = false;
    bool built_at_form_show = false;
    void Prepare(int) override { built_at_prepare = L_Probe != nullptr && L_SW_Code != nullptr; }
    void FormShow() override { built_at_form_show = L_Probe != nullptr; }

protected:
    void Build_Controls() override { L_Probe = Make_Label(this, QStringLiteral("L_Probe"), 16, 80, QStringLiteral("Probe")); }
};

TEST_F(Dialogs_First_Show, ShowDialogBuildsBeforePrepare)
{
    Set_Show_Dialog_Hook(nullptr);
    auto* probe = new Probe_Dialog;
    Register_Dialog(Dialog_Id::FAbout, probe);
    EXPECT_FALSE(probe->Is_Built());
    QTimer::singleShot(0, [] {
        if (QWidget* m = QApplication::activeModalWidget())
            static_cast<QDialog*>(m)->reject();
    });
    EXPECT_EQ(Show_Dialog(Dialog_Id::FAbout, 1), QDialog::Rejected);
    EXPECT_TRUE(probe->built_at_prepare);
    EXPECT_TRUE(probe->built_at_form_show);
    EXPECT_EQ(probe->L_SW_Code->text(), SW_Code_Text);
    delete probe;
}

} // namespace
