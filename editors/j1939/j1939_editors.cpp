#include "editors/j1939/j1939_editors.h"

#include "shell/core/UComon.h"

TFReceiveJ1939::TFReceiveJ1939(QWidget* parent)
    : TGrid_Editor(Receive_J1939_Config(Device_Model), parent)
{
    setObjectName(QStringLiteral("FReceiveJ1939"));
}

TFReceive_J1939_Daskel::TFReceive_J1939_Daskel(QWidget* parent)
    : TGrid_Editor(Receive_J1939_Daskel_Config(Device_Model), parent)
{
    setObjectName(QStringLiteral("FReceive_J1939_Daskel"));
}

TFReceive_J1939_Frame_Vendra::TFReceive_J1939_Frame_Vendra(QWidget* parent)
    : TGrid_Editor(Receive_J1939_Vendra_Config(Device_Model), parent)
{
    setObjectName(QStringLiteral("FReceive_J1939_Frame_Vendra"));
}

TFTransmitJ1939::TFTransmitJ1939(QWidget* parent)
    : TGrid_Editor(Transmit_J1939_Config(Device_Model), parent)
{
    setObjectName(QStringLiteral("FTransmitJ1939"));
}

TFTransmit_J1939_Daskel::TFTransmit_J1939_Daskel(QWidget* parent)
    : TGrid_Editor(Transmit_J1939_Daskel_Config(Device_Model), parent)
{
    setObjectName(QStringLiteral("FTransmit_J1939_Daskel"));
}

TFTransmit_J1939_Frame_Vendra::TFTransmit_J1939_Frame_Vendra(QWidget* parent)
    : TGrid_Editor(Transmit_J1939_Vendra_Config(Device_Model), parent)
{
    setObjectName(QStringLiteral("FTransmit_J1939_Frame_Vendra"));
}

TFTransmit_J1939_Frame_Atmel_Luntar::TFTransmit_J1939_Frame_Atmel_Luntar(QWidget* parent)
    : TGrid_Editor(Transmit_J1939_Atmel_Luntar_Config(Device_Model), parent)
{
    setObjectName(QStringLiteral("FTransmit_J1939_Frame_Atmel_Luntar"));
}
