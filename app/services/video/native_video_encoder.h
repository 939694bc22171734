// The client of the host's com.tessaryn/video-encoder channel: one H.264 MP4 session at a
// time. Host errors arrive as VideoEncoderException with the host's code and message.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vd {

class BinaryMessenger;

class VideoEncoderException : public std::runtime_error {
  public:
    VideoEncoderException(std::string code, const std::string& message)
        : std::runtime_error(message), _code(std::move(code)) {}
    const std::string& code() const { return _code; }

  private:
    std::string _code;
};

class NativeVideoEncoder {
  public:
    explicit NativeVideoEncoder(BinaryMessenger& messenger) : _messenger(messenger) {}
    virtual ~NativeVideoEncoder() = default;

    virtual Task<void> beginSession(std::string path, int width, int height, int fps);
    virtual Task<void> appendFrame(QByteArray rgba, int64_t frameIndex);
    // The written file's path; a reply without one fails with "Video encoder returned no
    // output path".
    virtual Task<std::string> finish();
    virtual Task<void> cancel();

  private:
    BinaryMessenger& _messenger;
};

}  // namespace vd
