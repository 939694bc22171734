/*
 * Encodes RGBA frames to H.264 with FFmpeg and muxes them into an MP4 under a temporary name. The
 * constructor reserves that file, opens the encoder and writes the header; append() converts a
 * picture and encodes it; finish() drains the encoder, writes the trailer and renames the file.
 * Impl owns every FFmpeg object and the file, so a throw at any step is cleaned up by its
 * destructor.
 */
#include "runner/services/video_encoder_session.h"

#include "runner/services/partial_export.h"
#include "runner/services/video_stream_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

namespace vd {

// For 1920 by 1080 at 30 fps this gives 2,073,600 × 0.15 × 30 = 9,331,200. For 320 by 240 at 15
// fps the product is 172,800, so the floor of 1,000,000 applies.
int64_t videoEncoderBitRate(int64_t width, int64_t height, int64_t fps) {
    const auto rate = static_cast<int64_t>(static_cast<double>(width * height) * 0.15 * static_cast<double>(fps));
    return rate < 1'000'001 ? 1'000'000 : rate;
}

namespace {

// Only negative codes are failures in FFmpeg; some calls, such as avformat_write_header, return
// positive values on success.
void check(int code, const char* what) {
    if (code < 0) throw VideoEncodeError(std::string(what) + ": " + ffmpegErrorText(code));
}

// A plain carrier without a destructor: whoever receives it must close fd.
struct PartialFile {
    std::string path;
    // Holds the file's lock while the session lives.
    int fd = -1;
};

// A fresh, empty file beside path whose name no other writer uses, claimed as a partial export.
// It is made with the mode of any other document the application writes (0644 less the umask),
// which the rename keeps; a temporary file's private mode would leave the finished video
// unreadable to other users.
PartialFile reservePartialFile(const std::string& path) {
    const QFileInfo target(QString::fromStdString(path));
    // The partial file sits in the target's own folder so that the final rename stays on one file
    // system. For clip.mp4 the name is .clip.mp4. followed by 16 hex digits and .part.
    const std::string prefix = target.absoluteDir().filePath("." + target.fileName() + ".").toStdString();
    std::random_device seed;
    std::mt19937_64 random(seed());
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%016llx.part", static_cast<unsigned long long>(random()));
        const std::string partial = prefix + suffix;
        // O_EXCL makes creation fail if the name exists, so another writer's file is never opened
        // or truncated.
        const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            claimPartialExport(fd);
            return {partial, fd};
        }
        error = errno;
        // Only a name collision is worth another random suffix; an error such as a missing folder
        // would repeat each time.
        if (error != EEXIST) break;
    }
    throw VideoEncodeError("Cannot write beside " + path + ": " + std::strerror(error));
}

}  // namespace

// Because _impl is fully built before the session constructor's body runs, this destructor also
// runs when that body throws, where the session's own destructor would not.
struct VideoEncoderSession::Impl {
    std::string path;
    std::string partial;
    int partialFd = -1;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scale = nullptr;
    bool completed = false;

    // Any member may still be null here, after a setup that stopped halfway. The output is closed
    // separately because avformat_free_context does not do it, and the partial is removed before
    // its descriptor, and with it the lock, is let go.
    ~Impl() {
        sws_freeContext(scale);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format && format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
        if (!completed && !partial.empty()) std::remove(partial.c_str());
        if (partialFd >= 0) ::close(partialFd);
    }

    // Sends frame (null drains) and writes every packet the encoder has ready.
    void encode(AVFrame* input) {
        check(avcodec_send_frame(codec, input), "Encoding failed");
        for (;;) {
            const int received = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants more input before it gives another packet; EOF means
            // a drain is complete. Both end the loop normally.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
            check(received, "Encoding failed");
            // The encoder counts in frame periods, but the muxer may have picked a finer unit when
            // the header was written. With 1/30 and 1/15360, a timestamp of 3 becomes 1536.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int written = av_interleaved_write_frame(format, packet);
            av_packet_unref(packet);
            check(written, "Writing failed");
        }
    }
};

