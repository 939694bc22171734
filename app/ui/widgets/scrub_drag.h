// How a horizontal drag over a numeric field turns into values: either the track covers the
// whole range, or every pixel is one step; snapped to the step grid and clamped.
#pragma once

#include <optional>

namespace vd {

enum class ScrubLinearDrag { never, always, automatic };

struct ScrubRange {
    std::optional<double> min;
    std::optional<double> max;
    double step = 1;

    double lo() const { return min.value_or(0); }
    // A range the track can cover: a max above lo.
    bool isBounded() const { return max && *max > lo(); }
    // A step of 0 or less moves 1 per pixel (and snaps nothing).
    double stepPerPixel() const { return step > 0 ? step : 1; }
    // Raised to min, then lowered to max, each only when present.
    double clamp(double v) const;
    // Snapped to the step grid anchored at min (0 without), halves away from zero.
    double snap(double v) const;
};

// Whether a drag on a track of trackWidth pixels moves one step per pixel.
bool scrubStepPerPixel(const ScrubRange& range, ScrubLinearDrag mode, double trackWidth);

// The value after dragging distance (scaled) pixels from startValue.
double scrubValueFromDrag(const ScrubRange& range, double startValue, double distance, double trackWidth,
                          bool stepPerPixel);

}  // namespace vd
