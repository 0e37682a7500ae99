/*
 * Checks that a text is a dotted IPv4 address of four parts from 0 to 255 and returns the trimmed
 * parts.
 */
#include "state/ip_address.h"

#include "ground/text_number.h"

namespace {
// Splits text at its first dot: the part before it and the rest after it, both trimmed.
bool Split_First_Dot(const QString& text, QString& part, QString& rest)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    part = Trim(text.left(dot));
    rest = Trim(text.mid(dot + 1));
    return true;
}

bool In_Byte_Range(const QString& part)
{
    // A part that is not a number reads as 1000 and so fails the range.
    const int value = Str_To_Int_Def(part, 1000);
    return value >= 0 && value <= 255;
}
} // namespace

bool Valid_IP_Address(const QString& IP, QString& ip1, QString& ip2, QString& ip3, QString& ip4)
{
    QString rest = Trim(IP);
    // On failure, parts already split stay written: "1.2" sets ip1 before false is returned.
    if (!rest.contains(QLatin1Char('.')))
        return false;
    Split_First_Dot(rest, ip1, rest);
    if (!rest.contains(QLatin1Char('.')))
        return false;
    Split_First_Dot(rest, ip2, rest);
    if (!rest.contains(QLatin1Char('.')))
        return false;
    // ip4 takes everything after the third dot.
    Split_First_Dot(rest, ip3, ip4);
    return In_Byte_Range(ip1) && In_Byte_Range(ip2) && In_Byte_Range(ip3) && In_Byte_Range(ip4);
}
