/*
 * Projects a panorama onto nine harmonics per colour channel and derives a brightness scale and a
 * key light from them. normalized() clamps hot pixels on request, rebuilds the pyramid, projects
 * one of its small levels and works out the factor that reaches the target luminance. keyFrom()
 * and directionalOf() then need only the first four coefficients of a projection. Values lie as
 * red, green, blue triples, so channel c of coefficient k is at k * 3 + c.
 */
#include "services/hdri/bake/showcase_sh.h"

#include "engine/hdri/decoder/sh_basis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace vd::ibl {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBasisConstant[9] = {0.282095, 0.488603, 0.488603, 0.488603, 1.092548,
                                      1.092548, 0.315392, 1.092548, 0.546274};
// Cosine-lobe factors for bands 0, 1 and 2. projectSh() divides them by pi, which leaves 1, 2/3
// and 1/4.
constexpr double kLobe[9] = {kPi, 2 * kPi / 3, 2 * kPi / 3, 2 * kPi / 3, kPi / 4, kPi / 4, kPi / 4, kPi / 4, kPi / 4};

double shLuminance(const Sh27& sh, int k) {
    return luminance(sh[k * 3], sh[k * 3 + 1], sh[k * 3 + 2]);
}

}  // namespace

EquirectHdr clampedHotPixels(const EquirectHdr& picture, double clampFactor) {
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    std::vector<std::pair<float, float>> pairs(count);
    double totalWeight = 0.0;
    std::vector<float> lum(count);
    for (int row = 0; row < picture.height; ++row) {
        // Rows near the poles cover less of the sphere, so a pixel counts by the sine of its row's
        // polar angle. Without this the stretched polar rows would distort the percentile.
        const float weight = static_cast<float>(std::sin((row + 0.5) * kPi / picture.height));
        for (int col = 0; col < picture.width; ++col) {
            const size_t i = static_cast<size_t>(row) * picture.width + col;
            const float* p = picture.pixels.data() + i * 3;
            lum[i] = static_cast<float>(luminance(p[0], p[1], p[2]));
            pairs[i] = {lum[i], weight};
            totalWeight += weight;
        }
    }
    std::sort(pairs.begin(), pairs.end());
    // Starts at the brightest pixel, which stands if the running sum does not reach the mark.
    double threshold = pairs.empty() ? 0.0 : pairs.back().first;
    double running = 0.0;
    for (const auto& [l, w] : pairs) {
        running += w;
        // With 30 pixels of equal weight the mark is 28.5 weights, so the 29th darkest pixel sets
        // the threshold.
        if (running >= 0.95 * totalWeight) {
            threshold = l;
            break;
        }
    }
    const double limit = clampFactor * threshold;
    // When at least 95 % of the sphere is black the threshold is 0, and clamping to it would
    // blacken the few lit pixels; the picture is returned unchanged instead.
    if (!(limit > 0.0)) return picture;
    EquirectHdr out = picture;
    for (size_t i = 0; i < count; ++i) {
        if (lum[i] > limit) {
            // One factor for all three channels keeps the hue: with limit 50, a pixel of luminance
            // 200 is multiplied by 0.25.
            const double f = limit / lum[i];
            for (int c = 0; c < 3; ++c) out.pixels[i * 3 + c] = static_cast<float>(out.pixels[i * 3 + c] * f);
        }
    }
    return out;
}

Sh27 projectSh(const EquirectHdr& picture) {
    const int w = picture.width;
    const int h = picture.height;
    double acc[27] = {};
    for (int r = 0; r < h; ++r) {
        const double a = (r + 0.5) * kPi / h;
        const double y = std::cos(a);
        const double s = std::sin(a);
        // Solid angle of one texel in this row; over the whole picture these add up to about 4 pi.
        const double dOmega = (2 * kPi / w) * (kPi / h) * s;
        for (int c = 0; c < w; ++c) {
            const double phi = ((c + 0.5) / w - 0.5) * 2 * kPi;
            // The same orientation as EnvPyramid::sample(), so the harmonics and the sampled cube
            // faces agree on where a light stands.
            const double x = -s * std::sin(phi);
            const double z = s * std::cos(phi);
            const std::array<double, 9> basis = shBasis9(x, y, z);
            const float* p = picture.pixel(c, r);
            for (int k = 0; k < 9; ++k) {
                const double f = dOmega * basis[k];
                acc[k * 3] += p[0] * f;
                acc[k * 3 + 1] += p[1] * f;
                acc[k * 3 + 2] += p[2] * f;
            }
        }
    }
    Sh27 sh{};
    // Sums are kept in double and narrowed to float only here, so adding up many small terms does
    // not lose precision.
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 3; ++c)
            sh[k * 3 + c] = static_cast<float>(kLobe[k] * kBasisConstant[k] / kPi * acc[k * 3 + c]);
    return sh;
}

NormalizedPyramid normalized(const EnvPyramid& pyramid, std::optional<double> clampFactor, double targetLuminance) {
    // The clamped picture needs a new pyramid, since the old coarse levels already have the hot
    // pixels averaged in. Without a clamp factor the pyramid is copied as it is.
    NormalizedPyramid result{
        clampFactor ? EnvPyramid::fromTop(clampedHotPixels(pyramid.first(), *clampFactor)) : pyramid, {}, 1.0};
    result.sh = projectSh(result.pyramid.levelAtMost());
    const double dc = shLuminance(result.sh, 0);
    // A dc of 0.36 with target 0.72 gives scale 2; a black picture keeps 1 and avoids dividing by
    // zero. Only the harmonics are multiplied below, so callers must apply scale to the pixels
    // themselves.
    result.scale = dc > 1e-9 ? targetLuminance / dc : 1.0;
    for (float& v : result.sh) v = static_cast<float>(v * result.scale);
    return result;
}

KeyLight keyFrom(const Sh27& sh) {
    KeyLight key;
    // Coefficients 3, 1 and 2 are read as x, y and z, hence the odd order.
    const double v[3] = {shLuminance(sh, 3), shLuminance(sh, 1), shLuminance(sh, 2)};
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Light with no dominant side has no direction to normalise, so the default, white from
    // straight above, is returned.
    if (length < 1e-9) return key;
    key.direction = {v[0] / length, v[1] / length, v[2] / length};
    std::array<double, 3> color{};
    for (int c = 0; c < 3; ++c)
        color[c] =
            sh[3 * 3 + c] * key.direction[0] + sh[1 * 3 + c] * key.direction[1] + sh[2 * 3 + c] * key.direction[2];
    const double l = luminance(color[0], color[1], color[2]);
    // Dividing by the luminance leaves only the tint, at luminance 1; a colour too dark for that
    // stays white.
    if (l > 1e-9) key.color = {color[0] / l, color[1] / l, color[2] / l};
    return key;
}

double directionalOf(const Sh27& sh) {
    const double l0 = shLuminance(sh, 0);
    if (!(l0 > 1e-9)) return 0.0;
    const double l1 = shLuminance(sh, 1);
    const double l2 = shLuminance(sh, 2);
    const double l3 = shLuminance(sh, 3);
    // A ratio of band 1 to band 0, so a common scale on the harmonics cancels out and the
    // unnormalised ones serve as well.
    return std::sqrt(l1 * l1 + l2 * l2 + l3 * l3) / l0;
}

}  // namespace vd::ibl
