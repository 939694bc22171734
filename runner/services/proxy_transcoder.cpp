/*
 * Runs a clip through decoder, scaler, H.264 encoder and MP4 muxer, one frame at a time.
 * transcodeProxy owns the file names and the cleanup, writeProxy drives the loop and the
 * timestamps, and ProxyWriter holds the encoder and the muxer. The writer needs a fixed order:
 * header on construction, then frames with rising timestamps, then finish(). Errors from FFmpeg
 * and from the reader are turned into TranscodeError on the way.
 */
#include "runner/services/proxy_transcoder.h"

#include "runner/services/video_frame_reader.h"
#include "runner/services/video_stream_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vd {

namespace {

// Halving, rounding and doubling gives the nearest even number: 675 becomes 337.5, then 338, then
// 676. A result of 0 is raised to 2, as 4:2:0 video needs at least one chroma sample each way.
int evenSide(double side) {
    const int even = 2 * static_cast<int>(std::llround(side * 0.5));
    return even < 3 ? 2 : even;
}

// FFmpeg reports failure as a negative code; zero and positive results pass.
void check(int code) {
    if (code < 0) throw TranscodeError(ffmpegErrorText(code));
}

// The output side of the pipeline: an H.264 encoder feeding an MP4 file.
class ProxyWriter {
  public:
    ProxyWriter(const std::string& path, const VideoStreamDecoder& source, ProxySize size) {
        check(avformat_alloc_output_context2(&_format, nullptr, "mp4", path.c_str()));
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_H264);
        if (!codec) throw TranscodeError("Could not start");
        _stream = avformat_new_stream(_format, nullptr);
        _codec = avcodec_alloc_context3(codec);
        if (!_stream || !_codec) throw TranscodeError("Could not start");
        _codec->width = size.width;
        _codec->height = size.height;
        _codec->pix_fmt = AV_PIX_FMT_YUV420P;
        _codec->time_base = source.stream()->time_base;
        _codec->framerate = source.stream()->avg_frame_rate;
        // Must be set before the encoder opens: MP4 keeps the parameter sets in the file header,
        // and the encoder produces them on opening only when this flag is there. The parameters
        // are copied to the stream after that, so they include them.
        if (_format->oformat->flags & AVFMT_GLOBALHEADER) _codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // A proxy is for playback in the editor: encoding speed matters more than its size.
        av_opt_set(_codec->priv_data, "preset", "veryfast", 0);
        check(avcodec_open2(_codec, codec, nullptr));
        check(avcodec_parameters_from_context(_stream->codecpar, _codec));
        // Only a wish: writing the header may change the stream's time base, which is why write()
        // rescales each packet.
        _stream->time_base = _codec->time_base;
        size_t matrixSize = 0;
        // Carries the source's rotation over, since the pixels are stored unrotated. It has to be
        // on the stream before the header is written.
        if (const uint8_t* matrix = av_stream_get_side_data(source.stream(), AV_PKT_DATA_DISPLAYMATRIX, &matrixSize)) {
            if (uint8_t* copy = av_stream_new_side_data(_stream, AV_PKT_DATA_DISPLAYMATRIX, matrixSize))
                std::memcpy(copy, matrix, matrixSize);
        }
        check(avio_open(&_format->pb, path.c_str(), AVIO_FLAG_WRITE));
        check(avformat_write_header(_format, nullptr));
        _packet = av_packet_alloc();
        if (!_packet) throw TranscodeError(ffmpegErrorText(AVERROR(ENOMEM)));
    }

    ~ProxyWriter() {
        av_packet_free(&_packet);
        avcodec_free_context(&_codec);
        // Closes the file when finish() was not reached; avio_closep clears the pointer, so it is
        // not closed twice.
        if (_format && _format->pb) avio_closep(&_format->pb);
        avformat_free_context(_format);
    }

    // frame null drains the encoder.
    void write(AVFrame* frame) {
        check(avcodec_send_frame(_codec, frame));
        for (;;) {
            const int received = avcodec_receive_packet(_codec, _packet);
            // EAGAIN means the encoder wants another frame, EOF that it is fully drained. Emptying
            // it after each frame keeps the next send from being refused.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
            check(received);
            av_packet_rescale_ts(_packet, _codec->time_base, _stream->time_base);
            _packet->stream_index = _stream->index;
            // Takes over the packet's data and leaves the packet blank, ready for the next round.
            check(av_interleaved_write_frame(_format, _packet));
        }
    }

    // The order matters: the encoder's delayed packets must be in the file before the trailer
    // indexes them. The close is checked too, because it flushes buffered bytes and can fail on a
    // full disk.
    void finish() {
        write(nullptr);
        check(av_write_trailer(_format));
        check(avio_closep(&_format->pb));
    }

    AVCodecContext* codec() const { return _codec; }

