#include "runner/services/video_frame_reader.h"

#include "runner/services/video_playback_frames.h"
#include "runner/services/video_stream_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vd {

namespace {

// Frames larger than this (1 GiB of RGBA, a 16K square) are refused before anything is allocated.
constexpr uint64_t kMaxFrameBytes = uint64_t{1} << 30;

struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

int roundedSide(double side) {
    const auto rounded = std::llround(side);
    return rounded < 2 ? 1 : static_cast<int>(rounded);
}

// Copies an RGBA picture whose rows are `stride` bytes apart into tightly packed rows, turned by
// quarter turns clockwise.
void packInto(const uint8_t* source, int stride, int width, int height, int turns, uint8_t* target) {
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    if (turns == 0) {
        for (size_t y = 0; y < h; ++y) std::memcpy(target + y * w * 4, source + y * static_cast<size_t>(stride), w * 4);
        return;
    }
    auto* out = reinterpret_cast<uint32_t*>(target);
    for (size_t y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(source + y * static_cast<size_t>(stride));
        for (size_t x = 0; x < w; ++x) {
            const uint32_t pixel = in[x];
            switch (turns) {
                case 1:
                    out[x * h + (h - 1 - y)] = pixel;
                    break;  // now h wide
                case 2:
                    out[(h - 1 - y) * w + (w - 1 - x)] = pixel;
                    break;
                default:
                    out[(w - 1 - x) * h + y] = pixel;
                    break;  // 3 turns
            }
        }
    }
}

}  // namespace

FrameSize fittedFrameSize(int sourceWidth, int sourceHeight, int64_t maxEdge) {
    double scale = 1;
    if (maxEdge > 0) {
        const double quotient = static_cast<double>(maxEdge) / std::max(sourceWidth, sourceHeight);
        scale = quotient >= 1 ? 1 : quotient;
    }
    return {roundedSide(sourceWidth * scale), roundedSide(sourceHeight * scale)};
}

int displayQuarterTurns(const uint8_t* displayMatrix) {
    if (!displayMatrix) return 0;
    const double rotation = av_display_rotation_get(reinterpret_cast<const int32_t*>(displayMatrix));
    if (std::isnan(rotation)) return 0;
    // The matrix turns counter-clockwise; showing it upright turns the other way.
    long degrees = std::lround(-rotation) % 360;
    if (degrees < 0) degrees += 360;
    return static_cast<int>(((degrees + 45) / 90) % 4);
}

class VideoFrameReader::Decoder {
  public:
    explicit Decoder(const std::string& path) : stream(path), frame(av_frame_alloc()), scaled(av_frame_alloc()) {}
    ~Decoder() { sws_freeContext(scaler); }

    VideoStreamDecoder stream;
    std::unique_ptr<AVFrame, FrameDeleter> frame;
    // FFmpeg's own picture, padded as its scalers need: they write whole blocks of pixels, past
    // the end of a row whose width is no multiple of the block.
    std::unique_ptr<AVFrame, FrameDeleter> scaled;
    SwsContext* scaler = nullptr;
};

VideoFrameReader::VideoFrameReader(const std::string& path, int64_t maxEdge, int64_t startMs)
    : _decoder(std::make_unique<Decoder>(path)) {
    const VideoStreamDecoder& stream = _decoder->stream;
    _quarterTurns = stream.quarterTurns();
    const bool turned = _quarterTurns % 2 == 1;
    _sourceWidth = turned ? stream.storedHeight() : stream.storedWidth();
    _sourceHeight = turned ? stream.storedWidth() : stream.storedHeight();
    if (_sourceWidth < 1 || _sourceHeight < 1) throw VideoReaderError("The file has no video track.");
    const FrameSize size = fittedFrameSize(_sourceWidth, _sourceHeight, maxEdge);
    _width = size.width;
    _height = size.height;
    if (static_cast<uint64_t>(_width) * static_cast<uint64_t>(_height) * 4 > kMaxFrameBytes)
        throw VideoReaderError("Video reader setup failed: the frame size is too large.");
    const double rate = stream.nominalFrameRate();
    _fps = rate > 0 ? rate : 30;
    const double seconds = stream.durationSeconds();
    if (std::isfinite(seconds)) {
        _durationMs = std::llround(seconds * 1000);
        _frameCount = std::llround(seconds * _fps);
    }
    _startMs = startMs > 0 ? startMs : 0;
    // A file that cannot seek is read from its start; the start rule drops the early frames.
    if (_startMs > 0) _decoder->stream.seekTo(_startMs);
    _playback = std::make_unique<VideoPlaybackFrames>(_decoder->stream, _startMs,
                                                      storedPictureBytes(*_decoder->stream.stream()->codecpar),
                                                      [this](const AVFrame& picture) { return convert(picture); });
}

VideoFrameReader::~VideoFrameReader() = default;

std::optional<VideoFrame> VideoFrameReader::next(int64_t skipUntilMs) {
    _playback->clear();
    AVFrame* frame = _decoder->frame.get();
    for (;;) {
        av_frame_unref(frame);
        if (!_decoder->stream.nextFrame(frame)) return std::nullopt;
        const int64_t ptsMs = _decoder->stream.timeMs(*frame);
        if (_startMs > 0 && static_cast<double>(_startMs) - 500.0 / _fps > static_cast<double>(ptsMs)) continue;
        if (skipUntilMs > 0 && ptsMs < skipUntilMs) continue;
        VideoFrame delivered{convert(*frame), ptsMs};
        // The decoded picture may be many times the delivered one: it is not kept between reads.
        av_frame_unref(frame);
        return delivered;
    }
}

std::optional<VideoFrameAt> VideoFrameReader::frameAt(int64_t atMs, bool loop) {
    std::optional<VideoPlaybackFrames::Shown> shown = _playback->at(atMs, loop);
    if (!shown) return std::nullopt;
    return VideoFrameAt{VideoFrame{std::move(shown->rgba), shown->ptsMs}, shown->nextPtsMs};
}

EncodableBytes VideoFrameReader::convert(const AVFrame& frame) {
    const bool turned = _quarterTurns % 2 == 1;
    // Scaled in the stored orientation to the turned target size, then turned: the same
    // picture as turning first, for a quarter of the work.
    const int scaledWidth = turned ? _height : _width;
    const int scaledHeight = turned ? _width : _height;
    _decoder->scaler =
        sws_getCachedContext(_decoder->scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                             scaledWidth, scaledHeight, AV_PIX_FMT_RGBA, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!_decoder->scaler) throw VideoReaderError("Frame conversion failed (swscale -1).");
    AVFrame* scaled = _decoder->scaled.get();
    if (!scaled->data[0]) {
        scaled->format = AV_PIX_FMT_RGBA;
        scaled->width = scaledWidth;
        scaled->height = scaledHeight;
        if (av_frame_get_buffer(scaled, 0) < 0) throw VideoReaderError("Frame conversion failed (no memory).");
    }
    const int rows =
        sws_scale(_decoder->scaler, frame.data, frame.linesize, 0, frame.height, scaled->data, scaled->linesize);
    if (rows != scaledHeight) throw VideoReaderError("Frame conversion failed (swscale " + std::to_string(rows) + ").");
    EncodableBytes rgba(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    packInto(scaled->data[0], scaled->linesize[0], scaledWidth, scaledHeight, _quarterTurns, rgba.data());
    return rgba;
}

}  // namespace vd
