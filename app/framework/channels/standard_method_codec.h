// The UI toolkit's standard method codec: calls as name + arguments, answers as success or
// error envelopes, and the empty reply that means not implemented.
#pragma once

#include "framework/channels/method_call.h"
#include "framework/channels/method_response.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vd {

class StandardMethodCodec {
  public:
    static std::vector<uint8_t> encodeMethodCall(const MethodCall& call);
    // Throws CodecError unless the bytes are a text name followed by one value.
    static MethodCall decodeMethodCall(std::span<const uint8_t> bytes);

    static std::vector<uint8_t> encodeSuccessEnvelope(const EncodableValue& result);
    static std::vector<uint8_t> encodeErrorEnvelope(const std::string& code, const std::optional<std::string>& message,
                                                    const EncodableValue& details);
    // An empty reply decodes as not implemented; malformed bytes throw CodecError.
    static MethodResponse decodeEnvelope(std::span<const uint8_t> bytes);
};

}  // namespace vd
