#pragma once
// The main window's update road over the shared state (Device_Model, Project_Folder):
// Compile_Bank compiles the open project and keeps the images for Save_Bank_Files, which
// writes them all into the project's "bin" folder (all files or none). Each fails with the
// message to show.

#include "ground/op_result.h"

Op_Result Compile_Bank();
Op_Result Save_Bank_Files();
