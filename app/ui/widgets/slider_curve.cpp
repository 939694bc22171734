/*
 * Maps slider positions to values and back, along a straight line or a two-part curve. toValue and
 * toPosition do the clamping and the mirroring, and leave the curve to ramp and rampInverse, which
 * see magnitudes only.
 */
#include "ui/widgets/slider_curve.h"

#include "framework/values/hash_combine.h"
#include "ui/widgets/range_clamp.h"

#include <cmath>

namespace vd {

namespace {
constexpr double kKneePosition = 0.5;
constexpr double kKneeValue = 20;
}  // namespace

SliderCurve SliderCurve::reaching(double max, bool bipolar, double rampRate) {
    SliderCurve curve;
    curve.max = max;
    curve.bipolar = bipolar;
    curve.rampRate = rampRate;
    const double span = std::exp(rampRate * (1 - kKneePosition)) - 1;
    // Solves ramp(1) = max for the scale: with max 100 and rate 6 the span is about 19.09 and the
    // scale 80 / 19.09, about 4.19. A rate of 0 leaves no span to divide by, hence the 0.
    curve.rampScale = span > 0 ? std::max(0.0, max - kKneeValue) / span : 0;
    return curve;
}

SliderCurve SliderCurve::linear(double max, bool bipolar) {
    SliderCurve curve;
    curve.max = max;
    curve.bipolar = bipolar;
    curve.linearOnly = true;
    return curve;
}

double SliderCurve::ramp(double x) const {
    if (linearOnly) return x * max;
    if (x <= kKneePosition) return x * kKneeValue / kKneePosition;
    return std::min(max, rampScale * (std::exp(rampRate * (x - kKneePosition)) - 1) + kKneeValue);
}

double SliderCurve::rampInverse(double v) const {
    if (linearOnly) return max == 0 ? 0.0 : clampLowerWins(v / max, 0, 1);
    if (v > kKneeValue) {
        // A flat ramp (no scale or rate) never rises past the knee: everything beyond is its end.
        if (rampScale <= 0 || rampRate <= 0) return 1.0;
        // Undoes the exponential part: on the curve to 100 with rate 6, 60 lies at about 0.893.
        return clampLowerWins(std::log((v - kKneeValue) / rampScale + 1) / rampRate + kKneePosition, 0, 1);
    }
    return v * kKneePosition / kKneeValue;
}

double SliderCurve::toValue(double position) const {
    const double p = clampLowerWins(position, 0, 1);
    if (!bipolar) return ramp(p);
    // Spreads the track over -1 to 1 around the centre: position 0.25 becomes -0.5, whose
    // magnitude is the knee, so the value is -20.
    const double s = 2 * p - 1;
    const double magnitude = ramp(std::abs(s));
    return s < 0 ? -magnitude : magnitude;
}

double SliderCurve::toPosition(double value) const {
    if (!bipolar) return rampInverse(clampLowerWins(value, 0, max));
    double r = rampInverse(clampLowerWins(std::abs(value), 0, max));
    if (value < 0) r = -r;
    return (r + 1) / 2;
}

std::size_t SliderCurve::hash() const {
    std::size_t seed = hashDouble(max);
    seed = hashCombine(seed, std::hash<bool>{}(bipolar));
    seed = hashCombine(seed, std::hash<bool>{}(linearOnly));
    seed = hashCombine(seed, hashDouble(rampScale));
    return hashCombine(seed, hashDouble(rampRate));
}

}  // namespace vd
