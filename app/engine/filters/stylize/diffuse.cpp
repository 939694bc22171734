/*
 * Every output pixel gets a hash built from the seed, its row and its column, and that hash
 * decides which neighbour chosen() looks at. The one-sided modes then compare that neighbour with
 * the centre, while the anisotropic mode first narrows the eight to the most similar. The kernel
 * keeps no state between pixels, so where the bands are cut does not change a pixel's hash.
 */
#include "engine/filters/stylize/diffuse.h"

#include "engine/filters/engine/lowbias32.h"
#include "engine/filters/engine/straight_color.h"
#include "engine/filters/stylize/stylize_common.h"

#include <cstring>

namespace vd {

namespace {

// The row above from left to right, then left and right, then the row below.
constexpr int kSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
// Neighbours within this many levels of the closest one count as on the pixel's side.
constexpr int kAnisotropicSlack = 8;

int lumaAt(const std::uint8_t* p) { return lumaOf(toStraight(p[0], p[3]), toStraight(p[1], p[3]), toStraight(p[2], p[3])); }

const std::uint8_t* chosen(const BandSlice& slice, DiffuseMode mode, int x, int y, std::uint32_t h) {
    const auto neighbour = [&](int i) { return pixelAt(slice.bytes, slice, x + kSteps[i][0], y + kSteps[i][1]); };
    const std::uint8_t* centre = pixelAt(slice.bytes, slice, x, y);
    switch (mode) {
    case DiffuseMode::normal: return neighbour(int(h & 7));
    case DiffuseMode::darkenOnly: {
        const std::uint8_t* n = neighbour(int(h & 7));
        // The comparison is strict: at equal luma the centre stays.
        return lumaAt(n) < lumaAt(centre) ? n : centre;
    }
    case DiffuseMode::lightenOnly: {
        const std::uint8_t* n = neighbour(int(h & 7));
        return lumaAt(n) > lumaAt(centre) ? n : centre;
    }
    case DiffuseMode::anisotropic: break;
    }
    const int own = lumaAt(centre);
    int differences[8];
    for (int i = 0; i < 8; ++i) differences[i] = std::abs(lumaAt(neighbour(i)) - own);
    // Differences 3, 20, 11, 12, 40, 5, 30, 9 have the smallest 3, so entries 0, 2, 5 and 7
    // qualify (up to 11). The smallest itself qualifies, which keeps count at 1 or more and the
    // modulo below defined.
    const int smallest = *std::min_element(std::begin(differences), std::end(differences));
    int candidates[8], count = 0;
    for (int i = 0; i < 8; ++i)
        if (differences[i] <= smallest + kAnisotropicSlack) candidates[count++] = i;
    return neighbour(candidates[(h >> 3) % std::uint32_t(count)]);
}

}  // namespace

BandFilter diffuseBands(DiffuseMode mode, int originX, int originY, std::int64_t seed) {
    const std::uint32_t seedHash = lowbias32(std::uint32_t(seed));
    // One halo row is enough, as kSteps reaches one pixel up or down.
    return {1, [=](const BandSlice& slice) {
                QByteArray out = bandBuffer(slice);
                if (bandIsEmpty(slice)) return out;
                for (int y = slice.start; y < slice.end; ++y) {
                    // Counted from the layer's origin, so the pattern travels with the layer;
                    // negative offsets wrap to large unsigned values.
                    const std::uint32_t rowHash = lowbias32(seedHash ^ std::uint32_t(std::int64_t(y) - originY));
                    for (int x = 0; x < slice.width; ++x) {
                        const std::uint32_t h = lowbias32(rowHash ^ std::uint32_t(std::int64_t(x) - originX));
                        // Copies all four bytes, so colour and alpha stay together.
                        std::memcpy(outputAt(out, slice, x, y), chosen(slice, mode, x, y, h), 4);
                    }
                }
                return out;
            }};
}

Task<QImage> diffuse(QImage image, DiffuseMode mode, int originX, int originY, const FilterRunContext& context,
                     std::int64_t seed) {
    return runBandFilter(std::move(image), context, diffuseBands(mode, originX, originY, seed));
}

}  // namespace vd
