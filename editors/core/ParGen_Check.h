#pragma once
// The general parameters' validation, by model, over the dialog's values (see ParGen_File.h):
// each field is read as an integer (-1 when the text is not a number), the checks run in a
// fixed order and the first one that fails gives its message.

#include "project/ParGen_File.h"

#include <QString>

// The message of the first failing check, or an empty text when every check passes (Luntar's
// parameters are not checked at all).
QString ParGen_Check(int model, const ParGen_Values& values);
