/*
 * Gives the Kalvo parameter record, Modbus request entry and register/status map entry their byte
 * layouts for the shared writers, and sets the parameter record's starting values. It also maps
 * request Type texts to Modbus function codes and parses the map and default-value texts.
 * Parse_Regs_Status_Map appends to the caller's vector and returns the next device address.
 * Successive calls therefore chain both their entries and their addresses in request order.
 */
#include "compiler/records/kalvo_records.h"

#include "compiler/core/conversions.h"
#include "compiler/core/param_header.h"
#include "ground/text_number.h"

#include <QStringList>

namespace {
using P = Par_Kalvo;
// Bytes 36..43 belong to no field.
const Record_Field<P> par_layout[] = {
    {&P::J1939_Baud_Rate, 0, 4, "J1939_Baud_Rate"},
    {&P::J1939_TimeOut_ms, 4, 4, "J1939_TimeOut_ms"},
    {&P::Switches, 8, 4, "Switches"},
    {&P::J1939_Device_Address, 12, 4, "J1939_Device_Address"},
    {&P::Serial_Baud_Rate, 16, 4, "Serial_Baud_Rate"},
    {&P::Parity, 20, 4, "Parity"},
    {&P::Modbus_TimeOut, 24, 4, "Modbus_TimeOut"},
    {&P::Cyclic_Delay, 28, 4, "Cyclic_Delay"},
    {&P::Stop_Bits, 32, 4, "Stop_Bits"},
    {&P::Num_Rx_Frames, 44, 4, "Num_Rx_Frames"},
    {&P::Rx_Frames_Address, 48, 4, "Rx_Frames_Address"},
    {&P::Num_Tx_Frames, 52, 4, "Num_Tx_Frames"},
    {&P::Tx_Frames_Address, 56, 4, "Tx_Frames_Address"},
    {&P::Num_Write_Requests, 60, 4, "Num_Write_Requests"},
    {&P::Write_Requests_Address, 64, 4, "Write_Requests_Address"},
    {&P::Num_Read_Requests, 68, 4, "Num_Read_Requests"},
    {&P::Read_Requests_Address, 72, 4, "Read_Requests_Address"},
    {&P::Rx_Data_Total, 76, 4, "Rx_Data_Total"},
    {&P::Tx_Data_Total, 80, 4, "Tx_Data_Total"},
    {&P::J1939_Baud_Rate_Again, 84, 4, "J1939_Baud_Rate_Again"},
};

using Q = Modbus_Req_Rec;
// Byte 11 belongs to no field.
const Record_Field<Q> req_layout[] = {
    {&Q::Map_Address, 0, 4, "Map_Address"},
    {&Q::Slave_ID, 4, 1, "Slave_ID"},
    {&Q::Function_Code, 5, 1, "Function_Code"},
    {&Q::Address, 6, 2, "Address"},
    {&Q::Num_Points, 8, 2, "Num_Points"},
    {&Q::Flags, 10, 1, "Flags"},
    {&Q::Poll_Time, 12, 4, "Poll_Time"},
    {&Q::Max_Error, 16, 4, "Max_Error"},
};

using M = Reg_Status_Def;
const Record_Field<M> map_layout[] = {
    {&M::HiByte, 0, 2, "HiByte"},
    {&M::LoByte, 2, 2, "LoByte"},
};

// Highest byte index a map group may name, for both numbers of a register group and the first
// number of a status group.
constexpr int MAP_BYTE_MAX = 2000;
} // namespace

std::span<const Record_Field<Par_Kalvo>> Par_Kalvo_Layout()
{
    return par_layout;
}

// Fields not set here keep their 0 initialisers, all counts included; the J1939 baud rate is set
// twice because the record holds it at both byte 0 and byte 84.
Par_Kalvo Init_Par_Kalvo()
{
    Par_Kalvo p;
    p.J1939_Baud_Rate = 1000000;
    p.J1939_Baud_Rate_Again = 1000000;
    p.Serial_Baud_Rate = 9600;
    p.Modbus_TimeOut = 1000;
    p.Cyclic_Delay = 100;
    p.Rx_Frames_Address = KALVO_BANK2_ADDRESS;
    return p;
}

int Write_Param_Header_Kalvo(Byte_Image& image, int pos, const Par_Kalvo& par)
{
    return Write_Param_Header(image, pos, par, Par_Kalvo_Layout(), PAR_KALVO_SIZE);
}

