#pragma once
// The CANopen EDS file of the Vendra converter: a fixed description of a CANopen slave with
// the project's receive and transmit PDOs (PDO tables) and server SDO variables (server SDO
// tables). Plain functions over the project files; the save dialog lives in
// description_commands.h.

#include "ground/op_result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

constexpr int Max_PDO_Entries = 10;

struct PDO_Entry {
    uint16_t Cob_ID = 0;
    uint8_t Dimension = 0; // number of data bytes, 0 to 8
};

struct SDO_Sub_Type {
    uint8_t Sub = 0;
    uint8_t Quantity = 0; // size code: 2 = 1 byte, 1 = 2 bytes, any other = 4 bytes
    bool Readonly = false;
    QString Mnemonic;
};

struct SDO_Index {
    uint16_t Index = 0;
    QList<SDO_Sub_Type> Sub_Indexs;
};

// What the EDS file takes from the project.
struct EDS_Tables {
    PDO_Entry RPDO_Table[Max_PDO_Entries];
    int Nr_RPDO = 0;
    PDO_Entry TPDO_Table[Max_PDO_Entries];
    int Nr_TPDO = 0;
    QList<SDO_Index> SDO_List;
};

// Result of a step that can end the operation: ok, or the message to show.
using EDS_Result = Op_Result;

// Reads the receive and the transmit PDO file (each only when it exists; at most 10 rows of
// each). A row's COB-ID is 0x201 when missing or not a number, its Dimension 8 when missing,
// not a number or above 8. A COB-ID that is a number outside 0x000..0x7FF ends the load with a
// message naming the file and the row.
EDS_Result Load_PDO_Tables(EDS_Tables& tables, const QString& rpdo_path, const QString& tpdo_path);

// Appends the server SDOs of the read file (read-only) and then those of the write file, each
// only when it exists. Index, SubIndex and Dimension have no default: a missing attribute or
// text that is not a number ends the load with the conversion's message. A row that the
// editors refuse (an Index outside 0x2000..0x5FFF, a SubIndex outside 0..255, a pair of Index
// and SubIndex that an earlier row of the same file holds, compared as numbers) ends the load
// with a message naming the file, the row and the values. A pair that both files hold is one
// entry, at its place from the read file, not read-only; when the two rows' Dimensions differ
// the load ends with a message naming the pair, the two sizes as the editors' size list shows
// them and the two lists as their editors' windows name them. An index with more than 255
// sub-entries (its record's SubNumber is one byte) ends the load with a message naming it.
EDS_Result Load_SDO_Tables(EDS_Tables& tables, const QString& read_path, const QString& write_path);

// Position of the index in the SDO list, or -1.
int Find_SDO_Index(const QList<SDO_Index>& list, uint16_t index);

// The file's lines (without line ends).
QStringList EDS_Lines(const EDS_Tables& tables);
// The lines, each ended by carriage return and line feed, in 8-bit text.
QByteArray EDS_Bytes(const QStringList& lines);

// Reads the open project's PDO and SDO files and writes the EDS file at path whole (an
// existing file is replaced). Nothing is written when a step fails.
EDS_Result Create_EDS_File(const QString& path);

// The message for a file that cannot be created.
QString File_Create_Error(const QString& path, const QString& reason);
