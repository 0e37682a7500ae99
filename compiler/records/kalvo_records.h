#pragma once
// The Kalvo image's records: Par_Kalvo (88 bytes at the start of its parameter header), the
// 20-byte Modbus request entry TModbus_Req_Rec, the 4-byte register/status map entry
// TRegStatus_def, and the two texts the compiler parses: the register/status map
// ("Regs_Status_Map") and a transmit frame's default data values ("DefaultValues").

#include "compiler/core/byte_image.h"
#include "compiler/core/record_layout.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

struct Par_Kalvo {
    uint32_t J1939_Baud_Rate = 0;     // 0
    uint32_t J1939_TimeOut_ms = 0;    // 4
    uint32_t Switches = 0;            // 8: bit 0 peer-to-peer
    uint32_t J1939_Device_Address = 0;// 12
    uint32_t Serial_Baud_Rate = 0;    // 16
    uint32_t Parity = 0;              // 20
    uint32_t Modbus_TimeOut = 0;      // 24
    uint32_t Cyclic_Delay = 0;        // 28
    uint32_t Stop_Bits = 0;           // 32
    uint32_t Num_Rx_Frames = 0;       // 44
    uint32_t Rx_Frames_Address = 0;   // 48
    uint32_t Num_Tx_Frames = 0;       // 52
    uint32_t Tx_Frames_Address = 0;   // 56
    uint32_t Num_Write_Requests = 0;  // 60
    uint32_t Write_Requests_Address = 0; // 64
    uint32_t Num_Read_Requests = 0;   // 68
    uint32_t Read_Requests_Address = 0;  // 72
    uint32_t Rx_Data_Total = 0;       // 76
    uint32_t Tx_Data_Total = 0;       // 80
    uint32_t J1939_Baud_Rate_Again = 0; // 84
};

constexpr int PAR_KALVO_SIZE = 88;
constexpr uint32_t PAR_KALVO_PEER_TO_PEER = 1u << 0;
constexpr uint32_t KALVO_BANK2_ADDRESS = 0x50000;

std::span<const Record_Field<Par_Kalvo>> Par_Kalvo_Layout();
// The record as it stands when no general-parameters file exists.
Par_Kalvo Init_Par_Kalvo();
// The parameter header of the record at pos; returns pos + 2048.
int Write_Param_Header_Kalvo(Byte_Image& image, int pos, const Par_Kalvo& par);

struct Modbus_Req_Rec {
    uint32_t Map_Address = 0;   // 0, 4 bytes: device address of the request's first map entry
    uint32_t Slave_ID = 0;      // 4, 1 byte
    uint32_t Function_Code = 0; // 5, 1 byte
    uint32_t Address = 0;       // 6, 2 bytes
    uint32_t Num_Points = 0;    // 8, 2 bytes
    uint32_t Flags = 0;         // 10, 1 byte: write requests bit 0 OnChange, bit 1 OnCMD
    uint32_t Poll_Time = 0;     // 12, 4 bytes
    uint32_t Max_Error = 0;     // 16, 4 bytes
};

constexpr int MODBUS_REQ_REC_SIZE = 20;
constexpr uint32_t KALVO_REQ_FLAG_ON_CHANGE = 1u << 0;
constexpr uint32_t KALVO_REQ_FLAG_ON_CMD = 1u << 1;

std::span<const Record_Field<Modbus_Req_Rec>> Modbus_Req_Rec_Layout();
int Write_Modbus_Req_Rec(Byte_Image& image, int pos, const Modbus_Req_Rec& rec);

// Function codes by Type (upper-cased, not trimmed) and the number of points.
uint32_t Kalvo_Write_Function(const QString& type, int num_points);
uint32_t Kalvo_Read_Function(const QString& type);

struct Reg_Status_Def {
    uint32_t HiByte = 0; // register: byte of the high byte; status: byte of the bit
    uint32_t LoByte = 0; // register: byte of the low byte; status: bit 1..8
};

constexpr int REG_STATUS_DEF_SIZE = 4;

std::span<const Record_Field<Reg_Status_Def>> Reg_Status_Def_Layout();
int Write_Reg_Status_Def(Byte_Image& image, int pos, const Reg_Status_Def& rec);

// Parses a register/status map text for n points and appends exactly n entries to entries:
// the valid groups in order (a group whose numbers are out of range is skipped, the first
// malformed one ends the text, groups beyond the n-th are dropped), then (0, 0) entries up to n.
// Returns address + 4 x n, the device address of the next request's entries.
uint32_t Parse_Regs_Status_Map(const QString& text, int n, uint32_t address, std::vector<Reg_Status_Def>& entries,
                               bool register_kind);

// The byte values of a DefaultValues text when it holds exactly n values 0..255 (items split
// at commas, trimmed, empty items skipped); empty when the text is empty, holds a value outside
// 0..255 or a different number of values.
QByteArray Parse_Default_Values(const QString& text, int n);
