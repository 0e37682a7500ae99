#pragma once
// The settings file "Plexar.xml" beside the program: the last project, the last device IP
// address, the language and the two internet options.
//
// <Conf_Settings>
//   <lastproj><projectname>..</projectname></lastproj>
//   <lastipadd><ipaddress>..</ipaddress></lastipadd>
//   <lastlang><language>..</language></lastlang>
//   <lastinternet><enable_internet>0|1</enable_internet><enable_update>0|1</enable_update></lastinternet>
// </Conf_Settings>

#include "ground/op_result.h"

#include <QString>

// Path of the settings file: Exe_Folder + "/Plexar.xml".
QString Settings_File_Path();

enum class Settings_Read {
    Read,         // the file was read (missing elements take their defaults)
    Missing,      // no file: every value takes its default
    Not_Readable, // the file exists but cannot be read or is not well-formed XML: defaults
};

struct Settings_Read_Result {
    Settings_Read status = Settings_Read::Missing;
    QString error; // for Not_Readable: why
};

// Reads the file into Project_Name, Last_IP, Language_Name, Internet_Enabled and
// Update_Check_Enabled. Every value that is absent, or whose element holds more than plain
// text, takes its default (empty, "192.168.2.205", "English", False, False); the flags are
// True only for the text "1". Project_Folder is cleared when the file is missing or unreadable.
Settings_Read_Result Read_Settings(const QString& path);

// The file's content for the five values (no declaration, UTF-8, no indentation).
QByteArray Settings_Xml();

// Rewrites the file whole from the five values; on failure the system's reason.
Op_Result Write_Settings(const QString& path);
