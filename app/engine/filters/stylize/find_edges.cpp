/*
 * Applies the two 3 x 3 Sobel kernels to straight colour and premultiplies the result with the
 * centre pixel's alpha, which passes through unchanged. Each channel is handled separately, so an
 * edge in only one channel comes out coloured.
 */
#include "engine/filters/stylize/find_edges.h"

#include "engine/filters/engine/straight_color.h"
#include "engine/filters/stylize/stylize_common.h"

namespace vd {

QByteArray findEdgesBand(const BandSlice& slice) {
    QByteArray out = bandBuffer(slice);
    if (bandIsEmpty(slice)) return out;
    const QByteArray straight = straightRows(slice);
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < slice.width; ++x) {
            const std::uint8_t* n[3][3];
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) n[dy + 1][dx + 1] = pixelAt(straight, slice, x + dx, y + dy);
            const std::uint8_t a = n[1][1][3];
            std::uint8_t* o = outputAt(out, slice, x, y);
            for (int c = 0; c < 3; ++c) {
                const double gx = (n[0][2][c] + 2 * n[1][2][c] + n[2][2][c]) - (n[0][0][c] + 2 * n[1][0][c] + n[2][0][c]);
                const double gy = (n[2][0][c] + 2 * n[2][1][c] + n[2][2][c]) - (n[0][0][c] + 2 * n[0][1][c] + n[0][2][c]);
                // A vertical step of 40 levels gives gx = 160 and the result 255 - 80 = 175; a
                // step of 255 falls below zero and clamps to 0.
                o[c] = toPremultiplied(clampRound(255 - std::sqrt(gx * gx + gy * gy) * 0.5), a);
            }
            o[3] = a;
        }
    return out;
}

// The 3 x 3 window needs one row above and below.
BandFilter findEdgesBands() { return {1, findEdgesBand}; }

Task<QImage> findEdges(QImage image, const FilterRunContext& context) {
    return runBandFilter(std::move(image), context, findEdgesBands());
}

}  // namespace vd
