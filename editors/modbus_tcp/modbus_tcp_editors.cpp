/*
 * Modbus TCP master editors, each a grid editor built from its table's configuration, which names
 * its grid once the controls are built; the Check_IP_Address members forward to the shared
 * function. Only the read request editor keeps state. Its Position rule asks the editor for the
 * position count, and before each load that count is read again from the general parameters file
 * and the Position list is rebuilt to match.
 */
#include "editors/modbus_tcp/modbus_tcp_editors.h"

#include "editors/core/modbus_requests.h"
#include "state/UComon.h"

TFModbusWriteRequest::TFModbusWriteRequest(QWidget* parent)
    : TGrid_Editor(Modbus_Write_Request_Config(), parent)
{
    setObjectName(QStringLiteral("FModbusWriteRequest"));
}

void TFModbusWriteRequest::Build_Controls()
{
    TGrid_Editor::Build_Controls();
    sga->setObjectName(QStringLiteral("ACG_Modbus_Write"));
}

bool TFModbusWriteRequest::Check_IP_Address(const QString& IP_Address)
{
    // Returns true when the text is not a valid address.
    return ::Check_IP_Address(IP_Address);
}

TFModbusReadRequest::TFModbusReadRequest(QWidget* parent)
    : TGrid_Editor(Modbus_Read_Request_Config([this] { return app_NUM_DATA_BYTES_Daskel; }), parent)
    , app_NUM_DATA_BYTES_Daskel(NUM_DATA_BYTES_Daskel)
{
    setObjectName(QStringLiteral("FModbusReadRequest"));
    // The DM1 switch of the general parameters decides, at every show, how many positions the
    // ordinary read requests may use.
    config_.before_load = [this](TGrid_Editor&) {
        app_NUM_DATA_BYTES_Daskel = Daskel_Read_Positions(Project_Path(Project_File::ParGen));
        // The list follows the same count the Position rule bounds, so offered and accepted
        // positions agree.
        sga->Set_List_Items(Col(MBR_COL_POSITION), Number_Items(0, app_NUM_DATA_BYTES_Daskel));
    };
}

void TFModbusReadRequest::Build_Controls()
{
    TGrid_Editor::Build_Controls();
    sga->setObjectName(QStringLiteral("ACG_Modbus_Read"));
}

bool TFModbusReadRequest::Check_IP_Address(const QString& IP_Address)
{
    return ::Check_IP_Address(IP_Address);
}

TFModbusReadRequest_DM1_J1939::TFModbusReadRequest_DM1_J1939(QWidget* parent)
    : TGrid_Editor(Modbus_Read_Request_DM1_Config(), parent)
{
    setObjectName(QStringLiteral("FModbusReadRequest_DM1_J1939"));
}

void TFModbusReadRequest_DM1_J1939::Build_Controls()
{
    TGrid_Editor::Build_Controls();
    sga->setObjectName(QStringLiteral("ACG_Modbus_Read"));
}

bool TFModbusReadRequest_DM1_J1939::Check_IP_Address(const QString& IP_Address)
{
    return ::Check_IP_Address(IP_Address);
}

TFDefineDM1_J1939::TFDefineDM1_J1939(QWidget* parent)
    : TGrid_Editor(Define_DM1_Config(), parent)
{
    setObjectName(QStringLiteral("FDefineDM1_J1939"));
}

void TFDefineDM1_J1939::Build_Controls()
{
    TGrid_Editor::Build_Controls();
    // This table's grid is named plainly ACG.
    sga->setObjectName(QStringLiteral("ACG"));
}
