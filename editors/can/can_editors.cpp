#include "editors/can/can_editors.h"

// The build applies the grid editor's own texts (TGrid_Editor::Set_Lang), taken as they were
// when the dialog was created.
TFReceive_CAN_Frames::TFReceive_CAN_Frames(QWidget* parent)
    : TGrid_Editor(Receive_CAN_Config(), parent)
{
    setObjectName(QStringLiteral("FReceive_CAN_Frames"));
    Keep_Creation_Texts();
}

TFTransmit_CAN_Frames::TFTransmit_CAN_Frames(QWidget* parent)
    : TGrid_Editor(Transmit_CAN_Config(), parent)
{
    setObjectName(QStringLiteral("FTransmit_CAN_Frames"));
    Keep_Creation_Texts();
}
