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

namespace {
Project_Files Open_Files;
bool Files_Set = false;
} // namespace

void Set_Files()
{
    Open_Files = Project_Files{Device_Model, Project_Folder};
    Files_Set = true;
}

const Project_Files& Open_Project_Files()
{
    return Open_Files;
}

QString Project_Path(Project_File file)
{
    return Files_Set ? Open_Files.Path(file) : QString();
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
