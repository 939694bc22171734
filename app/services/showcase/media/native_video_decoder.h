// The application's end of the host's video decoder channel: opens clips, reads their frames as
// RGBA in presentation order or by time, and asks for smaller copies of large clips.
#pragma once

#include "framework/async/task.h"
#include "framework/channels/encodable_value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace vd {

class BinaryMessenger;

struct VideoClipInfo {
    int width = 0;  // the size next() delivers frames at
    int height = 0;
    int sourceWidth = 0;  // displayed size of the source, 0 when unknown
    int sourceHeight = 0;
    double fps = 30;
    int64_t durationMs = 0;  // 0 when unknown

    bool operator==(const VideoClipInfo&) const = default;
};

struct VideoClipFrame {
    EncodableBytes rgba{};  // the host's answer's own bytes, taken over uncopied
    int64_t ptsMs = 0;
    std::optional<int64_t> nextPtsMs{};  // frameAt: when the next frame takes over, none after the last
};

// An error the host answered, with its code.
class VideoChannelError : public std::runtime_error {
  public:
    VideoChannelError(std::string code, const std::string& message)
        : std::runtime_error(message), _code(std::move(code)) {}
    const std::string& code() const { return _code; }

  private:
    std::string _code;
};

class VideoClipReader {
  public:
    VideoClipReader(BinaryMessenger& messenger, int64_t handle, VideoClipInfo info)
        : _messenger(&messenger), _handle(handle), _info(info) {}

    int64_t handle() const { return _handle; }
    const VideoClipInfo& info() const { return _info; }
    bool closed() const { return _closed; }

    // None at the end of the clip or once closed.
    Task<std::optional<VideoClipFrame>> next();
    // The frame on screen at atMs of the source: the last one at or before it (the first one
    // when all come after it). The host decodes ahead between calls, seeks when that is
    // quicker, and for a looping clip reads on past the end into its start. None when the
    // clip gives no frame or once closed.
    Task<std::optional<VideoClipFrame>> frameAt(int64_t atMs, bool loop);
    // Closing twice is harmless; errors are ignored.
    Task<void> close();
    // Tells the host to close the reader without waiting for its answer, for an owner that goes away.
    void release();

  private:
    BinaryMessenger* _messenger;
    int64_t _handle;
    VideoClipInfo _info;
    bool _closed = false;
};

class NativeVideoDecoder {
  public:
    explicit NativeVideoDecoder(BinaryMessenger& messenger) : _messenger(&messenger) {}

    // maxEdge 0 decodes at full size; startMs is where in the source reading starts.
    Task<std::shared_ptr<VideoClipReader>> open(std::string path, int64_t maxEdge = 0, int64_t startMs = 0);
    // Asks the host to write a copy of path scaled to maxEdge at out; answers the copy's size.
    // Throws VideoChannelError for the host's refusal, std::runtime_error when nobody answers.
    Task<std::pair<int, int>> transcodeProxy(std::string path, std::string out, int64_t maxEdge);

    BinaryMessenger& messenger() const { return *_messenger; }

  private:
    BinaryMessenger* _messenger;
};

}  // namespace vd
