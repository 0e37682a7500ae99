/*
 * Parses integers and cleans texts with fixed ASCII rules, whatever the locale: Try_Str_To_Int
 * does the parsing, Str_To_Int_Def only adds a default, and Trim and Upper_Ascii change only the
 * characters their rules name.
 */
#include "ground/text_number.h"

#include <cstdint>

bool Try_Str_To_Int(const QString& text, int& value)
{
    const int n = text.size();
    int i = 0;
    // Only spaces and tabs are skipped before the number; trailing blanks make it fail.
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    // The sign comes before the hex prefix, so "-$10" gives -16; "$" or "0x" with no digits fails
    // at the check below.
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return false;

    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        // Checking after each digit keeps the magnitude within 32 bits, so the 64-bit sum never
        // overflows; "$100000000" fails.
        if (magnitude > 0xFFFFFFFFull)
            return false;
    }

    int64_t result;
    if (hex) {
        // Hexadecimal digits give the 32-bit pattern; the sign negates it.
        const int32_t pattern = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        result = negative ? -static_cast<int64_t>(pattern) : pattern;
        // Example: "-$80000000" gives the pattern INT32_MIN, whose negation 2147483648 is out of
        // range and becomes INT32_MIN again.
        if (result > INT32_MAX)
            result = INT32_MIN; // -(-2147483648) wraps like the 32-bit negation does
    } else {
        result = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
        // Decimal "-2147483648" is accepted, "2147483648" is not.
        if (result < INT32_MIN || result > INT32_MAX)
            return false;
    }
    value = static_cast<int>(result);
    return true;
}

int Str_To_Int_Def(const QString& text, int def)
{
    int value;
    return Try_Str_To_Int(text, value) ? value : def;
}

QString Trim(const QString& text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    // An all-blank text leaves begin equal to end and gives an empty text.
    return text.mid(begin, end - begin);
}

QString Upper_Ascii(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return out;
}
