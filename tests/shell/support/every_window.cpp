/*
 * Walks every window a user can meet and hands each one to a visitor while it is shown.
 * Visit_Every_Window first starts each model's main window with no project. It then starts each
 * variant from Variants() through Start_Variant, which records the dialogs that the window's
 * buttons would open. Those dialogs, a fixed common list and, when the Kalvo request editor is
 * among them, its register map are shown one at a time through While_Shown. End_Variant closes
 * each window and restores the shared state before the next one starts.
 */
#include "tests/shell/support/every_window.h"

#include "forms/dialog_registry.h"
#include "shell/app/app_dialogs.h"
#include "update/UBoot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <algorithm>

namespace {
// Shown for every model, whatever its main window's buttons open.
const Dialog_Id Common_Dialogs[] = {Dialog_Id::FNew_Project, Dialog_Id::FOpenConf, Dialog_Id::FAbout,
                                    Dialog_Id::FSoftOptions, Dialog_Id::FBootSer, Dialog_Id::FBootCAN,
                                    Dialog_Id::FBootTCP};

// Builds the prefix of the visit names: model Luntar with device_type "1" gives "Luntar variant
// 1", and a null device_type gives the model name alone.
QString Variant_Name(const Variant& v)
{
    QString name = Model_Name(v.model);
    if (v.device_type)
        name += QStringLiteral(" variant ") + QLatin1String(v.device_type);
    return name;
}

// Shows the dialog as the program does and runs check while it is shown; then closes it.
void While_Shown(Dialog_Id id, int arg, const std::function<void(TPlexarDialog*)>& check)
{
    TPlexarDialog* d = Dialog(id);
    ASSERT_NE(d, nullptr) << Dialog_Name(id);
    bool ran = false;
    // A zero timer on the dialog fires inside the event loop that Show_Dialog runs. processEvents
    // lets pending events of the show be handled before check sees the dialog.
    QTimer::singleShot(0, d, [&] {
        ran = true;
        QApplication::processEvents();
        check(d);
        // The check may already have closed the dialog, so only a dialog that is still visible is
        // rejected.
        if (d->isVisible())
            d->reject();
    });
    Show_Dialog(id, arg);
    // If ran is still false, the timer never fired during the show, and the failure names the
    // dialog.
    EXPECT_TRUE(ran) << Dialog_Name(id);
}

// Folds every box of the general parameters that its fold button folds.
void Fold_Every_Box(QWidget* d)
{
    // Fold buttons are recognised only by the _Collapse suffix of their object name, and hidden
    // fold buttons are not clicked.
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
        if (b->objectName().endsWith(QLatin1String("_Collapse")) && b->isVisible())
            b->click();
    }
    // Handles the events that the clicks posted before the folded dialog is visited.
    QApplication::processEvents();
}
} // namespace

void Every_Window_Test::Visit_Every_Window(const Visit_Fn& visit, const std::function<void()>& texts)
{
    // With the hook cleared, Show_Dialog shows the real dialogs instead of recording them.
    Set_Show_Dialog_Hook(nullptr);
    for (const int model : All_Models) {
        Device_Model = model;
        auto w = Start();
        Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
        // texts runs after the dialogs are created and before any window is shown.
        if (texts)
            texts();
        w->show();
        QApplication::processEvents();
        visit(Model_Name(model) + QStringLiteral(": main window without a project"), w.get());
        // End_Variant also closes these project-less windows, so the next model starts from the
        // reset state and English texts.
        End_Variant(w);
    }
    for (const Variant& v : Variants()) {
        const QString prefix = Variant_Name(v) + QStringLiteral(": ");
        std::vector<Dialog_Id> opened;
        auto w = Start_Variant(v, opened);
        if (texts)
            texts();
        w->show();
        QApplication::processEvents();
        visit(prefix + QStringLiteral("main window"), w.get());
        // Common dialogs come first, then the ones the buttons opened; each dialog appears only
        // once, at its first place.
        std::vector<Dialog_Id> dialogs(std::begin(Common_Dialogs), std::end(Common_Dialogs));
        for (const Dialog_Id id : opened) {
            if (std::find(dialogs.begin(), dialogs.end(), id) == dialogs.end())
                dialogs.push_back(id);
        }
        // The register map is appended only when the Kalvo request editor is in the list.
        if (std::find(dialogs.begin(), dialogs.end(), Dialog_Id::FModbusReadReq_Kalvo) != dialogs.end())
            dialogs.push_back(Dialog_Id::FConf_Regs_Kalvo);
        for (const Dialog_Id id : dialogs) {
            const QString name = prefix + QLatin1String(Dialog_Name(id));
            While_Shown(id, 0, [&](TPlexarDialog* d) {
                visit(name, d);
                // FParGen is visited twice during one show: first as it opens, then with every box
                // folded.
                if (id == Dialog_Id::FParGen) {
                    Fold_Every_Box(d);
                    visit(name + QStringLiteral(" folded"), d);
                }
            });
        }
        // FBoot takes the road as its show argument, so it is shown once per road and named with
        // that road's number.
        for (const int road : {int(TFBoot::Form_USB), int(TFBoot::Form_Ethernet)}) {
            While_Shown(Dialog_Id::FBoot, road, [&](TPlexarDialog* d) {
                visit(prefix + QStringLiteral("FBoot road %1").arg(road), d);
            });
        }
        End_Variant(w);
    }
}
