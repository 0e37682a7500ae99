#pragma once
// The J1939 receive and transmit frame editors: each dialog class is the grid editor with
// its table's configuration for the configured model (taken when the dialog is created).

#include "editors/common/grid_editor.h"
#include "editors/j1939/j1939_tables.h"

class TFReceiveJ1939 : public TGrid_Editor {
    Q_OBJECT
public:
    explicit TFReceiveJ1939(QWidget* parent = nullptr);
};

class TFReceive_J1939_Daskel : public TGrid_Editor {
    Q_OBJECT
public:
    explicit TFReceive_J1939_Daskel(QWidget* parent = nullptr);
};

class TFReceive_J1939_Frame_Vendra : public TGrid_Editor {
    Q_OBJECT
public:
    explicit TFReceive_J1939_Frame_Vendra(QWidget* parent = nullptr);
};

class TFTransmitJ1939 : public TGrid_Editor {
    Q_OBJECT
public:
    explicit TFTransmitJ1939(QWidget* parent = nullptr);
};

class TFTransmit_J1939_Daskel : public TGrid_Editor {
    Q_OBJECT
public:
    explicit TFTransmit_J1939_Daskel(QWidget* parent = nullptr);
    // 1 valid, 2 an item is not a number in 0..255, 3 the item count differs from Num_Byte.
    static int Check_Default_Values(const QString& Def_Val, int Num_Byte) { return ::Check_Default_Values(Def_Val, Num_Byte); }
};

class TFTransmit_J1939_Frame_Vendra : public TGrid_Editor {
    Q_OBJECT
public:
    explicit TFTransmit_J1939_Frame_Vendra(QWidget* parent = nullptr);
};

class TFTransmit_J1939_Frame_Atmel_Luntar : public TGrid_Editor {
    Q_OBJECT
public:
    explicit TFTransmit_J1939_Frame_Atmel_Luntar(QWidget* parent = nullptr);
};
