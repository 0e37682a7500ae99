#pragma once
// The Daskel request and DM1 alarm entries: TModbus_TCP_Req_Rec (32 bytes) and TDM1_Alarm_Rec
// (16 bytes), with the conversions that only these entries use.

#include "compiler/core/byte_image.h"
#include "compiler/core/record_layout.h"

#include <QString>

#include <cstdint>
#include <span>

struct Modbus_TCP_Req_Rec {
    uint32_t Position = 0;        // 0, 2 bytes: data-area position
    uint32_t Start_Bit = 0;       // 2, 2 bytes
    uint32_t Poll_Time = 0;       // 4, 4 bytes
    uint32_t Slave_ID = 0;        // 8, 1 byte
    uint32_t Function_Code = 0;   // 9, 1 byte
    uint32_t Address = 0;         // 10, 2 bytes
    uint32_t Num_Points = 0;      // 12, 2 bytes
    uint32_t Port = 0;            // 14, 2 bytes
    uint32_t IP_Address = 0;      // 16, 4 bytes: first part in the top byte
    uint32_t Max_Error = 0;       // 24, 4 bytes
    uint32_t Data_Byte_Count = 0; // 30, 1 byte: read requests only
    uint32_t Flags = 0;           // 31, 1 byte
};

constexpr int MODBUS_TCP_REQ_REC_SIZE = 32;
constexpr uint32_t TCP_REQ_FLAG_ON_CHANGE = 1u << 0;
constexpr uint32_t TCP_REQ_FLAG_SWAP = 1u << 1;

std::span<const Record_Field<Modbus_TCP_Req_Rec>> Modbus_TCP_Req_Rec_Layout();
int Write_Modbus_TCP_Req_Rec(Byte_Image& image, int pos, const Modbus_TCP_Req_Rec& rec);

// Function code of a request by its Type (upper-cased) and number of points.
uint32_t Daskel_Read_Function(const QString& type);
uint32_t Daskel_Write_Function(const QString& type, int num_points);
// Data bytes a read request moves: whole bytes of bits for codes 1 and 2, two bytes a register
// otherwise, in one byte.
uint32_t Daskel_Read_Byte_Count(uint32_t function_code, int num_points);

// The IP address word of four "."-separated parts (each trimmed, strictly converted, low byte
// used): first part x 2^24 + second x 2^16 + third x 2^8 + fourth. A text that does not have
// exactly four parts stops the compile with a message naming where (context), a part that is
// no integer with the strict conversion's message.
uint32_t IP_Address_Word(const QString& text, const QString& context);

struct DM1_Alarm_Rec {
    uint32_t Position = 0;  // 0, 2 bytes: data-area position of the alarm bit
    uint32_t Bit_Pos = 0;   // 2, 1 byte
    uint32_t DTC = 0;       // 4, 4 bytes
    uint32_t MIL = 0, RSL = 0, AWL = 0, PL = 0;     // 8..11
    uint32_t FMIL = 0, FRSL = 0, FAWL = 0, FPL = 0; // 12..15
};

constexpr int DM1_ALARM_REC_SIZE = 16;

std::span<const Record_Field<DM1_Alarm_Rec>> DM1_Alarm_Rec_Layout();
int Write_DM1_Alarm_Rec(Byte_Image& image, int pos, const DM1_Alarm_Rec& rec);

// The diagnostic trouble code word of an SPN and FMI by the SPN conversion method (cm) and its
// version (ver_cm).
uint32_t DM1_DTC_Word(uint32_t spn, uint32_t fmi, int cm, int ver_cm);
