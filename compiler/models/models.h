#pragma once
// The model layouts: each orders the shared records into the model's images. Every layout has
// one shape, Model_Layout: it reads the project's files (their paths from Project_Files, whose
// model is the layout's model) and returns its bank files in the order they are written, or
// throws Compile_Error with the message for the user.

#include "compiler/Compile_Bank.h"
#include "compiler/core/project_input.h"

#include <QByteArray>
#include <QList>

using Model_Layout = QList<Bank_File> (*)(const Project_Files& paths);

// Brelix: "bank.bin" (83968 bytes), the frame-and-map image. Luntar: "bank_pg.bin" (3000
// bytes), "bank_data.bin" (65535 bytes), "bank_ESP32_1.bin" (2048 bytes), "bank_ESP32_2.bin"
// (81920 bytes) and "bank.bin".
QList<Bank_File> Compile_Bank_Brelix_Luntar(const Project_Files& paths);
// Mirkel: "bank.bin", the header and the used receive entries (2048 + 32 x entries bytes).
QList<Bank_File> Compile_Bank_Mirkel(const Project_Files& paths);
// Heskar: "bank_k.bin" (Mirkel's layout with the Heskar project's names), then the compact
// "bank.bin".
QList<Bank_File> Compile_Bank_Heskar(const Project_Files& paths);
// Sulvo: "bank.bin", the header, 30 receive and 30 transmit entries (unused ones zero), 3968 bytes.
QList<Bank_File> Compile_Bank_Sulvo(const Project_Files& paths);
// Daskel: "bank1.bin" (32768 bytes) and "bank2.bin" (34816 bytes).
QList<Bank_File> Compile_Bank_Daskel(const Project_Files& paths);
// Kalvo: "bank1.bin" (4096 bytes) and "bank2.bin" (the used entries only).
QList<Bank_File> Compile_Bank_Kalvo(const Project_Files& paths);
// Pelmo: "bank.bin" (the header and the packed tables).
QList<Bank_File> Compile_Bank_Pelmo(const Project_Files& paths);
// Vendra: "bank.bin", the Par_CAN_Family header and the seven packed tables.
QList<Bank_File> Compile_Bank_Vendra(const Project_Files& paths);
// Garvo: "bank.bin", the CAN frame table, the Par_CAN_Family header at 0x4000, the J1939 entries.
QList<Bank_File> Compile_Bank_Garvo(const Project_Files& paths);
// Quibbo: "bank.bin", the Par_CAN_Family header alone (2048 bytes).
QList<Bank_File> Compile_Bank_Quibbo(const Project_Files& paths);
// Cobrin: "bank.bin", the CAN frame table, the J1939 tables and the Par_Cobrin header (34816 bytes).
QList<Bank_File> Compile_Bank_Cobrin(const Project_Files& paths);

// The pieces that the Brelix/Luntar and Heskar layouts put together.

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
