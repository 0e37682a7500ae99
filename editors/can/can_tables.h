#pragma once
// The raw CAN frame tables of the CAN converters (Garvo, Cobrin): files, roots, attributes in
// column order, sizes, texts and the validation rules. The two dialogs are these
// configurations of the grid editor; tests validate rows through them without widgets.

#include "editors/common/grid_editor_config.h"

// The two identifier formats of the Type column.
extern const QStringList CAN_Frame_Types;

// Receive CAN frames (file Project_File::CAN_Receive, root "Receive_CAN").
Grid_Editor_Config Receive_CAN_Config();
// Transmit CAN frames (file Project_File::CAN_Transmit, root "Transmit_CAN").
Grid_Editor_Config Transmit_CAN_Config();
