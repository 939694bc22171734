// The UI toolkit's standard message codec: one EncodableValue to and from bytes, in the
// toolkit's binary layout, so an out-of-process peer reads and writes the same messages.
#pragma once

#include "framework/channels/encodable_value.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vd {

class ByteReader;
class ByteWriter;

class StandardMessageCodec {
  public:
    static std::vector<uint8_t> encodeMessage(const EncodableValue& value);
    // Throws CodecError when the bytes are not exactly one well-formed value.
    static EncodableValue decodeMessage(std::span<const uint8_t> bytes);

    // Building blocks for messages that hold several values in one buffer.
    static void writeValue(ByteWriter& writer, const EncodableValue& value);
    static EncodableValue readValue(ByteReader& reader);
};

}  // namespace vd
