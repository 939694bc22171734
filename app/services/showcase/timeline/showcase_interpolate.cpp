#include "services/showcase/timeline/showcase_interpolate.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vd {
namespace {

double slope(double dv, int64_t dt) {
    return dv / static_cast<double>(std::max<int64_t>(dt, 1));
}

double scalarOn(std::span<const int64_t> times, std::span<const double> values, std::span<const ShowcaseEasing> easings,
                double t, bool clampExtrema) {
    const size_t n = values.size();
    if (n == 1) return values[0];
    if (t <= static_cast<double>(times[0])) return values[0];
    if (t >= static_cast<double>(times[n - 1])) return values[n - 1];
    size_t i = 0;
    while (i < n - 2 && static_cast<double>(times[i + 1]) <= t) ++i;
    const double dt = static_cast<double>(times[i + 1] - times[i]);
    if (dt <= 0) return values[i + 1];
    const double u = easings[i].transform((t - static_cast<double>(times[i])) / dt);
    if (easings[i].kind == ShowcaseEasingKind::hold) return values[i];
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

double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double toGamma(double c) {
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

uint32_t channelByte(double linear) {
    const double encoded = toGamma(std::clamp(linear, 0.0, 1.0)) * 255.0;
    return static_cast<uint32_t>(std::clamp(std::round(encoded), 0.0, 255.0));
}

}  // namespace

double showcaseTangent(std::span<const int64_t> times, std::span<const double> values, size_t i, bool clampExtrema) {
    const size_t n = values.size();
    if (n < 2) return 0.0;
    if (i == 0) return slope(values[1] - values[0], times[1] - times[0]);
    if (i == n - 1) return slope(values[n - 1] - values[n - 2], times[n - 1] - times[n - 2]);
    if (clampExtrema && (values[i] - values[i - 1]) * (values[i + 1] - values[i]) <= 0) return 0.0;
    return slope(values[i + 1] - values[i - 1], times[i + 1] - times[i - 1]);
}

double sampleScalar(std::span<const int64_t> times, std::span<const double> values,
                    std::span<const ShowcaseEasing> easings, double t, bool angle, bool clampExtrema) {
    if (!angle) return scalarOn(times, values, easings, t, clampExtrema);
    std::vector<double> unwrapped(values.begin(), values.end());
    for (size_t i = 1; i < unwrapped.size(); ++i) {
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
    const double r = toLinear(((argb >> 16) & 0xFFu) / 255.0);
    const double g = toLinear(((argb >> 8) & 0xFFu) / 255.0);
    const double b = toLinear((argb & 0xFFu) / 255.0);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    const double lightness = 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s;
    const double a = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s;
    const double bb = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
    double hue = std::atan2(bb, a) * 180.0 / std::numbers::pi;
    if (hue < 0) hue += 360.0;
    return {lightness, std::sqrt(a * a + bb * bb), hue};
}

uint32_t fromOklch(double lightness, double chroma, double hueDeg) {
    const double radians = hueDeg * std::numbers::pi / 180.0;
    const double a = chroma * std::cos(radians);
    const double b = chroma * std::sin(radians);
    const double l = std::pow(lightness + 0.3963377774 * a + 0.2158037573 * b, 3);
    const double m = std::pow(lightness - 0.1055613458 * a - 0.0638541728 * b, 3);
    const double s = std::pow(lightness - 0.0894841775 * a - 1.2914855480 * b, 3);
    const double r = 4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s;
    const double g = -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s;
    const double bl = -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s;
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
        if (lch[i].y < 0.02) {
            if (const std::optional<size_t> nearest = showcaseNearestChromatic(lch, i)) hue[i] = lch[*nearest].z;
        }
    }
    const double l = sampleScalar(times, lightness, easings, t);
    const double c = std::max(0.0, sampleScalar(times, chroma, easings, t));
    const double h = sampleScalar(times, hue, easings, t, true, false);
    return fromOklch(l, c, h);
}

}  // namespace vd
