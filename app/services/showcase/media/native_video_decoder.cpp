/*
 * Turns typed calls into messages on the video decoder channel and turns the replies back into
 * frames, clip details and exceptions. Opening a clip yields a reader that holds the host's
 * handle, and each later read or close sends that handle back. Awaited calls pass through one
 * helper that raises host errors; release() alone posts its message and does not wait. Both ways
 * of closing share one flag, after which reads answer none without asking the host.
 */
#include "services/showcase/media/native_video_decoder.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_channel.h"

#include <cmath>
#include <utility>

namespace vd {
namespace {

EncodableValue argumentsOf(std::initializer_list<EncodableMap::Entry> entries) {
    return EncodableValue(EncodableMap(entries));
}

// A number cut to an integer; anything else is 0.
int64_t integerOf(const MethodArguments& reply, std::string_view key) {
    const EncodableValue* value = reply.find(key);
    if (!value) return 0;
    if (const auto* i = std::get_if<int64_t>(value)) return *i;
    if (const auto* d = std::get_if<double>(value)) {
        // Casting a NaN or an out-of-range double to an integer is undefined, so those fall
        // through to 0; 9.0e18 lies just below the int64_t limit. A value of 12.9 becomes 12.
        if (std::isfinite(*d) && std::abs(*d) < 9.0e18) return static_cast<int64_t>(*d);
    }
    return 0;
}

int sideOf(const MethodArguments& reply, std::string_view key) {
    const int64_t value = integerOf(reply, key);
    // A side outside 1 to 1048576 becomes 0, the value open() treats as no size; the bound also
    // keeps the cast to int from overflowing.
    return value > 0 && value <= (1 << 20) ? static_cast<int>(value) : 0;
}

// The reply of a call; a host error or no handler at all becomes an exception.
Task<EncodableValue> invoke(BinaryMessenger& messenger, std::string method, EncodableValue arguments) {
    MethodChannel channel(messenger, channels::kVideoDecoder);
    Task<MethodResponse> request = channel.invoke(std::move(method), std::move(arguments));
    MethodResponse response = co_await request;
    if (response.kind == MethodResponse::Kind::Error) {
        // The code doubles as the message when the host sends none.
        throw VideoChannelError(response.errorCode, response.errorMessage.value_or(response.errorCode));
    }
    if (response.kind == MethodResponse::Kind::NotImplemented) {
        // VideoChannelError derives from this type, so a caller that tells the two apart must
        // catch VideoChannelError first.
        throw std::runtime_error("Video decoder channel is not available");
    }
    co_return std::move(response.result);
}

// A frame of a `next` answer, its pixels moved out of it; none for the end of the clip.
std::optional<VideoClipFrame> frameOf(EncodableValue reply) {
    // Null means the clip has ended; a reply that is present but has no pixels is an error and
    // throws below.
    if (reply.isNull()) return std::nullopt;
    auto* answer = std::get_if<EncodableMap>(static_cast<EncodableVariant*>(&reply));
    EncodableValue* pixels = answer ? answer->find(EncodableValue("rgba")) : nullptr;
    auto* rgba = pixels ? std::get_if<EncodableBytes>(static_cast<EncodableVariant*>(pixels)) : nullptr;
    if (!rgba) throw std::logic_error("Video decoder returned no frame data");
    VideoClipFrame frame;
    // The bytes are moved out through mutable pointers into the reply, so a large frame is not
    // copied; only the timestamps are read afterwards.
    frame.rgba = std::move(*rgba);
    const MethodArguments map(reply);
    const EncodableValue* pts = map.find("ptsMs");
    // Only an integer counts as a timestamp here; a missing one or a double gives 0.
    frame.ptsMs = pts && std::holds_alternative<int64_t>(*pts) ? std::get<int64_t>(*pts) : 0;
    if (const EncodableValue* next = map.find("nextPtsMs"); next && std::holds_alternative<int64_t>(*next))
        frame.nextPtsMs = std::get<int64_t>(*next);
    return frame;
}

}  // namespace

Task<std::optional<VideoClipFrame>> VideoClipReader::next() {
    if (_closed) co_return std::nullopt;
    Task<EncodableValue> call =
        invoke(*_messenger, "next", argumentsOf({{EncodableValue("handle"), EncodableValue(_handle)}}));
    EncodableValue reply = co_await call;
    co_return frameOf(std::move(reply));
}

Task<std::optional<VideoClipFrame>> VideoClipReader::frameAt(int64_t atMs, bool loop) {
    if (_closed) co_return std::nullopt;
    Task<EncodableValue> call = invoke(*_messenger, "next",
                                       argumentsOf({{EncodableValue("handle"), EncodableValue(_handle)},
                                                    {EncodableValue("atMs"), EncodableValue(atMs)},
                                                    {EncodableValue("loop"), EncodableValue(loop)}}));
    EncodableValue reply = co_await call;
    co_return frameOf(std::move(reply));
}

Task<void> VideoClipReader::close() {
    if (_closed) co_return;
    // Set before the wait, so a read or a second close that arrives meanwhile returns at once.
    _closed = true;
    try {
        Task<EncodableValue> call =
            invoke(*_messenger, "close", argumentsOf({{EncodableValue("handle"), EncodableValue(_handle)}}));
        (void)co_await call;
    } catch (...) {
        // The host forgets unknown handles anyway.
    }
}

void VideoClipReader::release() {
    // Tests and sets the flag in one step, so close() and release() together tell the host at most
    // once.
    if (std::exchange(_closed, true)) return;
    MethodChannel(*_messenger, channels::kVideoDecoder)
        .invokeMethod("close", argumentsOf({{EncodableValue("handle"), EncodableValue(_handle)}}));
}

Task<std::shared_ptr<VideoClipReader>> NativeVideoDecoder::open(std::string path, int64_t maxEdge, int64_t startMs) {
    EncodableMap arguments{{EncodableValue("path"), EncodableValue(path)},
                           {EncodableValue("maxEdge"), EncodableValue(maxEdge)}};
    // Zero or a negative start is left out of the message altogether.
    if (startMs > 0) arguments.set(EncodableValue("startMs"), EncodableValue(startMs));
    Task<EncodableValue> call = invoke(*_messenger, "open", EncodableValue(std::move(arguments)));
    const EncodableValue reply = co_await call;
    if (reply.isNull()) throw std::logic_error("Video decoder returned nothing for open");
    const MethodArguments map(reply);
    VideoClipInfo info;
    info.width = sideOf(map, "width");
    info.height = sideOf(map, "height");
    info.sourceWidth = sideOf(map, "sourceWidth");
    info.sourceHeight = sideOf(map, "sourceHeight");
    info.durationMs = std::max<int64_t>(integerOf(map, "durationMs"), 0);
    const std::optional<double> fps = map.getDouble("fps");
    info.fps = fps && std::isfinite(*fps) ? *fps : 30.0;
    // Also catches sides that sideOf() rejected: a reported width of 2000000 became 0 and ends
    // here. An unknown source size does not throw.
    if (info.width <= 0 || info.height <= 0) throw std::logic_error("Video decoder reported no size");
    co_return std::make_shared<VideoClipReader>(*_messenger, integerOf(map, "handle"), info);
}

// A side that is missing from the reply map or out of range comes back as 0 and does not throw.
Task<std::pair<int, int>> NativeVideoDecoder::transcodeProxy(std::string path, std::string out, int64_t maxEdge) {
    Task<EncodableValue> call = invoke(*_messenger, "transcodeProxy",
                                       argumentsOf({{EncodableValue("path"), EncodableValue(path)},
                                                    {EncodableValue("out"), EncodableValue(out)},
                                                    {EncodableValue("maxEdge"), EncodableValue(maxEdge)}}));
    const EncodableValue reply = co_await call;
    const MethodArguments map(reply);
    co_return std::pair<int, int>{sideOf(map, "width"), sideOf(map, "height")};
}

}  // namespace vd
