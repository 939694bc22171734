// Streams rendered frames into the host's H.264 encoder: one session per export, one frame
// asked for, appended and acknowledged at a time, so only the current frame is ever held.
// A cancel or any failure after the session began ends it with cancel, which removes the
// partial file.
#pragma once

#include "framework/async/task.h"
#include "services/video/native_video_encoder.h"
#include "services/video/video_export_cancel_token.h"

#include <QByteArray>
#include <QImage>

#include <functional>
#include <optional>
#include <string>

namespace vd {

struct VideoExportRequest {
    VideoExportCancelTokenPtr cancelToken;
    int fps = 30;
    int frameCount = 0;
    int width = 0;
    int height = 0;
    std::function<void()> onFinishing;                    // may be empty
    std::function<void(int done, int total)> onProgress;  // may be empty
    std::string outputPath;
    // RGBA of frame i, rows top first, exactly width × height × 4 bytes of the even size.
    std::function<Task<QByteArray>(int index)> frame;
};

// A side of 2 or less becomes 2; an odd side loses one pixel.
int evenVideoSide(int side);

class VideoExportService {
  public:
    explicit VideoExportService(NativeVideoEncoder& encoder) : _encoder(encoder) {}

    // The written file's path, or none when the token was cancelled. Throws std::logic_error
    // for a frame of the wrong size, and what the frame function or the encoder throws.
    Task<std::optional<std::string>> exportMp4Rgba(VideoExportRequest request);

    // A copy of the pixels as an image (RGBA, straight alpha).
    static QImage imageFromRgba(const QByteArray& rgba, int width, int height);

  private:
    Task<std::optional<std::string>> encode(VideoExportRequest request);
    Task<std::optional<std::string>> appendAll(const VideoExportRequest& request);

    NativeVideoEncoder& _encoder;
};

}  // namespace vd
