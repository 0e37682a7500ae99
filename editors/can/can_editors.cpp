#include "editors/can/can_editors.h"

// The grid editor's constructor applies the texts (its own Set_Lang, as the derived one is
// not yet in place then).
TFReceive_CAN_Frames::TFReceive_CAN_Frames(QWidget* parent)
    : TGrid_Editor(Receive_CAN_Config(), parent)
{
    setObjectName(QStringLiteral("FReceive_CAN_Frames"));
}

TFTransmit_CAN_Frames::TFTransmit_CAN_Frames(QWidget* parent)
    : TGrid_Editor(Transmit_CAN_Config(), parent)
{
    setObjectName(QStringLiteral("FTransmit_CAN_Frames"));
}
