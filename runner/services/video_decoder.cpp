#include "runner/services/video_decoder.h"

#include "runner/services/proxy_transcoder.h"

#include "core/platform/freed_memory.h"
#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"
#include "framework/channels/probe_answer.h"

namespace vd {
namespace {

ChannelAnswer transcodeAnswer(const std::string& path, const std::string& out, int64_t maxEdge) {
    try {
        const ProxySize size = transcodeProxy(path, out, maxEdge);
        return ChannelAnswer::success(EncodableMap{{"width", int64_t{size.width}}, {"height", int64_t{size.height}}});
    } catch (const TranscodeError& error) {
        return ChannelAnswer::error("TRANSCODE_FAILED", error.what());
    }
}

// A frame's answer is encoded on the queue's thread, so its megabytes are copied into the message
// off the UI thread; the reply still reaches the caller on its own thread, in the queue's order.
void answerOnQueue(SerialQueue& queue, QObject* context, const MethodResult& result, std::function<ChannelAnswer()> job,
                   std::string failureCode) {
    queue.submit(
        [result, job = std::move(job), failureCode = std::move(failureCode)] {
            try {
                job().deliver(result);
            } catch (const std::exception& error) {
                result.error(failureCode, error.what());
            } catch (...) {
                result.error(failureCode, "unknown failure");
            }
        },
        context, [](Outcome<void>) {});
}

EncodableMap frameAnswer(EncodableBytes rgba, int64_t ptsMs) {
    EncodableMap answer;
    answer.set(EncodableValue("rgba"), EncodableValue(std::move(rgba)));
    answer.set(EncodableValue("ptsMs"), EncodableValue(ptsMs));
    return answer;
}

}  // namespace

VideoDecoder::VideoDecoder(BinaryMessenger& messenger) {
    MethodChannel(messenger, channels::kVideoDecoder)
        .setMethodCallHandler(methodTable({
            {"probe", [](const EncodableValue&, const MethodResult& result) { result.success(probeAvailable()); }},
            {"open",
             [this](const EncodableValue& arguments, const MethodResult& result) {
                 const MethodArguments args(arguments);
                 const std::string* path = args.getString("path");
                 if (!path) {
                     result.error("INVALID_ARGS", "open requires { path }");
                     return;
                 }
                 answerFromQueue(
                     _queue, this, result,
                     [this, path = *path, maxEdge = args.getInt("maxEdge").value_or(0),
                      startMs = args.getInt("startMs").value_or(0)] { return open(path, maxEdge, startMs); },
                     "OPEN_FAILED");
             }},
            {"next",
             [this](const EncodableValue& arguments, const MethodResult& result) {
                 const MethodArguments args(arguments);
                 const std::optional<int64_t> handle = args.getInt("handle");
                 if (!handle) {
                     result.error("INVALID_ARGS", "next requires { handle }");
                     return;
                 }
                 if (const std::optional<int64_t> atMs = args.getInt("atMs")) {
                     answerOnQueue(
                         _queue, this, result,
                         [this, handle = *handle, atMs = *atMs, loop = args.getBool("loop").value_or(false)] {
                             return frameAt(handle, atMs, loop);
                         },
                         "READ_FAILED");
                     return;
                 }
                 answerOnQueue(
                     _queue, this, result,
                     [this, handle = *handle, skipUntilMs = args.getInt("skipUntilMs").value_or(0)] {
                         return next(handle, skipUntilMs);
                     },
                     "READ_FAILED");
             }},
            {"close",
             [this](const EncodableValue& arguments, const MethodResult& result) {
                 const int64_t handle = MethodArguments(arguments).getInt("handle").value_or(-1);
                 answerFromQueue(
                     _queue, this, result, [this, handle] { return close(handle); }, "READ_FAILED");
             }},
            {"transcodeProxy",
             [this](const EncodableValue& arguments, const MethodResult& result) {
                 const MethodArguments args(arguments);
                 const std::string* path = args.getString("path");
                 const std::string* out = args.getString("out");
                 if (!path || !out) {
                     result.error("INVALID_ARGS", "transcodeProxy requires { path, out }");
                     return;
                 }
                 answerFromQueue(
                     _proxyQueue, this, result,
                     [path = *path, out = *out, maxEdge = args.getInt("maxEdge").value_or(2048)] {
                         ChannelAnswer answer = transcodeAnswer(path, out, maxEdge);
                         // A transcode's decoded frames are many megabytes each: what they freed goes
                         // back to the system.
                         releaseFreedMemory();
                         return answer;
                     },
                     "TRANSCODE_FAILED");
             }},
        }));
}

VideoDecoder::~VideoDecoder() = default;

ChannelAnswer VideoDecoder::open(const std::string& path, int64_t maxEdge, int64_t startMs) {
    if (_readers.size() >= kMaxOpenReaders) return ChannelAnswer::error("TOO_MANY", "Too many open videos.");
    std::unique_ptr<VideoFrameReader> reader;
    try {
        reader = std::make_unique<VideoFrameReader>(path, maxEdge, startMs);
    } catch (const VideoReaderError& error) {
        return ChannelAnswer::error("OPEN_FAILED", error.what());
    }
    const int64_t handle = _nextHandle++;
    EncodableMap answer{{"handle", handle},
                        {"width", int64_t{reader->width()}},
                        {"height", int64_t{reader->height()}},
                        {"sourceWidth", int64_t{reader->sourceWidth()}},
                        {"sourceHeight", int64_t{reader->sourceHeight()}},
                        {"fps", reader->fps()},
                        {"frameCount", reader->frameCount()},
                        {"durationMs", reader->durationMs()}};
    _readers.emplace(handle, std::move(reader));
    return ChannelAnswer::success(std::move(answer));
}

ChannelAnswer VideoDecoder::next(int64_t handle, int64_t skipUntilMs) {
    const auto reader = _readers.find(handle);
    if (reader == _readers.end())
        return ChannelAnswer::error("NO_READER", "No open video " + std::to_string(handle) + ".");
    try {
        std::optional<VideoFrame> frame = reader->second->next(skipUntilMs);
        if (!frame) return ChannelAnswer::success();
        return ChannelAnswer::success(frameAnswer(std::move(frame->rgba), frame->ptsMs));
    } catch (const VideoReaderError& error) {
        return ChannelAnswer::error("READ_FAILED", error.what());
    }
}

ChannelAnswer VideoDecoder::frameAt(int64_t handle, int64_t atMs, bool loop) {
    const auto reader = _readers.find(handle);
    if (reader == _readers.end())
        return ChannelAnswer::error("NO_READER", "No open video " + std::to_string(handle) + ".");
    try {
        std::optional<VideoFrameAt> shown = reader->second->frameAt(atMs, loop);
        if (!shown) return ChannelAnswer::success();
        EncodableMap answer = frameAnswer(std::move(shown->frame.rgba), shown->frame.ptsMs);
        if (shown->nextPtsMs) answer.set(EncodableValue("nextPtsMs"), EncodableValue(*shown->nextPtsMs));
        return ChannelAnswer::success(std::move(answer));
    } catch (const VideoReaderError& error) {
        return ChannelAnswer::error("READ_FAILED", error.what());
    }
}

ChannelAnswer VideoDecoder::close(int64_t handle) {
    // A reader's decoder holds full-size frames: what they freed goes back to the system.
    if (_readers.erase(handle) > 0) releaseFreedMemory();
    return ChannelAnswer::success();
}

}  // namespace vd
