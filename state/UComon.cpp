#include "state/UComon.h"

#include "build_config.h"
#include "project/schema/project_schema.h"


int Build_Device_Model() { return PLEXAR_BUILD_DEVICE_MODEL; }

int Device_Model = PLEXAR_BUILD_DEVICE_MODEL;
QString Web_Host = QStringLiteral(PLEXAR_BUILD_WEB_HOST);
QString Maker_Web_Name = QStringLiteral(PLEXAR_BUILD_MAKER_WEB_NAME);

const QString SW_Codes[12] = {
    "SWPelmo", "SWBrelix", "SWDaskel", "SWMirkel", "SWVendra", "SWKalvo",
    "SWGarvo", "SWLuntar", "SWSulvo", "SWHeskar", "SWCobrin", "SWQuibbo",
};

const QString SW_Descriptions[12] = {
    "J1939 / Modbus Slave - Converter",
    "J1939 / Modbus TCP Slave - Converter",
    "J1939 / Modbus TCP Master - Converter",
    "J1939 / Ethernet - Converter",
    "J1939 / CANopen - Converter",
    "J1939 / Modbus Master - Converter",
    "J1939 / CAN - Converter",
    "J1939 / Modbus TCP Slave - Converter",
    "J1939 / PROFIBUS Slave - Converter",
    "J1939 / Ethernet - Converter",
    "J1939 / CAN - Converter",
    "J1939 / CAN - Converter",
};

const QString SW_Codes_Check[11] = {
    "SWPelmo", "SWBrelix", "SWDaskel", "SWMirkel", "SWVendra", "SWKalvo",
    "SWGarvo", "SWLuntar", "SWSulvo", "SWHeskar", "SWCobrin",
};

namespace {
const char* const Versions[12] = {"1.101", "1.001", "1.204", "1.100", "1.100", "1.402",
                                  "1.102", "3.300", "1.000", "2.001", "1.002", "1.100"};
const char* const Names[12] = {"Pelmo", "Brelix", "Daskel", "Mirkel", "Vendra", "Kalvo",
                               "Garvo", "Luntar", "Sulvo", "Heskar", "Cobrin", "Quibbo"};
} // namespace

int Model_Index(int model)
{
    if (model >= 0 && model <= 10)
        return model;
    if (model == MODEL_QUIBBO)
        return 11;
    return -1;
}

QString SW_Version(int model)
{
    const int i = Model_Index(model);
    return i < 0 ? QString() : QString::fromLatin1(Versions[i]);
}

QString Doc_Code(int model)
{
    const int i = Model_Index(model);
    if (i < 0 || model == MODEL_QUIBBO)
        return QString();
    return QStringLiteral("MN") + QString::fromLatin1(Names[i]);
}

QString Model_Name(int model)
{
    const int i = Model_Index(model);
    return i < 0 ? QString() : QString::fromLatin1(Names[i]);
}

QString Project_Name;
QString Project_Folder;
QString Projects_Folder;
QString Exe_Folder;
QString Master_Folder;
QString Language_Folder;
QString Window_Caption;
QString SW_Code_Text;
QString SW_Desc_Text;
QString Last_IP;
int Update_Option_Index = 0;
bool Update_Read_Back = false;
QString Language_Name;
bool Internet_Enabled = false;
bool Update_Check_Enabled = false;

QString ParGen_File;
QString J1939_Receive_File;
QString Define_J1939_Rec_File;
QString J1939_Transmit_File;
QString Define_J1939_Tra_File;
QString Modbus_Write_Req_File;
QString Modbus_Read_Req_File;
QString Modbus_Read_Req_DM1_File;
QString Define_Alarms_DM1_File;
QString CANopen_TPDO_File;
QString CANopen_RPDO_File;
QString SDO_Server_Read_File;
QString SDO_Server_Write_File;
QString SDO_Client_File;
QString NodeGuard_File;
QString NodeGuard_J1939_File;
QString CAN_Receive_File;
QString CAN_Transmit_File;

void Set_Files()
{
    auto path = [](Project_File f) { return Project_File_Path(Device_Model, f, Project_Folder); };

    ParGen_File = path(Project_File::ParGen);
    J1939_Receive_File = path(Project_File::J1939_Receive);
    Define_J1939_Rec_File = path(Project_File::Define_J1939_Rec);
    J1939_Transmit_File = path(Project_File::J1939_Transmit);
    Define_J1939_Tra_File = path(Project_File::Define_J1939_Tra);
    Modbus_Write_Req_File = path(Project_File::Modbus_Write_Req);
    Modbus_Read_Req_File = path(Project_File::Modbus_Read_Req);
    Modbus_Read_Req_DM1_File = path(Project_File::Modbus_Read_Req_DM1);
    Define_Alarms_DM1_File = path(Project_File::Define_Alarms_DM1);
    CANopen_TPDO_File = path(Project_File::CANopen_TPDO);
    CANopen_RPDO_File = path(Project_File::CANopen_RPDO);
    SDO_Server_Read_File = path(Project_File::SDO_Server_Read);
    SDO_Server_Write_File = path(Project_File::SDO_Server_Write);
    SDO_Client_File = path(Project_File::SDO_Client);
    NodeGuard_File = path(Project_File::NodeGuard);
    NodeGuard_J1939_File = path(Project_File::NodeGuard_J1939);
    CAN_Receive_File = path(Project_File::CAN_Receive);
    CAN_Transmit_File = path(Project_File::CAN_Transmit);
}

void Reset_Shared_State()
{
    Device_Model = PLEXAR_BUILD_DEVICE_MODEL;
    Web_Host = QStringLiteral(PLEXAR_BUILD_WEB_HOST);
    Maker_Web_Name = QStringLiteral(PLEXAR_BUILD_MAKER_WEB_NAME);
    Project_Name.clear();
    Project_Folder.clear();
    Projects_Folder.clear();
    Exe_Folder.clear();
    Master_Folder.clear();
    Language_Folder.clear();
    Window_Caption.clear();
    SW_Code_Text.clear();
    SW_Desc_Text.clear();
    Last_IP.clear();
    Update_Option_Index = 0;
    Update_Read_Back = false;
    Language_Name.clear();
    Internet_Enabled = false;
    Update_Check_Enabled = false;
    Set_Files();
}
