// One open video clip, read frame by frame as straight 8-bit RGBA at a chosen size. Sizes
// follow the clip's displayed orientation, and every frame is turned to it before it is
// delivered, so a portrait phone clip comes out portrait.
#pragma once

#include "framework/channels/encodable_value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

struct AVFrame;

namespace vd {

class VideoPlaybackFrames;

// A failure whose text is what the channel sends as the message.
class VideoReaderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class NoVideoTrackError : public VideoReaderError {
  public:
    using VideoReaderError::VideoReaderError;
};

struct VideoFrame {
    EncodableBytes rgba;
    int64_t ptsMs = 0;
};

// The frame on screen at a time, and when the next one takes over (none after the last).
struct VideoFrameAt {
    VideoFrame frame;
    std::optional<int64_t> nextPtsMs;
};

// The delivered size for a displayed size and a long-edge limit (0 or less: none): never
// enlarged, each side rounded and at least 1.
struct FrameSize {
    int width = 0;
    int height = 0;
    bool operator==(const FrameSize&) const = default;
};
FrameSize fittedFrameSize(int sourceWidth, int sourceHeight, int64_t maxEdge);

// Quarter turns clockwise (0 to 3) that show a stream upright, from its display matrix.
int displayQuarterTurns(const uint8_t* displayMatrix);

class VideoFrameReader {
  public:
    // Throws VideoReaderError with the failure's text.
    VideoFrameReader(const std::string& path, int64_t maxEdge, int64_t startMs);
    ~VideoFrameReader();
    VideoFrameReader(const VideoFrameReader&) = delete;
    VideoFrameReader& operator=(const VideoFrameReader&) = delete;

    // The next frame, or none at the end of the clip (and on every call after it). Frames
    // before skipUntilMs (when positive) are decoded but neither converted nor delivered.
    std::optional<VideoFrame> next(int64_t skipUntilMs = 0);
    // The frame on screen at atMs, for a clip that plays (VideoPlaybackFrames); none when the
    // clip gives no frame. A next() after it reads on from wherever the decoder is.
    std::optional<VideoFrameAt> frameAt(int64_t atMs, bool loop);
    // Tests: the frames played.
    VideoPlaybackFrames& playback() { return *_playback; }

    int width() const { return _width; }
    int height() const { return _height; }
    int sourceWidth() const { return _sourceWidth; }
    int sourceHeight() const { return _sourceHeight; }
    double fps() const { return _fps; }
    int64_t frameCount() const { return _frameCount; }
    int64_t durationMs() const { return _durationMs; }

  private:
    class Decoder;

    EncodableBytes convert(const AVFrame& frame);

    std::unique_ptr<Decoder> _decoder;
    std::unique_ptr<VideoPlaybackFrames> _playback;
    int _width = 0;
    int _height = 0;
    int _sourceWidth = 0;
    int _sourceHeight = 0;
    double _fps = 30;
    int64_t _frameCount = 0;
    int64_t _durationMs = 0;
    int64_t _startMs = 0;
    int _quarterTurns = 0;
};

}  // namespace vd
