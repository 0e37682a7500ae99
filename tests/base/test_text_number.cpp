/*
 * Checks the text-to-integer readers against one table of texts and expected values, then the
 * trimming and ASCII upper-casing helpers. For each table row, Try_Str_To_Int must report success
 * exactly when a value is expected, and on failure leave its output alone while Str_To_Int_Def
 * returns the default.
 */
#include "ground/text_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {
struct Case {
    const char* text;
    std::optional<int> value; // nullopt: not a number
};

// Leading blanks are accepted but trailing ones are not. Hex takes "$", "x" or "0x". Eight hex
// digits wrap to signed, so "$FFFFFFFF" gives -1, while decimal "2147483648" fails.
const Case cases[] = {
    {"0", 0},
    {"12", 12},
    {"010", 10}, // decimal, never octal
    {"  12", 12},
    {"12 ", std::nullopt},
    {" 12 ", std::nullopt},
    {"+7", 7},
    {"-7", -7},
    {"- 7", std::nullopt},
    {"$1F", 31},
    {"$1f", 31},
    {"x1F", 31},
    {"X1F", 31},
    {"0x1F", 31},
    {"0X1F", 31},
    {"-$10", -16},
    {"-0x10", -16},
    {"0x", std::nullopt},
    {"$", std::nullopt},
    {"x", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {"  ", std::nullopt},
    {"1F", std::nullopt},
    {"12a", std::nullopt},
    {"1.5", std::nullopt},
    {"0x1G", std::nullopt},
    {"2147483647", INT_MAX},
    {"2147483648", std::nullopt},
    {"-2147483648", INT_MIN},
    {"-2147483649", std::nullopt},
    {"$7FFFFFFF", INT_MAX},
    {"$FFFFFFFF", -1},
    {"$80000000", INT_MIN},
    {"$100000000", std::nullopt},
    {"$00000000010", 16},
    {"\t5", 5},
};
} // namespace

TEST(IntegerReader, TableOfForms)
{
    for (const Case& c : cases) {
        // The sentinel 12345 is in no table row, so a failed parse that wrote to value would show.
        int value = 12345;
        const bool ok = Try_Str_To_Int(QString::fromLatin1(c.text), value);
        EXPECT_EQ(ok, c.value.has_value()) << "text '" << c.text << "'";
        if (c.value) {
            EXPECT_EQ(value, *c.value) << "text '" << c.text << "'";
        } else {
            EXPECT_EQ(value, 12345) << "value changed for '" << c.text << "'";
            EXPECT_EQ(Str_To_Int_Def(QString::fromLatin1(c.text), -1), -1) << c.text;
        }
    }
}

TEST(TextHelpers, TrimRemovesBlanksAndControlCharactersOnly)
{
    EXPECT_EQ(Trim(QStringLiteral(" \t\r\n ab c \x01")), QStringLiteral("ab c"));
    // U+00A0 is not a control character, so Trim must keep it.
    EXPECT_EQ(Trim(QString::fromUtf8("\xC2\xA0" "a")), QString::fromUtf8("\xC2\xA0" "a")); // U+00A0 stays
    EXPECT_EQ(Trim(QStringLiteral("   ")), QString());
}

TEST(TextHelpers, UpperCasesAsciiOnly)
{
    EXPECT_EQ(Upper_Ascii(QString::fromUtf8("yes \xC3\xA9")), QString::fromUtf8("YES \xC3\xA9"));
}
