// Encoded channel messages, as an out-of-process peer would send them: malformed bytes throw
// the codec's error and nothing else; whatever decodes encodes again.
#include "framework/channels/codec_error.h"
#include "framework/channels/standard_message_codec.h"
#include "framework/channels/standard_method_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    try {
        const vd::EncodableValue value = vd::StandardMessageCodec::decodeMessage(bytes);
        (void)vd::StandardMessageCodec::encodeMessage(value);
    } catch (const vd::CodecError&) {
    }
    try {
        (void)vd::StandardMethodCodec::decodeMethodCall(bytes);
    } catch (const vd::CodecError&) {
    }
    try {
        (void)vd::StandardMethodCodec::decodeEnvelope(bytes);
    } catch (const vd::CodecError&) {
    }
    return 0;
}
