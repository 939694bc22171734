// The first video stream of a media file, demuxed and decoded with FFmpeg. Shared by the
// frame reader and the proxy transcoder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;

namespace vd {

class VideoStreamDecoder {
  public:
    // Throws VideoReaderError: the file's own error text, or "The file has no video track.".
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

    // Positions reading at the key frame at or before ms.
    void seekTo(int64_t ms);
    // Decodes the next frame into frame; false at the end of the stream. Throws
    // VideoReaderError when reading or decoding fails.
    bool nextFrame(AVFrame* frame);

  private:
    void release();

    AVFormatContext* _format = nullptr;
    AVCodecContext* _codec = nullptr;
    AVStream* _stream = nullptr;
    AVPacket* _packet = nullptr;
    bool _flushed = false;
};

// FFmpeg's text for an error code.
std::string ffmpegErrorText(int code);

}  // namespace vd
