#pragma once
// The J1939 receive and transmit frame tables of every model: files, roots, attributes in
// column order, row limits, sizes, texts and the validation rules. The dialogs are these
// configurations of the grid editor; tests validate rows through them without widgets.

#include "editors/common/grid_editor_config.h"

#include <QString>

// Receive frame editors (file Project_File::J1939_Receive).
Grid_Editor_Config Receive_J1939_Config(int model);        // TFReceiveJ1939: Pelmo; Luntar, Heskar older hardware
Grid_Editor_Config Receive_J1939_Daskel_Config(int model); // TFReceive_J1939_Daskel: Daskel, Kalvo
Grid_Editor_Config Receive_J1939_Vendra_Config(int model); // TFReceive_J1939_Frame_Vendra

// Transmit frame editors (file Project_File::J1939_Transmit).
Grid_Editor_Config Transmit_J1939_Config(int model);        // TFTransmitJ1939: Pelmo
Grid_Editor_Config Transmit_J1939_Daskel_Config(int model); // TFTransmit_J1939_Daskel: Daskel, Kalvo
Grid_Editor_Config Transmit_J1939_Vendra_Config(int model); // TFTransmit_J1939_Frame_Vendra
Grid_Editor_Config Transmit_J1939_Atmel_Luntar_Config(int model); // TFTransmit_J1939_Frame_Atmel_Luntar

// Checks a list of default data bytes separated by commas: 1 valid, 2 an item is not a number
// in 0..255, 3 the number of items differs from num_byte. Empty items are skipped.
int Check_Default_Values(const QString& def_val, int num_byte);
