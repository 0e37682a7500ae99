#pragma once
// The model layouts: each orders the shared records into the model's images. A layout reads
// the project's files (their paths from Project_Files) and returns its images, or throws
// Compile_Error with the message for the user.

#include "compiler/core/project_input.h"

#include <QByteArray>

// Brelix and Luntar: the frame-and-map image (bank.bin) and, for Luntar, the two ESP32 images.
struct Frame_Map_Images {
    QByteArray bank;      // 83968 bytes
    QByteArray esp32_1;   // Luntar: 2048 bytes, the header with the ESP32 table addresses
    QByteArray esp32_2;   // Luntar: 81920 bytes, the four tables
};
Frame_Map_Images Compile_Frame_Map_Bank(int model, const Project_Files& paths);

// Luntar's compact images.
struct Pg_Data_Images {
    QByteArray pg;   // bank_pg.bin, 3000 bytes
    QByteArray data; // bank_data.bin, 65535 bytes
};
Pg_Data_Images Compile_Bank_Pg_Data(const Project_Files& paths);

// Heskar's compact bank.bin.
QByteArray Compile_Bank_Heskar_Compact(const Project_Files& paths);

// The Modbus master and Pelmo images: each takes the project folder and returns its bank
// files in the order they are written.
#include "compiler/Compile_Bank.h"

#include <QList>

// "bank1.bin" (32768 bytes) and "bank2.bin" (34816 bytes).
QList<Bank_File> Compile_Bank_Daskel(const QString& project_folder);
// Kalvo: "bank1.bin" (4096 bytes) and "bank2.bin" (the used entries only).
QList<Bank_File> Compile_Bank_Kalvo(const QString& project_folder);
// Pelmo: "bank.bin" (the header and the packed tables).
QList<Bank_File> Compile_Bank_Pelmo(const QString& project_folder);

// The CANopen and CAN images: each takes the project folder and returns its one bank.bin.
// Vendra: the Par_CAN_Family header and the seven packed tables.
QByteArray Compile_Bank_Vendra(const QString& project_folder);
// Garvo: the CAN frame table, the Par_CAN_Family header at 0x4000, the J1939 entries.
QByteArray Compile_Bank_Garvo(const QString& project_folder);
// Quibbo: the Par_CAN_Family header alone (2048 bytes).
QByteArray Compile_Bank_Quibbo(const QString& project_folder);
// Cobrin: the CAN frame table, the J1939 tables and the Par_Cobrin header (34816 bytes).
QByteArray Compile_Bank_Cobrin(const QString& project_folder);
