/*
 * Looks up the model's layout function in a fixed table and runs it over the project folder,
 * catching any Compile_Error into the output's error text. Brelix and Luntar map to the same
 * layout. A Compile_Reads set lives for the whole call, so every project file the layout reads is
 * parsed once and shared by all the images it builds.
 */
#include "compiler/Compile_Bank.h"

#include "compiler/core/compile_error.h"
#include "compiler/core/project_input.h"
#include "compiler/models/models.h"
#include "ground/model_codes.h"

namespace {
// Each model's layout; Brelix and Luntar share one.
struct Layout_Of_Model {
    int model;
    Model_Layout layout;
};

constexpr Layout_Of_Model Layouts[] = {
    {MODEL_PELMO, Compile_Bank_Pelmo},   {MODEL_BRELIX, Compile_Bank_Brelix_Luntar}, {MODEL_DASKEL, Compile_Bank_Daskel},
    {MODEL_MIRKEL, Compile_Bank_Mirkel}, {MODEL_VENDRA, Compile_Bank_Vendra},        {MODEL_KALVO, Compile_Bank_Kalvo},
    {MODEL_GARVO, Compile_Bank_Garvo},   {MODEL_LUNTAR, Compile_Bank_Brelix_Luntar}, {MODEL_SULVO, Compile_Bank_Sulvo},
    {MODEL_HESKAR, Compile_Bank_Heskar}, {MODEL_COBRIN, Compile_Bank_Cobrin},        {MODEL_QUIBBO, Compile_Bank_Quibbo},
};

// Linear search over Layouts; for example MODEL_LUNTAR returns Compile_Bank_Brelix_Luntar. A model
// with no entry gives nullptr, which Compile_Project turns into the "Unknown device model" error.
Model_Layout Layout_Of(int model)
{
    for (const Layout_Of_Model& l : Layouts) {
        if (l.model == model)
            return l.layout;
    }
    return nullptr;
}
} // namespace

Compile_Output Compile_Project(int model, const QString& project_folder)
{
    Compile_Output out;
    const Model_Layout layout = Layout_Of(model);
    if (!layout) {
        out.error = QStringLiteral("Unknown device model %1").arg(model);
        return out;
    }
    // Every image of the model reads the project's files through this one set of readings.
    const Compile_Reads reads;
    try {
        out.files = layout(Project_Files{model, project_folder});
    } catch (const Compile_Error& e) {
        // The clear makes sure a stopped compile returns no files; ok stays false, so only the
        // error text reaches the caller.
        out.files.clear();
        out.error = e.message();
        return out;
    }
    out.ok = true;
    return out;
}
