/*
 * Builds each frame editor's grid from its table configuration for the model configured at
 * creation.
 */
#include "editors/j1939/j1939_editors.h"

#include "state/UComon.h"

TJ1939_Frame_Editor::TJ1939_Frame_Editor(Grid_Editor_Config (*make_config)(int model), const char* name, QWidget* parent)
    : TGrid_Editor(make_config(Device_Model), parent)
{
    setObjectName(QLatin1String(name));
}
