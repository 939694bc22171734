/*
 * Cuts out the part of a frame that a device screen shows, and works out how small a source can be
 * decoded for that part. Both start from showcaseCoverCrop, so equal dimensions and aspect give
 * the same visible region. The cut runs on a serial queue; the decode size is plain arithmetic on
 * the caller's thread.
 */
#include "services/showcase/media/showcase_video_fit.h"

#include "framework/async/serial_queue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace vd {

QByteArray cropRgba(std::span<const uint8_t> rgba, int width, int height, const QRect& crop) {
    if (crop.x() < 0 || crop.y() < 0 || crop.width() < 0 || crop.height() < 0 ||
        static_cast<int64_t>(crop.x()) + crop.width() > width ||
        static_cast<int64_t>(crop.y()) + crop.height() > height) {
        throw std::invalid_argument("crop lies outside the frame");
    }
    const int64_t rowBytes = static_cast<int64_t>(crop.width()) * 4;
    QByteArray out(static_cast<qsizetype>(rowBytes * crop.height()), Qt::Uninitialized);
    for (int i = 0; i < crop.height(); ++i) {
        // In a frame 100 pixels wide, a crop at x 10, y 5 starts at byte (5 * 100 + 10) * 4 =
        // 2040.
        const int64_t from = ((static_cast<int64_t>(crop.y()) + i) * width + crop.x()) * 4;
        // Checked for each row, so a buffer that ends right after the crop's last pixel is enough.
        if (from + rowBytes > static_cast<int64_t>(rgba.size()))
            throw std::invalid_argument("frame bytes too short for the crop");
        std::memcpy(out.data() + i * rowBytes, rgba.data() + from, static_cast<size_t>(rowBytes));
    }
    return out;
}

Task<ShowcaseCoverPixels> showcaseVideoCover(std::shared_ptr<const EncodableBytes> rgba, int width, int height,
                                             double aspect) {
    static SerialQueue cropThread;
    Task<ShowcaseCoverPixels> cutting = cropThread.run([rgba = std::move(rgba), width, height, aspect] {
        const QRect crop = showcaseCoverCrop(width, height, aspect);
        return ShowcaseCoverPixels{crop.width(), crop.height(), cropRgba(*rgba, width, height, crop)};
    });
    co_return co_await cutting;
}

int64_t showcaseDecodeMaxEdge(int64_t maxEdge, int64_t maxPixels, int64_t sourceWidth, int64_t sourceHeight,
                              double aspect) {
    if (maxEdge <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return 0;
    if (sourceWidth > (1 << 20) || sourceHeight > (1 << 20)) return 0;
    const QRect crop = showcaseCoverCrop(static_cast<int>(sourceWidth), static_cast<int>(sourceHeight), aspect);
    const double longer = std::max(crop.width(), crop.height());
    double scale = longer > static_cast<double>(maxEdge) ? static_cast<double>(maxEdge) / longer : 1.0;
    if (maxPixels > 0) {
        const double pixels = static_cast<double>(sourceWidth) * static_cast<double>(sourceHeight);
        // Scaling both edges by s scales the pixel count by s squared, hence the root: 4000 x 3000
        // with maxPixels 3,000,000 gives sqrt(0.25) = 0.5, a longest edge of 2000.
        scale = std::min(scale, std::sqrt(static_cast<double>(maxPixels) / pixels));
    }
    if (scale >= 1) return 0;
    return static_cast<int64_t>(std::floor(static_cast<double>(std::max(sourceWidth, sourceHeight)) * scale));
}

}  // namespace vd
