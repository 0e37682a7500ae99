#pragma once
// Project input of the CANopen and CAN models (Vendra, Garvo, Quibbo, Cobrin): the file paths
// beyond the J1939 tables and the room check of images that grow with their tables.

#include "compiler/core/byte_image.h"
#include "compiler/core/project_input.h"

#include <QString>

// The capacity of the image buffer that holds bank.bin.
constexpr int BANK_BUF_CAPACITY = 100001;

// The project files that these models read (the names their editors write).
struct CAN_Family_Paths {
    QString ParGen;
    QString J1939_Receive;
    QString J1939_Transmit;
    QString SDO_Server_Read;
    QString SDO_Server_Write;
    QString CANopen_TPDO;
    QString CANopen_RPDO;
    QString SDO_Client;
    QString NodeGuard;
    QString NodeGuard_J1939;
    QString CAN_Receive;
    QString CAN_Transmit;
};
CAN_Family_Paths CAN_Family_Paths_For(int model, const QString& folder);

// Stops the compile when an entry of entry_size bytes at pos would not fit in the image: the
// table of file_name then holds no more than the written entries.
void Check_Room(const Byte_Image& image, int pos, int entry_size, const QString& file_name, int file_rows, int written);
