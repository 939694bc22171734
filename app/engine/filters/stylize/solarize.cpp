/*
 * Folds the upper half of the tone range back down, one pixel at a time, with a halo of 0 because
 * no pixel depends on another.
 */
#include "engine/filters/stylize/solarize.h"

#include "engine/filters/engine/straight_color.h"
#include "engine/filters/stylize/stylize_common.h"

namespace vd {

QByteArray solarizeBand(const BandSlice& slice) {
    QByteArray out = bandBuffer(slice);
    if (bandIsEmpty(slice)) return out;
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < slice.width; ++x) {
            const std::uint8_t* p = pixelAt(slice.bytes, slice, x, y);
            std::uint8_t* o = outputAt(out, slice, x, y);
            const std::uint8_t a = p[3];
            // The fold works on straight colour, so each channel is unpremultiplied first and
            // premultiplied again with the same alpha. A straight 200 becomes 55, and 128 becomes
            // 127.
            for (int c = 0; c < 3; ++c) {
                const int v = toStraight(p[c], a);
                o[c] = toPremultiplied(std::uint32_t(v < 128 ? v : 255 - v), a);
            }
            o[3] = a;
        }
    return out;
}

BandFilter solarizeBands() { return {0, solarizeBand}; }

Task<QImage> solarize(QImage image, const FilterRunContext& context) {
    return runBandFilter(std::move(image), context, solarizeBands());
}

}  // namespace vd
