#pragma once
// The images that hold only J1939 frame tables behind a parameter header at device address
// 0x68000 (frame entries from 0x68800): Mirkel's bank.bin, Heskar's bank_k.bin (the same
// layout with the Heskar project's names) and Sulvo's bank.bin.

#include "compiler/core/project_input.h"

#include <QByteArray>

// Mirkel (model MODEL_MIRKEL) or Heskar (MODEL_HESKAR): the header and the used receive
// entries, 2048 + 32 x entries bytes.
QByteArray Compile_Bank_Mirkel(int model, const Project_Files& paths);

// Sulvo: the header, 30 receive and 30 transmit entries (unused ones zero), 3968 bytes.
QByteArray Compile_Bank_Sulvo(const Project_Files& paths);
