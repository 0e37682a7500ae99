/*
 * Runs the description commands. Each command gets a file name from Ask_File_Name, which calls the
 * test hook when one is set and otherwise shows a save dialog. It then hands the path to the EDS
 * or GSD writer and shows any refusal in an error box. Check_Create_GSD runs the module checks
 * before Create_GSD_File, which loads the project's data before it asks about replacing a file.
 */
#include "descriptions/description_commands.h"

#include "descriptions/UEDS.h"
#include "descriptions/UProfibus_GSD.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
// Empty until Set_Save_File_Hook sets it, so by default Ask_File_Name shows the dialog.
Save_File_Hook_Fn save_hook;

// Returns the chosen path, or an empty string on Cancel; every caller treats empty as Cancel.
QString Ask_File_Name(QWidget* parent, const Save_File_Request& request)
{
    // The hook's answer is returned as it is, without any default suffix added.
    if (save_hook)
        return save_hook(request);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(request.folder);
    dialog.setNameFilter(request.filter);
    if (!request.default_suffix.isEmpty())
        dialog.setDefaultSuffix(request.default_suffix);
    // The commands decide themselves whether to ask before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A rejected dialog and an accepted one with no selection both give the empty Cancel result.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
} // namespace

void Set_Save_File_Hook(Save_File_Hook_Fn hook) { save_hook = std::move(hook); }

void Create_EDS(QWidget* parent)
{
    // The "eds" default suffix lets the dialog complete the name. The GSD command passes none and
    // appends ".gsd" itself.
    const QString path = Ask_File_Name(parent, {Project_Folder, QStringLiteral("Electronic Data Sheet (*.eds)"), QStringLiteral("eds")});
    if (path.isEmpty())
        return;
    const EDS_Result r = Create_EDS_File(path);
    if (!r.ok)
        Error_Box(parent, r.error);
}

bool Check_Modules_Creation(QWidget* parent)
{
    const GSD_Result r = Check_Modules(Project_Path(Project_File::ParGen), Project_Path(Project_File::J1939_Receive), Project_Path(Project_File::J1939_Transmit));
    if (!r.ok)
        Error_Box(parent, r.error);
    return r.ok;
}

void Check_Create_GSD(QWidget* parent)
{
    if (Check_Modules_Creation(parent))
        Create_GSD_File(parent);
}

void Create_GSD_File(QWidget* parent)
{
    // Checked before the dialog, so no name is asked for while the general parameters file is
    // missing.
    if (!QFileInfo::exists(Project_Path(Project_File::ParGen))) {
        Error_Box(parent, LT(T_Error_Please_Set_The_Set_Communication_Parameter_Before_To_Create));
        return;
    }
    const QString chosen = Ask_File_Name(parent, {Project_Folder, QStringLiteral("Generic Station Description (*.gsd)"), QString()});
    if (chosen.isEmpty())
        return;
    // For example, "unit" becomes "unit.gsd", while "unit.GSD" is kept as it is.
    const QString path = GSD_File_Name(chosen);
    // The project's data first: a file the writer refuses is not offered for replacing.
    GSD_Data data;
    GSD_Result r = Load_Project_GSD_Data(data);
    if (r.ok) {
        // Declining the question ends the command quietly, with nothing written and no error box.
        if (QFileInfo::exists(path) && !Question_Box(parent, LT(T_File_Already_Exists_Do_You_Want_To_Overwrite_The_File)))
            return;
        r = Save_GSD_File(path, data);
    }
    if (!r.ok)
        Error_Box(parent, r.error);
}
