/*
 * Answers the calls of one method channel by driving a single VideoEncoderSession. Apart from the
 * probe, which is answered at once, each handler posts a job to _queue, so _session is touched in
 * one place and needs no lock. A caller begins, appends frames, then finishes or cancels; an
 * append or finish without a session gets NO_SESSION. Encoder failures arrive as VideoEncodeError
 * and are turned into channel errors here.
 */
#include "runner/services/video_encoder.h"

#include "runner/services/partial_export_folders.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"
#include "framework/channels/probe_answer.h"

#include <filesystem>
#include <utility>

namespace vd {

namespace {

// A side must be even because the session encodes 4:2:0 pictures, whose colour planes are half as
// wide and half as high. So 1080 passes, while 1081, 0 and a missing argument fail.
bool validSide(std::optional<int64_t> side) {
    return side && *side > 0 && *side <= VideoEncoder::kMaxSide && *side % 2 == 0;
}

}  // namespace

VideoEncoder::VideoEncoder(BinaryMessenger& messenger, std::shared_ptr<PartialExportFolders> folders)
    : _folders(std::move(folders)) {
    MethodChannel(messenger, channels::kVideoEncoder)
        .setMethodCallHandler(methodTable({
            {"probe", [](const EncodableValue&, const MethodResult& result) { result.success(probeAvailable()); }},
            {"beginSession",
             [this](const EncodableValue& arguments, const MethodResult& result) {
                 const MethodArguments args(arguments);
                 const std::string* path = args.getString("path");
                 const std::optional<int64_t> width = args.getInt("width");
                 const std::optional<int64_t> height = args.getInt("height");
                 const std::optional<int64_t> fps = args.getInt("fps");
                 // These limits also make the narrowing to int below lossless, and a positive fps
                 // is needed because the session uses 1/fps as its time base.
                 if (!path || !validSide(width) || !validSide(height) || !fps || *fps <= 0 || *fps > kMaxFps) {
                     result.error("INVALID_ARGS", "beginSession requires { path, even width, even height, fps }");
                     return;
                 }
                 // The job captures copies, since it may run after this handler has returned and
                 // the arguments are gone.
                 answerFromQueue(
                     _queue, this, result,
                     [this, path = *path, w = static_cast<int>(*width), h = static_cast<int>(*height),
                      f = static_cast<int>(*fps)] { return begin(path, w, h, f); },
                     "BEGIN_FAILED");
             }},
            {"appendFrame",
             [this](const EncodableValue& arguments, const MethodResult& result) {
                 const MethodArguments args(arguments);
                 const EncodableBytes* rgba = args.getBytes("rgba");
                 const std::optional<int64_t> frameIndex = args.getInt("frameIndex");
                 if (!rgba || !frameIndex) {
                     result.error("INVALID_ARGS", "appendFrame requires { rgba, frameIndex }");
                     return;
                 }
                 // The pixels are copied into the job for the same reason. Their size is checked
                 // later, in append(), because the session's dimensions may only be read on the
                 // queue.
                 answerFromQueue(
                     _queue, this, result,
                     [this, rgba = *rgba, frameIndex = *frameIndex] { return append(rgba, frameIndex); },
                     "APPEND_FAILED");
             }},
            {"finish",
             [this](const EncodableValue&, const MethodResult& result) {
                 answerFromQueue(
                     _queue, this, result, [this] { return finish(); }, "FINISH_FAILED");
             }},
            {"cancel",
             [this](const EncodableValue&, const MethodResult& result) {
                 // A cancel takes its turn like the other calls: frames queued before it are still
                 // encoded first.
                 answerFromQueue(
                     _queue, this, result, [this] { return cancel(); }, "CANCEL_FAILED");
             }},
        }));
}

VideoEncoder::~VideoEncoder() = default;

ChannelAnswer VideoEncoder::begin(const std::string& path, int width, int height, int fps) {
    // A running session is never replaced silently; the caller has to finish or cancel it first.
    if (_session) return ChannelAnswer::error("SESSION_ACTIVE", "A video encoding session is already active.");
    if (_folders) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::absolute(path, error);
        // A path that cannot be made absolute only skips the remembering; the session is still
        // tried.
        if (!error) _folders->remember(target.parent_path());
    }
    try {
        // When the constructor throws, _session stays empty, so a later begin can try again.
        _session = std::make_unique<VideoEncoderSession>(path, width, height, fps);
    } catch (const VideoEncodeError& error) {
        return ChannelAnswer::error("BEGIN_FAILED", std::string("Video encoder setup failed: ") + error.what() + ".");
    }
    return ChannelAnswer::success();
}

ChannelAnswer VideoEncoder::append(const std::vector<uint8_t>& rgba, int64_t frameIndex) {
    if (!_session) return ChannelAnswer::error("NO_SESSION", "appendFrame called with no active session.");
    const int width = _session->width();
    const int height = _session->height();
    // The session reads exactly this many bytes through a bare pointer, so a short buffer must
    // stop here. A 1920 by 1080 frame needs 8,294,400 bytes; a longer buffer is accepted and its
    // tail ignored.
    if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        std::string message = "Frame buffer smaller than ";
        message.append(std::to_string(width)).append("\u00D7").append(std::to_string(height)).append(" RGBA.");
        return ChannelAnswer::error("INVALID_ARGS", message);
    }
    try {
        _session->append(rgba.data(), frameIndex);
    } catch (const VideoEncodeError& error) {
        // The session stays open after a refused frame, so the caller still has to finish or
        // cancel before another begin.
        return ChannelAnswer::error("APPEND_FAILED", error.what());
    }
    return ChannelAnswer::success();
}

ChannelAnswer VideoEncoder::finish() {
    if (!_session) return ChannelAnswer::error("NO_SESSION", "finish called with no active session.");
    // The session ends either way; a failed one takes its partial file with it.
    const std::unique_ptr<VideoEncoderSession> session = std::move(_session);
    try {
        return ChannelAnswer::success(session->finish());
    } catch (const VideoEncodeError& error) {
        return ChannelAnswer::error("FINISH_FAILED", error.what());
    }
}

ChannelAnswer VideoEncoder::cancel() {
    // Dropping the session deletes its partial file. Without a session this does nothing and still
    // answers success.
    _session.reset();
    return ChannelAnswer::success();
}

}  // namespace vd
