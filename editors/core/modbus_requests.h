#pragma once
// Plain logic of the Modbus master request tables: the slave IP address check and the data-area
// positions of the Modbus TCP master, the register/status map text of the Modbus RTU master
// (attribute "Regs_Status_Map") and the J1939 frames whose bytes that map numbers.

#include <QList>
#include <QString>
#include <QStringList>

// ---- Modbus TCP master ----

// True when the text is NOT a valid IPv4 address. Valid: exactly three "." and four parts, each
// read by the integer reader (default -1) and lying in 0..255. An empty text is not valid.
bool Check_IP_Address(const QString& IP_Address);

// Number of data-area positions the ordinary read requests may use: NUM_DATA_BYTES_Daskel, or
// NUM_DATA_BYTES_Daskel - NUM_DM1_BYTES_Daskel when the general parameters file exists and its
// element "J1939_Send_DM1" holds exactly "1" (the last positions then belong to DM1).
int Daskel_Read_Positions(const QString& pargen_path);

// The items "0" .. count - 1.
QStringList Number_Items(int first, int count);

// ---- Modbus RTU master: register/status map ----

// The list item that stands for "no byte" in the map dialog (read as 0).
extern const QString Map_None_Item;

// A status type (one bit per point) is a Type that, trimmed and upper-cased, is "COIL STATUS"
// or "INPUT STATUS"; every other Type is a register type (16 bits per point).
bool Is_Status_Type(const QString& type);
bool Is_Coil_Status(const QString& type); // trimmed and upper-cased, "COIL STATUS"

struct Map_Group {
    int a = 0; // register: byte of the high byte; status: byte that holds the bit (0 = none)
    int b = 0; // register: byte of the low byte; status: bit 1..8
};

struct Map_Walk {
    int code = 1;            // 1 every group passed, 2 malformed, 3 a value out of range
    QList<Map_Group> groups; // the groups that passed, in order (up to the failing one)
};

// Walks a map text group by group: text before a "[" is skipped, blanks around numbers and
// groups are allowed; a value read as -1 is malformed. Register type: a, b in 0..2000; status
// type: a in 0..2000, b in 1..8. Stops at the first malformed or out-of-range group.
Map_Walk Walk_Regs_Status_Map(const QString& str_map, bool register_type);

// 1 valid; 2 malformed (an empty text too); 3 a value out of range; 4 well formed and in range
// but the number of groups differs from NumPoint. TypePoint non-zero: register type.
int Check_Map(const QString& str_map, int NumPoint, int TypePoint);

// The map text of the map dialog's rows: "[" x "," y "]" per row, x and y the cells read as
// integers with default 0 (the none item and an empty cell give 0), written in decimal.
QString Format_Regs_Status_Map(const QList<QStringList>& rows);

// One J1939 frame of the table whose bytes a map numbers from 1 across all frames.
struct TFrame_J1939 {
    QString Description; // the frame's line in the frame list
    int NumByte = 0;     // byte count
    int Offset_Start = 0; // sum of the byte counts of the frames before it
};

// The frames of a J1939 frame table file in row order (missing or unreadable file: none).
// Transmit table (read requests): byte count "NumByte" trimmed, default 0; description
// "PRI: p; DP: d; PGN: n; SA: s; (count)". Receive table (write requests): byte count
// "NumBytes" trimmed, 8 when empty, else default 0; the description without the priority part.
QList<TFrame_J1939> Read_Map_Frames(const QString& path, bool transmit);

// Index of the frame that holds global byte number b (Offset_Start < b <= Offset_Start +
// NumByte), or -1.
int Frame_Of_Byte(const QList<TFrame_J1939>& frames, int b);
