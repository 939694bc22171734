/*
 * Turns method calls and their replies into bytes and back, leaving the layout of each value to
 * StandardMessageCodec. A call is two values in a row, the name and then the arguments; a reply is
 * one kind byte followed by one value for a success or three for an error. The decoders read in
 * the order the encoders write, through one reader that moves forward, and check last that nothing
 * is left over.
 */
#include "framework/channels/standard_method_codec.h"

#include "framework/channels/byte_reader.h"
#include "framework/channels/byte_writer.h"
#include "framework/channels/codec_error.h"
#include "framework/channels/standard_message_codec.h"

namespace vd {

namespace {

constexpr uint8_t kSuccessEnvelope = 0;
constexpr uint8_t kErrorEnvelope = 1;

// Call it after the last value was read: leftover bytes mean the two sides disagree about the
// layout, so the message is refused.
void requireEnd(const ByteReader& reader, const char* what) {
    if (!reader.atEnd()) throw CodecError(std::string(what) + " has bytes after its end");
}

std::optional<std::string> readOptionalText(ByteReader& reader) {
    EncodableValue value = StandardMessageCodec::readValue(reader);
    if (value.isNull()) return std::nullopt;
    const auto* text = value.getIf<std::string>();
    if (!text) throw CodecError("invalid error envelope: message is not text");
    return *text;
}

}  // namespace

std::vector<uint8_t> StandardMethodCodec::encodeMethodCall(const MethodCall& call) {
    std::vector<uint8_t> buffer;
    ByteWriter writer(buffer);
    StandardMessageCodec::writeValue(writer, EncodableValue(call.method));
    StandardMessageCodec::writeValue(writer, call.arguments);
    return buffer;
}

MethodCall StandardMethodCodec::decodeMethodCall(std::span<const uint8_t> bytes) {
    ByteReader reader(bytes);
    EncodableValue name = StandardMessageCodec::readValue(reader);
    const auto* method = name.getIf<std::string>();
    if (!method) throw CodecError("invalid method call: the name is not text");
    // method points into name, so name has to live until its text is copied here.
    MethodCall call{*method, StandardMessageCodec::readValue(reader)};
    requireEnd(reader, "method call");
    return call;
}

std::vector<uint8_t> StandardMethodCodec::encodeSuccessEnvelope(const EncodableValue& result) {
    std::vector<uint8_t> buffer;
    ByteWriter writer(buffer);
    writer.writeByte(kSuccessEnvelope);
    StandardMessageCodec::writeValue(writer, result);
    return buffer;
}

std::vector<uint8_t> StandardMethodCodec::encodeErrorEnvelope(const std::string& code,
                                                              const std::optional<std::string>& message,
                                                              const EncodableValue& details) {
    std::vector<uint8_t> buffer;
    ByteWriter writer(buffer);
    writer.writeByte(kErrorEnvelope);
    StandardMessageCodec::writeValue(writer, EncodableValue(code));
    // An absent message still takes its place as a null, so details stays the third value.
    StandardMessageCodec::writeValue(writer, message ? EncodableValue(*message) : EncodableValue());
    StandardMessageCodec::writeValue(writer, details);
    return buffer;
}

MethodResponse StandardMethodCodec::decodeEnvelope(std::span<const uint8_t> bytes) {
    // Tested before the kind byte is read. Both envelope encoders write at least that byte, so a
    // success with a null result is never empty.
    if (bytes.empty()) return MethodResponse::notImplemented();
    ByteReader reader(bytes);
    const uint8_t kind = reader.readByte();
    if (kind == kSuccessEnvelope) {
        MethodResponse response = MethodResponse::success(StandardMessageCodec::readValue(reader));
        requireEnd(reader, "success envelope");
        return response;
    }
    if (kind != kErrorEnvelope) throw CodecError("invalid envelope: unknown kind " + std::to_string(kind));
    EncodableValue code = StandardMessageCodec::readValue(reader);
    const auto* codeText = code.getIf<std::string>();
    if (!codeText) throw CodecError("invalid error envelope: code is not text");
    // Read in a statement of its own: the order in which function arguments are evaluated is
    // unspecified, so reading both values inside the call below could take details first.
    std::optional<std::string> message = readOptionalText(reader);
    MethodResponse response =
        MethodResponse::error(*codeText, std::move(message), StandardMessageCodec::readValue(reader));
    requireEnd(reader, "error envelope");
    return response;
}

}  // namespace vd
