#pragma once
// The block of five fixed J1939 frames of the CANopen SDO-client file (the frames that carry
// SDO requests and answers) and of the node-guarding frame file (the frames that carry the
// node-guarding state). Each frame has a priority and a data page (list positions), a PGN, a
// source address and a mnemonic (texts as typed). Both files find their root by name.
// Plain logic, no widgets.

#include "project/table_file.h"
#include "state/lang_text_ids.h"

#include <QList>
#include <QString>
#include <optional>

struct CANopen_J1939_Frame {
    int Priority = 0;  // position in the priority list "0".."7"
    int Data_Page = 0; // position in the data-page list
    QString PGN;
    QString SA;
    QString Mnemonic;
};

constexpr int Five_Frame_Count = 5;

// Defaults of frame k (1..5): lists at 0, PGN "0x000k", source address "0x0k", no mnemonic.
CANopen_J1939_Frame Default_Frame(int k);
QList<CANopen_J1939_Frame> Default_Frames();

struct Five_Frames_Layout {
    QString root;                     // root element, found by name when reading
    bool has_priority[Five_Frame_Count] = {true, true, true, true, true};
    int priority_items = 8;           // "0".."7"
    int data_page_items = 8;          // "0","1" (SDO client) or "0".."7" (node guarding)
    // The run of check texts: frame 1's PGN check first, then its SA check, frame 2's PGN, ...
    std::optional<Text_Id> first_check_text;
};

// CANopen_Define_Client_SDO.xml: root "J1939_Frames_SDOClient"; only the answer frames 2 and 5
// have a priority; data pages "0", "1"; the check texts of the SDO requests and answers.
Five_Frames_Layout Client_SDO_Layout();
// CANopen_Define_NG_J1939_Frames.xml: root "NG_J1939_Frames"; all five with a priority;
// data pages "0".."7"; the check texts of the J1939 frames 1..5.
Five_Frames_Layout Node_Guard_Frames_Layout();

struct Five_Frames_Read {
    bool exists = false;
    bool unreadable = false; // there but not well formed, or without the named root (frames at their defaults)
    QString error;
    bool root_found = false;
    QList<CANopen_J1939_Frame> frames; // always five
    QList<bool> from_file;             // per frame: read from the file (else its defaults)
};

// Frame k is the root's k-th child. A frame whose row is missing, lacks one of its attributes
// ("Priority" only where the frame has a priority list, "DataPage", "PGN", "SA", "Mnemonic"),
// or has a list value that is not a number of its list, takes all its defaults.
Five_Frames_Read Load_Five_Frames(const Five_Frames_Layout& layout, const QString& path);

// The five rows: "Priority" (list position; "0" for a frame without a priority list),
// "DataPage", "PGN", "SA", "Mnemonic".
QList<Table_Row_Out> Five_Frame_Rows(const Five_Frames_Layout& layout, const QList<CANopen_J1939_Frame>& frames);

Table_File_Write_Result Save_Five_Frames(const Five_Frames_Layout& layout, const QString& path,
                                         const QList<CANopen_J1939_Frame>& frames);

// Frames 1 to 5 in order: PGN in 0..0xFFFF, then source address in 0..253. The text of the
// first failure, or empty when all pass.
QString Check_Five_Frames(const Five_Frames_Layout& layout, const QList<CANopen_J1939_Frame>& frames);
