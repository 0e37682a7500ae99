#pragma once
// CANopen process data objects (PDOs): the ten transmit PDOs that the device sends, each fed by
// a received J1939 frame, and the ten receive PDOs that it takes, each feeding a transmitted
// J1939 frame. The frame of a PDO is chosen from a list built from the frame table at every
// show and is stored by its position in that table ("Frame_J1939", from 1).
// Plain logic, no widgets.

#include "project/table_file.h"

#include <QString>
#include <QStringList>
#include <optional>

// Item of the frame list: position from 1, ";", PGN, ";", source address, ";".
QString PDO_Frame_Item(int position, const QString& pgn, const QString& source_address);

struct PDO_Frame_Items {
    bool exists = false;     // the frame table is there
    bool unreadable = false; // it is there but could not be opened or parsed
    QString error;
    QStringList items;       // one item per frame row, in table order
};

// The frame list from the frame table (first node as root; attributes "PGN", "SourceAddress").
PDO_Frame_Items Load_PDO_Frame_Items(const QString& frame_file);

// Cell text of the J1939 Frame column for a loaded row: item n of the list when the row's
// "Frame_J1939" reads as a number n in 1..items; empty otherwise.
QString PDO_Frame_Cell(const Xml_Row_View& row, const QStringList& items);

// "Frame_J1939" of a saved row: the part of the cell before its first ";" when it is a number
// above 0, written in decimal; nullopt (no attribute) otherwise.
std::optional<QString> PDO_Frame_Attribute(const QString& cell);
