#pragma once
// The IPv4 address check of the update dialogs.

#include <QString>

// True when IP, trimmed, holds three dots and its four parts (each trimmed) are numbers from
// 0 to 255 (read by the configurator's integer reader: decimal, so "010" is ten, or
// hexadecimal after "$" or "0x"; the fourth part is everything after the third dot, so
// "1.2.3.4.5" fails). ip1..ip4 receive the trimmed parts found so far, also on failure.
bool Valid_IP_Address(const QString& IP, QString& ip1, QString& ip2, QString& ip3, QString& ip4);
