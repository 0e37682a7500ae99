/*
 * Carries one compile's images from Compile_Bank to Save_Bank_Files in a file-local Pending_Bank,
 * so the two must run in that order. The images stay tied to the model and folder they were
 * compiled for.
 */
#include "shell/bank_steps.h"

#include "compiler/Compile_Bank.h"
#include "compiler/core/bank_writer.h"
#include "state/UComon.h"

#include <utility>

namespace {
// What Compile_Bank leaves for Save_Bank_Files: the images of one compile, for one project.
struct Pending_Bank {
    bool valid = false;
    int model = -1;
    QString folder;
    QList<Bank_File> files;
};
Pending_Bank pending;
} // namespace

Op_Result Compile_Bank()
{
    // Earlier images are dropped first, so a failed compile leaves nothing to save.
    pending = Pending_Bank();
    if (Project_Folder.isEmpty())
        return Op_Result::Failure(QStringLiteral("No project is open"));
    Compile_Output out = Compile_Project(Device_Model, Project_Folder);
    if (!out.ok)
        return Op_Result::Failure(out.error);
    pending.valid = true;
    pending.model = Device_Model;
    pending.folder = Project_Folder;
    pending.files = std::move(out.files);
    return Op_Result::Success();
}

Op_Result Save_Bank_Files()
{
    // The images are taken and cleared before the check, so each compile allows one save, and a
    // model or folder change after compiling makes it fail.
    const Pending_Bank todo = std::move(pending);
    pending = Pending_Bank();
    if (!todo.valid || todo.model != Device_Model || todo.folder != Project_Folder)
        return Op_Result::Failure(QStringLiteral("Nothing has been compiled for this project"));
    return Write_Bank_Files(Project_Files{Device_Model, Project_Folder}.Bin_Folder(), todo.files);
}
