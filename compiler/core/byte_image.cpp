/*
 * Bounds-checked little-endian access to the image buffer. Every writer and reader passes its
 * range to Check before touching data_, and Check throws Compile_Error, so a layout fault stops
 * the compile with a message instead of writing past the buffer.
 */
#include "compiler/core/byte_image.h"

#include "compiler/core/compile_error.h"

// A negative size gives an empty image rather than an error.
Byte_Image::Byte_Image(int size, uint8_t fill)
    : data_(size < 0 ? 0 : size, static_cast<char>(fill))
{
}

void Byte_Image::Check(int offset, int count) const
{
    // Comparing count with Size() - offset avoids the int overflow of offset + count. An empty
    // range at offset == Size() passes. With Size() 2048, offset 2044 and count 4 pass, but count
    // 5 throws.
    if (offset < 0 || count < 0 || offset > Size() || count > Size() - offset)
        throw Compile_Error(QStringLiteral("Internal error: %1 bytes at offset %2 lie outside an image of %3 bytes")
                                .arg(count)
                                .arg(offset)
                                .arg(Size()));
}

void Byte_Image::Put(int offset, int width, uint32_t value)
{
    if (width != 1 && width != 2 && width != 4)
        throw Compile_Error(QStringLiteral("Internal error: field width %1").arg(width));
    Check(offset, width);
    // Least significant byte first: value 0x12345678 with width 2 stores 0x78 then 0x56, and the
    // upper bytes are dropped.
    for (int i = 0; i < width; ++i)
        data_[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

void Byte_Image::Put_U8_Each(int offset, std::span<const int> values)
{
    Check(offset, static_cast<int>(values.size()));
    // Each int is cast to unsigned and masked to its low byte, so -1 stores 0xFF and 256 stores
    // 0x00.
    for (std::size_t i = 0; i < values.size(); ++i)
        data_[offset + static_cast<int>(i)] = static_cast<char>(static_cast<uint32_t>(values[i]) & 0xFFu);
}

void Byte_Image::Fill(int offset, int count, uint8_t value)
{
    Check(offset, count);
    for (int i = 0; i < count; ++i)
        data_[offset + i] = static_cast<char>(value);
}

void Byte_Image::Put_Bytes(int offset, const QByteArray& bytes)
{
    Check(offset, static_cast<int>(bytes.size()));
    for (int i = 0; i < bytes.size(); ++i)
        data_[offset + i] = bytes[i];
}

uint32_t Byte_Image::Get(int offset, int width) const
{
    if (width != 1 && width != 2 && width != 4)
        throw Compile_Error(QStringLiteral("Internal error: field width %1").arg(width));
    Check(offset, width);
    uint32_t v = 0;
    // Walks from the highest byte down, so bytes 0x78 0x56 read back as 0x5678.
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(data_[offset + i]);
    return v;
}

QByteArray Byte_Image::Left(int count) const
{
    Check(0, count);
    return data_.left(count);
}
