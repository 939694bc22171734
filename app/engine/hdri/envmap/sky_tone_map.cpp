/*
 * Makes a viewable JPEG from a high-range picture: picks an exposure from the median brightness,
 * box-averages down to at most 2048 columns, then compresses each channel into 8 bits. Averaging
 * happens on linear values, before the curve, so small bright lights keep their weight.
 */
#include "engine/hdri/envmap/sky_tone_map.h"

#include "core/graphics/srgb_transfer.h"
#include "engine/hdri/envmap/jpeg_rgb_writer.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace hdri_detail {

double medianLuminance(const EquirectHdr& hdr) {
    // Aims at roughly 20000 samples whatever the size: 4096 x 2048 gives a step of 20 and 205 x
    // 103 samples.
    const int64_t step =
        std::max<int64_t>(1, std::llround(std::sqrt(static_cast<double>(hdr.width) * hdr.height / 20000.0)));
    std::vector<double> values;
    for (int64_t r = 0; r < hdr.height; r += step) {
        for (int64_t c = 0; c < hdr.width; c += step) {
            const float* p = hdr.pixel(static_cast<int>(c), static_cast<int>(r));
            values.push_back(0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]);
        }
    }
    if (values.empty()) return 1.0;
    std::sort(values.begin(), values.end());
    const double median = values[values.size() / 2];
    // The fallback of 1 keeps the caller's division finite for a black or nearly black picture.
    return median > 1e-6 ? median : 1.0;
}

uint8_t encodeToneMapped(double value) {
    // The curve value / (1 + value) brings any finite brightness below 1: 1 maps to 0.5, 9 to 0.9.
    // Negative and NaN input become 0.
    const double x = linearToSrgb(value > 0 ? value / (1 + value) : 0.0);
    return static_cast<uint8_t>(std::clamp(std::round(255 * x), 0.0, 255.0));
}

}  // namespace hdri_detail

std::vector<uint8_t> tonemapToJpg(const EquirectHdr& hdr) {
    const int64_t w = hdr.width;
    const int64_t h = hdr.height;
    // Shrinks only: 8192 x 4096 becomes 2048 x 1024, and narrower pictures keep their size.
    const double s = w <= 2048 ? 1.0 : 2048.0 / w;
    const int64_t outW = std::max<int64_t>(1, std::llround(w * s));
    const int64_t outH = std::max<int64_t>(1, std::llround(h * s));
    // Places the median at 0.18, so a few extremely bright texels such as the sun do not darken
    // the rest, as they would with a mean.
    const double exposure = 0.18 / hdri_detail::medianLuminance(hdr);
    std::vector<uint8_t> rgb(static_cast<size_t>(outW * outH * 3));
    for (int64_t i = 0; i < outH; ++i) {
        const int64_t r0 = i * h / outH;
        const int64_t r1 = std::max((i + 1) * h / outH, r0 + 1);
        for (int64_t j = 0; j < outW; ++j) {
            const int64_t c0 = j * w / outW;
            const int64_t c1 = std::max((j + 1) * w / outW, c0 + 1);
            double sum[3] = {0, 0, 0};
            int64_t count = 0;
            for (int64_t r = r0; r < r1 && r < h; ++r) {
                for (int64_t c = c0; c < c1 && c < w; ++c) {
                    const float* p = hdr.pixel(static_cast<int>(c), static_cast<int>(r));
                    for (int ch = 0; ch < 3; ++ch) sum[ch] += p[ch];
                    ++count;
                }
            }
            uint8_t* out = rgb.data() + (static_cast<size_t>(i) * outW + j) * 3;
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = hdri_detail::encodeToneMapped(count > 0 ? sum[ch] / count * exposure : 0.0);
        }
    }
    return encodeJpegRgb(rgb, static_cast<int>(outW), static_cast<int>(outH), 88);
}

}  // namespace vd
