/*
 * Averages, for each pixel, the four pixels d columns and d rows away along the diagonals. The
 * halo equals d because that is the furthest row a pixel reads, and an offset of 0 gives back the
 * input.
 */
#include "engine/filters/pixelate/fragment.h"

#include "engine/filters/stylize/stylize_common.h"

namespace vd {

BandFilter fragmentBands(int offset) {
    const int d = std::clamp(offset, 0, 1000000);
    return {d, [d](const BandSlice& slice) {
                QByteArray out = bandBuffer(slice);
                if (bandIsEmpty(slice)) return out;
                for (int y = slice.start; y < slice.end; ++y)
                    for (int x = 0; x < slice.width; ++x) {
                        const std::uint8_t* p[4] = {pixelAt(slice.bytes, slice, x - d, y - d),
                                                    pixelAt(slice.bytes, slice, x + d, y - d),
                                                    pixelAt(slice.bytes, slice, x - d, y + d),
                                                    pixelAt(slice.bytes, slice, x + d, y + d)};
                        std::uint8_t* o = outputAt(out, slice, x, y);
                        // Adding 2 before the shift rounds to nearest with halves going up: 10,
                        // 10, 11 and 11 sum to 42 and give 11, where a plain shift would give 10.
                        for (int c = 0; c < 4; ++c) o[c] = std::uint8_t((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) >> 2);
                    }
                return out;
            }};
}

Task<QImage> fragment(QImage image, int offset, const FilterRunContext& context) {
    return runBandFilter(std::move(image), context, fragmentBands(offset));
}

}  // namespace vd