VideoEncoderSession::VideoEncoderSession(const std::string& path, int width, int height, int fps)
    : _impl(std::make_unique<Impl>()), _width(width), _height(height) {
    Impl& s = *_impl;
    s.path = path;
    PartialFile partial = reservePartialFile(path);
    s.partial = std::move(partial.path);
    s.partialFd = partial.fd;
    // The container is named outright because FFmpeg could not guess it from a name ending in
    // .part.
    check(avformat_alloc_output_context2(&s.format, nullptr, "mp4", s.partial.c_str()), "No MP4 writer");
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) throw VideoEncodeError("No H.264 encoder");
    s.stream = avformat_new_stream(s.format, nullptr);
    s.codec = avcodec_alloc_context3(codec);
    if (!s.stream || !s.codec) throw VideoEncodeError("Out of memory");
    AVCodecContext& c = *s.codec;
    c.width = width;
    c.height = height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame period, which lets append() use the frame index directly as the
    // timestamp.
    c.time_base = AVRational{1, fps};
    c.framerate = AVRational{fps, 1};
    c.bit_rate = videoEncoderBitRate(width, height, fps);
    c.profile = FF_PROFILE_H264_HIGH;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
    c.colorspace = AVCOL_SPC_BT709;
    c.color_range = AVCOL_RANGE_MPEG;
    // MP4 keeps the H.264 parameter sets in its header rather than in the stream. The flag must be
    // set before the encoder opens, so that they exist when the parameters are copied to the
    // stream below.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(c.priv_data, "profile", "high", 0);
    check(avcodec_open2(s.codec, codec, nullptr), "Video encoder setup failed");
    check(avcodec_parameters_from_context(s.stream->codecpar, s.codec), "Video encoder setup failed");
    s.stream->time_base = c.time_base;
    s.stream->avg_frame_rate = c.framerate;
    s.stream->r_frame_rate = c.framerate;
    check(avio_open(&s.format->pb, s.partial.c_str(), AVIO_FLAG_WRITE), "Cannot open the output");
    check(avformat_write_header(s.format, nullptr), "Cannot write the output");

    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!s.frame || !s.packet) throw VideoEncodeError("Out of memory");
    s.frame->format = AV_PIX_FMT_YUV420P;
    s.frame->width = width;
    s.frame->height = height;
    s.frame->color_primaries = AVCOL_PRI_BT709;
    s.frame->color_trc = AVCOL_TRC_BT709;
    s.frame->colorspace = AVCOL_SPC_BT709;
    s.frame->color_range = AVCOL_RANGE_MPEG;
    // The buffer is sized from the format, width and height, so those must be set first.
    check(av_frame_get_buffer(s.frame, 0), "Out of memory");
    s.scale = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                             nullptr, nullptr);
    if (!s.scale) throw VideoEncodeError("No pixel converter");
    // RGB to BT.709 studio-range YUV, as the stream is tagged.
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // The 1 marks full-range input and the 0 limited-range output; 1 << 16 is 1.0 in fixed point,
    // leaving contrast and saturation unchanged. Without this call swscale would use its default
    // matrix and the colours would not match the tags.
    sws_setColorspaceDetails(s.scale, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
}

VideoEncoderSession::~VideoEncoderSession() = default;

void VideoEncoderSession::append(const uint8_t* rgba, int64_t frameIndex) {
    Impl& s = *_impl;
    // The encoder may still hold a reference to the picture sent last time. This gives the frame a
    // fresh buffer in that case, so the conversion below cannot overwrite a picture waiting to be
    // encoded.
    check(av_frame_make_writable(s.frame), "Out of memory");
    const uint8_t* const source[1] = {rgba};
    const int stride[1] = {_width * 4};
    sws_scale(s.scale, source, stride, 0, _height, s.frame->data, s.frame->linesize);
    // At 30 fps, index 45 is shown at 1.5 seconds.
    s.frame->pts = frameIndex;
    s.encode(s.frame);
}

std::string VideoEncoderSession::finish() {
    Impl& s = *_impl;
    // The encoder holds frames back to look ahead, so its last packets come out only now and must
    // precede the trailer.
    s.encode(nullptr);
    check(av_write_trailer(s.format), "Video finalize failed");
    // Closing flushes buffered bytes, so a late write error shows up here, before the target is
    // touched. It also nulls pb, which keeps the destructor from closing it again.
    check(avio_closep(&s.format->pb), "Video finalize failed");
    // A kill between these two leaves an unmarked partial, which no sweep removes; the other order
    // would leave a marked video.
    unmarkPartialExport(s.partialFd);
    if (std::rename(s.partial.c_str(), s.path.c_str()) != 0) throw VideoEncodeError("Video finalize failed.");
    // Set only after the rename succeeds; any earlier throw leaves it false and the destructor
    // deletes the partial file.
    s.completed = true;
    return s.path;
}

}  // namespace vd