  private:
    AVFormatContext* _format = nullptr;
    AVStream* _stream = nullptr;
    AVCodecContext* _codec = nullptr;
    AVPacket* _packet = nullptr;
};

struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

ProxySize writeProxy(const std::string& source, const std::string& path, int64_t maxEdge) {
    std::unique_ptr<VideoStreamDecoder> decoder;
    try {
        decoder = std::make_unique<VideoStreamDecoder>(source);
    } catch (const NoVideoTrackError&) {
        throw TranscodeError("No video track");
    } catch (const VideoReaderError& error) {
        throw TranscodeError(error.what());
    }
    const ProxySize size = proxySize(decoder->storedWidth(), decoder->storedHeight(), maxEdge);
    ProxyWriter writer(path, *decoder, size);

    std::unique_ptr<AVFrame, FrameDeleter> decoded(av_frame_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> scaled(av_frame_alloc());
    if (!decoded || !scaled) throw TranscodeError(ffmpegErrorText(AVERROR(ENOMEM)));
    scaled->format = AV_PIX_FMT_YUV420P;
    scaled->width = size.width;
    scaled->height = size.height;
    check(av_frame_get_buffer(scaled.get(), 0));
    SwsContext* scaler = nullptr;
    int64_t firstPts = AV_NOPTS_VALUE;
    int64_t lastPts = AV_NOPTS_VALUE;
    try {
        for (;;) {
            bool more = false;
            try {
                more = decoder->nextFrame(decoded.get());
            } catch (const VideoReaderError& error) {
                throw TranscodeError(error.what());
            }
            if (!more) break;
            // Returns the same scaler while the input size and format stay the same, and builds a
            // new one when they change in mid-stream.
            scaler = sws_getCachedContext(scaler, decoded->width, decoded->height,
                                          static_cast<AVPixelFormat>(decoded->format), size.width, size.height,
                                          AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
            if (!scaler) throw TranscodeError("Could not start");
            // The encoder may still hold the previous picture's buffer for its lookahead. This
            // gives the frame a fresh buffer in that case, so that scaling does not overwrite a
            // picture not yet encoded.
            check(av_frame_make_writable(scaled.get()));
            sws_scale(scaler, decoded->data, decoded->linesize, 0, decoded->height, scaled->data, scaled->linesize);
            int64_t pts =
                decoded->best_effort_timestamp != AV_NOPTS_VALUE ? decoded->best_effort_timestamp : decoded->pts;
            if (pts == AV_NOPTS_VALUE) pts = lastPts == AV_NOPTS_VALUE ? 0 : lastPts + 1;
            // The proxy's timeline starts at the first frame's time.
            if (firstPts == AV_NOPTS_VALUE) firstPts = pts;
            pts -= firstPts;
            // The encoder needs strictly rising times. A repeated or backward time moves to one
            // tick after the last: after 900, another 900 becomes 901.
            if (lastPts != AV_NOPTS_VALUE && pts <= lastPts) pts = lastPts + 1;
            lastPts = pts;
            scaled->pts = pts;
            writer.write(scaled.get());
            av_frame_unref(decoded.get());
        }
        writer.finish();
    } catch (...) {
        sws_freeContext(scaler);
        throw;
    }
    sws_freeContext(scaler);
    // Still unset means that no frame was decoded; the empty file is then removed by
    // transcodeProxy.
    if (lastPts == AV_NOPTS_VALUE) throw TranscodeError("Proxy not written");
    return size;
}

}  // namespace

// For 4096 × 2160 and a maxEdge of 1280 the scale is 0.3125, giving 1280 × 675 and, made even,
// 1280 × 676. A maxEdge of zero or less gives 2 × 2.
ProxySize proxySize(int storedWidth, int storedHeight, int64_t maxEdge) {
    const int longEdge = std::max(storedWidth, storedHeight);
    double scale = longEdge > 0 ? static_cast<double>(maxEdge) / longEdge : 1;
    if (scale > 1) scale = 1;
    if (scale < 0) scale = 0;
    return {evenSide(storedWidth * scale), evenSide(storedHeight * scale)};
}

ProxySize transcodeProxy(const std::string& source, const std::string& out, int64_t maxEdge) {
    // Removed first, so that a failure does not leave an older proxy at out.
    std::remove(out.c_str());
    // Written beside the target and renamed when complete, so a crash or a failure never
    // leaves a partial file that a later run would take for a finished proxy.
    const std::string partial = out + ".part-" + std::to_string(getpid());
    try {
        // The writer is destroyed, and its file closed, before this returns, so the rename moves a
        // finished file. It stays within one folder and so puts the whole file in place in one
        // step.
        const ProxySize size = writeProxy(source, partial, maxEdge);
        if (std::rename(partial.c_str(), out.c_str()) != 0) throw TranscodeError("Proxy not written");
        return size;
    } catch (...) {
        std::remove(partial.c_str());
        throw;
    }
}

}  // namespace vd
