/*
 * Answers what light comes from a direction, out of a panorama, its smooth harmonics, or a
 * computed sky when there is no usable data. reflection picks the source: rough surfaces go to
 * shLookup, smooth ones through equirectUnitDirToUv and sampleEnvInto. Both paths apply the same
 * rotation and intensity.
 */
#include "engine/render3d/environment_map.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {

void equirectUnitDirToUv(double out[2], double x, double y, double z) {
    constexpr double kPi = std::numbers::pi;
    const double a = std::abs(x);
    const double c = std::abs(z);
    double g = 0;
    if (a >= 1e-12 || c >= 1e-12) {
        // The ratio stays within 0 … 1, where the polynomial holds, and the next lines unfold the
        // angle into its quadrant. Direction (1, 0, 0) gives h = 0, g = π/2 and u = 0.75. Straight
        // up or down skips this, avoiding 0 / 0, and keeps u = 0.5.
        const double h = std::min(a, c) / std::max(a, c);
        const double h2 = h * h;
        g = h + h * h2 * (h2 * (h2 * -0.0464964749 + 0.15931422) - 0.327622764);
        if (c < a) g = kPi / 2 - g;
        if (z > 0) g = kPi - g;
        if (x < 0) g = -g;
    }
    out[0] = g * 0.15915494309189535 + 0.5;
    const double b = std::clamp(y, -1.0, 1.0);
    const double t = std::abs(b);
    double h = (((-0.0187293 * t + 0.074261) * t - 0.2121144) * t + 1.5707288) * std::sqrt(1 - t);
    if (b < 0) h = kPi - h;
    out[1] = h * 0.3183098861837907;
}

void sampleEnvInto(const EnvMapData& data, double out[3], double u, double v) {
    const int w = data.width;
    const int h = data.height;
    const double x = (u - std::floor(u)) * w - 0.5;
    const double y = std::clamp(v * h - 0.5, 0.0, static_cast<double>(h - 1));
    // The remainder of a negative number is negative in C++, so it is shifted back. With w = 4 and
    // u = 0, x is -0.5: columns 3 and 0 are blended half and half across the seam.
    int x0 = static_cast<int>(std::floor(x)) % w;
    if (x0 < 0) x0 += w;
    const int x1 = (x0 + 1) % w;
    const int y0 = static_cast<int>(std::floor(y));
    const int y1 = std::min(y0 + 1, h - 1);
    const double fx = x - std::floor(x);
    const double fy = y - y0;
    auto p = [&](int px, int py, int c) { return static_cast<double>(data.pixels[(static_cast<size_t>(py) * w + px) * 3 + c]); };
    for (int c = 0; c < 3; ++c)
        out[c] = (1 - fx) * (1 - fy) * p(x0, y0, c) + fx * (1 - fy) * p(x1, y0, c) + (1 - fx) * fy * p(x0, y1, c) +
                 fx * fy * p(x1, y1, c);
}

EnvironmentMap::EnvironmentMap(const EnvMapData* data, double intensity, double rotation)
    : _data(data), _intensity(intensity), _rotation(rotation) {
    const bool usable = data && data->width > 0 && data->height > 0 && data->sh.size() >= 27 &&
                        data->pixels.size() == static_cast<size_t>(data->width) * data->height * 3;
    // A null pointer is the one sign of missing data that the other methods test. The data is not
    // owned and must outlive this object.
    if (!usable) _data = nullptr;
}

void EnvironmentMap::shLookup(double out[3], double x, double y, double z) const {
    const double delta = _rotation - _data->rotationOffset;
    if (delta != 0) {
        // Rotation is in whole turns. A delta of 0.25 takes (1, 0, 0) to (0, 0, 1), whose u is 1;
        // sharpLookup gets the same by adding 0.25 to 0.75.
        const double alpha = -delta * 2 * std::numbers::pi;
        const double turnedX = x * std::cos(alpha) + z * std::sin(alpha);
        z = z * std::cos(alpha) - x * std::sin(alpha);
        x = turnedX;
    }
    float e[3];
    _data->evaluateSh(e, x, y, z);
    const double scale = _intensity == 1 ? 1 : _intensity;
    for (int c = 0; c < 3; ++c) out[c] = e[c] * scale;
}

void EnvironmentMap::sharpLookup(double out[3], double x, double y, double z) {
    equirectUnitDirToUv(_uv, x, y, z);
    sampleEnvInto(*_data, out, _uv[0] - _data->rotationOffset + _rotation, _uv[1]);
    if (_intensity != 1)
        for (int c = 0; c < 3; ++c) out[c] *= _intensity;
}

void EnvironmentMap::reflection(double out[3], double x, double y, double z, double roughness) {
    if (_data) {
        if (roughness >= 0.25)
            shLookup(out, x, y, z);
        else
            sharpLookup(out, x, y, z);
        return;
    }
    const double e = std::clamp(y, -1.0, 1.0);
    double f = e >= 0 ? 0.72 + 0.28 * e : 0.72 + 0.5 * e;
    double g = 1.05 * f + 0.01;
    // A highlight around one fixed direction, growing with the square of s above 0.5; at s = 0.75
    // it adds 0.2875 to each channel.
    const double s = 0.43 * x + 0.75 * y + 0.5 * z;
    if (s > 0.5) {
        const double t = ((s - 0.5) / 0.5) * ((s - 0.5) / 0.5) * 1.15;
        f += t;
        g += t;
    }
    out[0] = f * _intensity;
    out[1] = f * _intensity;
    out[2] = g * _intensity;
}

std::optional<std::array<double, 3>> EnvironmentMap::keyDirection() const {
    if (!_data) return std::nullopt;
    return _data->keyLightDirection;
}

std::optional<std::array<double, 3>> EnvironmentMap::keyColor() const {
    if (!_data) return std::nullopt;
    return _data->keyLightColor;
}

}  // namespace vd
