/*
 * Turns a QImageReader over bytes in memory into frames addressed by number. The constructor
 * checks and opens the bytes; seek then reads forward, discarding frames until the target, and
 * reopens when the target lies behind.
 */
#include "engine/image/animated/animated_frame_stream.h"

#include "engine/image/decode/self_contained_svg.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace vd {

// _normalize is worked out from the finished _bytes, so _bytes has to stay declared before it in
// the class.
AnimatedFrameStream::AnimatedFrameStream(QByteArray bytes)
    : _bytes(selfContainedPicture(std::move(bytes))), _normalize(mayCarryColorProfile(_bytes)) {
    checkStructure(_bytes);
    open();
}

AnimatedFrameStream::~AnimatedFrameStream() = default;

void AnimatedFrameStream::open() {
    // The reader goes first because it holds a plain pointer to the buffer replaced next.
    _reader.reset();
    _buffer = std::make_unique<QBuffer>();
    _buffer->setData(_bytes);
    _buffer->open(QIODevice::ReadOnly);
    _reader = std::make_unique<QImageReader>(_buffer.get());
    boundImageReader(*_reader);
    if (!_reader->canRead()) throw ImageDecodeError(_reader->errorString().toStdString());
    // imageCount may be zero or negative when the format does not tell; at least 1 keeps the
    // remainder in seek defined.
    _frameCount = std::max(1, _reader->imageCount());
    _nextIndex = 0;
    ++_opens;
}

ImagePtr AnimatedFrameStream::seek(int index) {
    // The remainder keeps the sign of index, hence the correction below: with 5 frames, 7 becomes
    // 2 and -1 becomes 4.
    index %= _frameCount;
    if (index < 0) index += _frameCount;
    if (index == _currentIndex && _current) return _current;
    // The decoder cannot go back, nor past its last frame: it starts again from frame 0.
    if (index < _nextIndex) open();
    // After frame 2 the next read gives 3, so seeking 5 reads and discards 3 and 4. Seeking 1
    // instead has reopened the decoder and reads 0 first.
    while (true) {
        QImage frame = _reader->read();
        if (frame.isNull()) throw ImageDecodeError(_reader->errorString().toStdString());
        const int produced = _nextIndex++;
        if (produced != index) continue;
        _current = std::make_shared<const QImage>(_normalize ? normalizeToSrgb(std::move(frame)) : std::move(frame));
        _currentIndex = index;
        return _current;
    }
}

}  // namespace vd
