/*
 * Decodes fields by moving one position forward through a borrowed span. Every read goes through
 * require first, so a short message throws CodecError and the failing field consumes nothing.
 */
#include "framework/channels/byte_reader.h"

#include "framework/channels/codec_error.h"

#include <bit>

namespace vd {

// Compares with what is left instead of adding to the position, so a huge count cannot overflow.
void ByteReader::require(uint64_t count) const {
    if (count > remaining()) throw CodecError("message corrupted: truncated");
}

// The first byte is the lowest: 34 12 reads as 0x1234. Widening before the shift is needed for
// shifts past 31 bits.
uint64_t ByteReader::readLittleEndian(int byteCount) {
    require(static_cast<uint64_t>(byteCount));
    uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i) value |= static_cast<uint64_t>(_bytes[_position++]) << (8 * i);
    return value;
}

uint8_t ByteReader::readByte() {
    return static_cast<uint8_t>(readLittleEndian(1));
}
uint16_t ByteReader::readUint16() {
    return static_cast<uint16_t>(readLittleEndian(2));
}
uint32_t ByteReader::readUint32() {
    return static_cast<uint32_t>(readLittleEndian(4));
}
int32_t ByteReader::readInt32() {
    return static_cast<int32_t>(static_cast<uint32_t>(readLittleEndian(4)));
}
int64_t ByteReader::readInt64() {
    return static_cast<int64_t>(readLittleEndian(8));
}
double ByteReader::readDouble() {
    return std::bit_cast<double>(readLittleEndian(8));
}

std::span<const uint8_t> ByteReader::readBytes(uint64_t count) {
    require(count);
    const auto bytes = _bytes.subspan(_position, static_cast<size_t>(count));
    _position += static_cast<size_t>(count);
    return bytes;
}

// Alignment counts from the start of the span and must not be zero. At position 5, alignment 8
// skips 3 bytes; at 8, none.
void ByteReader::readAlignment(size_t alignment) {
    const size_t padding = (alignment - _position % alignment) % alignment;
    require(padding);
    _position += padding;
}

uint32_t ByteReader::readSize() {
    const uint8_t first = readByte();
    if (first < 254) return first;
    if (first == 254) return readUint16();
    return readUint32();
}

}  // namespace vd
