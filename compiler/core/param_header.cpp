/*
 * Sums the header bytes before the sum field, wrapping modulo 2^32.
 */
#include "compiler/core/param_header.h"

uint32_t Header_Sum(const Byte_Image& image, int pos)
{
    uint32_t sum = 0;
    for (int i = 0; i < PARAM_HEADER_SUM_OFFSET; ++i)
        sum += image.Get_U8(pos + i);
    return sum;
}
