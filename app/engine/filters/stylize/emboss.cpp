/*
 * Works on straight colours: each output channel is the sample ahead minus the sample behind,
 * scaled by the amount and centred on 128, then premultiplied again with the pixel's own alpha.
 * embossBands turns angle and height into one half-step (dx, dy) that all bands share. The halo is
 * computed from the same height, so the two must change together.
 */
#include "engine/filters/stylize/emboss.h"

#include "engine/filters/engine/straight_color.h"
#include "engine/filters/stylize/stylize_common.h"

#include <array>
#include <numbers>

namespace vd {

namespace {

// The straight colour at (sx, sy), bilinear between clamped neighbours, fractions taken before
// clamping.
std::array<double, 3> sample(const QByteArray& straight, const BandSlice& slice, double sx, double sy) {
    // For sx = -0.25 the floor is -1 and the fraction 0.75, so three quarters of the weight fall
    // on column 0.
    const double fx = std::floor(sx), fy = std::floor(sy);
    const int x0 = int(fx), y0 = int(fy);
    const double tx = sx - fx, ty = sy - fy;
    const std::uint8_t* p00 = pixelAt(straight, slice, x0, y0);
    const std::uint8_t* p10 = pixelAt(straight, slice, x0 + 1, y0);
    const std::uint8_t* p01 = pixelAt(straight, slice, x0, y0 + 1);
    const std::uint8_t* p11 = pixelAt(straight, slice, x0 + 1, y0 + 1);
    std::array<double, 3> v{};
    for (int c = 0; c < 3; ++c) {
        const double top = p00[c] + (p10[c] - p00[c]) * tx;
        const double bottom = p01[c] + (p11[c] - p01[c]) * tx;
        v[c] = top + (bottom - top) * ty;
    }
    return v;
}

QByteArray embossBand(const BandSlice& slice, double amount, double dx, double dy) {
    QByteArray out = bandBuffer(slice);
    if (bandIsEmpty(slice)) return out;
    const QByteArray straight = straightRows(slice);
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < slice.width; ++x) {
            const std::array<double, 3> ahead = sample(straight, slice, x + dx, y + dy);
            const std::array<double, 3> behind = sample(straight, slice, x - dx, y - dy);
            std::uint8_t* o = outputAt(out, slice, x, y);
            const std::uint8_t a = pixelAt(slice.bytes, slice, x, y)[3];
            // With 200 ahead, 180 behind and an amount of 1 the result is 148; equal samples give
            // 128.
            for (int c = 0; c < 3; ++c) o[c] = toPremultiplied(clampRound((ahead[c] - behind[c]) * amount + 128), a);
            o[3] = a;
        }
    return out;
}

}  // namespace

BandFilter embossBands(double amount, double angleDegrees, double heightPixels) {
    // A height or angle that is not a number moves nothing rather than sampling nowhere; a height
    // beyond any image reads only edge pixels either way.
    if (!std::isfinite(heightPixels) || !std::isfinite(angleDegrees)) heightPixels = 0, angleDegrees = 0;
    // Keeps the later conversions of sample positions and halo to int within range.
    heightPixels = std::clamp(heightPixels, -1e6, 1e6);
    const double theta = angleDegrees * std::numbers::pi / 180;
    // Rows count downwards, so the sine is negated to make positive angles point up.
    const double dx = std::cos(theta) * heightPixels / 2, dy = -std::sin(theta) * heightPixels / 2;
    // A height of 3 gives ceil(1.5) + 2 = 4 rows; the extra rows cover the second row a bilinear
    // sample reads.
    return {int(std::ceil(std::abs(heightPixels) / 2) + 2),
            [amount, dx, dy](const BandSlice& slice) { return embossBand(slice, amount, dx, dy); }};
}

Task<QImage> emboss(QImage image, const FilterRunContext& context, double amount, double angleDegrees,
                    double heightPixels) {
    return runBandFilter(std::move(image), context, embossBands(amount, angleDegrees, heightPixels));
}

}  // namespace vd
