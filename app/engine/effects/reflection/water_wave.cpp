/*
 * Computes repeatable ripple shifts from the settings, the seed and the distance below the
 * waterline, with no state that changes after construction. Both shifts start at 0 at the
 * waterline and vanish altogether when still() holds, which also guards their divisions by height
 * and wavelength.
 */
#include "engine/effects/reflection/water_wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr std::array<double, 3> kMultipliers{1.0, 0.53, 0.29};
// The weights add up to 1, so with the noise the sideways shift stays within 1.15 times the
// ripple.
constexpr std::array<double, 3> kWeights{0.55, 0.3, 0.15};

double fract(double x) {
    return x - std::floor(x);
}

}  // namespace

WaterWave::WaterWave(double ripple, double wavelength, std::int64_t seed)
    : _ripple(ripple), _wavelength(wavelength), _seed(seed), _phases(phases(seed)) {}

std::array<double, 3> WaterWave::phases(std::int64_t seed) {
    std::array<double, 3> out{};
    // The + 1 keeps seed 0 from zeroing the sine's argument, which would make all three phases 0.
    for (int i = 0; i < 3; ++i) out[i] = fract(std::sin((i * 78.233 + 12.9898) * double(seed + 1)) * 43758.5453) * kTwoPi;
    return out;
}

bool WaterWave::still(double height) const {
    return _ripple == 0 || height <= 0 || _wavelength <= 0;
}

double WaterWave::dx(double d, double height) const {
    if (still(height)) return 0;
    const double t = std::clamp(d / height, 0.0, 1.0);
    double sum = 0;
    // Each wave stretches to three times its length at the bottom: wavelength 20 has become 40
    // halfway down.
    for (int i = 0; i < 3; ++i)
        sum += kWeights[i] * std::sin(kTwoPi * d / (kMultipliers[i] * _wavelength * (1 + 2 * t)) + _phases[i]);
    // Taking the floor of d gives one noise value, from -1 to 1, per pixel row.
    const double noise = fract(std::sin(double(_seed) * 12.9898 + std::floor(d) * 78.233) * 43758.5453) * 2 - 1;
    return _ripple * std::pow(t, 0.8) * (sum + 0.15 * noise);
}

double WaterWave::dySource(double d, double height) const {
    if (still(height)) return 0;
    const double t = std::clamp(d / height, 0.0, 1.0);
    return _ripple * 0.15 * t * std::sin(kTwoPi * d / (_wavelength * 0.7) + _phases[0]);
}

}  // namespace vd
