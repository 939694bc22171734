#include "runner/services/video_playback_frames.h"

#include "runner/services/video_frame_reader.h"
#include "runner/services/video_stream_decoder.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <limits>

namespace vd {
namespace {

struct PictureDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using Picture = std::unique_ptr<AVFrame, PictureDeleter>;

// A second reference to a decoded picture, for converting it outside the lock.
Picture shareOf(const AVFrame& picture) {
    Picture shared(av_frame_clone(&picture));
    if (!shared) throw VideoReaderError("Video reader setup failed: out of memory.");
    return shared;
}

}  // namespace

struct VideoPlaybackFrames::Held {
    Picture picture;
    int64_t ptsMs = 0;
    int64_t lap = 0;
    std::optional<EncodableBytes> rgba{};  // converted ahead
};

VideoPlaybackFrames::VideoPlaybackFrames(VideoStreamDecoder& stream, int64_t startMs, int64_t pictureBytes,
                                         Convert convert)
    : _stream(stream),
      _convert(std::move(convert)),
      _mostAhead(
          static_cast<int>(std::clamp<int64_t>(kAheadBytes / std::max<int64_t>(pictureBytes, 1), 1, kMostAhead))),
      _lastAt(startMs),
      _position(startMs) {}

VideoPlaybackFrames::~VideoPlaybackFrames() {
    {
        MutexLock state(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_ahead.joinable()) _ahead.join();
}

std::optional<VideoPlaybackFrames::Shown> VideoPlaybackFrames::at(int64_t atMs, bool loop) {
    if (!_ahead.joinable()) _ahead = std::thread([this] { readAheadLoop(); });
    bool held = false;
    {
        MutexLock state(_mutex);
        _playing = true;
        held = fromHeld(atMs, loop);
    }
    if (!held) seekOrDecodeTo(atMs);
    std::optional<Shown> shown = showFront();
    _wake.notify_all();
    return shown;
}

void VideoPlaybackFrames::clear() {
    MutexLock decoding(_decoding);
    MutexLock converting(_converting);
    MutexLock state(_mutex);
    _playing = false;
    _held.clear();
    _decoderLap = _shownLap;
    ++_generation;
    // Where the decoder will be is not known: the next time asked for seeks.
    _lastAt = std::numeric_limits<int64_t>::max();
}

void VideoPlaybackFrames::waitUntilSettled() {
    MutexLock state(_mutex);
    state.wait(_settled, [this]() REQUIRES(_mutex) { return !_busy && !wantsMore(); });
}

int VideoPlaybackFrames::seeks() {
    MutexLock state(_mutex);
    return _seeks;
}

int64_t VideoPlaybackFrames::decoded() {
    MutexLock state(_mutex);
    return _decoded;
}

// Brings the held frames to atMs as far as they go without the decoder; true when they hold the
// answer: the last frame at or before it, with the one after it or the end of its lap.
bool VideoPlaybackFrames::fromHeld(int64_t atMs, bool loop) {
    _loop = loop;
    if (!loop) dropNextLap();
    if (atMs < _lastAt) {
        const Held* first = front();
        if (first && atMs >= first->ptsMs) {
            // Still on the frame shown: nothing is dropped.
        } else if (loop && nextLapHeld()) {
            switchLap();  // round the loop, its start read already
            _lastAt = atMs;
        } else {
            return false;
        }
    }
    if (!front() || !(heldAfter(atMs) || lapEnded())) return false;
    _lastAt = std::max(_lastAt, atMs);
    keepFrom(atMs);
    return true;
}

// With the decoder: seeks when the time went back past the held frames or a key frame lies well
// ahead of the decoder, then decodes on until the frame after atMs or the lap's end.
void VideoPlaybackFrames::seekOrDecodeTo(int64_t atMs) {
    MutexLock decoding(_decoding);
    bool seek = false;
    {
        MutexLock state(_mutex);
        const Held* first = front();
        const bool back = atMs < _lastAt && !(first && atMs >= first->ptsMs) && !(_loop && nextLapHeld());
        if (!back && _loop && nextLapHeld() && atMs < _lastAt) {
            switchLap();
            _lastAt = atMs;
        }
        const bool ahead = !heldAfter(atMs) && !lapEnded() && _decoderLap == _shownLap;
        const std::optional<int64_t> key = ahead ? _stream.keyFrameAtOrBefore(atMs) : std::nullopt;
        seek = back || (key && *key > _position + kSeekAheadMs);
    }
    if (seek && _stream.seekTo(atMs)) {
        MutexLock state(_mutex);
        _held.clear();
        _decoderLap = _shownLap;
        _atEnd = false;
        _position = atMs;
        _lastAt = atMs;
        _failed = false;
        ++_seeks;
        ++_generation;
    }
    for (;;) {
        {
            MutexLock state(_mutex);
            _lastAt = std::max(_lastAt, atMs);
            keepFrom(atMs);
            if (heldAfter(atMs) || lapEnded()) return;
        }
        if (!pullOne(false)) return;
    }
}

// One frame from the stream, with `_decoding` held; at the end of a looping clip's lap the
// reading ahead goes on into the next. False when nothing more came.
bool VideoPlaybackFrames::pullOne(bool intoNextLap) {
    int64_t lap = 0;
    int64_t generation = 0;
    bool rewind = false;
    {
        MutexLock state(_mutex);
        if (_atEnd) {
            if (!intoNextLap || !_loop || _decoderLap != _shownLap) return false;
            rewind = true;
        }
        lap = _decoderLap;
        generation = _generation;
    }
    if (rewind) {
        const int64_t start = _stream.startMs();
        if (!_stream.seekTo(start)) return false;
        MutexLock state(_mutex);
        if (generation != _generation) return true;
        ++_seeks;
        lap = ++_decoderLap;
        _atEnd = false;
        _position = start;
    }
    Picture picture(av_frame_alloc());
    if (!picture) throw VideoReaderError("Video reader setup failed: out of memory.");
    const bool got = _stream.nextFrame(picture.get());
    MutexLock state(_mutex);
    // The lap was given up while the frame was decoded: it belongs nowhere now.
    if (generation != _generation && lap != _decoderLap) return true;
    if (!got) {
        _atEnd = true;
        return false;
    }
    const int64_t pts = _stream.timeMs(*picture);
    ++_decoded;
    _position = pts;
    _held.push_back(Held{std::move(picture), pts, lap});
    return true;
}

// The front frame as bytes: converted ahead, or now.
std::optional<VideoPlaybackFrames::Shown> VideoPlaybackFrames::showFront() {
    Picture shared;
    Shown shown;
    {
        MutexLock state(_mutex);
        Held* first = front();
        if (!first) return std::nullopt;
        shown.ptsMs = first->ptsMs;
        const auto after = std::find_if(
            _held.begin(), _held.end(),
            [lap = _shownLap, pts = first->ptsMs](const Held& h) { return h.lap == lap && h.ptsMs > pts; });
        if (after != _held.end()) shown.nextPtsMs = after->ptsMs;
        if (first->rgba) {
            shown.rgba = std::move(*first->rgba);
            first->rgba.reset();
            return shown;
        }
        shared = shareOf(*first->picture);
    }
    MutexLock converting(_converting);
    shown.rgba = _convert(*shared);
    return shown;
}

void VideoPlaybackFrames::readAheadLoop() {
    for (;;) {
        {
            MutexLock state(_mutex);
            _busy = false;
            _settled.notify_all();
            state.wait(_wake, [this]() REQUIRES(_mutex) { return _stop || wantsMore(); });
            if (_stop) return;
            _busy = true;
        }
        try {
            readAheadStep();
        } catch (const std::exception&) {
            // The next request meets the failure and answers it.
            MutexLock state(_mutex);
            _failed = true;
        }
    }
}

void VideoPlaybackFrames::readAheadStep() {
    MutexLock decoding(_decoding);
    bool convert = false;
    {
        MutexLock state(_mutex);
        if (_stop || !wantsMore()) return;
        const Held* next = nextToShow();
        convert = next && !next->rgba;
    }
    if (convert) {
        convertAhead();
    } else {
        pullOne(true);
    }
}

void VideoPlaybackFrames::convertAhead() {
    Picture shared;
    int64_t pts = 0;
    int64_t lap = 0;
    {
        MutexLock state(_mutex);
        const Held* next = nextToShow();
        if (!next) return;
        shared = shareOf(*next->picture);
        pts = next->ptsMs;
        lap = next->lap;
    }
    EncodableBytes rgba;
    {
        MutexLock converting(_converting);
        rgba = _convert(*shared);
    }
    MutexLock state(_mutex);
    for (Held& held : _held) {
        if (held.ptsMs == pts && held.lap == lap && !held.rgba) held.rgba = std::move(rgba);
    }
}

bool VideoPlaybackFrames::wantsMore() {
    if (!_playing || _stop || _failed) return false;
    if (const Held* next = nextToShow(); next && !next->rgba) return true;
    const auto ahead = std::count_if(_held.begin(), _held.end(), [lap = _shownLap, at = _lastAt](const Held& h) {
        return h.lap > lap || h.ptsMs > at;
    });
    if (ahead >= _mostAhead) return false;
    return !_atEnd || (_loop && _decoderLap == _shownLap);
}

// The frame that takes over next: the first one after the last time asked for.
VideoPlaybackFrames::Held* VideoPlaybackFrames::nextToShow() {
    for (Held& held : _held) {
        if (held.lap > _shownLap || held.ptsMs > _lastAt) return &held;
    }
    return nullptr;
}

VideoPlaybackFrames::Held* VideoPlaybackFrames::front() {
    return !_held.empty() && _held.front().lap == _shownLap ? &_held.front() : nullptr;
}

void VideoPlaybackFrames::switchLap() {
    std::erase_if(_held, [lap = _shownLap](const Held& h) { return h.lap == lap; });
    ++_shownLap;
}

void VideoPlaybackFrames::dropNextLap() {
    std::erase_if(_held, [lap = _shownLap](const Held& h) { return h.lap > lap; });
    if (_decoderLap == _shownLap) return;
    // This lap was read to its end before the decoder went round.
    _decoderLap = _shownLap;
    _atEnd = true;
    ++_generation;
}

// Keeps the last of the shown lap's frames at or before atMs and everything after it.
void VideoPlaybackFrames::keepFrom(int64_t atMs) {
    while (_held.size() > 1 && _held[1].lap == _shownLap && _held[1].ptsMs <= atMs) _held.pop_front();
}

bool VideoPlaybackFrames::heldAfter(int64_t atMs) {
    return std::any_of(_held.begin(), _held.end(),
                       [lap = _shownLap, atMs](const Held& h) { return h.lap == lap && h.ptsMs > atMs; });
}

bool VideoPlaybackFrames::nextLapHeld() {
    return !_held.empty() && _held.back().lap > _shownLap;
}

bool VideoPlaybackFrames::lapEnded() {
    return nextLapHeld() || (_atEnd && _decoderLap == _shownLap);
}

}  // namespace vd
