// Reads little-endian fields from a received message, refusing to run past its end.
#pragma once

#include <cstdint>
#include <span>

namespace vd {

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    uint8_t readByte();
    uint16_t readUint16();
    uint32_t readUint32();
    int32_t readInt32();
    int64_t readInt64();
    double readDouble();
    // The next count bytes; they stay owned by the message.
    std::span<const uint8_t> readBytes(uint64_t count);
    // Skips the padding the writer put before an aligned field.
    void readAlignment(size_t alignment);
    uint32_t readSize();

    size_t remaining() const { return _bytes.size() - _position; }
    bool atEnd() const { return _position == _bytes.size(); }

  private:
    uint64_t readLittleEndian(int byteCount);
    void require(uint64_t count) const;

    std::span<const uint8_t> _bytes;
    size_t _position = 0;
};

}  // namespace vd
