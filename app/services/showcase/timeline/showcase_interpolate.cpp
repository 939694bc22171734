/*
 * Samples keyed numbers, vectors and colours at a time through one cubic Hermite routine,
 * scalarOn, which finds the segment around the time, eases the position within it and shapes the
 * curve by the tangents at both ends. Angles are first unwrapped into a continuous run of degrees,
 * vectors pass through axis by axis, and colours are split into OKLCH lightness, chroma and hue,
 * sampled separately and joined again. No state is kept between calls, so each sample works from
 * the arrays it is given.
 */
#include "services/showcase/timeline/showcase_interpolate.h"

#include "core/graphics/oklab.h"
#include "core/graphics/srgb_transfer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vd {
namespace {

// Counts a time step below 1 ms as 1 ms, so two keys at the same time give a finite slope and not
// a division by zero.
double slope(double dv, int64_t dt) {
    return dv / static_cast<double>(std::max<int64_t>(dt, 1));
}

double scalarOn(std::span<const int64_t> times, std::span<const double> values, std::span<const ShowcaseEasing> easings,
                double t, bool clampExtrema) {
    const size_t n = values.size();
    if (n == 1) return values[0];
    // Values are held flat outside the keys. Past these two returns t lies strictly between the
    // first and last time, so there is a segment to search for.
    if (t <= static_cast<double>(times[0])) return values[0];
    if (t >= static_cast<double>(times[n - 1])) return values[n - 1];
    // Ends as the last key at or before t; stopping at n - 2 keeps i + 1 a valid index.
    size_t i = 0;
    while (i < n - 2 && static_cast<double>(times[i + 1]) <= t) ++i;
    const double dt = static_cast<double>(times[i + 1] - times[i]);
    if (dt <= 0) return values[i + 1];
    const double u = easings[i].transform((t - static_cast<double>(times[i])) / dt);
    if (easings[i].kind == ShowcaseEasingKind::hold) return values[i];
    // Tangents are per ms while u runs over 0..1, hence the factor dt in the sum below. For two
    // keys, 0 at 0 ms and 10 at 100 ms, both tangents are 0.1, and u = 0.5 gives 0 + 1.25 + 5 -
    // 1.25 = 5, the midpoint of a straight line.
    const double m0 = showcaseTangent(times, values, i, clampExtrema);
    const double m1 = showcaseTangent(times, values, i + 1, clampExtrema);
    const double u2 = u * u;
    const double u3 = u2 * u;
    const double h00 = 2 * u3 - 3 * u2 + 1;
    const double h10 = u3 - 2 * u2 + u;
    const double h01 = -2 * u3 + 3 * u2;
    const double h11 = u3 - u2;
    return h00 * values[i] + h10 * dt * m0 + h01 * values[i + 1] + h11 * dt * m1;
}

uint32_t channelByte(double linear) {
    const double encoded = linearToSrgb(std::clamp(linear, 0.0, 1.0)) * 255.0;
    return static_cast<uint32_t>(std::clamp(std::round(encoded), 0.0, 255.0));
}

}  // namespace

double showcaseTangent(std::span<const int64_t> times, std::span<const double> values, size_t i, bool clampExtrema) {
    const size_t n = values.size();
    if (n < 2) return 0.0;
    if (i == 0) return slope(values[1] - values[0], times[1] - times[0]);
    if (i == n - 1) return slope(values[n - 1] - values[n - 2], times[n - 1] - times[n - 2]);
    // The product is positive only where the values keep rising or keep falling through this key.
    // Values 0, 10, 4 give 10 * -6, so the peak gets a flat tangent; a key equal to a neighbour
    // gives 0 and is flattened too.
    if (clampExtrema && (values[i] - values[i - 1]) * (values[i + 1] - values[i]) <= 0) return 0.0;
    return slope(values[i + 1] - values[i - 1], times[i + 1] - times[i - 1]);
}

