#pragma once
// Project input of the CANopen and CAN models (Vendra, Garvo, Quibbo, Cobrin): the room check
// of images that grow with their tables.

#include "compiler/core/byte_image.h"
#include "compiler/core/project_input.h"

#include <QString>

// The capacity of the image buffer that holds bank.bin.
constexpr int BANK_BUF_CAPACITY = 100001;


// Stops the compile when an entry of entry_size bytes at pos would not fit in the image: the
// table of file_name then holds no more than the written entries.
void Check_Room(const Byte_Image& image, int pos, int entry_size, const QString& file_name, int file_rows, int written);
