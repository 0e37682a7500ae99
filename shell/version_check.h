#pragma once
// The online version check: asks the maker's web server for the latest version of the
// configurator for this model.

#include <QString>

// True when the server knows a newer version than this build's (no message on failure).
bool Check_Version();

// A version text ("3.300" or "VER. 3.301") as an integer (3300, 3301); -1 when it is none.
int Conv_Version(const QString& ver_str);

// The download page link for the configured model. The main window's link and the options
// dialog's link differ for Quibbo only.
QString Download_Link(bool for_main_window);
