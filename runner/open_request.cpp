/*
 * Turns an open request into bytes and back. The encoder writes whatever it is given; the limits
 * are applied on decoding, where one failed check drops the whole request.
 */
#include "runner/open_request.h"

#include "framework/channels/codec_error.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/standard_message_codec.h"

namespace vd {

std::vector<uint8_t> encodeOpenRequest(const OpenRequest& request) {
    EncodableList arguments;
    for (const QString& argument : request.arguments) arguments.emplace_back(argument.toStdString());
    return StandardMessageCodec::encodeMessage(
        EncodableMap{{"cwd", request.workingDirectory.toStdString()}, {"arguments", std::move(arguments)}});
}

std::optional<OpenRequest> decodeOpenRequest(std::span<const uint8_t> bytes) {
    EncodableValue value;
    try {
        value = StandardMessageCodec::decodeMessage(bytes);
    } catch (const CodecError&) {
        // Bytes the codec rejects count as no request, so the caller does not see the codec's
        // exception.
        return std::nullopt;
    }
    const MethodArguments fields(value);
    const std::string* cwd = fields.getString("cwd");
    const EncodableList* arguments = fields.getList("arguments");
    if (!cwd || !arguments || cwd->size() > kMaxOpenRequestTextBytes) return std::nullopt;
    // Checked ahead of the loop, so an oversized list is turned away before its texts are
    // converted: 1024 entries pass, 1025 do not.
    if (arguments->size() > static_cast<size_t>(kMaxOpenRequestArguments)) return std::nullopt;
    OpenRequest request{QString::fromStdString(*cwd), {}};
    for (const EncodableValue& argument : *arguments) {
        const std::string* text = asString(argument);
        if (!text || text->size() > kMaxOpenRequestTextBytes) return std::nullopt;
        request.arguments.append(QString::fromStdString(*text));
    }
    return request;
}

}  // namespace vd
