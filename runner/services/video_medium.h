// A video file opened for demuxing so that it reads nothing but itself: a regular file opened
// without blocking (never a FIFO, a device or a kernel file), read through our own I/O callbacks
// so no protocol is involved, by the QuickTime/MP4 demuxer alone (the containers the pickers
// offer: mp4, mov, m4v), which may open nothing further. A playlist or manifest named like a movie
// is refused instead of followed to the files it lists.
#pragma once

#include <memory>
#include <string>

struct AVFormatContext;

namespace vd {

class OutsideFile;

class VideoMedium {
  public:
    // Throws VideoReaderError naming the refusal, or the demuxer's own text.
    explicit VideoMedium(const std::string& path);
    ~VideoMedium();
    VideoMedium(const VideoMedium&) = delete;
    VideoMedium& operator=(const VideoMedium&) = delete;

    // Opened, its streams not yet probed.
    AVFormatContext* format() const { return _format; }

  private:
    std::unique_ptr<OutsideFile> _file;
    AVFormatContext* _format = nullptr;
};

}  // namespace vd
