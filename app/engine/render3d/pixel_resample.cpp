/*
 * Shrinks a picture by weighting each source pixel with the area of it that a target pixel covers,
 * and finds where the visible part of a picture ends at the bottom. Neither function keeps state.
 * Both read tightly packed rows of four bytes a pixel with alpha last, so the output of the first
 * can go straight into the second, and the sizes passed must match the buffer.
 */
#include "engine/render3d/pixel_resample.h"

#include <algorithm>
#include <cmath>

namespace vd {

std::vector<uint8_t> downsampleRgba(std::vector<uint8_t> rgba, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    if (srcWidth == dstWidth && srcHeight == dstHeight) return rgba;
    std::vector<uint8_t> out(static_cast<size_t>(dstWidth) * dstHeight * 4, 0);
    const double sx = static_cast<double>(srcWidth) / dstWidth;
    const double sy = static_cast<double>(srcHeight) / dstHeight;
    for (int i = 0; i < dstHeight; ++i) {
        const double y0 = i * sy, y1 = (i + 1) * sy;
        // Rows partly covered count too, hence floor and ceil; the min keeps a rounding error in
        // y1 from reaching a row past the end.
        const int k0 = static_cast<int>(std::floor(y0)), k1 = std::min(static_cast<int>(std::ceil(y1)), srcHeight);
        for (int j = 0; j < dstWidth; ++j) {
            const double x0 = j * sx, x1 = (j + 1) * sx;
            const int l0 = static_cast<int>(std::floor(x0)), l1 = std::min(static_cast<int>(std::ceil(x1)), srcWidth);
            double sum[4] = {0, 0, 0, 0};
            double weights = 0;
            for (int k = k0; k < k1; ++k) {
                const double wy = std::min(k + 1.0, y1) - std::max(static_cast<double>(k), y0);
                const uint8_t* row = rgba.data() + static_cast<size_t>(k) * srcWidth * 4;
                for (int l = l0; l < l1; ++l) {
                    // The overlap in x times the overlap in y. From 3 columns to 2, sx is 1.5:
                    // target 0 takes column 0 with weight 1 and column 1 with 0.5, target 1 takes
                    // column 1 with 0.5 and column 2 with 1.
                    const double w = (std::min(l + 1.0, x1) - std::max(static_cast<double>(l), x0)) * wy;
                    for (int c = 0; c < 4; ++c) sum[c] += w * row[l * 4 + c];
                    weights += w;
                }
            }
            if (weights <= 0) continue;
            uint8_t* o = out.data() + (static_cast<size_t>(i) * dstWidth + j) * 4;
            for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>(std::clamp(std::round(sum[c] / weights), 0.0, 255.0));
        }
    }
    return out;
}

std::optional<std::array<int, 3>> scanSilhouette(const uint8_t* rgba, int width, int height) {
    auto rowHolds = [&](int row) {
        const uint8_t* p = rgba + static_cast<size_t>(row) * width * 4;
        for (int x = 0; x < width; ++x)
            if (p[x * 4 + 3] > 8) return true;
        return false;
    };
    int bottom = height - 1;
    while (bottom >= 0 && !rowHolds(bottom)) --bottom;
    if (bottom < 0) return std::nullopt;
    // The feet of a model need not share one row, so the columns are gathered over a band: for a
    // height of 400 that is 16 rows above the bottom one.
    const int band = static_cast<int>(std::round(height * 0.04));
    // These start values never come out, because the bottom row is in the band and holds at least
    // one pixel that counts.
    int left = width, right = -1;
    for (int row = std::max(bottom - band, 0); row <= bottom; ++row) {
        const uint8_t* p = rgba + static_cast<size_t>(row) * width * 4;
        for (int x = 0; x < width; ++x)
            if (p[x * 4 + 3] > 8) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    return std::array<int, 3>{bottom, left, right};
}

}  // namespace vd
