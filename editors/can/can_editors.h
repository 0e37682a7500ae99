#pragma once
// The raw CAN frame editors of Garvo and Cobrin: the grid editor with the receive or transmit
// CAN frame table. They take their texts when they are created and keep them: a language
// change applies to them only at the next program start.

#include "editors/can/can_tables.h"
#include "editors/common/grid_editor.h"

class TFReceive_CAN_Frames : public TGrid_Editor {
    Q_OBJECT
public:
    explicit TFReceive_CAN_Frames(QWidget* parent = nullptr);
    // The texts were set at creation; later calls leave them.
    void Set_Lang() override {}
};

class TFTransmit_CAN_Frames : public TGrid_Editor {
    Q_OBJECT
public:
    explicit TFTransmit_CAN_Frames(QWidget* parent = nullptr);
    void Set_Lang() override {}
};
