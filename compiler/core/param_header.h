#pragma once
// The parameter header: 2048 bytes holding a model's parameter record from its first byte,
// zeros after the record up to byte 2043, and at 2044 the 32-bit little-endian sum of the
// 2044 bytes before it (each an unsigned byte, from 0, modulo 2^32). The sum covers only the
// header's own bytes, never bytes before it in the image.

#include "compiler/core/byte_image.h"
#include "compiler/core/compile_error.h"
#include "compiler/core/record_layout.h"

#include <cstdint>
#include <span>

constexpr int PARAM_HEADER_SIZE = 2048;
constexpr int PARAM_HEADER_SUM_OFFSET = 2044;

// The byte sum of the 2044 header bytes from pos.
uint32_t Header_Sum(const Byte_Image& image, int pos);

// Zeros the header's 2044 bytes from pos first, then lets write_record fill them, then stores
// the sum. Returns pos + 2048.
template <class R>
int Write_Param_Header(Byte_Image& image, int pos, const R& rec, std::span<const Record_Field<R>> fields, int record_size)
{
    if (record_size > PARAM_HEADER_SUM_OFFSET)
        throw Compile_Error(QStringLiteral("Internal error: a parameter record of %1 bytes").arg(record_size));
    image.Fill(pos, PARAM_HEADER_SIZE, 0x00);
    Write_Record(image, pos, rec, fields, record_size);
    image.Put_U32(pos + PARAM_HEADER_SUM_OFFSET, Header_Sum(image, pos));
    return pos + PARAM_HEADER_SIZE;
}
