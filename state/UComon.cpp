/*
 * Defines the shared state with start values from the build settings, and keeps the open project's
 * file set, which Set_Files rebuilds from Device_Model and Project_Folder.
 */
#include "state/UComon.h"

#include "build_config.h"
#include "project/schema/project_schema.h"


int Build_Device_Model() { return PLEXAR_BUILD_DEVICE_MODEL; }

int Device_Model = PLEXAR_BUILD_DEVICE_MODEL;
QString Web_Host = QStringLiteral(PLEXAR_BUILD_WEB_HOST);
QString Maker_Web_Name = QStringLiteral(PLEXAR_BUILD_MAKER_WEB_NAME);

const Model_Texts SW_Codes{&Model_Row::sw_code};
const Model_Texts SW_Descriptions{&Model_Row::description};
const Model_Texts SW_Codes_Check{&Model_Row::sw_code, true};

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
// Default-constructed until the first Set_Files; Files_Set tells Project_Path whether a set was
// built.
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
    // Same values as the definitions above, so a reset equals a fresh start.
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
    // Runs last, so the file set matches the reset Device_Model and the cleared Project_Folder,
    // and Files_Set stays true.
    Set_Files();
}
