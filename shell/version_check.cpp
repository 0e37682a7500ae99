#include "shell/version_check.h"

// Placeholder until the version query is in place.
bool Check_Version() { return false; }
int Conv_Version(const QString&) { return -1; }
QString Download_Link(bool) { return QString(); }
