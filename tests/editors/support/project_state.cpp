/*
 * Sets the shared globals of an open project: model, project P1, folder and that model's software
 * code. Set_Files comes last because the file paths are derived from the values set before it.
 */
#include "tests/editors/support/project_state.h"

#include "ground/model_codes.h"
#include "state/UComon.h"

void Open_Project_State(int model, const QString& folder)
{
    Device_Model = model;
    Project_Name = QStringLiteral("P1");
    Project_Folder = folder;
    SW_Code_Text = SW_Codes[Model_Index(model)];
    Set_Files();
}
