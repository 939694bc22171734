// The first video stream of a media file, demuxed and decoded with FFmpeg. Shared by the
// frame reader and the proxy transcoder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct AVCodecParameters;
struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;

namespace vd {

class VideoMedium;

// The most pixels a stored frame may have (8192 x 8192); larger clips are refused before decoding.
inline constexpr int64_t kMaxStoredVideoPixels = int64_t{1} << 26;

// The bytes of one decoded picture of a stream (RGBA's when its format does not say).
int64_t storedPictureBytes(const AVCodecParameters& parameters);

// Frame threads for a stream: each holds a decoded picture of its own, so a large frame gets few
// of them. 0 leaves the choice to FFmpeg (a thread per core, up to 16).
int videoDecodeThreads(const AVCodecParameters& parameters);

class VideoStreamDecoder {
  public:
    // Throws VideoReaderError: the medium's refusal, the file's own error text, or "The file has no
    // video track.".
    explicit VideoStreamDecoder(const std::string& path);
    ~VideoStreamDecoder();
    VideoStreamDecoder(const VideoStreamDecoder&) = delete;
    VideoStreamDecoder& operator=(const VideoStreamDecoder&) = delete;

    AVStream* stream() const { return _stream; }
    AVCodecContext* codec() const { return _codec; }
    // The stored frame size, before any display rotation.
    int storedWidth() const;
    int storedHeight() const;
    // Quarter turns clockwise that show the stream upright.
    int quarterTurns() const;
    // The nominal frame rate; 0 when the file gives none.
    double nominalFrameRate() const;
    // Seconds; not a number when the file does not say.
    double durationSeconds() const;
    // A frame time in milliseconds of the clip, rounded; 0 without a time.
    int64_t timeMs(const AVFrame& frame) const;

    // Positions reading at the key frame at or before ms; false when the file cannot seek there.
    bool seekTo(int64_t ms);
    // The time of the key frame at or before ms by the file's index, or none without one.
    std::optional<int64_t> keyFrameAtOrBefore(int64_t ms) const;
    // The time of the stream's first frame in milliseconds (0 when the file does not say).
    int64_t startMs() const;
    // Decodes the next frame into frame; false at the end of the stream. Throws
    // VideoReaderError when reading or decoding fails.
    bool nextFrame(AVFrame* frame);

  private:
    void release();

    std::unique_ptr<VideoMedium> _medium;
    AVFormatContext* _format = nullptr;
    AVCodecContext* _codec = nullptr;
    AVStream* _stream = nullptr;
    AVPacket* _packet = nullptr;
    bool _flushed = false;
};

// FFmpeg's text for an error code.
std::string ffmpegErrorText(int code);

}  // namespace vd
