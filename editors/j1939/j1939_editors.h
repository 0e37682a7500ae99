#pragma once
// The J1939 receive and transmit frame editors: each dialog class is the grid editor with
// its table's configuration for the configured model (taken when the dialog is created).

#include "editors/common/grid_editor.h"
#include "editors/j1939/j1939_tables.h"

// The common part of the frame editors: the grid editor with the configuration that
// make_config gives for the configured model, and the dialog's object name.
class TJ1939_Frame_Editor : public TGrid_Editor {
protected:
    TJ1939_Frame_Editor(Grid_Editor_Config (*make_config)(int model), const char* name, QWidget* parent);
};

class TFReceiveJ1939 : public TJ1939_Frame_Editor {
    Q_OBJECT
public:
    explicit TFReceiveJ1939(QWidget* parent = nullptr) : TJ1939_Frame_Editor(Receive_J1939_Config, "FReceiveJ1939", parent) {}
};

class TFReceive_J1939_Daskel : public TJ1939_Frame_Editor {
    Q_OBJECT
public:
    explicit TFReceive_J1939_Daskel(QWidget* parent = nullptr) : TJ1939_Frame_Editor(Receive_J1939_Daskel_Config, "FReceive_J1939_Daskel", parent) {}
};

class TFReceive_J1939_Frame_Vendra : public TJ1939_Frame_Editor {
    Q_OBJECT
public:
    explicit TFReceive_J1939_Frame_Vendra(QWidget* parent = nullptr) : TJ1939_Frame_Editor(Receive_J1939_Vendra_Config, "FReceive_J1939_Frame_Vendra", parent) {}
};

class TFTransmitJ1939 : public TJ1939_Frame_Editor {
    Q_OBJECT
public:
    explicit TFTransmitJ1939(QWidget* parent = nullptr) : TJ1939_Frame_Editor(Transmit_J1939_Config, "FTransmitJ1939", parent) {}
};

class TFTransmit_J1939_Daskel : public TJ1939_Frame_Editor {
    Q_OBJECT
public:
    explicit TFTransmit_J1939_Daskel(QWidget* parent = nullptr) : TJ1939_Frame_Editor(Transmit_J1939_Daskel_Config, "FTransmit_J1939_Daskel", parent) {}
    // 1 valid, 2 an item is not a number in 0..255, 3 the item count differs from Num_Byte.
    static int Check_Default_Values(const QString& Def_Val, int Num_Byte) { return ::Check_Default_Values(Def_Val, Num_Byte); }
};

class TFTransmit_J1939_Frame_Vendra : public TJ1939_Frame_Editor {
    Q_OBJECT
public:
    explicit TFTransmit_J1939_Frame_Vendra(QWidget* parent = nullptr) : TJ1939_Frame_Editor(Transmit_J1939_Vendra_Config, "FTransmit_J1939_Frame_Vendra", parent) {}
};

class TFTransmit_J1939_Frame_Atmel_Luntar : public TJ1939_Frame_Editor {
    Q_OBJECT
public:
    explicit TFTransmit_J1939_Frame_Atmel_Luntar(QWidget* parent = nullptr) : TJ1939_Frame_Editor(Transmit_J1939_Atmel_Luntar_Config, "FTransmit_J1939_Frame_Atmel_Luntar", parent) {}
};
