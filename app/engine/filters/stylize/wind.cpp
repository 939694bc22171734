/*
 * Walks each row in the wind's direction and carries at most one streak, which tints the darker
 * pixels it passes. windBands scales the lengths and hashes the seed once; windRow then derives
 * the start and length of streaks from the row's original colours. Rows do not depend on each
 * other, so the halo is 0. Hashes use coordinates relative to the layer's origin, so the streaks
 * move with the layer.
 */
#include "engine/filters/stylize/wind.h"

#include "engine/filters/engine/lowbias32.h"
#include "engine/filters/engine/straight_color.h"
#include "engine/filters/stylize/stylize_common.h"

#include <vector>

namespace vd {

namespace {

// Shortest and longest streak in source units, indexed by WindMethod, so their order must follow
// the enum.
constexpr double kShortest[] = {6, 24, 8};
constexpr double kLongest[] = {24, 96, 32};
constexpr int kStartStep = 13;

struct WindSetup {
    bool fromRight;
    WindMethod method;
    int originX, originY;
    double shortest, longest;
    std::uint32_t seedHash;
};

struct Streak {
    int colour[3] = {0, 0, 0};
    int luma = 0;
    double remaining = 0;
    double full = 1;
};

// The share falls from 1 at the first covered pixel. With 10 of 20 pixels remaining, blast gives
// 0.5 and wind 0.425, while stagger keeps full strength to the end.
double fadeOf(const Streak& streak, WindMethod method) {
    if (method == WindMethod::stagger) return 1;
    const double share = streak.remaining / streak.full;
    return method == WindMethod::blast ? share : 0.85 * share;
}

void windRow(const WindSetup& s, const BandSlice& slice, int y, std::vector<int>& rgbl, QByteArray& out) {
    const int width = slice.width;
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = pixelAt(slice.bytes, slice, x, y);
        for (int c = 0; c < 3; ++c) rgbl[x * 4 + c] = toStraight(p[c], p[3]);
        rgbl[x * 4 + 3] = lumaOf(rgbl[x * 4], rgbl[x * 4 + 1], rgbl[x * 4 + 2]);
    }
    const auto fromOrigin = std::uint32_t(std::int64_t(y) - s.originY);
    // For stagger, alternate groups of four rows shift their random lengths by half the range. The
    // unsigned wrap keeps the groups regular above the origin too: rows -4 to -1 are shifted, 0 to
    // 3 are not.
    const double phase = s.method == WindMethod::stagger && (fromOrigin & 4u) ? 0.5 : 0;
    const std::uint32_t rowHash = lowbias32(s.seedHash ^ fromOrigin);
    const int step = s.fromRight ? -1 : 1;
    Streak streak;
    for (int x = s.fromRight ? width - 1 : 0; x >= 0 && x < width; x += step) {
        const int* px = &rgbl[x * 4];
        const int luma = px[3];
        int colour[3] = {px[0], px[1], px[2]};
        if (streak.remaining > 0) {
            const double f = fadeOf(streak, s.method);
            // Only pixels darker than the streak are tinted; brighter ones still use up its
            // length.
            if (luma < streak.luma)
                for (int c = 0; c < 3; ++c) colour[c] = int(std::lround(px[c] + (streak.colour[c] - px[c]) * f));
            streak.remaining -= 1;
        }
        const int next = x + step;
        // A streak starts where luma drops by at least kStartStep to the next pixel: 200 before
        // 187 starts one, 200 before 188 does not. A pixel more than one level darker than the
        // current streak cannot replace it. This runs after the tinting above, so a new streak
        // first shows on the next pixel.
        if (next >= 0 && next < width && luma - rgbl[next * 4 + 3] >= kStartStep && luma >= streak.luma - 1) {
            const double r = hashFraction(lowbias32(rowHash ^ std::uint32_t(std::int64_t(x) - s.originX)));
            // For stagger at scale 1, r = 0.7 with phase 0.5 wraps to 0.2, giving 0.2 * 24 + 8 =
            // 12.8, which covers 13 pixels.
            streak.full = streak.remaining = std::fmod(r + phase, 1.0) * (s.longest - s.shortest) + s.shortest;
            std::copy(px, px + 3, streak.colour);
            streak.luma = luma;
        } else if (streak.remaining <= 0) {
            // Forgetting the ended streak's luma lets a darker pixel start the next one.
            streak.luma = 0;
        }
        const std::uint8_t a = pixelAt(slice.bytes, slice, x, y)[3];
        std::uint8_t* o = outputAt(out, slice, x, y);
        for (int c = 0; c < 3; ++c) o[c] = toPremultiplied(std::uint32_t(std::clamp(colour[c], 0, 255)), a);
        o[3] = a;
    }
}

}  // namespace

BandFilter windBands(bool fromRight, WindMethod method, int originX, int originY, double scale, std::int64_t seed) {
    const int m = int(method);
    const WindSetup setup{fromRight, method, originX, originY, kShortest[m] * scale, kLongest[m] * scale,
                          lowbias32(std::uint32_t(seed))};
    return {0, [setup](const BandSlice& slice) {
                QByteArray out = bandBuffer(slice);
                if (bandIsEmpty(slice)) return out;
                std::vector<int> rgbl(std::size_t(slice.width) * 4);
                for (int y = slice.start; y < slice.end; ++y) windRow(setup, slice, y, rgbl, out);
                return out;
            }};
}

Task<QImage> wind(QImage image, bool fromRight, WindMethod method, int originX, int originY,
                  const FilterRunContext& context, double scale, std::int64_t seed) {
    return runBandFilter(std::move(image), context, windBands(fromRight, method, originX, originY, scale, seed));
}

}  // namespace vd
