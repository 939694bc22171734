/*
 * Convolves an image band by band: the coroutine wraps the per-band function in a lambda and
 * passes it to the band runner with a reach of two rows, as far as the kernel looks up or down. A
 * band first turns its held rows to straight colour, then sums from that copy and premultiplies by
 * the pixel's own alpha. Results go to a separate buffer, so none feeds a later sum.
 */
#include "engine/filters/other/custom_kernel.h"

#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/engine/straight_color.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vd {

QByteArray customKernelBand(const BandSlice& slice, const CustomKernel& kernel, int scale, int offset) {
    const int width = slice.width;
    QByteArray out(qsizetype(slice.end - slice.start) * width * 4, '\0');
    if (width == 0) return out;
    const auto* held = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    // Converted once for the whole slice, since a pixel can enter up to 25 sums.
    std::vector<std::uint8_t> straightRows(std::size_t(slice.bytes.size()));
    for (qsizetype i = 0; i < slice.bytes.size(); i += 4) {
        const std::uint8_t a = held[i + 3];
        for (int c = 0; c < 3; ++c) straightRows[i + c] = toStraight(held[i + c], a);
        straightRows[i + 3] = a;
    }
    const double divisor = scale == 0 ? 1.0 : double(scale);
    auto* to = reinterpret_cast<std::uint8_t*>(out.data());
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t a = held[(slice.rowStart(y) + x) * 4 + 3];
            std::uint8_t* pixel = to + ((qsizetype(y - slice.start) * width) + x) * 4;
            // out starts zeroed, so skipping leaves all four bytes 0.
            if (a == 0) continue;
            for (int c = 0; c < 3; ++c) {
                // A 32-bit weight times 255 can exceed 32 bits.
                std::int64_t sum = 0;
                for (int k = 0; k < 5; ++k) {
                    const qsizetype row = slice.rowStart(y + k - 2);
                    for (int l = 0; l < 5; ++l) {
                        // Row by row: kernel[12] weighs the pixel itself.
                        const std::int32_t weight = kernel[k * 5 + l];
                        if (weight == 0) continue;
                        const int tx = std::clamp(x + l - 2, 0, width - 1);
                        sum += std::int64_t(weight) * straightRows[(row + tx) * 4 + c];
                    }
                }
                // Sum 5, scale 2, offset 0 gives 2.5, stored as 3; sum 1000, scale 4, offset 10
                // gives 260, stored as 255.
                const double v = double(sum) / divisor + offset;
                const std::uint8_t value = v <= 0 ? 0 : v >= 255 ? 255 : std::uint8_t(std::lround(v));
                pixel[c] = toPremultiplied(value, a);
            }
            pixel[3] = a;
        }
    return out;
}

Task<QImage> customKernel(QImage image, CustomKernel kernel, int offset, const FilterRunContext& context, int scale) {
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandKernel band = [kernel, scale, offset](const BandSlice& slice) {
        return customKernelBand(slice, kernel, scale, offset);
    };
    co_return co_await runPixelateBands(std::move(image), 2, context, std::move(band));
}

}  // namespace vd
