// The decoded pictures of a clip that plays: the one on screen at a time is the last at or
// before it; a thread of the clip's own decodes a few after it, and converts the next one, while
// nobody asks, so a request for a held frame never waits for the decoder; a target past the next
// key frame or behind the held pictures seeks; a looping clip reads on past its end into its
// next lap.
//
// Threads: at() and clear() on the decoder's queue; the reading ahead on a thread started by the
// first at(). Each holds `_decoding` while it uses the stream, and the conversion is only ever
// called under `_converting`.
#pragma once

#include "framework/channels/encodable_value.h"
#include "framework/threads/mutex.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

struct AVFrame;

namespace vd {

class VideoStreamDecoder;

class VideoPlaybackFrames {
  public:
    static constexpr int kMostAhead = 4;
    static constexpr int64_t kAheadBytes = int64_t{64} << 20;
    // A key frame this far past where the decoder is makes seeking cheaper than decoding on.
    static constexpr int64_t kSeekAheadMs = 250;

    using Convert = std::function<EncodableBytes(const AVFrame&)>;

    // startMs: where the stream was positioned; pictureBytes: the size of one decoded picture;
    // convert: a decoded picture as the delivered bytes.
    VideoPlaybackFrames(VideoStreamDecoder& stream, int64_t startMs, int64_t pictureBytes, Convert convert);
    ~VideoPlaybackFrames();
    VideoPlaybackFrames(const VideoPlaybackFrames&) = delete;
    VideoPlaybackFrames& operator=(const VideoPlaybackFrames&) = delete;

    struct Shown {
        EncodableBytes rgba;
        int64_t ptsMs = 0;
        std::optional<int64_t> nextPtsMs{};  // the next frame of the same lap, none after the last
    };

    // The frame on screen at atMs: the last one at or before it, or the first one when all come
    // after it; none when the clip gives no frame. Throws VideoReaderError when decoding fails.
    std::optional<Shown> at(int64_t atMs, bool loop);
    // Stops reading ahead and forgets the held pictures: the stream is read on by someone else.
    void clear();

    // Tests: waits until reading ahead has nothing left to do; seeks made and frames decoded.
    void waitUntilSettled();
    int seeks();
    int64_t decoded();

  private:
    struct Held;

    bool fromHeld(int64_t atMs, bool loop) REQUIRES(_mutex);
    void seekOrDecodeTo(int64_t atMs);
    bool pullOne(bool intoNextLap);
    std::optional<Shown> showFront();
    void readAheadLoop();
    void readAheadStep();
    void convertAhead();

    bool wantsMore() REQUIRES(_mutex);
    Held* nextToShow() REQUIRES(_mutex);
    Held* front() REQUIRES(_mutex);
    void switchLap() REQUIRES(_mutex);
    void dropNextLap() REQUIRES(_mutex);
    void keepFrom(int64_t atMs) REQUIRES(_mutex);
    bool heldAfter(int64_t atMs) REQUIRES(_mutex);
    bool nextLapHeld() REQUIRES(_mutex);
    bool lapEnded() REQUIRES(_mutex);

    VideoStreamDecoder& _stream;
    const Convert _convert;
    const int _mostAhead;
    Mutex _decoding;
    Mutex _converting;
    Mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _settled;
    std::deque<Held> _held GUARDED_BY(_mutex);  // in time order within a lap, laps in order
    int64_t _lastAt GUARDED_BY(_mutex) = 0;
    int64_t _position GUARDED_BY(_mutex) = 0;  // the last time decoded in the decoder's lap
    int64_t _shownLap GUARDED_BY(_mutex) = 0;
    int64_t _decoderLap GUARDED_BY(_mutex) = 0;  // past the shown lap once it read on past the end
    int64_t _generation GUARDED_BY(_mutex) = 0;  // counts changes that void a frame being decoded
    bool _atEnd GUARDED_BY(_mutex) = false;      // the decoder's lap is read to its end
    bool _loop GUARDED_BY(_mutex) = false;
    bool _playing GUARDED_BY(_mutex) = false;
    bool _failed GUARDED_BY(_mutex) = false;
    bool _busy GUARDED_BY(_mutex) = false;
    bool _stop GUARDED_BY(_mutex) = false;
    int _seeks GUARDED_BY(_mutex) = 0;
    int64_t _decoded GUARDED_BY(_mutex) = 0;
    std::thread _ahead;  // last: started after, and joined before, everything it reads
};

}  // namespace vd
