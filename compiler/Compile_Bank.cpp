#include "compiler/Compile_Bank.h"

#include "compiler/core/bank_writer.h"
#include "compiler/core/compile_error.h"
#include "compiler/core/project_input.h"
#include "compiler/models/j1939_header_images.h"
#include "compiler/models/models.h"
#include "state/UComon.h"

#include <QDir>

namespace {
QList<Bank_File> Compile_Brelix_Luntar(int model, const Project_Files& paths)
{
    QList<Bank_File> files;
    if (model == MODEL_LUNTAR) {
        const Pg_Data_Images compact = Compile_Bank_Pg_Data(paths);
        const Frame_Map_Images images = Compile_Frame_Map_Bank(model, paths);
        files.append({QStringLiteral("bank_pg.bin"), compact.pg});
        files.append({QStringLiteral("bank_data.bin"), compact.data});
        files.append({QStringLiteral("bank_ESP32_1.bin"), images.esp32_1});
        files.append({QStringLiteral("bank_ESP32_2.bin"), images.esp32_2});
        files.append({QStringLiteral("bank.bin"), images.bank});
    } else {
        files.append({QStringLiteral("bank.bin"), Compile_Frame_Map_Bank(model, paths).bank});
    }
    return files;
}

// What Compile_Bank leaves for Save_Bank_Files: the images of one compile, for one project.
struct Pending_Bank {
    bool valid = false;
    int model = -1;
    QString folder;
    QList<Bank_File> files;
};
Pending_Bank pending;
} // namespace

Compile_Output Compile_Project(int model, const QString& project_folder)
{
    Compile_Output out;
    const Project_Files paths{model, project_folder};
    // Every image of the model reads the project's files through this one set of readings.
    const Compile_Reads reads;
    try {
        switch (model) {
        case MODEL_BRELIX:
        case MODEL_LUNTAR:
            out.files = Compile_Brelix_Luntar(model, paths);
            break;
        case MODEL_MIRKEL:
            out.files = {{QStringLiteral("bank.bin"), Compile_Bank_Mirkel(model, paths)}};
            break;
        case MODEL_HESKAR: {
            // The compact image first; it becomes bank.bin, written after bank_k.bin.
            const QByteArray compact = Compile_Bank_Heskar_Compact(paths);
            out.files = {{QStringLiteral("bank_k.bin"), Compile_Bank_Mirkel(model, paths)},
                         {QStringLiteral("bank.bin"), compact}};
            break;
        }
        case MODEL_SULVO:
            out.files = {{QStringLiteral("bank.bin"), Compile_Bank_Sulvo(paths)}};
            break;
        case MODEL_PELMO:
            out.files = Compile_Bank_Pelmo(project_folder);
            break;
        case MODEL_DASKEL:
            out.files = Compile_Bank_Daskel(project_folder);
            break;
        case MODEL_KALVO:
            out.files = Compile_Bank_Kalvo(project_folder);
            break;
        case MODEL_VENDRA:
            out.files = {{QStringLiteral("bank.bin"), Compile_Bank_Vendra(project_folder)}};
            break;
        case MODEL_GARVO:
            out.files = {{QStringLiteral("bank.bin"), Compile_Bank_Garvo(project_folder)}};
            break;
        case MODEL_COBRIN:
            out.files = {{QStringLiteral("bank.bin"), Compile_Bank_Cobrin(project_folder)}};
            break;
        case MODEL_QUIBBO:
            out.files = {{QStringLiteral("bank.bin"), Compile_Bank_Quibbo(project_folder)}};
            break;
        default:
            out.error = QStringLiteral("Unknown device model %1").arg(model);
            return out;
        }
    } catch (const Compile_Error& e) {
        out.files.clear();
        out.error = e.message();
        return out;
    }
    out.ok = true;
    return out;
}

Op_Result Compile_Bank()
{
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
    const Pending_Bank todo = std::move(pending);
    pending = Pending_Bank();
    if (!todo.valid || todo.model != Device_Model || todo.folder != Project_Folder)
        return Op_Result::Failure(QStringLiteral("Nothing has been compiled for this project"));
    return Write_Bank_Files(Project_Folder + QStringLiteral("/bin"), todo.files);
}
