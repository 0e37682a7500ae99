#pragma once
// One entry of a list editor's file as the editor writes it, for table files made by tests: the
// entry's index is left as %1 (Rows_File numbers it), and its frame is the given text (a frame's
// number, or a place-holder the caller fills in).

#include <QString>

// The register maps of the models that number frames from 1 (NrPdo, the index in Index).
QString Index_Map_Row(const QString& frame, bool transmit);
// The register maps of the models that number frames from 0 (Num_Frame, the index in Mod_Index).
QString Frame_Map_Row(const QString& frame, bool transmit);
// The server SDO read and write lists.
QString Server_Sdo_Row(const QString& frame, bool write);
