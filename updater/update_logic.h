#pragma once
// The updater's logic without widgets: its command line, the read-back file names and the
// comparison of a source file with its read-back file.

#include <QDateTime>
#include <QString>
#include <QStringList>

// The nine arguments by position, with the implications applied.
struct Serial_Update_Command_Line {
    QString Port;        // 1: serial device, handed to the port component unchanged
    bool FW = false;     // 2: write the firmware
    bool FR = false;     // 3: read the firmware back and compare
    bool PW = false;     // 4: write the project (configuration)
    bool PR = false;     // 5: read the project back and compare
    bool PG = false;     // 6: the project includes "bank_pg.bin"
    bool LP = false;     // 7: the project includes "bank_data.bin"
    QString Firmware;    // 8: firmware image, used unchanged
    QString Bank_Folder; // 9: folder of the bank files, names appended as they are
};

// Reads the arguments (without the program's own name); a missing argument counts as empty.
// Arguments 2 to 7 are compared upper-cased. Then: PW off unless PG or LP; FR off unless FW;
// PR off unless PW.
Serial_Update_Command_Line Parse_Command_Line(const QStringList& args);

// Splits one parameter text: blanks (space and control characters) separate arguments; a double
// quote opens or closes a stretch where blanks do not separate and is itself dropped; a backslash
// is an ordinary character, also right before a double quote.
QStringList Split_Command_Line(const QString& text);

// Year, month, day, hour, minute, second and millisecond run together without leading zeros.
QString Read_Back_Stamp(const QDateTime& moment);

// The firmware's read-back file: its folder (with the separator) + "USB" + stamp + ".b79".
QString Firmware_Read_Back_Name(const QString& firmware, const QString& stamp);
// The project's: bank folder + "ParGen_" (area 1) or "ListVar_" (area 2) + stamp + ".b79".
QString Project_Read_Back_Name(const QString& bank_folder, int area, const QString& stamp);

// Compares the source's bytes with the read-back file's bytes at the same places (in blocks of
// 200 bytes); the read-back file may be longer. Deletes the read-back file whatever the result.
bool Compare_Files(const QString& source, const QString& read_back);
