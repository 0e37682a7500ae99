/*
 * Starts each model's main window on a project whose general parameters select a hardware variant,
 * presses its buttons and records the dialogs they request. It also provides helpers that read a
 * dialog's grid table and compare pictures of a grid's number column. Start_Variant and
 * End_Variant are called in pairs around each variant.
 */
#include "tests/shell/support/grid_dialogs.h"

#include "editors/canopen/client_sdo_editors.h"
#include "editors/common/grid_editor.h"
#include "editors/common/plexar_grid.h"
#include "project/schema/project_schema.h"
#include "shell/app/app_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

std::vector<Variant> Variants()
{
    std::vector<Variant> out;
    for (int model : All_Models) {
        if (Has_Hardware_Variants(model)) {
            // "0" and "1" are the Device_Type values that Start_Variant writes into the project's
            // general parameters.
            out.push_back({model, "0"});
            out.push_back({model, "1"});
        } else {
            out.push_back({model, nullptr});
        }
    }
    return out;
}

const Grid_Table* Table_Of(TPlexarDialog* d)
{
    // Only grid editors and the node guarding dialog are recognised; any other dialog gives
    // nullptr.
    if (auto* e = qobject_cast<TGrid_Editor*>(d))
        return &e->Config().table;
    if (auto* n = qobject_cast<TFDefine_NodeGuard*>(d))
        return &n->Table();
    return nullptr;
}

QImage Number_Strip(TPlexarGrid* grid, int width)
{
    // Pending events are handled first, so the grab shows the grid as it currently stands.
    QApplication::processEvents();
    // Covers the area left of the viewport plus width pixels, down to the viewport's bottom. For
    // example, a viewport with left 30 and bottom 199, and width 40, gives a 70 by 200 rectangle.
    const QRect strip(0, 0, grid->viewport()->geometry().left() + width, grid->viewport()->geometry().bottom() + 1);
    return grid->grab(strip).toImage();
}

bool Same_Numbers(const QImage& a, const QImage& b)
{
    // Only the common height is compared. Heights 200 and 183 compare the top 183 rows, while a
    // width mismatch or an empty image counts as different.
    const int h = qMin(a.height(), b.height());
    return a.width() == b.width() && h > 0 && a.copy(0, 0, a.width(), h) == b.copy(0, 0, b.width(), h);
}

void Grid_Dialogs_Test::TearDown()
{
    // Undoes the bank steps that Start_Variant set.
    Set_Bank_Steps(nullptr, nullptr);
    Main_Window_Test::TearDown();
}

std::unique_ptr<TFPlexareFirmWare> Grid_Dialogs_Test::Start_Variant(const Variant& v, std::vector<Dialog_Id>& opened)
{
    Device_Model = v.model;
    auto w = Start();
    // Every variant reuses project folder P, and each call writes a new ParGen.xml into it.
    const QString folder = Projects_Folder + QStringLiteral("/P");
    QDir().mkpath(folder + QStringLiteral("/bin"));
    QString body;
    if (v.device_type)
        body += QStringLiteral("<Device_Type>%1</Device_Type>").arg(QLatin1String(v.device_type));
    // DM1 sending is switched on in every project, so Check_DM1_Enable below sees it on.
    body += QStringLiteral("<J1939_Send_DM1>1</J1939_Send_DM1>");
    EXPECT_TRUE(Write_Test_File(folder + QStringLiteral("/ParGen.xml"), ("<Par_Gen>" + body + "</Par_Gen>").toUtf8()));
    Project_Name = QStringLiteral("P");
    Project_Folder = folder;
    Set_Files();
    Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
    // The buttons that open no table do nothing.
    Set_Bank_Steps([] { return Op_Result::Failure(QString()); }, [] { return Op_Result::Failure(QString()); });
    Set_Create_EDS([] {});
    Set_Check_Create_GSD([] {});
    Set_Check_Modules_Creation([] { return false; });
    w->Check_DM1_Enable();
    // While the buttons are pressed, the hook only records each requested dialog in button order
    // and answers Rejected, so no dialog is shown.
    Set_Show_Dialog_Hook([&opened](Dialog_Id id, int) {
        opened.push_back(id);
        return int(QDialog::Rejected);
    });
    for (QPushButton* b : w->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        // Only direct child buttons that are visible and enabled at this point are pressed; Close,
        // New and Open are left out.
        if (b->isVisibleTo(w.get()) && b->isEnabled() && b != w->Btn_Close && b != w->Btn_New && b != w->Btn_Open)
            b->click();
    }
    // Clearing the hook lets later shows display the real dialogs.
    Set_Show_Dialog_Hook(nullptr);
    return w;
}

void Grid_Dialogs_Test::End_Variant(std::unique_ptr<TFPlexareFirmWare>& w)
{
    // The English texts are rebuilt after the reset, so texts set for one variant do not carry
    // over to the next.
    w.reset();
    Clear_Dialogs();
    Reset_Shared_State();
    Build_English_Texts();
}
