// Every dialog object exists from program start, but builds its controls at its first show:
// start-up creates the 33 dialogs without a child widget, a language change before a dialog's
// first show reaches it at its build (the 27 dialogs that follow a language change), the four
// dialogs that keep the language of their creation keep it, and a dialog shown by the program is
// built before its Prepare runs.

#include "main_window_fixture.h"

#include "shell/app/app_dialogs.h"
#include "shell/widgets/plexar_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include <set>

namespace {

// The marker that the test's "language" puts before every interface text.
const QString Marker = QStringLiteral("\u00a7");

// The dialogs whose captions keep the language of their creation, and the about box with its
// fixed English captions.
const std::set<Dialog_Id> Creation_Language = {Dialog_Id::FBootSer, Dialog_Id::FConf_Regs_Kalvo,
                                               Dialog_Id::FReceive_CAN_Frames, Dialog_Id::FTransmit_CAN_Frames};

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

bool Any_Marked(const QStringList& texts)
{
    for (const QString& t : texts) {
        if (t.contains(Marker))
            return true;
    }
    return false;
}

class Dialogs_First_Show : public Main_Window_Test {};

TEST_F(Dialogs_First_Show, StartCreatesEveryDialogWithoutItsControls)
{
    for (int model : All_Models) {
        SCOPED_TRACE(model);
        Device_Model = model;
        auto w = Start();
        Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
        for (int i = 0; i < int(Dialog_Id::Count); ++i) {
            const auto id = Dialog_Id(i);
            SCOPED_TRACE(Dialog_Name(id));
            TPlexarDialog* d = Dialog(id);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->objectName(), QLatin1String(Dialog_Name(id)));
            EXPECT_FALSE(d->Is_Built());
            EXPECT_TRUE(d->findChildren<QWidget*>().isEmpty());
            EXPECT_EQ(d->L_SW_Code, nullptr);
        }
        // A language change reaches no unbuilt dialog's controls (and builds none).
        Change_Language();
        for (int i = 0; i < int(Dialog_Id::Count); ++i)
            EXPECT_FALSE(Dialog(Dialog_Id(i))->Is_Built()) << Dialog_Name(Dialog_Id(i));
        Clear_Dialogs();
    }
}

TEST_F(Dialogs_First_Show, ALanguageChangeBeforeTheFirstShowReachesTheBuild)
{
    for (int model : All_Models) {
        SCOPED_TRACE(model);
        Device_Model = model;
        Build_English_Texts();
        auto w = Start();
        Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
        // The user loads another language: every text changes.
        for (QString& t : Lang_Texts)
            t.prepend(Marker);
        Change_Language();
        for (int i = 0; i < int(Dialog_Id::Count); ++i) {
            const auto id = Dialog_Id(i);
            SCOPED_TRACE(Dialog_Name(id));
            TPlexarDialog* d = Dialog(id);
            d->Ensure_Built();
            EXPECT_TRUE(d->Is_Built());
            EXPECT_FALSE(d->findChildren<QWidget*>().isEmpty());
            const QStringList texts = Shown_Texts(d);
            if (id == Dialog_Id::FAbout || Creation_Language.count(id)) {
                EXPECT_FALSE(Any_Marked(texts)) << texts.join(QLatin1Char('|')).toStdString();
            } else if (id != Dialog_Id::FBoot) { // the combined update dialog takes its texts at each show
                EXPECT_TRUE(Any_Marked(texts)) << texts.join(QLatin1Char('|')).toStdString();
            }
            // Building twice changes nothing.
            const int children = d->findChildren<QWidget*>().size();
            d->Ensure_Built();
            EXPECT_EQ(d->findChildren<QWidget*>().size(), children);
        }
        // The interface texts are the new ones again after the builds that read the old ones.
        EXPECT_TRUE(Lang_Texts.value(0).startsWith(Marker));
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
