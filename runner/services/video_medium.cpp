#include "runner/services/video_medium.h"

#include "runner/services/video_frame_reader.h"
#include "runner/services/video_stream_decoder.h"

#include "framework/io/outside_file.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <variant>

namespace vd {
namespace {

constexpr int kReadBufferBytes = 1 << 16;
// A video is read as a stream, so its length sets no cost of its own.
constexpr std::int64_t kAnyLength = std::numeric_limits<std::int64_t>::max();

[[noreturn]] void refuse(const std::string& why) {
    throw VideoReaderError("Video reader setup failed: " + why + ".");
}

int readPacket(void* opaque, uint8_t* buffer, int size) {
    const int fd = static_cast<const OutsideFile*>(opaque)->fd();
    for (;;) {
        const ssize_t got = ::read(fd, buffer, static_cast<size_t>(size));
        if (got > 0) return static_cast<int>(got);
        if (got == 0) return AVERROR_EOF;
        if (errno != EINTR) return AVERROR(errno);
    }
}

int64_t seekPacket(void* opaque, int64_t offset, int whence) {
    const auto* file = static_cast<const OutsideFile*>(opaque);
    if (whence & AVSEEK_SIZE) return file->size();
    const off_t at = ::lseek(file->fd(), static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

// What a demuxer would open beside the medium (a movie's external data references) is refused.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

void freeIo(AVIOContext* io) {
    if (!io) return;
    av_freep(&io->buffer);
    avio_context_free(&io);
}

}  // namespace

VideoMedium::VideoMedium(const std::string& path) {
    OutsideFileOpen opened = openOutsideFile(path, kAnyLength);
    if (const auto* refusal = std::get_if<OutsideFileRefusal>(&opened)) refuse(refusal->text);
    _file = std::make_unique<OutsideFile>(std::move(std::get<OutsideFile>(opened)));
    // Opened without blocking in case a FIFO took the file's place; a regular file's reads may wait.
    if (const int flags = ::fcntl(_file->fd(), F_GETFL); flags >= 0) ::fcntl(_file->fd(), F_SETFL, flags & ~O_NONBLOCK);

    auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferBytes));
    AVIOContext* io =
        buffer ? avio_alloc_context(buffer, kReadBufferBytes, 0, _file.get(), readPacket, nullptr, seekPacket)
               : nullptr;
    if (!io) av_free(buffer);
    _format = io ? avformat_alloc_context() : nullptr;
    if (!_format) {
        freeIo(io);
        throw VideoReaderError(ffmpegErrorText(AVERROR(ENOMEM)) + ".");
    }
    _format->pb = io;
    _format->io_open = refuseNestedOpen;
    // No name reaches the demuxer, so nothing can be resolved against it.
    const int code = avformat_open_input(&_format, nullptr, av_find_input_format("mov"), nullptr);
    if (code < 0) {
        freeIo(io);
        if (code == AVERROR_INVALIDDATA) refuse("not an MP4 or QuickTime movie");
        throw VideoReaderError(ffmpegErrorText(code) + ".");
    }
}

VideoMedium::~VideoMedium() {
    AVIOContext* io = _format->pb;
    avformat_close_input(&_format);
    freeIo(io);
}

}  // namespace vd
