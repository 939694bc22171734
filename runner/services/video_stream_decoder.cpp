#include "runner/services/video_stream_decoder.h"

#include "runner/services/video_frame_reader.h"
#include "runner/services/video_medium.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cmath>
#include <limits>

namespace vd {

std::string ffmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

namespace {

// Decoded pictures the frame threads of one open clip may hold together: an 8K clip gets two
// threads instead of sixteen, and holds some 300 MB while it plays instead of a gigabyte.
constexpr int64_t kPicturesInFlightBytes = int64_t{96} << 20;
constexpr int64_t kMostAutomaticThreads = 16;

[[noreturn]] void fail(int code) {
    throw VideoReaderError(ffmpegErrorText(code) + ".");
}

void checkStoredSize(const AVCodecParameters& parameters) {
    if (int64_t{parameters.width} * parameters.height <= kMaxStoredVideoPixels) return;
    throw VideoReaderError("Video reader setup failed: the stored frames are too large (" +
                           std::to_string(parameters.width) + " x " + std::to_string(parameters.height) +
                           " pixels, at most " + std::to_string(kMaxStoredVideoPixels) + ").");
}

}  // namespace

int64_t storedPictureBytes(const AVCodecParameters& parameters) {
    const int64_t bytes =
        av_image_get_buffer_size(static_cast<AVPixelFormat>(parameters.format), parameters.width, parameters.height, 1);
    return bytes > 0 ? bytes : int64_t{parameters.width} * parameters.height * 4;
}

int videoDecodeThreads(const AVCodecParameters& parameters) {
    const int64_t bytes = storedPictureBytes(parameters);
    if (bytes <= 0) return 1;
    const int64_t fit = kPicturesInFlightBytes / bytes;
    return fit >= kMostAutomaticThreads ? 0 : static_cast<int>(std::max<int64_t>(fit, 1));
}

VideoStreamDecoder::VideoStreamDecoder(const std::string& path) {
    // Failures are answered to the caller; FFmpeg's own progress chatter stays out of the log.
    static const bool quiet = (av_log_set_level(AV_LOG_ERROR), true);
    (void)quiet;
    try {
        _medium = std::make_unique<VideoMedium>(path);
        _format = _medium->format();
        if (int code = avformat_find_stream_info(_format, nullptr); code < 0) fail(code);
        const AVCodec* codec = nullptr;
        const int index = av_find_best_stream(_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (index < 0 || !codec) throw NoVideoTrackError("The file has no video track.");
        _stream = _format->streams[index];
        checkStoredSize(*_stream->codecpar);
        _codec = avcodec_alloc_context3(codec);
        if (!_codec) fail(AVERROR(ENOMEM));
        if (int code = avcodec_parameters_to_context(_codec, _stream->codecpar); code < 0) fail(code);
        _codec->pkt_timebase = _stream->time_base;
        _codec->thread_count = videoDecodeThreads(*_stream->codecpar);
        if (int code = avcodec_open2(_codec, codec, nullptr); code < 0) fail(code);
        _packet = av_packet_alloc();
        if (!_packet) fail(AVERROR(ENOMEM));
    } catch (...) {
        release();
        throw;
    }
}

VideoStreamDecoder::~VideoStreamDecoder() {
    release();
}

void VideoStreamDecoder::release() {
    av_packet_free(&_packet);
    avcodec_free_context(&_codec);
    _format = nullptr;
    _medium.reset();
}

int VideoStreamDecoder::storedWidth() const {
    return _stream->codecpar->width;
}
int VideoStreamDecoder::storedHeight() const {
    return _stream->codecpar->height;
}

int VideoStreamDecoder::quarterTurns() const {
    const uint8_t* matrix = av_stream_get_side_data(_stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    return displayQuarterTurns(matrix);
}

double VideoStreamDecoder::nominalFrameRate() const {
    AVRational rate = _stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = _stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) return 0;
    return av_q2d(rate);
}

double VideoStreamDecoder::durationSeconds() const {
    if (_stream->duration != AV_NOPTS_VALUE && _stream->duration > 0)
        return static_cast<double>(_stream->duration) * av_q2d(_stream->time_base);
    if (_format->duration != AV_NOPTS_VALUE && _format->duration > 0)
        return static_cast<double>(_format->duration) / AV_TIME_BASE;
    return std::numeric_limits<double>::quiet_NaN();
}

int64_t VideoStreamDecoder::timeMs(const AVFrame& frame) const {
    const int64_t pts = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    if (pts == AV_NOPTS_VALUE) return 0;
    const double ms = static_cast<double>(pts) * av_q2d(_stream->time_base) * 1000.0;
    return std::isfinite(ms) ? std::llround(ms) : 0;
}

bool VideoStreamDecoder::seekTo(int64_t ms) {
    const int64_t target = av_rescale_q(ms, AVRational{1, 1000}, _stream->time_base);
    if (av_seek_frame(_format, _stream->index, target, AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(_codec);
    _flushed = false;
    return true;
}

std::optional<int64_t> VideoStreamDecoder::keyFrameAtOrBefore(int64_t ms) const {
    const int64_t target = av_rescale_q(ms, AVRational{1, 1000}, _stream->time_base);
    const AVIndexEntry* entry = avformat_index_get_entry_from_timestamp(_stream, target, AVSEEK_FLAG_BACKWARD);
    if (!entry || entry->timestamp == AV_NOPTS_VALUE) return std::nullopt;
    return av_rescale_q(entry->timestamp, _stream->time_base, AVRational{1, 1000});
}

int64_t VideoStreamDecoder::startMs() const {
    if (_stream->start_time == AV_NOPTS_VALUE) return 0;
    return av_rescale_q(_stream->start_time, _stream->time_base, AVRational{1, 1000});
}

bool VideoStreamDecoder::nextFrame(AVFrame* frame) {
    for (;;) {
        const int received = avcodec_receive_frame(_codec, frame);
        if (received == 0) return true;
        if (received == AVERROR_EOF) return false;
        if (received != AVERROR(EAGAIN)) fail(received);
        if (_flushed) return false;
        const int read = av_read_frame(_format, _packet);
        if (read == AVERROR_EOF) {
            _flushed = true;
            avcodec_send_packet(_codec, nullptr);
            continue;
        }
        if (read < 0) fail(read);
        if (_packet->stream_index == _stream->index) {
            const int sent = avcodec_send_packet(_codec, _packet);
            av_packet_unref(_packet);
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) fail(sent);
        } else {
            av_packet_unref(_packet);
        }
    }
}

}  // namespace vd
