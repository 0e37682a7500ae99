/*
 * Integer, flag and bit-rate conversions over the shared integer reader. Tolerant reads fall back
 * to a default; strict and variant reads throw Compile_Error with the fixed messages declared in
 * the header. The J1939 helpers build identifier words from their parts by plain unsigned
 * arithmetic.
 */
#include "compiler/core/conversions.h"

#include "compiler/core/compile_error.h"
#include "ground/text_number.h"

int Tolerant_Int(const QString& text, int def)
{
    return Str_To_Int_Def(text, def);
}

QString Strict_Int_Message(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

int Strict_Int(const QString& text)
{
    int v = 0;
    if (!Try_Str_To_Int(text, v))
        throw Compile_Error(Strict_Int_Message(text));
    return v;
}

QString Variant_Message(const QString& from_type, const QString& to_type)
{
    return QStringLiteral("Could not convert variant of type (%1) into type (%2)").arg(from_type, to_type);
}

// Presence is tested before parsing, so a missing attribute reports type Null, while present text
// that is not an integer reports type String.
int Variant_Int(bool present, const QString& text)
{
    if (!present)
        throw Compile_Error(Variant_Message(QStringLiteral("Null"), QStringLiteral("Integer")));
    int v = 0;
    if (!Try_Str_To_Int(text, v))
        throw Compile_Error(Variant_Message(QStringLiteral("String"), QStringLiteral("Integer")));
    return v;
}

bool Flag_Y(const QString& text)
{
    // The whole text must equal "Y" after upper-casing, so "y" counts but "Yes" does not.
    return Upper_Ascii(text) == QLatin1String("Y");
}

bool Switch_On(const QString& text)
{
    // Only the exact text "1" is on; "01" or " 1" is off.
    return text == QLatin1String("1");
}

namespace {
// The bit-rate tables by index (the editors' choice lists); any other index gives the last
// column's value.
constexpr int RATE_INDEXES = 11;
struct Rate_Table {
    uint32_t by_index[RATE_INDEXES];
    uint32_t other;
};
// The plain J1939 table repeats 250000 at indexes 9 and 10, where the extended table holds 667000
// and 750000.
constexpr Rate_Table J1939_RATES{{10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000, 250000, 250000}, 250000};
constexpr Rate_Table J1939_RATES_EXT{{10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000, 667000, 750000}, 250000};
constexpr Rate_Table CAN_RATES{{10000, 20000, 50000, 62500, 100000, 125000, 250000, 500000, 800000, 1000000, 250000}, 250000};
// Indexes 8 to 10, like any index out of range, give 9600.
constexpr Rate_Table SERIAL_RATES{{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 9600, 9600, 9600}, 9600};

// For example, CAN index 9 gives 1000000, while -1 or 11 give the table's other value, 250000.
uint32_t Look_Up(const Rate_Table& table, int index)
{
    return index >= 0 && index < RATE_INDEXES ? table.by_index[index] : table.other;
}
} // namespace

uint32_t J1939_Rate_Table(int index) { return Look_Up(J1939_RATES, index); }
uint32_t J1939_Rate_Table_Ext(int index) { return Look_Up(J1939_RATES_EXT, index); }
uint32_t CAN_Rate_Table(int index) { return Look_Up(CAN_RATES, index); }
uint32_t Serial_Rate_Table(int index) { return Look_Up(SERIAL_RATES, index); }

uint32_t J1939_Receive_Id(int32_t data_page, int32_t pgn, int32_t source)
{
    // Data page times 0x1000000 lands at bit 24, PGN times 0x100 at bit 8, and source in the low
    // byte. Nothing is masked, so oversized parts add into each other. For example, page 0, PGN
    // 0xFEF1 and source 0 give 0x00FEF100.
    return static_cast<uint32_t>(data_page) * 0x1000000u + static_cast<uint32_t>(pgn) * 0x100u
        + static_cast<uint32_t>(source);
}

uint32_t J1939_Transmit_Id(int32_t priority, int32_t data_page, int32_t pgn, int32_t source)
{
    // Priority times 0x4000000 sits at bit 26: priority 6 adds 0x18000000, which turns 0x00FEF100
    // into 0x18FEF100.
    return static_cast<uint32_t>(priority) * 0x4000000u + J1939_Receive_Id(data_page, pgn, source);
}

uint32_t J1939_Receive_Id_Masked(int32_t data_page, int32_t pgn, int32_t source)
{
    // Masking first drops excess bits: PGN 0x1FEF1 becomes 0xFEF1 before the sum.
    return J1939_Receive_Id(data_page & 0xFF, pgn & 0xFFFF, source & 0xFF);
}
