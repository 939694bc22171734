// One H.264 MP4 being written: frames of straight RGBA go in, a finished file comes out. The
// file is written beside the target under a temporary name and renamed onto the target only
// when it is complete, so an existing file is never lost to a failed start and a failed or
// cancelled session leaves nothing behind, and one whose process was killed leaves a partial file
// that the next start sweeps (partial_export.h).
//
// Threads: one thread at a time (the encoder channel's queue).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace vd {

class VideoEncodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Average bit rate in bits per second: 0.15 bits per pixel and frame, at least 1,000,000.
int64_t videoEncoderBitRate(int64_t width, int64_t height, int64_t fps);

class VideoEncoderSession {
  public:
    // Opens the encoder and the temporary file; throws VideoEncodeError when it cannot.
    VideoEncoderSession(const std::string& path, int width, int height, int fps);
    // Without finish(): drops the encoder and deletes the temporary file.
    ~VideoEncoderSession();
    VideoEncoderSession(const VideoEncoderSession&) = delete;
    VideoEncoderSession& operator=(const VideoEncoderSession&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }

    // rgba holds at least width × height × 4 bytes; frameIndex is the presentation time in
    // frame periods. Throws VideoEncodeError when the encoder refuses the frame.
    void append(const uint8_t* rgba, int64_t frameIndex);
    // Drains the encoder, completes the file and moves it onto the path, which it answers.
    // Throws VideoEncodeError; the temporary file is gone either way.
    std::string finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _width;
    int _height;
};

}  // namespace vd
