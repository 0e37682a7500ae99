#pragma once
// The CANopen grid tables of Vendra projects: the transmit and receive PDO tables (ten rows
// each, the J1939 frame chosen from a list built from the frame table at every show) and the
// node table of the node-guarding dialog (32 rows). Plain configurations of the grid layer:
// tests validate rows through them without widgets.

#include "editors/common/grid_editor_config.h"

#include <QString>
#include <QStringList>
#include <memory>

enum class PDO_Kind {
    Transmit, // TFDefine_TPDO: fed by the receive frames, CANopen_TPDO.xml
    Receive,  // TFDefine_RPDO: feeding the transmit frames, CANopen_RPDO.xml
};

// The frame list of the last show, shared by the configuration's hooks and the dialog.
struct PDO_Frame_State {
    QStringList SL;          // one item per frame row: "position;PGN;SA;"
    bool unreadable = false; // the frame table is there but could not be read
    QString path;
    QString error;
};

// The PDO tables' columns are the schema's CANopen_PDO_Column: data column Col(c) holds column c.
constexpr int PDO_Rows = 10;

// The configuration of one PDO editor. The state receives the frame list at every show
// (before_load); a frame table that is there but unreadable makes OK refuse to save.
Grid_Editor_Config PDO_Config(PDO_Kind kind, std::shared_ptr<PDO_Frame_State> state);

// Texts of the two refusals that protect the PDO file's frame links.
QString PDO_Unreadable_Frame_Table_Text(const QString& path, const QString& error);
QString PDO_Refused_Save_Text();

// Node table of the node-guarding dialog: 32 rows "NodeID", "GuardTime", "LifeTimeFactor",
// "Mnemonic"; ends at the first empty (not trimmed) Node ID; root "Node_Guarding" by name.
// Its columns are the schema's Node_Guard_Column.
Grid_Table Node_Guard_Table();
