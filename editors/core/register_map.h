#pragma once
// Frame-to-register maps: which Modbus registers carry which bytes of the J1939 frames.
//
// The receive map says, for every frame of the receive frame table, which registers are filled
// from its bytes; the transmit map says, for every frame of the transmit frame table, which
// registers' bytes go into it and whether writing the register sends the frame. A frame is
// named by its position in its frame table, so the maps follow the table's row order.
//
// Everything here is plain logic (no widgets): the dialogs hold the controls and call into it.

#include "ground/op_result.h"
#include "project/schema/project_schema.h"
#include "project/table_file.h"

#include <QList>
#include <QString>
#include <QStringList>

enum class Map_Direction {
    Receive,  // receive frames -> registers (Project_File::Define_J1939_Rec)
    Transmit, // registers -> transmit frames (Project_File::Define_J1939_Tra)
};

// One Modbus register of a map.
struct TMod_Reg {
    QString Ind_Mod; // register index as typed (decimal or hexadecimal)
    int HiPart = 0;  // frame byte for the register's high byte: 0 = none, n = data byte n
    int LoPart = 0;  // frame byte for the register's low byte
    int Write = 0;   // transmit map: 1 = send the frame when the register is written
};

// One frame of the frame table with the registers mapped onto it.
struct TJ1939_Frame {
    QString Priority; // transmit frames only
    QString Data_Page;
    QString PGN;
    QString Source_Address;
    int Num_Byte = 8; // data bytes offered for mapping
    QList<TMod_Reg> Lista_Mod_Reg;
};

using Frame_List = QList<TJ1939_Frame>;

// The file layouts: one for Pelmo and Brelix in each direction, and Luntar's own pair (root and
// attributes in the project files' schema).
using Map_Layout = Map_Table;

Map_Layout Layout_For(Map_Direction direction, int model);
QString Map_Root_Name(Map_Layout layout);
QStringList Map_Attributes(Map_Layout layout);

// Largest number of bytes a byte list offers. Frame tables written by the editors stay far
// below it; a hand-edited table with a huge byte count must not build a list of millions.
constexpr int Max_Offered_Bytes = 65535;

// Number of data bytes the frame offers for mapping (Num_Byte limited to 0..Max_Offered_Bytes).
int Offered_Bytes(const TJ1939_Frame& frame);

// Items of a byte list: none_text, then byte_text + 1 .. byte_text + count.
QStringList Byte_List_Items(int count, const QString& none_text, const QString& byte_text);

// Result of reading a frame table or a map file.
// Map file: dropped counts the entries whose frame is not in the frame list.
using Map_Read = Table_File_Read;

// Builds the frame list from the frame table file of the direction (receive: the receive
// table, transmit: the transmit table), one frame per row in file order, with the model's
// attribute names. A missing file gives an empty list.
Map_Read Load_Frame_List(Map_Direction direction, int model, const QString& frame_file, Frame_List& frames);

// Attaches the entries of a map file to their frames (appended in file order). Entries whose
// frame position is outside the list are dropped and counted. A missing file attaches nothing;
// a file whose rows carry none of the map's attributes cannot be read (Read_Table_File_Of).
// Entries that name no frame, or hold values in attributes that the map does not have, are
// noted in the report's unshown.
Map_Read Load_Register_Map(Map_Direction direction, int model, const QString& map_file, Frame_List& frames);

// What a show loads: the frame list, then the map's entries (without frames every entry is
// dropped: the report's rows tell what the window cannot show).
struct Map_Show_Read {
    Map_Read frames;
    Map_Read map;
};
Map_Show_Read Load_Frames_And_Map(Map_Direction direction, int model, const QString& frame_file,
                                  const QString& map_file, Frame_List& frames);

// Rows of the map file, frame by frame and entry by entry, each in attribute order.
QList<QStringList> Register_Map_Rows(Map_Layout layout, const Frame_List& frames);

// Writes the map file whole (root, version comment of the model, one row per entry).
Op_Result Save_Register_Map(Map_Direction direction, int model, const QString& map_file, const Frame_List& frames);

// True when any entry of any frame, other than entry app_ind_MR of frame app_ind_J1939, has an
// index that reads as ind_MR (text that is not a number reads as -1). -1, -1 excepts none.
bool Check_Mod_Reg_in_Use(const Frame_List& frames, int ind_MR, int app_ind_J1939, int app_ind_MR);

// Checks an index typed for a new entry (entry = -1) or for entry `entry` of frame `frame`:
// returns the error text (range: 133 / 159, already used: 134 / 160) or an empty text.
QString Check_Mod_Reg_Index(Map_Direction direction, const Frame_List& frames, const QString& index_text, int frame,
                            int entry);

// Text of a frame in the frame list (fields separated by tabs).
QString Frame_Item_Text(Map_Direction direction, const TJ1939_Frame& frame);

// Text of an entry in the entry list: "100; Byte 1; None;".
QString Mod_Reg_Item_Text(const TMod_Reg& reg, const QString& none_text, const QString& byte_text);

// Interface texts of the direction.
QString Map_None_Text(Map_Direction direction);
QString Map_Byte_Text(Map_Direction direction);
