// One open decoder of an animated picture with the frame it last stepped to. Stepping goes
// forward only: a frame behind the decoder's position reopens it and decodes from the start.
// Used by one thread at a time.
#pragma once

#include "engine/image/decode/srgb_decode.h"

#include <QByteArray>

#include <memory>

class QBuffer;
class QImageReader;

namespace vd {

class AnimatedFrameStream {
  public:
    // Opens the decoder. Throws ImageDecodeError when the bytes hold no readable frame.
    explicit AnimatedFrameStream(QByteArray bytes);
    ~AnimatedFrameStream();
    AnimatedFrameStream(const AnimatedFrameStream&) = delete;
    AnimatedFrameStream& operator=(const AnimatedFrameStream&) = delete;

    int frameCount() const { return _frameCount; }
    // The frame at index modulo frameCount, upright and sRGB. Throws ImageDecodeError.
    ImagePtr seek(int index);
    int currentIndex() const { return _currentIndex; }
    // How many times a decoder was opened on the bytes.
    int opens() const { return _opens; }

  private:
    void open();

    QByteArray _bytes;
    std::unique_ptr<QBuffer> _buffer;
    std::unique_ptr<QImageReader> _reader;
    bool _normalize = false;
    int _frameCount = 1;
    int _nextIndex = 0;
    int _currentIndex = -1;
    ImagePtr _current;
    int _opens = 0;
};

}  // namespace vd
