#pragma once
// Shared state of the configurator: the model of this build and its constants, the program
// folders, the open project with the paths of its files, and the values of the settings file.
// Everything lives in the one GUI thread; readers use the variables directly.

#include <QString>
#include <QStringList>

#include "ground/model_codes.h"
#include "project/schema/project_schema.h"


// The converter model. Set from the build setting at program start; tests set it to run
// another model's branch.
extern int Device_Model;
// The build's own model (CMake setting Device_Model).
int Build_Device_Model();

// Host (optionally "host:port") of the maker's web server, and the maker's name in captions.
// Build settings; tests may change them.
extern QString Web_Host;
extern QString Maker_Web_Name;

// The model table's columns as arrays, in the order of its rows (index 0..10 for models 0..10,
// 11 for Quibbo; Model_Index): software codes and descriptions, and the software codes of the
// models whose online version query is their own (models 0..10, Quibbo's is Pelmo's). The model
// table itself, with Model_Index, Model_Name, SW_Version and Doc_Code: ground/model_codes.h.
extern const Model_Texts SW_Codes;
extern const Model_Texts SW_Descriptions;
extern const Model_Texts SW_Codes_Check;

// Program state.
extern QString Project_Name;
extern QString Project_Folder;
extern QString Projects_Folder;
extern QString Exe_Folder;
extern QString Master_Folder;
extern QString Language_Folder;
extern QString Window_Caption;
extern QString SW_Code_Text;
extern QString SW_Desc_Text;
extern QString Last_IP;
extern int Update_Option_Index;
extern bool Update_Read_Back;
extern QString Language_Name;
extern bool Internet_Enabled;
extern bool Update_Check_Enabled;

// The open project's files: Device_Model's files in Project_Folder, as they were at the last
// Set_Files ("/" + the file name while no project is open). Reads no file and cannot fail.
void Set_Files();
const Project_Files& Open_Project_Files();
// The path of one of the open project's files; empty before the first Set_Files.
QString Project_Path(Project_File file);

// Puts every variable of the program state back to its start value (empty, 0, False) and
// Device_Model, Web_Host and Maker_Web_Name to the build's settings. For tests.
void Reset_Shared_State();