std::span<const Record_Field<Modbus_Req_Rec>> Modbus_Req_Rec_Layout()
{
    return req_layout;
}

int Write_Modbus_Req_Rec(Byte_Image& image, int pos, const Modbus_Req_Rec& rec)
{
    return Write_Record(image, pos, rec, Modbus_Req_Rec_Layout(), MODBUS_REQ_REC_SIZE);
}

// Every text yields a code here: anything but a holding register is written as coils, and exactly
// one point picks the single-write code.
uint32_t Kalvo_Write_Function(const QString& type, int num_points)
{
    const bool one = num_points == 1;
    if (Upper_Ascii(type) == QLatin1String("HOLDING REGISTER"))
        return one ? 6 : 16;
    return one ? 5 : 15; // coils, input status and any other text
}

// Any text but the first three, an empty one included, reads as input register (4).
uint32_t Kalvo_Read_Function(const QString& type)
{
    const QString t = Upper_Ascii(type);
    if (t == QLatin1String("COIL STATUS"))
        return 1;
    if (t == QLatin1String("INPUT STATUS"))
        return 2;
    if (t == QLatin1String("HOLDING REGISTER"))
        return 3;
    return 4;
}

std::span<const Record_Field<Reg_Status_Def>> Reg_Status_Def_Layout()
{
    return map_layout;
}

int Write_Reg_Status_Def(Byte_Image& image, int pos, const Reg_Status_Def& rec)
{
    return Write_Record(image, pos, rec, Reg_Status_Def_Layout(), REG_STATUS_DEF_SIZE);
}

uint32_t Parse_Regs_Status_Map(const QString& text, int n, uint32_t address, std::vector<Reg_Status_Def>& entries,
                               bool register_kind)
{
    QString s = Trim(text);
    int counted = 0;
    // Each pass consumes one "[a, b]" group: any text before '[' is skipped, a runs up to the
    // comma and b up to the ']'. A missing delimiter, or a number that does not convert (read as
    // -1), ends the parse.
    while (!s.isEmpty()) {
        int at = s.indexOf(QLatin1Char('['));
        if (at < 0)
            break;
        s = Trim(s.mid(at + 1));
        at = s.indexOf(QLatin1Char(','));
        if (at < 0)
            break;
        const int a = Tolerant_Int(Trim(s.left(at)), -1);
        s = Trim(s.mid(at + 1));
        at = s.indexOf(QLatin1Char(']'));
        if (at < 0)
            break;
        const int b = Tolerant_Int(Trim(s.left(at)), -1);
        s = Trim(s.mid(at + 1));
        if (a == -1 || b == -1)
            break;
        // Register kind needs both numbers in 0..2000, and status kind needs a byte in 0..2000 and
        // a bit in 1..8; a group outside these ranges is skipped without being counted.
        const bool a_ok = a >= 0 && a <= MAP_BYTE_MAX;
        const bool b_ok = register_kind ? (b >= 0 && b <= MAP_BYTE_MAX) : (b >= 1 && b <= 8);
        if (!a_ok || !b_ok)
            continue;
        // Only the first n valid groups are stored, but counting goes on, so more than n valid
        // groups add no padding.
        ++counted;
        if (counted <= n)
            entries.push_back({static_cast<uint32_t>(a), static_cast<uint32_t>(b)});
    }
    // Example: n = 3 with "[4,5] [9,9] [7,2]" in status kind drops [9,9] for its bit, stores (4,5)
    // and (7,2), then pads one (0,0).
    for (int k = counted; k < n; ++k)
        entries.push_back({0, 0});
    // Each entry takes 4 bytes; a negative n adds no entries and returns the address unchanged.
    return address + 4u * static_cast<uint32_t>(n < 0 ? 0 : n);
}

// Example: "1, 2,,3" with n = 3 gives bytes 1, 2 and 3, skipping the empty item, while with n = 4
// it gives an empty array. A non-numeric item reads -1 and so also empties the result.
QByteArray Parse_Default_Values(const QString& text, int n)
{
    if (text.isEmpty())
        return QByteArray();
    QByteArray values;
    for (const QString& item : text.split(QLatin1Char(','))) {
        const QString t = Trim(item);
        if (t.isEmpty())
            continue;
        const int v = Tolerant_Int(t, -1);
        if (v < 0 || v > 255)
            return QByteArray();
        values.append(static_cast<char>(v));
    }
    if (values.size() != n)
        return QByteArray();
    return values;
}
