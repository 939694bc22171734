// The ripples of a water reflection: a sideways shift growing with the distance below the
// waterline (three sines with lengthening waves and a per-pixel noise) and a small vertical shift
// of the sampled row. Two waves of equal settings and seed are identical.
#pragma once

#include <array>
#include <cstdint>

namespace vd {

class WaterWave {
  public:
    WaterWave(double ripple, double wavelength, std::int64_t seed);

    // The three phases, fract(sin((i 78.233 + 12.9898)(seed + 1)) 43758.5453) 2 pi.
    static std::array<double, 3> phases(std::int64_t seed);
    // d: distance below the waterline; height: the reflection's height.
    double dx(double d, double height) const;
    double dySource(double d, double height) const;

  private:
    bool still(double height) const;

    double _ripple;
    double _wavelength;
    std::int64_t _seed;
    std::array<double, 3> _phases;
};

}  // namespace vd
