#include "services/video/native_video_encoder.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_channel.h"

namespace vd {

namespace {

// The response's value; a host error or a missing handler becomes an exception.
EncodableValue resultOf(MethodResponse response, const std::string& method) {
    if (response.kind == MethodResponse::Kind::Error)
        throw VideoEncoderException(response.errorCode, response.errorMessage.value_or(response.errorCode));
    if (response.kind == MethodResponse::Kind::NotImplemented)
        throw VideoEncoderException("UNAVAILABLE", "Video encoder method " + method + " is not available");
    return std::move(response.result);
}

}  // namespace

Task<void> NativeVideoEncoder::beginSession(std::string path, int width, int height, int fps) {
    EncodableMap arguments{
        {"path", std::move(path)}, {"width", int64_t{width}}, {"height", int64_t{height}}, {"fps", int64_t{fps}}};
    Task<MethodResponse> call =
        MethodChannel(_messenger, channels::kVideoEncoder).invoke("beginSession", std::move(arguments));
    MethodResponse response = co_await call;
    resultOf(std::move(response), "beginSession");
}

Task<void> NativeVideoEncoder::appendFrame(QByteArray rgba, int64_t frameIndex) {
    EncodableMap arguments{{"rgba", EncodableBytes(rgba.begin(), rgba.end())}, {"frameIndex", frameIndex}};
    rgba = QByteArray();
    Task<MethodResponse> call =
        MethodChannel(_messenger, channels::kVideoEncoder).invoke("appendFrame", std::move(arguments));
    MethodResponse response = co_await call;
    resultOf(std::move(response), "appendFrame");
}

Task<std::string> NativeVideoEncoder::finish() {
    Task<MethodResponse> call = MethodChannel(_messenger, channels::kVideoEncoder).invoke("finish", EncodableValue());
    MethodResponse response = co_await call;
    const EncodableValue value = resultOf(std::move(response), "finish");
    if (const auto* path = std::get_if<std::string>(&value)) co_return *path;
    throw std::runtime_error("Video encoder returned no output path");
}

Task<void> NativeVideoEncoder::cancel() {
    Task<MethodResponse> call = MethodChannel(_messenger, channels::kVideoEncoder).invoke("cancel", EncodableValue());
    MethodResponse response = co_await call;
    resultOf(std::move(response), "cancel");
}

}  // namespace vd
