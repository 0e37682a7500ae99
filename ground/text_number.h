#pragma once
// Reading numbers and trimming texts the way every part of the configurator does it
// (editors, compiler, description writers).

#include <QString>

// Reads a 32-bit integer: optional leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X", and nothing after the number.
// Hexadecimal values up to FFFFFFFF are taken as 32-bit two's complement ("$FFFFFFFF" is -1);
// decimal values must lie in the 32-bit range. Returns false (value untouched) otherwise.
bool Try_Str_To_Int(const QString& text, int& value);

// Try_Str_To_Int with a default for a text that is not a number.
int Str_To_Int_Def(const QString& text, int def);

// Removes the characters up to U+0020 (blanks and control characters) at both ends.
QString Trim(const QString& text);

// Upper-cases the ASCII letters a..z only.
QString Upper_Ascii(const QString& text);
