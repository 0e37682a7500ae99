#pragma once
// The CANopen PDO editors of Vendra projects: FDefine_TPDO (transmit PDOs, each fed by a
// received J1939 frame) and FDefine_RPDO (receive PDOs, each feeding a transmitted J1939
// frame). Each is the grid editor with its PDO table; the J1939 Frame column offers the
// frame list SL that every show builds from the frame table.

#include "editors/canopen/canopen_tables.h"
#include "editors/common/grid_editor.h"

#include <QStringList>
#include <memory>

class TDefine_PDO : public TGrid_Editor {
    Q_OBJECT
public:
    TDefine_PDO(PDO_Kind kind, std::shared_ptr<PDO_Frame_State> state, QWidget* parent);

    // The frame list of the last show ("position;PGN;SA;" per frame row).
    const QStringList& SL() const { return State->SL; }

private:
    std::shared_ptr<PDO_Frame_State> State;
};

class TFDefine_TPDO : public TDefine_PDO {
    Q_OBJECT
public:
    explicit TFDefine_TPDO(QWidget* parent = nullptr);
};

class TFDefine_RPDO : public TDefine_PDO {
    Q_OBJECT
public:
    explicit TFDefine_RPDO(QWidget* parent = nullptr);
};
