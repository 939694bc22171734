// Appends little-endian fields to a message buffer, as the standard codec lays them out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vd {

class ByteWriter {
  public:
    explicit ByteWriter(std::vector<uint8_t>& buffer) : _buffer(buffer) {}

    void writeByte(uint8_t value) { _buffer.push_back(value); }
    void writeUint16(uint16_t value);
    void writeUint32(uint32_t value);
    void writeInt32(int32_t value);
    void writeInt64(int64_t value);
    void writeDouble(double value);
    void writeBytes(std::span<const uint8_t> bytes);
    // Pads with zeros until the buffer length is a multiple of alignment.
    void writeAlignment(size_t alignment);
    // Sizes below 254 take one byte; larger ones a marker byte and 2 or 4 bytes.
    void writeSize(size_t size);

  private:
    void writeLittleEndian(uint64_t value, int byteCount);

    std::vector<uint8_t>& _buffer;
};

}  // namespace vd
