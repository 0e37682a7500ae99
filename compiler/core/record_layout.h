#pragma once
// Records of the images: a plain structure of named 32-bit fields plus one table that gives
// each field's offset and width in the image. Values wider than their field keep their low
// bytes (a time of 1000 in a one-byte field is stored as 232).

#include "compiler/core/byte_image.h"

#include <cstddef>
#include <cstdint>
#include <span>

template <class R>
struct Record_Field {
    uint32_t R::*member;
    int offset; // from the start of the record
    int width;  // 1, 2 or 4 bytes
    const char* name;
};

// Writes rec at pos field by field; bytes of the record that no field names are left as
// they are (the callers write records into zeroed space). Returns pos + record_size.
template <class R>
int Write_Record(Byte_Image& image, int pos, const R& rec, std::span<const Record_Field<R>> fields, int record_size)
{
    image.Fill(pos, record_size, 0x00);
    for (const Record_Field<R>& f : fields)
        image.Put(pos + f.offset, f.width, rec.*(f.member));
    return pos + record_size;
}

// True when no two fields overlap and every field lies inside the record. For tests.
template <class R>
bool Layout_Is_Sound(std::span<const Record_Field<R>> fields, int record_size)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& a = fields[i];
        if (a.offset < 0 || (a.width != 1 && a.width != 2 && a.width != 4) || a.offset + a.width > record_size)
            return false;
        for (std::size_t j = i + 1; j < fields.size(); ++j) {
            const auto& b = fields[j];
            if (a.offset < b.offset + b.width && b.offset < a.offset + a.width)
                return false;
            if (a.member == b.member)
                return false;
        }
    }
    return true;
}