double sampleScalar(std::span<const int64_t> times, std::span<const double> values,
                    std::span<const ShowcaseEasing> easings, double t, bool angle, bool clampExtrema) {
    if (!angle) return scalarOn(times, values, easings, t, clampExtrema);
    std::vector<double> unwrapped(values.begin(), values.end());
    for (size_t i = 1; i < unwrapped.size(); ++i) {
        // Each step is measured from the unwrapped predecessor and brought into -180..180. From
        // 350 to 10 the remainder is -340, which becomes 20, so the second key is stored as 370. A
        // half turn always goes in the positive direction.
        double step = std::fmod(values[i] - unwrapped[i - 1], 360.0);
        if (step < 0) step += 360.0;
        if (step > 180.0) step -= 360.0;
        unwrapped[i] = unwrapped[i - 1] + step;
    }
    return scalarOn(times, unwrapped, easings, t, clampExtrema);
}

glm::dvec3 sampleVector(std::span<const int64_t> times, std::span<const glm::dvec3> vectors,
                        std::span<const ShowcaseEasing> easings, double t) {
    glm::dvec3 result;
    std::vector<double> component(vectors.size());
    for (int axis = 0; axis < 3; ++axis) {
        for (size_t i = 0; i < vectors.size(); ++i) component[i] = vectors[i][axis];
        result[axis] = scalarOn(times, component, easings, t, false);
    }
    return result;
}

glm::dvec3 toOklch(uint32_t argb) {
    const Oklab lab = oklabFromLinearSrgb({srgbToLinear(((argb >> 16) & 0xFFu) / 255.0),
                                           srgbToLinear(((argb >> 8) & 0xFFu) / 255.0),
                                           srgbToLinear((argb & 0xFFu) / 255.0)});
    // atan2 answers within -180..180, so negative angles are moved up by a full turn.
    double hue = std::atan2(lab.b, lab.a) * 180.0 / std::numbers::pi;
    if (hue < 0) hue += 360.0;
    return {lab.lightness, std::sqrt(lab.a * lab.a + lab.b * lab.b), hue};
}

uint32_t fromOklch(double lightness, double chroma, double hueDeg) {
    const double radians = hueDeg * std::numbers::pi / 180.0;
    const double a = chroma * std::cos(radians);
    const double b = chroma * std::sin(radians);
    const auto [r, g, bl] = linearSrgbFromOklab({lightness, a, b});
    return 0xFF000000u | (channelByte(r) << 16) | (channelByte(g) << 8) | channelByte(bl);
}

std::optional<size_t> showcaseNearestChromatic(std::span<const glm::dvec3> lch, size_t k) {
    const size_t n = lch.size();
    for (size_t distance = 1; distance < n; ++distance) {
        if (distance <= k && lch[k - distance].y >= 0.02) return k - distance;
        if (k + distance < n && lch[k + distance].y >= 0.02) return k + distance;
    }
    return std::nullopt;
}

uint32_t sampleColour(std::span<const int64_t> times, std::span<const uint32_t> colours,
                      std::span<const ShowcaseEasing> easings, double t) {
    const size_t n = colours.size();
    std::vector<glm::dvec3> lch(n);
    for (size_t i = 0; i < n; ++i) lch[i] = toOklch(colours[i]);
    std::vector<double> lightness(n), chroma(n), hue(n);
    for (size_t i = 0; i < n; ++i) {
        lightness[i] = lch[i].x;
        chroma[i] = lch[i].y;
        hue[i] = lch[i].z;
        // The hue of a nearly grey colour is close to arbitrary, and blending towards it would
        // sweep through unrelated hues. Borrowing a neighbour's hue lets such a key fade by chroma
        // alone; when all keys are grey, each keeps its own.
        if (lch[i].y < 0.02) {
            if (const std::optional<size_t> nearest = showcaseNearestChromatic(lch, i)) hue[i] = lch[*nearest].z;
        }
    }
    const double l = sampleScalar(times, lightness, easings, t);
    // The curve can dip below zero between keys, and a negative chroma would flip the colour to
    // the opposite hue.
    const double c = std::max(0.0, sampleScalar(times, chroma, easings, t));
    const double h = sampleScalar(times, hue, easings, t, true, false);
    return fromOklch(l, c, h);
}

}  // namespace vd
