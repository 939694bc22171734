/*
 * Appends fields to a growing buffer in the layout ByteReader reads back, lowest byte first
 * whatever the host's byte order.
 */
#include "framework/channels/byte_writer.h"

#include "framework/channels/codec_error.h"

#include <bit>
#include <limits>

namespace vd {

void ByteWriter::writeLittleEndian(uint64_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) _buffer.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ByteWriter::writeUint16(uint16_t value) {
    writeLittleEndian(value, 2);
}
void ByteWriter::writeUint32(uint32_t value) {
    writeLittleEndian(value, 4);
}
// Negative values keep their two's complement bits: -1 is written as FF FF FF FF.
void ByteWriter::writeInt32(int32_t value) {
    writeLittleEndian(static_cast<uint32_t>(value), 4);
}
void ByteWriter::writeInt64(int64_t value) {
    writeLittleEndian(static_cast<uint64_t>(value), 8);
}
void ByteWriter::writeDouble(double value) {
    writeLittleEndian(std::bit_cast<uint64_t>(value), 8);
}

void ByteWriter::writeBytes(std::span<const uint8_t> bytes) {
    _buffer.insert(_buffer.end(), bytes.begin(), bytes.end());
}

// Padding depends on the whole buffer's length, so the buffer has to start where the message does.
// Zero alignment is not allowed.
void ByteWriter::writeAlignment(size_t alignment) {
    while (_buffer.size() % alignment != 0) _buffer.push_back(0);
}

// Sizes up to 253 take one byte; 254 and 255 are markers for a wider field. So 300 becomes 254,
// 2C, 01, and 254 itself needs three bytes.
void ByteWriter::writeSize(size_t size) {
    if (size < 254) {
        writeByte(static_cast<uint8_t>(size));
    } else if (size <= std::numeric_limits<uint16_t>::max()) {
        writeByte(254);
        writeUint16(static_cast<uint16_t>(size));
    } else if (size <= std::numeric_limits<uint32_t>::max()) {
        writeByte(255);
        writeUint32(static_cast<uint32_t>(size));
    } else {
        // Thrown before anything is appended for this size.
        throw CodecError("value too large for the standard codec");
    }
}

}  // namespace vd
