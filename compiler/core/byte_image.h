#pragma once
// A configuration image under construction: a fixed-size byte buffer with explicit
// little-endian writes at explicit offsets. Every write is bounds-checked; a write outside
// the image stops the compile instead of touching memory beyond it.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

class Byte_Image {
public:
    // An image of size bytes, each set to fill.
    explicit Byte_Image(int size, uint8_t fill = 0x00);

    int Size() const { return static_cast<int>(data_.size()); }
    const QByteArray& Bytes() const { return data_; }

    // Stores the low width bytes (1, 2 or 4) of value at offset, least significant first.
    void Put(int offset, int width, uint32_t value);
    void Put_U8(int offset, uint32_t value) { Put(offset, 1, value); }
    void Put_U16(int offset, uint32_t value) { Put(offset, 2, value); }
    void Put_U32(int offset, uint32_t value) { Put(offset, 4, value); }

    // Stores the low byte of each value at successive offsets from offset (an address's parts).
    void Put_U8_Each(int offset, std::span<const int> values);

    // Sets count bytes from offset to value.
    void Fill(int offset, int count, uint8_t value);
    // Copies bytes to offset.
    void Put_Bytes(int offset, const QByteArray& bytes);

    // Reads back a little-endian value (width 1, 2 or 4).
    uint32_t Get(int offset, int width) const;
    uint8_t Get_U8(int offset) const { return static_cast<uint8_t>(Get(offset, 1)); }
    uint16_t Get_U16(int offset) const { return static_cast<uint16_t>(Get(offset, 2)); }
    uint32_t Get_U32(int offset) const { return Get(offset, 4); }

    // The first count bytes (count <= Size()).
    QByteArray Left(int count) const;

private:
    void Check(int offset, int count) const;
    QByteArray data_;
};
