#pragma once
// Server SDOs of the CANopen side: the objects a CANopen master reads from the device (each
// byte taken from a byte of a received J1939 frame) or writes into it (each byte going into a
// byte of a transmitted J1939 frame, optionally sending that frame).
//
// Every SDO hangs on one frame of the J1939 receive or transmit table, named by the frame's
// position in that table ("NrPdo", from 1), so the SDOs follow the table's row order.
// Plain logic, no widgets: the two dialogs hold the controls and call into it.

#include "project/table_file.h"
#include "ground/op_result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Server_SDO {

enum class SDO_Direction {
    Read,  // master reads: bytes from the receive frames (Project_File::SDO_Server_Read)
    Write, // master writes: bytes into the transmit frames (Project_File::SDO_Server_Write)
};

// One server SDO.
struct TSDO {
    QString Index;     // object index as typed (0x2000..0x5FFF)
    QString SubIndex;  // sub-index as typed (0..255)
    int Dimension = 0; // 0 = "4 Bytes", 1 = "2 Bytes", 2 = "1 Bytes"
    int Byte1 = 0;     // frame byte of SDO byte 1 (MSB): 0 = none, n = frame byte n
    int Byte2 = 0;
    int Byte3 = 0;
    int Byte4 = 0;     // SDO byte 4 (LSB)
    int Send_on_Write = 0; // write SDOs: 1 = writing the SDO sends the frame
};

// One row of the frame table with the SDOs mapped onto it.
struct TJ1939_Frame {
    QString Data_Page;
    QString PGN;
    QString Source_Address;
    int Num_Byte = 8; // frame bytes an SDO byte may name
    QList<TSDO> Lista_SDOs;
};

using SDO_Frame_List = QList<TJ1939_Frame>;

QString SDO_Root_Name(SDO_Direction direction);
QStringList SDO_Attributes(SDO_Direction direction);

// Result of reading the frame table or the SDO file.
// SDO file: dropped counts the rows whose frame is not in the frame list.
using SDO_Read = Table_File_Read;

// Frame list from the frame table (first node as root), one frame per row in file order.
// Read SDOs: a row whose "TransportProtocol", trimmed and upper-cased, is "Y" offers its
// "NumBytes" (0 when not a number), any other row 8 bytes; write SDOs: always 8 bytes.
SDO_Read Load_SDO_Frames(SDO_Direction direction, const QString& frame_file, SDO_Frame_List& frames);

// Attaches the SDO file's rows to their frames ("NrPdo" - 1; not a number or no such frame:
// dropped and counted). Numbers that are not numbers load as 0. A file whose rows carry none of
// the SDO file's attributes cannot be read (Read_Table_File_Of). Rows that name no frame, or
// hold values in attributes that the SDO file does not have, are noted in the report's unshown.
SDO_Read Load_SDOs(SDO_Direction direction, const QString& sdo_file, SDO_Frame_List& frames);

// What a show reads: the frames, then the SDOs (without frames every SDO is dropped: the report's
// rows tell what the window cannot show).
struct SDO_Show_Read {
    SDO_Read frames;
    SDO_Read sdos;
};
SDO_Show_Read Load_Frames_And_SDOs(SDO_Direction direction, const QString& frame_file, const QString& sdo_file,
                                   SDO_Frame_List& frames);

// Rows of the SDO file, frame by frame in table order and, within a frame, in list order.
QList<Table_Row_Out> SDO_File_Rows(SDO_Direction direction, const SDO_Frame_List& frames);

// Writes the SDO file whole (root, version comment, one row per SDO).
Op_Result Save_SDO_File(SDO_Direction direction, const QString& sdo_file, const SDO_Frame_List& frames);

// True when an SDO of any frame, other than SDO app_ind_MR of frame app_ind_J1939 (positions
// from 0), has the index and sub-index given (texts that are not numbers read as -1).
bool Check_SDO_in_Use(const SDO_Frame_List& frames, int index, int subindex, int app_ind_J1939, int app_ind_MR);

// Checks the index and sub-index typed for a new SDO (entry = -1) or for SDO `entry` of frame
// `frame`: the error text (index range, sub-index range, pair already used) or empty.
QString Check_SDO_Entry(SDO_Direction direction, const SDO_Frame_List& frames, const QString& index_text,
                        const QString& subindex_text, int frame, int entry);

// The items of the size list, at the positions of their Dimension codes: "4 Bytes",
// "2 Bytes", "1 Bytes".
QStringList SDO_Dimension_Items();

// The editor's window caption ("Define SDO Server in Read" or "... in Write"), in the
// interface language.
QString SDO_Editor_Caption(SDO_Direction direction);

// Frame line: Data_Page, tab, PGN, tab, Source_Address.
QString SDO_Frame_Text(const TJ1939_Frame& frame);
// SDO line: "Index : 0x2000; Sub : 1;".
QString SDO_Item_Text(const TSDO& sdo);

// Number of bytes a frame offers in the byte lists (0..Max_Offered_Bytes).
int SDO_Offered_Bytes(const TJ1939_Frame& frame);

} // namespace Server_SDO
