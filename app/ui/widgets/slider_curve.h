// A non-linear travel for sliders: the first half of the track covers 0 to 20 evenly, the
// second half rises exponentially to max; optionally mirrored around the centre.
#pragma once

#include <cstddef>

namespace vd {

struct SliderCurve {
    double max = 100;
    bool bipolar = false;
    bool linearOnly = false;
    double rampScale = 0;  // A
    double rampRate = 6;   // k

    // A curve whose last position reaches max exactly.
    static SliderCurve reaching(double max, bool bipolar = false, double rampRate = 6);
    static SliderCurve linear(double max, bool bipolar = false);

    // Value at a position in [0, 1] (clamped).
    double toValue(double position) const;
    // Position in [0, 1] of a value.
    double toPosition(double value) const;

    bool operator==(const SliderCurve&) const = default;
    std::size_t hash() const;

  private:
    double ramp(double x) const;
    double rampInverse(double v) const;
};

}  // namespace vd
