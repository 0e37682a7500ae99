/*
 * Describes the byte layouts of the Daskel Modbus TCP request entry and the DM1 alarm entry as
 * field tables for the shared Write_Record. It also provides the conversions that fill those
 * entries: function codes from a request's Type text, a read request's byte count, the packed IP
 * address word and the DM1 trouble code word. The layout arrays are local to this file and reach
 * the writers only through the two *_Layout functions. None of the conversions keeps state, so
 * they can be called in any order.
 */
#include "compiler/records/daskel_tables.h"

#include "compiler/core/compile_error.h"
#include "compiler/core/conversions.h"
#include "ground/text_number.h"

#include <QStringList>

namespace {
using Q = Modbus_TCP_Req_Rec;
// Each row gives a field's byte offset and width; bytes 20..23 and 28..29 belong to no field.
const Record_Field<Q> req_layout[] = {
    {&Q::Position, 0, 2, "Position"},
    {&Q::Start_Bit, 2, 2, "Start_Bit"},
    {&Q::Poll_Time, 4, 4, "Poll_Time"},
    {&Q::Slave_ID, 8, 1, "Slave_ID"},
    {&Q::Function_Code, 9, 1, "Function_Code"},
    {&Q::Address, 10, 2, "Address"},
    {&Q::Num_Points, 12, 2, "Num_Points"},
    {&Q::Port, 14, 2, "Port"},
    {&Q::IP_Address, 16, 4, "IP_Address"},
    {&Q::Max_Error, 24, 4, "Max_Error"},
    {&Q::Data_Byte_Count, 30, 1, "Data_Byte_Count"},
    {&Q::Flags, 31, 1, "Flags"},
};

using A = DM1_Alarm_Rec;
// Byte 3 belongs to no field, so DTC starts on a 4-byte boundary.
const Record_Field<A> alarm_layout[] = {
    {&A::Position, 0, 2, "Position"},
    {&A::Bit_Pos, 2, 1, "Bit_Pos"},
    {&A::DTC, 4, 4, "DTC"},
    {&A::MIL, 8, 1, "MIL"},
    {&A::RSL, 9, 1, "RSL"},
    {&A::AWL, 10, 1, "AWL"},
    {&A::PL, 11, 1, "PL"},
    {&A::FMIL, 12, 1, "FMIL"},
    {&A::FRSL, 13, 1, "FRSL"},
    {&A::FAWL, 14, 1, "FAWL"},
    {&A::FPL, 15, 1, "FPL"},
};
} // namespace

std::span<const Record_Field<Modbus_TCP_Req_Rec>> Modbus_TCP_Req_Rec_Layout()
{
    return req_layout;
}

int Write_Modbus_TCP_Req_Rec(Byte_Image& image, int pos, const Modbus_TCP_Req_Rec& rec)
{
    return Write_Record(image, pos, rec, Modbus_TCP_Req_Rec_Layout(), MODBUS_TCP_REQ_REC_SIZE);
}

// The comparison ignores ASCII case but not surrounding spaces; any text other than the four read
// types gives 0.
uint32_t Daskel_Read_Function(const QString& type)
{
    const QString t = Upper_Ascii(type);
    if (t == QLatin1String("COIL STATUS"))
        return 1;
    if (t == QLatin1String("INPUT STATUS"))
        return 2;
    if (t == QLatin1String("HOLDING REGISTER"))
        return 3;
    if (t == QLatin1String("INPUT REGISTER"))
        return 4;
    return 0;
}

// Only coils and holding registers can be written: exactly one point picks the single-write code
// (5 or 6), and any other count, 0 included, picks the multiple-write code (15 or 16); input types
// give 0.
uint32_t Daskel_Write_Function(const QString& type, int num_points)
{
    const QString t = Upper_Ascii(type);
    if (t == QLatin1String("COIL STATUS"))
        return num_points == 1 ? 5 : 15;
    if (t == QLatin1String("HOLDING REGISTER"))
        return num_points == 1 ? 6 : 16;
    return 0;
}

// Worked numbers: 10 coils give (10 + 7) / 8 = 2 bytes and 10 registers give 20; the 64-bit step
// keeps 2 * n from overflowing before the low byte is kept, so 200 registers (400 bytes) store
// 144.
uint32_t Daskel_Read_Byte_Count(uint32_t function_code, int num_points)
{
    const int64_t n = num_points;
    const int64_t bytes = (function_code == 1 || function_code == 2) ? (n + 7) / 8 : 2 * n;
    return static_cast<uint32_t>(bytes) & 0xFFu;
}

uint32_t IP_Address_Word(const QString& text, const QString& context)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        throw Compile_Error(QStringLiteral("%1: \"%2\" is not an IP address of four parts").arg(context, text));
    uint32_t word = 0;
    // Each part keeps only its low byte, so a part of 256 reads as 0 instead of stopping the
    // compile.
    for (const QString& p : parts)
        word = (word << 8) | (static_cast<uint32_t>(Strict_Int(Trim(p))) & 0xFFu);
    return word;
}

std::span<const Record_Field<DM1_Alarm_Rec>> DM1_Alarm_Rec_Layout()
{
    return alarm_layout;
}

int Write_DM1_Alarm_Rec(Byte_Image& image, int pos, const DM1_Alarm_Rec& rec)
{
    return Write_Record(image, pos, rec, DM1_Alarm_Rec_Layout(), DM1_ALARM_REC_SIZE);
}

uint32_t DM1_DTC_Word(uint32_t spn, uint32_t fmi, int cm, int ver_cm)
{
    // The SPN is cut into an 8-bit top, an 8-bit middle and a 3-bit low part, and the conversion
    // method decides which SPN bits feed each part.
    const auto bits = [spn](int from, int count) { return (spn >> from) & ((1u << count) - 1u); };
    uint32_t top, mid, low3;
    // Version 1 takes SPN bits 11..18, 3..10 and 0..2, and version 2 swaps the first two; cm 0, or
    // any other version, takes bits 0..7, 8..15 and 16..18.
    if (cm != 0 && ver_cm == 1) {
        top = bits(11, 8);
        mid = bits(3, 8);
        low3 = bits(0, 3);
    } else if (cm != 0 && ver_cm == 2) {
        top = bits(3, 8);
        mid = bits(11, 8);
        low3 = bits(0, 3);
    } else {
        top = bits(0, 8);
        mid = bits(8, 8);
        low3 = bits(16, 3);
    }
    // Worked example: SPN 100 with FMI 3 and cm 0 gives top 0x64, middle 0 and low 0, so the word
    // is 0x64000300; a non-zero cm also sets bit 7.
    const uint32_t cm_byte = cm != 0 ? 0x80u : 0x00u;
    return (top << 24) | (mid << 16) | (low3 << 13) | ((fmi & 0x1Fu) << 8) | cm_byte;
}
