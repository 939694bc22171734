/*
 * Paints white and sets a channel to 0 where it lies on the chosen side of the level while a
 * direct neighbour does not. The test runs on straight colour, so a change in alpha alone draws no
 * line.
 */
#include "engine/filters/stylize/trace_contour.h"

#include "engine/filters/stylize/stylize_common.h"

namespace vd {

namespace {

QByteArray traceContourBand(const BandSlice& slice, int level, bool upper) {
    QByteArray out = bandBuffer(slice);
    if (bandIsEmpty(slice)) return out;
    const QByteArray straight = straightRows(slice);
    // A channel equal to the level is outside in both modes. With level 100 and upper false, a 90
    // beside a 120 is an edge and the 120 is not, so the line is drawn on one side only.
    const auto inside = [&](const std::uint8_t* p, int c) { return upper ? p[c] > level : p[c] < level; };
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < slice.width; ++x) {
            const std::uint8_t* centre = pixelAt(straight, slice, x, y);
            // Coordinates are clamped, so at the image border the missing neighbour is the pixel
            // itself and no frame is drawn.
            const std::uint8_t* around[4] = {pixelAt(straight, slice, x, y - 1), pixelAt(straight, slice, x, y + 1),
                                             pixelAt(straight, slice, x - 1, y), pixelAt(straight, slice, x + 1, y)};
            std::uint8_t* o = outputAt(out, slice, x, y);
            const std::uint8_t a = centre[3];
            for (int c = 0; c < 3; ++c) {
                const bool edge = inside(centre, c) && std::any_of(std::begin(around), std::end(around),
                                                                   [&](const std::uint8_t* p) { return !inside(p, c); });
                // In premultiplied form white equals the alpha, not 255.
                o[c] = edge ? 0 : a;
            }
            o[3] = a;
        }
    return out;
}

}  // namespace

BandFilter traceContourBands(int level, bool upper) {
    // The halo of 1 supplies the rows above and below the band that the neighbour test reads.
    return {1, [level, upper](const BandSlice& slice) { return traceContourBand(slice, level, upper); }};
}

Task<QImage> traceContour(QImage image, int level, const FilterRunContext& context, bool upper) {
    return runBandFilter(std::move(image), context, traceContourBands(level, upper));
}

}  // namespace vd
