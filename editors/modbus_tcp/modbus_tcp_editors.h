#pragma once
// The Modbus TCP master editors (Daskel): write requests, read requests, DM1 read requests and
// the DM1 alarm table, each the grid editor with its table's configuration.

#include "editors/common/grid_editor.h"
#include "editors/modbus_tcp/modbus_tcp_tables.h"

class TFModbusWriteRequest : public TGrid_Editor {
    Q_OBJECT
public:
    explicit TFModbusWriteRequest(QWidget* parent = nullptr);
    // True when the text is NOT a valid IPv4 address.
    static bool Check_IP_Address(const QString& IP_Address);

protected:
    void Build_Controls() override;
};

class TFModbusReadRequest : public TGrid_Editor {
    Q_OBJECT
public:
    explicit TFModbusReadRequest(QWidget* parent = nullptr);
    static bool Check_IP_Address(const QString& IP_Address);
    // Data-area positions the Position column offers (recomputed from the general parameters
    // file at every show: 1900 while DM1 sending is on, else 2000).
    int app_NUM_DATA_BYTES_Daskel;

protected:
    void Build_Controls() override;
};

class TFModbusReadRequest_DM1_J1939 : public TGrid_Editor {
    Q_OBJECT
public:
    explicit TFModbusReadRequest_DM1_J1939(QWidget* parent = nullptr);
    static bool Check_IP_Address(const QString& IP_Address);

protected:
    void Build_Controls() override;
};

class TFDefineDM1_J1939 : public TGrid_Editor {
    Q_OBJECT
public:
    explicit TFDefineDM1_J1939(QWidget* parent = nullptr);

protected:
    void Build_Controls() override;
};
