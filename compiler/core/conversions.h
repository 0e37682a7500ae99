#pragma once
// Number and flag conversions of the compiler, all over the configurator's one integer reader
// (Try_Str_To_Int).

#include <QString>

#include <cstdint>

// The unsigned 32-bit word of an int, bit for bit (a negative value wraps), as the images store
// their fields. The image writers bring it in with `using Image_Word::U;`.
namespace Image_Word {
inline uint32_t U(int v)
{
    return static_cast<uint32_t>(v);
}
} // namespace Image_Word

// Tolerant: text that is not an integer (the empty text included) gives def.
int Tolerant_Int(const QString& text, int def);

// Strict: text that is not an integer stops the compile with Strict_Int_Message(text).
int Strict_Int(const QString& text);
QString Strict_Int_Message(const QString& text); // "'x' is not a valid integer value"

// Variant conversion of an attribute value: present is false for a missing attribute.
// Integer text gives its value; a missing attribute or text that is no integer stops the
// compile with Variant_Message ("Could not convert variant of type (Null) into type (Integer)",
// or "(String)" for text).
int Variant_Int(bool present, const QString& text);
QString Variant_Message(const QString& from_type, const QString& to_type);

// A check-box flag: set when the text, upper-cased, is exactly "Y".
bool Flag_Y(const QString& text);
// A general-parameters switch: set when the text is exactly "1".
bool Switch_On(const QString& text);

// Bit-rate tables, looked up by the index that the editors store.
uint32_t J1939_Rate_Table(int index);
uint32_t J1939_Rate_Table_Ext(int index);
uint32_t CAN_Rate_Table(int index);
uint32_t Serial_Rate_Table(int index);

// J1939 identifier words, summed in unsigned 32-bit arithmetic without masking the parts.
uint32_t J1939_Receive_Id(int32_t data_page, int32_t pgn, int32_t source);
uint32_t J1939_Transmit_Id(int32_t priority, int32_t data_page, int32_t pgn, int32_t source);
// The receive identifier with each part masked to its width first (DataPage 8 bits, PGN 16,
// source address 8), as the compact images store it.
uint32_t J1939_Receive_Id_Masked(int32_t data_page, int32_t pgn, int32_t source);
