#pragma once
// The PROFIBUS GSD file of the Sulvo converter and the checks that the project's data fit the
// device's PROFIBUS interface. Plain functions over the project files; the file question and
// the message boxes live in description_commands.h.

#include "ground/op_result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One module of the module list.
struct GSD_Module {
    bool input = true;
    int length = 0;        // data bytes
    int receive_frame = 0; // with one module per frame: the receive frame (from 1); else 0
    bool send = false;     // the module of the send bits
};

// What the GSD file takes from the project.
struct GSD_Data {
    bool Profi_Module = false;     // one module per J1939 frame
    bool Profi_Send_J1939 = false; // one send bit per transmit frame in both directions
    int rx = 0;                    // receive rows
    int tx = 0;                    // transmit rows
    QList<int> GSD_Module_Sizes;   // data length of each receive frame
    int in_len = 0;
    int out_len = 0;
    int send_bytes = 0;
    int in_mods = 0;
    int out_mods = 0;
    // The modules in the order written (numbered from 1 in that order); a send module only
    // where there are send bytes.
    QList<GSD_Module> modules;
};

// The outcome of a step: ok, or the message to show.
using GSD_Result = Op_Result;

// Fills the data from the general parameters and the J1939 receive and transmit files (a
// missing table file has no rows). Fails for a general parameters or table file that is not
// well-formed XML (the parser's message), and for a module that a DP length byte cannot hold
// (1 to 64 bytes): with one module per frame, a receive frame of another length, or send bits
// of more than 64 bytes; the message names the frame or the send bits. Fails too for more
// modules than a module's number byte can count (255), naming their number. These refusals
// end with "The GSD file was not written."
GSD_Result Load_GSD_Data(GSD_Data& data, const QString& pargen_path, const QString& receive_path, const QString& transmit_path);
// Load_GSD_Data over the open project's files.
GSD_Result Load_Project_GSD_Data(GSD_Data& data);

// The module checks: ok, or the message of the first failing check. A missing general
// parameters file passes.
GSD_Result Check_Modules(const QString& pargen_path, const QString& receive_path, const QString& transmit_path);

// The file's lines (without line ends) for the data.
QStringList GSD_Lines(const GSD_Data& data);
// The lines, each ended by carriage return and line feed, in 8-bit text.
QByteArray GSD_Bytes(const QStringList& lines);

// The chosen name with ".gsd" appended unless its first ".gsd" (any case) ends it.
QString GSD_File_Name(const QString& chosen);

// Writes the GSD file of the data at path whole (an existing file is replaced).
GSD_Result Save_GSD_File(const QString& path, const GSD_Data& data);

// Loads the open project's data and writes the GSD file at path whole (an existing file is
// replaced). Nothing is written when a step fails.
GSD_Result Write_GSD_File(const QString& path);
